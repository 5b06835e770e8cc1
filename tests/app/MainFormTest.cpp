#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "app/ProjectFilesHost.h"
#include "app/Version.h"
#include "app/widgets/DocumentCommands.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncoding.h"
#include "results/FakeSolver.h"
#include "results/widgets/DebugPane.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/CreateRandomDataForm.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace tvm {
namespace {

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    test::TFreshConfig Config;
    QTemporaryDir Dir;
};

TEST_F(MainFormTest, FormCreateSetsUpTheWindow) {
    ProcessExitCodes().AddExitCode(77); // left from an earlier run in this process
    TMainForm form({QStringLiteral("tavelmorin")});
    EXPECT_EQ(form.ExitCodeList().ExitCode(), 0);
    EXPECT_TRUE(form.ExitCodeList().IsEmpty());
    ASSERT_TRUE(form.RI());
    EXPECT_EQ(form.RI()->Store().Folder(), Config.Path());
    EXPECT_EQ(form.LangExt(), QStringLiteral("JPN"));
    EXPECT_EQ(form.GlobalSettings().DecimalSeparator, ".");
    EXPECT_EQ(form.GlobalSettings().ThousandSeparator, ",");
    EXPECT_EQ(form.ListPages()->ActiveFrame(), form.ListPages()->PartsBoardSizeSetFrame);
    EXPECT_FALSE(form.BatchList().has_value());
    ASSERT_TRUE(form.Sheets());
    EXPECT_FALSE(form.Sheets()->Edited());
    EXPECT_TRUE(form.Sheets()->FileName.empty());
    // The first sheet: one tab whose data is the active sheet's record.
    EXPECT_EQ(form.RzTabControl()->count(), 1);
    ASSERT_EQ(form.Sheets()->Tabs().size(), 1u);
    ASSERT_NE(form.Sheets()->ActiveSheet, nullptr);
    EXPECT_EQ(form.Sheets()->Tabs()[0].Sheet, form.Sheets()->ActiveSheet);
    EXPECT_EQ(form.RzTabControl()->tabData(0).value<quintptr>(), quintptr(form.Sheets()->ActiveSheet));
    EXPECT_EQ(form.RzTabControl()->tabText(0), QStringLiteral("Sheet1"));
    EXPECT_EQ(form.RzTabControl()->currentIndex(), 0);
    EXPECT_EQ(form.RzTabControl()->shape(), QTabBar::RoundedSouth);
    EXPECT_EQ(form.ListPages()->currentIndex(), 0);
    EXPECT_EQ(form.ListPages()->count(), 6);
    EXPECT_FALSE(form.ListPages()->isTabVisible(form.ListPages()->indexOf(form.ListPages()->SpaceTabSheet)));
    EXPECT_TRUE(form.ListPages()->isTabVisible(form.ListPages()->indexOf(form.ListPages()->MemoTabSheet)));
    EXPECT_EQ(test::NamedChild<QLabel>(form, "TrialCountLabel")->text(), QStringLiteral("試行回数: 0"));
    EXPECT_FALSE(form.SolveActive());
    EXPECT_FALSE(form.ReCalcMenu()->isVisible());
    EXPECT_EQ(form.DebugPane().ErrorLogMemo()->toPlainText(), QString());
}

// A key that two window-wide commands share does neither: Qt reports it as
// ambiguous. Every command's key must be its own.
TEST_F(MainFormTest, WindowWideShortcutsAreUnique) {
    TMainForm form({QStringLiteral("tavelmorin"), QStringLiteral("/DebugMode")});
    std::map<QString, QStringList> owners;
    for (QAction* a : form.findChildren<QAction*>()) {
        const Qt::ShortcutContext c = a->shortcutContext();
        if (c != Qt::WindowShortcut && c != Qt::ApplicationShortcut) continue;
        if (a->associatedObjects().isEmpty()) continue; // never active
        for (const QKeySequence& key : a->shortcuts())
            owners[key.toString(QKeySequence::PortableText)]
                << a->objectName() + QLatin1Char('/') + a->text();
    }
    ASSERT_GT(owners.size(), 10u) << "the window's commands have keys";
    for (const auto& [key, names] : owners)
        EXPECT_EQ(names.size(), 1) << key.toStdString() << ": "
                                   << names.join(QStringLiteral(", ")).toStdString();
}

