#pragma once
// The message service on Qt's message boxes.

#include "platform/MessageService.h"

#include <functional>

class QWidget;

namespace tvm {

class TMessageBoxes : public IMessageService {
public:
    // Unattended: no user is present ("Run", "Print", a batch file, the unattended finish); no
    // box is then shown and a question takes its unattended answer. AddExitCode records a
    // message's code with its text. Parent: the window the boxes belong to (may give null).
    TMessageBoxes(QString Title, std::function<bool()> Unattended,
                  std::function<void(int, const QString&)> AddExitCode, std::function<QWidget*()> Parent);

    void Tell(TMessageIcon Icon, const QString& Text, const QString& Caption = {}, int ExitCode = 0) override;
    void TellWithDetails(TMessageIcon Icon, const QString& Text, const QString& Details,
                         const QString& Caption = {}, int ExitCode = 0) override;
    TMessageButton Ask(TMessageIcon Icon, const QString& Text, const QString& Caption, unsigned Buttons,
                       TMessageButton Unattended) override;

private:
    QString FTitle;
    std::function<bool()> FUnattended;
    std::function<void(int, const QString&)> FAddExitCode;
    std::function<QWidget*()> FParent;
};

} // namespace tvm
