// The captions of the buttons every dialog of the program has, in the user's language.
#pragma once

#include <QString>

namespace tvm {

QString OkButtonText();     // "OK"
QString CancelButtonText(); // "キャンセル"
QString HelpButtonText();   // "ヘルプ(&H)"

} // namespace tvm
