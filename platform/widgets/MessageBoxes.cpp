/*
 * Shows messages and questions as modal Qt boxes, or does without a box when no user is present.
 * Tell passes through TellWithDetails, which hands the text to the record before it asks
 * FPresence, so an unattended run still leaves a trace. Ask translates the button mask to Qt's
 * buttons through kButtons and the pressed button back through the same table.
 */
#include "platform/widgets/MessageBoxes.h"

#include <QMessageBox>
#include <utility>

namespace tvm {

namespace {

QMessageBox::Icon BoxIcon(TMessageIcon icon) {
    switch (icon) {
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

// A button missing from this table can neither be shown by Ask nor be recognised when pressed.
constexpr std::pair<TMessageButton, QMessageBox::StandardButton> kButtons[] = {
    {mbOK, QMessageBox::Ok},         {mbYes, QMessageBox::Yes},     {mbNo, QMessageBox::No},
    {mbCancel, QMessageBox::Cancel}, {mbRetry, QMessageBox::Retry},
};

} // namespace

// presence is held by reference and record as a plain pointer, so both must outlive this object.
// The parent sits in a QPointer, which becomes null when the window is destroyed; later boxes then
// open without a parent.
TMessageBoxes::TMessageBoxes(QString title, const IUserPresence& presence, IMessageRecord* record,
                             QWidget* parent)
    : FTitle(std::move(title)), FPresence(presence), FRecord(record), FParent(parent) {}

void TMessageBoxes::Tell(TMessageIcon icon, const QString& text, const QString& caption, int exitCode) {
    TellWithDetails(icon, text, {}, caption, exitCode);
}

void TMessageBoxes::TellWithDetails(TMessageIcon icon, const QString& text, const QString& details,
                                    const QString& caption, int exitCode) {
    // An exit code of 0 records nothing.
    if (exitCode > 0 && FRecord)
        FRecord->RecordMessage(exitCode, details.isEmpty() ? text : text + QStringLiteral("\r\n") + details);
    if (FPresence.Unattended()) return;
    QMessageBox box(BoxIcon(icon), caption.isEmpty() ? FTitle : caption, text, QMessageBox::Ok,
                    FParent.data());
    // Under the box's own "Show Details..." button.
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

TMessageButton TMessageBoxes::Ask(TMessageIcon icon, const QString& text, const QString& caption,
                                  unsigned buttons, TMessageButton unattended) {
    if (FPresence.Unattended()) return unattended;
    QMessageBox::StandardButtons standard;
    for (const auto& [ours, theirs] : kButtons)
        if (buttons & ours) standard |= theirs;
    QMessageBox box(BoxIcon(icon), caption.isEmpty() ? FTitle : caption, text, standard, FParent.data());
    const int answer = box.exec();
    for (const auto& [ours, theirs] : kButtons)
        if (answer == theirs) return ours;
    // Closed without a button: the escape answer.
    return (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : unattended;
}

} // namespace tvm
