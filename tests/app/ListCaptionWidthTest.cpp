// Every list column on the main window is at least as wide as its caption, in each language the
// program ships and at small and large list fonts.
#include "QtTestSupport.h"
#include "RecordingMessages.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/SettingsStore.h"
#include "sheets/GridTableModel.h"
#include "sheets/SheetBook.h"
#include "sheets/widgets/BoardSizeSetFrame.h"
#include "sheets/widgets/ListPages.h"
#include "sheets/widgets/SheetCommands.h"
#include "sheets/widgets/SheetTabBar.h"

#include <QHeaderView>
#include <QStyle>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tvm {
namespace {

struct TLayout {
    const char* Name;
    bool LineMode;
    bool EdgeProcessing;
    int Rotate;
    int Comments;
};

const TLayout kLayouts[] = {
    {"2D rotation per part", false, false, 2, 1},
    {"2D three comments", false, false, 0, 3},
    {"1D end processing", true, true, 0, 1},
    {"1D two comments", true, false, 0, 2},
};

class ListCaptionWidthTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    void TearDown() override { QCoreApplication::removeTranslator(&English); }

    // Each caption with the header's margins fits its section.
    static void ExpectCaptionsFit(TBoardSizeSetFrame& frame, const std::string& where) {
        QHeaderView* header = frame.HeaderControl();
        const QFontMetrics metrics(header->font());
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        ASSERT_GT(header->count(), 0) << where;
        for (int i = 0; i < header->count(); ++i) {
            const QString caption = frame.TableModel()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(i), metrics.horizontalAdvance(caption) + margins)
                << where << ", " << frame.objectName().toStdString() << ": \"" << caption.toStdString()
                << "\"";
        }
    }

    QTranslator English;
    test::TRecordingMessages Messages;
};

TEST_F(ListCaptionWidthTest, EveryColumnIsAsWideAsItsCaption) {
    ASSERT_TRUE(English.load(QStringLiteral(TAVELMORIN_BUILD_DIR "/tavelmorin.ENU")));
    for (const bool english : {false, true}) {
        if (english) {
            ASSERT_TRUE(QCoreApplication::installTranslator(&English));
        }
        for (const int size : {10, 14}) {
            test::TFreshConfig config;
            {
                TSettingsIniFile store(config.Path());
                store.WriteInteger(QStringLiteral("Option\\Font"), QStringLiteral("Size"), size);
                store.UpdateFile();
            }
            TMainForm form({QStringLiteral("tavelmorin")}, nullptr, &Messages);
            form.LoadCMDLineOption();
            form.resize(900, 700);
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            QCoreApplication::processEvents();
            TSheetBook& book = *form.Sheets();
            for (const TLayout& l : kLayouts) {
                PSheet s = book.CreateSheet();
                s->Name1 = l.Name;
                s->Options.LineMode = l.LineMode;
                s->Options.EdgeProcessing = l.EdgeProcessing;
                s->RotateRadioGroupIndex = l.Rotate;
                s->DescriptionCount = l.Comments;
                book.AppendTab(TSheetTab{GetSheetName(s), s->Color, s});
            }
            form.SheetCommands()->SyncTabBar();
            TSheetTabBar* bar = form.RzTabControl();
            TListPages& pages = *form.ListPages();
            // The first sheet as the window starts, then each of the others.
            for (int tab = 0; tab < bar->count(); ++tab) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
                QCoreApplication::processEvents();
                const std::string where = std::string(english ? "English" : "Japanese") + ", " +
                                          std::to_string(size) + " pt, tab " + std::to_string(tab);
                pages.setCurrentWidget(pages.PartsTabSheet);
                QCoreApplication::processEvents();
                ExpectCaptionsFit(*pages.PartsBoardSizeSetFrame, where);
                pages.setCurrentWidget(pages.SourceTabSheet);
                QCoreApplication::processEvents();
                ExpectCaptionsFit(*pages.SourceBoardSizeSetFrame, where);
                ExpectCaptionsFit(*pages.StockBoardSizeSetFrame, where);
            }
        }
    }
}

} // namespace
} // namespace tvm
