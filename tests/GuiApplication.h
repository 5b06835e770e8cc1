#pragma once
// One GUI application object per test process, for tests that measure or draw text.

#include "QtTestSupport.h"

#include <QCoreApplication>

namespace tvm::test {

// The process's one application object (see TestApplication).
inline QCoreApplication& GuiApplication() {
    return TestApplication();
}

} // namespace tvm::test
