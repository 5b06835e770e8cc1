#include "sheets/ColumnMap.h"

#include "engine/Numeric.h"
#include "engine/Records.h"
#include "sheets/ListFormats.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace tvm {

const char* const kColumnFieldNames[kColumnFieldCount] = {
    "colSizeX",        "colSizeY", "colCount", "colRotation", "colCost",
    "colSubtotalCost", "colLEnd",  "colREnd",  "colPanelID",  "colDiagonalDimensions"};

namespace {

constexpr std::string_view kDescriptionName = "colDescription";

enum FieldIndex { fSizeX, fSizeY, fCount, fRotation, fCost, fSubtotalCost, fLEnd, fREnd };

bool ParseInt(std::string_view s, int& value) {
    if (s.empty()) return false;
    std::size_t start = (s[0] == '+') ? 1 : 0;
    auto [p, ec] = std::from_chars(s.data() + start, s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size() && start < s.size();
}

// Every index of the map (comment entries and the ten fields) through f.
template <class F> void ForEachIndex(TDataItemColNum& map, F f) {
    for (int& c : map.colDescription)
        f(c);
    for (int i = 0; i < kColumnFieldCount; ++i)
        f(ColumnField(map, i));
}

} // namespace

int& ColumnField(TDataItemColNum& map, int field) {
    switch (field) {
    case 0:
        return map.colSizeX;
    case 1:
        return map.colSizeY;
    case 2:
        return map.colCount;
    case 3:
        return map.colRotation;
    case 4:
        return map.colCost;
    case 5:
        return map.colSubtotalCost;
    case 6:
        return map.colLEnd;
    case 7:
        return map.colREnd;
    case 8:
        return map.colPanelID;
    default:
        return map.colDiagonalDimensions;
    }
}

int ColumnField(const TDataItemColNum& map, int field) {
    return ColumnField(const_cast<TDataItemColNum&>(map), field);
}

int ColumnFieldIndex(std::string_view name) {
    for (int i = 0; i < kColumnFieldCount; ++i) {
        if (SameTextAscii(name, kColumnFieldNames[i])) return i;
    }
    return -1;
}

namespace {
const char* const kModeIdentifiers[kModeCount] = {"modeNone",
                                                  "modeCheck",
                                                  "modeNoCheck",
                                                  "modeSource",
                                                  "modeUsedSource",
                                                  "modeLine",
                                                  "modeLineSource",
                                                  "modeUsedLineSource",
                                                  "modeOneSidedProcessing",
                                                  "modeOneSidedProcessingSource",
                                                  "modeUsedOneSidedProcessingSource"};
} // namespace

const char* ModeIdentifier(TMode mode) {
    const int i = static_cast<int>(mode);
    return (i >= 0 && i < kModeCount) ? kModeIdentifiers[i] : kModeIdentifiers[0];
}

TMode ModeFromIdentifier(std::string_view identifier) {
    for (int i = 0; i < kModeCount; ++i) {
        if (identifier == kModeIdentifiers[i]) return static_cast<TMode>(i);
    }
    return modeNone;
}

bool IsLineMode(TMode mode) {
    return mode >= modeLine && mode <= modeUsedOneSidedProcessingSource;
}

bool IsEdgeProcessingMode(TMode mode) {
    return mode == modeOneSidedProcessing || mode == modeOneSidedProcessingSource ||
           mode == modeUsedOneSidedProcessingSource;
}

std::vector<int> ModeColumnFields(TMode mode) {
    switch (mode) {
    case modeCheck:
        return {fSizeX, fSizeY, fCount, fRotation};
    case modeNoCheck:
        return {fSizeX, fSizeY, fCount};
    case modeSource:
        return {fSizeX, fSizeY, fCount, fCost};
    case modeUsedSource:
        return {fSizeX, fSizeY, fCount, fSubtotalCost};
    case modeLine:
        return {fSizeX, fCount};
    case modeLineSource:
        return {fSizeX, fCount, fCost};
    case modeUsedLineSource:
        return {fSizeX, fCount, fSubtotalCost};
    case modeOneSidedProcessing:
        return {fSizeX, fLEnd, fCount};
    case modeOneSidedProcessingSource:
        return {fSizeX, fLEnd, fCount, fCost};
    case modeUsedOneSidedProcessingSource:
        return {fSizeX, fLEnd, fCount, fSubtotalCost};
    case modeNone:
        break;
    }
    return {};
}

bool IsDescriptionCol(const TDataItemColNum& map, int col) {
    return DescriptionColIndex(map, col) >= 0;
}

int DescriptionColIndex(const TDataItemColNum& map, int col) {
    if (col < 0) return -1;
    for (std::size_t i = 0; i < map.colDescription.size(); ++i) {
        if (map.colDescription[i] == col) return static_cast<int>(i);
    }
    return -1;
}

int HighestColumn(const TDataItemColNum& map) {
    int highest = -1;
    for (int c : map.colDescription)
        highest = std::max(highest, c);
    for (int i = 0; i < kGridColumnFieldCount; ++i)
        highest = std::max(highest, ColumnField(map, i));
    return highest;
}

int LayoutColumnCount(const TDataItemColNum& map) {
    int k = static_cast<int>(map.colDescription.size());
    for (int i = 0; i < kGridColumnFieldCount; ++i) {
        if (ColumnField(map, i) != -1) ++k;
    }
    return k;
}

std::string GetStrDataItemColNum(const TDataItemColNum& map) {
    std::vector<std::pair<int, std::string>> pairs;
    auto add = [&](int col, std::string name) {
        if (col == -1) return true;
        if (col < -1) return false;
        for (const auto& p : pairs) {
            if (p.first == col) return false;
        }
        pairs.emplace_back(col, std::move(name));
        return true;
    };
    for (std::size_t i = 0; i < map.colDescription.size(); ++i) {
        if (!add(map.colDescription[i], std::string(kDescriptionName) + std::to_string(i))) return {};
    }
    for (int i = 0; i < kColumnFieldCount; ++i) {
        if (!add(ColumnField(map, i), kColumnFieldNames[i])) return {};
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].first != static_cast<int>(i)) return {};
        if (i > 0) text += ',';
        text += pairs[i].second;
    }
    return text;
}

