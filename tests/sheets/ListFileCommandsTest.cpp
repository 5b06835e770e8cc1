#include "SheetFixture.h"
#include "TempFolder.h"
#include "sheets/ListFiles.h"

#include <QDir>
#include <QFile>

namespace tvm::testing {
namespace {

class ListFileCommandsTest : public SheetBookTest {
protected:
    ListFileCommandsTest() : Files(*Book, *Ini) {
        Sheet = AddSheet();
        Sheet->Options.Precision = 0;
        Activate(Sheet);
        TGridModel& g = Parts().Grid;
        g.SetRowCount(3);
        const TDataItemColNum& m = Parts().DataItemColNum;
        g.SetCell(m.colDescription[0], 0, "Door, \"left\"");
        g.SetCell(m.colSizeX, 0, "600");
        g.SetCell(m.colSizeY, 0, "400");
        g.SetCell(m.colDescription[0], 2, "ドア\r\n2");
        g.SetCell(m.colSizeX, 2, "500");
    }
    TBoardSizeSetModel& Parts() { return Book->PartsBoardSizeSetFrame; }
    QString Path(const char* name) { return QString::fromStdString((Dir / name).string()); }

    tvm::test::TTempFolder Dir;
    TListFileCommands Files;
    PSheet Sheet = nullptr;
};

TEST_F(ListFileCommandsTest, ExportAndImportGiveTheSameRowsInEveryEncoding) {
    const TGridModel before = Parts().Grid;
    struct TCase {
        int Export;
        int Import;
        std::string Start; // the first bytes of the file
    };
    const TCase cases[] = {
        {0, 0, "\"Door"},    {2, 6, "\xFF\xFE"}, {3, 6, "\xFE\xFF"}, {4, 6, "\xEF\xBB\xBF\"Door"},
        {5, 5, "+ACI-Door"},
    };
    for (const TCase& c : cases) {
        const QString file = Path("list.csv");
        Files.ExportList(Parts(), file, c.Export);
        const std::string bytes = tvm::test::TTempFolder::Slurp((Dir / "list.csv"));
        EXPECT_EQ(bytes.substr(0, c.Start.size()), c.Start) << c.Export;
        Parts().Clear();
        Files.ImportList(Parts(), file, c.Import);
        ASSERT_EQ(Parts().Grid.RowCount(), before.RowCount()) << c.Export;
        for (int r = 0; r < before.RowCount(); ++r)
            EXPECT_EQ(Parts().Grid.RowCells(r), before.RowCells(r)) << c.Export << " row " << r;
    }
    // UTF-8 with CR LF after every line and the quoted cells.
    Files.ExportList(Parts(), Path("utf8.csv"), 4);
    const std::string utf8 = tvm::test::TTempFolder::Slurp(Dir / "utf8.csv");
    EXPECT_NE(utf8.find("\"Door, \"\"left\"\"\",600,400"), std::string::npos);
    EXPECT_NE(utf8.find("\"ドア\r\n2\",500"), std::string::npos);
    EXPECT_EQ(utf8.substr(utf8.size() - 2), "\r\n");
    EXPECT_EQ(Ini->ReadInteger("SavedDir", "ExportEncoding", -1), 4);
    EXPECT_EQ(Ini->ReadString("SavedDir", "Parts", "").toStdString(), Dir.Path.string());
}

TEST_F(ListFileCommandsTest, ASCIIWritesQuestionMarksAndARefusalNamesTheCharacterAndRow) {
    // ASCII writes '?' for what it lacks, as every other text export does.
    Files.ExportList(Parts(), Path("ascii.csv"), 1);
    const std::string ascii = tvm::test::TTempFolder::Slurp(Dir / "ascii.csv");
    EXPECT_NE(ascii.find("\"??\r\n2\",500"), std::string::npos) << ascii;
    EXPECT_EQ(Ini->ReadInteger("SavedDir", "ExportEncoding", -1), 1);

    // A character that CP932 lacks, in the third row: refused, named with its row, nothing written.
    Ini->DeleteKey("SavedDir", "ExportEncoding");
    Parts().Grid.SetCell(Parts().DataItemColNum.colDescription[0], 2, "ドア😀");
    tvm::test::TTempFolder::Spit(Dir / "old.csv", "old");
    try {
        Files.ExportList(Parts(), Path("old.csv"), 0);
        ADD_FAILURE() << "an emoji was written in CP932";
    } catch (const std::exception& e) {
        const std::string text = e.what();
        for (const char* part : {"3 行目", "「😀」", "U+1F600", "Shift-Jis, ANSI"})
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    EXPECT_EQ(tvm::test::TTempFolder::Slurp(Dir / "old.csv"), "old");
    EXPECT_FALSE(Ini->ValueExists("SavedDir", "ExportEncoding"));
}

TEST_F(ListFileCommandsTest, AnImportMarksTheDocumentEdited) {
    Files.ExportList(Parts(), Path("a.csv"), 4);
    Book->SetEditedNoRectPackingFree(false);
    Files.ImportList(Parts(), Path("a.csv"), 6);
    EXPECT_TRUE(Book->Edited());
}

TEST_F(ListFileCommandsTest, AFailedImportChangesNothing) {
    tvm::test::TTempFolder::Spit(Dir / "quote.csv", "a,\"unterminated\r\n");
    tvm::test::TTempFolder::Spit(Dir / "bytes.csv", "a,\xff\xfe\xfd\r\n");
    QDir().mkpath(Path("folder.csv"));
    {
        QFile big(Path("big.csv"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kMaxImportFileBytes + 1));
    }
    const TGridModel before = Parts().Grid;
    Ini->WriteInteger("SavedDir", "ImportEncoding", 6);
    struct TCase {
        const char* File;
        int Encoding;
    };
    for (const TCase& c : {TCase{"quote.csv", 4}, TCase{"bytes.csv", 1}, TCase{"folder.csv", 6},
                           TCase{"missing.csv", 6}, TCase{"big.csv", 6}}) {
        EXPECT_ANY_THROW(Files.ImportList(Parts(), Path(c.File), c.Encoding)) << c.File;
        for (int r = 0; r < before.RowCount(); ++r)
            EXPECT_EQ(Parts().Grid.RowCells(r), before.RowCells(r)) << c.File;
        EXPECT_EQ(Ini->ReadInteger("SavedDir", "ImportEncoding", -1), 6) << c.File;
        EXPECT_FALSE(Ini->ValueExists("SavedDir", "Parts")) << c.File;
        EXPECT_FALSE(Book->Edited()) << c.File;
    }
}

TEST_F(ListFileCommandsTest, MemoRoundTripAndListNames) {
    Files.ExportMemo({"line 1", "二行目"}, Path("memo.txt"), 2);
    EXPECT_EQ(Files.ImportMemo(Path("memo.txt"), 6), std::vector<std::string>({"line 1", "二行目"}));
    EXPECT_EQ(Ini->ReadString("SavedDir", "Memo", "").toStdString(), Dir.Path.string());
    EXPECT_EQ(Files.SavedDirValue(Book->StockBoardSizeSetFrame), "Stock");
    EXPECT_EQ(Files.ListName(Book->CanNotArrangementSetFrame), "配置不可能部材");
}

} // namespace
} // namespace tvm::testing
