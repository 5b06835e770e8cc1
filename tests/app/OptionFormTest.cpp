#include "app/widgets/OptionForm.h"

#include "AppTestSupport.h"
#include "RecordingMessages.h"
#include "TvmpFixture.h"
#include "app/Language.h"
#include "app/OptionsService.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/SettingsStore.h"
#include "sheets/GridTableModel.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"
#include "sheets/widgets/SheetPropertyForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace tvm {
namespace {

class OptionFormTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    void TearDown() override { Close(); }
    // The main window and its options dialog, shown.
    void Open(QStringList args = {}) {
        args.prepend(QStringLiteral("tavelmorin"));
        Windows = std::make_unique<TProgramWindows>(args, &Messages);
        Main = &Windows->Main();
        Form = &Windows->Dialogs().OptionForm();
        Form->show();
    }
    void Close() {
        Form = nullptr;
        Main = nullptr;
        Windows.reset();
    }
    TSettingsIniFile& Store() { return *Main->RI(); }
    QString Stored(const char* name) {
        return Store().ReadString(QStringLiteral("Option"), QString::fromLatin1(name),
                                  QStringLiteral("<none>"));
    }
    bool HasPage(QWidget* page) const { return Form->PageControl->indexOf(page) >= 0; }

    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
    std::unique_ptr<TProgramWindows> Windows;
    TMainForm* Main = nullptr;
    TOptionForm* Form = nullptr;
};

TEST_F(OptionFormTest, OkStoresWhatTheControlsHold) {
    Open();
    Form->FigureSortOrder2DComboBox->setCurrentIndex(2); // "歩留まり"
    Form->DecimalsMinSpWidthEdit->setText(QStringLiteral("abc"));
    Form->DecimalsMinSpAreaEdit->setText(QStringLiteral("  12.5 "));
    Form->AdditionalLineUpDown->setValue(99); // limited to 15
    Form->ViewMemoCheckBox->setChecked(true);
    Form->DescriptionTitleLabeledEdit[0]->setText(QStringLiteral(" 材質 "));
    Form->OKButton->click();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Stored("FigureSortOrder2D"), QStringLiteral("sotRatio"));
    EXPECT_EQ(Stored("MinSpWidth_Dec"), QString());
    EXPECT_EQ(Stored("MinSpArea_Dec"), QStringLiteral("12.5"));
    EXPECT_EQ(Store().ReadInteger(QStringLiteral("Option"), QStringLiteral("AddLineWidth"), 0), 15);
    // Applied: the memo page is shown, the active sheet takes the titles, the pens their level.
    EXPECT_TRUE(Main->ListPages()->isTabVisible(Main->ListPages()->indexOf(Main->ListPages()->MemoTabSheet)));
    ASSERT_NE(Main->Sheets()->ActiveSheet, nullptr);
    ASSERT_FALSE(Main->Sheets()->ActiveSheet->DescriptionTitle.empty());
    EXPECT_EQ(Main->Sheets()->ActiveSheet->DescriptionTitle[0], "材質");
    EXPECT_EQ(Form->Options.AddLineStyle.Level, 3);

    // Shown again: the stored values.
    Form->show();
    EXPECT_EQ(Form->FigureSortOrder2DComboBox->currentText(), QStringLiteral("歩留まり"));
    EXPECT_EQ(Form->DecimalsMinSpAreaEdit->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(Form->DecimalsMinSpWidthEdit->text().isEmpty());
}

TEST_F(OptionFormTest, CancelForgetsWhatWasTyped) {
    Open();
    Form->FileHistoryUpDown->setValue(12);
    Form->MaterialMemo->setPlainText(QStringLiteral("合板\nMDF"));
    Form->CancelButton->click();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Store().ReadInteger(QStringLiteral("Option"), QStringLiteral("NumberOfFileHistory"), -1), -1);
    EXPECT_EQ(Form->FileHistoryUpDown->value(), 5);
    EXPECT_TRUE(Form->MaterialMemo->toPlainText().isEmpty());
    EXPECT_EQ(Form->Options.FileHistoryUpDown, 5);
}

