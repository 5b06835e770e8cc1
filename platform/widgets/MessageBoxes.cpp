#include "platform/widgets/MessageBoxes.h"

#include <QMessageBox>
#include <utility>

namespace tvm {

namespace {

QMessageBox::Icon BoxIcon(TMessageIcon Icon) {
    switch (Icon) {
    case TMessageIcon::Error:
        return QMessageBox::Critical;
    case TMessageIcon::Warning:
        return QMessageBox::Warning;
    case TMessageIcon::Information:
        return QMessageBox::Information;
    case TMessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

constexpr std::pair<TMessageButton, QMessageBox::StandardButton> kButtons[] = {
    {mbOK, QMessageBox::Ok},         {mbYes, QMessageBox::Yes},     {mbNo, QMessageBox::No},
    {mbCancel, QMessageBox::Cancel}, {mbRetry, QMessageBox::Retry},
};

} // namespace

TMessageBoxes::TMessageBoxes(QString Title, const IUserPresence& Presence, IMessageRecord* Record,
                             QWidget* Parent)
    : FTitle(std::move(Title)), FPresence(Presence), FRecord(Record), FParent(Parent) {}

void TMessageBoxes::Tell(TMessageIcon Icon, const QString& Text, const QString& Caption, int ExitCode) {
    TellWithDetails(Icon, Text, {}, Caption, ExitCode);
}

void TMessageBoxes::TellWithDetails(TMessageIcon Icon, const QString& Text, const QString& Details,
                                    const QString& Caption, int ExitCode) {
    if (ExitCode > 0 && FRecord)
        FRecord->RecordMessage(ExitCode, Details.isEmpty() ? Text : Text + QStringLiteral("\r\n") + Details);
    if (FPresence.Unattended()) return;
    QMessageBox box(BoxIcon(Icon), Caption.isEmpty() ? FTitle : Caption, Text, QMessageBox::Ok,
                    FParent.data());
    // Under the box's own "Show Details..." button.
    if (!Details.isEmpty()) box.setDetailedText(Details);
    box.exec();
}

TMessageButton TMessageBoxes::Ask(TMessageIcon Icon, const QString& Text, const QString& Caption,
                                  unsigned Buttons, TMessageButton Unattended) {
    if (FPresence.Unattended()) return Unattended;
    QMessageBox::StandardButtons standard;
    for (const auto& [ours, theirs] : kButtons)
        if (Buttons & ours) standard |= theirs;
    QMessageBox box(BoxIcon(Icon), Caption.isEmpty() ? FTitle : Caption, Text, standard, FParent.data());
    const int answer = box.exec();
    for (const auto& [ours, theirs] : kButtons)
        if (answer == theirs) return ours;
    // Closed without a button: the escape answer.
    return (Buttons & mbCancel) ? mbCancel : (Buttons & mbNo) ? mbNo : Unattended;
}

} // namespace tvm
