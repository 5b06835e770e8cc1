// The result exports on the main window: the menus, the layout view's popup and a picture
// written with the window's own options after a real solve.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "SolvedWindow.h"
#include "TempFolder.h"
#include "app/ProjectFilesHost.h"
#include "app/widgets/TavelmorinMain.h"
#include "results/widgets/LayoutView.h"
#include "results/widgets/ResultExportActions.h"
#include "results/widgets/ResultPane.h"
#include "sheets/SheetBook.h"

#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tvm {
namespace {

class ResultExportWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }

    void Solve(TMainForm& form) {
        test::SolveOnWindow(form, {"A,600,400,6", "B,300,300,3"}, {"S,1200,800,3,"});
    }

    test::TFreshConfig Config;
    test::TRecordingMessages Messages;
};

TEST_F(ResultExportWindowTest, MenusPopupAndAPictureOfTheLayoutUnderTheMouse) {
    TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
    TResultExportActions* exports = form.ResultExports();
    ASSERT_NE(exports, nullptr);
    auto* exportMenu = form.findChild<QMenu*>(QStringLiteral("ExportMenu"));
    ASSERT_NE(exportMenu, nullptr);
    for (QAction* a : {exports->ExportPartsData, exports->ExportSourcesData, exports->ExportRemainderData,
                       exports->ExportEMF, exports->ExportTextReport})
        EXPECT_TRUE(exportMenu->actions().contains(a)) << a->objectName().toStdString();
    auto* tools = form.findChild<QMenu*>(QStringLiteral("ToolMenu"));
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->actions().contains(exports->ToolEMFExport));
    EXPECT_EQ(form.findChildren<QAction*>(QStringLiteral("ExportTextReport")),
              QList<QAction*>{exports->ExportTextReport})
        << "one text-report command";

    // No result yet: the menu's update disables the exports.
    emit exportMenu->aboutToShow();
    EXPECT_FALSE(exports->ExportEMF->isEnabled());
    Solve(form);
    emit exportMenu->aboutToShow();
    EXPECT_TRUE(exports->ExportEMF->isEnabled());
    EXPECT_TRUE(exports->ExportTextReport->isEnabled());

    // The popup over a layout offers its picture; over nothing the entries are off.
    ILayoutViewHost* host = form.ResultPane().LayoutView()->Host();
    ASSERT_NE(host, nullptr);
    TRectPacking* r = form.Sheets()->ActiveSheet->RectPacking;
    QMenu popup;
    host->ExtendPopup(popup, nullptr);
    EXPECT_FALSE(exports->EditSaveEMF->isEnabled());
    EXPECT_TRUE(popup.actions().contains(exports->ExportTextReport));
    // Copy, save, the text report: in that order.
    ASSERT_GE(popup.actions().size(), 3);
    EXPECT_EQ(popup.actions().mid(0, 3),
              (QList<QAction*>{exports->EditWMFCopy, exports->EditSaveEMF, exports->ExportTextReport}));
    QMenu popup2;
    host->ExtendPopup(popup2, r->PanelSawList.front().get());
    EXPECT_TRUE(exports->EditSaveEMF->isEnabled());
    EXPECT_TRUE(exports->EditWMFCopy->isEnabled());

    test::TTempFolder folder;
    const QString file = QString::fromStdString((folder / "layout.png").string());
    exports->RunDialog = [&](QFileDialog&) { return file; };
    exports->EditSaveEMF->trigger();
    EXPECT_TRUE(Messages.Records.empty());
    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    // The layout at the view's zoom with room around it.
    const double zoom = form.Sheets()->ActiveSheet->ZoomRatio;
    EXPECT_GT(image.width(), int(zoom * r->PanelSawList.front()->FrameSize().cx));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

} // namespace
} // namespace tvm
