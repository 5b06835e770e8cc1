/*
 * Checks part colours on their way from file bytes to a coloured result. Colour list files are
 * built byte by byte and go through ReadColorList, which gives either a list or a problem;
 * TPartsColorListModel then decides, by the way it is loaded, whether a problem keeps the current
 * list or brings in a default one. SetPartsStyle finally hands the looks of a list to the parts of
 * a result. It takes positions 0 to 2 for free space, uncoloured parts and selected parts, so part
 * colours start at 3.
 */
#include "results/PartsColorList.h"

#include "TempFolder.h"
#include "engine/RectPacking.h"
#include "engine/engine_fixtures.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

bool SameLook(const TPartsBrushStyle& a, const TPartsBrushStyle& b) {
    return a.Back == b.Back && a.BrushColor == b.BrushColor && a.FontColor == b.FontColor &&
           a.PenColor == b.PenColor && a.Style == b.Style;
}

std::string Int32Bytes(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A file of the given count followed by `records` records of 17 bytes.
std::string ListFile(std::uint32_t count, std::size_t records, std::size_t extraBytes = 0) {
    // The count and the records are independent so that a header can disagree with its data:
    // ListFile(4, 3, 9) announces four records but holds three, and 9 of the 17 bytes of a fourth.
    std::string s(ColorListMagic);
    s += Int32Bytes(count);
    for (std::size_t i = 0; i < records; ++i)
        s += Int32Bytes(0x010203) + Int32Bytes(1) + Int32Bytes(2) + Int32Bytes(3) + std::string(1, '\x06');
    s += std::string(extraBytes, 'x');
    return s;
}

TEST(ColorListFile, BuiltInListSavesAs262BytesAndReadsBack) {
    const TPartsColorList builtIn = BuiltInColorList();
    ASSERT_EQ(builtIn.size(), 14u);
    // 20 bytes of magic, 4 of count and 14 records of 17 bytes: 24 + 238 = 262.
    const std::string bytes = SaveColorList(builtIn);
    EXPECT_EQ(bytes.size(), 262u);
    EXPECT_EQ(bytes.substr(0, 20), "TavelmorinColorList2");
    EXPECT_EQ(bytes.substr(20, 4), Int32Bytes(14));
    // Record 3, light red: colours little-endian, then the style byte, no padding.
    EXPECT_EQ(bytes.substr(24 + 3 * 17, 17),
              Int32Bytes(0x8080FF) + Int32Bytes(0xFFFFFF) + Int32Bytes(0) + Int32Bytes(0) + "\x01");
    // The selected-part look keeps its system colours in the file.
    EXPECT_EQ(bytes.substr(24 + 2 * 17, 4), Int32Bytes(0xFF00001B));
    EXPECT_EQ(bytes[24 + 16], '\x05') << "free space is hatched backward diagonal";

    const TColorListRead back = ReadColorList(bytes);
    ASSERT_EQ(back.Problem, TColorListProblem::None);
    ASSERT_EQ(back.List.size(), builtIn.size());
    for (std::size_t i = 0; i < builtIn.size(); ++i)
        EXPECT_TRUE(SameLook(back.List[i], builtIn[i])) << i;
}

TEST(ColorListFile, BadFilesAreRecognised) {
    std::string older = ListFile(14, 14);
    older[19] = '1';
    std::string badStyle = ListFile(3, 3);
    badStyle[24 + 16] = '\x09';
    struct Case {
        const char* name;
        std::string bytes;
        TColorListProblem problem;
    };
    // A count of 2 fails although both records are there, and 2^31 taken as signed is negative, so
    // it counts as too few rather than too many. 2^31 - 1 is an acceptable count whose records
    // would need about 36.5 billion bytes, a size that does not fit 32 bits and must still compare
    // as larger than the file.
    const Case cases[] = {
        {"empty file", "", TColorListProblem::NotAColorList},
        {"foreign file", "PK\x03\x04 not a list at all, long enough", TColorListProblem::NotAColorList},
        {"short magic", "TavelmorinColor", TColorListProblem::NotAColorList},
        {"older format", older, TColorListProblem::OlderFormat},
        {"magic without count", std::string(ColorListMagic) + "\x03", TColorListProblem::Truncated},
        {"count 2", ListFile(2, 2), TColorListProblem::TooFewRecords},
        {"count 2^31 (negative)", ListFile(0x80000000u, 3), TColorListProblem::TooFewRecords},
        {"count 2^31 - 1", ListFile(0x7FFFFFFFu, 3), TColorListProblem::Truncated},
        {"truncated record", ListFile(4, 3, 9), TColorListProblem::Truncated},
    };
    for (const Case& c : cases) {
        const TColorListRead r = ReadColorList(c.bytes);
        EXPECT_EQ(r.Problem, c.problem) << c.name;
        EXPECT_TRUE(r.List.empty()) << c.name;
        EXPECT_FALSE(ColorListProblemText(c.problem).isEmpty()) << c.name;
    }
    // Bytes after the records are ignored; a style byte outside the styles reads as no fill.
    EXPECT_EQ(ReadColorList(ListFile(3, 3, 5)).List.size(), 3u);
    EXPECT_EQ(ReadColorList(badStyle).List[0].Style, bsClear);
    EXPECT_EQ(ReadColorList(ListFile(3, 3)).List[1].Style, bsCross);
}

class ColorListModelTest : public ::testing::Test {
protected:
    test::TTempFolder Dir;
    QStringList Reports;
    TColorListReport Report = [this](const QString& m) { Reports << m; };
    TPartsColorListModel Model;
    // Five entries, a size that neither the files of the model tests nor the built-in list has, so
    // a count of 5 shows that the list was kept.
    TPartsColorList Custom = ReadColorList(ListFile(5, 5)).List;

    QString Write(const std::string& name, const std::string& bytes) {
        test::TTempFolder::Spit(Dir / name, bytes);
        return QString::fromStdString((Dir / name).string());
    }
};

// No default source is set here, so the default list is the built-in one. A foreign file leaves
// the current list alone, while the other problems replace it. Reporting is separate from that
// choice: a count that is too small is reported, but an older format or a cut file is replaced
// silently.
TEST_F(ColorListModelTest, LoadingFollowsTheFileRules) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t listSize; // 5: the list stayed; 14: the default (built-in) list
        int reports;
    };
    std::string older = ListFile(3, 3);
    older[19] = '1';
    const Case cases[] = {
        {"good file", ListFile(4, 4), 4, 0},
        {"foreign file: reported, list kept", "hello, world, this is text", 5, 1},
        {"older format: default list", older, 14, 0},
        {"count 2: reported, default list", ListFile(2, 2), 14, 1},
        {"truncated: default list", ListFile(6, 2), 14, 0},
    };
    for (const Case& c : cases) {
        Model.Assign(Custom);
        Reports.clear();
        Model.LoadToStream(c.bytes, Report);
        EXPECT_EQ(Model.Count(), static_cast<int>(c.listSize)) << c.name;
        EXPECT_EQ(Reports.size(), c.reports) << c.name;
    }
}

