/*
 * Runs a print job through a QPrinter and a QPainter, to a system printer or into a PDF file.
 * Select replaces the QPrinter; the setters for orientation, paper and copies then adjust it,
 * clear FUntouched and are refused while a job runs. FPainter marks a running job: BeginDoc
 * creates it, the caller draws on Canvas and calls NewPage between pages, and EndDoc or Abort
 * releases it. File output goes to a temporary file, which EndDoc renames to FPort on success.
 */
#include "platform/widgets/QtPrinter.h"

#include "platform/AtomicFile.h"
#include "platform/PdfTextLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace tvm {

TQtPrinter::TQtPrinter() {
    SetPrinterIndex(-1);
}

TQtPrinter::~TQtPrinter() {
    Abort();
}

// The answer is kept for two seconds and then asked anew. The reference points into that cache, so
// a later call can replace what it refers to; copy what must last.
const TQtPrinter::TSystemPrinters& TQtPrinter::SystemPrinters() const {
    const auto now = std::chrono::steady_clock::now();
    if (!FSystem || now - FSystem->Asked > kSystemPrintersLifetime) {
        FSystem =
            TSystemPrinters{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName(), now};
    }
    return *FSystem;
}

// The PDF entry goes last, and a system printer of the same name, in whatever case, is left out.
// The list is therefore never empty, and SetPrinterIndex can fall back on names.back().
QStringList TQtPrinter::Printers() const {
    QStringList names;
    for (const QString& name : SystemPrinters().Names)
        if (name.compare(QLatin1String(kPdfPrinterName), Qt::CaseInsensitive) != 0) names << name;
    names << QString::fromLatin1(kPdfPrinterName);
    return names;
}

int TQtPrinter::PrinterIndex() const {
    return IndexOfPrinter(FName);
}

bool TQtPrinter::SetPrinterIndex(int index) {
    const QStringList names = Printers();
    QString name;
    if (index == -1) {
        const QString system = SystemPrinters().Default;
        const int i = system.isEmpty() ? -1 : names.indexOf(system);
        name = i >= 0 ? names[i] : names.back();
    } else {
        if (index < 0 || index >= names.size()) return false;
        name = names[index];
    }
    // The printer chosen and not changed since is what choosing it again would make.
    if (FUntouched && name == FName) return true;
    return Select(name);
}

bool TQtPrinter::IsPdf() const {
    return FName == QLatin1String(kPdfPrinterName);
}

// The new printer is set up completely before it replaces FPrinter, so a failure leaves the
// previous one in use. Success also clears the port and discards orientation, paper size and
// copies set earlier.
bool TQtPrinter::Select(const QString& name) {
    if (Printing()) return false;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (name == QLatin1String(kPdfPrinterName)) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull()) return false;
        printer->setPrinterName(name);
        if (!printer->isValid()) return false;
    }
    // With the full page and no margins, drawing starts at the paper's corner, not at the corner
    // of the printable area.
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    FPrinter = std::move(printer);
    FName = name;
    FPort.clear();
    FUntouched = true;
    return true;
}

std::optional<TPrinterDeviceData> TQtPrinter::DeviceData() const {
    if (!FPrinter || !FPrinter->isValid()) return std::nullopt;
    TPrinterDeviceData d;
    d.LogPixelsX = FPrinter->logicalDpiX();
    d.LogPixelsY = FPrinter->logicalDpiY();
    const QPageLayout layout = FPrinter->pageLayout();
    const QRect paper = layout.fullRectPixels(FPrinter->resolution());
    d.PhysicalWidth = paper.width();
    d.PhysicalHeight = paper.height();
    // The printable area is what the printer's smallest margins leave.
    const QRectF full = layout.fullRect();
    const QMarginsF edge = layout.minimumMargins();
    if (full.width() > 0 && full.height() > 0) {
        // Pixels per layout unit turn the margins into pixels. A paper 200 units and 5000 pixels
        // wide gives 25 pixels per unit; left and right margins of 4 units then make an offset of
        // 100 and a printable width of 5000 - 100 - 100 = 4800.
        const double sx = paper.width() / full.width(), sy = paper.height() / full.height();
        d.PhysicalOffsetX = qRound(edge.left() * sx);
        d.PhysicalOffsetY = qRound(edge.top() * sy);
        d.HorzRes = d.PhysicalWidth - d.PhysicalOffsetX - qRound(edge.right() * sx);
        d.VertRes = d.PhysicalHeight - d.PhysicalOffsetY - qRound(edge.bottom() * sy);
    }
    return d;
}

TPrinterOrientation TQtPrinter::Orientation() const {
    return FPrinter->pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                          : TPrinterOrientation::poPortrait;
}

bool TQtPrinter::CanSetOrientation() const {
    return FPrinter && FPrinter->isValid();
}

