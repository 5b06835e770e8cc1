// A main window whose active sheet a real solve finishes at once.
#pragma once

#include "QtTestSupport.h"
#include "app/OptionsModel.h"
#include "app/ProjectFilesHost.h"
#include "app/widgets/TavelmorinMain.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tvm::test {

// Fills the active sheet's lists, shows the window, presses F9 and waits for the run's end.
inline void SolveOnWindow(TMainForm& form, std::vector<std::string> parts, std::vector<std::string> stocks) {
    TOptionsModel options;
    TProjectFilesHost(*form.Sheets(), options, *form.RI(), {}, "1", "")
        .SetBoardSizeSetFrameMode(form.Sheets()->ActiveSheet);
    form.Sheets()->PartsBoardSizeSetFrame.LoadFromStringList(&parts);
    form.Sheets()->SourceBoardSizeSetFrame.LoadFromStringList(&stocks);
    form.Sheets()->ActiveSheet->Options.ConvergenceJudgmentTime = 1;
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form);
    QTest::keyClick(&form, Qt::Key_F9);
    ASSERT_TRUE(form.SolveActive());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !form.SolveActive() && form.Sheets()->ActiveSheet->RectPacking; }, 30000));
    QCoreApplication::processEvents();
}

// Pixels of a widget (every second row and column) that differ from its bottom-right corner.
inline int DrawnPixels(QWidget* w) {
    const QImage img = w->grab().toImage();
    const QRgb bg = img.pixel(img.width() - 1, img.height() - 1);
    int n = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            n += img.pixel(x, y) != bg;
    return n;
}

} // namespace tvm::test
