/*
 * Runs the page setup dialog and the print preview against a settings file in a temporary folder,
 * a fake printer and hosts written here. In the first half the fixture itself is the dialog's
 * host, and Run opens the modal dialog, acts on it from inside its event loop and hands back the
 * result. The tests then compare what reached the stored values, the form's settings and the count
 * of change notices. In the second half a nested host supplies sheets and pages, and the tests
 * alter the fixture's fields between calls of PreViewDraw to see how the preview follows.
 */
#include "FakePrinter.h"
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "platform/Canvas.h"
#include "platform/SettingsStore.h"
#include "results/widgets/PrintPreViewForm.h"
#include "results/widgets/PrintSetUpForm.h"
#include "sheets/Sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tvm {
namespace {

const QString Print = QStringLiteral("Print");

// The fixture is both the dialog's host and, through Options, its source of command line options,
// so a test prepares a case by filling RI, SheetList and OptionValues before it builds the form.
class PrintSetUpFormTest : public ::testing::Test, public IPrintSetUpHost, public IPrintOptionHost {
protected:
    void SetUp() override { test::TestApplication(); }

    TSettingsIniFile* Store() override { return &RI; }
    IPrinter& ThePrinter() override { return Printer; }
    std::vector<TPrintSheetChoice> Sheets() override {
        // The last field tells whether the sheet has a result, so Sheet2 alone can be ticked. The
        // pointers lead into SheetList, which is how a tick made in the dialog shows up in
        // PrintingTarget.
        return std::vector<TPrintSheetChoice>{{"Sheet1", &SheetList[0], false},
                                              {"Sheet2", &SheetList[1], true},
                                              {"Sheet3", &SheetList[2], false}};
    }
    IPrintOptionHost& Options() override { return *this; }
    // Names are looked up in lower case, so keys put into OptionValues must be lower case too. An
    // option that was not given comes back as an empty string.
    QString Option(const QString& name) const override { return OptionValues.value(name.toLower()); }
    void AddExitCode(int) override {}
    bool Unattended() override { return false; }
    bool PrintSwitch() override { return false; }
    bool DebugMode() override { return false; }
    void Help(const QString&) override {}
    IMessageService& Messages() override { return Recorded; }
    QString MainFontName() override { return {}; }

    // The page setup's notices of new settings are counted.
    void CountChanges(TPrintSetUpForm& form) {
        // The lambda writes to the fixture's counter, which outlives the form because forms are
        // locals of the test body.
        QObject::connect(&form.SetUp(), &TPrintSetUp::Changed, [this] { ++Recomposed; });
    }

    // Shows the dialog, runs Act while it is open, and returns its result.
    int Run(TPrintSetUpForm& form, const std::function<void()>& act) {
        int result = -1;
        // exec blocks, so the work is queued first: a zero timer fires as soon as the dialog's own
        // event loop runs. The captures by reference stay valid because Run does not return before
        // exec does.
        QTimer::singleShot(0, &form, [&] {
            act();
            // Without this a dialog that stays open would hang the test. The code is 101, which
            // differs from both Accepted (1) and Rejected (0), so a test can tell a forced end
            // from a real one. A failed ASSERT inside act leaves just that lambda, and this line
            // still runs.
            if (form.isVisible()) form.done(QDialog::Accepted + 100); // still open: end the loop
        });
        result = form.exec();
        return result;
    }