bool TQtPrinter::SetOrientation(TPrinterOrientation orientation) {
    if (!CanSetOrientation() || Printing()) return false;
    FUntouched = false;
    return FPrinter->setPageOrientation(
        orientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TQtPrinter::Copies() const {
    return FPrinter->copyCount();
}

// A PDF file holds one copy; the system's printers make the copies.
bool TQtPrinter::CanSetCopies() const {
    return FPrinter && FPrinter->isValid() && !IsPdf() && FPort.isEmpty();
}

bool TQtPrinter::SetCopies(int copies) {
    if (!CanSetCopies() || Printing() || copies < 1 || copies > kMaxCopies) return false;
    FUntouched = false;
    FPrinter->setCopyCount(copies);
    return FPrinter->copyCount() == copies;
}

int TQtPrinter::PaperSize() const {
    return PaperNumberOfSize(FPrinter->pageLayout().pageSize().id());
}

bool TQtPrinter::SetPaperSize(int number) {
    const auto id = PaperSizeOfNumber(number);
    if (!id || Printing()) return false;
    if (!IsPdf() && FPort.isEmpty()) {
        const QList<QPageSize> sizes = QPrinterInfo::printerInfo(FName).supportedPageSizes();
        const bool known =
            std::any_of(sizes.begin(), sizes.end(), [&](const QPageSize& s) { return s.id() == *id; });
        // An empty list says nothing about the printer, so it does not refuse the size.
        if (!sizes.isEmpty() && !known) return false;
    }
    FUntouched = false;
    if (!FPrinter->setPageSize(QPageSize(*id))) return false;
    FPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return PaperSize() == number;
}

QString TQtPrinter::Port() const {
    return FPort;
}

// Select builds a fresh printer, so orientation, paper size and copies have to be set after the
// port. A system printer given a file name writes PDF there.
void TQtPrinter::SetPort(const QString& fileName) {
    if (Printing()) return;
    const QString name = FName;
    Select(name);
    FPort = fileName;
    if (!FPort.isEmpty()) FUntouched = false;
    if (!FPort.isEmpty() && !IsPdf()) FPrinter->setOutputFormat(QPrinter::PdfFormat);
}

bool TQtPrinter::Printing() const {
    return FPainter != nullptr;
}

bool TQtPrinter::BeginDoc(const QString& title) {
    if (Printing() || !FPrinter || !FPrinter->isValid()) return false;
    FUntouched = false;
    FPrinter->setDocName(title);
    if (IsPdf() || !FPort.isEmpty()) {
        // The file is written beside the target and renamed once complete.
        const QFileInfo target(FPort);
        if (FPort.isEmpty() || target.isDir() || !target.dir().exists()) return false;
        QTemporaryFile file(target.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));
        // The file must outlive this QTemporaryFile, whose destructor would otherwise delete it;
        // DropTemporaryFile takes over that duty.
        file.setAutoRemove(false);
        if (!file.open()) return false;
        FTemporaryFile = file.fileName();
        file.close();
        FPrinter->setOutputFileName(FTemporaryFile);
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(FPrinter.get())) {
        DropTemporaryFile();
        return false;
    }
    FPainter = std::move(painter);
    return true;
}

QPainter* TQtPrinter::Canvas() {
    return FPainter.get();
}

bool TQtPrinter::NewPage() {
    return Printing() && FPrinter->newPage();
}

bool TQtPrinter::EndDoc() {
    if (!Printing()) return false;
    bool ok = FPainter->end();
    FPainter.reset();
    ok = ok && FPrinter->printerState() != QPrinter::Error;
    if (!FTemporaryFile.isEmpty()) {
        std::error_code ec;
        const std::filesystem::path from = FsPath(FTemporaryFile);
        // On an error file_size returns the largest value, which passes the test against 0; ec
        // catches that case.
        ok = ok && std::filesystem::file_size(from, ec) > 0 && !ec;
        ok = ok && MendTextLayer(FTemporaryFile);
        // umask can be read only by setting it, so the old value is put back at once. A mask of
        // 022 gives the file mode 0644. The rename stays within one folder, so the finished file
        // takes the target's place in one step.
        if (ok) {
            // The temporary file was private; the result gets a new file's permissions.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(QFile::encodeName(FTemporaryFile).constData(), 0666 & ~mask);
            std::filesystem::rename(from, FsPath(FPort), ec);
        }
        ok = ok && !ec;
        // After a successful rename nothing is left under this name and just the name is cleared;
        // otherwise the partial file is deleted.
        DropTemporaryFile();
    }
    return ok;
}

bool TQtPrinter::MendTextLayer(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    // Data that does not start as a PDF, or a result of 0, counts as success and leaves the file
    // unwritten.
    if (!bytes.startsWith("%PDF") || MendPdfTextLayer(bytes) == 0) return true;
    // The same length: the file is overwritten in place.
    return file.seek(0) && file.write(bytes) == bytes.size() && file.flush();
}

void TQtPrinter::Abort() {
    if (FPainter) {
        // The printer is told to abort while the painter is still active, since ending the painter
        // first would complete the job.
        FPrinter->abort();
        FPainter->end();
        FPainter.reset();
    }
    DropTemporaryFile();
}

void TQtPrinter::DropTemporaryFile() {
    if (FTemporaryFile.isEmpty()) return;
    QFile::remove(FTemporaryFile);
    FTemporaryFile.clear();
}

void UseQtPrinter() {
    SetPrinterFactory([] { return std::make_unique<TQtPrinter>(); });
}

} // namespace tvm
