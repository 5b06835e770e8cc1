#pragma once
// One GUI application object per test process, for tests that measure or draw text.

#include <QCoreApplication>
#include <QGuiApplication>

namespace tvm::test {

// The running application, or a QGuiApplication created on first use (it
// lives to the end of the process).
inline QCoreApplication& GuiApplication() {
    if (QCoreApplication* app = QCoreApplication::instance()) return *app;
    static int argc = 1;
    static char name[] = "tavelmorin_tests";
    static char* argv[] = {name, nullptr};
    return *new QGuiApplication(argc, argv);
}

} // namespace tvm::test
