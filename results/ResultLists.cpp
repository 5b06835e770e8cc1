/*
 * Turns the result held by a sheet into lines of text, four comma-separated lists and one
 * tab-separated report, and writes a unit cost back into the part rows. Each list builder returns
 * no line without a result, otherwise it walks the result's rows or layouts, gathers the fields as
 * strings and joins them. Stock lengths are formatted with the sheet's options, while trims, line
 * mode and the yield setting are read from the result itself. Stock and part indices kept in
 * layouts are checked against the result's rows before they are used. SaveToPartsCSVData prints
 * the cost found in the part rows, so CalcPartsUnitCost must run first if that field is to show
 * the share of the stock cost.
 */
#include "results/ResultLists.h"

#include "engine/CutTree.h"
#include "engine/LengthValue.h"
#include "engine/NumberFormat.h"
#include "engine/Numeric.h"
#include "engine/RectPacking.h"
#include "results/ResultTexts.h"
#include "sheets/SheetData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvm {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string N(std::uint64_t n) {
    return std::to_string(n);
}
std::string N(std::int32_t n) {
    return std::to_string(n);
}
std::string N(std::uint32_t n) {
    return std::to_string(n);
}

std::string F(double x) {
    return FloatToStrGeneral(x, GlobalFormatSettings());
}

// One field per comment column, so the number of fields in a line follows the row's own comment
// count.
void AddComments(std::vector<std::string>& fields, const TBoard& row) {
    fields.insert(fields.end(), row.Comment.begin(), row.Comment.end());
}

// Height of a stock row with the result's top and bottom trims.
std::int64_t FramedHeight(const TRectPacking& r, std::int32_t s) {
    const TRectPackingOptions& o = r.Options;
    return std::int64_t{r.SourceList()[static_cast<std::size_t>(s)].Size.cy} + o.TopTrimSize +
           o.BottomTrimSize;
}

// RemainingSource can be shorter than the stock list. A stock row past its end counts as unused
// and is not looked up.
std::uint32_t Used(const TRectPacking& r, std::size_t s) {
    return s < r.RemainingSource.size() ? r.UsedSourceCount(static_cast<std::int32_t>(s)) : 0;
}

// A part row past the end of RemainingParts counts as wholly unplaced. Returning its full Count
// sends it to the branch with empty stock fields in SaveToPartsCSVData.
std::uint32_t Remaining(const TRectPacking& r, std::size_t i) {
    return i < r.RemainingParts.size() ? r.RemainingParts[i] : r.PartsList()[i].Count;
}

// The sign is tested before the cast, because a negative index would become a huge unsigned
// number.
bool ValidStock(const TRectPacking& r, std::int32_t s) {
    return s >= 0 && static_cast<std::size_t>(s) < r.SourceList().size();
}

bool ValidPart(const TRectPacking& r, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < r.PartsList().size();
}

} // namespace

std::string WidthCaption(const TResultTextOptions& options) {
    const std::string t = TrimSpaces(options.HorizontalCaption);
    return t.empty() ? "横" : t;
}

std::string HeightCaption(const TResultTextOptions& options) {
    const std::string t = TrimSpaces(options.VerticalCaption);
    return t.empty() ? "縦" : t;
}

std::string ShownWidthCaption(const TResultTextOptions& options) {
    const std::string t = TrimSpaces(options.HorizontalCaption);
    return t.empty() ? DefaultWidthCaption() : t;
}

std::string ShownHeightCaption(const TResultTextOptions& options) {
    const std::string t = TrimSpaces(options.VerticalCaption);
    return t.empty() ? DefaultHeightCaption() : t;
}