TEST_F(OptionFormTest, StoredValuesOutsideTheirListsShowTheirDefaults) {
    test::TFreshConfig config; // the store is written before the window opens
    {
        TSettingsIniFile ri;
        ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("SetPartsColor"), 9);
        ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("AddLineStyle"), 9);
        ri.WriteString(QStringLiteral("Option"), QStringLiteral("AddLineColor"), QStringLiteral("no colour"));
        ri.WriteInteger(QStringLiteral("Option"), QStringLiteral("NumberOfFileHistory"), 0);
        ri.WriteBool(QStringLiteral("Option"), QStringLiteral("NoReCalc"), true);
        ri.WriteString(QStringLiteral("Option"), QStringLiteral("VCLStyle"), QStringLiteral("NoSuchStyle"));
    }
    Open();
    EXPECT_EQ(Form->SetPartsColorComboBox->currentText(), QStringLiteral("似た形状優先"));
    EXPECT_EQ(Form->AdditionalLineComboBox->currentIndex(), 0);
    EXPECT_EQ(Form->AdditionalLineColorBox->Value(), 255u);
    EXPECT_FALSE(Form->ShowFullPathFileHistoryCheckBox->isEnabled());
    Form->FileHistoryUpDown->setValue(1);
    EXPECT_TRUE(Form->ShowFullPathFileHistoryCheckBox->isEnabled());
    EXPECT_EQ(Form->StyleComboBox->currentText(), QStringLiteral("Windows"));
    // Without DebugMode: no debug page, and the switch reads and is stored as off.
    EXPECT_FALSE(HasPage(Form->DebugTabSheet));
    EXPECT_FALSE(HasPage(Form->Debug2TabSheet));
    EXPECT_FALSE(Form->NoReCalcCheckBox->isChecked());
    Form->OKButton->click();
    EXPECT_FALSE(Store().ReadBool(QStringLiteral("Option"), QStringLiteral("NoReCalc"), true));
}

TEST_F(OptionFormTest, TheDebugPagesFollowTheirSwitches) {
    Open({QStringLiteral("/DebugMode")});
    EXPECT_TRUE(HasPage(Form->DebugTabSheet));
    EXPECT_FALSE(HasPage(Form->Debug2TabSheet));
    Form->reject();
    Close();
    Open({QStringLiteral("-debugmode3029470")});
    EXPECT_TRUE(HasPage(Form->Debug2TabSheet));
    EXPECT_FALSE(HasPage(Form->DebugTabSheet));
}

TEST_F(OptionFormTest, TheDialogTakesItsPagesWithItWhetherShownOrNot) {
    // Without a switch, with one page shown, with the other.
    for (const QString& args :
         {QString(), QStringLiteral("/DebugMode"), QStringLiteral("-debugmode3029470")}) {
        Open(args.isEmpty() ? QStringList() : QStringList{args});
        const QPointer<QWidget> pages[] = {Form->DebugTabSheet, Form->Debug2TabSheet};
        Form->reject();
        Close();
        for (const QPointer<QWidget>& page : pages)
            EXPECT_TRUE(page.isNull()) << args.toStdString() << ": " << page->objectName().toStdString();
    }
}

TEST_F(OptionFormTest, TheLanguageChoiceIsStoredForTheNextStart) {
    Open();
    QComboBox* list = Form->LanguagesComboBox;
    const int japanese = list->findText(QStringLiteral("JPN: Japanese (Japan)"));
    ASSERT_GE(japanese, 0);
    // Another language is offered only when its file is found: pick any other item, if one.
    for (int i = 0; i < list->count(); ++i) {
        if (i == japanese) continue;
        list->setCurrentIndex(i);
        ASSERT_EQ(Messages.Shown(TMessageIcon::Information).size(), 1);
        EXPECT_EQ(Messages.Shown(TMessageIcon::Information)[0],
                  QStringLiteral("アプリの再起動後に有効となります."));
        Form->OKButton->click();
        EXPECT_EQ(GetLocaleOverrideL(), list->itemText(i).left(3));
        Form->show();
        break;
    }
    list->setCurrentIndex(japanese);
    Form->OKButton->click();
    EXPECT_EQ(GetLocaleOverrideL(), QStringLiteral("JA"));
}

