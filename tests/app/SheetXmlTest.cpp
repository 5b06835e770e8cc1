/*
 * Saves sheets as XML documents and project containers, reads them back and checks that lists,
 * options and cutting results survive, or that damaged input is refused. A typical test builds a
 * sheet with Make2D or Make1D, attaches a result, calls Save, frees all sheets and calls Read, so
 * the text alone links the two halves. Other tests change the saved text in between, through an
 * XML tree or by mutation. Host records messages and titles, while Shell supplies the options, the
 * Run switch and the exit codes, and tests set or clear these between steps.
 */
#include "DeepTree.h"
#include "Mutations.h"
#include "SheetXmlFixture.h"
#include "TempFolder.h"
#include "app/PrintDocumentBlocks.h"
#include "app/SheetXmlValues.h"
#include "engine/engine_fixtures.h"
#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"
#include "results/PartsColorList.h"
#include "results/PrintSetUpModel.h"
#include "sheets/ListFormats.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

namespace tvm::testing {
namespace {

// One list row by meaning, independent of where a layout puts the columns. Fields left out are
// empty cells, so the five values B, 100, 100, 10, 0 set comment, width, height, count and
// rotation.
struct TCells {
    std::string Comment = {}, Width = {}, Height = {}, Count = {}, Rotation = {}, LEnd = {}, Cost = {};
};

// One grid-row line laid out by the column map.
std::string LineFor(const TDataItemColNum& map, const TCells& c) {
    std::vector<std::string> cells(static_cast<std::size_t>(std::max(LayoutColumnCount(map), 1)));
    auto put = [&](int col, const std::string& text) {
        // Columns missing from the layout are skipped, so the same TCells can be laid out by a
        // parts, stock or 1D map.
        if (col >= 0 && static_cast<std::size_t>(col) < cells.size()) cells[col] = text;
    };
    if (!map.colDescription.empty()) put(map.colDescription[0], c.Comment);
    put(map.colSizeX, c.Width);
    put(map.colSizeY, c.Height);
    put(map.colCount, c.Count);
    put(map.colRotation, c.Rotation);
    put(map.colLEnd, c.LEnd);
    put(map.colCost, c.Cost);
    return GridRowJoin(cells);
}

// The document with the version attributes of the root removed, for comparing two writes.
std::string WithoutVersions(const std::string& doc) {
    // Parsing and writing again in raw form also levels the whitespace, so both sides of a
    // comparison have to pass through here.
    pugi::xml_document d;
    EXPECT_TRUE(d.load_string(doc.c_str()));
    d.document_element().remove_attribute("ExeFileVersion");
    d.document_element().remove_attribute("WindowsVersion");
    std::ostringstream out;
    d.save(out, "", pugi::format_raw);
    return out.str();
}

class SheetDocumentTest : public SheetXmlTest {
protected:
    // Parts A 300x200 (4, may rotate), B 100x100 (10); stock 1000x500 (5); kerf 3; whole units.
    PSheet Make2D() {
        PSheet s = AddSheet();
        // Precision 0 makes one unit equal to 1, so the typed 300 becomes 300; it and the kerf
        // text have to stand before GetSheetData converts the texts.
        s->Options.Precision = 0;
        s->StrKerfSize = "3";
        s->RotateRadioGroupIndex = 2;
        Book->ActiveSheet = s;
        // The frames get the sheet's mode first and SaveColNum then takes their column maps over
        // to the sheet, because LineFor needs these maps just below.
        Host.SetBoardSizeSetFrameMode(s);
        Book->SaveColNum(s);
        s->PartsGridData = {LineFor(s->PartsGridItemColNum, {"A, \"big\"", "300", "200", "4", "1"}),
                            LineFor(s->PartsGridItemColNum, {"B", "100", "100", "10", "0"})};
        // One usable stock row, then an empty line and a row of empty cells; GetSheetData must
        // take the first alone, as the size check on Source confirms.
        s->StocksGridData = {LineFor(s->StocksGridItemColNum, {"panel", "1000", "500", "5", "", "", "2.5"}),
                             "", LineFor(s->StocksGridItemColNum, {"", "", "", "", "", "", ""})};
        s->FirstUsageStocksGridData = {LineFor(s->FirstUsageStocksGridItemColNum, {})};
        s->Memo = {"first line", "", "third <line> & more"};
        s->DescriptionTitle = {"Name, with comma"};
        Book->GetSheetData(s);
        EXPECT_EQ(s->Options.Parts.size(), 2u);
        EXPECT_EQ(s->Options.Source.size(), 1u);
        return s;
    }

    // Builds a valid layout by hand for the Make2D lists. Two parts of 300 with a kerf of 3 need
    // 603 across and two of 200 need 403 down, giving four of part A; three of 100 need 306,
    // giving three of part B. That leaves 0 and 7 parts and 4 of the 5 panels, the remaining
    // counts entered below.
    static std::unique_ptr<TRectPacking> Result2D(const TRectPackingOptions& options) {
        auto r = std::make_unique<TRectPacking>(options, TRectPackingThreadListDynArray{});
        auto layout = std::make_unique<TPanelSaw>(r.get(), 0, 0);
        layout->Count = 1;
        PBoardNode root = layout->RootNode.get();
        layout->VCut(root, 603);
        layout->HCut(root->Child[0].get(), 403);
        test::MakeBlock(*layout, root->Child[0]->Child[0].get(), 0, 2, 2);
        // The second column is 394 wide, 1000 less 603 and the kerf, so the strip of 306 by 100
        // fits into it.
        layout->HCut(root->Child[1].get(), 100);
        PBoardNode strip = root->Child[1]->Child[0].get();
        layout->VCut(strip, 306);
        test::MakeBlock(*layout, strip->Child[0].get(), 1, 3, 1);
        r->PanelSawList.push_back(std::move(layout));
        r->ExecutionTime = 321;
        r->RemainingParts = {0, 7};
        r->RemainingSumParts = 7;
        r->RemainingSource = {4};
        EXPECT_TRUE(r->Check());
        return r;
    }

