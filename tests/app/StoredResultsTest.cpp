#include "app/StoredResults.h"

#include "DeepTree.h"
#include "engine/engine_fixtures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tvm {
namespace {

using test::Bar;
using test::Job;
using test::MakeBlock;
using test::Row;

TStoredResultsContext PlainContext() {
    TStoredResultsContext ctx;
    ctx.LengthText = [](std::int64_t v) { return std::to_string(v); };
    return ctx;
}

std::string Serialize(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Parts A 300x200 (4) and B 100x100 (10) on a 1000x500 panel, kerf 3: A in 2x2, B in 3x1.
struct T2DJob {
    TRectPackingOptions Options = Job({Row(300, 200, 4), Row(100, 100, 10)}, {Row(1000, 500, 5)}, 3);
    std::unique_ptr<TRectPacking> Result =
        std::make_unique<TRectPacking>(Options, TRectPackingThreadListDynArray{});

    T2DJob() {
        auto layout = std::make_unique<TPanelSaw>(Result.get(), 0, 0);
        layout->Count = 1;
        PBoardNode root = layout->RootNode.get();
        layout->VCut(root, 603);
        PBoardNode left = root->Child[0].get();
        PBoardNode right = root->Child[1].get();
        layout->HCut(left, 403);
        MakeBlock(*layout, left->Child[0].get(), 0, 2, 2);
        layout->HCut(right, 100);
        PBoardNode strip = right->Child[0].get();
        layout->VCut(strip, 306);
        MakeBlock(*layout, strip->Child[0].get(), 1, 3, 1);
        layout->LayoutNumber = 0;
        Result->PanelSawList.push_back(std::move(layout));
        Result->ExecutionTime = 1234;
        Result->RemainingParts = {0, 7};
        Result->RemainingSumParts = 7;
        Result->RemainingSource = {4};
    }
};

TEST(StoredResults, TwoDimensionalResultRoundTripsVerified) {
    T2DJob job;
    ASSERT_TRUE(job.Result->Check());
    const TStoredResultsContext ctx = PlainContext();
    pugi::xml_document doc;
    WriteResultList(doc, "PanelSawList", *job.Result, ctx);

    TReadResult back = ReadResultList(doc, "PanelSawList", job.Options, paUpperLeft, ctx);
    ASSERT_TRUE(back.Result);
    EXPECT_TRUE(back.Verified());
    EXPECT_EQ(back.Result->ExecutionTime, 1234u);
    EXPECT_EQ(back.Result->RemainingParts, job.Result->RemainingParts);
    EXPECT_EQ(back.Result->RemainingSumParts.load(), 7u);
    EXPECT_EQ(back.Result->RemainingSource, job.Result->RemainingSource);
    EXPECT_EQ(back.Result->PanelSawList[0]->PartsQtyList, job.Result->PanelSawList[0]->PartsQtyList);
    EXPECT_EQ(back.Result->PanelSawList[0]->SpaceList.size(), 3u);

    pugi::xml_document again;
    WriteResultList(again, "PanelSawList", *back.Result, ctx);
    EXPECT_EQ(Serialize(again), Serialize(doc));

    // Read into another corner, then back to upper left: the same trees.
    TReadResult mirrored = ReadResultList(doc, "PanelSawList", job.Options, paLowerRight, ctx);
    ASSERT_TRUE(mirrored.Verified());
    EXPECT_EQ(mirrored.Result->PartsAlignment(), paLowerRight);
    pugi::xml_document mirroredDoc;
    WriteResultList(mirroredDoc, "PanelSawList", *mirrored.Result, ctx);
    EXPECT_NE(Serialize(mirroredDoc), Serialize(doc));
    mirrored.Result->SetPartsAlignment(paUpperLeft);
    pugi::xml_document restored;
    WriteResultList(restored, "PanelSawList", *mirrored.Result, ctx);
    EXPECT_EQ(Serialize(restored), Serialize(doc));

    EXPECT_FALSE(ReadResultList(doc, "RectPackingList", job.Options, paUpperLeft, ctx).Result)
        << "a missing element gives no result";
}

TEST(StoredResults, WritesTheAttributesAndPieceListInOrder) {
    T2DJob job;
    TStoredResultsContext ctx = PlainContext();
    ctx.LeftTrim = 10;
    ctx.TopTrim = 20;
    pugi::xml_document doc;
    const pugi::xml_node list = WriteResultList(doc, "PanelSawList", *job.Result, ctx);
    const pugi::xml_node p = list.child("PanelSaw");
    std::vector<std::string> names;
    for (pugi::xml_attribute a = p.first_attribute(); a; a = a.next_attribute())
        names.push_back(a.name());
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "SourceIndex", "PartitionID", "PartitionIndex",
                                               "PartitionCount", "LayoutNumber"}));
    EXPECT_STREQ(p.first_child().name(), "CuttingCoordinateList");
    const pugi::xml_node root = p.child("BoardNode");
    EXPECT_STREQ(root.attribute("Category").value(), "cgVcut");
    names.clear();
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        names.push_back(a.name());
    EXPECT_EQ(names, (std::vector<std::string>{"Category", "SizeX", "SizeY", "OriginY", "OriginX"}));

    std::vector<std::string> pieces;
    for (pugi::xml_node e : p.child("CuttingCoordinateList").children())
        pieces.push_back(std::string(e.name()) + " " + e.attribute("PartsIndex").value() + " " +
                         e.attribute("Left").value() + "," + e.attribute("Top").value() + "," +
                         e.attribute("Right").value() + "," + e.attribute("Bottom").value());
    const std::vector<std::string> expected = {
        "cgPartsSide 0 10,20,310,220",   "cgPartsSide 0 313,20,613,220", "cgPartsSide 0 10,223,310,423",
        "cgPartsSide 0 313,223,613,423", "cgSpace  10,426,613,520",      "cgPartsSide 1 616,20,716,120",
        "cgPartsSide 1 719,20,819,120",  "cgPartsSide 1 822,20,922,120", "cgSpace  925,20,1010,120",
        "cgSpace  616,123,1010,520"};
    EXPECT_EQ(pieces, expected);
}

