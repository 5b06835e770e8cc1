/*
 * Restores and stores the printer choice, applies command-line print options, and plays composed
 * pages onto a printer. For a windowless print, FileCMDLinePrint applies the printer options
 * first, because the device data read next sets the limits for the page setup options. The
 * resulting model goes to the compose callback, and the pages it returns go through PrintPages. A
 * bad option only adds an exit code to the host and does not stop the run, whereas an unusable
 * device, an empty composition or a failed job sets the returned code.
 */
#include "results/PrintJob.h"

#include "engine/ExitCode.h"
#include "platform/DrawingPlayer.h"
#include "platform/SettingsStore.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tvm {

bool RestoreStoredPrinter(IPrinter& printer, TSettingsIniFile& ri) {
    const QString section = QStringLiteral("Print"), ident = QStringLiteral("PrinterMode");
    const auto bytes = ri.ReadBinaryStream(section, ident);
    const auto stored = bytes ? DecodeStoredPrinter(*bytes) : std::nullopt;
    // Decoding and applying must both succeed; otherwise control falls through to the reset below,
    // which also covers a missing value.
    if (stored && printer.ApplySettings(*stored)) return true;
    printer.SetPrinterIndex(-1);
    if (ri.ValueExists(section, ident)) ri.DeleteKey(section, ident);
    return false;
}

void StorePrinter(const IPrinter& printer, TSettingsIniFile& ri) {
    const TStoredPrinter current = printer.CurrentSettings();
    // An empty name means there is no printer to remember, so the old entry is removed rather than
    // left to be restored later.
    if (current.Name.isEmpty())
        ri.DeleteKey(QStringLiteral("Print"), QStringLiteral("PrinterMode"));
    else
        ri.WriteBinaryStream(QStringLiteral("Print"), QStringLiteral("PrinterMode"),
                             EncodeStoredPrinter(current));
}

// Out-of-range bounds are clamped, not rejected: 0 to 99 of 5 pages gives 1 to 5. A first page
// past the end gives an empty range, as 7 to 9 of 5 becomes 7 to 5, which PrintPages refuses.
TPrintRange PrintRangeOf(bool allPages, int first, int last, int pageCount) {
    if (pageCount < 1) return {};
    if (allPages) return {1, pageCount};
    return {std::max(first, 1), std::min(last, pageCount)};
}

// Index is 0-based while the range is 1-based, hence From - 1. For pages 3 to 6, index 2 gives 0/4
// = 0 and index 4 gives 2/4 = 0.5; 1 is not reached while pages are still being sent.
double PrintProgress(int index, const TPrintRange& range) {
    if (range.Empty()) return 0;
    return static_cast<double>(index - (range.From - 1)) / (range.To - range.From + 1);
}

bool PrintPages(IPrinter& printer, const TPrintPages& pages, const TPrintRange& range, const QString& title,
                const std::function<void(double)>& progress) {
    // Together with From being at least 1 in a non-empty range, this keeps every pages[i] below
    // within bounds.
    if (range.Empty() || range.To > static_cast<int>(pages.size())) return false;
    if (!printer.BeginDoc(title)) return false;
    const auto device = printer.DeviceData();
    // The job is already open here, so leaving early has to abort it.
    if (!device || !device->Usable() || !printer.Canvas()) {
        printer.Abort();
        return false;
    }
    const QRectF paper(0, 0, device->PhysicalWidth, device->PhysicalHeight);
    for (int i = range.From - 1; i < range.To; ++i) {
        if (progress) progress(PrintProgress(i, range));
        // A null page draws nothing but still takes its sheet, so the numbering of later pages
        // holds.
        if (pages[i]) PlayDrawing(*printer.Canvas(), *pages[i], paper);
        // The last page is not followed by NewPage, which would add a blank sheet at the end.
        if (i < range.To - 1 && !printer.NewPage()) {
            printer.Abort();
            return false;
        }
    }
    return printer.EndDoc();
}

