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

    void Tell(TMessageIcon Icon, const QString& Text, const QString& Caption = {},
              int ExitCode = 0) override {
        Records.push_back({Icon, Text, Caption, ExitCode, false, !Unattended, {}});
        if (ExitCode > 0 && AddExitCode) AddExitCode(ExitCode);
    }
    void TellWithDetails(TMessageIcon Icon, const QString& Text, const QString& Details,
                         const QString& Caption = {}, int ExitCode = 0) override {
        Tell(Icon, Text, Caption, ExitCode);
        Records.back().Details = Details;
    }
    TMessageButton Ask(TMessageIcon Icon, const QString& Text, const QString& Caption, unsigned Buttons,
                       TMessageButton UnattendedAnswer) override {
        Records.push_back({Icon, Text, Caption, 0, true, !Unattended, {}});
        if (Unattended) return UnattendedAnswer;
        if (Answers.empty())
            return (Buttons & mbCancel) ? mbCancel : (Buttons & mbNo) ? mbNo : UnattendedAnswer;
        const TMessageButton a = Answers.front();
        Answers.pop_front();
        return a;
    }

    // The texts shown (not those kept silent), in order.
    QStringList Shown(TMessageIcon Icon) const {
        QStringList r;
        for (const TRecord& m : Records)
            if (m.Shown && m.Icon == Icon) r << m.Text;
        return r;
    }

    bool Unattended = false;              // behave as under "Run"
    std::deque<TMessageButton> Answers;   // the user's answers, in order; none left: Cancel or No
    std::function<void(int)> AddExitCode; // where a message's exit code goes
    std::vector<TRecord> Records;
};

} // namespace tvm::test