TEST(StoredResults, SplitLayoutPiecesKeepTheirGroupAndCountTheStockOnce) {
    T2DJob job;
    job.Options.MaxCutLength = 700;
    job.Result->Options.MaxCutLength = 700;
    job.Result->Partitive();
    ASSERT_EQ(job.Result->PanelSawList.size(), 2u);
    ASSERT_EQ(job.Result->PanelSawList[1]->PartitionIndex, 1);
    const TStoredResultsContext ctx = PlainContext();
    pugi::xml_document doc;
    WriteResultList(doc, "PanelSawList", *job.Result, ctx);
    TReadResult back = ReadResultList(doc, "PanelSawList", job.Options, paUpperLeft, ctx);
    ASSERT_TRUE(back.Verified()) << "the root size check is skipped for pieces";
    EXPECT_EQ(back.Result->RemainingSource, (std::vector<std::uint32_t>{4}));
    EXPECT_EQ(back.Result->PanelSawList[1]->PartitionCount, 2);
    EXPECT_EQ(back.Result->PanelSawList[1]->LayoutNumber, job.Result->PanelSawList[1]->LayoutNumber);
    pugi::xml_document again;
    WriteResultList(again, "PanelSawList", *back.Result, ctx);
    EXPECT_EQ(Serialize(again), Serialize(doc));
}

// Parts of 400 (5) and 250 (4) on bars of 2000 (3), kerf 5.
struct T1DJob {
    TRectPackingOptions Options = Job({Bar(400, 5, 5), Bar(250, 4, 5)}, {Bar(2000, 3, 5)}, 5, true);
    std::unique_ptr<TRectPacking> Result =
        std::make_unique<TRectPacking>(Options, TRectPackingThreadListDynArray{});

    T1DJob() {
        auto layout = std::make_unique<TPanelSaw>(Result.get(), 0, 0);
        layout->Count = 2;
        layout->PartsQtyList = {{0, 2}, {1, 2}};
        layout->LineQtyToCutLayout();
        Result->PanelSawList.push_back(std::move(layout));
        Result->RemainingSource = {1};
        Result->ExecutionTime = 9;
    }
};

