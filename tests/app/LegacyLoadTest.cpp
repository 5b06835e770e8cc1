#include "Mutations.h"
#include "SheetXmlFixture.h"
#include "TvmpFixture.h"
#include "platform/TextEncoding.h"
#include "sheets/ListFormats.h"

#include <gtest/gtest.h>

namespace tvm::testing {
namespace {

using test::ColumnRecord;
using test::TTvmpFixture;
using namespace std::string_literals;

std::string Cp932(const std::string& utf8) {
    return EncodeFromUtf8(utf8, TTextEncoding::Cp932);
}

class LegacyLoadTest : public SheetXmlTest {
protected:
    // Two parts rows and one stock row in the column order of the frames in use.
    TTvmpFixture Fixture(std::int32_t version) {
        TTvmpFixture fx;
        fx.Version = version;
        fx.Precision = 1;
        fx.OldKerf = 30;
        fx.NewKerf = 45;
        fx.Rotation = 2;
        fx.PartsRows = 2;
        fx.StocksRows = 1;
        fx.Parts = ColumnRecord(Cp932("部材A\r\n部材B")) + ColumnRecord("300\r\n100") +
                   ColumnRecord("200\r\n50") + ColumnRecord("2\r\n3");
        fx.Stocks =
            ColumnRecord(Cp932("合板")) + ColumnRecord("1800") + ColumnRecord("900") + ColumnRecord("5");
        fx.Memo = Cp932("メモ\r\n二行目");
        fx.ResultMarker = 1;
        fx.ExecutionTime = 4321;
        fx.Alignment = 2;
        fx.SmallSourcePriority = 7;
        return fx;
    }
    PSheet Load(const std::string& bytes) {
        PSheet s = NewActiveSheet();
        LoadFromTvmp(Host, std::string_view(bytes), s);
        return s;
    }
};

TEST_F(LegacyLoadTest, Version3FileGivesSheetSettingsListsAndMemo) {
    PSheet s = Load(Fixture(3).Build());
    EXPECT_EQ(s->Options.KerfSize, 30);
    EXPECT_EQ(s->StrKerfSize, "3");
    EXPECT_EQ(s->Options.Precision, 1);
    EXPECT_EQ(s->Options.MaxCutLength, 65000);
    EXPECT_EQ(s->StrMaxCutLength, "");
    EXPECT_EQ(s->RotateRadioGroupIndex, 2);
    EXPECT_EQ(s->Options.SmallSourcePriorityPoint, 7.0) << "taken as the number itself";
    ASSERT_EQ(s->PartsGridData.size(), 2u);
    EXPECT_EQ(GridRowSplit(s->PartsGridData[0])[0], "部材A");
    EXPECT_EQ(GridRowSplit(s->PartsGridData[1])[3], "3");
    EXPECT_EQ(GridRowSplit(s->StocksGridData[0])[0], "合板");
    EXPECT_EQ(s->Memo, (std::vector<std::string>{"メモ", "二行目"}));
    EXPECT_EQ(Book->SheetMemo, s->Memo);
    EXPECT_EQ(Host.Alignment2D, 2);
    EXPECT_EQ(Host.OptionApplies, 1);
    EXPECT_EQ(Host.ExecutionTime, 4321u);
    EXPECT_EQ(Host.ColorList, "TavelmorinColorList2");
    EXPECT_EQ(Host.PartsStyles, 1);
    EXPECT_GE(Host.OptionWrites, 1);
    EXPECT_EQ(s->Options.Parts.size(), 2u) << "the solver input was built";
    EXPECT_EQ(s->Name1, "Sheet2");
}

TEST_F(LegacyLoadTest, VersionsDifferInKerfLongestCutRotationAndColours) {
    struct Case {
        std::int32_t version;
        std::uint16_t maxCut;
        int kerf, maxCutValue;
        const char* maxCutText;
        const char* colours;
    };
    const Case cases[] = {
        {1, 0, 30, 65000, "", "default"},
        {6, 0, 45, 65000, "", "TavelmorinColorList2"},
        {7, 1200, 45, 65000, "", "TavelmorinColorList2"},
        {8, 0, 45, 65000, "", "TavelmorinColorList2"},
        {8, 1200, 45, 1200, "120", "TavelmorinColorList2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TTvmpFixture fx = Fixture(c.version);
        fx.MaxCut = c.maxCut;
        if (c.version >= 5) {
            fx.Parts.clear();
            fx.Stocks.clear();
            fx.Memo = "m\0e\0"s;
            fx.ResultMarker = 0; // no lists to solve: the colour list is still read
        }
        Host.ColorList.clear();
        PSheet s = Load(fx.Build());
        EXPECT_EQ(s->Options.KerfSize, c.kerf);
        EXPECT_EQ(s->Options.MaxCutLength, c.maxCutValue);
        EXPECT_EQ(s->StrMaxCutLength, c.maxCutText);
        EXPECT_EQ(Host.ColorList, c.colours);
        if (c.version >= 5) {
            EXPECT_EQ(s->Memo, (std::vector<std::string>{"me"})) << "UTF-16 memo";
        }
    }
}

TEST_F(LegacyLoadTest, RotationByteOfOldFilesFillsTheRotationColumn) {
    // Grid column 4 is the rotation column of the old layout; the parts list has it only when the
    // rotation is set per part. Files of versions 1 and 2 keep one setting for all parts in the header.
    struct Case {
        std::uint8_t rotation;
        int rotateIndex;
        const char* flag; // column 4 of every row, nullptr: no such column
    };
    const Case cases[] = {
        {0, 1, nullptr}, // no part may rotate
        {1, 0, nullptr}, // every part may rotate
        {2, 2, "0"},     // per part: the header's byte is not 1, so no part may
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.rotation});
        TTvmpFixture fx = Fixture(1);
        fx.Rotation = c.rotation;
        fx.Parts += ColumnRecord("1\r\n1");
        PSheet s = NewActiveSheet();
        s->RotateRadioGroupIndex = 2;
        s->DescriptionCount = 1;
        Host.SetBoardSizeSetFrameMode(s);
        LoadFromTvmp(Host, std::string_view(fx.Build()), s);
        EXPECT_EQ(s->RotateRadioGroupIndex, c.rotateIndex);
        ASSERT_EQ(s->PartsGridData.size(), 2u);
        for (const std::string& row : s->PartsGridData) {
            const std::vector<std::string> cells = GridRowSplit(row);
            if (c.flag) {
                ASSERT_EQ(cells.size(), 5u) << row;
                EXPECT_EQ(cells[4], c.flag) << row;
            } else {
                EXPECT_EQ(cells.size(), 4u) << row;
            }
            EXPECT_EQ(cells[1], row == s->PartsGridData[0] ? "300" : "100") << row;
        }
    }
}

TEST_F(LegacyLoadTest, BrokenFilesChangeNothing) {
    // The parts block holds its byte count, but its second column record claims more than the block.
    const auto BrokenColumnRecord = [&] {
        TTvmpFixture fx = Fixture(4);
        fx.Parts = ColumnRecord("300") + ColumnRecord("1234567890").substr(0, 12);
        return fx.Build();
    };
    // A part's text and the memo as given, in place of Shift-JIS texts (a lead byte without its trail).
    const auto WithTexts = [&](const std::string& part, const std::string& memo) {
        TTvmpFixture fx = Fixture(4);
        fx.Parts = ColumnRecord(part);
        fx.Memo = memo;
        return fx.Build();
    };
    const std::string good = Fixture(4).Build();
    TTvmpFixture v5 = Fixture(5);
    struct Case {
        const char* what;
        std::string bytes;
        int kind; // 0 abort, 1 read error, 2 unsupported
    };
    const Case cases[] = {
        {"wrong magic", "Travelling" + good.substr(10), 0},
        {"truncated in the parts", good.substr(0, TvmpHeaderSize + 20), 1},
        {"truncated in the memo", good.substr(0, good.size() - 30), 1},
        {"version 5 lists", v5.Build(), 2},
        {"column record past its block", BrokenColumnRecord(), 1},
        {"list text not Shift-JIS", WithTexts("\x81", "memo"), 1},
        {"memo not Shift-JIS", WithTexts("300", "memo\x81"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host.OptionApplies = 0;
        PSheet s = NewActiveSheet();
        const std::string name = s->Name1;
        try {
            LoadFromTvmp(Host, std::string_view(c.bytes), s);
            ADD_FAILURE() << "no failure";
        } catch (const ETvmpAbort&) {
            EXPECT_EQ(c.kind, 0);
        } catch (const ETvmpReadError&) {
            EXPECT_EQ(c.kind, 1);
        } catch (const ETvmpUnsupported&) {
            EXPECT_EQ(c.kind, 2);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected failure: " << e.what();
        }
        EXPECT_TRUE(s->PartsGridData.empty());
        EXPECT_EQ(Host.OptionApplies, 0) << "no program-wide setting changed";
    }
}

// The header's row count is bounded by what the block holds.
TEST_F(LegacyLoadTest, RowCountIsBounded) {
    TTvmpFixture fx = Fixture(4);
    fx.PartsRows = 0x7FFFFFFF;
    fx.Parts = ColumnRecord("a\r\nb");
    const std::size_t rows = Load(fx.Build())->PartsGridData.size();
    EXPECT_GE(rows, 2u);
    EXPECT_LE(rows, fx.Parts.size() + 1);
}

// Damaged copies of older project files: refused or read, never a crash.
TEST_F(LegacyLoadTest, DamagedFilesNeverBreakTheReader) {
    const std::string files[] = {Fixture(1).Build(), Fixture(4).Build(), Fixture(8).Build()};
    test::TMutator mutate(54);
    int read = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = mutate.Any(files[round % 3], false);
        Book->FreeAllSheets();
        PSheet s = NewActiveSheet();
        try {
            LoadFromTvmp(Host, std::string_view(bytes), s);
            ++read;
        } catch (const std::exception&) {
        }
        EXPECT_LE(s->PartsGridData.size(), bytes.size() + 1) << "round " << round;
    }
    EXPECT_GT(read, 0);
}

} // namespace
} // namespace tvm::testing