    // Parts a 400 (5) and b 250 (4) on bars of 2000 (3), kerf 5; shown: the fewest-processes result
    // (2 bars of a, a, b, b), beside it the longest-remnants result (1 bar of a, a, a).
    PSheet Make1D() {
        PSheet s = AddSheet();
        s->Options.LineMode = true;
        s->Options.Precision = 0;
        s->StrKerfSize = "5";
        Book->ActiveSheet = s;
        Host.SetBoardSizeSetFrameMode(s);
        Book->SaveColNum(s);
        s->PartsGridData = {LineFor(s->PartsGridItemColNum, {"a", "400", "", "5"}),
                            LineFor(s->PartsGridItemColNum, {"b", "250", "", "4"})};
        s->StocksGridData = {LineFor(s->StocksGridItemColNum, {"bar", "2000", "", "3"})};
        s->FirstUsageStocksGridData = {LineFor(s->FirstUsageStocksGridItemColNum, {})};
        Book->GetSheetData(s);
        // qty is the number of each part on one bar and count the number of equal bars. A bar of
        // a, a, b, b uses 1300 of part length plus three kerfs of 5, so 1315 of 2000.
        auto bars = [&](std::map<std::int32_t, std::uint32_t> qty, std::uint32_t count) {
            auto r = std::make_unique<TRectPacking>(s->Options, TRectPackingThreadListDynArray{});
            auto layout = std::make_unique<TPanelSaw>(r.get(), 0, 0);
            layout->Count = count;
            layout->PartsQtyList = qty;
            // Builds the cuts from PartsQtyList, so the list has to be filled first.
            layout->LineQtyToCutLayout();
            r->PanelSawList.push_back(std::move(layout));
            // Three bars are in stock: two used leave 1, one used leaves 2.
            r->RemainingSource = {3 - count};
            return r;
        };
        s->ProcessNumberPriorityRP = bars({{0, 2}, {1, 2}}, 2);
        s->RemnantsLengthPriorityRP = bars({{0, 3}}, 1);
        // RectPacking is a plain pointer to one of the results the sheet owns, so it is valid as
        // long as that result lives.
        s->RectPacking = s->ProcessNumberPriorityRP.get();
        return s;
    }

    std::string Save(PSheet s) { return SaveToXML(Host, s->TabIndex); }

