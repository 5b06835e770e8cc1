#include "platform/widgets/DialogButtons.h"

#include <QCoreApplication>

namespace tvm {

QString OkButtonText() {
    return QCoreApplication::translate("DialogButtons", "OK");
}

QString HelpButtonText() {
    return QCoreApplication::translate("DialogButtons", "ヘルプ(&H)");
}

QString CancelButtonText() {
    return QCoreApplication::translate("DialogButtons", "キャンセル");
}

} // namespace tvm
