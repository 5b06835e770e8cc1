/*
 * Supplies the page setup and print job with what they need when no window is open, taking options
 * from the command line and sheets from the book. A print run hands a composing callback to the
 * command-line printer routine, which returns a code that is either recorded or reported as
 * failure. The printer is held only for that run.
 */
#include "app/UnattendedPrint.h"

#include "app/CommandLine.h"
#include "app/ExitCodes.h"
#include "app/PrintPages.h"
#include "platform/CommandSwitches.h"
#include "platform/Printer.h"
#include "platform/UiFont.h"
#include "results/PrintJob.h"
#include "sheets/SheetBook.h"

#include <QDateTime>
#include <QGuiApplication>

namespace tvm {

QString TCommandLinePrintOptions::Option(const QString& name) const {
    return FCommandLine.GetOptionStr(name);
}

void TCommandLinePrintOptions::AddExitCode(int code) {
    FCodes.AddExitCode(code);
}

// Debug mode and the font name are read once here and stay fixed for the host's life.
TPageSetUpHost::TPageSetUpHost(TSettingsIniFile& store, const TCommandLine& commandLine, TExitCodes& codes,
                               const TSheetBook& sheets, IMessageService& messages)
    : FStore(store), FCommandLine(commandLine), FOptions(commandLine, codes), FSheets(sheets),
      FMessages(messages), FDebug(commandLine.HasSwitch(SwitchDebugMode)), FFontName(UIFontName()) {}

IPrinter& TPageSetUpHost::ThePrinter() {
    return Printer();
}

std::vector<TPrintSheetChoice> TPageSetUpHost::Sheets() {
    return PrintSheetChoices(FSheets);
}

bool TPageSetUpHost::PrintSwitch() {
    return FCommandLine.HasSwitch(SwitchPrint);
}

QString MainWindowCaption(const std::string& bookCaption, const QString& applicationTitle) {
    if (bookCaption.empty()) return applicationTitle;
    QString caption = QString::fromStdString(bookCaption);
    const QString prefix = applicationTitle + QStringLiteral(" - ");
    // With the title "App" also as display name, "App - Book1" becomes "Book1"; a caption without
    // that prefix is left as it is.
    if (QGuiApplication::applicationDisplayName() == applicationTitle && caption.startsWith(prefix))
        caption.remove(0, prefix.size());
    return caption;
}

TUnattendedPrint::TUnattendedPrint(TPrintSetUp& pageSetUp, const TSheetBook& sheets,
                                   const TOptionsModel& options, QString langExt, IMessageService& messages)
    : FPageSetUp(pageSetUp), FSheets(sheets), FOptions(options), FLangExt(std::move(langExt)),
      FMessages(messages) {}

std::vector<TPrintSheetEntry> TUnattendedPrint::Sheets() {
    return PrintSheetEntries(FSheets);
}

TPrintPages TUnattendedPrint::ComposeSheet(const TSheet& sheet, const TPrintSetUpModel& setUp, QSize paper) {
    TPrintComposeOptions options = PrintComposeOptions(FOptions, FLangExt);
    // The drawer is a member, so the pointer stays valid throughout composing and the same drawer
    // serves every sheet.
    options.Drawer = &FDrawer;
    return ComposeSheetPages(sheet, setUp, paper, options, FMessages);
}

QString TUnattendedPrint::FileName() {
    return QString::fromStdString(FSheets.FileName);
}

bool TUnattendedPrint::Print(IPrinter& printer, const QString& title) {
    IPrintSetUpHost* host = FPageSetUp.Host();
    if (!host) return false;
    // Must be set before the call below, because composing can ask this object for ThePrinter(),
    // which dereferences the pointer.
    FPrinter = &printer;
    IPrintOptionHost& options = host->Options();
    const int code = FileCMDLinePrint(
        printer, FPageSetUp.Settings(), options,
        [this](const TPrintSetUpModel& setUp, const TPrinterDeviceData& device) {
            return ComposePrintDocument(*this, setUp, Sheets(), device, QDateTime::currentDateTime()).Pages;
        },
        title);
    FPrinter = nullptr;
    // 247 is returned as false and not recorded here, since the caller's finish does that. Any
    // other nonzero code is recorded and the print still counts as done.
    if (code == 247) return false;
    if (code != 0) options.AddExitCode(code);
    return true;
}

} // namespace tvm