namespace {

// Anything other than 1 or TRUE counts as off, including a mistyped value; no exit code is
// recorded for it.
bool Ticks(const QString& value) {
    return value == QLatin1String("1") || value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Reads the number by the system locale, so a decimal comma is accepted where that locale uses
// one. Infinity and NaN are refused.
std::optional<double> Number(const QString& text) {
    bool ok = false;
    const double v = QLocale::system().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

void LoadCMDLineOption(TPrintSetUpModel& model, IPrintOptionHost& host,
                       const std::optional<TPrintMarginLimits>& limits) {
    const auto option = [&host](const char* name) { return host.Option(QString::fromLatin1(name)); };

    if (const QString v = option("/PrintColumns="); !v.isEmpty()) {
        const auto n = WholeNumber(v);
        if (n && *n >= TPrintSetUpModel::ColumnNumberMin && *n <= TPrintSetUpModel::ColumnNumberMax)
            model.SetColumnNumber(*n);
        else
            host.AddExitCode(ecPrintColumns);
    }
    // The unit has to be settled before the lengths, since the loop below compares each value with
    // the limits the model holds at that moment.
    if (const QString v = option("/PrintUnit="); !v.isEmpty()) {
        if (v.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0)
            model.ApplyUnit(0, limits.has_value(), limits);
        else if (v.compare(QLatin1String("inch"), Qt::CaseInsensitive) == 0)
            model.ApplyUnit(1, limits.has_value(), limits);
        else
            host.AddExitCode(ecPrintUnit);
    }
    const struct {
        const char* Name;
        TPrintLength Length;
        int Code;
    } lengths[] = {
        {"/PrintBetweenColumn=", plBetweenColumn, ecPrintBetweenColumn},
        {"/PrintTopMargin=", plTopMargin, ecPrintTopMargin},
        {"/PrintBottomMargin=", plBottomMargin, ecPrintBottomMargin},
        {"/PrintLeftMargin=", plLeftMargin, ecPrintLeftMargin},
        {"/PrintRightMargin=", plRightMargin, ecPrintRightMargin},
    };
    for (const auto& l : lengths) {
        const QString v = option(l.Name);
        if (v.isEmpty()) continue;
        const auto n = Number(v);
        const TPrintSpin& box = model.Lengths[l.Length];
        if (n && *n >= box.Min && *n <= box.Max)
            model.SetLength(l.Length, *n);
        else
            host.AddExitCode(l.Code);
    }
    if (const QString v = option("/PrintHeaderLeft="); !v.isEmpty()) model.HL = v;
    const struct {
        const char* Name;
        bool TPrintSetUpModel::*Flag;
    } flags[] = {
        {"/PrintFixedRatio=", &TPrintSetUpModel::FixedRatio},
        {"/PrintPartsList=", &TPrintSetUpModel::PartsListPrint},
        {"/PrintSourceList=", &TPrintSetUpModel::SourceListPrint},
        {"/PrintNote=", &TPrintSetUpModel::MemoPrint},
        {"/PrintUnitDivYield=", &TPrintSetUpModel::UnitDivYieldCheck},
        {"/PrintSortedPanelList=", &TPrintSetUpModel::BoardListSort},
    };
    for (const auto& f : flags)
        if (const QString v = option(f.Name); !v.isEmpty()) model.*f.Flag = Ticks(v);
    // A new font name also resets charset and style, so those of the former font do not carry
    // over; the size stays unless the next option changes it.
    if (const QString v = option("/PrintFontName="); !v.isEmpty()) {
        model.Font.Name = v;
        model.Font.Charset = 1;
        model.Font.Style = 0;
    }
    if (const QString v = option("/PrintFontSize="); !v.isEmpty()) {
        // A size of 0 or less would lay out no text.
        const auto n = WholeNumber(v);
        if (n && *n > 0)
            model.Font.Size = *n;
        else
            host.AddExitCode(ecPrintFontSize);
    }
}

// The printer is selected first because every later setting applies to the selected one. Separate
// codes tell a value that cannot be understood from one the printer refuses.
void ApplyPrinterOptions(IPrinter& printer, IPrintOptionHost& host) {
    const auto option = [&host](const char* name) { return host.Option(QString::fromLatin1(name)); };

    if (const QString v = option("/PrinterName="); !v.isEmpty()) {
        const int index = printer.IndexOfPrinter(v);
        if (index < 0)
            host.AddExitCode(ecPrinterName);
        else if (!printer.SetPrinterIndex(index))
            host.AddExitCode(ecPrinterChoice);
    }
    if (const QString v = option("/PrintPort="); !v.isEmpty()) printer.SetPort(v);
    // With no printer installed the remaining options are skipped without exit codes;
    // FileCMDLinePrint then returns 242.
    if (printer.PrinterCount() == 0) return;

    const bool canOrient = printer.CanSetOrientation();
    const bool canCopy = printer.CanSetCopies();
    if (const QString v = option("/PrinterOrientation="); !v.isEmpty()) {
        std::optional<TPrinterOrientation> o;
        // These names are matched case-sensitively, unlike the values of /PrintUnit=.
        if (v == QLatin1String("poPortrait")) o = TPrinterOrientation::poPortrait;
        if (v == QLatin1String("poLandscape")) o = TPrinterOrientation::poLandscape;
        if (!o)
            host.AddExitCode(ecPrinterOrientation);
        else if (!canOrient || !printer.SetOrientation(*o))
            host.AddExitCode(ecOrientationSetting);
    }
    if (const QString v = option("/PrinterCopies="); !v.isEmpty()) {
        const auto n = WholeNumber(v);
        if (!n || *n <= 0)
            host.AddExitCode(ecPrinterCopies);
        else if (!canCopy || !printer.SetCopies(*n))
            host.AddExitCode(ecCopiesSetting);
    }
    if (const QString v = option("/PrinterPaperSize="); !v.isEmpty()) {
        const auto n = ParsePaperSizeOption(v);
        if (!n || !printer.SetPaperSize(*n)) host.AddExitCode(ecPrinterPaperSize);
    }
}

int FileCMDLinePrint(IPrinter& printer, TPrintSetUpModel& model, IPrintOptionHost& host,
                     const TComposePages& compose, const QString& title) {
    // The printer and its paper first, so that the margins are checked against them.
    ApplyPrinterOptions(printer, host);
    if (printer.PrinterCount() == 0) return 242;
    const auto device = printer.DeviceData();
    if (!device || !device->Usable()) return 242;
    const auto limits = MarginLimitsFromDevice(*device);
    // Applying the unit already in force brings in the chosen printer's limits before the length
    // options are checked.
    model.ApplyUnit(model.Unit, true, limits);
    LoadCMDLineOption(model, host, limits);

    TPrintPages pages;
    try {
        // An empty callback leaves pages empty and so ends in 247, as does a standard exception
        // thrown while composing.
        if (compose) pages = compose(model, *device);
    } catch (const std::exception&) {
        return 247;
    }
    const int count = static_cast<int>(pages.size());
    if (count == 0) return 247;
    return PrintPages(printer, pages, PrintRangeOf(true, 1, count, count), title) ? 0 : 247;
}

} // namespace tvm