TEST_F(ColorListModelTest, OpeningReportsEveryProblemAndKeepsTheList) {
    std::string older = ListFile(3, 3);
    older[19] = '1';
    for (const std::string& bad :
         {std::string(), older, ListFile(2, 2), ListFile(0x80000000u, 0), ListFile(9, 8)}) {
        Model.Assign(Custom);
        Reports.clear();
        // OpenFile is stricter than LoadToStream: older, short and cut files fail with one report
        // each, and no default list takes the place of the current one.
        EXPECT_FALSE(Model.OpenFile(bad, Report));
        EXPECT_EQ(Model.Count(), 5);
        EXPECT_EQ(Reports.size(), 1);
    }
    EXPECT_TRUE(Model.OpenFile(ListFile(7, 7), Report));
    EXPECT_EQ(Model.Count(), 7);
}

TEST_F(ColorListModelTest, DefaultListComesFromTheNamedFileThenTheFallbacksThenTheBuiltInList) {
    // The files differ in size, so the count tells which source was used: 4 for the named file, 6
    // for the fallback, 14 for the built-in list. Files that do not exist are passed over without
    // a report.
    const QString named = Write("mine.ColorList", ListFile(4, 4));
    const QString fallback = Write("Default.ColorList", ListFile(6, 6));
    const QString missing = QString::fromStdString((Dir / "gone.ColorList").string());

    Model.SetDefaultColor(named, {fallback}, Report);
    EXPECT_EQ(Model.Count(), 4);
    Model.SetDefaultColor(missing, {missing, fallback}, Report);
    EXPECT_EQ(Model.Count(), 6);
    Model.SetDefaultColor(missing, {missing}, Report);
    EXPECT_EQ(Model.Count(), 14);
    EXPECT_TRUE(Reports.isEmpty());

    // A default file of the older format gives the built-in list once (loading it must not ask
    // for the default list again, which would never end).
    std::string older = ListFile(3, 3);
    older[19] = '1';
    const QString olderFile = Write("old.ColorList", older);
    Model.SetDefaultSource(olderFile, {});
    Model.LoadToStream(older, Report);
    EXPECT_EQ(Model.Count(), 14);
    // A default file that is no colour list is reported and gives the built-in list.
    Model.SetDefaultColor(Write("text.ColorList", "plain text, no list"), {}, Report);
    EXPECT_EQ(Model.Count(), 14);
    // Reports has not been cleared in this test, so the single message comes from the text file
    // and the older file gave none.
    EXPECT_EQ(Reports.size(), 1);
    // Without a display the fixed looks take the plain system colours.
    EXPECT_EQ(Model.Items()[2].Back, 0xEAD1B9);
    EXPECT_EQ(Model.Items()[2].BrushColor, 0xFFFFFF);
    EXPECT_EQ(Model.Items()[3].Back, 0x8080FF);
}