// A run without a window makes no menu bar until the window is shown after all.
TEST_F(MainFormTest, AnUnattendedRunMakesTheMenuBarOnlyWhenShown) {
    test::TRecordingMessages messages;
    TMainForm form({QStringLiteral("tavelmorin"), QStringLiteral("/Run")}, nullptr, &messages);
    EXPECT_EQ(form.findChild<QMenuBar*>(), nullptr);
    form.show();
    ASSERT_NE(form.findChild<QMenuBar*>(), nullptr);
    QStringList menus;
    for (QAction* a : form.menuBar()->actions())
        menus << (a->menu() ? a->menu()->objectName() : QString());
    EXPECT_EQ(menus, (QStringList{QStringLiteral("MenuFile"), QStringLiteral("EditMenu"),
                                  QStringLiteral("MenuView"), QStringLiteral("SheetMenu"),
                                  QStringLiteral("ToolMenu"), QStringLiteral("HelpMenu")}));
}

TEST_F(MainFormTest, MenuBarHoldsTheMenusInTheirOrder) {
    TMainForm form({QStringLiteral("tavelmorin")});
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("MenuFile"), QStringLiteral("ファイル(&F)")},
        {QStringLiteral("EditMenu"), QStringLiteral("編集(&E)")},
        {QStringLiteral("MenuView"), QStringLiteral("表示(&V)")},
        {QStringLiteral("SheetMenu"), QStringLiteral("シート(&S)")},
        {QStringLiteral("ToolMenu"), QStringLiteral("ツール(&T)")},
        {QStringLiteral("HelpMenu"), QStringLiteral("ヘルプ(&H)")},
    };
    std::vector<std::pair<QString, QString>> menus;
    for (QAction* a : form.menuBar()->actions()) {
        ASSERT_NE(a->menu(), nullptr) << a->text().toStdString();
        menus.emplace_back(a->menu()->objectName(), a->text());
        EXPECT_FALSE(a->menu()->actions().isEmpty()) << a->menu()->objectName().toStdString();
    }
    EXPECT_EQ(menus, expected);
    // The file and import lists are submenus of the File menu, before its exit command.
    QStringList file;
    for (QAction* a : form.Documents()->MenuFile->actions())
        if (a->menu())
            file << a->menu()->objectName();
        else if (!a->isSeparator())
            file << a->objectName();
    EXPECT_EQ(file.mid(0, 6), (QStringList{QStringLiteral("FileNew"), QStringLiteral("FileOpen"),
                                           QStringLiteral("FileSave"), QStringLiteral("FileSaveAs"),
                                           QStringLiteral("ExportMenu"), QStringLiteral("ImportMenu")}));
    EXPECT_EQ(file.back(), QStringLiteral("FileExitAction"));
}

TEST_F(MainFormTest, FirstSheetTakesTheStoredDefaults) {
    {
        TSettingsIniFile store(Config.Path());
        store.WriteInteger(QStringLiteral("Option"), QStringLiteral("Problem"), 0); // 1D
        store.WriteInteger(QStringLiteral("Option"), QStringLiteral("ConvergenceJudgmentTime"), 12);
    }
    TMainForm form({QStringLiteral("tavelmorin")});
    ASSERT_NE(form.Sheets()->ActiveSheet, nullptr);
    EXPECT_TRUE(form.Sheets()->ActiveSheet->Options.LineMode);
    EXPECT_EQ(form.Sheets()->ActiveSheet->Options.ConvergenceJudgmentTime, 12);
}

