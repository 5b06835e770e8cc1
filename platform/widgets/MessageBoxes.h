#pragma once
// The message service on Qt's message boxes.

#include "platform/MessageService.h"

#include <QPointer>
#include <QWidget>

namespace tvm {

class TMessageBoxes : public IMessageService {
public:
    // presence tells whether a user is present; without one no box is shown and a question takes
    // its unattended answer. record (may be null) records a message's code with its text. parent:
    // the window the boxes belong to (may be null).
    TMessageBoxes(QString title, const IUserPresence& presence, IMessageRecord* record, QWidget* parent);

    void Tell(TMessageIcon icon, const QString& text, const QString& caption = {}, int exitCode = 0) override;
    void TellWithDetails(TMessageIcon icon, const QString& text, const QString& details,
                         const QString& caption = {}, int exitCode = 0) override;
    TMessageButton Ask(TMessageIcon icon, const QString& text, const QString& caption, unsigned buttons,
                       TMessageButton unattended) override;

private:
    QString FTitle;
    const IUserPresence& FPresence;
    IMessageRecord* FRecord;
    QPointer<QWidget> FParent;
};

} // namespace tvm