std::vector<std::string> SaveToPartsCSVData(const TSheet& sheet) {
    std::vector<std::string> lines;
    const TRectPacking* r = sheet.RectPacking;
    if (r == nullptr) return lines;
    const auto& parts = r->PartsList();
    const auto& stock = r->SourceList();
    const bool twoD = !r->LineMode();
    const TRectPackingOptions& o = sheet.Options;

    // Pieces per part row and stock row, summed over the layouts. A layout that holds 3 pieces of
    // part 2 and is cut 4 times from stock 1 adds 12 to q[2][1]. The product is formed in 64 bits.
    std::vector<std::vector<std::uint64_t>> q(parts.size(), std::vector<std::uint64_t>(stock.size(), 0));
    for (const auto& layout : r->PanelSawList) {
        if (!ValidStock(*r, layout->SourceIndex)) continue;
        for (const auto& [i, pieces] : layout->PartsQtyList) {
            if (ValidPart(*r, i))
                q[static_cast<std::size_t>(i)][static_cast<std::size_t>(layout->SourceIndex)] +=
                    std::uint64_t{pieces} * layout->Count;
        }
    }
    // An unplaced row ends in as many empty fields as a stock part of a placed row has.
    const std::size_t stockComments = stock.empty() ? 1 : stock[0].Comment.size();
    // Number, width and quantity of the stock are the three fixed fields, and a 2D result adds the
    // height. With two comment columns a 2D row needs 3 + 1 + 2 = 6 empty fields to stay aligned
    // with the placed rows.
    const std::size_t emptyStockFields = 3 + (twoD ? 1 : 0) + stockComments;

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const TBoard& p = parts[i];
        // Parts and their stock rows are numbered from 1 in this list, while the stock and remnant
        // lists write the stock index from 0.
        std::vector<std::string> a{N(std::uint64_t{i} + 1), ResultLengthText(o, p.Size.cx)};
        if (twoD) a.push_back(ResultLengthText(o, p.Size.cy));
        a.push_back(N(p.Count));
        if (twoD) a.push_back(p.CanRotate ? "1" : "0");
        AddComments(a, p);
        a.push_back(F(p.Cost));
        const std::uint32_t remaining = Remaining(*r, i);
        a.push_back(N(remaining));
        // A partly placed row comes here too, and its missing pieces show only in the remaining
        // field. The part fields are joined once and repeated, so a part cut from two stock rows
        // gives two lines with the same beginning.
        if (remaining < p.Count) {
            const std::string head = ResultCsvLine(a);
            for (std::size_t s = 0; s < stock.size(); ++s) {
                if (q[i][s] == 0) continue;
                const auto si = static_cast<std::int32_t>(s);
                std::vector<std::string> b{N(std::uint64_t{s} + 1)};
                AddComments(b, stock[s]);
                b.push_back(ResultLengthText(o, r->SourceWidth(si)));
                if (twoD) b.push_back(ResultLengthText(o, FramedHeight(*r, si)));
                b.push_back(N(q[i][s]));
                lines.push_back(head + "," + ResultCsvLine(b));
            }
        } else {
            a.insert(a.end(), emptyStockFields, std::string());
            lines.push_back(ResultCsvLine(a));
        }
    }
    return lines;
}

std::vector<std::string> SaveToSourcesCSVData(const TSheet& sheet) {
    std::vector<std::string> lines;
    const TRectPacking* r = sheet.RectPacking;
    if (r == nullptr) return lines;
    const auto& stock = r->SourceList();
    const TRectPackingOptions& o = sheet.Options;
    for (std::size_t s = 0; s < stock.size(); ++s) {
        const auto si = static_cast<std::int32_t>(s);
        std::vector<std::string> f{N(std::uint64_t{s}), ResultLengthText(o, r->SourceWidth(si))};
        if (!r->LineMode()) f.push_back(ResultLengthText(o, FramedHeight(*r, si)));
        // The loop skips no stock row, so unused stock appears in the list as well.
        f.push_back(N(Used(*r, s)));
        AddComments(f, stock[s]);
        f.push_back(F(stock[s].Cost));
        f.push_back(stock[s].Priority ? "1" : "0");
        lines.push_back(ResultCsvLine(f));
    }
    return lines;
}