TEST_F(MainFormTest, DebugModeKeepsTheReCalcItem) {
    TMainForm form({QStringLiteral("tavelmorin"), QStringLiteral("-debugmode")});
    EXPECT_TRUE(form.ReCalcMenu()->isVisible());
    // The layout view offers it in its popup.
    EXPECT_EQ(form.ResultPane().LayoutView()->ReCalcAction, form.ReCalcMenu());
}

TEST_F(MainFormTest, FirstIdleComesOnce) {
    TMainForm form({QStringLiteral("tavelmorin")});
    QSignalSpy spy(&form, &TMainForm::FirstIdle);
    EXPECT_EQ(spy.count(), 0) << "not before the event loop runs";
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_EQ(spy.count(), 1);
    // The event loop goes idle again: no second one.
    for (int i = 0; i < 2; ++i) {
        bool idle = false;
        QTimer::singleShot(0, [&idle] { idle = true; });
        ASSERT_TRUE(QTest::qWaitFor([&idle] { return idle; }, 30000));
        EXPECT_EQ(spy.count(), 1);
    }
}

TEST_F(MainFormTest, TheRandomDataCommandOpensItsOwnDialog) {
    test::TRecordingMessages messages;
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &messages);
    // Another dialog of the same kind among the window's children, not wired to the window.
    auto* other = new TCreateRandomDataForm(*form.Sheets(), &form);
    auto* command = form.findChild<QAction*>(QStringLiteral("ToolCreateRandomData"));
    ASSERT_NE(command, nullptr);
    // Without stock the command's dialog asks whether to enter sample stock (answered No).
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        command->trigger();
        ASSERT_EQ(messages.Records.size(), static_cast<std::size_t>(i));
        EXPECT_EQ(form.findChildren<TCreateRandomDataForm*>().size(), 2) << "made once and kept";
    }
    EXPECT_FALSE(other->isVisible());
}

TEST_F(MainFormTest, FormDestroyWritesTheErrorLogOfTheOwnCommandLine) {
    const QString log = Dir.filePath(QStringLiteral("log.txt"));
    {
        TMainForm form({QStringLiteral("tavelmorin"), QStringLiteral("/ErrorLog=") + log,
                        QStringLiteral("/Encoding=UTF-8")});
        form.AddExitCode(52);
        form.AddExitCode(31);
        form.CommandLine().CMDParamLine = QStringLiteral("tvm /ErrorLog=other.txt"); // a batch line in force
    }
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = DecodeText(f.readAll(), TTextEncoding::Ansi);
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("\r\n31,配置できなかった部材があります.\r\n52,無効な値です: /D=\r\n")))
        << text.toStdString();
    EXPECT_EQ(ProcessExitCodes().ExitCode(), 31);
    EXPECT_FALSE(QFile::exists(QStringLiteral("other.txt")));
}

