#include "results/ResultGrids.h"

#include "engine/CutTree.h"
#include "engine/LengthValue.h"
#include "engine/NumberFormat.h"
#include "engine/RectPacking.h"
#include "results/ResultTexts.h"

#include <algorithm>
#include <limits>

namespace tvm {

namespace {

void PutCell(TGridModel& grid, int col, int row, const std::string& text) {
    if (col >= 0 && col < grid.ColCount()) grid.SetCell(col, row, text);
}

// Units of internal length per unit of the format's length.
std::int64_t UnitsPerLength(const TRectPackingOptions& o) {
    if (o.LengthFormat == ftFractionalInches || o.LengthFormat == ftFeetFractionalInches) return o.Precision;
    return Pow10Int64(o.Precision);
}

std::string Flag(bool on) {
    return std::string(1, on ? '1' : '0');
}

} // namespace

void PutResultGridRows(TGridModel& grid, const TDataItemColNum& map,
                       const std::vector<TResultGridRow>& rows) {
    grid.ClearCells();
    grid.SetRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const TResultGridRow& row = rows[r];
        const int gr = static_cast<int>(r);
        for (std::size_t j = 0; j < row.Description.size() && j < map.colDescription.size(); ++j)
            PutCell(grid, map.colDescription[j], gr, row.Description[j]);
        PutCell(grid, map.colSizeX, gr, row.SizeX);
        PutCell(grid, map.colSizeY, gr, row.SizeY);
        PutCell(grid, map.colCount, gr, row.Count);
        PutCell(grid, map.colRotation, gr, row.Rotation);
        PutCell(grid, map.colSubtotalCost, gr, row.SubtotalCost);
        PutCell(grid, map.colLEnd, gr, row.LEnd);
    }
}

TMinRemnantSize GetMinRemnantSize(const TRectPackingOptions& sheetOptions, const TMinRemnantTexts& texts) {
    const std::string* width = &texts.DecimalsWidth;
    const std::string* area = &texts.DecimalsArea;
    switch (sheetOptions.LengthFormat) {
    case ftDecimals:
        break;
    case ftFeetDecimalInches:
        width = &texts.DecimalInchesWidth;
        area = &texts.DecimalInchesArea;
        break;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        width = &texts.FractionalInchesWidth;
        area = &texts.FractionalInchesArea;
        break;
    }
    auto read = [&](const std::string& s) {
        return StrToLengthValueDef(TrimSpaces(s), sheetOptions.LengthFormat, sheetOptions.Precision, 0,
                                   false);
    };
    TMinRemnantSize m;
    m.MinWidth = read(*width);
    m.MinArea = std::int64_t{read(*area)} * UnitsPerLength(sheetOptions);
    return m;
}

std::vector<TResultGridRow> RemnantGridRows(const TRectPacking& result,
                                            const TRectPackingOptions& sheetOptions,
                                            const TMinRemnantSize& minSize) {
    struct Entry {
        TSize size;
        std::uint32_t pieces; // stock pieces cut with the layout
        bool keepsEnd;        // the remnant keeps the bar's processed end
    };
    std::vector<Entry> entries;
    const bool lineMode = result.LineMode();
    for (const auto& layout : result.PanelSawList) {
        for (const TBoardNode* node : layout->SpaceList) {
            if (node == nullptr || node->Category != cgSpace) continue;
            const TSize s = node->Size;
            const bool listed =
                lineMode ? s.cx >= minSize.MinWidth
                         : Area(s) >= minSize.MinArea && s.cx >= minSize.MinWidth && s.cy >= minSize.MinWidth;
            if (listed) entries.push_back({s, layout->Count, node->SpaceIndex == -1});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (Area(a.size) != Area(b.size)) return Area(a.size) > Area(b.size);
        if (a.size.cx != b.size.cx) return a.size.cx > b.size.cx;
        if (a.size.cy != b.size.cy) return a.size.cy > b.size.cy;
        if (a.keepsEnd != b.keepsEnd) return !a.keepsEnd;
        return a.pieces < b.pieces;
    });
    std::vector<TResultGridRow> rows;
    for (std::size_t k = 0; k < entries.size();) {
        const Entry& first = entries[k];
        std::uint64_t count = 0;
        std::size_t e = k;
        for (; e < entries.size() && entries[e].size == first.size && entries[e].keepsEnd == first.keepsEnd;
             ++e)
            count += entries[e].pieces;
        k = e;
        TResultGridRow row;
        row.Description.push_back(ZeroPadded(rows.size() + 1, 4));
        row.SizeX = ResultLengthText(sheetOptions, first.size.cx);
        if (!lineMode) row.SizeY = ResultLengthText(sheetOptions, first.size.cy);
        row.Count = std::to_string(count);
        row.LEnd = first.keepsEnd ? std::string("-1") : Flag(false);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TResultGridRow> UnplacedPartsGridRows(const TRectPacking& result,
                                                  const TRectPackingOptions& sheetOptions) {
    std::vector<TResultGridRow> rows;
    if (result.RemainingSumParts.load() == 0) return rows;
    const auto& parts = result.PartsList();
    for (std::size_t i = 0; i < parts.size() && i < result.RemainingParts.size(); ++i) {
        if (result.RemainingParts[i] == 0) continue;
        const TBoard& p = parts[i];
        TResultGridRow row;
        row.Description = p.Comment;
        row.SizeX = ResultLengthText(sheetOptions, p.Size.cx);
        if (!result.LineMode()) row.SizeY = ResultLengthText(sheetOptions, p.Size.cy);
        row.Rotation = Flag(p.CanRotate);
        row.LEnd = Flag(p.ProcessedEnd);
        row.Count = std::to_string(result.RemainingParts[i]);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TResultGridRow> UsedSourceGridRows(const TRectPacking& result,
                                               const TRectPackingOptions& sheetOptions,
                                               const TDataItemColNum& map) {
    std::vector<TResultGridRow> rows;
    const auto& stock = result.SourceList();
    const TRectPackingOptions& o = result.Options;
    for (std::size_t s = 0; s < stock.size(); ++s) {
        const TBoard& b = stock[s];
        const auto si = static_cast<std::int32_t>(s);
        const std::uint32_t used = s < result.RemainingSource.size() ? result.UsedSourceCount(si) : 0;
        TResultGridRow row;
        const std::size_t comments = std::min(b.Comment.size(), map.colDescription.size());
        row.Description.assign(b.Comment.begin(), b.Comment.begin() + static_cast<std::ptrdiff_t>(comments));
        row.SizeX = ResultLengthText(sheetOptions, result.SourceWidth(si));
        if (!result.LineMode())
            row.SizeY =
                ResultLengthText(sheetOptions, std::int64_t{b.Size.cy} + o.TopTrimSize + o.BottomTrimSize);
        row.Count = std::to_string(used);
        row.SubtotalCost = FormatFloat("#;#;", b.Cost * used, GlobalFormatSettings());
        row.LEnd = Flag(b.ProcessedEnd);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tvm