// Collects one entry per free space, sorts so that equal spaces of a layout become neighbours,
// then merges each run of neighbours into one line.
std::vector<std::string> SaveToSpaceCSVData(const TSheet& sheet) {
    std::vector<std::string> lines;
    const TRectPacking* r = sheet.RectPacking;
    if (r == nullptr) return lines;
    struct Entry {
        TSize size;
        std::uint64_t pieces; // stock pieces cut with the layout
        // Borrowed from PanelSawList, so the layouts must stay in place until the lines are built.
        const TPanelSaw* layout;
    };
    std::vector<Entry> entries;
    for (const auto& layout : r->PanelSawList) {
        if (!layout->RootNode || !ValidStock(*r, layout->SourceIndex)) continue;
        for (PBoardNode space : CollectSpaces(layout->RootNode.get()))
            entries.push_back({space->Size, layout->Count, layout.get()});
    }
    // Largest area first, then the wider space, then the lower layout number. For a non-zero area,
    // equal area and equal width also mean equal height. The merging below compares neighbours
    // only and depends on this order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (Area(a.size) != Area(b.size)) return Area(a.size) > Area(b.size);
        if (a.size.cx != b.size.cx) return a.size.cx > b.size.cx;
        return a.layout->LayoutNumber < b.layout->LayoutNumber;
    });
    const TRectPackingOptions& o = sheet.Options;
    for (std::size_t k = 0; k < entries.size();) {
        const Entry& first = entries[k];
        std::uint64_t count = 0;
        std::size_t e = k;
        // Two spaces of 300 x 200 in a layout that is cut 5 times are two entries of 5 pieces.
        // They become one line with the quantity 10.
        for (; e < entries.size() && entries[e].size == first.size &&
               entries[e].layout->LayoutNumber == first.layout->LayoutNumber;
             ++e)
            count += entries[e].pieces;
        // Moved on before the skip below, since a group with the count 0 would otherwise be
        // visited for ever. The reference to the group's first entry stays valid because the
        // vector no longer changes.
        k = e;
        if (count == 0) continue; // layouts cut no piece
        const std::int32_t si = first.layout->SourceIndex;
        std::vector<std::string> f{ResultLengthText(o, first.size.cx)};
        if (!r->LineMode()) f.push_back(ResultLengthText(o, first.size.cy));
        f.push_back(N(count));
        f.push_back(N(si));
        AddComments(f, r->SourceList()[static_cast<std::size_t>(si)]);
        f.push_back(ResultLengthText(o, r->SourceWidth(si)));
        if (!r->LineMode()) f.push_back(ResultLengthText(o, FramedHeight(*r, si)));
        f.push_back(N(first.layout->LayoutNumber));
        lines.push_back(ResultCsvLine(f));
    }
    return lines;
}

// The stock fields are joined once per layout and repeated before each of its part types. A layout
// without a valid part type therefore adds no line.
std::vector<std::string> SaveToLayoutCSVData(const TSheet& sheet) {
    std::vector<std::string> lines;
    TRectPacking* r = sheet.RectPacking;
    if (r == nullptr) return lines;
    const TRectPackingOptions& o = sheet.Options;
    for (const auto& layout : r->PanelSawList) {
        if (!layout->RootNode || !ValidStock(*r, layout->SourceIndex)) continue;
        std::vector<std::string> h;
        AddComments(h, r->SourceList()[static_cast<std::size_t>(layout->SourceIndex)]);
        h.push_back(ResultLengthText(o, layout->Width()));
        if (!r->LineMode()) h.push_back(ResultLengthText(o, FramedHeight(*r, layout->SourceIndex)));
        h.push_back(F(layout->GetVRatio(r->Options.YieldIncSawTrimming)));
        const std::string head = ResultCsvLine(h);
        for (const auto& [k, pieces] : layout->PartsQtyList) {
            if (!ValidPart(*r, k)) continue;
            const TBoard& part = r->PartsList()[static_cast<std::size_t>(k)];
            std::vector<std::string> p;
            AddComments(p, part);
            // Part sizes are written by the result's own ValueToStr, unlike the stock sizes above,
            // which use the sheet's options.
            p.push_back(r->ValueToStr(part.Size.cx));
            if (!r->LineMode()) p.push_back(r->ValueToStr(part.Size.cy));
            // Pieces over all repeats of the layout: 3 pieces in a layout cut 4 times give 12. The
            // repeat count itself follows as a field of its own.
            p.push_back(N(std::uint64_t{pieces} * layout->Count));
            p.push_back(N(layout->LayoutNumber));
            p.push_back(N(layout->Count));
            lines.push_back(head + "," + ResultCsvLine(p));
        }
    }
    return lines;
}