bool SetStrDataItemColNum(std::string_view text, TMode mode, int descriptionCount, TDataItemColNum& map) {
    if (TrimControls(text).empty()) return false;
    TDataItemColNum m;
    const std::vector<std::string> items = GridRowSplit(text);
    for (std::size_t pos = 0; pos < items.size(); ++pos) {
        const std::string_view item = TrimControls(items[pos]);
        const int col = static_cast<int>(pos);
        if (item.empty()) return false; // a gap in the numbering
        if (item.size() >= kDescriptionName.size() &&
            SameTextAscii(item.substr(0, kDescriptionName.size()), kDescriptionName)) {
            int n = 0;
            if (!ParseInt(item.substr(kDescriptionName.size()), n) || n < 0 || n >= descriptionCount)
                return false;
            if (static_cast<int>(m.colDescription.size()) < n + 1)
                m.colDescription.resize(static_cast<std::size_t>(n) + 1, -1);
            if (m.colDescription[static_cast<std::size_t>(n)] != -1) return false;
            m.colDescription[static_cast<std::size_t>(n)] = col;
            continue;
        }
        const int field = ColumnFieldIndex(item);
        if (field < 0 || ColumnField(m, field) != -1) return false;
        ColumnField(m, field) = col;
    }
    if (m.colDescription.empty() || static_cast<int>(m.colDescription.size()) != descriptionCount)
        return false;
    for (int c : m.colDescription) {
        if (c == -1) return false;
    }
    // Exactly the mode's own columns.
    const std::vector<int> own = ModeColumnFields(mode);
    for (int i = 0; i < kColumnFieldCount; ++i) {
        const bool wanted = std::find(own.begin(), own.end(), i) != own.end();
        if (wanted != (ColumnField(m, i) != -1)) return false;
    }
    map = std::move(m);
    return true;
}

