#include "results/PrintJob.h"

#include "engine/ExitCode.h"
#include "platform/DrawingPlayer.h"
#include "platform/SettingsStore.h"

#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tvm {

bool RestoreStoredPrinter(IPrinter& Printer, TSettingsIniFile& RI) {
    const QString section = QStringLiteral("Print"), ident = QStringLiteral("PrinterMode");
    const auto bytes = RI.ReadBinaryStream(section, ident);
    const auto stored = bytes ? DecodeStoredPrinter(*bytes) : std::nullopt;
    if (stored && Printer.ApplySettings(*stored)) return true;
    Printer.SetPrinterIndex(-1);
    if (RI.ValueExists(section, ident)) RI.DeleteKey(section, ident);
    return false;
}

void StorePrinter(const IPrinter& Printer, TSettingsIniFile& RI) {
    const TStoredPrinter current = Printer.CurrentSettings();
    if (current.Name.isEmpty())
        RI.DeleteKey(QStringLiteral("Print"), QStringLiteral("PrinterMode"));
    else
        RI.WriteBinaryStream(QStringLiteral("Print"), QStringLiteral("PrinterMode"),
                             EncodeStoredPrinter(current));
}

TPrintRange PrintRangeOf(bool AllPages, int First, int Last, int PageCount) {
    if (PageCount < 1) return {};
    if (AllPages) return {1, PageCount};
    return {std::max(First, 1), std::min(Last, PageCount)};
}

double PrintProgress(int Index, const TPrintRange& Range) {
    if (Range.Empty()) return 0;
    return static_cast<double>(Index - (Range.From - 1)) / (Range.To - Range.From + 1);
}

bool PrintPages(IPrinter& Printer, const TPrintPages& Pages, const TPrintRange& Range, const QString& Title,
                const std::function<void(double)>& Progress) {
    if (Range.Empty() || Range.To > static_cast<int>(Pages.size())) return false;
    if (!Printer.BeginDoc(Title)) return false;
    const auto device = Printer.DeviceData();
    if (!device || !device->Usable() || !Printer.Canvas()) {
        Printer.Abort();
        return false;
    }
    const QRectF paper(0, 0, device->PhysicalWidth, device->PhysicalHeight);
    for (int i = Range.From - 1; i < Range.To; ++i) {
        if (Progress) Progress(PrintProgress(i, Range));
        if (Pages[i]) PlayDrawing(*Printer.Canvas(), *Pages[i], paper);
        if (i < Range.To - 1 && !Printer.NewPage()) {
            Printer.Abort();
            return false;
        }
    }
    return Printer.EndDoc();
}

