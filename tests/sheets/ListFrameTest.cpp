#include "SheetFixture.h"
#include "sheets/ListFiles.h"

#include <QFile>

namespace tvm::testing {
namespace {

using Lines = std::vector<std::string>;

class ListFrameTest : public SheetBookTest {
protected:
    ListFrameTest() {
        Sheet = AddSheet();
        Book->ActiveSheet = Sheet;
    }
    ~ListFrameTest() override { SetGlobalFormatSettings(InvariantFormatSettings()); }

    TBoardSizeSetModel& Parts() { return Book->PartsBoardSizeSetFrame; }
    TBoardSizeSetModel& Stock() { return Book->SourceBoardSizeSetFrame; }
    QString Path(const char* name) const { return Dir.filePath(QString::fromUtf8(name)); }

    PSheet Sheet;
};

TEST_F(ListFrameTest, ModeTakesTheStoredOrderOrTheDefault) {
    SetIni("ColumOrder\\DescriptionCount_1", "modeLine_PartsBoardSizeSetFrame",
           "colsizex, colDescription0 ,colCount");
    SetIni("ColumOrder\\DescriptionCount_1", "modeNoCheck_PartsBoardSizeSetFrame",
           "colDescription0,colSizeX,colSizeX");
    Parts().SetMode(modeLine);
    EXPECT_EQ(Parts().GetStrDataItemColNum(), "colSizeX,colDescription0,colCount");
    EXPECT_EQ(Parts().Grid.ColCount(), 3);
    Parts().SetMode(modeNoCheck);
    EXPECT_EQ(Parts().GetStrDataItemColNum(), "colDescription0,colSizeX,colSizeY,colCount");
    Parts().SetMode(modeOneSidedProcessing);
    EXPECT_TRUE(Parts().EdgeProcessing);
    Parts().SetMode(modeNone); // ignored
    EXPECT_EQ(Parts().Mode(), modeOneSidedProcessing);
}

TEST_F(ListFrameTest, CommentCountAddsAndRemovesColumnsWithTheirCells) {
    Parts().SetMode(modeLine); // c0 X N
    Parts().Grid.SetRowCells(0, {"a", "100", "2"});
    Parts().SetDescriptionCount(3);
    EXPECT_EQ(Parts().GetStrDataItemColNum(),
              "colDescription0,colDescription1,colDescription2,colSizeX,colCount");
    EXPECT_EQ(Parts().Grid.RowCells(0), (Lines{"a", "", "", "100", "2"}));
    EXPECT_EQ(Ini->ReadString(QStringLiteral("ColumOrder\\DescriptionCount_3"),
                              QStringLiteral("modeLine_PartsBoardSizeSetFrame"), QString()),
              QStringLiteral("colDescription0,colDescription1,colDescription2,colSizeX,colCount"));
    Parts().Grid.SetCell(2, 0, "third");
    EXPECT_TRUE(Parts().DataExistsColInRange(1, 2));
    EXPECT_FALSE(Parts().DataExistsColInRange(1, 1));
    Parts().SetDescriptionCount(1);
    EXPECT_EQ(Parts().Grid.RowCells(0), (Lines{"a", "100", "2"}));
    Parts().SetDescriptionCount(0); // ignored
    EXPECT_EQ(Parts().DescriptionCount(), 1);
}

TEST_F(ListFrameTest, GridRowTextRoundTrip) {
    Parts().SetMode(modeNoCheck); // c0 X Y N
    Parts().Grid.SetRowCount(3);
    Parts().Grid.SetRowCells(0, {"say \"hi\", now", "100", "200", "1"});
    Parts().Grid.SetRowCells(2, {"two\r\nlines", "1", "2", "3"});
    Lines text;
    Parts().Edited = true;
    Parts().SaveToStringList(&text);
    EXPECT_FALSE(Parts().Edited);
    EXPECT_EQ(text, (Lines{"\"say \"\"hi\"\", now\",100,200,1", ",,,", "two\r\nlines,1,2,3"}));

    TBoardSizeSetModel other("PartsBoardSizeSetFrame", Book.get());
    other.SetMode(modeNoCheck);
    other.UndoData = "x";
    other.LoadFromStringList(&text);
    EXPECT_EQ(other.Grid.RowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(other.Grid.RowCells(r), Parts().Grid.RowCells(r));
    EXPECT_TRUE(other.UndoData.empty());
    const Lines none;
    other.LoadFromStringList(&none); // an empty list changes nothing
    EXPECT_EQ(other.Grid.RowCount(), 3);
    other.LoadFromStringList(nullptr);
}

TEST_F(ListFrameTest, CsvImportNormalisesNumberCells) {
    Stock().SetMode(modeSource); // c0 X Y N $
    struct Case {
        const char* decimal;
        const char* thousands;
        const char* field;
        int col;
        const char* cell;
    };
    const Case cases[] = {
        {".", ",", "\"1,234.50\"", 1, "1234.5"},
        {".", ",", " 12 ", 1, "12"},
        {".", ",", "\"1,2\"", 1, "1,2"}, // not a thousands grouping: kept as typed
        {".", ",", "\"12,34,567\"", 4, "12,34,567"},
        {",", ".", "2.5", 1, "2.5"}, // must not become 25
        {",", ".", "\"1.234,5\"", 2, "1234,5"},
        {",", ".", "\"7,25\"", 4, "7,25"},
        {".", ",", "abc ", 1, "abc "},
        {".", ",", "\" 1,000 \"", 0, " 1,000 "}, // comment column untouched
    };
    for (const Case& c : cases) {
        SetGlobalFormatSettings({c.decimal, c.thousands});
        Lines fields(5);
        fields[static_cast<std::size_t>(c.col)] = c.field;
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i ? "," : "") + fields[i];
        Stock().ImportFromStringList({line}, -1);
        EXPECT_EQ(Stock().Grid.Cell(c.col, 0), c.cell) << c.field;
        EXPECT_EQ(Stock().Grid.RowObject(0), -1);
        EXPECT_TRUE(Stock().Edited);
    }
    SetGlobalFormatSettings({",", "."});
    EXPECT_TRUE(Stock().IsInvalidCell(1, "2.5"));
    Stock().Max2DXLength = 650000;
    EXPECT_FALSE(Stock().IsInvalidCell(1, "2,5"));
}

TEST_F(ListFrameTest, CsvImportRecordsAndErrors) {
    Parts().SetMode(modeLine); // c0 X N
    Parts().ImportFromStringList({"a,10,1,surplus", "", "\"multi", "line\",20", "b"}, -1);
    EXPECT_EQ(Parts().Grid.RowCount(), 3);
    EXPECT_EQ(Parts().Grid.RowCells(0), (Lines{"a", "10", "1"}));
    EXPECT_EQ(Parts().Grid.RowCells(1), (Lines{"multi\r\nline", "20", ""}));
    EXPECT_EQ(Parts().Grid.RowCells(2), (Lines{"b", "", ""}));

    Parts().ImportFromStringList({"", ""}, -1);
    EXPECT_EQ(Parts().Grid.RowCount(), 1);
    EXPECT_EQ(Parts().Grid.RowCells(0), (Lines{"", "", ""}));

    Parts().Grid.SetRowCells(0, {"keep", "1", "1"});
    Parts().Edited = false;
    EXPECT_THROW(Parts().ImportFromStringList({"x,\"open,1"}, -1), TListFormatError);
    EXPECT_EQ(Parts().Grid.RowCells(0), (Lines{"keep", "1", "1"}));
    EXPECT_FALSE(Parts().Edited);
}

TEST_F(ListFrameTest, CsvFilesRoundTripInEveryEncoding) {
    Parts().SetMode(modeNoCheck); // c0 X Y N
    struct Case {
        TTextEncoding encoding;
        bool japanese;
    };
    const Case cases[] = {
        {TTextEncoding::Ansi, true},    {TTextEncoding::Ascii, false}, {TTextEncoding::Utf16LE, true},
        {TTextEncoding::Utf16BE, true}, {TTextEncoding::Utf8, true},   {TTextEncoding::Utf7, true},
    };
    for (const Case& c : cases) {
        Parts().Grid.SetRowCount(4);
        Parts().Grid.SetRowCells(0, {c.japanese ? "部材ソ表" : "part", "100", "200", "1"});
        Parts().Grid.SetRowCells(1, {"a, \"quoted\" cell", "1.5", "2", "3"});
        Parts().Grid.SetRowCells(2, {"", "", "", ""});
        Parts().Grid.SetRowCells(3, {"line\nbreak", "7", "8", "9"});
        Lines csv;
        Parts().ExportToStringList(&csv);
        const QString file = Path("list.csv");
        WriteListFile(file, csv, c.encoding);
        std::vector<TTextEncoding> readers = {c.encoding};
        if (c.encoding == TTextEncoding::Utf16LE || c.encoding == TTextEncoding::Utf16BE ||
            c.encoding == TTextEncoding::Utf8)
            readers.push_back(TTextEncoding::ByBom);
        for (TTextEncoding reader : readers) {
            TBoardSizeSetModel back("PartsBoardSizeSetFrame", Book.get());
            back.SetMode(modeNoCheck);
            back.ImportFromStringList(ReadListFile(file, reader), -1);
            ASSERT_EQ(back.Grid.RowCount(), 4) << static_cast<int>(c.encoding);
            EXPECT_EQ(back.Grid.RowCells(0), Parts().Grid.RowCells(0));
            EXPECT_EQ(back.Grid.RowCells(1), Parts().Grid.RowCells(1));
            EXPECT_EQ(back.Grid.RowCells(2), Parts().Grid.RowCells(2));
            EXPECT_EQ(back.Grid.RowCells(3), (Lines{"line\r\nbreak", "7", "8", "9"}));
        }
    }
    Parts().Grid.SetRowCells(0, {"部材", "1", "1", "1"});
    Lines csv;
    Parts().ExportToStringList(&csv);
    // ASCII writes '?' for what it lacks.
    WriteListFile(Path("ascii.csv"), csv, TTextEncoding::Ascii);
    EXPECT_EQ(ReadListFile(Path("ascii.csv"), TTextEncoding::Ascii).front(), "??,1,1,1");
}

TEST_F(ListFrameTest, ReadsACp932File) {
    // "部材,"12"" 幅",3" and "ソ,1,2" in CP932, the second with the trail byte 0x5C.
    const char bytes[] = "\x95\x94\x8d\xde,\"12\"\" \x95\x9d\",3\r\n\x83\x5c,1,2\r\n";
    QFile f(Path("cp932.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes, sizeof bytes - 1);
    f.close();
    Parts().SetMode(modeLine);
    for (TTextEncoding e : {TTextEncoding::Ansi, TTextEncoding::ByBom}) {
        Parts().ImportFromStringList(ReadListFile(Path("cp932.csv"), e), -1);
        ASSERT_EQ(Parts().Grid.RowCount(), 2);
        EXPECT_EQ(Parts().Grid.RowCells(0), (Lines{"部材", "12\" 幅", "3"}));
        EXPECT_EQ(Parts().Grid.RowCells(1), (Lines{"ソ", "1", "2"}));
    }
    EXPECT_THROW(ReadListFile(Path("cp932.csv"), TTextEncoding::Utf8), ETextEncodingError);
}

TEST_F(ListFrameTest, LegacyListBlocks) {
    Parts().SetMode(modeLine); // c0 X N
    Parts().Grid.SetRowCount(2);
    Parts().Grid.SetRowCells(1, {"old", "old", "old"});
    Parts().UndoData = "u";
    const std::string cp932Block =
        WriteLegacyListBlock({"\x95\x94\x8d\xde\r\n\x83\x5c\r\nextra", "100\n200"});
    Parts().LoadFromStreamShiftJis(cp932Block);
    EXPECT_EQ(Parts().Grid.RowCells(0), (Lines{"部材", "100", ""}));
    EXPECT_EQ(Parts().Grid.RowCells(1), (Lines{"ソ", "200", "old"})); // the block has no third column
    EXPECT_TRUE(Parts().UndoData.empty());

    const std::string utf16 = EncodeFromUtf8("長さ\r\n5", TTextEncoding::Utf16LE);
    Parts().LoadFromStream(WriteLegacyListBlock({utf16}));
    EXPECT_EQ(Parts().Grid.Cell(0, 0), "長さ");
    EXPECT_EQ(Parts().Grid.Cell(0, 1), "5");

    std::string broken = WriteLegacyListBlock({"abc"});
    broken.pop_back();
    Parts().UndoData = "u";
    EXPECT_THROW(Parts().LoadFromStreamShiftJis(broken), TListFormatError);
    EXPECT_TRUE(Parts().UndoData.empty());
    EXPECT_EQ(Parts().Grid.Cell(0, 0), "長さ"); // unchanged
    EXPECT_THROW(Parts().LoadFromStream(WriteLegacyListBlock({"abc"})), TListFormatError);
}

TEST_F(ListFrameTest, ChangeFormatSettingsRewritesNumberCells) {
    Sheet->Options.LengthFormat = ftDecimals;
    Sheet->Options.Precision = 1;
    Stock().SetMode(modeSource);
    SetIni("ColumOrder\\DescriptionCount_1", "modeSource_SourceBoardSizeSetFrame",
           "colSizeX,colSizeY,colCount,colCost,colDescription0");
    Stock().SetMode(modeSource); // the width column is grid column 0
    Stock().Grid.SetRowCount(2);
    Stock().Grid.SetRowCells(0, {"1,5", "2,5", "3", "12,345", "1,5"});
    Stock().Grid.SetRowCells(1, {"abc", "", "", "x", ""});
    Stock().ChangeFormatSettings({",", "."}, {".", ","});
    EXPECT_EQ(Stock().Grid.RowCells(0), (Lines{"1.5", "2.5", "3", "12.345", "1,5"}));
    EXPECT_EQ(Stock().Grid.RowCells(1), (Lines{"abc", "", "", "x", ""}));
    Book->ActiveSheet = nullptr;
    Stock().ChangeFormatSettings({".", ","}, {",", "."});
    EXPECT_EQ(Stock().Grid.Cell(0, 0), "1.5");
}

TEST_F(ListFrameTest, InvalidCells) {
    Sheet->Options.Precision = 1;
    Parts().SetMode(modeCheck); // c0 X Y N R
    Parts().Max2DXLength = 650000;
    Parts().MaxYLength = 650000;
    struct Case {
        int col;
        const char* text;
        bool invalid;
    };
    const Case cases[] = {
        {1, "100.5", false}, {1, "100.55", true}, {1, "-1", true},          {1, "65001", true},
        {1, "", true},       {2, "65000", false}, {3, "4294967295", false}, {3, "4294967296", true},
        {3, "-1", true},     {3, "1.5", true},    {4, "whatever", false},   {0, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parts().IsInvalidCell(c.col, c.text), c.invalid) << c.col << " " << c.text;
    Stock().SetMode(modeSource);
    EXPECT_TRUE(Stock().IsInvalidCell(4, "-3"));
    EXPECT_FALSE(Stock().IsInvalidCell(4, "3.25"));
    TBoardSizeSetModel fresh("x", Book.get());
    EXPECT_TRUE(fresh.IsInvalidCell(0, "1"));
}

} // namespace
} // namespace tvm::testing

namespace tvm::testing {
namespace {

TEST_F(ListFrameTest, DraggedColumnTakesItsCells) {
    Parts().SetMode(modeNoCheck); // c0 X Y N
    Parts().Grid.SetRowCells(0, {"a", "100", "200", "3"});
    struct TCounter : IListLayoutObserver {
        int Rebuilt = 0;
        void ListLayoutChanged() override { ++Rebuilt; }
    } counter;
    const int& rebuilt = counter.Rebuilt;
    Parts().AddLayoutObserver(&counter);
    Parts().MoveColumn(0, 2);
    EXPECT_EQ(Parts().GetStrDataItemColNum(), "colSizeX,colSizeY,colDescription0,colCount");
    EXPECT_EQ(Parts().Grid.RowCells(0), (Lines{"100", "200", "a", "3"}));
    EXPECT_EQ(rebuilt, 1);
    Parts().StoreColumnOrder();
    EXPECT_EQ(Ini->ReadString(QStringLiteral("ColumOrder\\DescriptionCount_1"),
                              QStringLiteral("modeNoCheck_PartsBoardSizeSetFrame"), QString()),
              QStringLiteral("colSizeX,colSizeY,colDescription0,colCount"));
    Parts().MoveColumn(1, 1);
    EXPECT_EQ(rebuilt, 1);
    Parts().RemoveLayoutObserver(&counter);
}

TEST_F(ListFrameTest, OnlyAWholeLayoutOfTheColumnSetIsStored) {
    const QString section = QStringLiteral("ColumOrder\\DescriptionCount_1");
    const QString name = QStringLiteral("modeNoCheck_PartsBoardSizeSetFrame");
    const QString dragged = QStringLiteral("colSizeX,colSizeY,colDescription0,colCount");
    TDataItemColNum twice = DefaultColumnMap(modeNoCheck, 1);
    twice.colSizeY = twice.colSizeX;
    const struct {
        const char* Case;
        TDataItemColNum Map;
    } cases[] = {
        {"no map", TDataItemColNum{}},
        {"comments only", TDataItemColNum{{0}}},
        {"another column set", DefaultColumnMap(modeLine, 1)},
        {"another comment count", DefaultColumnMap(modeNoCheck, 2)},
        {"a column twice", twice},
    };
    for (const auto& c : cases) {
        SetIni("ColumOrder\\DescriptionCount_1", "modeNoCheck_PartsBoardSizeSetFrame", dragged);
        Parts().SetMode(modeNoCheck);
        ASSERT_EQ(Parts().GetStrDataItemColNum(), dragged.toStdString());
        Parts().SetColumnMap(c.Map);
        Parts().StoreColumnOrder();
        EXPECT_EQ(Ini->ReadString(section, name, QStringLiteral("<none>")).toStdString(),
                  dragged.toStdString())
            << c.Case;
    }
    // A whole layout is stored.
    Parts().SetColumnMap(DefaultColumnMap(modeNoCheck, 1));
    Parts().StoreColumnOrder();
    EXPECT_EQ(Ini->ReadString(section, name, QString()),
              QStringLiteral("colDescription0,colSizeX,colSizeY,colCount"));
}

TEST_F(ListFrameTest, HeaderCaptions) {
    Sheet->DescriptionCount = 2;
    Parts().SetDescriptionCount(2);
    Parts().HorizontalSize = "横";
    Parts().VerticalSize = "縦";
    Parts().SetMode(modeCheck);
    const std::vector<TColumnHeader> h = Parts().Headers(Sheet);
    std::vector<std::string> captions;
    for (const TColumnHeader& c : h)
        captions.push_back(c.Caption);
    EXPECT_EQ(captions, (Lines{"コメント 1", "コメント 2", "横", "縦", "枚数", "回転"}));
    EXPECT_EQ(h[0].Alignment, TCellAlignment::Left);
    EXPECT_FALSE(h[0].FixedWidth);
    EXPECT_EQ(h[5].Alignment, TCellAlignment::Centre);
    EXPECT_EQ(h[2].Alignment, TCellAlignment::Right);

    Stock().SetMode(modeLineSource);
    std::vector<std::string> line;
    for (const TColumnHeader& c : Stock().Headers(Sheet))
        line.push_back(c.Caption);
    EXPECT_EQ(line, (Lines{"コメント 1", "長さ", "本数", "単価"})); // the sheet has two comment columns
}

TEST_F(ListFrameTest, WidthRuleGivesTheCommentColumnWhatIsLeft) {
    Sheet->Options.Precision = 1;
    Parts().SetMode(modeLine); // c0 X N
    auto measure = [](const std::string& s) { return static_cast<int>(s.size()) * 7; };
    const std::vector<int> before = {100, 100, 100};
    EXPECT_EQ(Parts().ColumnWidths(before, 800, measure), before); // limits not set yet
    Parts().Max1DXLength = 1300000;
    Parts().Max2DXLength = 650000;
    Parts().MaxYLength = 650000;
    // 129999.7 is eight characters: ten 8s.
    const std::vector<int> w = Parts().ColumnWidths(before, 800, measure);
    EXPECT_EQ(w, (std::vector<int>{800 - 70 - 42, 70, 42}));
    EXPECT_EQ(Parts().ColumnWidths(before, 500, measure)[0], 500 - 70 - 42);
}

} // namespace
} // namespace tvm::testing