std::string DefaultColumnOrder(TMode mode, int descriptionCount) {
    std::string text;
    for (int i = 0; i < descriptionCount; ++i)
        text += std::string(kDescriptionName) + std::to_string(i) + ",";
    const std::vector<int> own = ModeColumnFields(mode);
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (i > 0) text += ',';
        text += kColumnFieldNames[own[i]];
    }
    return text;
}

TDataItemColNum DefaultColumnMap(TMode mode, int descriptionCount) {
    TDataItemColNum map;
    int col = 0;
    for (int i = 0; i < descriptionCount; ++i)
        map.colDescription.push_back(col++);
    for (int f : ModeColumnFields(mode))
        ColumnField(map, f) = col++;
    return map;
}

void DataItemColMove(int fromIndex, int toIndex, TDataItemColNum& map) {
    if (fromIndex == toIndex) return;
    auto move = [&](int& c) {
        if (c == -1) return;
        if (c == fromIndex)
            c = toIndex;
        else if (fromIndex < toIndex && c > fromIndex && c <= toIndex)
            --c;
        else if (toIndex < fromIndex && c >= toIndex && c < fromIndex)
            ++c;
    };
    for (int& c : map.colDescription)
        move(c);
    for (int i = 0; i < kGridColumnFieldCount; ++i)
        move(ColumnField(map, i));
}

std::vector<int> AddDescriptionColumns(TDataItemColNum& map, int count, int gridColCount) {
    std::vector<int> inserted;
    int last = -1;
    for (int c : map.colDescription)
        last = std::max(last, c);
    int p;
    if (last < 0) {
        map.colDescription.clear();
        p = gridColCount;
    } else {
        p = last + 1;
    }
    for (int i = 0; i < count; ++i, ++p) {
        ForEachIndex(map, [p](int& c) {
            if (c != -1 && c >= p) ++c;
        });
        map.colDescription.push_back(p);
        inserted.push_back(p);
    }
    return inserted;
}

std::vector<int> RemoveDescriptionColumns(TDataItemColNum& map, int count) {
    std::vector<int> deleted;
    for (int i = 0; i < count && !map.colDescription.empty(); ++i) {
        const int c = map.colDescription.back();
        map.colDescription.pop_back();
        if (c == -1) continue;
        deleted.push_back(c);
        ForEachIndex(map, [c](int& x) {
            if (x == c)
                x = -1;
            else if (x > c)
                --x;
        });
    }
    return deleted;
}

std::string ColumnOrderSection(int descriptionCount) {
    return "ColumOrder\\DescriptionCount_" + std::to_string(descriptionCount);
}

std::string ColumnOrderValueName(TMode mode, std::string_view frameName) {
    return std::string(ModeIdentifier(mode)) + "_" + std::string(frameName);
}

std::string SizeSampleText(int lengthFormat, int textLength) {
    auto eights = [](int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), '8'); };
    switch (lengthFormat) {
    case 0:
        return eights(textLength + 2);
    case 1:
        return eights(textLength - 1) + "\"'";
    case 2:
        return eights(textLength - 2) + "-/\"";
    case 3:
        return eights(textLength - 3) + "-/\"'";
    default:
        return {};
    }
}

