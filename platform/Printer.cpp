#include "platform/Printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <dlfcn.h>
#include <functional>
#include <stdexcept>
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
std::function<std::unique_ptr<IPrinter>()> gPrinterFactory;

void PutInt32(QByteArray& out, std::int32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

std::int32_t GetInt32(const char* p) {
    return qFromLittleEndian<std::int32_t>(p);
}

} // namespace

std::optional<QPageSize::PageSizeId> PaperSizeOfNumber(int number) {
    for (const auto& p : kPaperNumbers)
        if (p.Number == number) return p.Id;
    return std::nullopt;
}

int PaperNumberOfSize(QPageSize::PageSizeId id) {
    for (const auto& p : kPaperNumbers)
        if (p.Id == id) return p.Number;
    return 0;
}

std::optional<int> ParsePaperSizeOption(const QString& text) {
    static const std::pair<const char*, int> names[] = {
        {"A3", 8}, {"A4", 9}, {"A5", 11}, {"B4", 12}, {"B5", 13}};
    for (const auto& [name, number] : names)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return number;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

QByteArray EncodeStoredPrinter(const TStoredPrinter& printer) {
    const QString name = printer.Name.left(kMaxPrinterNameLength);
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
    PutInt32(out, printer.PaperSize);
    PutInt32(out, printer.Orientation == TPrinterOrientation::poLandscape ? 1 : 0);
    PutInt32(out, printer.Copies);
    return out;
}

std::optional<TStoredPrinter> DecodeStoredPrinter(const QByteArray& bytes) {
    if (bytes.size() < kStoredHeader + kStoredTail || !bytes.startsWith(QByteArray(kStoredMagic, 4)))
        return std::nullopt;
    const char* p = bytes.constData();
    if (qFromLittleEndian<std::uint16_t>(p + 4) != kStoredPrinterVersion) return std::nullopt;
    const int nameLength = qFromLittleEndian<std::uint16_t>(p + 6);
    if (nameLength == 0 || nameLength > kMaxPrinterNameLength ||
        bytes.size() != kStoredHeader + 2 * nameLength + kStoredTail)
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

int IPrinter::IndexOfPrinter(const QString& name) const {
    const QStringList names = Printers();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TStoredPrinter IPrinter::CurrentSettings() const {
    return {PrinterName(), PaperSize(), Orientation(), Copies()};
}

bool IPrinter::ApplySettings(const TStoredPrinter& settings) {
    const int index = IndexOfPrinter(settings.Name);
    if (index < 0 || !SetPrinterIndex(index)) {
        SetPrinterIndex(-1);
        return false;
    }
    // A setting the printer no longer takes keeps the printer's default.
    SetPaperSize(settings.PaperSize);
    if (CanSetOrientation()) SetOrientation(settings.Orientation);
    if (CanSetCopies()) SetCopies(settings.Copies);
    return true;
}

IPrinter& Printer() {
    if (!gPrinter) {
        if (!gPrinterFactory) throw std::logic_error("no printer object: SetPrinterFactory was not called");
        gPrinter = gPrinterFactory();
    }
    return *gPrinter;
}

void SetPrinter(std::unique_ptr<IPrinter> printer) {
    gPrinter = std::move(printer);
}

void SetPrinterFactory(std::function<std::unique_ptr<IPrinter>()> factory) {
    gPrinterFactory = std::move(factory);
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
