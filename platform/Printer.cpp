#include "platform/Printer.h"

#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace tvm {

namespace {

struct TPaperNumber {
    int Number;
    QPageSize::PageSizeId Id;
};

constexpr std::array<TPaperNumber, 22> kPaperNumbers{{
    {1, QPageSize::Letter},      {3, QPageSize::Tabloid},     {4, QPageSize::Ledger},
    {5, QPageSize::Legal},       {6, QPageSize::Statement},   {7, QPageSize::Executive},
    {8, QPageSize::A3},          {9, QPageSize::A4},          {11, QPageSize::A5},
    {12, QPageSize::JisB4},      {13, QPageSize::JisB5},      {20, QPageSize::Comm10E},
    {27, QPageSize::DLE},        {28, QPageSize::C5E},        {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6}, {34, QPageSize::EnvelopeB5}, {37, QPageSize::EnvelopeMonarch},
    {43, QPageSize::Postcard},   {66, QPageSize::A2},         {70, QPageSize::A6},
    {88, QPageSize::JisB6},
}};

constexpr char kStoredMagic[4] = {'T', 'v', 'P', 'r'};
constexpr int kStoredHeader = 8;   // magic, version, name length
constexpr int kStoredTail = 3 * 4; // paper size, orientation, copies
std::unique_ptr<IPrinter> gPrinter;

void PutInt32(QByteArray& out, std::int32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

std::int32_t GetInt32(const char* p) {
    return qFromLittleEndian<std::int32_t>(p);
}

} // namespace

std::optional<QPageSize::PageSizeId> PaperSizeOfNumber(int Number) {
    for (const auto& p : kPaperNumbers)
        if (p.Number == Number) return p.Id;
    return std::nullopt;
}

int PaperNumberOfSize(QPageSize::PageSizeId Id) {
    for (const auto& p : kPaperNumbers)
        if (p.Id == Id) return p.Number;
    return 0;
}

std::optional<int> ParsePaperSizeOption(const QString& Text) {
    static const std::pair<const char*, int> names[] = {
        {"A3", 8}, {"A4", 9}, {"A5", 11}, {"B4", 12}, {"B5", 13}};
    for (const auto& [name, number] : names)
        if (Text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return number;
    bool ok = false;
    const int number = Text.toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

QByteArray EncodeStoredPrinter(const TStoredPrinter& Printer) {
    const QString name = Printer.Name.left(kMaxPrinterNameLength);
    QByteArray out(kStoredMagic, 4);
    char b[2];
    qToLittleEndian<std::uint16_t>(kStoredPrinterVersion, b);
    out.append(b, 2);
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(name.size()), b);
    out.append(b, 2);
    for (const QChar c : name) {
        qToLittleEndian<std::uint16_t>(c.unicode(), b);
        out.append(b, 2);
    }
    PutInt32(out, Printer.PaperSize);
    PutInt32(out, Printer.Orientation == TPrinterOrientation::poLandscape ? 1 : 0);
    PutInt32(out, Printer.Copies);
    return out;
}

std::optional<TStoredPrinter> DecodeStoredPrinter(const QByteArray& Bytes) {
    if (Bytes.size() < kStoredHeader + kStoredTail || !Bytes.startsWith(QByteArray(kStoredMagic, 4)))
        return std::nullopt;
    const char* p = Bytes.constData();
    if (qFromLittleEndian<std::uint16_t>(p + 4) != kStoredPrinterVersion) return std::nullopt;
    const int nameLength = qFromLittleEndian<std::uint16_t>(p + 6);
    if (nameLength == 0 || nameLength > kMaxPrinterNameLength ||
        Bytes.size() != kStoredHeader + 2 * nameLength + kStoredTail)
        return std::nullopt;
    TStoredPrinter result;
    for (int i = 0; i < nameLength; ++i) {
        const char16_t unit = qFromLittleEndian<std::uint16_t>(p + kStoredHeader + 2 * i);
        if (unit == 0) return std::nullopt;
        result.Name.append(QChar(unit));
    }
    const char* tail = p + kStoredHeader + 2 * nameLength;
    result.PaperSize = GetInt32(tail);
    const std::int32_t orientation = GetInt32(tail + 4);
    result.Copies = GetInt32(tail + 8);
    if (!PaperSizeOfNumber(result.PaperSize) || (orientation != 0 && orientation != 1) || result.Copies < 1 ||
        result.Copies > kMaxCopies)
        return std::nullopt;
    result.Orientation =
        orientation == 1 ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
    return result;
}

QString IPrinter::PrinterName() const {
    const QStringList names = Printers();
    const int i = PrinterIndex();
    return i >= 0 && i < names.size() ? names[i] : QString();
}

int IPrinter::IndexOfPrinter(const QString& Name) const {
    const QStringList names = Printers();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(Name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TStoredPrinter IPrinter::CurrentSettings() const {
    return {PrinterName(), PaperSize(), Orientation(), Copies()};
}

bool IPrinter::ApplySettings(const TStoredPrinter& Settings) {
    const int index = IndexOfPrinter(Settings.Name);
    if (index < 0 || !SetPrinterIndex(index)) {
        SetPrinterIndex(-1);
        return false;
    }
    // A setting the printer no longer takes keeps the printer's default.
    SetPaperSize(Settings.PaperSize);
    if (CanSetOrientation()) SetOrientation(Settings.Orientation);
    if (CanSetCopies()) SetCopies(Settings.Copies);
    return true;
}

TQtPrinter::TQtPrinter() {
    SetPrinterIndex(-1);
}

TQtPrinter::~TQtPrinter() {
    Abort();
}

const TQtPrinter::TSystemPrinters& TQtPrinter::SystemPrinters() const {
    const auto now = std::chrono::steady_clock::now();
    if (!FSystem || now - FSystem->Asked > kSystemPrintersLifetime) {
        FSystem =
            TSystemPrinters{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName(), now};
    }
    return *FSystem;
}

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

bool TQtPrinter::SetPrinterIndex(int Index) {
    const QStringList names = Printers();
    QString name;
    if (Index == -1) {
        const QString system = SystemPrinters().Default;
        const int i = system.isEmpty() ? -1 : names.indexOf(system);
        name = i >= 0 ? names[i] : names.back();
    } else {
        if (Index < 0 || Index >= names.size()) return false;
        name = names[Index];
    }
    // The printer chosen and not changed since is what choosing it again would make.
    if (FUntouched && name == FName) return true;
    return Select(name);
}

bool TQtPrinter::IsPdf() const {
    return FName == QLatin1String(kPdfPrinterName);
}

bool TQtPrinter::Select(const QString& Name) {
    if (Printing()) return false;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (Name == QLatin1String(kPdfPrinterName)) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setPageSize(QPageSize(QPageSize::A4));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(Name);
        if (info.isNull()) return false;
        printer->setPrinterName(Name);
        if (!printer->isValid()) return false;
    }
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    FPrinter = std::move(printer);
    FName = Name;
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

bool TQtPrinter::SetOrientation(TPrinterOrientation Orientation) {
    if (!CanSetOrientation() || Printing()) return false;
    FUntouched = false;
    return FPrinter->setPageOrientation(
        Orientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TQtPrinter::Copies() const {
    return FPrinter->copyCount();
}

// A PDF file holds one copy; the system's printers make the copies.
bool TQtPrinter::CanSetCopies() const {
    return FPrinter && FPrinter->isValid() && !IsPdf() && FPort.isEmpty();
}

bool TQtPrinter::SetCopies(int Copies) {
    if (!CanSetCopies() || Printing() || Copies < 1 || Copies > kMaxCopies) return false;
    FUntouched = false;
    FPrinter->setCopyCount(Copies);
    return FPrinter->copyCount() == Copies;
}

int TQtPrinter::PaperSize() const {
    return PaperNumberOfSize(FPrinter->pageLayout().pageSize().id());
}

bool TQtPrinter::SetPaperSize(int Number) {
    const auto id = PaperSizeOfNumber(Number);
    if (!id || Printing()) return false;
    if (!IsPdf() && FPort.isEmpty()) {
        const QList<QPageSize> sizes = QPrinterInfo::printerInfo(FName).supportedPageSizes();
        const bool known =
            std::any_of(sizes.begin(), sizes.end(), [&](const QPageSize& s) { return s.id() == *id; });
        if (!sizes.isEmpty() && !known) return false;
    }
    FUntouched = false;
    if (!FPrinter->setPageSize(QPageSize(*id))) return false;
    FPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return PaperSize() == Number;
}

QString TQtPrinter::Port() const {
    return FPort;
}

void TQtPrinter::SetPort(const QString& FileName) {
    if (Printing()) return;
    const QString name = FName;
    Select(name);
    FPort = FileName;
    if (!FPort.isEmpty()) FUntouched = false;
    if (!FPort.isEmpty() && !IsPdf()) FPrinter->setOutputFormat(QPrinter::PdfFormat);
}

bool TQtPrinter::Printing() const {
    return FPainter != nullptr;
}

bool TQtPrinter::BeginDoc(const QString& Title) {
    if (Printing() || !FPrinter || !FPrinter->isValid()) return false;
    FUntouched = false;
    FPrinter->setDocName(Title);
    if (IsPdf() || !FPort.isEmpty()) {
        // The file is written beside the target and renamed once complete.
        const QFileInfo target(FPort);
        if (FPort.isEmpty() || target.isDir() || !target.dir().exists()) return false;
        QTemporaryFile file(target.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));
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
        ok = ok && std::filesystem::file_size(from, ec) > 0 && !ec;
        if (ok) {
            // The temporary file was private; the result gets a new file's permissions.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(QFile::encodeName(FTemporaryFile).constData(), 0666 & ~mask);
            std::filesystem::rename(from, FsPath(FPort), ec);
        }
        ok = ok && !ec;
        DropTemporaryFile();
    }
    return ok;
}

void TQtPrinter::Abort() {
    if (FPainter) {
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

IPrinter& Printer() {
    if (!gPrinter) gPrinter = std::make_unique<TQtPrinter>();
    return *gPrinter;
}

void SetPrinter(std::unique_ptr<IPrinter> Printer) {
    gPrinter = std::move(Printer);
}

namespace {

// Joined at the latest when the program ends.
struct TPreloadThread {
    std::thread Thread;
    ~TPreloadThread() {
        if (Thread.joinable()) Thread.join();
    }
};

std::thread& PreloadThread() {
    static TPreloadThread preload;
    return preload.Thread;
}

} // namespace

void PreloadPrintSupport() {
    if (PreloadThread().joinable()) return;
    QStringList plugins;
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QDir dir(folder + QStringLiteral("/printsupport"));
        for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files))
            plugins << file.absoluteFilePath();
    }
    if (plugins.isEmpty()) return;
    std::vector<std::string> files;
    for (const QString& plugin : plugins)
        files.push_back(QFile::encodeName(plugin).toStdString());
    // Opened as Qt opens plugins; Qt's own opening then finds them loaded.
    PreloadThread() = std::thread([files = std::move(files)] {
        for (const std::string& file : files)
            (void)::dlopen(file.c_str(), RTLD_LAZY | RTLD_NODELETE);
    });
}

void EndPrintSupportPreload() {
    if (PreloadThread().joinable()) PreloadThread().join();
}

} // namespace tvm
