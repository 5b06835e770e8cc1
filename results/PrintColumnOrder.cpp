/*
 * Keeps the print columns as an ordered list of ticked or unticked keys and turns that list into
 * order text and into column positions. A fixed table, indexed by the key's enum value, holds the
 * names, captions and defaults that the free functions and the list look up. Order text is split
 * into lines and checked in full before it replaces the entries; ticking, moving and dropping then
 * change those entries in place. The column map is computed from the entries on request, so it
 * must be asked for again after an edit.
 */
#include "results/PrintColumnOrder.h"

#include <QCoreApplication>
#include <QStringList>

namespace tvm {

namespace {

struct TKeyInfo {
    const char* Name;
    const char* Caption;
    bool DefaultChecked;
    bool AlwaysPrinted;
};

// A row's place is its key's enum value, and the row order is also the default print order. Rows
// and TPrintColumnKey must therefore change together, or Info() and KeyIndex() would pair a key
// with another column's data.
constexpr std::array<TKeyInfo, kPrintColumnCount> Keys = {{
    {"stPrPanelID", QT_TRANSLATE_NOOP("PrintColumns", "部材 / 資材番号"), false, false},
    {"stPrWidth", QT_TRANSLATE_NOOP("PrintColumns", "1D長さ / 2D横"), true, true},
    {"stPrHeight", QT_TRANSLATE_NOOP("PrintColumns", "2D縦"), true, true},
    {"stPrDiagonalDimensions", QT_TRANSLATE_NOOP("PrintColumns", "対角寸法（2D部材のみ）"), false, false},
    {"stPrQuantity", QT_TRANSLATE_NOOP("PrintColumns", "本数 / 枚数"), true, true},
    {"stPrCanTurnOrFirstUsageStocks", QT_TRANSLATE_NOOP("PrintColumns", "回転 / 先行使用資材"), true, true},
    {"stPrDescription1", QT_TRANSLATE_NOOP("PrintColumns", "コメント１"), true, true},
    {"stPrDescription2", QT_TRANSLATE_NOOP("PrintColumns", "コメント２"), true, false},
    {"stPrDescription3", QT_TRANSLATE_NOOP("PrintColumns", "コメント３"), true, false},
    {"stPrSingleProcessing", QT_TRANSLATE_NOOP("PrintColumns", "1次元片側加工"), true, true},
    {"stPrCost", QT_TRANSLATE_NOOP("PrintColumns", "単価"), true, false},
    {"stPrSubtotalCost", QT_TRANSLATE_NOOP("PrintColumns", "単価小計"), true, false},
}};

const TKeyInfo& Info(TPrintColumnKey key) {
    return Keys[static_cast<std::size_t>(key)];
}

// Compares names exactly, including case, and gives -1 for an unknown name. The index found is
// also the enum value, so callers cast it directly.
int KeyIndex(const QString& name) {
    for (int i = 0; i < kPrintColumnCount; ++i)
        if (name == QLatin1String(Keys[static_cast<std::size_t>(i)].Name)) return i;
    return -1;
}

// Lines as a string list takes them: CR, LF or CR LF end a line; a break after the last line
// adds no empty line.
QStringList SplitLines(const QString& text) {
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << line;
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// The three comment keys write to elements 0 to 2 of colDescription, so the map must already hold
// three comment slots when this is called.
void SetSlot(TDataItemColNum& map, TPrintColumnKey key, int position) {
    switch (key) {
    case stPrPanelID:
        map.colPanelID = position;
        break;
    case stPrWidth:
        map.colSizeX = position;
        break;
    case stPrHeight:
        map.colSizeY = position;
        break;
    case stPrDiagonalDimensions:
        map.colDiagonalDimensions = position;
        break;
    case stPrQuantity:
        map.colCount = position;
        break;
    case stPrCanTurnOrFirstUsageStocks:
        map.colRotation = position;
        break;
    case stPrDescription1:
        map.colDescription[0] = position;
        break;
    case stPrDescription2:
        map.colDescription[1] = position;
        break;
    case stPrDescription3:
        map.colDescription[2] = position;
        break;
    case stPrSingleProcessing:
        map.colLEnd = position;
        break;
    case stPrCost:
        map.colCost = position;
        break;
    case stPrSubtotalCost:
        map.colSubtotalCost = position;
        break;
    }
}

} // namespace

QString ColumnKeyName(TPrintColumnKey key) {
    return QString::fromLatin1(Info(key).Name);
}

QString ColumnKeyToCaption(TPrintColumnKey key) {
    return QCoreApplication::translate("PrintColumns", Info(key).Caption);
}

QString ColumnKeyToCaption(const QString& keyName) {
    const int i = KeyIndex(keyName);
    return i < 0 ? QString() : ColumnKeyToCaption(static_cast<TPrintColumnKey>(i));
}

// Captions are compared in the translation now in force, so a caption taken under another language
// finds no key. Of equal captions the first in table order wins.
QString ColumnCaptionToKey(const QString& caption) {
    for (int i = 0; i < kPrintColumnCount; ++i)
        if (ColumnKeyToCaption(static_cast<TPrintColumnKey>(i)) == caption)
            return ColumnKeyName(static_cast<TPrintColumnKey>(i));
    return {};
}

bool IsAlwaysPrinted(TPrintColumnKey key) {
    return Info(key).AlwaysPrinted;
}

QString DefaultColumnOrderText() {
    QStringList lines;
    for (const TKeyInfo& k : Keys)
        lines << QString::fromLatin1(k.Name) + QLatin1String(k.DefaultChecked ? "=True" : "=False");
    return lines.join(QStringLiteral("\r\n"));
}

// The two words are compared without trimming, the number with it: "FALSE" and " 0 " give false,
// "2" gives true, and an empty text, being no number, gives true.
bool ColumnOrderValue(const QString& value) {
    if (value.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    if (value.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double n = value.trimmed().toDouble(&ok);
    return ok ? n != 0.0 : true;
}

TPrintColumnList::TPrintColumnList() {
    LoadColumnOrder(DefaultColumnOrderText());
}

bool TPrintColumnList::LoadColumnOrder(const QString& text) {
    // Cleared before any check, so each early return leaves the list empty. The new entries are
    // built aside and moved in after the last line has passed.
    FEntries.clear();
    const QStringList lines = SplitLines(text);
    if (lines.size() != kPrintColumnCount) return false;
    std::vector<TPrintColumnEntry> entries;
    std::array<bool, kPrintColumnCount> seen{};
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        const int k = eq < 0 ? -1 : KeyIndex(line.left(eq));
        // Every key exactly once: a repeated key would leave another column out of the list.
        if (k < 0 || seen[static_cast<std::size_t>(k)]) return false;
        seen[static_cast<std::size_t>(k)] = true;
        const auto key = static_cast<TPrintColumnKey>(k);
        TPrintColumnEntry e{key, ColumnOrderValue(line.mid(eq + 1)), true};
        if (IsAlwaysPrinted(key)) {
            e.Checked = true;
            e.Enabled = false;
        }
        entries.push_back(e);
    }
    FEntries = std::move(entries);
    return true;
}

QString TPrintColumnList::ColumnOrderText() const {
    QString text;
    for (const TPrintColumnEntry& e : FEntries)
        text += ColumnKeyName(e.Key) + QLatin1String(e.Checked ? "=True" : "=False") + QStringLiteral("\r\n");
    return text;
}

// The counter advances for ticked entries alone, which numbers the printed columns without gaps.
// In the default order the unticked stPrPanelID takes no number, so stPrWidth gets 0, stPrHeight 1
// and, past the unticked diagonal, stPrQuantity 2.
TDataItemColNum TPrintColumnList::ColumnOrderToColNum() const {
    TDataItemColNum map;
    map.colDescription.assign(3, -1);
    int n = 0;
    for (const TPrintColumnEntry& e : FEntries)
        if (e.Checked) SetSlot(map, e.Key, n++);
    return map;
}

void TPrintColumnList::SetChecked(int index, bool checked) {
    if (index < 0 || index >= Count()) return;
    TPrintColumnEntry& e = FEntries[static_cast<std::size_t>(index)];
    e.Checked = checked || IsAlwaysPrinted(e.Key);
}

int TPrintColumnList::MoveUp(int index) {
    if (index <= 0 || index >= Count()) return index;
    std::swap(FEntries[static_cast<std::size_t>(index)], FEntries[static_cast<std::size_t>(index - 1)]);
    return index - 1;
}

int TPrintColumnList::MoveDown(int index) {
    if (index < 0 || index >= Count() - 1) return index;
    std::swap(FEntries[static_cast<std::size_t>(index)], FEntries[static_cast<std::size_t>(index + 1)]);
    return index + 1;
}

// The insertion place counts in the list as it stands before the entry is taken out, so places
// after the entry shift down by one. With A B C D, dragging 0 to place 3 erases A, inserts at 2
// and gives B C A D. Places d and d + 1 are the two sides of the entry itself and change nothing.
int TPrintColumnList::Drop(int dragIndex, int insertIndex) {
    const int d = dragIndex;
    const int i = insertIndex;
    if (d < 0 || d >= Count() || i < 0 || i > Count() || i == d || i == d + 1) return -1;
    const TPrintColumnEntry e = FEntries[static_cast<std::size_t>(d)];
    FEntries.erase(FEntries.begin() + d);
    const int at = d < i ? i - 1 : i;
    FEntries.insert(FEntries.begin() + at, e);
    return at;
}

int GetInsertIndex(int y, int entryIndex, int entryTop, int entryBottom, int entryCount) {
    if (entryIndex < 0) return entryCount;
    // A pointer exactly on the middle counts as above it: for an entry from 10 to 30, y = 20
    // inserts before it and y = 21 after it.
    return (entryTop + entryBottom) / 2 < y ? entryIndex + 1 : entryIndex;
}

} // namespace tvm