    QTemporaryDir Dir;
    // RI takes its path from Dir, so it must be declared after it; it is also destroyed first,
    // while the folder still exists.
    TSettingsIniFile RI{Dir.path()};
    test::TFakePrinter Printer;
    test::TRecordingMessages Recorded;
    TSheet SheetList[3];
    QMap<QString, QString> OptionValues;
    int Recomposed = 0;
};

TEST_F(PrintSetUpFormTest, CancelEscAndTheCloseBoxKeepEverything) {
    RI.WriteInteger(Print, QStringLiteral("Unit"), 0);
    RI.WriteFloat(Print, QStringLiteral("TopMarginF"), 20);
    TPrintSetUpForm form(nullptr, *this);
    CountChanges(form);
    const auto leave = std::vector<std::function<void(TPrintSetUpForm&)>>{
        [](TPrintSetUpForm& f) { QTest::mouseClick(f.CancelButton, Qt::LeftButton); },
        [](TPrintSetUpForm& f) { QTest::keyClick(&f, Qt::Key_Escape); },
        [](TPrintSetUpForm& f) { f.close(); },
    };
    // One form serves the three ways of leaving, so a change that survived the first pass would
    // also be seen in the later ones.
    for (const auto& how : leave) {
        const int result = Run(form, [&] {
            form.UnitComboBox->setCurrentIndex(1);
            // The unit is switched to inches before the margin is entered. Had the 1.5 been kept,
            // the margin would read 38.1 mm instead of 20.
            form.UnitComboBoxChange();
            form.LengthBoxes[plTopMargin]->setValue(1.5);
            how(form);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(RI.ReadInteger(Print, QStringLiteral("Unit"), -1), 0);
        EXPECT_DOUBLE_EQ(RI.ReadFloat(Print, QStringLiteral("TopMarginF"), 0), 20.0);
        EXPECT_EQ(form.Settings().Unit, 0);
        EXPECT_DOUBLE_EQ(form.Settings().LengthMm(plTopMargin), 20.0);
    }
    EXPECT_EQ(Recomposed, 0);
}

TEST_F(PrintSetUpFormTest, OkStoresWhatWasChangedAndOnlyThat) {
    RI.WriteInteger(Print, QStringLiteral("Unit"), 1); // inches; every margin 13 mm
    TPrintSetUpForm form(nullptr, *this);
    CountChanges(form);
    const int result = Run(form, [&] {
        EXPECT_EQ(form.UnitComboBox->currentIndex(), 1);
        // The box shows 13 / 25.4 = 0.5118 rounded to 0.51. Converting that back would give 0.51 *
        // 25.4 = 12.954 mm, so a length the user did not touch must keep its millimetre value and
        // not be read from the box.
        EXPECT_DOUBLE_EQ(form.LengthBoxes[plTopMargin]->value(), 0.51);
        // This margin is really edited, so it is converted: 1.0 inch is stored as 25.4 mm.
        form.LengthBoxes[plLeftMargin]->setValue(1.0);
        form.HeaderFooterEdits[0]->setText(QStringLiteral("&f"));
        form.PrintSheetCheckListBox->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_DOUBLE_EQ(RI.ReadFloat(Print, QStringLiteral("TopMarginF"), 0), 13.0); // not 12.954
    EXPECT_DOUBLE_EQ(RI.ReadFloat(Print, QStringLiteral("LeftMarginF"), 0), 25.4);
    EXPECT_EQ(RI.ReadString(QStringLiteral("Print\\HeaderFooter"), QStringLiteral("HL"), {}),
              QStringLiteral("&f"));
    EXPECT_EQ(form.Settings().HL, QStringLiteral("&f"));
    EXPECT_TRUE(SheetList[1].PrintingTarget);
    // A margin, a header and a sheet tick were changed, yet OK sends a single notice.
    EXPECT_EQ(Recomposed, 1);
}

TEST_F(PrintSetUpFormTest, SheetListAndTheWarningWithoutASheet) {
    SheetList[0].PrintingTarget = true; // no result: shown unchecked and disabled
    SheetList[1].PrintingTarget = true;
    TPrintSetUpForm form(nullptr, *this);
    CountChanges(form);
    const int result = Run(form, [&] {
        QListWidget* list = form.PrintSheetCheckListBox;
        ASSERT_EQ(list->count(), 3);
        EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsEnabled);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(list->item(1)->flags() & Qt::ItemIsEnabled);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
        EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsEnabled);
        // This unticks the one sheet that could be printed, so OK has nothing to print. It still
        // stores the settings and the tick, but warns, keeps the dialog open and sends no change
        // notice.
        list->item(1)->setCheckState(Qt::Unchecked);
        form.FixedRatioCheckBox->setChecked(true);
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
        EXPECT_TRUE(form.isVisible()); // stays open
        EXPECT_EQ(form.PageControl->currentIndex(), 2);
    });
    // Run had to end the open dialog itself, so the result is its 101 and not Accepted.
    EXPECT_NE(result, QDialog::Accepted);
    EXPECT_EQ(Recorded.Shown(TMessageIcon::Warning),
              QStringList{QStringLiteral("少なくとも1つは印刷するシートをチェックしてください.")});
    EXPECT_TRUE(RI.ReadBool(Print, QStringLiteral("FixedRatio"), false)); // stored all the same
    EXPECT_FALSE(SheetList[1].PrintingTarget);
    EXPECT_TRUE(SheetList[0].PrintingTarget); // a sheet without result is left alone
    EXPECT_EQ(Recomposed, 0);
}

TEST_F(PrintSetUpFormTest, CommandLineOptionsShowButAreNotStored) {
    OptionValues.insert(QStringLiteral("/printunit="), QStringLiteral("inch"));
    OptionValues.insert(QStringLiteral("/printtopmargin="), QStringLiteral("1"));
    OptionValues.insert(QStringLiteral("/printcolumns="), QStringLiteral("3"));
    RI.WriteInteger(Print, QStringLiteral("Unit"), 0);
    // Building the form is enough to apply the options. The top margin of "1" is taken in the unit
    // given beside it, so it becomes 25.4 mm, while the file still holds unit 0 and gains no
    // margin or column entry.
    TPrintSetUpForm form(nullptr, *this);
    CountChanges(form);
    EXPECT_EQ(form.Settings().Unit, 1);
    EXPECT_DOUBLE_EQ(form.Settings().LengthMm(plTopMargin), 25.4);
    EXPECT_EQ(form.Settings().ColumnNumber, 3);
    EXPECT_EQ(RI.ReadInteger(Print, QStringLiteral("Unit"), -1), 0);
    EXPECT_FALSE(RI.ValueExists(Print, QStringLiteral("TopMarginF")));
    EXPECT_FALSE(RI.ValueExists(Print, QStringLiteral("ColumnNumber")));
}

TEST_F(PrintSetUpFormTest, ColumnListKeepsAlwaysPrintedColumns) {
    TPrintSetUpForm form(nullptr, *this);
    CountChanges(form);
    Run(form, [&] {
        QListWidget* list = form.ColumnOrderCheckListBox;
        ASSERT_EQ(list->count(), kPrintColumnCount);
        EXPECT_FALSE(list->item(1)->flags() & Qt::ItemIsUserCheckable); // 1D長さ / 2D横
        list->item(0)->setCheckState(Qt::Checked);                      // 部材 / 資材番号
        list->setCurrentRow(0);
        // The button is found by its object name; findChild returns null if that name changes, and
        // the click would then have no widget to go to.
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("ColumnOrderDownButton")),
                          Qt::LeftButton);
        // The selection moves with the column, from row 0 to row 1, so repeated clicks would carry
        // the same column further down.
        EXPECT_EQ(list->currentRow(), 1);
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
        // Closes the dialog whether or not OK has done so. The result of Run is not looked at
        // here; the column order was already taken over by the click.
        form.done(QDialog::Rejected);
    });
    const TDataItemColNum map = form.Settings().PrintColNum;
    // The always printed column moved up into position 0 and the ticked one went below it to 1, so
    // the map holds positions counted from 0.
    EXPECT_EQ(map.colSizeX, 0);
    EXPECT_EQ(map.colPanelID, 1);
}

// ---- The preview ----

std::shared_ptr<TDrawing> Page() {
    // 254 units per inch make one unit 0.1 mm, so 2100 by 2970 is A4. The page carries a frame and
    // no text, hence any text found on it later was added by the preview.
    auto page = std::make_shared<TDrawing>(2100, 2970, 254);
    TCanvas c(*page);
    c.Rectangle(100, 100, 2000, 2870);
    c.Finish();
    return page;
}

class PrintPreViewFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApplication();
        Sheets[0].Name1 = "A";
        Sheets[1].Name1 = "B";
    }
    // The program's side of the preview: two sheets of 2 and 3 pages.
    class THost : public IPrintPreViewHost {
    public:
        explicit THost(PrintPreViewFormTest& test) : T(test) {}
        IPrinter& ThePrinter() override { return T.Printer; }
        const TPrintSetUpModel& SetUp() override { return T.Model; }
        std::vector<TPrintSheetEntry> Sheets() override {
            // Printable is read anew at each call, so a test can take a sheet away between two
            // draws.
            return {{&T.Sheets[0], T.Printable[0]}, {&T.Sheets[1], T.Printable[1]}};
        }
        TPrintPages ComposeSheet(const TSheet& sheet, const TPrintSetUpModel&, QSize paper) override {
            EXPECT_EQ(paper, QSize(2100, 2970));
            TPrintPages pages;
            // The sheet is recognised by its address, which works because Sheets hands out
            // pointers to the fixture's own array.
            for (int i = 0; i < (&sheet == &T.Sheets[0] ? 2 : 3); ++i)
                pages.push_back(Page());
            return pages;
        }
        QString FileName() override { return {}; }
        TSettingsIniFile* Store() override { return &T.RI; }
        void PageSetUp() override {}
        void Print() override {}
        void Busy(bool) override {}
        void Help(const QString&) override {}

    private:
        PrintPreViewFormTest& T;
    };
    QTemporaryDir Dir;
    TSettingsIniFile RI{Dir.path()};
    test::TFakePrinter Printer;
    TPrintSetUpModel Model;
    TSheet Sheets[2];
    bool Printable[2] = {true, true};
    // Host stores just a reference to the fixture while it is being built and reads the other
    // members later, when the form calls it.
    THost Host{*this};
};

