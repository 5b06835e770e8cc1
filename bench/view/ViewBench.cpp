// tavelmorin-view-bench: paints the layout view over a result of many layouts
// and prints the time per frame: the visible band at 100 % and at fit width,
// each through a full scroll from top to bottom.
//
//   tavelmorin-view-bench [LAYOUTS] [WIDTHxHEIGHT]
#include "results/widgets/LayoutView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tvm;

namespace {

// A panel of 2440 x 1220 with a column of part blocks and free spaces; each
// layout a little different, so that no two share a picture.
std::unique_ptr<TRectPacking> MakeResult(int layouts) {
    TRectPackingOptions o;
    std::vector<TBoard> parts, stock;
    for (int i = 0; i < 8; ++i) {
        TBoard p;
        // From 300 x 200 for the first part to 580 x 410 for the eighth.
        p.Size = {300 + 40 * i, 200 + 30 * i};
        p.Count = 100000;
        p.CanRotate = true;
        p.Comment = {"Part " + std::to_string(i + 1)};
        parts.push_back(p);
    }
    TBoard s;
    s.Size = {2440, 1220};
    s.Count = UnlimitedCount;
    s.Comment = {"Board"};
    stock.push_back(s);
    o.Parts = std::move(parts);
    o.Source = std::move(stock);
    o.SRemainingSumParts = 800000;
    // The part and stock lists were moved into the options, so the sizes are read back through the
    // result from here on.
    auto rp = std::make_unique<TRectPacking>(o, TRectPackingThreadListDynArray{});
    for (int n = 0; n < layouts; ++n) {
        auto l = std::make_unique<TPanelSaw>(rp.get(), 0, 0);
        l->Count = 1 + n % 3;
        PBoardNode node = l->RootNode.get();
        for (int k = 0; k < 4 && node; ++k) {
            // Each layout starts one part further on: layout 0 uses rows 0 to 3, layout 1 rows 1
            // to 4, layout 6 rows 6, 7, 0 and 1.
            const int row = (n + k) % 8;
            const TSize part = rp->PartsList()[static_cast<std::size_t>(row)].Size;
            // Stops unless the rest is larger than the part in both directions, so neither cut
            // below takes the full size of its node.
            if (node->Size.cx <= part.cx || node->Size.cy <= part.cy) break;
            // Two pieces side by side if they fit, else one. Part 0 is cut at 600 from the 2440
            // wide panel, and the column count below becomes 600 / 300 = 2.
            l->VCut(node, part.cx * 2 <= node->Size.cx ? part.cx * 2 : part.cx);
            PBoardNode left = node->Child[0].get();
            // The first child becomes the block, while the second stays in the tree as free space.
            l->HCut(left, part.cy);
            PBoardNode block = left->Child[0].get();
            block->Category = cgPartsSide;
            block->PartsIndex = row;
            block->colCount = block->Size.cx / part.cx;
            block->RowCount = 1;
            // A node that holds parts must no longer be listed as free space.
            std::erase(l->SpaceList, block);
            l->PartsQtyList[row] += static_cast<std::uint32_t>(block->colCount);
            // Goes on in what remains beside the column just cut.
            node = node->Child[1].get();
        }
        rp->PanelSawList.push_back(std::move(l));
    }
    static const TColor palette[] = {0xC0FFC0, 0xFFC0C0, 0xC0C0FF, 0xFFFFC0,
                                     0xC0FFFF, 0xFFC0FF, 0x80C0FF, 0xE0E0E0};
    // Adds one style per part row, in row order. The modulo would reuse colours if there were more
    // parts than palette entries.
    for (std::size_t i = 0; i < rp->PartsList().size(); ++i)
        rp->PartsBrushStyleList.push_back({palette[i % std::size(palette)], 0x808080, 0, 0, bsClear});
    rp->NotUsed = {0xFFFFFF, 0xC0C0C0, 0, 0, bsBDiagonal};
    rp->RemainingSumParts = 0;
    return rp;
}

// Nearest-rank percentile on a sorted copy, so the caller's order is kept. With five values and
// 0.5 the rank is ceil(2.5) = 3, which is index 2. An empty list gives 0, and a rank of 0 is
// raised to 1.
double Percentile(std::vector<double> ms, double fraction) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(ms.size())));
    return ms[std::max<std::size_t>(rank, 1) - 1];
}

// One full scroll, a frame every half view height; each frame paints the band.
void Scroll(TLayoutView& view, const char* label) {
    QScrollBar* v = view.verticalScrollBar();
    const int step = std::max(view.viewport()->height() / 2, 1);
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    std::size_t maxCache = 0;
    // The loop ends only through the break below. With a maximum of 1000 and a step of 400 it
    // paints at 0, 400, 800 and 1000; a view with nothing to scroll gets one frame.
    for (int pos = 0;; pos += step) {
        v->setValue(std::min(pos, v->maximum()));
        // Read back because the position was limited to the maximum; the painted band must start
        // where the view really is.
        const int top = v->value();
        // Moving the scroll bar is left out of the time. Filling, painting and closing the painter
        // are in it.
        const auto start = std::chrono::steady_clock::now();
        frame.fill(Qt::white);
        QPainter p(&frame);
        // The region is given in the paint box's own coordinates, and its top left corner lands at
        // the image's origin. Without the window background flag the white fill above shows
        // through.
        view.PaintBox()->render(&p, QPoint(),
                                QRegion(0, top, view.viewport()->width(), view.viewport()->height()),
                                QWidget::DrawChildren);
        p.end();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Sampled after each frame, so the report shows the most pictures held at once during the
        // scroll.
        maxCache = std::max(maxCache, view.CachedPictures());
        if (top >= v->maximum()) break;
    }
    // The loop stores a time before it can break, so the list has at least one entry and taking
    // its maximum below is valid.
    const double median = Percentile(ms, 0.5), p90 = Percentile(ms, 0.9);
    std::printf(
        "view %s: layouts=%zu zoom=%s frames=%zu median_ms=%.3f p90_ms=%.3f max_ms=%.3f cached_max=%zu "
        "median_ratio=%.3f\n",
        label, view.Plan().Places.size(), view.ZoomCaptionText().toUtf8().constData(), ms.size(), median, p90,
        *std::max_element(ms.begin(), ms.end()), maxCache, median / 16.0);
}

} // namespace

int main(int argc, char** argv) {
    // Chooses the platform before QApplication is built. A QT_QPA_PLATFORM that is already set is
    // kept.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int layouts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    int w = 1280, h = 800;
    // A field that does not parse keeps its default: "1920" alone changes the width and leaves the
    // height at 800.
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &w, &h);
    auto rp = MakeResult(layouts);
    TSheet sheet;
    // The sheet only borrows the result, which rp owns.
    sheet.RectPacking = rp.get();
    TLayoutView view;
    view.resize(w, h);
    view.show();
    view.SetFitWidth(false);
    view.SetSheet(&sheet);
    view.SetZoomPercent(100.0);
    Scroll(view, "100%");
    view.SetFitWidth(true);
    Scroll(view, "fit-width");
    // Undone from the outside in: the view lets go of the sheet, then the sheet of the result,
    // before any of them is destroyed.
    view.SetSheet(nullptr);
    sheet.RectPacking = nullptr;
    return 0;
}
