#pragma once
// An environment variable set (or removed) for the lifetime of a test object.

#include <QByteArray>
#include <QtGlobal>

namespace tvm::test {

class TEnvironment {
public:
    TEnvironment(const char* name, const QByteArray* value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name)) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~TEnvironment() {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

} // namespace tvm::test
