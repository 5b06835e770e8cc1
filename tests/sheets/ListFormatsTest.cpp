#include "sheets/ListFormats.h"

#include "sheets/ColumnRemap.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

using Cells = std::vector<std::string>;

TEST(GridRowText, WritesAndReadsBack) {
    struct Case {
        Cells cells;
        const char* line;
    };
    const Case cases[] = {
        {{"100", "200", "3"}, "100,200,3"},
        {{"a,b", "say \"hi\"", ""}, "\"a,b\",\"say \"\"hi\"\"\","},
        {{"12\"", "x"}, "\"12\"\"\",x"},
        {{"two\r\nlines", " spaced "}, "two\r\nlines, spaced "},
        {{"", "", ""}, ",,"},
        {{"日本語", "コメント"}, "日本語,コメント"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridRowJoin(c.cells), c.line);
        EXPECT_EQ(GridRowSplit(c.line), c.cells) << c.line;
    }
    EXPECT_TRUE(GridRowSplit("").empty());
    EXPECT_EQ(GridRowSplit("a,"), (Cells{"a", ""}));
}

TEST(CsvText, QuotesWhatNeedsIt) {
    EXPECT_EQ(CsvJoinRecord({"a", "b,c", "d\"e", "f\ng", "h\ri", ""}),
              "a,\"b,c\",\"d\"\"e\",\"f\ng\",\"h\ri\",");
    EXPECT_EQ(JoinCrLf({"a", "b"}), "a\r\nb\r\n");
}

TEST(CsvText, ParsesRecords) {
    struct Case {
        const char* text;
        std::vector<Cells> records;
    };
    const Case cases[] = {
        {"", {}},
        {"\r\n\r\n\n", {}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {",,\r\n", {{"", "", ""}}},
        {"\"x,y\",\"q\"\"q\"\r\n", {{"x,y", "q\"q"}}},
        {"\"l1\nl2\",\"m1\rm2\",\"n1\r\nn2\"\r\n", {{"l1\r\nl2", "m1\r\nm2", "n1\r\nn2"}}},
        {"12\",3\r\n", {{"12\"", "3"}}}, // an inch mark in an unquoted field is text
        {"a\"b\"c,d\n", {{"a\"b\"c", "d"}}},
        {"\"\"\n", {{""}}},
        {"日本語,\"カンマ,入り\"\r\n", {{"日本語", "カンマ,入り"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvParse(c.text), c.records) << c.text;
}

TEST(CsvText, UnterminatedQuoteIsAnError) {
    EXPECT_THROW(CsvParse("a,\"open\r\nb,c\r\n"), TListFormatError);
    EXPECT_THROW(CsvParse("\""), TListFormatError);
}

TEST(CsvText, SplitLines) {
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (Cells{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), (Cells{"a"}));
    EXPECT_EQ(SplitLines("\n\n"), (Cells{"", ""}));
    EXPECT_TRUE(SplitLines("").empty());
}

std::string Identity(std::string_view s) {
    return std::string(s);
}

TEST(LegacyListBlock, ReadsColumnsAndRefusesBrokenLengths) {
    const std::string block = WriteLegacyListBlock({"100\r\n200", "", "x"});
    const auto cols = ReadLegacyListBlock(block, 4, Identity);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[0], "100\r\n200");
    EXPECT_EQ(cols[1], "");
    EXPECT_EQ(cols[2], "x");
    EXPECT_FALSE(cols[3].has_value()); // block exhausted

    std::string longer = WriteLegacyListBlock({"abc"});
    longer.resize(longer.size() - 1);
    EXPECT_THROW(ReadLegacyListBlock(longer, 1, Identity), TListFormatError);

    std::string negative = WriteLegacyListBlock({"abc"});
    negative[3] = static_cast<char>(0x80);
    EXPECT_THROW(ReadLegacyListBlock(negative, 1, Identity), TListFormatError);

    const std::string partialHeader = WriteLegacyListBlock({"a"}) + std::string(5, '\0');
    const auto two = ReadLegacyListBlock(partialHeader, 2, Identity);
    EXPECT_EQ(two[0], "a");
    EXPECT_FALSE(two[1].has_value());
}

TEST(RemapRowColumns, MovesFieldsToTheirNewColumns) {
    TDataItemColNum oldMap;
    oldMap.colSizeX = 0;
    oldMap.colSizeY = 1;
    oldMap.colCount = 2;
    oldMap.colRotation = 3;
    oldMap.colDescription = {4};
    TDataItemColNum newMap;
    newMap.colSizeX = 0;
    newMap.colSizeY = 1;
    newMap.colCount = 2;
    newMap.colDescription = {3};
    std::vector<std::string> rows = {"100,200,3,1,A", "", "5,6"};
    RemapRowColumns(oldMap, newMap, &rows);
    EXPECT_EQ(rows, (Cells{"100,200,3,A", ",,,", "5,6,,"}));

    // More comment columns than before: the extra ones are empty; quoting is kept.
    TDataItemColNum wide = DefaultColumnMap(modeLine, 2);   // c0 c1 X N
    TDataItemColNum narrow = DefaultColumnMap(modeLine, 1); // c0 X N
    std::vector<std::string> lines = {"\"a,b\",10,2"};
    RemapRowColumns(narrow, wide, &lines);
    EXPECT_EQ(lines, (Cells{"\"a,b\",,10,2"}));

    TDataItemColNum empty;
    std::vector<std::string> gone = {"1,2"};
    RemapRowColumns(narrow, empty, &gone);
    EXPECT_TRUE(gone.empty());
    RemapRowColumns(narrow, wide, nullptr);
}

} // namespace
} // namespace tvm