std::vector<std::string> MakeTextReport(const TSheet& sheet, const TResultTextOptions& options) {
    std::vector<std::string> lines;
    TRectPacking* r = sheet.RectPacking;
    if (r == nullptr) return lines;
    using W = TReportWord;
    const std::string x = ShownWidthCaption(options);
    const std::string y = ShownHeightCaption(options);
    const std::vector<std::string> header{ReportColumnCaption(W::UsedStock, ReportWord(W::Comment)),
                                          ReportColumnCaption(W::UsedStock, x),
                                          ReportColumnCaption(W::UsedStock, y),
                                          ReportColumnCaption(W::UsedStock, ReportWord(W::Yield)),
                                          ReportColumnCaption(W::Part, ReportWord(W::Comment)),
                                          ReportColumnCaption(W::Part, x),
                                          ReportColumnCaption(W::Part, y),
                                          ReportColumnCaption(W::Part, ReportWord(W::PanelCount)),
                                          ReportWord(W::LayoutNumber)};
    lines.push_back(JoinStringArray(header, '\t'));
    const TRectPackingOptions& o = sheet.Options;
    for (const auto& layout : r->PanelSawList) {
        if (!layout->RootNode || !ValidStock(*r, layout->SourceIndex)) continue;
        const TBoard& stock = r->SourceList()[static_cast<std::size_t>(layout->SourceIndex)];
        // The prefix ends in a tab because the part text is appended directly behind it.
        const std::string prefix = JoinStringArray(stock.Comment, '\t') + "\t" +
                                   ResultLengthText(o, layout->Width()) + "\t" +
                                   ResultLengthText(o, FramedHeight(*r, layout->SourceIndex)) + "\t" +
                                   F(layout->GetVRatio(r->Options.YieldIncSawTrimming)) + "\t";
        AddLayoutPartLines(*layout, prefix, lines);
    }
    return lines;
}

void AddLayoutPartLines(TPanelSaw& layout, const std::string& prefix, std::vector<std::string>& lines) {
    std::vector<std::string> partLines;
    layout.GetPartsTabTextList(partLines);
    for (const std::string& l : partLines)
        lines.push_back(prefix + l);
    // Added even when the layout gave no part line, so each call closes its block.
    lines.emplace_back();
}

// Works out the new costs in a copy of the rows and then assigns that copy to the holders of the
// old rows. It changes no quantity and no size.
void CalcPartsUnitCost(TSheet& sheet, bool unitDivYield) {
    TRectPacking* r = sheet.RectPacking;
    if (r == nullptr || sheet.Options.Parts.empty() || sheet.Options.Source.empty()) return;
    const auto& stock = r->SourceList();
    double usedArea = 0.0;
    for (std::size_t s = 0; s < stock.size(); ++s) {
        const auto si = static_cast<std::int32_t>(s);
        // 1D stock counts by length alone, so the height becomes the factor 1. The part side below
        // does the same by taking only the width.
        const double height = r->LineMode() ? 1.0 : static_cast<double>(FramedHeight(*r, si));
        usedArea += static_cast<double>(Used(*r, s)) * static_cast<double>(r->SourceWidth(si)) * height;
    }
    const double ratio = r->Ratio();
    const bool noYield = std::isnan(ratio) || IsZero(ratio);
    const double sumCost = r->SumCost();
    const double yield = r->GetVRatioSub(false);

    // Kept as the yardstick for SharesWith: the result's own rows are among those replaced below,
    // so they can't serve for the comparison.
    const TSharedDynArray<TBoard> old = r->PartsList();
    std::vector<TBoard> rows = old.Copy();
    for (TBoard& p : rows) {
        const double a = r->LineMode() ? static_cast<double>(p.Size.cx) : static_cast<double>(Area(p.Size));
        if (noYield) {
            p.Cost = kNaN;
            continue;
        }
        // A part of 100 x 50 against a used stock area of 20000 and a total cost of 800 gets 5000
        // / 20000 x 800 = 200. With unitDivYield and a yield of 0.8 it becomes 250.
        p.Cost = a / usedArea * sumCost;
        if (unitDivYield) p.Cost = (std::isnan(yield) || IsZero(yield)) ? kNaN : p.Cost / yield;
    }
    const TSharedDynArray<TBoard> updated(std::move(rows));
    // Holders are recognised by sharing the old array, not by equal contents. A result with other
    // part rows keeps its own costs.
    auto replace = [&](TSharedDynArray<TBoard>& held) {
        if (held.SharesWith(old)) held = updated;
    };
    replace(sheet.Options.Parts);
    std::vector<TRectPacking*> holders = sheet.Results();
    holders.push_back(sheet.RectPacking);
    // The shown result may also be in the sheet's result list. Sorting brings equal pointers
    // together, so that unique leaves each holder once.
    std::sort(holders.begin(), holders.end());
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    for (TRectPacking* rp : holders) {
        if (rp == nullptr) continue;
        replace(rp->FParts);
        replace(rp->Options.Parts); // its layouts read the solution's rows
    }
}

} // namespace tvm