TEST_F(ColorListModelTest, EditingKeepsTheThreeFixedLooks) {
    Model.Assign(BuiltInColorList());
    // Delete skips positions 0 to 2, so only 3, 4 and 5 go: 14 - 3 = 11, and the old entry 6 moves
    // to position 3.
    Model.Delete({0, 1, 2, 3, 4, 5});
    ASSERT_EQ(Model.Count(), 11);
    EXPECT_EQ(Model.Items()[3].Back, BuiltInColorList()[6].Back);
    EXPECT_EQ(Model.MoveUp(0), 0);
    EXPECT_EQ(Model.MoveDown(Model.Count() - 1), Model.Count() - 1);
    EXPECT_EQ(Model.MoveUp(3), 2);
    EXPECT_EQ(Model.Items()[2].Back, BuiltInColorList()[6].Back);
    EXPECT_FALSE(Model.Modify(11, {}));
    EXPECT_TRUE(Model.Modify(10, {1, 2, 3, 4, bsCross}));
    EXPECT_EQ(Model.Items()[10].Style, bsCross);
    Model.Add({5, 6, 7, 8, bsSolid});
    EXPECT_EQ(Model.Count(), 12);
}

TEST(SystemColors, PlainColoursOfTheSystemIndexes) {
    // A high byte of FF marks an index into the system colours, held in the low byte; a plain
    // colour passes unchanged. An index without a colour gives black.
    EXPECT_EQ(PlainSystemColor(static_cast<TColor>(0xFF00000F)), 0xF0F0F0); // button face
    EXPECT_EQ(PlainSystemColor(static_cast<TColor>(0xFF000005)), 0xFFFFFF); // window
    EXPECT_EQ(PlainSystemColor(0x123456), 0x123456);
    EXPECT_EQ(PlainSystemColor(static_cast<TColor>(0xFF0000FF)), 0x000000) << "no such index";
}

// ---- Colouring a result ----

struct ColouredResult {
    std::unique_ptr<TRectPacking> rp;
    explicit ColouredResult(std::vector<TBoard> parts) {
        TRectPackingOptions o;
        o.Parts = std::move(parts);
        o.Source = std::vector<TBoard>{test::Row(5000, 5000, 1)};
        rp = std::make_unique<TRectPacking>(o, TRectPackingThreadListDynArray{});
    }
    // The list position whose look part i has; -1 for none.
    int Position(std::size_t i, const TPartsColorList& list) const {
        // Position 0, the free-space look, is left out. The first match wins, so the result is
        // exact only for lists with distinct looks. A list cut short at its end keeps the same
        // positions, so the tests can go on searching the full one.
        for (std::size_t p = 1; p < list.size(); ++p)
            if (SameLook(rp->PartsBrushStyleList[i], list[p])) return static_cast<int>(p);
        return -1;
    }
};

// n part types, no two alike.
std::vector<TBoard> DistinctParts(int n) {
    // The first dimension falls from 3000 in steps of 100, so part 0 leads when larger parts go
    // first, and n can be 30 at most before it reaches zero. Area would not give this order: part
    // 1 has 2900 * 137 = 397300, part 0 only 300000.
    std::vector<TBoard> parts;
    for (int i = 0; i < n; ++i)
        parts.push_back(test::Row(3000 - 100 * i, 100 + 37 * i, 1, false));
    return parts;
}

