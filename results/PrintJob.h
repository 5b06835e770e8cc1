// Sending composed pages to the printer, the print options of the command line, and printing
// without a window.
#pragma once

#include "platform/Drawing.h"
#include "platform/Printer.h"
#include "results/PrintSetUpModel.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tvm {

class TSettingsIniFile;

// The stored printer ("Print" "PrinterMode"): selects it with its settings. A value that is
// not a stored printer, or names a printer no longer installed, is deleted and the default
// printer selected; false then.
bool RestoreStoredPrinter(IPrinter& printer, TSettingsIniFile& ri);
// Stores the printer selected with its settings.
void StorePrinter(const IPrinter& printer, TSettingsIniFile& ri);

using TPrintPages = std::vector<std::shared_ptr<const TDrawing>>;

// The pages of a print range, 1-based and inclusive.
struct TPrintRange {
    int From = 0;
    int To = 0;
    bool Empty() const { return From < 1 || To < From; }
    friend bool operator==(const TPrintRange&, const TPrintRange&) = default;
};
// All pages, or first to last of a document of pageCount pages (kept within it).
TPrintRange PrintRangeOf(bool allPages, int first, int last, int pageCount);
// The share of the range already sent before page index (0-based) is sent.
double PrintProgress(int index, const TPrintRange& range);

// Sends the pages of range, each stretched over the whole paper, with a new printer page
// between two of them; the job is ended before the function returns, also when a page fails.
// progress is told the share sent before each page. False when the job could not begin, the
// range is empty or outside the pages, or a page or the end of the job failed.
bool PrintPages(IPrinter& printer, const TPrintPages& pages, const TPrintRange& range, const QString& title,
                const std::function<void(double)>& progress = {});

// How the print options reach the command line: an option's value as typed (empty when the
// option is absent) and the list of exit codes.
class IPrintOptionHost {
public:
    virtual ~IPrintOptionHost() = default;
    virtual QString Option(const QString& name) const = 0;
    virtual void AddExitCode(int code) = 0;
};

// The page setup options of the command line applied to the model in their order: each bad
// value records its code and leaves its setting. Lengths are checked against the model's
// current limits; /PrintUnit= changes the unit with limits (the printer's). Nothing is stored.
void LoadCMDLineOption(TPrintSetUpModel& model, IPrintOptionHost& host,
                       const std::optional<TPrintMarginLimits>& limits);

// The printer options of the command line applied to the printer in their order.
void ApplyPrinterOptions(IPrinter& printer, IPrintOptionHost& host);

// Composes the pages of the sheets marked for printing for the page setup and the printer's
// paper.
using TComposePages =
    std::function<TPrintPages(const TPrintSetUpModel& model, const TPrinterDeviceData& device)>;

// Printing under "Print": the printer options first, then the page setup shown with the limits
// of the printer and paper now chosen and the page setup options over it, then every composed
// page. Returns the exit code to record: 0 when the pages were printed, 242 when the printer
// gives no usable device values, 247 when nothing was composed or printing failed. model is
// the page setup in force; the stored settings are not touched.
int FileCMDLinePrint(IPrinter& printer, TPrintSetUpModel& model, IPrintOptionHost& host,
                     const TComposePages& compose, const QString& title);

} // namespace tvm
