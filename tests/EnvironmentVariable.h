#pragma once
// An environment variable set (or removed) for the lifetime of a test object.

#include <QByteArray>
#include <QtGlobal>

namespace tvm::test {

class TEnvironment {
public:
    TEnvironment(const char* Name, const QByteArray* Value)
        : FName(Name), FHad(qEnvironmentVariableIsSet(Name)), FOld(qgetenv(Name)) {
        if (Value)
            qputenv(Name, *Value);
        else
            qunsetenv(Name);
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