TEST(StoredResults, OneDimensionalResultRoundTripsFromPartCounts) {
    T1DJob job;
    ASSERT_TRUE(job.Result->Check());
    const TStoredResultsContext ctx = PlainContext();
    pugi::xml_document doc;
    const pugi::xml_node list = WriteResultList(doc, "PanelSawList", *job.Result, ctx);
    const pugi::xml_node p = list.child("PanelSaw");
    EXPECT_FALSE(p.attribute("PartitionID"));
    EXPECT_STREQ(p.child("LineData").text().get(), "0");
    EXPECT_STREQ(p.child("LineData").attribute("Count").value(), "2");

    TReadResult back = ReadResultList(doc, "PanelSawList", job.Options, paUpperRight, ctx);
    ASSERT_TRUE(back.Verified());
    EXPECT_EQ(back.Result->RemainingParts, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(back.Result->RemainingSource, (std::vector<std::uint32_t>{1}));
    back.Result->SetPartsAlignment(paUpperLeft);
    pugi::xml_document again;
    WriteResultList(again, "PanelSawList", *back.Result, ctx);
    EXPECT_EQ(Serialize(again), Serialize(doc));
}

TEST(StoredResults, LongestBarOfShortestPiecesRoundTrips) {
    // The longest bar a sheet allows, full of one-unit pieces without kerf.
    const TRectPackingOptions options = Job({Bar(1, 130000, 0)}, {Bar(130000, 1, 0)}, 0, true);
    TRectPacking result(options, TRectPackingThreadListDynArray{});
    auto layout = std::make_unique<TPanelSaw>(&result, 0, 0);
    layout->Count = 1;
    layout->PartsQtyList = {{0, 130000}};
    layout->LineQtyToCutLayout();
    result.PanelSawList.push_back(std::move(layout));
    result.RemainingSource = {0};
    ASSERT_TRUE(result.Check());
    pugi::xml_document doc;
    WriteResultList(doc, "PanelSawList", result, PlainContext());
    const TReadResult back = ReadResultList(doc, "PanelSawList", options, paUpperLeft, PlainContext());
    EXPECT_TRUE(back.Verified());
}

enum class TOutcome { Verified, Dropped, Throws };

TOutcome ReadOutcome(const pugi::xml_document& doc, const TRectPackingOptions& options,
                     TPartsAlignment alignment = paUpperLeft) {
    try {
        const TReadResult r = ReadResultList(doc, "PanelSawList", options, alignment, PlainContext());
        return r.Verified() ? TOutcome::Verified : TOutcome::Dropped;
    } catch (const std::exception&) {
        return TOutcome::Throws;
    }
}

TEST(StoredResults, MalformedStoredResultsAreRefusedOrDropped) {
    using Edit = std::function<void(pugi::xml_node list)>;
    auto tree = [](pugi::xml_node list) { return list.child("PanelSaw").child("BoardNode"); };
    auto block = [&](pugi::xml_node list) { return tree(list).first_child().first_child(); };
    struct Case {
        const char* what;
        Edit edit;
        TOutcome outcome;
    };
    const Case cases[] = {
        {"unchanged", [](pugi::xml_node) {}, TOutcome::Verified},
        {"category in another case", [&](pugi::xml_node l) { tree(l).attribute("Category") = "CGVCUT"; },
         TOutcome::Verified},
        {"unknown category", [&](pugi::xml_node l) { tree(l).attribute("Category") = "cgDiagonal"; },
         TOutcome::Dropped},
        {"part index out of range", [&](pugi::xml_node l) { block(l).attribute("PartsIndex") = 2; },
         TOutcome::Throws},
        {"part index not a number", [&](pugi::xml_node l) { block(l).attribute("PartsIndex") = "x"; },
         TOutcome::Throws},
        {"missing size", [&](pugi::xml_node l) { tree(l).remove_attribute("SizeX"); }, TOutcome::Throws},
        {"count of 0", [](pugi::xml_node l) { l.child("PanelSaw").attribute("Count") = 0; },
         TOutcome::Throws},
        {"more pieces than remain", [](pugi::xml_node l) { l.child("PanelSaw").attribute("Count") = 2; },
         TOutcome::Dropped},
        {"missing execution time", [](pugi::xml_node l) { l.remove_attribute("ExecutionTime"); },
         TOutcome::Throws},
        {"stock row out of range", [](pugi::xml_node l) { l.child("PanelSaw").attribute("SourceIndex") = 1; },
         TOutcome::Throws},
        {"third child node", [&](pugi::xml_node l) { tree(l).append_copy(tree(l).first_child()); },
         TOutcome::Throws},
        {"no BoardNode", [&](pugi::xml_node l) { l.child("PanelSaw").remove_child("BoardNode"); },
         TOutcome::Throws},
        {"wrong root size", [&](pugi::xml_node l) { tree(l).attribute("SizeY") = 499; }, TOutcome::Dropped},
        {"block counts missing",
         [&](pugi::xml_node l) {
             block(l).remove_attribute("ColCount");
             block(l).remove_attribute("RowCount");
         },
         TOutcome::Dropped},
        {"negative block count", [&](pugi::xml_node l) { block(l).attribute("ColCount") = -2; },
         TOutcome::Dropped},
        {"no layout", [](pugi::xml_node l) { l.remove_child("PanelSaw"); }, TOutcome::Dropped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T2DJob job;
        pugi::xml_document doc;
        c.edit(WriteResultList(doc, "PanelSawList", *job.Result, PlainContext()));
        EXPECT_EQ(ReadOutcome(doc, job.Options), c.outcome);
    }
}

// Stored trees lie in the layout's corner: a node with a negative position or size, or one reaching
// beyond the integer range, is not a layout, also where the root size is not checked (a piece of a
// split layout) and however the result is then mirrored.
TEST(StoredResults, NodesOutsideTheLayoutAreDropped) {
    struct Case {
        const char* what;
        const char* originX;
        const char* sizeX;
    };
    const Case cases[] = {
        {"negative origin", "-5", "1000"},
        {"negative size", "0", "-1000"},
        {"beyond the integer range", "-2147483648", "2147483647"},
        {"end beyond the integer range", "2147483000", "1000"},
    };
    for (const Case& c : cases) {
        for (const TPartsAlignment alignment : {paUpperLeft, paLowerRight}) {
            SCOPED_TRACE(std::string(c.what) + (alignment == paUpperLeft ? ", upper left" : ", lower right"));
            T2DJob job;
            pugi::xml_document doc;
            pugi::xml_node p =
                WriteResultList(doc, "PanelSawList", *job.Result, PlainContext()).child("PanelSaw");
            p.attribute("PartitionID") = 1;
            p.attribute("PartitionCount") = 2;
            pugi::xml_node root = p.child("BoardNode");
            root.remove_children();
            root.attribute("Category") = "cgSpace";
            root.attribute("OriginX") = c.originX;
            root.attribute("SizeX") = c.sizeX;
            EXPECT_EQ(ReadOutcome(doc, job.Options, alignment), TOutcome::Dropped);
        }
    }
}

TEST(StoredResults, DeepTreeIsRefusedWithoutExhaustingTheStack) {
    T2DJob job;
    pugi::xml_document doc;
    pugi::xml_node list = WriteResultList(doc, "PanelSawList", *job.Result, PlainContext());
    pugi::xml_node n = list.child("PanelSaw").child("BoardNode");
    n.remove_children();
    test::AppendDeepBoardNodeChain(n, 100000);
    EXPECT_THROW(ReadResultList(doc, "PanelSawList", job.Options, paUpperLeft, PlainContext()),
                 ECreatePanelSawNodeError);
}

TEST(StoredResults, MalformedBarsAreRefused) {
    using Edit = std::function<void(pugi::xml_node panelSaw)>;
    struct Case {
        const char* what;
        Edit edit;
        TOutcome outcome;
    };
    const Case cases[] = {
        {"text not a number", [](pugi::xml_node p) { p.child("LineData").text() = "two"; }, TOutcome::Throws},
        {"part row out of range", [](pugi::xml_node p) { p.child("LineData").text() = 2; }, TOutcome::Throws},
        {"part row twice", [](pugi::xml_node p) { p.last_child().text() = 0; }, TOutcome::Throws},
        {"count of 0", [](pugi::xml_node p) { p.child("LineData").attribute("Count") = 0; },
         TOutcome::Throws},
        {"more pieces than the bar holds",
         [](pugi::xml_node p) { p.child("LineData").attribute("Count") = 2000000000; }, TOutcome::Throws},
        {"more pieces than remain", [](pugi::xml_node p) { p.child("LineData").attribute("Count") = 6; },
         TOutcome::Dropped},
        {"pattern longer than the bar", [](pugi::xml_node p) { p.child("LineData").attribute("Count") = 4; },
         TOutcome::Throws},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T1DJob job;
        job.Result->PanelSawList[0]->Count = 1;
        pugi::xml_document doc;
        c.edit(WriteResultList(doc, "PanelSawList", *job.Result, PlainContext()).child("PanelSaw"));
        EXPECT_EQ(ReadOutcome(doc, job.Options), c.outcome);
    }
}

} // namespace
} // namespace tvm
