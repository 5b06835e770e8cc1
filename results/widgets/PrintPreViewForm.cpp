#include "results/widgets/PrintPreViewForm.h"

#include "platform/widgets/WindowPosition.h"

namespace tvm {

TPrintPreViewForm* PrintPreViewForm = nullptr;

TPrintPreViewForm::TPrintPreViewForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("PrintPreViewForm"));
    setWindowTitle(tr("印刷プレビュー"));
    setModal(true);
    SetFormFont(this);
}

} // namespace tvm
