#include "app/widgets/ProgramWindows.h"

#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "app/OptionsModel.h"
#include "app/OptionsService.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/PrintServices.h"
#include "app/widgets/TavelmorinMain.h"
#include "results/widgets/PrintPreViewForm.h"
#include "results/widgets/PrintSetUpForm.h"
#include "results/widgets/SetPartsColorForm.h"
#include "sheets/widgets/SheetCommands.h"
#include "sheets/widgets/SheetPropertyForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tvm {
namespace {

class ProgramWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApplication();
        qputenv("CUPS_SERVER", "127.0.0.1:1");
    }
    void TearDown() override { qunsetenv("CUPS_SERVER"); }

    std::unique_ptr<TProgramWindows> Make() {
        return std::make_unique<TProgramWindows>(QStringList{QStringLiteral("tavelmorin")}, &Messages);
    }
    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
};

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// The modal dialog the options command runs, closed at once.
QWidget* RunOptionsCommand(TMainForm& main) {
    QWidget* shown = nullptr;
    QTimer::singleShot(0, &main, [&shown] {
        shown = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QDialog*>(shown)) dialog->reject();
    });
    main.ToolOptionExecute();
    return shown;
}

// Two main windows in one process: each has its own dialogs, which edit that window's options,
// sheet names, page setup and colours, and its commands open its own dialogs.
TEST_F(ProgramWindowsTest, TwoWindowsEachWorkWithTheirOwnDialogs) {
    const std::unique_ptr<TProgramWindows> windows[] = {Make(), Make()};
    const QString materials[] = {QStringLiteral("Oak"), QStringLiteral("Pine")};
    // Both windows' options applied before either sheet dialog exists.
    for (int i = 0; i < 2; ++i) {
        TOptionsModel& options = windows[i]->Main().OptionsService().Model();
        options.MaterialMemo = materials[i];
        options.DropDownListOnlyCheckBox = true;
        ApplyOptionsAsAfterOK(windows[i]->Main());
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        TMainForm& main = windows[i]->Main();
        TMainDialogs& dialogs = windows[i]->Dialogs();
        const TMainDialogs& other = windows[1 - i]->Dialogs();
        EXPECT_EQ(main.Dialogs(), &dialogs);
        EXPECT_EQ(&dialogs.Owner(), &main);

        TSheetPropertyForm& sheet = dialogs.SheetPropertyForm();
        EXPECT_EQ(sheet.parent(), &main);
        auto* material = sheet.findChild<QComboBox*>(QStringLiteral("MaterialComboBox"));
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(Items(*material), QStringList{materials[i]});
        // The window's sheet command runs its own sheet dialog.
        QDialog* ran = nullptr;
        main.SheetCommands()->RunDialog = [&ran](QDialog& dialog) {
            ran = &dialog;
            return false;
        };
        main.SheetCommands()->SheetChangeStocksType->trigger();
        EXPECT_EQ(ran, &sheet);

        TOptionForm& options = dialogs.OptionForm();
        EXPECT_EQ(options.parent(), &main);
        EXPECT_EQ(&options.Options, &main.OptionsService().Model());
        EXPECT_EQ(RunOptionsCommand(main), &options);

        TPrintSetUpForm* setUp = dialogs.PrintSetUpForm();
        ASSERT_NE(setUp, nullptr);
        EXPECT_EQ(setUp->parent(), &main);
        EXPECT_EQ(&setUp->Settings(), &main.PrintCommands()->PageSetUp().Settings());
        TPrintPreViewForm* preview = dialogs.PrintPreViewForm();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->parent(), &main);
        TSetPartsColorForm* colours = dialogs.PartsColorForm();
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(colours->parent(), &main);
        EXPECT_EQ(&colours->List(), &main.PrintServices()->Colours());

        for (const QObject* mine : std::vector<const QObject*>{&sheet, &options, setUp, preview, colours})
            for (const QObject* theirs : std::vector<const QObject*>{
                     other.MadeSheetPropertyForm(), other.MadeOptionForm(), other.MadePrintSetUpForm(),
                     other.MadePrintPreViewForm(), other.MadePartsColorForm()})
                EXPECT_NE(mine, theirs);
    }
    // A changed page setup in one window leaves the other's as it was.
    const int columns = windows[1]->Main().PrintCommands()->PageSetUp().Settings().ColumnNumber;
    windows[0]->Main().PrintCommands()->PageSetUp().Settings().ColumnNumber = columns + 1;
    EXPECT_EQ(windows[1]->Main().PrintCommands()->PageSetUp().Settings().ColumnNumber, columns);
    EXPECT_TRUE(Messages.Records.empty());
}

// The windows go with the print services first, then the dialogs made (part colours, preview,
// page setup, options, sheet), the main window last, also with dialogs on the screen; a window made
// afterwards makes dialogs of its own.
TEST_F(ProgramWindowsTest, TheWindowsGoInOrderWithTheirDialogsShown) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        std::unique_ptr<TProgramWindows> windows = Make();
        TMainForm& main = windows->Main();
        TMainDialogs& dialogs = windows->Dialogs();
        std::vector<std::string> gone;
        auto watch = [&gone](QObject* object, const char* name) {
            QObject::connect(object, &QObject::destroyed, [&gone, name] { gone.push_back(name); });
        };
        watch(main.PrintCommands(), "print commands");
        const QPointer<QWidget> made[] = {&dialogs.SheetPropertyForm(), &dialogs.OptionForm(),
                                          dialogs.PrintSetUpForm(), dialogs.PrintPreViewForm(),
                                          dialogs.PartsColorForm()};
        const char* names[] = {"sheet", "options", "page setup", "preview", "colours"};
        for (int i = 0; i < 5; ++i) {
            ASSERT_FALSE(made[i].isNull()) << names[i];
            watch(made[i], names[i]);
            if (shown) made[i]->show();
        }
        watch(&main, "main window");
        if (shown) main.show();
        windows.reset();
        EXPECT_EQ(gone, (std::vector<std::string>{"print commands", "colours", "preview", "page setup",
                                                  "options", "sheet", "main window"}));
        for (const QPointer<QWidget>& dialog : made)
            EXPECT_TRUE(dialog.isNull());
    }
    const std::unique_ptr<TProgramWindows> again = Make();
    EXPECT_EQ(again->Dialogs().MadeOptionForm(), nullptr);
    EXPECT_EQ(again->Dialogs().OptionForm().parent(), &again->Main());
}

} // namespace
} // namespace tvm