TEST_F(MainFormTest, BatchListKeepsTheLinesToRun) {
    const QString batch = Dir.filePath(QStringLiteral("job.TVMBAT"));
    QFile f(batch);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("REM first\r\n\r\ntvm /Problem=1D\r\n  rem second\r\ntvm /Run\r\n");
    f.close();
    TMainForm form({QStringLiteral("tavelmorin"), QStringLiteral("/Run"), batch});
    ASSERT_TRUE(form.BatchList().has_value());
    EXPECT_EQ(*form.BatchList(),
              (QStringList{QStringLiteral("tvm /Problem=1D"), QStringLiteral("tvm /Run")}));

    // Each step puts the next line in force and queues the next step; after
    // the last the list is gone.
    form.BatchExecute();
    EXPECT_EQ(form.CommandLine().CMDParamLine, QStringLiteral("tvm /Problem=1D"));
    ASSERT_TRUE(form.BatchList().has_value());
    EXPECT_EQ(form.BatchList()->size(), 1);
    for (int i = 0; i < 10 && form.BatchList(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(form.BatchList().has_value());
    EXPECT_EQ(form.CommandLine().CMDParamLine, QString());
}

TEST_F(MainFormTest, InteractiveCloseWritesTheProgramValues) {
    TMainForm form({QStringLiteral("tavelmorin")});
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    TSettingsIniFile again(Config.Path()); // as the next start reads it
    EXPECT_EQ(again.ReadString(QString(), QStringLiteral("Version"), {}),
              GetVersionInfo(QStringLiteral("ProductVersion")));
    EXPECT_FALSE(again.ReadString(QString(), QStringLiteral("ExeName"), {}).isEmpty());
    const QDateTime used = again.ReadDateTime(QString(), QStringLiteral("LastUsageDateTime"), QDateTime());
    EXPECT_TRUE(used.isValid());
    EXPECT_LE(std::abs(used.secsTo(QDateTime::currentDateTime())), 60);
}

TEST_F(MainFormTest, CloseIsRefusedWhileASolveRuns) {
    test::TRecordingMessages messages;
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &messages);
    form.SetSolverFactory(
        [](TMainForm&, const TRunInputs&) { return std::make_unique<test::TFakeSolver>(); });
    TOptionsModel options;
    TProjectFilesHost(*form.Sheets(), options, *form.RI(), {}, "1", "")
        .SetBoardSizeSetFrameMode(form.Sheets()->ActiveSheet);
    std::vector<std::string> parts{"A,600,400,1"}, stocks{"S,1200,800,1,"};
    form.Sheets()->PartsBoardSizeSetFrame.LoadFromStringList(&parts);
    form.Sheets()->SourceBoardSizeSetFrame.LoadFromStringList(&stocks);
    form.show();
    form.RunLifecycle()->ToolSolveExecute();
    ASSERT_TRUE(form.SolveActive());
    EXPECT_FALSE(test::NamedChild<QFrame>(form, "SolveingPanel")->isHidden());
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(messages.Shown(TMessageIcon::Warning),
              QStringList{QStringLiteral("最適化途中です.\r\n強制終了させてから閉じてください.")});
    EXPECT_FALSE(form.RI()->ValueExists(QString(), QStringLiteral("LastUsageDateTime")));
}

TEST_F(MainFormTest, StopButtonStopsTheRunOnce) {
    TMainForm form({QStringLiteral("tavelmorin")});
    test::TFakeSolver* solver = nullptr;
    form.SetSolverFactory([&solver](TMainForm&, const TRunInputs&) {
        auto s = std::make_unique<test::TFakeSolver>();
        solver = s.get();
        return s;
    });
    TOptionsModel options;
    TProjectFilesHost(*form.Sheets(), options, *form.RI(), {}, "1", "")
        .SetBoardSizeSetFrameMode(form.Sheets()->ActiveSheet);
    std::vector<std::string> parts{"A,600,400,1"}, stocks{"S,1200,800,1,"};
    form.Sheets()->PartsBoardSizeSetFrame.LoadFromStringList(&parts);
    form.Sheets()->SourceBoardSizeSetFrame.LoadFromStringList(&stocks);
    EXPECT_FALSE(test::NamedChild<QPushButton>(form, "ToolTerminateSpeedButton")->isEnabled());
    test::NamedChild<QAction>(form, "ToolSolve")->trigger();
    ASSERT_NE(solver, nullptr);
    EXPECT_FALSE(test::NamedChild<QAction>(form, "ToolSolve")->isEnabled());
    EXPECT_TRUE(test::NamedChild<QPushButton>(form, "ToolTerminateSpeedButton")->isEnabled());
    test::NamedChild<QPushButton>(form, "ToolTerminateSpeedButton")->click();
    EXPECT_EQ(form.ExitCodeList().Codes(), std::vector<int>{11});
    EXPECT_EQ(solver->Terminates, 1);
    EXPECT_EQ(test::NamedChild<QLabel>(form, "SolveingLabel")->text(), QStringLiteral("強制終了中..."));
    EXPECT_FALSE(test::NamedChild<QAction>(form, "ToolTerminate")->isEnabled());
    test::NamedChild<QPushButton>(form, "ToolTerminateSpeedButton")->click(); // disabled now: nothing more
    EXPECT_EQ(solver->Terminates, 1);
}

TEST_F(MainFormTest, ProgressPanelsStayCentred) {
    TMainForm form({QStringLiteral("tavelmorin")});
    form.resize(600, 400);
    form.show();
    test::NamedChild<QFrame>(form, "ProgressBarPanel")->resize(200, 40);
    test::NamedChild<QFrame>(form, "ProgressBarPanel")->show();
    form.resize(800, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(test::NamedChild<QFrame>(form, "ProgressBarPanel")->pos(),
              QPoint(form.width() / 2 - 100, form.height() / 2 - 20));
    EXPECT_TRUE(test::NamedChild<QFrame>(form, "SolveingPanel")->isHidden());
}

TEST_F(MainFormTest, ProjectThatCannotBeReadStaysUntitled) {
    // Damaged projects and sheet documents open as an untitled document, never under their own
    // name, so that saving cannot overwrite them; the failure is recorded under "Run".
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"damaged.tvmx", QByteArray("PK\x03\x04 not really an archive")},
        {"damaged.xml", QByteArray("<?xml version=\"1.0\"?><NotASheet/>")},
    };
    for (const auto& c : cases) {
        const QString path = Dir.filePath(QString::fromLatin1(c.Name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.Bytes);
        file.close();
        ProcessExitCodes().Clear();
        // The project files need no options dialog.
        TMainForm form({QStringLiteral("tavelmorin"), path, QStringLiteral("/Run")});
        form.LoadCMDLineOption();
        EXPECT_TRUE(form.Sheets()->FileName.empty()) << c.Name;
        const std::vector<int> codes = form.ExitCodeList().Codes();
        EXPECT_NE(std::find(codes.begin(), codes.end(), 100), codes.end()) << c.Name;
        ASSERT_EQ(form.Sheets()->Tabs().size(), 1u) << c.Name;
        QFile again(path);
        ASSERT_TRUE(again.open(QIODevice::ReadOnly));
        EXPECT_EQ(again.readAll(), c.Bytes) << c.Name;
    }
}

TEST_F(MainFormTest, UnattendedPlatformOnlyWithoutDisplay) {
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");

    struct Case {
        QStringList args;
        const char* platformBefore;
        bool chosen;
    };
    const Case cases[] = {
        {{QStringLiteral("t"), QStringLiteral("/Run")}, "", true},
        {{QStringLiteral("t"), QStringLiteral("-print")}, "xcb", true},
        {{QStringLiteral("t"), QStringLiteral("/RegisterFileType")}, "", true},
        {{QStringLiteral("t"), QStringLiteral("/Run")}, "vnc", false}, // the user's own choice stays
        {{QStringLiteral("t")}, "", false},
        {{QStringLiteral("t"), QStringLiteral("Run")}, "", false},
    };
    for (const Case& c : cases) {
        qputenv("QT_QPA_PLATFORM", c.platformBefore);
        EXPECT_EQ(PrepareUnattendedPlatform(c.args), c.chosen) << c.args.join(u' ').toStdString();
        if (c.chosen) {
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
        }
    }
    qputenv("DISPLAY", ":9");
    qputenv("QT_QPA_PLATFORM", "");
    EXPECT_FALSE(PrepareUnattendedPlatform({QStringLiteral("t"), QStringLiteral("/Run")}));

    qputenv("DISPLAY", display);
    qputenv("WAYLAND_DISPLAY", wayland);
    qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace
} // namespace tvm