TEST_F(OptionFormTest, TheColumnOrderResetAsksAndStaysUpOnNo) {
    Open();
    Form->ResetColumOrderSpeedButton->setChecked(true);
    ASSERT_EQ(Messages.Records.size(), 1u);
    EXPECT_TRUE(Messages.Records[0].Question);
    EXPECT_FALSE(Form->ResetColumOrderSpeedButton->isChecked());
    Messages.Answers.push_back(mbYes);
    Form->ResetColumOrderSpeedButton->setChecked(true);
    EXPECT_TRUE(Form->ResetColumOrderSpeedButton->isChecked());
    // The size order says it takes effect after a restart, and shows the typed captions.
    Form->HorizontalLabeledEdit->setText(QStringLiteral("幅"));
    Form->SwapXYToggleSwitch->setChecked(true);
    EXPECT_EQ(Form->SwapXYToggleSwitch->text(), QStringLiteral("縦-幅"));
    EXPECT_EQ(Messages.Shown(TMessageIcon::Information).back(),
              QStringLiteral("サイズの表記順は再起動後に有効となります."));
}

TEST_F(OptionFormTest, SizeCaptionsAndTheFontSizeApplyAtOk) {
    Open();
    Main->LoadCMDLineOption();
    Main->show();
    QCoreApplication::processEvents();
    TListPages& pages = *Main->ListPages();
    const auto caption = [](TBoardSizeSetFrame* frame, int col) {
        return frame->TableModel()->headerData(col, Qt::Horizontal).toString();
    };
    ASSERT_EQ(
        caption(pages.PartsBoardSizeSetFrame, Main->Sheets()->PartsBoardSizeSetFrame.DataItemColNum.colSizeX),
        QStringLiteral("横"));
    const int size = Main->font().pointSize() + 5;
    // The font chosen in the font dialog.
    QTimer::singleShot(0, [size] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QFont f = dialog->currentFont();
        f.setPointSize(size);
        dialog->setCurrentFont(f);
        dialog->accept();
    });
    Form->FontButton->click();
    Form->HorizontalLabeledEdit->setText(QStringLiteral("W"));
    Form->VerticalLabeledEdit->setText(QStringLiteral("H"));
    Form->OKButton->click();
    for (TBoardSizeSetFrame* frame : {pages.PartsBoardSizeSetFrame, pages.SourceBoardSizeSetFrame,
                                      pages.StockBoardSizeSetFrame, pages.UsedSourceBoardSizeSetFrame}) {
        const TDataItemColNum& map = frame->Model().DataItemColNum;
        EXPECT_EQ(caption(frame, map.colSizeX), QStringLiteral("W")) << frame->objectName().toStdString();
        EXPECT_EQ(caption(frame, map.colSizeY), QStringLiteral("H")) << frame->objectName().toStdString();
    }
    // The window's own font, its menus, takes the size as after a restart.
    EXPECT_EQ(Main->font().pointSize(), size);
    EXPECT_EQ(Main->menuBar()->font().pointSize(), size);
    EXPECT_EQ(pages.font().pointSize(), size);
}

TEST_F(OptionFormTest, TheSheetPropertiesButtonOpensTheActiveSheetsDialog) {
    Open();
    int shown = 0;
    Main->SheetCommands()->RunDialog = [&](QDialog& dialog) {
        ++shown;
        EXPECT_EQ(&dialog, Windows->Dialogs().MadeSheetPropertyForm());
        return false;
    };
    Form->SheetPropertyButton->click();
    EXPECT_EQ(shown, 1);
}

TEST_F(OptionFormTest, TheCommandLineAppliesTheOptionsAsOkDoes) {
    Open();
    Form->reject();
    ASSERT_EQ(Form->Options.AddLineStyle.Level, 0);
    Main->LoadCMDLineOption();
    EXPECT_EQ(Form->Options.AddLineStyle.Level, 3); // auxiliary lines on by default
    EXPECT_EQ(Form->Options.AddLineStyle.Width, 4);
}