TEST_F(PrintPreViewFormTest, PagesNavigationAndCaption) {
    TPrintPreViewForm form(nullptr, &Host);
    form.PreViewDraw();
    ASSERT_EQ(form.MetaFileList().size(), 5u);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("印刷プレビュー 1 / 5 Page"));
    EXPECT_FALSE(form.FirstPageBtn->isEnabled());
    EXPECT_TRUE(form.NextPageBtn->isEnabled());
    form.LastPageBtnClick();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("印刷プレビュー 5 / 5 Page"));
    EXPECT_FALSE(form.LastPageBtn->isEnabled());
    EXPECT_TRUE(form.PriorPageBtn->isEnabled());
    // The footer "&p/&P" is on every page; page 4 is the second of sheet B.
    EXPECT_EQ(form.MetaFileList()[3]->AllTexts().back(), QStringLiteral("4/5"));

    // Fewer pages: the page shown stays within them.
    form.ViewPage = 6;
    Printable[1] = false;
    form.PreViewDraw();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("印刷プレビュー 2 / 2 Page"));

    Printable[0] = false;
    form.PreViewDraw();
    EXPECT_TRUE(form.MetaFileList().empty());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("印刷プレビュー"));
    for (QToolButton* b : {form.FirstPageBtn, form.PriorPageBtn, form.NextPageBtn, form.LastPageBtn})
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(PrintPreViewFormTest, PagesGoOutOfDateWhenTheSetUpChanges) {
    TPrintPreViewForm form(nullptr, &Host);
    form.PreViewDraw();
    EXPECT_TRUE(form.PagesCurrent());
    // The drawn pages depend on the page setup as well as on the printer. A changed margin makes
    // them out of date until the next draw, and so does turning the paper below.
    Model.SetLengthMm(plTopMargin, 20);
    EXPECT_FALSE(form.PagesCurrent());
    form.PreViewDraw();
    EXPECT_TRUE(form.PagesCurrent());
    Printer.SetOrientation(TPrinterOrientation::poLandscape);
    EXPECT_FALSE(form.PagesCurrent());
}

