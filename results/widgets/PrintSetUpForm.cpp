#include "results/widgets/PrintSetUpForm.h"

#include "platform/widgets/WindowPosition.h"

namespace tvm {

TPrintSetUpForm* PrintSetUpForm = nullptr;

TPrintSetUpForm::TPrintSetUpForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("PrintSetUpForm"));
    setWindowTitle(tr("ページ設定"));
    setModal(true);
    SetFormFont(this);
}

} // namespace tvm