TEST_F(OptionFormTest, AStyleThatCannotBeSwitchedToIsStoredAsWindows) {
    Open();
    Main->show();
    Main->setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(Main->windowState() & Qt::WindowMaximized);
    Form->StyleComboBox->addItem(QStringLiteral("NoSuchStyle"));
    Form->StyleComboBox->setCurrentText(QStringLiteral("NoSuchStyle"));
    Form->ApplyButton->click();
    EXPECT_EQ(Stored("VCLStyle"), QStringLiteral("Windows"));
    EXPECT_TRUE(Main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(Store().ReadInteger(QStringLiteral("Position"), QStringLiteral("WindowState"), -1), 2);

    Form->StyleComboBox->setCurrentText(QStringLiteral("Fusion"));
    if (Form->StyleComboBox->currentText() == QStringLiteral("Fusion")) {
        Form->ApplyButton->click();
        EXPECT_EQ(Stored("VCLStyle"), QStringLiteral("Fusion"));
        EXPECT_TRUE(Main->windowState() & Qt::WindowMaximized);
    }
}

TEST_F(OptionFormTest, AnOlderProjectAppliesItsOptionsAsOkDoes) {
    Open();
    Form->reject();
    ASSERT_EQ(Form->Options.AddLineStyle.Level, 0);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("old.tvmp"));
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes = test::TTvmpFixture{}.Build();
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    Main->Documents()->FileOpenAccept(name);
    EXPECT_EQ(Form->Options.AddLineStyle.Level, 3);
}

// Where the program makes its dialogs on first use, the options apply as after OK without the
// options dialog, and the dialogs made later show them; a window without dialogs applies nothing
// without one.
TEST_F(OptionFormTest, WithoutTheDialogTheOptionsApplyWhereDialogsAreMadeOnFirstUse) {
    for (const bool onFirstUse : {false, true}) {
        SCOPED_TRACE(onFirstUse ? "made on first use" : "no dialog");
        std::unique_ptr<TMainForm> bare;
        if (onFirstUse) {
            Windows = std::make_unique<TProgramWindows>(QStringList{QStringLiteral("tavelmorin")}, &Messages);
            Main = &Windows->Main();
        } else {
            bare = std::make_unique<TMainForm>(QStringList{QStringLiteral("tavelmorin")}, nullptr, &Messages);
            Main = bare.get();
        }
        TOptionsModel& o = Main->OptionsService().Model();
        o.MaterialMemo = QStringLiteral("Oak\r\n\r\n Pine ");
        o.DropDownListOnlyCheckBox = true;
        o.AdditionalLineCheckBox = true;
        o.ViewMemoCheckBox = false;
        ApplyOptionsAsAfterOK(*Main);
        TListPages& pages = *Main->ListPages();
        const int memo = pages.indexOf(pages.MemoTabSheet);
        if (!onFirstUse) {
            EXPECT_EQ(Main->Dialogs(), nullptr);
            EXPECT_EQ(o.AddLineStyle.Level, 0);
            EXPECT_EQ(Stored("MaterialList"), QStringLiteral("<none>"));
            EXPECT_TRUE(pages.isTabVisible(memo));
            Main = nullptr;
            continue;
        }
        TMainDialogs& dialogs = Windows->Dialogs();
        EXPECT_EQ(Main->Dialogs(), &dialogs);
        EXPECT_EQ(dialogs.MadeOptionForm(), nullptr);
        EXPECT_EQ(dialogs.MadeSheetPropertyForm(), nullptr);
        EXPECT_EQ(o.AddLineStyle.Level, 3);
        EXPECT_EQ(Stored("MaterialList"), QStringLiteral("Oak\r\n\r\n Pine "));
        EXPECT_FALSE(pages.isTabVisible(memo));

        TSheetPropertyForm* sheet = &dialogs.SheetPropertyForm();
        EXPECT_EQ(sheet->parent(), Main);
        EXPECT_EQ(&dialogs.SheetPropertyForm(), sheet);
        auto* material = sheet->findChild<QComboBox*>(QStringLiteral("MaterialComboBox"));
        ASSERT_NE(material, nullptr);
        QStringList materials;
        for (int i = 0; i < material->count(); ++i)
            materials << material->itemText(i);
        EXPECT_EQ(materials, (QStringList{QStringLiteral("Oak"), QStringLiteral("Pine")}));
        EXPECT_FALSE(material->isEditable());

        TOptionForm* form = &dialogs.OptionForm();
        EXPECT_EQ(&dialogs.OptionForm(), form);
        EXPECT_EQ(form->parent(), Main);
        EXPECT_EQ(&form->Options, &o);
        EXPECT_TRUE(form->AdditionalLineCheckBox->isChecked());
        EXPECT_TRUE(form->DropDownListOnlyCheckBox->isChecked());
    }
}

} // namespace
} // namespace tvm
