/*
 * Keeps the list of part colours, converts it to and from its file format, and gives the part
 * types of a packing result their looks. The leading kFixedColorCount entries have set roles
 * (unused area, general part, selected part), and the entries after them are the colours handed
 * out to parts. At start, StartColorList names the candidate files and the model loads one of them
 * or falls back to the built-in list. Colours may be stored as system colour references, and a
 * default load resolves those in the fixed entries. SetPartsStyle then copies looks from the list
 * into the result.
 */
#include "results/PartsColorList.h"

#include "engine/RectPacking.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace tvm {

namespace {

// A top byte of FF marks a reference to a system colour, with the index in the lower three bytes:
// SysColor(5) is 0xFF000005, which the table below resolves to 0xFFFFFF.
constexpr TColor SysColor(std::uint32_t index) {
    return static_cast<TColor>(0xFF000000u | index);
}

bool IsSysColor(TColor c) {
    return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0xFF000000u;
}

std::uint32_t SysIndex(TColor c) {
    return static_cast<std::uint32_t>(c) & 0x00FFFFFFu;
}

// The plain platform's system colours by index, as 0x00BBGGRR.
constexpr std::array<TColor, 31> PlainSysColors = {
    0xC8C8C8, // scroll bar
    0x000000, // background
    0xD1B499, // active caption
    0xDBCDBF, // inactive caption
    0xF0F0F0, // menu
    0xFFFFFF, // window
    0x646464, // window frame
    0x000000, // menu text
    0x000000, // window text
    0x000000, // caption text
    0xB4B4B4, // active border
    0xFCF7F4, // inactive border
    0xABABAB, // application workspace
    0xD77800, // highlight
    0xFFFFFF, // highlight text
    0xF0F0F0, // button face
    0xA0A0A0, // button shadow
    0x6D6D6D, // grey text
    0x000000, // button text
    0x000000, // inactive caption text
    0xFFFFFF, // button highlight
    0x696969, // 3D dark shadow
    0xE3E3E3, // 3D light
    0x000000, // info text
    0xE1FFFF, // info background
    0x000000, // (unused)
    0xCC6600, // hot light
    0xEAD1B9, // gradient active caption
    0xF2E4D7, // gradient inactive caption
    0xFF9933, // menu highlight
    0xF0F0F0, // menu bar
};

// Writes the lowest byte first whatever the machine's byte order, so 0x8080FF becomes FF 80 80 00.
// GetInt32 reverses this.
void PutInt32(std::string& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// The caller must make sure that four bytes exist from at onwards. The cast to unsigned char keeps
// bytes of 0x80 and above from being sign-extended over the others.
std::int32_t GetInt32(std::string_view in, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// SetPartsStyle uses this to tell whether a part still has the general look.
bool SameLook(const TPartsBrushStyle& a, const TPartsBrushStyle& b) {
    return a.Back == b.Back && a.BrushColor == b.BrushColor && a.FontColor == b.FontColor &&
           a.PenColor == b.PenColor && a.Style == b.Style;
}

// A colour list file is small (8192 records are 139 KiB); a larger file is no colour list.
constexpr qint64 MaxColorListFileSize = 16 << 20;

// The file's bytes; nothing when it cannot be read or is too large to be a colour list.
std::optional<std::string> ReadListFile(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Asking for one byte more than the limit reveals an oversized file without reading all of it.
    const QByteArray bytes = f.read(MaxColorListFileSize + 1);
    if (bytes.size() > MaxColorListFileSize) return std::nullopt;
    return bytes.toStdString();
}

// The problems the loading rules report; the others quietly give the default list.
bool ReportedWhenLoading(TColorListProblem p) {
    return p == TColorListProblem::NotAColorList || p == TColorListProblem::TooFewRecords;
}

} // namespace

// Layout: the magic, a four-byte count, then 17 bytes per entry, four colours of four bytes and
// one style byte. ReadColorList relies on this order and these widths. System colour references
// are written as they are, not resolved.
std::string SaveColorList(const TPartsColorList& list) {
    std::string out(ColorListMagic);
    PutInt32(out, static_cast<std::int32_t>(list.size()));
    for (const TPartsBrushStyle& s : list) {
        PutInt32(out, s.Back);
        PutInt32(out, s.BrushColor);
        PutInt32(out, s.FontColor);
        PutInt32(out, s.PenColor);
        out.push_back(static_cast<char>(s.Style));
    }
    return out;
}

// The checks build on each other: magic, full header, count, then enough bytes for the records. On
// a problem the returned list is empty. Bytes after the last record are ignored.
TColorListRead ReadColorList(std::string_view bytes) {
    TColorListRead r;
    if (bytes.size() < ColorListMagic.size() || bytes.substr(0, ColorListMagic.size()) != ColorListMagic) {
        // substr shortens itself to the available bytes, so even empty input can be compared here.
        r.Problem = bytes.substr(0, OlderColorListMagic.size()) == OlderColorListMagic
                        ? TColorListProblem::OlderFormat
                        : TColorListProblem::NotAColorList;
        return r;
    }
    if (bytes.size() < ColorListHeaderSize) {
        r.Problem = TColorListProblem::Truncated;
        return r;
    }
    const std::int32_t count = GetInt32(bytes, ColorListMagic.size());
    // The comparison is signed, so a negative count also ends here, before the conversion to
    // unsigned below would make it huge.
    if (count < kFixedColorCount) {
        r.Problem = TColorListProblem::TooFewRecords;
        return r;
    }
    // Computed in 64 bits because a large count would wrap in 32: 300,000,000 records of 17 bytes
    // need 5,100,000,000 bytes. The subtraction below cannot go under zero, since the header size
    // was checked above.
    const std::uint64_t need = std::uint64_t(count) * ColorListRecordSize;
    if (bytes.size() - ColorListHeaderSize < need) {
        r.Problem = TColorListProblem::Truncated;
        return r;
    }
    // Memory is reserved only once the bytes are known to be there, so a false count cannot ask
    // for more than the input justifies.
    r.List.reserve(static_cast<std::size_t>(count));
    for (std::size_t at = ColorListHeaderSize, i = 0; i < static_cast<std::size_t>(count);
         ++i, at += ColorListRecordSize) {
        TPartsBrushStyle s;
        s.Back = GetInt32(bytes, at);
        s.BrushColor = GetInt32(bytes, at + 4);
        s.FontColor = GetInt32(bytes, at + 8);
        s.PenColor = GetInt32(bytes, at + 12);
        const auto style = static_cast<unsigned char>(bytes[at + 16]);
        // A style byte above bsDiagCross becomes bsClear, and the record is still accepted.
        s.Style = style <= bsDiagCross ? static_cast<TBrushStyle>(style) : bsClear;
        r.List.push_back(s);
    }
    return r;
}

QString ColorListProblemText(TColorListProblem problem) {
    switch (problem) {
    case TColorListProblem::None:
        return {};
    case TColorListProblem::NotAColorList:
    case TColorListProblem::TooFewRecords:
        return QCoreApplication::translate("PartsColor", "部材色リストファイルではありません.");
    case TColorListProblem::OlderFormat:
        return QCoreApplication::translate("PartsColor", "古い形式の部材色リストファイルは読み込めません.");
    case TColorListProblem::Truncated:
        return QCoreApplication::translate("PartsColor", "部材色リストファイルが途中で切れています.");
    }
    return {};
}

// Three fixed entries followed by eleven part colours. Values are 0x00BBGGRR, so 0x8080FF is a
// light red. The selected entry holds system references, which SetDefaultColor resolves after
// taking this list.
TPartsColorList BuiltInColorList() {
    const auto part = [](TColor back, TColor font) {
        return TPartsBrushStyle{back, 0xFFFFFF, font, 0x000000, bsClear};
    };
    return {
        {0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, bsBDiagonal},
        {0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000, bsClear},
        {SysColor(27), SysColor(5), SysColor(9), SysColor(8), bsClear},
        part(0x8080FF, 0x000000),
        part(0x80FFFF, 0x000000),
        part(0x80FF80, 0x000000),
        part(0xFFFF80, 0x000000),
        part(0xFF8000, 0xFFFFFF),
        part(0xC080FF, 0x000000),
        part(0x404080, 0xFFFFFF),
        part(0x4080FF, 0x000000),
        part(0x808000, 0xFFFFFF),
        part(0x804000, 0xFFFFFF),
        part(0xFF8080, 0x000000),
    };
}

// Ordinary colours pass through unchanged, and an index past the table gives black.
TColor PlainSystemColor(TColor color) {
    if (!IsSysColor(color)) return color;
    const std::uint32_t i = SysIndex(color);
    return i < PlainSysColors.size() ? PlainSysColors[i] : 0x000000;
}

// The palette needs a running QGuiApplication; without one, as in a console program, the plain
// table answers. It also answers for indices that the switch doesn't map.
TColor StyleSystemColor(TColor color) {
    if (!IsSysColor(color) || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return PlainSystemColor(color);
    const QPalette p = QGuiApplication::palette();
    std::optional<QColor> c;
    switch (SysIndex(color)) {
    case 5:
        c = p.color(QPalette::Base);
        break;
    case 8:
        c = p.color(QPalette::Text);
        break;
    case 9:
    case 14:
        c = p.color(QPalette::HighlightedText);
        break;
    case 13:
    case 27:
        c = p.color(QPalette::Highlight);
        break;
    case 15:
        c = p.color(QPalette::Button);
        break;
    case 17:
        c = p.color(QPalette::Disabled, QPalette::Text);
        break;
    case 18:
        c = p.color(QPalette::ButtonText);
        break;
    case 23:
        c = p.color(QPalette::ToolTipText);
        break;
    case 24:
        c = p.color(QPalette::ToolTipBase);
        break;
    default:
        break;
    }
    if (!c) return PlainSystemColor(color);
    // Qt's components are packed with blue highest and red lowest, so pure blue becomes 0xFF0000.
    return static_cast<TColor>((c->blue() << 16) | (c->green() << 8) | c->red());
}

// The current list is replaced on success and kept when the bytes are no colour list at all. Any
// other problem loads the default list instead; of those, only too few records is reported first.
void TPartsColorListModel::LoadToStream(std::string_view bytes, const TColorListReport& report) {
    TColorListRead r = ReadColorList(bytes);
    if (r.Problem == TColorListProblem::None) {
        FItems = std::move(r.List);
        return;
    }
    if (ReportedWhenLoading(r.Problem) && report) report(ColorListProblemText(r.Problem));
    if (r.Problem != TColorListProblem::NotAColorList) SetDefaultColor(DefaultFile, FallbackFiles, report);
}

// Stricter than LoadToStream: every problem is reported, no default is loaded, and the current
// list stays as it was when the result is false.
bool TPartsColorListModel::OpenFile(std::string_view bytes, const TColorListReport& report) {
    TColorListRead r = ReadColorList(bytes);
    if (r.Problem != TColorListProblem::None) {
        if (report) report(ColorListProblemText(r.Problem));
        return false;
    }
    FItems = std::move(r.List);
    return true;
}

// Takes aDefault if it is a file, otherwise the first fallback that is one. Only existence
// decides: if the chosen file turns out unusable, the built-in list follows, not the next
// fallback.
void TPartsColorListModel::SetDefaultColor(const QString& aDefault, const QStringList& fallbacks,
                                           const TColorListReport& report) {
    FItems.clear();
    QString chosen;
    if (!aDefault.isEmpty() && QFileInfo(aDefault).isFile()) {
        chosen = aDefault;
    } else {
        for (const QString& f : fallbacks)
            if (QFileInfo(f).isFile()) {
                chosen = f;
                break;
            }
    }
    // The file is read here and never through LoadToStream, whose older-format rule would ask
    // for the default list again.
    if (!chosen.isEmpty()) {
        const std::optional<std::string> bytes = ReadListFile(chosen);
        // A file that can't be read or is too large counts as no colour list, which makes it a
        // reported problem.
        TColorListRead r =
            bytes ? ReadColorList(*bytes) : TColorListRead{{}, TColorListProblem::NotAColorList};
        if (r.Problem == TColorListProblem::None)
            FItems = std::move(r.List);
        else if (ReportedWhenLoading(r.Problem) && report)
            report(ColorListProblemText(r.Problem));
    }
    // From here the list holds at least the fixed entries, because ReadColorList rejects shorter
    // ones. The loop below depends on that.
    if (FItems.empty()) FItems = BuiltInColorList();
    // Only the fixed entries are resolved; part colours stay as read. A resolved entry is an
    // ordinary colour, so later palette changes don't reach it.
    for (int i = 0; i < kFixedColorCount; ++i) {
        TPartsBrushStyle& s = FItems[static_cast<std::size_t>(i)];
        s.Back = StyleSystemColor(s.Back);
        s.BrushColor = StyleSystemColor(s.BrushColor);
        s.FontColor = StyleSystemColor(s.FontColor);
        s.PenColor = StyleSystemColor(s.PenColor);
    }
}

// Only remembers the files and loads nothing. LoadToStream goes back to them when it needs the
// default list.
void TPartsColorListModel::SetDefaultSource(const QString& file, const QStringList& fallbacks) {
    DefaultFile = file;
    FallbackFiles = fallbacks;
}

bool TPartsColorListModel::Modify(int index, const TPartsBrushStyle& style) {
    if (index < 0 || index >= Count()) return false;
    FItems[static_cast<std::size_t>(index)] = style;
    return true;
}

// Erasing from the highest position down keeps the remaining positions valid. Duplicates must go
// first: for {4, 5, 4} a second erase at 4 would remove the entry that had moved there. Fixed
// entries and positions out of range are skipped.
void TPartsColorListModel::Delete(std::vector<int> positions) {
    std::sort(positions.begin(), positions.end(), std::greater<>());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (const int p : positions)
        if (p >= kFixedColorCount && p < Count()) FItems.erase(FItems.begin() + p);
}

// Returns where the entry now is, so a caller can keep it selected; an index that can't move comes
// back unchanged.
int TPartsColorListModel::MoveUp(int index) {
    if (index <= 0 || index >= Count()) return index;
    std::swap(FItems[static_cast<std::size_t>(index)], FItems[static_cast<std::size_t>(index - 1)]);
    return index - 1;
}

int TPartsColorListModel::MoveDown(int index) {
    if (index < 0 || index >= Count() - 1) return index;
    std::swap(FItems[static_cast<std::size_t>(index)], FItems[static_cast<std::size_t>(index + 1)]);
    return index + 1;
}

// The order counts, as SetDefaultColor takes the first that exists: beside the program, then the
// share directory next to the program's own.
QStringList DefaultColorListFallbackFiles() {
    const QString dir = QCoreApplication::applicationDirPath();
    return {QDir(dir).filePath(QString::fromLatin1(DefaultColorListFileName)),
            QDir(dir).filePath(QStringLiteral("../share/tavelmorin/") +
                               QString::fromLatin1(DefaultColorListFileName))};
}

// Every part first gets the general look, and the mode then overwrites some or all of them. A list
// without all fixed entries leaves the result untouched.
void SetPartsStyle(TRectPacking& result, const TPartsColorList& l, int mode, bool circulate) {
    if (l.size() < static_cast<std::size_t>(kFixedColorCount)) return;
    const TSharedDynArray<TBoard>& parts = result.PartsList();
    const std::size_t n = parts.size();
    const std::size_t m = l.size();
    const std::size_t c = m - kFixedColorCount;
    result.NotUsed = l[0];
    result.GeneralParts = l[1];
    result.SelectedParts = l[2];
    result.PartsBrushStyleList.assign(n, l[1]);
    // Must come before any call of colour, which would otherwise divide by zero when circulating.
    if (c == 0) return;
    TPartsBrushStyleList& looks = result.PartsBrushStyleList;
    // With 11 part colours and circulate on, k = 13 gives colour 2. With it off, callers must keep
    // k below c.
    const auto colour = [&](std::size_t k) { return l[kFixedColorCount + (circulate ? k % c : k)]; };

    switch (mode) {
    case pcmLargerFirst:
    case pcmSmallerFirst: {
        // Without circulation, parts left over once the colours run out keep the general look.
        const std::size_t count = circulate ? n : std::min(n, c);
        // No sizes are compared here; the order of PartsList decides. Smaller first runs from the
        // end, so with 5 parts k = 0 colours part 4.
        for (std::size_t k = 0; k < count; ++k)
            looks[mode == pcmLargerFirst ? k : n - 1 - k] = colour(k);
        return;
    }
    case pcmSimilarShapes:
        break;
    default:
        return;
    }

    // Similar shapes: the most alike pairs of part types take neighbouring colours.
    struct TPair {
        std::size_t I, J;
        double Score;
    };
    std::vector<double> w(n), h(n), area(n);
    for (std::size_t i = 0; i < n; ++i) {
        double pw = parts[i].Size.cx, ph = parts[i].Size.cy;
        // Parts that may rotate are laid on their long side, so 300 x 500 and 500 x 300 count as
        // the same shape. Others keep their orientation.
        if (parts[i].CanRotate && pw < ph) std::swap(pw, ph);
        w[i] = pw;
        h[i] = ph;
        area[i] = pw * ph;
    }
    // Both shapes are laid on a common corner and the overlap is divided by the larger area. For
    // 400 x 200 and 300 x 200 that is 60000 / 80000 = 0.75; identical shapes score 1. An empty
    // area scores 0, which also avoids dividing by it.
    const auto score = [&](std::size_t i, std::size_t j) {
        if (area[i] <= 0 || area[j] <= 0) return 0.0;
        const double overlap = std::min(w[i], w[j]) * std::min(h[i], h[j]);
        return std::min(overlap / area[i], overlap / area[j]);
    };
    const auto byScore = [](const TPair& a, const TPair& b) { return a.Score > b.Score; };
    const auto ratio = [&](std::size_t i, std::size_t j) { return area[i] > 0 ? area[j] / area[i] : 0.0; };
    std::vector<TPair> pairs;
    pairs.reserve(std::min<std::size_t>(m + 397, 8192));
    double x = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == c) break;
            pairs.push_back({i, j, score(i, j)});
            if (x > ratio(i, j)) break;
            if (pairs.size() > m + 197) {
                std::stable_sort(pairs.begin(), pairs.end(), byScore);
                pairs.resize(std::min(pairs.size(), c));
                if (!pairs.empty()) x = ratio(pairs.back().I, pairs.back().J);
            }
        }
    }
    // The stable sort keeps pairs of equal score in the order they were found, so the same input
    // gives the same colours.
    std::stable_sort(pairs.begin(), pairs.end(), byScore);
    std::size_t k = 0;
    for (const TPair& p : pairs) {
        for (const std::size_t part : {p.I, p.J}) {
            if (!circulate && k == c) return;
            // A colour is used up only by a part that still has the general look. With pairs (0,
            // 1) and then (1, 4), the parts 0, 1 and 4 get colours 0, 1 and 2, and part 1 keeps
            // its first one.
            if (SameLook(looks[part], l[1])) looks[part] = colour(k++);
        }
    }
}

// Gives an empty name without a store, without an entry, or when the stored file no longer exists;
// SetDefaultColor then turns to the fallbacks.
QString StoredDefaultColorList(TSettingsIniFile* store) {
    QString file;
    if (store)
        file = store->ReadString(QStringLiteral("Option"), QStringLiteral("DefaultColorList"), QString());
    if (!file.isEmpty() && !QFileInfo(file).isFile()) file.clear();
    return file;
}

void StartColorList(TPartsColorListModel& list, TSettingsIniFile* store, const TColorListReport& report) {
    // The source is set before the load and stays in the model for later use by LoadToStream.
    list.SetDefaultSource(StoredDefaultColorList(store), DefaultColorListFallbackFiles());
    list.SetDefaultColor(report);
}

} // namespace tvm
