// Small hand-built results on a sheet for the result list tests.
#pragma once

#include "engine/NumberFormat.h"
#include "engine/RectPacking.h"
#include "engine/engine_fixtures.h"
#include "sheets/Sheet.h"

#include <memory>
#include <string>
#include <vector>

namespace tvm::test {

inline TBoard WithComment(TBoard b, std::vector<std::string> comment) {
    b.Comment = std::move(comment);
    return b;
}

inline TBoard Stock(std::int32_t cx, std::int32_t cy, std::uint32_t count, double cost, bool priority,
                    std::string comment) {
    TBoard b = Row(cx, cy, count, false);
    b.Priority = priority;
    b.Cost = cost;
    b.Comment = {std::move(comment)};
    return b;
}

// A sheet that owns one shown result built by hand.
struct ResultSheet {
    TSheet sheet;
    std::unique_ptr<TRectPacking> rp;

    explicit ResultSheet(const TRectPackingOptions& job) {
        sheet.Options = job;
        sheet.DescriptionCount = 1;
        rp = std::make_unique<TRectPacking>(job, TRectPackingThreadListDynArray{});
        sheet.RectPacking = rp.get();
    }
    ~ResultSheet() { sheet.RectPacking = nullptr; }

    TPanelSaw& AddLayout(std::int32_t source, std::uint32_t count) {
        auto l = std::make_unique<TPanelSaw>(rp.get(), source, 0);
        l->Count = count;
        l->LayoutNumber = static_cast<std::int32_t>(rp->PanelSawList.size());
        rp->RemainingSource[static_cast<std::size_t>(source)] -= count;
        rp->PanelSawList.push_back(std::move(l));
        return *rp->PanelSawList.back();
    }
    // Turns a free space into a block and takes its pieces off the remaining quantities.
    void Block(TPanelSaw& layout, PBoardNode space, std::int32_t row, std::int32_t cols, std::int32_t rows) {
        MakeBlock(layout, space, row, cols, rows);
        const auto pieces = static_cast<std::uint32_t>(cols * rows) * layout.Count;
        rp->RemainingParts[static_cast<std::size_t>(row)] -= pieces;
        rp->RemainingSumParts -= pieces;
    }
    // A 1D layout from its pattern.
    TPanelSaw& AddBar(std::int32_t source, std::map<std::int32_t, std::uint32_t> pattern,
                      std::uint32_t count) {
        TPanelSaw& l = AddLayout(source, count);
        l.PartsQtyList = std::move(pattern);
        l.LineQtyToCutLayout();
        return l;
    }
};

// Two panels of 1000 x 500 (cut twice) and 600 x 400 (once), precision 1 (internal units of 0.1):
//   layout 0: | 400x300 part 0 | 200.5x100 part 1, 399.5x100 free | ; free 400x200 and 600x400
//   layout 1: 400x300 part 0 | 200x300 free ; free 600x100 below
// Part 2 (900 x 900) is not placed.
struct PanelJob {
    ResultSheet s;
    explicit PanelJob(std::int32_t trim = 0) : s(Options(trim)) {
        TPanelSaw& a = s.AddLayout(0, 2);
        PBoardNode root = a.RootNode.get();
        a.VCut(root, 4000);
        PBoardNode left = root->Child[0].get();
        PBoardNode right = root->Child[1].get();
        a.HCut(left, 3000);
        s.Block(a, left->Child[0].get(), 0, 1, 1);
        a.HCut(right, 1000);
        PBoardNode top = right->Child[0].get();
        a.VCut(top, 2005);
        s.Block(a, top->Child[0].get(), 1, 1, 1);

        TPanelSaw& b = s.AddLayout(1, 1);
        PBoardNode r2 = b.RootNode.get();
        b.HCut(r2, 3000);
        PBoardNode upper = r2->Child[0].get();
        b.VCut(upper, 4000);
        s.Block(b, upper->Child[0].get(), 0, 1, 1);
    }
    static TRectPackingOptions Options(std::int32_t trim) {
        TRectPackingOptions o =
            Job({WithComment(Row(4000, 3000, 3, true), {"a,b"}),
                 WithComment(Row(2005, 1000, 2, false), {"He said \"x\""}),
                 WithComment(Row(9000, 9000, 1, false), {"合板"})},
                {Stock(10000, 5000, 5, 2500.0, false, "棚板"), Stock(6000, 4000, 3, 0.0, true, "端 材")}, 0);
        o.Precision = 1;
        o.TopTrimSize = o.BottomTrimSize = o.LeftTrimSize = o.RightTrimSize = trim;
        return o;
    }
};

// Bars of 6000 (precision 0, no kerf): layout 0 cuts 2 x 1200 and 1 x 800 from 3 bars,
// leaving 2800; layout 1 cuts 5 x 1200 from one bar, leaving nothing.
struct BarJob {
    ResultSheet s;
    explicit BarJob(std::int32_t trim = 0) : s(Options(trim)) {
        s.AddBar(0, {{0, 2}, {1, 1}}, 3);
        s.AddBar(0, {{0, 5}}, 1);
    }
    static TRectPackingOptions Options(std::int32_t trim) {
        TRectPackingOptions o =
            Job({WithComment(Bar(1200, 20, 0), {"A"}), WithComment(Bar(800, 3, 0), {"B"})},
                {WithComment(Bar(6000, 10, 0), {"鋼管"})}, 0, true);
        o.Precision = 0;
        o.LeftTrimSize = o.RightTrimSize = trim;
        return o;
    }
};

// Sets the program's number format for one test and puts the earlier one back.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(TFormatSettings fs) : FOld(GlobalFormatSettings()) {
        SetGlobalFormatSettings(fs);
    }
    ~ScopedFormatSettings() { SetGlobalFormatSettings(FOld); }

private:
    TFormatSettings FOld;
};

} // namespace tvm::test
