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

QString TCommandLinePrintOptions::Option(const QString& Name) const {
    return FCommandLine.GetOptionStr(Name);
}

void TCommandLinePrintOptions::AddExitCode(int Code) {
    FCodes.AddExitCode(Code);
}

TPageSetUpHost::TPageSetUpHost(TSettingsIniFile& Store, const TCommandLine& CommandLine, TExitCodes& Codes,
                               const TSheetBook& Sheets, IMessageService& Messages)
    : FStore(Store), FCommandLine(CommandLine), FOptions(CommandLine, Codes), FSheets(Sheets),
      FMessages(Messages), FDebug(CommandLine.HasSwitch(SwitchDebugMode)), FFontName(UIFontName()) {}

IPrinter& TPageSetUpHost::ThePrinter() {
    return Printer();
}

std::vector<TPrintSheetChoice> TPageSetUpHost::Sheets() {
    return PrintSheetChoices(FSheets);
}

bool TPageSetUpHost::PrintSwitch() {
    return FCommandLine.HasSwitch(SwitchPrint);
}

QString MainWindowCaption(const std::string& BookCaption, const QString& ApplicationTitle) {
    if (BookCaption.empty()) return ApplicationTitle;
    QString caption = QString::fromStdString(BookCaption);
    const QString prefix = ApplicationTitle + QStringLiteral(" - ");
    if (QGuiApplication::applicationDisplayName() == ApplicationTitle && caption.startsWith(prefix))
        caption.remove(0, prefix.size());
    return caption;
}

TUnattendedPrint::TUnattendedPrint(TPrintSetUp& PageSetUp, const TSheetBook& Sheets,
                                   const TOptionsModel& Options, QString LangExt, IMessageService& Messages)
    : FPageSetUp(PageSetUp), FSheets(Sheets), FOptions(Options), FLangExt(std::move(LangExt)),
      FMessages(Messages) {}

std::vector<TPrintSheetEntry> TUnattendedPrint::Sheets() {
    return PrintSheetEntries(FSheets);
}

TPrintPages TUnattendedPrint::ComposeSheet(const TSheet& Sheet, const TPrintSetUpModel& SetUp, QSize Paper) {
    TPrintComposeOptions options = PrintComposeOptions(FOptions, FLangExt);
    options.Drawer = &FDrawer;
    return ComposeSheetPages(Sheet, SetUp, Paper, options, FMessages);
}

QString TUnattendedPrint::FileName() {
    return QString::fromStdString(FSheets.FileName);
}

bool TUnattendedPrint::Print(IPrinter& Printer, const QString& Title) {
    IPrintSetUpHost* host = FPageSetUp.Host();
    if (!host) return false;
    FPrinter = &Printer;
    IPrintOptionHost& options = host->Options();
    const int code = FileCMDLinePrint(
        Printer, FPageSetUp.Settings(), options,
        [this](const TPrintSetUpModel& SetUp, const TPrinterDeviceData& Device) {
            return ComposePrintDocument(*this, SetUp, Sheets(), Device, QDateTime::currentDateTime()).Pages;
        },
        Title);
    FPrinter = nullptr;
    if (code == 247) return false;
    if (code != 0) options.AddExitCode(code);
    return true;
}

} // namespace tvm
