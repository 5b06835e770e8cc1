#pragma once
// One application object for the Qt tests, and a fresh settings folder.

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <utility>

namespace tvm::test {

// The running application, or one created on first use. Every test process
// has a widget application, so that widget and drawing tests can share it.
inline QApplication& TestApplication() {
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
    static int argc = 1;
    static char name[] = "tavelmorin_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // lives to the end of the process
    return *app;
}

// A control of a window found by its object name; null when it has none of that name.
template <class T> T* NamedChild(const QObject& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// Points TAVELMORIN_CONFIG_DIR at a temporary folder while it lives,
// XDG_RUNTIME_DIR (the program's temporary files) at another and
// XDG_STATE_HOME (the recovery copies) at a third, so no test meets the files
// of a running program.
class TFreshConfig {
public:
    TFreshConfig()
        : FOld(qgetenv("TAVELMORIN_CONFIG_DIR")), FOldRuntime(qgetenv("XDG_RUNTIME_DIR")),
          FOldState(qgetenv("XDG_STATE_HOME")) {
        qputenv("TAVELMORIN_CONFIG_DIR", FDir.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", FRuntime.path().toUtf8());
        qputenv("XDG_STATE_HOME", FState.path().toUtf8());
    }
    ~TFreshConfig() {
        qputenv("TAVELMORIN_CONFIG_DIR", FOld);
        for (const auto& [name, old] :
             {std::pair{"XDG_RUNTIME_DIR", &FOldRuntime}, {"XDG_STATE_HOME", &FOldState}}) {
            if (old->isEmpty())
                qunsetenv(name);
            else
                qputenv(name, *old);
        }
    }
    QString Path() const { return FDir.path(); }
    // The folder whose "tavelmorin" sub-folder holds the program's temporary files.
    QString RuntimePath() const { return FRuntime.path(); }
    // The folder whose "tavelmorin" sub-folder holds the recovery copies.
    QString StatePath() const { return FState.path(); }

private:
    QTemporaryDir FDir;
    QTemporaryDir FRuntime;
    QTemporaryDir FState;
    QByteArray FOld;
    QByteArray FOldRuntime;
    QByteArray FOldState;
};

} // namespace tvm::test
