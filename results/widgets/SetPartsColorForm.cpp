#include "results/widgets/SetPartsColorForm.h"

#include "platform/widgets/WindowPosition.h"

namespace tvm {

TSetPartsColorForm* SetPartsColorForm = nullptr;

TSetPartsColorForm::TSetPartsColorForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("SetPartsColorForm"));
    setWindowTitle(tr("部材の色分けリスト"));
    setModal(true);
    SetFormFont(this);
}

} // namespace tvm
