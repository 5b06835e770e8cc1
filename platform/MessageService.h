#pragma once
// The one way the program tells the user something or asks a question. While
// no user is present ("Run", "Print", a batch file, the unattended finish)
// nothing is shown and nothing asked: a question takes the answer its caller
// gives for unattended runs. An exit code given with a message is recorded
// whether or not the message is shown.

#include <QString>

namespace tvm {

enum class TMessageIcon { Error, Warning, Information, Question };

// The buttons of a question, and its answer.
enum TMessageButton : unsigned {
    mbOK = 1u << 0,
    mbYes = 1u << 1,
    mbNo = 1u << 2,
    mbCancel = 1u << 3,
    mbRetry = 1u << 4,
};

// Whether a user is present to see a box or answer a question: not under "Run", "Print", a batch
// file or the unattended finish.
class IUserPresence {
public:
    virtual ~IUserPresence() = default;
    virtual bool Unattended() const = 0;
};

// A presence fixed when it is made (before the program's window knows it).
class TFixedPresence : public IUserPresence {
public:
    explicit TFixedPresence(bool unattended) : FUnattended(unattended) {}
    bool Unattended() const override { return FUnattended; }

private:
    bool FUnattended;
};

// Where a message's exit code is recorded, with the message's text.
class IMessageRecord {
public:
    virtual ~IMessageRecord() = default;
    virtual void RecordMessage(int exitCode, const QString& text) = 0;
};

class IMessageService {
public:
    virtual ~IMessageService() = default;

    // An empty caption is the application title. exitCode 0 records nothing.
    virtual void Tell(TMessageIcon icon, const QString& text, const QString& caption = {},
                      int exitCode = 0) = 0;
    // A message whose details (the system's own wording of a failure, say) are kept apart from the
    // user's text: a box shows them only when asked to.
    virtual void TellWithDetails(TMessageIcon icon, const QString& text, const QString& details,
                                 const QString& caption = {}, int exitCode = 0) {
        Tell(icon, details.isEmpty() ? text : text + QStringLiteral("\r\n") + details, caption, exitCode);
    }
    // buttons is a set of TMessageButton; unattended is the answer when no user is present.
    virtual TMessageButton Ask(TMessageIcon icon, const QString& text, const QString& caption,
                               unsigned buttons, TMessageButton unattended) = 0;

    void Error(const QString& text, const QString& caption = {}, int exitCode = 0) {
        Tell(TMessageIcon::Error, text, caption, exitCode);
    }
    void Warning(const QString& text, const QString& caption = {}, int exitCode = 0) {
        Tell(TMessageIcon::Warning, text, caption, exitCode);
    }
    void Information(const QString& text, const QString& caption = {}, int exitCode = 0) {
        Tell(TMessageIcon::Information, text, caption, exitCode);
    }
    // A question with Yes and No; true for Yes.
    bool AskYesNo(const QString& text, const QString& caption, bool unattended,
                  TMessageIcon icon = TMessageIcon::Warning) {
        return Ask(icon, text, caption, mbYes | mbNo, unattended ? mbYes : mbNo) == mbYes;
    }
};

} // namespace tvm