namespace {

bool Ticks(const QString& value) {
    return value == QLatin1String("1") || value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

std::optional<double> Number(const QString& text) {
    bool ok = false;
    const double v = QLocale::system().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

void LoadCMDLineOption(TPrintSetUpModel& Model, IPrintOptionHost& Host,
                       const std::optional<TPrintMarginLimits>& Limits) {
    const auto option = [&Host](const char* name) { return Host.Option(QString::fromLatin1(name)); };

    if (const QString v = option("/PrintColumns="); !v.isEmpty()) {
        const auto n = WholeNumber(v);
        if (n && *n >= TPrintSetUpModel::ColumnNumberMin && *n <= TPrintSetUpModel::ColumnNumberMax)
            Model.SetColumnNumber(*n);
        else
            Host.AddExitCode(ecPrintColumns);
    }
    if (const QString v = option("/PrintUnit="); !v.isEmpty()) {
        if (v.compare(QLatin1String("mm"), Qt::CaseInsensitive) == 0)
            Model.ApplyUnit(0, Limits.has_value(), Limits);
        else if (v.compare(QLatin1String("inch"), Qt::CaseInsensitive) == 0)
            Model.ApplyUnit(1, Limits.has_value(), Limits);
        else
            Host.AddExitCode(ecPrintUnit);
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
        const TPrintSpin& box = Model.Lengths[l.Length];
        if (n && *n >= box.Min && *n <= box.Max)
            Model.SetLength(l.Length, *n);
        else
            Host.AddExitCode(l.Code);
    }
    if (const QString v = option("/PrintHeaderLeft="); !v.isEmpty()) Model.HL = v;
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
        if (const QString v = option(f.Name); !v.isEmpty()) Model.*f.Flag = Ticks(v);
    if (const QString v = option("/PrintFontName="); !v.isEmpty()) {
        Model.Font.Name = v;
        Model.Font.Charset = 1;
        Model.Font.Style = 0;
    }
    if (const QString v = option("/PrintFontSize="); !v.isEmpty()) {
        // A size of 0 or less would lay out no text.
        const auto n = WholeNumber(v);
        if (n && *n > 0)
            Model.Font.Size = *n;
        else
            Host.AddExitCode(ecPrintFontSize);
    }
}

void ApplyPrinterOptions(IPrinter& Printer, IPrintOptionHost& Host) {
    const auto option = [&Host](const char* name) { return Host.Option(QString::fromLatin1(name)); };

    if (const QString v = option("/PrinterName="); !v.isEmpty()) {
        const int index = Printer.IndexOfPrinter(v);
        if (index < 0)
            Host.AddExitCode(ecPrinterName);
        else if (!Printer.SetPrinterIndex(index))
            Host.AddExitCode(ecPrinterChoice);
    }
    if (const QString v = option("/PrintPort="); !v.isEmpty()) Printer.SetPort(v);
    if (Printer.PrinterCount() == 0) return;

    const bool canOrient = Printer.CanSetOrientation();
    const bool canCopy = Printer.CanSetCopies();
    if (const QString v = option("/PrinterOrientation="); !v.isEmpty()) {
        std::optional<TPrinterOrientation> o;
        if (v == QLatin1String("poPortrait")) o = TPrinterOrientation::poPortrait;
        if (v == QLatin1String("poLandscape")) o = TPrinterOrientation::poLandscape;
        if (!o)
            Host.AddExitCode(ecPrinterOrientation);
        else if (!canOrient || !Printer.SetOrientation(*o))
            Host.AddExitCode(ecOrientationSetting);
    }
    if (const QString v = option("/PrinterCopies="); !v.isEmpty()) {
        const auto n = WholeNumber(v);
        if (!n || *n <= 0)
            Host.AddExitCode(ecPrinterCopies);
        else if (!canCopy || !Printer.SetCopies(*n))
            Host.AddExitCode(ecCopiesSetting);
    }
    if (const QString v = option("/PrinterPaperSize="); !v.isEmpty()) {
        const auto n = ParsePaperSizeOption(v);
        if (!n || !Printer.SetPaperSize(*n)) Host.AddExitCode(ecPrinterPaperSize);
    }
}

int FileCMDLinePrint(IPrinter& Printer, TPrintSetUpModel& Model, IPrintOptionHost& Host,
                     const TComposePages& Compose, const QString& Title) {
    // The printer and its paper first, so that the margins are checked against them.
    ApplyPrinterOptions(Printer, Host);
    if (Printer.PrinterCount() == 0) return 242;
    const auto device = Printer.DeviceData();
    if (!device || !device->Usable()) return 242;
    const auto limits = MarginLimitsFromDevice(*device);
    Model.ApplyUnit(Model.Unit, true, limits);
    LoadCMDLineOption(Model, Host, limits);

    TPrintPages pages;
    try {
        if (Compose) pages = Compose(Model, *device);
    } catch (const std::exception&) {
        return 247;
    }
    const int count = static_cast<int>(pages.size());
    if (count == 0) return 247;
    return PrintPages(Printer, pages, PrintRangeOf(true, 1, count, count), Title) ? 0 : 247;
}

} // namespace tvm
