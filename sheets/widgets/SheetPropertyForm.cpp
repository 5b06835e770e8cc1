#include "sheets/widgets/SheetPropertyForm.h"

#include "platform/widgets/WindowPosition.h"

namespace tvm {

TSheetPropertyForm* SheetPropertyForm = nullptr;

TSheetPropertyForm::TSheetPropertyForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("SheetPropertyForm"));
    setWindowTitle(tr("シートのプロパティ"));
    setModal(true);
    SetFormFont(this);
}

} // namespace tvm