std::vector<int> ApplyColumnWidthRule(const TDataItemColNum& map, const TColumnWidthInput& in) {
    std::vector<int> widths = in.sectionWidths;
    if (map.colDescription.empty() || !in.measure) return widths;
    if (static_cast<int>(widths.size()) - 1 != HighestColumn(map)) return widths;
    auto width = [&](int col) { return (col >= 0) ? widths[static_cast<std::size_t>(col)] : 0; };

    // 1. Shares of the comment columns.
    double total = 0;
    for (int c : map.colDescription)
        total += width(c);
    std::vector<double> shares;
    for (int c : map.colDescription) {
        if (total == 0)
            shares.push_back(1.0 / std::max(in.descriptionCount, 1));
        else
            shares.push_back(width(c) / total);
    }

    // 2. Sample widths.
    const int cost = in.measure("88888.88");
    const int quantity = in.measure("888888");
    const int subtotal = map.colSubtotalCost >= 0 ? std::max(in.measure(in.subtotalCaption + "__"), cost) : 0;
    const int rotation = map.colRotation >= 0 ? in.measure(in.rotationCaption + "   ") : 0;
    const int processedEnd = map.colLEnd >= 0 ? in.measure(in.processedEndCaption + "   ") : 0;
    auto sizeWidth = [&](const std::string& formatted) {
        const std::string sample = SizeSampleText(in.lengthFormat, static_cast<int>(formatted.size()));
        return (in.lengthFormat >= 0 && in.lengthFormat <= 3) ? in.measure(sample) : cost;
    };

    // 3. Fixed widths, each at least as wide as its caption.
    auto caption = [&](int col) { return in.captionWidth ? in.captionWidth(col) : 0; };
    auto set = [&](int col, int w) {
        if (col >= 0) widths[static_cast<std::size_t>(col)] = std::max(w, caption(col));
    };
    set(map.colSizeX, sizeWidth(in.sizeXText));
    if (map.colSizeY >= 0) set(map.colSizeY, sizeWidth(in.sizeYText));
    set(map.colCount, quantity);
    set(map.colRotation, rotation);
    set(map.colCost, cost);
    set(map.colSubtotalCost, subtotal);
    set(map.colLEnd, processedEnd);

    // 4. Room left for the comment columns.
    int rest = in.clientWidth;
    for (std::size_t col = 0; col < widths.size(); ++col) {
        if (!IsDescriptionCol(map, static_cast<int>(col))) rest -= widths[col];
    }

    // 5. Comment columns by share; the last one takes what is left.
    int given = 0;
    int lastCol = -1;
    for (std::size_t i = 0; i < map.colDescription.size(); ++i) {
        const int c = map.colDescription[i];
        if (c < 0) continue;
        lastCol = c;
        if (i + 1 < map.colDescription.size()) {
            const int w = RoundHalfEvenToInt32(shares[i] * rest);
            widths[static_cast<std::size_t>(c)] = w;
            given += w;
        }
    }
    if (lastCol >= 0) widths[static_cast<std::size_t>(lastCol)] = rest - given;
    // A comment column too narrow for its caption is widened (the grid then scrolls).
    for (int c : map.colDescription) {
        if (c >= 0)
            widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)], caption(c));
    }
    return widths;
}

TGridColumnWidths HeaderToGridWidths(const TDataItemColNum& map, std::vector<int>& sectionWidths,
                                     int clientWidth, int resizedSection, int lineWidth, int gridColCount) {
    const int sections = static_cast<int>(sectionWidths.size());
    if (resizedSection >= 0 && resizedSection < sections && IsDescriptionCol(map, resizedSection)) {
        int others = 0;
        for (int i = 0; i < sections; ++i) {
            if (i != resizedSection) others += sectionWidths[static_cast<std::size_t>(i)];
        }
        sectionWidths[static_cast<std::size_t>(resizedSection)] = clientWidth - others;
    }
    const int lw = std::max(lineWidth, 1);
    TGridColumnWidths out;
    out.columnWidths.assign(static_cast<std::size_t>(std::max(gridColCount, 0)), 0);
    out.saveSectionWidth.assign(static_cast<std::size_t>(std::max(sections, gridColCount)), 0);
    for (int i = 0; i < std::min(sections, gridColCount); ++i) {
        out.columnWidths[static_cast<std::size_t>(i)] = sectionWidths[static_cast<std::size_t>(i)] - lw;
        out.saveSectionWidth[static_cast<std::size_t>(i)] = sectionWidths[static_cast<std::size_t>(i)];
    }
    if (gridColCount > 0) {
        out.columnWidths.front() -= 2;
        out.columnWidths.back() += 1;
    }
    return out;
}

} // namespace tvm
