#pragma once
// A message service for tests: records every message and question and
// answers questions from a list, so that no modal box ever opens.

#include "platform/MessageService.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace tvm::test {

class TRecordingMessages : public IMessageService {
public:
    struct TRecord {
        TMessageIcon Icon;
        QString Text;
        QString Caption;
        int ExitCode = 0;
        bool Question = false;
        bool Shown = true; // false: silent under "Run"
        QString Details;
    };

    void Tell(TMessageIcon icon, const QString& text, const QString& caption = {},
              int exitCode = 0) override {
        Records.push_back({icon, text, caption, exitCode, false, !Unattended, {}});
        if (exitCode > 0 && AddExitCode) AddExitCode(exitCode);
    }
    void TellWithDetails(TMessageIcon icon, const QString& text, const QString& details,
                         const QString& caption = {}, int exitCode = 0) override {
        Tell(icon, text, caption, exitCode);
        Records.back().Details = details;
    }
    TMessageButton Ask(TMessageIcon icon, const QString& text, const QString& caption, unsigned buttons,
                       TMessageButton unattendedAnswer) override {
        Records.push_back({icon, text, caption, 0, true, !Unattended, {}});
        if (Unattended) return unattendedAnswer;
        if (Answers.empty())
            return (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : unattendedAnswer;
        const TMessageButton a = Answers.front();
        Answers.pop_front();
        return a;
    }

    // The texts shown (not those kept silent), in order.
    QStringList Shown(TMessageIcon icon) const {
        QStringList r;
        for (const TRecord& m : Records)
            if (m.Shown && m.Icon == icon) r << m.Text;
        return r;
    }

    bool Unattended = false;              // behave as under "Run"
    std::deque<TMessageButton> Answers;   // the user's answers, in order; none left: Cancel or No
    std::function<void(int)> AddExitCode; // where a message's exit code goes
    std::vector<TRecord> Records;
};

} // namespace tvm::test