    // count candidates of the 2D job; the one at shown is the shown result.
    void SetCandidates(PSheet s, std::size_t count, std::size_t shown) {
        // Old results go first, then RectPacking is pointed at one of the new ones; shown has to
        // be less than count.
        s->FreeResults();
        for (std::size_t i = 0; i < count; ++i)
            s->RectPackingList.push_back(Result2D(s->Options));
        s->RectPacking = s->RectPackingList[shown].get();
    }
};

TEST_F(SheetDocumentTest, TwoDimensionalSheetWithCandidatesRoundTrips) {
    PSheet s = Make2D();
    SetCandidates(s, 2, 1);
    // The shown candidate is also a member of the candidate list, and the reader must restore that
    // link: RectPacking has to point to the very object at index 1, not to a copy.
    const std::string first = Save(s);
    EXPECT_NE(first.find("<ReferToPanelSawList"), std::string::npos);
    EXPECT_NE(first.find("<List_0"), std::string::npos);
    EXPECT_NE(first.find("ComparisonOrder=\"rtMultipleCandidates\""), std::string::npos);
    FreeAll();

    PSheet back = Read(first);
    ASSERT_TRUE(back->RectPacking);
    EXPECT_TRUE(back->RectPacking->Check());
    ASSERT_EQ(back->RectPackingList.size(), 2u);
    EXPECT_EQ(back->RectPackingList[1].get(), back->RectPacking);
    EXPECT_TRUE(back->MultipleRectPacking);
    // The number comes from the host's fixed version text, 1.00.
    EXPECT_EQ(back->RectPacking->Options.SolvedVersion, 1.0) << "results carry the writing program's version";
    EXPECT_EQ(back->Name1, "Sheet1");
    EXPECT_TRUE(Host.Messages.empty());
    EXPECT_EQ(WithoutVersions(Save(back)), WithoutVersions(first));
}

TEST_F(SheetDocumentTest, TreesAreStoredUpperLeftAndShownInTheOptionsCorner) {
    Shell.Options.PartsAlignment2DIndex = paLowerRight;
    PSheet s = Make2D();
    s->SetSingleResult(Result2D(s->Options));
    const std::string upperLeft = Save(s);
    // Turning the shown result must not reach the document: the second save has to equal the first
    // byte for byte, and the shown corner is still lower right after it.
    s->RectPacking->SetPartsAlignment(paLowerRight);
    const std::string lowerRight = Save(s);
    EXPECT_EQ(lowerRight, upperLeft) << "stored trees are in the upper-left corner";
    EXPECT_EQ(s->RectPacking->PartsAlignment(), paLowerRight) << "saving leaves the shown corner";
    FreeAll();
    PSheet back = Read(lowerRight);
    ASSERT_TRUE(back->RectPacking);
    EXPECT_EQ(back->RectPacking->PartsAlignment(), paLowerRight);
    // The first piece is 603 wide on a panel of 1000, so mirrored it starts at 1000 - 603 = 397;
    // the pieces also trade places, which makes it child 1.
    EXPECT_EQ(back->RectPacking->PanelSawList[0]->RootNode->Child[1]->Origin.x, 397)
        << "mirrored left to right";
    Shell.Options.PartsAlignment2DIndex = paUpperLeft;
}

// Hands out fixed settings blocks and records the ones read.
class TRecordingBlocks : public ISheetDocumentBlocks {
public:
    std::optional<TDocumentElement> PartsColorList() const override { return Colors; }
    std::optional<TDocumentElement> PrintSetUp(const TSheet&) const override { return Print; }
    // A null element means the document had no such block. It is counted as well, so a test can
    // tell a call with nothing from no call.
    void ReadPartsColorList(const TDocumentElement* element) override {
        ReadColors = element ? std::optional<TDocumentElement>(*element) : std::nullopt;
        ++Reads;
    }
    void ReadPrintSetUp(const TDocumentElement* element, TSheet&, const TFormatSettings& doc) override {
        ReadPrint = element ? std::optional<TDocumentElement>(*element) : std::nullopt;
        ReadDecimal = doc.DecimalSeparator;
        ++Reads;
    }
    std::optional<TDocumentElement> Colors, Print, ReadColors, ReadPrint;
    std::string ReadDecimal;
    int Reads = 0;
};

TEST_F(SheetDocumentTest, SettingsBlocksTravelWithAResult) {
    TRecordingBlocks blocks;
    blocks.Colors =
        TDocumentElement{"PartsColorList", {{"Count", "1"}}, {{"Color", {{"Index", "0"}}, {}, "clRed"}}, ""};
    blocks.Print = TDocumentElement{"PrintSetUp",
                                    {{"Unit", "1"}, {"Landscape", "True"}},
                                    {{"Margin", {{"Top", "10"}, {"Left", "12.5"}}, {}, ""}},
                                    ""};
    Host.Blocks = &blocks;
    PSheet s = Make2D();
    // The blocks are set on the host before both saves, so their absence here is due to the sheet
    // having no result.
    const std::string plain = Save(s);
    EXPECT_EQ(plain.find("<PartsColorList"), std::string::npos) << "no result, no blocks";
    EXPECT_EQ(plain.find("<PrintSetUp"), std::string::npos);

    s->SetSingleResult(Result2D(s->Options));
    const std::string doc = Save(s);
    const std::size_t memo = doc.find("<Memo");
    const std::size_t colors = doc.find("<PartsColorList");
    const std::size_t print = doc.find("<PrintSetUp");
    ASSERT_NE(colors, std::string::npos);
    ASSERT_NE(print, std::string::npos);
    EXPECT_LT(memo, colors);
    EXPECT_LT(colors, doc.find("<PanelSawList", colors)) << "the colours come before the stored results";
    // The search starts one character into the closing tag, so it finds the next tag after it,
    // which must be the end of the root.
    EXPECT_EQ(doc.find('<', doc.find("</PrintSetUp>") + 1), doc.find("</Tavelmorin>"))
        << "the page setup is last";

    FreeAll();
    Read(doc);
    EXPECT_EQ(blocks.ReadColors, blocks.Colors);
    EXPECT_EQ(blocks.ReadPrint, blocks.Print);
    ASSERT_TRUE(blocks.ReadPrint);
    ASSERT_NE(blocks.ReadPrint->Child("Margin"), nullptr);
    EXPECT_EQ(*blocks.ReadPrint->Child("Margin")->Attribute("Left"), "12.5");
    EXPECT_EQ(blocks.ReadPrint->Attribute("Missing"), nullptr);
    EXPECT_EQ(blocks.ReadDecimal, ".");

    // A document without the blocks says so to their owner.
    Read(plain);
    // Two documents with two calls each; the second pair brought null elements and cleared what
    // was recorded.
    EXPECT_EQ(blocks.Reads, 4);
    EXPECT_FALSE(blocks.ReadColors);
    EXPECT_FALSE(blocks.ReadPrint);
}

TEST_F(SheetDocumentTest, ListsMemoAndSettingsComeBackAsTyped) {
    PSheet s = Make2D();
    s->Name2 = "18mm";
    // The blanks around the 5 do not survive the round trip, while the row texts must come back
    // unchanged.
    s->StrLeftTrimSize = " 5 ";
    s->StrMaxCutLength = "900";
    const std::vector<std::string> parts = s->PartsGridData, stocks = s->StocksGridData;
    const std::string doc = Save(s);
    FreeAll();
    // Emptied so the title found later can have come from Read alone.
    Host.Titles.clear();
    PSheet back = Read(doc);
    EXPECT_EQ(back->PartsGridData, parts);
    EXPECT_EQ(back->StocksGridData.size(), 3u) << "empty lines stay as empty rows";
    EXPECT_EQ(back->StocksGridData[0], stocks[0]);
    EXPECT_EQ(back->Memo, (std::vector<std::string>{"first line", "", "third <line> & more"}));
    EXPECT_EQ(back->Name2, "18mm");
    EXPECT_EQ(back->StrLeftTrimSize, "5");
    EXPECT_EQ(back->Options.LeftTrimSize, 5);
    EXPECT_EQ(back->Options.MaxCutLength, 900);
    EXPECT_EQ(back->Options.KerfSize, 3);
    EXPECT_EQ(back->RotateRadioGroupIndex, 2);
    EXPECT_EQ(back->DescriptionTitle, (std::vector<std::string>{"Name, with comma"}));
    EXPECT_EQ(Host.Titles, (std::vector<std::string>{"Name, with comma"}));
    EXPECT_EQ(Host.ColorListType, 2);
    EXPECT_FALSE(back->RectPacking);
    EXPECT_GE(Host.OptionWrites, 1);
}

TEST_F(SheetDocumentTest, DocumentSeparatorsAreConvertedToTheReader) {
    // Decimal comma for the writer. With precision 1 the text 3,5 is 35 units, and that number
    // must stay the same under either separator while the text changes to 3.5.
    SetGlobalFormatSettings({",", "."});
    PSheet s = Make2D();
    s->PartsGridData[0] = LineFor(s->PartsGridItemColNum, {"A", "12,5", "200", "4", "1"});
    s->StrKerfSize = "3,5";
    s->Options.Precision = 1;
    const std::string doc = Save(s);
    EXPECT_NE(doc.find("DecimalSeparator=\",\""), std::string::npos);
    FreeAll();

    PSheet same = Read(doc);
    EXPECT_EQ(same->StrKerfSize, "3,5") << "read under the writer's separators nothing changes";
    EXPECT_EQ(same->Options.KerfSize, 35);
    EXPECT_EQ(GridRowSplit(same->PartsGridData[0])[same->PartsGridItemColNum.colSizeX], "12,5");

    // The reader's separators change before the same document is read again; the text has to be
    // parsed by the separator named in the document, not by these.
    SetGlobalFormatSettings({".", ","});
    FreeAll();
    PSheet back = Read(doc);
    EXPECT_EQ(back->StrKerfSize, "3.5");
    EXPECT_EQ(back->Options.KerfSize, 35);
    const std::vector<std::string> cells = GridRowSplit(back->PartsGridData[0]);
    EXPECT_EQ(cells[back->PartsGridItemColNum.colSizeX], "12.5");
}

TEST_F(SheetDocumentTest, UnreadableDocumentsThrowAndLeaveTheSheet) {
    PSheet s = Make2D();
    const std::string good = Save(s);
    // Gives the valid document with one child of the root taken out, so each such case has a
    // single cause of refusal.
    auto without = [&](const char* child) {
        pugi::xml_document d;
        d.load_string(good.c_str());
        d.document_element().remove_child(child);
        std::ostringstream out;
        d.save(out, "", pugi::format_raw);
        return out.str();
    };
    const std::pair<const char*, std::string> cases[] = {
        {"not XML", "this is not <xml"},
        {"empty", ""},
        {"wrong root", "<?xml version=\"1.0\"?><Other><Option/></Other>"},
        {"no parts list", without("PartsBoardList")},
        {"no stock list", without("SourceBoardList")},
    };
    for (const auto& [what, doc] : cases) {
        SCOPED_TRACE(what);
        // A fresh sheet for each case: after the exception its rows and result must still be
        // empty, which shows that nothing was half read.
        PSheet t = NewActiveSheet();
        const std::string name = t->Name1;
        EXPECT_THROW(LoadFromXML(Host, std::string_view(doc), t), ESheetDocumentError);
        EXPECT_TRUE(t->PartsGridData.empty());
        EXPECT_FALSE(t->RectPacking);
    }
    PSheet t = NewActiveSheet();
    EXPECT_NO_THROW(LoadFromXML(Host, std::string_view(without("StockBoardList")), t))
        << "the use-first stock list is optional";
}

// A document type declaration is skipped, never processed: its entities, internal or external, are not
// expanded, so a document cannot make the reader read a file or blow up.
// This program never writes a document type declaration: a document with one is refused, entities
// and all (none of them is ever expanded or fetched).
TEST_F(SheetDocumentTest, DocumentTypeDeclarationsAreRefused) {
    std::string doc = Save(Make2D());
    const std::size_t root = doc.find("<Tavelmorin");
    ASSERT_NE(root, std::string::npos);
    // The declaration has to stand before the root element. The memo text, ten characters long, is
    // then replaced by two entity references; expanding b would give eight copies of a.
    doc.insert(root, "<!DOCTYPE Tavelmorin [<!ENTITY a \"expanded\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                     "<!ENTITY file SYSTEM \"file:///etc/hostname\">]>");
    const std::size_t line = doc.find(">first line<");
    ASSERT_NE(line, std::string::npos);
    doc.replace(line + 1, 10, "&b;&file;");
    FreeAll();
    EXPECT_THROW(Read(doc), ESheetDocumentError);
}

// Element-dense documents would take many times their size in memory (as nodes, and as list rows):
// more markup or more list rows than any sheet holds is refused before it is built.
TEST_F(SheetDocumentTest, DocumentsTooDenseToHoldAreRefused) {
    const std::string good = Save(Make2D());
    // Puts count copies of element directly in front of the first place where before is found and
    // leaves the rest of the document as it was.
    const auto flooded = [&](const std::string& before, const std::string& element, std::size_t count) {
        const std::size_t at = good.find(before);
        EXPECT_NE(at, std::string::npos) << before;
        std::string flood;
        flood.reserve(element.size() * count);
        for (std::size_t i = 0; i < count; ++i)
            flood += element;
        return good.substr(0, at) + flood + good.substr(at);
    };
    // Each case goes past one limit: the rows by one more than MaxSheetListRows, the memo lines
    // and the attributes by MaxSheetDocumentMarkup additions on top of the markup already there.
    const std::pair<const char*, std::string> cases[] = {
        {"list rows", flooded("</PartsBoardList>", "<Board/>", MaxSheetListRows + 1)},
        {"memo lines", flooded("</Memo>", "<Line/>", MaxSheetDocumentMarkup)},
        {"attributes", flooded("<Memo", "", 0)
                           .insert(good.find("<Memo") + 5,
                                   [] {
                                       // flooded with a count of 0 returned the document
                                       // unchanged; these attributes are inserted after the five
                                       // characters that open the Memo tag, so they all belong to
                                       // that one element.
                                       std::string attributes;
                                       for (std::size_t i = 0; i < MaxSheetDocumentMarkup; ++i)
                                           attributes += " a=\"\"";
                                       return attributes;
                                   }())},
    };
    for (const auto& [what, doc] : cases) {
        SCOPED_TRACE(what);
        FreeAll();
        PSheet s = NewActiveSheet();
        EXPECT_THROW(LoadFromXML(Host, std::string_view(doc), s), ESheetDocumentError);
        EXPECT_TRUE(s->PartsGridData.empty());
    }
}

TEST_F(SheetDocumentTest, BrokenStoredResultsAreDroppedWithTheListsKept) {
    using Edit = std::function<void(pugi::xml_node root)>;
    // The root node of the first layout's cut tree, looked up anew by each edit because every
    // round parses a new document.
    auto tree = [](pugi::xml_node root) {
        return root.child("PanelSawList").child("PanelSaw").child("BoardNode");
    };
    // Each edit spoils a good result in one way: a wrong attribute, a missing one or a tree and
    // list that no longer fit. Part index 9, for example, is out of range because the sheet has
    // the indices 0 and 1.
    const std::pair<const char*, Edit> cases[] = {
        {"unknown category", [&](pugi::xml_node r) { tree(r).attribute("Category") = "cgNothing"; }},
        {"part index out of range",
         [&](pugi::xml_node r) { tree(r).first_child().first_child().attribute("PartsIndex") = 9; }},
        {"count of 0",
         [](pugi::xml_node r) { r.child("PanelSawList").child("PanelSaw").attribute("Count") = "0"; }},
        {"missing execution time",
         [](pugi::xml_node r) { r.child("PanelSawList").remove_attribute("ExecutionTime"); }},
        {"third child node", [&](pugi::xml_node r) { tree(r).append_copy(tree(r).first_child()); }},
        {"deep tree",
         [&](pugi::xml_node r) {
             tree(r).remove_children();
             // Deep enough that a reader descending by recursion without a limit could exhaust the
             // stack; the result has to be turned down before that.
             test::AppendDeepBoardNodeChain(tree(r), 100000);
         }},
        // The coordinate list still lists the parts: the tree must agree with it.
        {"tree replaced by one free space",
         [&](pugi::xml_node r) {
             tree(r).remove_children();
             // A free node without children is well formed by itself, so a look at the tree alone
             // would not catch the lost parts.
             tree(r).attribute("Category") = "cgSpace";
         }},
        {"tree replaced by a chain of one-piece cuts",
         [&](pugi::xml_node r) {
             tree(r).remove_children();
             test::AppendDeepBoardNodeChain(tree(r), 2000);
         }},
        {"cut without the second piece it leaves room for",
         [&](pugi::xml_node r) { tree(r).remove_child(tree(r).last_child()); }},
        {"coordinate list with a part the tree lacks",
         [&](pugi::xml_node r) {
             pugi::xml_node list = r.child("PanelSawList").child("PanelSaw").child("CuttingCoordinateList");
             // Doubles the first entry that has a part, so the list counts one part more than the
             // tree.
             list.append_copy(list.find_child([](pugi::xml_node e) { return e.attribute("PartsIndex"); }));
         }},
    };
    // Each case runs in both modes. Without Run the loss is told in one warning message; under Run
    // no message may appear and exit code 100 takes its place.
    for (bool run : {false, true}) {
        for (const auto& [what, edit] : cases) {
            SCOPED_TRACE(what);
            FreeAll();
            Host.Messages.clear();
            Shell.Codes.clear();
            Shell.Run = run;
            // The sheet is made and saved afresh for each case, since the edits would otherwise
            // add up.
            PSheet s = Make2D();
            s->SetSingleResult(Result2D(s->Options));
            pugi::xml_document d;
            d.load_string(Save(s).c_str());
            edit(d.document_element());
            std::ostringstream out;
            d.save(out, "", pugi::format_raw);
            FreeAll();
            PSheet back = Read(out.str());
            EXPECT_FALSE(back->RectPacking);
            EXPECT_TRUE(back->RectPackingList.empty());
            EXPECT_EQ(back->PartsGridData.size(), 2u) << "the lists stay";
            if (run) {
                EXPECT_TRUE(Host.Messages.empty());
                EXPECT_EQ(Shell.Codes, std::vector<int>{100});
            } else {
                ASSERT_EQ(Host.Messages.size(), 1u);
                EXPECT_EQ(Host.Messages[0].first, "再計算が必要です.\nSheet1 ");
                EXPECT_EQ(Host.Messages[0].second, TMessageIcon::Warning);
            }
        }
    }
    Shell.Run = false;
}

TEST_F(SheetDocumentTest, FailingCandidateIsDroppedAlone) {
    PSheet s = Make2D();
    // Three candidates with index 1 shown. Damaging index 2 leaves two, and the shown one keeps
    // its index.
    SetCandidates(s, 3, 1);
    pugi::xml_document d;
    d.load_string(Save(s).c_str());
    // The panel is 1000 wide, so a root node of 999 does not fit the stock any more.
    d.document_element()
        .child("RectPackingList")
        .child("List_2")
        .child("PanelSaw")
        .child("BoardNode")
        .attribute("SizeX") = 999;
    std::ostringstream out;
    d.save(out, "", pugi::format_raw);
    FreeAll();
    PSheet back = Read(out.str());
    ASSERT_TRUE(back->RectPacking);
    ASSERT_EQ(back->RectPackingList.size(), 2u);
    EXPECT_EQ(back->RectPackingList[1].get(), back->RectPacking);
    EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(SheetDocumentTest, OptionValuesReadByTheirRules) {
    PSheet s = Make2D();
    const std::string good = Save(s);
    // Returns the good document with attributes of Option changed: a null value removes one, other
    // values overwrite it or add it if absent.
    auto withOption = [&](std::initializer_list<std::pair<const char*, const char*>> attrs) {
        pugi::xml_document d;
        d.load_string(good.c_str());
        pugi::xml_node o = d.document_element().child("Option");
        for (auto [name, value] : attrs) {
            if (value)
                (o.attribute(name) ? o.attribute(name) : o.append_attribute(name)) = value;
            else
                o.remove_attribute(name);
        }
        std::ostringstream out;
        d.save(out, "", pugi::format_raw);
        return out.str();
    };
    FreeAll();
    PSheet a =
        Read(withOption({{"SmallSourcePriorityPoint", "7"}, {"DescriptionCount", "5"}, {"Rotate", "9"}}));
    // The points are hundredths, so 7 gives 0.07; the comment count 5 is cut to 3, and rotation 9
    // becomes 0.
    EXPECT_DOUBLE_EQ(a->Options.SmallSourcePriorityPoint, 0.07);
    EXPECT_EQ(a->DescriptionCount, 3);
    EXPECT_EQ(a->RotateRadioGroupIndex, 0);
    PSheet b = Read(withOption({{"SmallSourcePriorityPoint", "7"}, {"Objective", "MinimizeCost"}}));
    // Minimizing cost turns the point off although the document gives 7.
    EXPECT_EQ(b->Options.SmallSourcePriorityPoint, 0.0);
    EXPECT_TRUE(b->Options.MinimizeCost);
    PSheet c = Read(
        withOption({{"SmallSourcePriorityPoint", nullptr}, {"ComparisonOrder", "rtYield,rtDrawingsQty"}}));
    // With the attribute missing the value is 0.05; the order of these two items is not taken over
    // and the default order stands.
    EXPECT_DOUBLE_EQ(c->Options.SmallSourcePriorityPoint, 0.05);
    EXPECT_EQ(c->ComparisonOrder, DefaultComparisonOrder);
    EXPECT_FALSE(c->MultipleRectPacking);
    // Sheets a and b are still open, so the caption Sheet1 is in use when this document arrives.
    EXPECT_EQ(c->Name1.rfind("Sheet1_#", 0), 0u) << "a name that is already a tab caption gets a suffix";
    PSheet d =
        Read(withOption({{"ComparisonOrder", "rtMultipleCandidates"}, {"ConvergenceJudgmentTime", "0"}}));
    EXPECT_FALSE(d->MultipleRectPacking) << "with convergence 0 the new sheet's mode stays";
    PSheet e = Read(withOption({{"TabColor", "clRed"}, {"PartsColorListType", "7"}, {"Precision", "0.01"}}));
    // Red sits in the lowest byte of a colour value; the list type 7 falls back to 0, and a
    // precision of 0.01 means 2 decimals.
    EXPECT_EQ(e->Color, 0x0000FF);
    EXPECT_EQ(Host.ColorListType, 0);
    EXPECT_EQ(e->Options.Precision, 2);
    PSheet f = Read(withOption({{"Problem", "1D"}, {"TopTrimSize", "7"}, {"LeftTrimSize", "4"}}));
    EXPECT_TRUE(f->Options.LineMode);
    EXPECT_EQ(f->Options.LeftTrimSize, 4);
    EXPECT_EQ(f->StrTopTrimSize, "") << "a 1D sheet takes only the left and right trims";
    // The priority is given in lower case, so its name has to be matched without regard to case.
    PSheet g = Read(withOption({{"Problem", "1D"},
                                {"EdgeProcessing", "true"},
                                {"ProcessingCost", "2.5"},
                                {"LengthsChangeAfterProcessing", "-2"},
                                {"ProcessedPartLength", "7"},
                                {"PlacementPriority1D", "lrremnants"}}));
    EXPECT_TRUE(g->Options.EdgeProcessing);
    EXPECT_EQ(g->Options.ProcessingCost, 2.5);
    EXPECT_EQ(g->Options.LengthsChangeAfterProcessing, -2);
    EXPECT_EQ(g->StrLengthsChangeAfterProcessing, "-2");
    EXPECT_EQ(g->Options.ProcessedPartLength, 7);
    EXPECT_EQ(g->Options.PlacementPriority1D, lrRemnants);
    PSheet h = Read(withOption({{"EdgeProcessing", "true"}}));
    EXPECT_FALSE(h->Options.EdgeProcessing) << "a 2D sheet has no end processing";

    // A newer document is read all the same, after a notice (none under "Run").
    pugi::xml_document newer;
    newer.load_string(good.c_str());
    // This version makes the reader show its notice, yet the lists must still arrive.
    newer.document_element().attribute("FileTypeVersion") = "3.9";
    std::ostringstream out;
    newer.save(out, "", pugi::format_raw);
    Host.Messages.clear();
    PSheet n = Read(out.str());
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_EQ(Host.Messages[0].second, TMessageIcon::Information);
    EXPECT_EQ(n->PartsGridData.size(), 2u);
    // The count of 1 checked afterwards is the message from the interactive read; the second read
    // added none.
    Shell.Run = true;
    Read(out.str());
    Shell.Run = false;
    EXPECT_EQ(Host.Messages.size(), 1u);
}

TEST_F(SheetDocumentTest, OneDimensionalSheetKeepsBothResults) {
    PSheet s = Make1D();
    ASSERT_EQ(s->Options.Parts.size(), 2u);
    Host.Counts.SumPanelSawCount = 0;
    // The shown result has one layout used on 2 bars, which makes the sum 2; the second result
    // does not count.
    EXPECT_EQ(GetSumPanelSawCount(s), 2);
    const std::string first = Save(s);
    // The shown result goes into the main list, so its own element name must be absent; the other
    // result is the one stored under its name.
    EXPECT_NE(first.find("<RemnantsLengthPriorityPanelSawList"), std::string::npos);
    EXPECT_EQ(first.find("<ProcessNumberPriorityPanelSawList"), std::string::npos);
    FreeAll();
    PSheet back = Read(first);
    ASSERT_TRUE(back->RectPacking);
    EXPECT_EQ(back->ProcessNumberPriorityRP.get(), back->RectPacking);
    ASSERT_TRUE(back->RemnantsLengthPriorityRP);
    EXPECT_TRUE(back->RemnantsLengthPriorityRP->Check());
    EXPECT_EQ(WithoutVersions(Save(back)), WithoutVersions(first));

    // Shown: the longest-remnants result; the other one is stored beside it.
    back->Options.PlacementPriority1D = lrRemnants;
    back->RectPacking = back->RemnantsLengthPriorityRP.get();
    const std::string second = Save(back);
    EXPECT_NE(second.find("<ProcessNumberPriorityPanelSawList"), std::string::npos);
    FreeAll();
    PSheet again = Read(second);
    ASSERT_TRUE(again->RectPacking);
    EXPECT_EQ(again->RemnantsLengthPriorityRP.get(), again->RectPacking);
    ASSERT_TRUE(again->ProcessNumberPriorityRP);
    EXPECT_NE(again->ProcessNumberPriorityRP.get(), again->RectPacking);
    EXPECT_EQ(again->ProcessNumberPriorityRP->PanelSawList.size(), 1u);
}

// Damaged copies of documents with results: the reader refuses them or reads what it can, never
// crashes, and every result it keeps passes its verification and can be written again.
TEST_F(SheetDocumentTest, DamagedDocumentsNeverBreakTheReader) {
    std::vector<std::string> documents;
    {
        PSheet s = Make2D();
        SetCandidates(s, 2, 1);
        // Reading with the lower right corner makes the loader mirror the 2D trees, so Check also
        // covers turned results.
        Shell.Options.PartsAlignment2DIndex = paLowerRight;
        documents.push_back(Save(s));
        documents.push_back(Save(Make1D()));
    }
    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    test::TMutator mutate(20261219);
    int kept = 0;
    for (int round = 0; round < 400; ++round) {
        // Even rounds damage the 2D document and odd rounds the 1D one, 200 each.
        const std::string& original = documents[static_cast<std::size_t>(round) % documents.size()];
        const std::string doc = mutate.Any(original, true);
        FreeAll();
        PSheet s = NewActiveSheet();
        try {
            LoadFromXML(Host, std::string_view(doc), s);
        } catch (const std::exception&) {
            // A refusal is a valid outcome; a crash or a thrown object of another type would fail
            // the test.
            continue;
        }
        std::vector<TRectPacking*> results = s->Results();
        // The shown result is added in case the list does not hold it. It may be null, and if it
        // is in the list it is checked and counted twice.
        results.push_back(s->RectPacking);
        for (const TRectPacking* r : results) {
            if (r) {
                ASSERT_TRUE(r->Check()) << "round " << round;
                ++kept;
            }
        }
        EXPECT_FALSE(SaveToXML(Host, s->TabIndex).empty()) << "round " << round;
    }
    Shell.Options.PartsAlignment2DIndex = paUpperLeft;
    EXPECT_GT(kept, 0) << "some damage leaves the results readable";
}

TEST_F(SheetDocumentTest, DocumentFilesAreWrittenWholeAndReadBounded) {
    test::TTempFolder dir;
    PSheet s = Make2D();
    SaveToXML(Host, dir / "sheet.xml", s->TabIndex);
    EXPECT_EQ(test::TTempFolder::Slurp(dir / "sheet.xml"), Save(s));
    // One entry means that no temporary file stays behind after the write.
    EXPECT_EQ(dir.EntryCount(), 1u);
    PSheet back = NewActiveSheet();
    LoadFromXML(Host, dir / "sheet.xml", back);
    EXPECT_EQ(back->PartsGridData, s->PartsGridData);
    EXPECT_THROW(LoadFromXML(Host, dir / "missing.xml", NewActiveSheet()), ESheetDocumentError);

    // The failure of a file that cannot be read names the file.
    test::TTempFolder::Spit(dir / "other.xml", "<?xml version=\"1.0\"?><Other/>");
    test::TTempFolder::Spit(dir / "broken.xml", "<Tavelmorin><Option");
    for (const char* name : {"missing.xml", "other.xml", "broken.xml"}) {
        try {
            LoadFromXML(Host, dir / name, NewActiveSheet());
            ADD_FAILURE() << name << " was read";
        } catch (const ESheetDocumentError& e) {
            EXPECT_NE(std::string(e.what()).find((dir / name).string()), std::string::npos) << e.what();
        }
    }
}

TEST_F(SheetDocumentTest, ProjectContainerRoundTripsThroughTheSheetBook) {
    test::TTempFolder dir;
    PSheet a = Make2D();
    a->SetSingleResult(Result2D(a->Options));
    // A second sheet without a result, so the load has to keep the two cases apart.
    Make2D();
    Book->SetTabCaption(1, Book->Tabs()[0].Caption); // two tabs of one caption
    TSheetBookContainerHost container(Host);
    SaveToFile(container, dir / "p.tvmx");
    // Taken before FreeAll, which ends the sheet it is made from.
    const std::string firstDoc = WithoutVersions(Save(Book->Tabs()[0].Sheet));
    FreeAll();
    ASSERT_TRUE(LoadFromZipFile(container, dir / "p.tvmx"));
    ASSERT_EQ(Book->Tabs().size(), 2u);
    EXPECT_TRUE(Book->Tabs()[0].Sheet->RectPacking);
    EXPECT_FALSE(Book->Tabs()[1].Sheet->RectPacking);
    EXPECT_EQ(Book->Tabs()[1].Sheet->TabIndex, 1);
    EXPECT_EQ(WithoutVersions(Save(Book->Tabs()[0].Sheet)), firstDoc);
    // One layout with count 1 in the first sheet and none in the second.
    EXPECT_EQ(Host.Counts.SumPanelSawCount, 1);
    EXPECT_EQ(GetTotalSumPanelSawCount(*Book), 1);

    // A container holding one broken sheet: the good sheet stays with its result, the failure is told.
    const std::string good = Save(Book->Tabs()[0].Sheet);
    // The good sheet stands first and the second entry has a root of another name, so the loader
    // must keep what it has read and still return false.
    test::TTempFolder::Spit(dir / "bad.tvmx", BuildZipArchive({{"a.xml", good}, {"b.xml", "<Other/>"}}));
    FreeAll();
    EXPECT_FALSE(LoadFromZipFile(container, dir / "bad.tvmx"));
    ASSERT_EQ(Book->Tabs().size(), 1u);
    EXPECT_TRUE(Book->Tabs()[0].Sheet->RectPacking);
    EXPECT_EQ(Book->ActiveSheet, Book->Tabs()[0].Sheet);
    ASSERT_EQ(Host.Messages.size(), 1u);
    EXPECT_NE(Host.Messages[0].first.find("bad.tvmx"), std::string::npos);
    EXPECT_EQ(Host.Messages[0].second, TMessageIcon::Error);

    Shell.Run = true;
    FreeAll();
    EXPECT_FALSE(LoadFromZipFile(container, dir / "bad.tvmx"));
    Shell.Run = false;
    // The message count below stays at 1, the one from the interactive load.
    EXPECT_EQ(Shell.LastCode, 100) << "under Run the failure is an exit code";
    EXPECT_EQ(Host.Messages.size(), 1u);
}

// The stored layout's lengths carry the decimals of the sheet's precision, as the result files do.
TEST_F(SheetDocumentTest, StoredLengthsKeepTheDecimalsOfThePrecision) {
    PSheet s = Make2D();
    // The precision has to be set before Result2D, which takes the options. A bare 6 in the
    // document would mean that the decimals of 6.03 were cut.
    s->Options.Precision = 2; // the cut at 603 units lies at 6.03
    s->SetSingleResult(Result2D(s->Options));
    const std::string doc = Save(s);
    EXPECT_NE(doc.find("\"6.03\""), std::string::npos) << doc;
    EXPECT_EQ(doc.find("\"6\""), std::string::npos) << doc;
}

// Each sheet read writes the options; the store is saved once, when the container goes.
TEST_F(SheetDocumentTest, OpeningAProjectSavesTheSettingsOnceAtTheEnd) {
    test::TTempFolder dir;
    for (int i = 0; i < 3; ++i)
        Make2D();
    {
        // The scope ends this container host before the store file is read for comparison, so its
        // own closing save cannot disturb the check.
        TSheetBookContainerHost container(Host);
        SaveToFile(container, dir / "p.tvmx");
    }
    FreeAll();
    TSettingsIniFile& ri = Book->RI;
    ri.WriteInteger(QStringLiteral("Probe"), QStringLiteral("Sheet"), -1);
    const auto storeFile = FsPath(ri.Store().FileName());
    const std::string before = test::TTempFolder::Slurp(storeFile);
    int writes = 0;
    Host.OnWriteOptionSettings = [&] {
        // Writes 0, 1 and 2 in turn; each value goes to the store in memory while the file must
        // still be the old one.
        ri.WriteInteger(QStringLiteral("Probe"), QStringLiteral("Sheet"), writes++);
        EXPECT_EQ(test::TTempFolder::Slurp(storeFile), before);
    };
    {
        TSheetBookContainerHost container(Host);
        ASSERT_TRUE(LoadFromZipFile(container, dir / "p.tvmx"));
        // The last value is already visible in memory while the container host lives; the file
        // changes when it is destroyed.
        EXPECT_EQ(ri.ReadInteger(QStringLiteral("Probe"), QStringLiteral("Sheet"), -1), 2);
    }
    // The callback refers to locals of this test, so it is removed before they go.
    Host.OnWriteOptionSettings = nullptr;
    EXPECT_EQ(writes, 3);
    // A new object over the same folder reads what is on disk, not the values held in memory.
    EXPECT_EQ(TSettingsIniFile(ri.Store().Folder())
                  .ReadInteger(QStringLiteral("Probe"), QStringLiteral("Sheet"), -1),
              2);
    EXPECT_NE(test::TTempFolder::Slurp(storeFile), before);
}

// Damaged copies of a container: reported or read, never a crash; the file stays as it was, a tab is
// always left, and every result kept passes its verification.
TEST_F(SheetDocumentTest, DamagedContainersNeverBreakTheReader) {
    test::TTempFolder dir;
    PSheet a = Make2D();
    a->SetSingleResult(Result2D(a->Options));
    Make1D();
    TSheetBookContainerHost container(Host);
    SaveToFile(container, dir / "good.tvmx");
    const std::string good = test::TTempFolder::Slurp(dir / "good.tvmx");
    test::TMutator mutate(1219);
    for (int round = 0; round < 150; ++round) {
        const std::string bytes = mutate.Any(good, false);
        const auto file = dir / "damaged.tvmx";
        test::TTempFolder::Spit(file, bytes);
        FreeAll();
        // The return value is left aside, since either outcome is allowed; what counts is the
        // state of the book and the file.
        LoadFromZipFile(container, file);
        ASSERT_FALSE(Book->Tabs().empty()) << "round " << round;
        for (const TSheetTab& tab : Book->Tabs()) {
            if (tab.Sheet && tab.Sheet->RectPacking) {
                ASSERT_TRUE(tab.Sheet->RectPacking->Check()) << "round " << round;
            }
        }
        ASSERT_EQ(test::TTempFolder::Slurp(file), bytes);
    }
}

// The program's page setup and colour list as the blocks of sheet documents.
class PrintBlocksTest : public SheetDocumentTest {
protected:
    // The order of declaration matters here: RI needs the folder, and Blocks is built from the
    // three members before it.
    QTemporaryDir Dir;
    TSettingsIniFile RI{Dir.path()};
    TPrintSetUpModel PrintSetUp;
    TPartsColorListModel Colors;
    TPrintDocumentBlocks Blocks{PrintSetUp, Colors, RI};

    PrintBlocksTest() {
        Host.Blocks = &Blocks;
        Colors.SetDefaultSource({}, {});
        Colors.Assign(BuiltInColorList());
    }
    static TDocumentElement Element(std::string name,
                                    std::vector<std::pair<std::string, std::string>> attributes,
                                    std::vector<TDocumentElement> children = {}) {
        return {std::move(name), std::move(attributes), std::move(children), {}};
    }
};

TEST_F(PrintBlocksTest, PageSetupAndColoursRoundTripThroughADocument) {
    // The unit changes first, so the lengths that follow are in inches; 0.75 is the 19.05 mm found
    // in the store at the end.
    PrintSetUp.ChangeUnit(1);
    PrintSetUp.SetLength(plTopMargin, 0.75);
    PrintSetUp.SetLength(plBetweenColumn, 0.25);
    PrintSetUp.SetColumnNumber(3);
    PrintSetUp.FixedRatio = true;
    PrintSetUp.PartsListPrint = false;
    PrintSetUp.MemoPrint = true;
    PrintSetUp.PrintSizeRemnantes = true;
    PrintSetUp.SetFigureSpacing(5);
    PrintSetUp.SetListPartsInFigure1D(3);
    PrintSetUp.SetListPartsInFigure2D(0);
    PrintSetUp.HL = QStringLiteral("&f");
    PrintSetUp.FR = QStringLiteral("頁 &p");
    TPartsColorList list = BuiltInColorList();
    list[4].Style = bsDiagCross;
    list[5].Back = static_cast<TColor>(0xFF00000F); // button face, stored as the colour shown
    Colors.Assign(list);

    PSheet s = Make2D();
    s->PrintingTarget = false;
    s->SetSingleResult(Result2D(s->Options));
    const std::string doc = Save(s);
    EXPECT_NE(doc.find("PrintingTarget=\"False\" Unit=\"inch\" FixedRatio=\"true\""), std::string::npos);
    EXPECT_NE(doc.find("<Columns Number=\"3\" Between=\"0.25\""), std::string::npos);
    EXPECT_NE(doc.find("Style=\"bsDiagCross\""), std::string::npos);
    EXPECT_EQ(doc.find("clBtnFace"), std::string::npos) << "system colours are stored as concrete colours";

    FreeAll();
    TPrintSetUpModel saved = PrintSetUp;
    // Both models are emptied so that what is compared later can have come from the document
    // alone.
    PrintSetUp = TPrintSetUpModel();
    Colors.Clear();
    PSheet back = Read(doc);
    EXPECT_FALSE(back->PrintingTarget);
    EXPECT_EQ(PrintSetUp.Unit, 1);
    EXPECT_EQ(PrintSetUp.Lengths, saved.Lengths);
    EXPECT_EQ(PrintSetUp.ColumnNumber, 3);
    EXPECT_TRUE(PrintSetUp.FixedRatio && PrintSetUp.MemoPrint && PrintSetUp.PrintSizeRemnantes);
    EXPECT_FALSE(PrintSetUp.PartsListPrint);
    EXPECT_EQ(PrintSetUp.FigureSpacing, 5);
    EXPECT_EQ(PrintSetUp.ListPartsInFigure1D, 3);
    EXPECT_EQ(PrintSetUp.ListPartsInFigure2D, 0);
    EXPECT_EQ(PrintSetUp.HL, saved.HL);
    EXPECT_EQ(PrintSetUp.FR, saved.FR);
    EXPECT_EQ(PrintSetUp.FC, saved.FC);
    ASSERT_EQ(Colors.Count(), 14);
    EXPECT_EQ(Colors.Items()[4].Style, bsDiagCross);
    EXPECT_EQ(Colors.Items()[3].Back, 0x8080FF);
    EXPECT_EQ(Colors.Items()[5].Back & 0xFF000000, 0) << "a concrete colour";
    // Reading put the page setup into the store, lengths in millimetres.
    EXPECT_NEAR(RI.ReadFloat(QStringLiteral("Print"), QStringLiteral("TopMarginF"), 0), 19.05, 1e-9);
    EXPECT_EQ(RI.ReadInteger(QStringLiteral("Print"), QStringLiteral("Unit"), -1), 1);

    // A document without a result carries neither block: reading it resets the colours.
    FreeAll();
    // Five entries differ from the 14 of the built-in list, so the count shows that the reset took
    // place.
    Colors.Assign(TPartsColorList(5));
    PSheet plain = Make2D();
    const std::string noResult = Save(plain);
    EXPECT_EQ(noResult.find("<PrintSetUp"), std::string::npos);
    FreeAll();
    Read(noResult);
    EXPECT_EQ(Colors.Count(), 14);
}

TEST_F(PrintBlocksTest, ColourListsReadFromDocuments) {
    const auto colour = [](std::string back, std::string style) {
        return Element("PartsColor", {{"Back", back},
                                      {"BrushColor", "clWhite"},
                                      {"FontColor", "clBlack"},
                                      {"PenColor", "$00000000"},
                                      {"Style", style}});
    };
    // The list mixes a system colour, named ones and hexadecimal text, and bsclear is in lower
    // case; the unknown style in the last entry must not spoil the other three.
    const TDocumentElement good = Element("PartsColorList", {},
                                          {colour("clBtnFace", "bsBDiagonal"), colour("clWhite", "bsclear"),
                                           colour("$00FF0000", "bsDiagCross"), colour("clRed", "bsPlaid")});
    Blocks.ReadPartsColorList(&good);
    ASSERT_EQ(Colors.Count(), 4);
    EXPECT_EQ(Colors.Items()[0].Back, 0xF0F0F0) << "the platform's button face";
    EXPECT_EQ(Colors.Items()[1].Style, bsClear);
    EXPECT_EQ(Colors.Items()[2].Style, bsDiagCross);
    EXPECT_EQ(Colors.Items()[3].Style, bsClear) << "an unknown pattern gives no fill";

    struct Case {
        const char* name;
        TDocumentElement list;
    };
    TDocumentElement missingAttr = good;
    // Takes out Back, the first attribute of the second entry.
    missingAttr.Children[1].Attributes.erase(missingAttr.Children[1].Attributes.begin());
    const Case bad[] = {
        {"a colour that is no colour",
         Element("PartsColorList", {},
                 {colour("reddish", "bsClear"), colour("clRed", "bsClear"), colour("clRed", "bsClear")})},
        {"a missing colour", missingAttr},
        {"fewer than the three fixed looks", Element("PartsColorList", {}, {colour("clRed", "bsClear")})},
        {"no items", Element("PartsColorList", {})},
    };
    for (const Case& c : bad) {
        // Seven entries, so a list left as it was could be told from the 14 of the default.
        Colors.Assign(TPartsColorList(7));
        Blocks.ReadPartsColorList(&c.list);
        EXPECT_EQ(Colors.Count(), 14) << c.name;
    }
}

TEST_F(PrintBlocksTest, PageSetupValuesReadFromDocuments) {
    TSheet sheet;
    // Set while the unit is still millimetres. The change to inches turns 20 into 20 / 25.4 =
    // 0.787, kept as 0.79.
    PrintSetUp.SetLength(plLeftMargin, 20.0);
    // Inch without a Margin element: the margins stay (in inches now); a Top that does not
    // parse takes the unit default 0.4.
    const TDocumentElement inch = Element("PrintSetUp", {{"Unit", "INCH"}, {"ListPartsInFigure2D", "7"}},
                                          {Element("Columns", {{"Number", "0"}, {"Between", "0,5"}}),
                                           Element("Footer", {{"Left", "L"}, {"Right", "R"}})});
    Blocks.ReadPrintSetUp(&inch, sheet, {",", "."});
    EXPECT_TRUE(sheet.PrintingTarget) << "missing means printed";
    EXPECT_EQ(PrintSetUp.Unit, 1);
    EXPECT_DOUBLE_EQ(PrintSetUp.Length(plLeftMargin), 0.79) << "20 mm in inches";
    EXPECT_DOUBLE_EQ(PrintSetUp.Length(plBetweenColumn), 0.5) << "the document's decimal comma";
    EXPECT_EQ(PrintSetUp.ColumnNumber, 1) << "no columns is refused";
    // 7 is not accepted for the 2D list and gives -1; the missing 1D value gives 2.
    EXPECT_EQ(PrintSetUp.ListPartsInFigure2D, -1);
    EXPECT_EQ(PrintSetUp.ListPartsInFigure1D, 2);
    EXPECT_TRUE(PrintSetUp.FC.isEmpty()) << "a footer without Center has an empty centre";
    EXPECT_EQ(PrintSetUp.FL, QStringLiteral("L"));
    EXPECT_FALSE(PrintSetUp.PrintSizeRemnantes);

    // Back to millimetres, the first unit. Here a Top that does not parse and the absent Right
    // both become 10, and 7.25 is kept with one decimal as 7.3.
    const TDocumentElement mm =
        Element("PrintSetUp", {{"Unit", "cm"}, {"PrintingTarget", "False"}},
                {Element("Margin", {{"Top", "x"}, {"Bottom", "-3"}, {"Left", "7.25"}})});
    Blocks.ReadPrintSetUp(&mm, sheet, InvariantFormatSettings());
    EXPECT_FALSE(sheet.PrintingTarget);
    EXPECT_EQ(PrintSetUp.Unit, 0) << "an unknown unit is the first entry";
    EXPECT_DOUBLE_EQ(PrintSetUp.Length(plTopMargin), 10.0);
    EXPECT_DOUBLE_EQ(PrintSetUp.Length(plBottomMargin), 0.0) << "a negative margin is refused";
    EXPECT_DOUBLE_EQ(PrintSetUp.Length(plLeftMargin), 7.3);
    EXPECT_DOUBLE_EQ(PrintSetUp.Length(plRightMargin), 10.0) << "a missing margin takes the unit default";

    // Without the block nothing changes.
    const TPrintSetUpModel before = PrintSetUp;
    // The opposite of what the last block gave, so a leftover value would be noticed.
    sheet.PrintingTarget = true;
    Blocks.ReadPrintSetUp(nullptr, sheet, InvariantFormatSettings());
    EXPECT_TRUE(sheet.PrintingTarget);
    EXPECT_EQ(PrintSetUp.Lengths, before.Lengths);
}

} // namespace
} // namespace tvm::testing
