#pragma once
// The message service on Qt's message boxes.

#include "platform/MessageService.h"

#include <QPointer>
#include <QWidget>

namespace tvm {

class TMessageBoxes : public IMessageService {
public:
    // Presence tells whether a user is present; without one no box is shown and a question takes
    // its unattended answer. Record (may be null) records a message's code with its text. Parent:
    // the window the boxes belong to (may be null).
    TMessageBoxes(QString Title, const IUserPresence& Presence, IMessageRecord* Record, QWidget* Parent);

    void Tell(TMessageIcon Icon, const QString& Text, const QString& Caption = {}, int ExitCode = 0) override;
    void TellWithDetails(TMessageIcon Icon, const QString& Text, const QString& Details,
                         const QString& Caption = {}, int ExitCode = 0) override;
    TMessageButton Ask(TMessageIcon Icon, const QString& Text, const QString& Caption, unsigned Buttons,
                       TMessageButton Unattended) override;

private:
    QString FTitle;
    const IUserPresence& FPresence;
    IMessageRecord* FRecord;
    QPointer<QWidget> FParent;
};

} // namespace tvm
