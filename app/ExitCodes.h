#pragma once
// Exit codes recorded during a run and their texts. Safe to call from any
// thread (the solver thread records its list-size failures too).

#include "engine/ExitCode.h"

#include <QString>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace tvm {

class TExitCodes {
public:
    // A positive code not yet listed is appended; in every case the process
    // exit code becomes code (the last reported stands).
    void AddExitCode(int code);
    // The same, with the text the error log gives the code (the first given stands), in place of
    // the code's own text.
    void AddExitCode(int code, const QString& text);
    // The text given with the code, else the code's own text.
    QString Text(int code) const;
    // Appends a positive code not yet listed, leaving the process exit code.
    void Append(int code);

    // The listed codes in the order first recorded.
    std::vector<int> Codes() const;
    bool IsEmpty() const;
    void SortAscending();
    void Clear();

    int ExitCode() const { return FExitCode.load(); }
    // Sets the process exit code without listing it (start-up, error log).
    void SetExitCode(int code) { FExitCode.store(code); }

private:
    mutable std::mutex FLock;
    std::vector<int> FList;
    std::map<int, QString> FTexts;
    std::atomic<int> FExitCode{0};
};

// The code's text, empty for a code without one.
QString GetExitCodeMessage(int code);
// The code's text followed by a detail (the file and the reason), on one line.
QString ExitCodeMessageWith(int code, const QString& detail);

// The exit codes of this process: one list and one process exit code.
TExitCodes& ProcessExitCodes();

// The status the process ends with: the code when it lies in 0..255, else 255.
int ProcessExitStatus(int code);

} // namespace tvm
