// The list grid at the size of a large parts list: paste, sort, blank-line removal, scrolling and
// memory, each as a ratio to its target.
//
//   tavelmorin-grid-bench [--rows N] [--frames F]
#include "sheets/ListFrame.h"
#include "sheets/Sheet.h"
#include "sheets/widgets/BoardSizeSetFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tvm;

// Answers the grid model from one sheet that it owns. The model is given its address, so the host
// is declared first in main and outlives it.
class TBenchHost : public IListFrameHost {
public:
    const TRectPackingOptions* ActiveSheetOptions() const override { return &Sheet.Options; }
    TSettingsIniFile* ColumnOrderStore() override { return nullptr; }
    const TSheet* ActiveSheetRecord() const override { return &Sheet; }
    TSheet Sheet;
};

// Resident set size of the process in MiB.
double ResidentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // Field 1 is the resident size in pages, counted here as 4096 bytes each: 25600 pages give 100
    // MiB. An unreadable or short file gives 0.
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// A spreadsheet-like TAB text of a parts list: comments (some on two lines, some with inch marks),
// widths, heights, counts (some with thousands separators) and rotation flags.
std::string PartsText(int rows, unsigned seed) {
    // A fixed seed makes repeated runs paste the same text.
    std::mt19937 random(seed);
    std::string text;
    for (int r = 0; r < rows; ++r) {
        // A quoted cell with a line break and a doubled quote. The paste has to read it as one
        // cell, or the record would split into two rows.
        if (r % 11 == 0)
            text += "\"棚板 " + std::to_string(r) + "\n12\"\" 幅\"";
        else
            text += "部材 " + std::to_string(r);
        // Widths lie between 100 and 2399, heights between 100 and 1199.
        text += '\t' + std::to_string(100 + random() % 2300) + '\t' + std::to_string(100 + random() % 1100);
        // Rows 0, 97, 194 and so on carry a thousands separator, the others a plain count from 1
        // to 20.
        text += '\t' + (r % 97 == 0 ? std::string("1,200") : std::to_string(1 + random() % 20));
        text += '\t' + std::to_string(random() % 2) + "\r\n";
    }
    return text;
}

// The ratio is value over target, so 500 ms against 1000 prints 0.500 and anything above 1 misses
// the target.
void Report(const char* what, double value, double target, const char* unit, int rows) {
    std::printf("%s rows=%d %s=%.1f target_%s=%.0f ratio=%.3f\n", what, rows, unit, value, unit, target,
                value / target);
}

} // namespace

int main(int argc, char** argv) {
    int rows = 60000, frames = 200;
    // Stops one short of the end, so argv[i + 1] exists for either option.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--rows") == 0) rows = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
    }
    // Must be set before QApplication is constructed, since the platform plugin is chosen there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TBenchHost host;
    host.Sheet.RotateRadioGroupIndex = 2;
    TBoardSizeSetModel model("PartsBoardSizeSetFrame", &host);
    model.Max2DXLength = 65000;
    model.Max1DXLength = 130000;
    model.MaxYLength = 65000;
    model.HorizontalSize = "横";
    model.VerticalSize = "縦";
    model.SetMode(modeCheck);
    TBoardSizeSetFrame frame(model);
    frame.resize(900, 700);
    frame.show();
    // Lets the pending show and layout events finish, so that they fall neither into the memory
    // baseline nor into the first timing.
    QCoreApplication::processEvents();
    const double before = ResidentMiB();

    const std::string text = PartsText(rows, 15);
    QElapsedTimer timer;
    timer.start();
    model.GridPaste({0, 0, 0, 0}, text);
    // Events are processed before the clock is read, so updates that the paste merely queued are
    // part of its time. The sorts and the blank-line removal are timed the same way.
    QCoreApplication::processEvents();
    Report("paste", static_cast<double>(timer.nsecsElapsed()) / 1e6, 1000, "ms", model.Grid.RowCount());

    timer.restart();
    frame.SortBySection(model.DataItemColNum.colSizeX);
    QCoreApplication::processEvents();
    Report("sort_width", static_cast<double>(timer.nsecsElapsed()) / 1e6, 1000, "ms", model.Grid.RowCount());
    timer.restart();
    frame.SortBySection(model.DataItemColNum.colDescription[0]);
    QCoreApplication::processEvents();
    Report("sort_comment", static_cast<double>(timer.nsecsElapsed()) / 1e6, 1000, "ms",
           model.Grid.RowCount());

    // Scrolling: a page down per frame, each frame painted in full.
    QScrollBar* bar = frame.StringGrid()->verticalScrollBar();
    QWidget* viewport = frame.StringGrid()->viewport();
    QPixmap target(viewport->size());
    double worst = 0, total = 0;
    for (int f = 0; f < frames; ++f) {
        timer.restart();
        bar->setValue((bar->maximum() / frames) * f);
        // render paints at once into the pixmap, so the frame's cost falls inside the timed span
        // and not in a later paint event.
        viewport->render(&target);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        total += ms;
    }
    Report("scroll_frame_mean", total / frames, 16, "ms", model.Grid.RowCount());
    Report("scroll_frame_worst", worst, 16, "ms", model.Grid.RowCount());
    // Growth since the empty grid was shown. It covers the pasted text, the grid's contents and
    // whatever sorting and scrolling left allocated.
    Report("memory", ResidentMiB() - before, 200, "MiB", model.Grid.RowCount());

    // Every other row emptied, then the blank rows removed.
    {
        // The guard lives only in this block, so it is gone before the timer restarts and the
        // emptying itself is not timed.
        TGridUpdate update(model.Grid);
        for (int r = 0; r < model.Grid.RowCount(); r += 2)
            model.Grid.SetRowCells(r, {});
    }
    timer.restart();
    frame.DeleteBlankLineExecute();
    QCoreApplication::processEvents();
    Report("delete_blank_lines", static_cast<double>(timer.nsecsElapsed()) / 1e6, 1000, "ms",
           model.Grid.RowCount());
    return 0;
}
