#include "app/LegacyReader.h"

#include "TvmpFixture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace tvm {
namespace {

using namespace std::string_literals;

using test::ColumnRecord;
using test::TTvmpFixture;

TEST(LegacyReader, ReadsTheFieldsOfEachVersion) {
    struct Case {
        std::int32_t version;
        int kerf, maxCut, rotateIndex;
        bool colorList;
    };
    const Case cases[] = {
        {1, 30, 65000, 0, false}, {3, 30, 65000, 0, true},
        {6, 45, 65000, 0, true},  {7, 45, 65000, 0, true}, // offset 36 ignored before version 8
        {8, 45, 1200, 0, true},
    };
    for (const Case& c : cases) {
        TTvmpFixture fx;
        fx.Version = c.version;
        fx.OldKerf = 30;
        fx.NewKerf = 45;
        fx.MaxCut = 1200;
        fx.ExecutionTime = 777;
        fx.SmallSourcePriority = -3;
        fx.Alignment = 3;
        fx.PartsRows = 2;
        fx.StocksRows = 1;
        if (c.version < 5) {
            fx.Parts = ColumnRecord("100\r\n200") + ColumnRecord("50\r\n60");
            fx.Stocks = ColumnRecord("2440");
            fx.Memo = "memo line 1\r\nline 2";
        } else {
            fx.Memo = "m\0e\0"s; // UTF-16 LE
        }
        fx.ResultMarker = 5;
        const TTvmpFile f = ParseTvmp(fx.Build());
        SCOPED_TRACE(c.version);
        EXPECT_EQ(f.Header.Version, c.version);
        EXPECT_EQ(f.Header.KerfSize(), c.kerf);
        EXPECT_EQ(f.Header.MaxCutLength(), c.maxCut);
        EXPECT_EQ(f.Header.RotateRadioGroupIndex(), c.rotateIndex);
        EXPECT_EQ(f.Header.ExecutionTime, 777);
        EXPECT_EQ(f.Header.SmallSourcePriority, -3);
        EXPECT_EQ(f.Header.Alignment, 3);
        EXPECT_EQ(f.Header.PartsRowCount, 2);
        EXPECT_EQ(f.Header.StocksRowCount, 1);
        EXPECT_EQ(f.Header.Precision, 1);
        EXPECT_EQ(f.PartsBlock, fx.Parts) << "version 6 skips 4 bytes after the header";
        EXPECT_EQ(f.StocksBlock, fx.Stocks);
        EXPECT_EQ(f.MemoBlock, fx.Memo);
        EXPECT_EQ(f.ResultMarker, 5);
        EXPECT_EQ(f.HasColorList, c.colorList);
        EXPECT_EQ(f.ColorList, c.colorList ? fx.ColorList : "");
    }
}

TEST(LegacyReader, RotationByteMapsToTheSheetSetting) {
    const std::pair<std::uint8_t, int> cases[] = {{0, 1}, {1, 0}, {2, 2}, {3, -1}, {255, -1}};
    for (auto [byte, index] : cases) {
        TTvmpHeader h;
        h.Rotation = byte;
        EXPECT_EQ(h.RotateRadioGroupIndex(), index) << int(byte);
    }
}

TEST(LegacyReader, RefusesWrongMagicTruncationAndNewerLists) {
    TTvmpFixture fx;
    fx.Version = 4;
    fx.Parts = ColumnRecord("100");
    fx.Stocks = ColumnRecord("2440");
    fx.Memo = "memo";
    const std::string good = fx.Build();
    const std::size_t stockStart = TvmpHeaderSize + 8 + fx.Parts.size();

    EXPECT_THROW(ParseTvmp("tavelmorin" + good.substr(10)), ETvmpAbort);
    EXPECT_THROW(ParseTvmp("Tavelmori"), ETvmpAbort);
    EXPECT_THROW(ParseTvmp(""), ETvmpAbort);
    // Ends inside the parts block, inside the stock block, inside the memo block.
    for (std::size_t cut : {TvmpHeaderSize + 8 + 3, stockStart + 8 + 1, good.size() - 8 - 20 - 1})
        EXPECT_THROW(ParseTvmp(good.substr(0, cut)), ETvmpReadError) << cut;

    // A byte count far beyond the file (or negative) never allocates: refused or empty.
    std::string huge = good;
    const std::int64_t big = std::int64_t(1) << 62;
    std::memcpy(huge.data() + TvmpHeaderSize, &big, 8);
    EXPECT_THROW(ParseTvmp(huge), ETvmpReadError);
    std::string negative = good.substr(0, TvmpHeaderSize);
    TTvmpFixture::Put(negative, std::int64_t(-5));
    const TTvmpFile n = ParseTvmp(negative);
    EXPECT_TRUE(n.PartsBlock.empty());
    EXPECT_EQ(n.ResultMarker, 0) << "fields after the end read as 0";

    // A header cut short reads the fields it holds.
    const TTvmpFile shortHeader = ParseTvmp(good.substr(0, 14));
    EXPECT_EQ(shortHeader.Header.Version, 4);
    EXPECT_EQ(shortHeader.Header.PartsRowCount, 0);

    TTvmpFixture v5 = fx;
    v5.Version = 5;
    EXPECT_THROW(ParseTvmp(v5.Build()), ETvmpUnsupported);
    v5.Parts.clear();
    v5.Stocks.clear();
    EXPECT_NO_THROW(ParseTvmp(v5.Build())) << "a version 5 file without lists holds nothing undecodable";
}

} // namespace
} // namespace tvm