TEST(SetPartsStyle, BySizeWithAndWithoutCirculation) {
    const TPartsColorList list = BuiltInColorList(); // 11 part colours
    ColouredResult r(DistinctParts(20));
    SetPartsStyle(*r.rp, list, pcmLargerFirst, false);
    EXPECT_TRUE(SameLook(r.rp->NotUsed, list[0]));
    EXPECT_TRUE(SameLook(r.rp->GeneralParts, list[1]));
    EXPECT_TRUE(SameLook(r.rp->SelectedParts, list[2]));
    ASSERT_EQ(r.rp->PartsBrushStyleList.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(r.Position(i, list), i < 11 ? static_cast<int>(3 + i) : 1) << i;
    SetPartsStyle(*r.rp, list, pcmLargerFirst, true);
    // Circulation starts again at 3 and passes over the fixed looks: 19 - 11 = 8, so part 19 gets
    // 3 + 8 = 11.
    EXPECT_EQ(r.Position(11, list), 3);
    EXPECT_EQ(r.Position(19, list), 11);

    // The ranking is reversed: part 19 comes first, part 9 is the eleventh and takes the last
    // colour at 13, and part 8 finds none left.
    SetPartsStyle(*r.rp, list, pcmSmallerFirst, false);
    EXPECT_EQ(r.Position(19, list), 3);
    EXPECT_EQ(r.Position(9, list), 13);
    EXPECT_EQ(r.Position(8, list), 1);
    SetPartsStyle(*r.rp, list, pcmSmallerFirst, true);
    EXPECT_EQ(r.Position(19, list), 3);
    EXPECT_EQ(r.Position(8, list), 3);

    SetPartsStyle(*r.rp, list, pcmNone, true);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(r.Position(i, list), 1);
    // Only the three fixed looks: every part stays uncoloured.
    const TPartsColorList fixedOnly(list.begin(), list.begin() + 3);
    // Circulation over no part colours at all: a remainder by the number of colours would divide
    // by zero here.
    SetPartsStyle(*r.rp, fixedOnly, pcmLargerFirst, true);
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(r.Position(i, list), 1);
}

TEST(SetPartsStyle, SimilarShapesPairTheMostAlikeParts) {
    const TPartsColorList list = BuiltInColorList();
    // Parts 0 and 1 are equal (score 1), part 2 is like neither, part 3 equals part 2 turned.
    std::vector<TBoard> parts = {test::Row(2000, 1000, 1, false), test::Row(2000, 1000, 1, false),
                                 test::Row(600, 300, 1, false), test::Row(300, 600, 1, true)};
    ColouredResult r(parts);
    SetPartsStyle(*r.rp, list, pcmSimilarShapes, false);
    // Pairs of score 1 come first: (0, 1) then (2, 3) — the may-rotate 300 x 600 is 600 x 300.
    EXPECT_EQ(r.Position(0, list), 3);
    EXPECT_EQ(r.Position(1, list), 4);
    EXPECT_EQ(r.Position(2, list), 5);
    EXPECT_EQ(r.Position(3, list), 6);

    // A part coloured by an earlier pair is not coloured again: with three equal parts the
    // pairs (0,1), (0,2), (1,2) hand out just three colours.
    ColouredResult three({test::Row(500, 500, 1), test::Row(500, 500, 1), test::Row(500, 500, 1)});
    SetPartsStyle(*three.rp, list, pcmSimilarShapes, false);
    EXPECT_EQ(three.Position(0, list), 3);
    EXPECT_EQ(three.Position(1, list), 4);
    EXPECT_EQ(three.Position(2, list), 5);

    // Without circulation colouring stops when the colours run out.
    const TPartsColorList twoColours(list.begin(), list.begin() + 5);
    // Five entries leave two part colours, at 3 and 4. The first pair uses both, so part 2 gets
    // the general look, or starts again at 3 with circulation.
    ColouredResult r2(parts);
    SetPartsStyle(*r2.rp, twoColours, pcmSimilarShapes, false);
    EXPECT_EQ(r2.Position(0, list), 3);
    EXPECT_EQ(r2.Position(1, list), 4);
    EXPECT_EQ(r2.Position(2, list), 1);
    SetPartsStyle(*r2.rp, twoColours, pcmSimilarShapes, true);
    EXPECT_EQ(r2.Position(2, list), 3);
}

TEST(SetPartsStyle, ManyPartTypesFinishAndStayInTheList) {
    // More pairs than the list keeps at once: the pair list is trimmed on the way.
    const TPartsColorList list = BuiltInColorList();
    std::vector<TBoard> parts;
    for (int i = 0; i < 400; ++i)
        parts.push_back(test::Row(1000 + (i % 7), 1000 - i, 1, false));
    // 400 types make 400 * 399 / 2 = 79800 pairs. The test pins no exact colours, only that some
    // part is coloured and that each look is found in the list; -1 from Position would mean a look
    // from elsewhere.
    ColouredResult r(parts);
    SetPartsStyle(*r.rp, list, pcmSimilarShapes, true);
    int coloured = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int p = r.Position(i, list);
        EXPECT_GE(p, 1);
        coloured += p >= 3;
    }
    EXPECT_GT(coloured, 0);
}

} // namespace
} // namespace tvm
