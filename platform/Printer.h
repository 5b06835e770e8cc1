#pragma once
// The program's printer object: the installed printers and the built-in "PDF"
// printer, the selected printer's device values and page settings, the print
// job, and the stored printer value that keeps the choice between runs.

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace tvm {

// The printer that always exists besides the system's printers; it writes a
// PDF file, the printer's port.
inline constexpr const char* kPdfPrinterName = "PDF";

// What the selected printer's page measures, in printer pixels.
struct TPrinterDeviceData {
    int LogPixelsX = 0; // dots per inch
    int LogPixelsY = 0;
    int PhysicalWidth = 0; // the whole sheet of paper
    int PhysicalHeight = 0;
    int PhysicalOffsetX = 0; // unprintable left and top edges
    int PhysicalOffsetY = 0;
    int HorzRes = 0; // printable width and height
    int VertRes = 0;

    // Resolution and paper size known: what printing needs.
    bool Usable() const {
        return LogPixelsX > 0 && LogPixelsY > 0 && PhysicalWidth > 0 && PhysicalHeight > 0;
    }
    bool operator==(const TPrinterDeviceData&) const = default;
};

enum class TPrinterOrientation { poPortrait, poLandscape };

// Paper sizes are numbered as the stored settings and the command line know
// them: A3 8, A4 9, A5 11, B4 12, B5 13, Letter 1, Legal 5 and so on. Nothing
// for a number without a known size.
std::optional<QPageSize::PageSizeId> PaperSizeOfNumber(int number);
// 0 for a size without a number.
int PaperNumberOfSize(QPageSize::PageSizeId id);
// "A3", "A4", "A5", "B4", "B5" in any letter case, or a whole number as it is.
std::optional<int> ParsePaperSizeOption(const QString& text);

// The printer choice kept in the settings store between runs.
struct TStoredPrinter {
    QString Name;
    int PaperSize = 9;
    TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
    int Copies = 1;
    bool operator==(const TStoredPrinter&) const = default;
};

inline constexpr int kStoredPrinterVersion = 1;
inline constexpr int kMaxPrinterNameLength = 260; // UTF-16 code units
inline constexpr int kMaxCopies = 9999;

// The stored form: the magic "TvPr", a 16-bit version, a 16-bit name length,
// the name in UTF-16, then the paper size, orientation and copies as 32-bit
// values; little-endian throughout.
QByteArray EncodeStoredPrinter(const TStoredPrinter& printer);
// Nothing for a value of another length, magic or version, or with a field
// out of its range.
std::optional<TStoredPrinter> DecodeStoredPrinter(const QByteArray& bytes);

// The printer object. One printer is selected at a time; its page settings
// hold until another printer is selected. Used from the main thread only: a
// print job is ended before EndDoc returns, so no access overlaps one.
class IPrinter {
public:
    virtual ~IPrinter() = default;

    // The installed printers, then the built-in "PDF" printer.
    virtual QStringList Printers() const = 0;
    // The selected printer's position in Printers().
    virtual int PrinterIndex() const = 0;
    // Selects a printer with its default settings; -1 selects the default
    // printer. False (and the selection unchanged) when it cannot be used.
    virtual bool SetPrinterIndex(int index) = 0;

    // Nothing when the printer does not answer.
    virtual std::optional<TPrinterDeviceData> DeviceData() const = 0;

    virtual TPrinterOrientation Orientation() const = 0;
    virtual bool CanSetOrientation() const = 0;
    virtual bool SetOrientation(TPrinterOrientation orientation) = 0;
    virtual int Copies() const = 0;
    virtual bool CanSetCopies() const = 0;
    // False for fewer than 1 or more copies than the printer takes.
    virtual bool SetCopies(int copies) = 0;
    virtual int PaperSize() const = 0;
    // False for a number without a size or a size the printer has not.
    virtual bool SetPaperSize(int number) = 0;

    // The output file: keeps the printer, drops its settings (its defaults
    // apply) and sends the job to that file as PDF. Empty: the printer itself.
    virtual QString Port() const = 0;
    virtual void SetPort(const QString& fileName) = 0;

    // A print job. BeginDoc fails when the printer or its output file cannot
    // be opened; EndDoc returns once the job has been handed over, false when
    // that failed. A file is written under a temporary name and renamed only
    // when complete; a failed or aborted job leaves no file.
    virtual bool BeginDoc(const QString& title) = 0;
    virtual bool Printing() const = 0;
    // The page being printed; its whole paper is the rectangle
    // (0, 0, PhysicalWidth, PhysicalHeight).
    virtual QPainter* Canvas() = 0;
    virtual bool NewPage() = 0;
    virtual bool EndDoc() = 0;
    virtual void Abort() = 0;

    // Helpers over the members above.
    int PrinterCount() const { return static_cast<int>(Printers().size()); }
    QString PrinterName() const;
    // The index of a printer by name, letter case ignored; -1 when none.
    int IndexOfPrinter(const QString& name) const;
    TStoredPrinter CurrentSettings() const;
    // Selects the stored printer with its settings; false (and the default
    // printer selected) when it is not installed.
    bool ApplySettings(const TStoredPrinter& settings);
};

// The program's printer object, made by the printer factory at first use; tests may put another
// in its place.
IPrinter& Printer();
void SetPrinter(std::unique_ptr<IPrinter> printer);
// What makes the printer object (UseQtPrinter sets the one over QPrinter).
void SetPrinterFactory(std::function<std::unique_ptr<IPrinter>()> factory);

// Loads the print support plugins and the libraries they need on a helper thread, while the
// program builds its windows; the first look at the printers then finds them loaded. Needs the
// application object. EndPrintSupportPreload waits for the helper (before the program ends).
void PreloadPrintSupport();
void EndPrintSupportPreload();

} // namespace tvm