TEST_F(PrintPreViewFormTest, CannotBeClosedWhileBusyAndClosingFreesThePages) {
    TPrintPreViewForm form(nullptr, &Host);
    form.PreViewDraw();
    form.show();
    form.SetBusy(true);
    // While busy the close request is refused and the pages are kept, since a job may still be
    // using them.
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.MetaFileList().size(), 5u);
    form.SetBusy(false);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.MetaFileList().empty());
    // Closing also stores the view mode as a number; the default of -1 would show that nothing had
    // been written.
    EXPECT_EQ(RI.ReadInteger(QStringLiteral("Print\\Preview"), QStringLiteral("PageView"), -1), 2);
}

TEST_F(PrintPreViewFormTest, ZoomModes) {
    TPrintPreViewForm form(nullptr, &Host);
    // The window size decides which fit is larger. Ignoring borders, 600 / 210 is about 2.86 for
    // the width and 700 / 297 about 2.36 for the height, so fitting the width gives the bigger
    // ratio.
    form.resize(600, 700);
    form.PreViewDraw();
    form.show();
    form.PageWholeBtnClick();
    const double whole = form.Ratio();
    EXPECT_EQ(form.PageView, TPageView::pvWhole);
    form.PageWidthBtnClick();
    EXPECT_EQ(form.PageView, TPageView::pvWidth);
    EXPECT_GT(form.Ratio(), whole); // a portrait page is wider in "幅" than in "全体"
    const double width = form.Ratio();
    form.ZoomUpBtnClick();
    EXPECT_EQ(form.PageView, TPageView::pvCustom);
    EXPECT_DOUBLE_EQ(form.Ratio(), width * 1.1);
    // Far more steps than needed, so that zooming out runs into its lower limit. The smallest
    // height is eight times half the width of an "A" in whole pixels: a width of 9 gives 9 / 2 = 4
    // and a height of 32.
    for (int i = 0; i < 200; ++i)
        form.ZoomDownBtnClick();
    EXPECT_EQ(form.Image->height(), 8 * (form.fontMetrics().horizontalAdvance(QLatin1Char('A')) / 2));
    form.SetBusy(false);
    form.close();
}

} // namespace
} // namespace tvm
