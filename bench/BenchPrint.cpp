/*
 * Builds a synthetic 2D result in memory, composes its print pages once and reports the time and
 * peak memory against fixed targets. RunPrint creates the Qt application first, then a
 * TBenchSheet, whose sheet borrows the result it sits beside, and hands that sheet to
 * DrawPrintImage. The memory baseline is read before the sheet is built and the clock starts after
 * it, so building counts towards the memory but not the time. TDigest can then hash the finished
 * pages, which lets two runs be compared for equal output.
 */
#include "bench/BenchPrint.h"

#include "bench/BenchCommon.h"
#include "results/PartsColorList.h"
#include "results/PrintComposition.h"
#include "results/PrintLayoutDrawer.h"
#include "results/PrintSetUpModel.h"
#include "sheets/Sheet.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>

namespace tvm::bench {

namespace {

// QGuiApplication keeps references to argc and argv for its whole life, hence the static locals.
// The object is made on the first call and is never deleted, so no Qt teardown runs at exit.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "tavelmorin-bench";
    static char* argv[] = {name, nullptr};
    // Has to come before the constructor, which picks the platform plugin. The last argument 0
    // keeps a value that the caller has already set.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

constexpr int PartTypes = 20;

// Turns a free node into a block holding one piece. The node must leave SpaceList, or it would
// count as both a part and free space. The piece is entered once in the layout's own quantities
// and once in the total; the repeats of a layout are added later by the constructor.
void Block(TPanelSaw& layout, PBoardNode space, std::int32_t row, std::vector<std::uint32_t>& placed) {
    space->Category = cgPartsSide;
    space->PartsIndex = row;
    space->colCount = space->RowCount = 1;
    std::erase(layout.SpaceList, space);
    layout.PartsQtyList[row] += 1;
    ++placed[static_cast<std::size_t>(row)];
}

// A sheet of 2440 x 1220 panels (precision 1) whose layouts each hold four strips of three
// part blocks, the part types taking turns.
struct TBenchSheet {
    // Holds a plain pointer to Result. Members are destroyed in reverse order, so Result goes
    // first.
    TSheet Sheet;
    std::unique_ptr<TRectPacking> Result;

    explicit TBenchSheet(int layouts) {
        std::vector<TBoard> parts;
        for (int p = 0; p < PartTypes; ++p) {
            TBoard b;
            // Sizes are in tenths, like the panel's 24400 x 12200. They run from 6000 x 2000 to
            // 7900 x 2760 at p = 19, so each part fits an 8000 x 3000 block.
            b.Size = {6000 + 100 * p, 2000 + 40 * p};
            b.Index = b.ListIndex = p;
            b.IsParts = true;
            b.Comment = {"cabinet part " + std::to_string(p + 1) + " with a comment that takes some room"};
            parts.push_back(b);
        }
        TBoard stock;
        stock.Size = {24400, 12200};
        stock.Count = UnlimitedCount;
        stock.Cost = 8500;
        stock.Comment = {"birch plywood 18 mm"};
        TRectPackingOptions o;
        o.Precision = 1;
        o.KerfSize = 30;
        o.Classifier2D = "×%d枚";
        o.Source = std::vector<TBoard>{stock};
        o.Parts = parts;
        Result = std::make_unique<TRectPacking>(o, TRectPackingThreadListDynArray{});
        std::vector<std::uint32_t> placed(PartTypes, 0);
        for (int l = 0; l < layouts; ++l) {
            auto layout = std::make_unique<TPanelSaw>(Result.get(), 0, 0);
            // The repeat count cycles through 1, 2 and 3.
            layout->Count = 1 + static_cast<std::uint32_t>(l % 3);
            layout->LayoutNumber = l;
            PBoardNode rest = layout->RootNode.get();
            // Four strips of 3000 take 12000 of the 12200 height, and three blocks of 8000 take
            // 24000 of the 24400 width. What is left over covers the kerfs of 30.
            for (int s = 0; s < 4 && rest; ++s) {
                layout->HCut(rest, 3000);
                PBoardNode strip = rest->Child[0].get();
                rest = rest->Child[1].get();
                for (int b = 0; b < 3 && strip; ++b) {
                    layout->VCut(strip, 8000);
                    // Numbers the blocks across all layouts and wraps at 20: layout 0 holds rows 0
                    // to 11, layout 1 holds rows 12 to 19 and then 0 to 3.
                    Block(*layout, strip->Child[0].get(), (l * 12 + s * 3 + b) % PartTypes, placed);
                    strip = strip->Child[1].get();
                }
            }
            // Block counted each piece once. A layout with Count 3 and one piece of a row adds 1 *
            // 2 more, which makes 3.
            for (auto& [row, pieces] : layout->PartsQtyList)
                placed[static_cast<std::size_t>(row)] += pieces * (layout->Count - 1);
            Result->PanelSawList.push_back(std::move(layout));
        }
        // The demand is set to exactly what was placed, which agrees with the zero remainders
        // below. It is known only now, so the options and the result's own part list are both
        // replaced.
        for (int p = 0; p < PartTypes; ++p)
            parts[static_cast<std::size_t>(p)].Count = placed[static_cast<std::size_t>(p)];
        o.Parts = parts;
        Result->Options = o;
        Result->FParts = parts;
        Result->RemainingParts.assign(PartTypes, 0);
        Result->RemainingSumParts = 0;
        Sheet.Options = o;
        Sheet.Name1 = "Bench";
        Sheet.DescriptionCount = 1;
        Sheet.PrintingTarget = true;
        Sheet.RectPacking = Result.get();
        TPartsColorListModel colours;
        colours.Assign(BuiltInColorList());
        SetPartsStyle(*Result, colours.Items(), pcmLargerFirst, true);
    }
    // Drops the borrowed pointer while Result still exists, because Result is destroyed before
    // Sheet.
    ~TBenchSheet() { Sheet.RectPacking = nullptr; }
};

// FNV-1a over everything a player reads, nested drawings included: equal
// digests mean the same recorded pages.
struct TDigest {
    std::uint64_t H = 1469598103934665603ull;
    // Each byte is mixed in before the multiplication, so the order of the bytes matters as well
    // as their values. The product wraps modulo 2^64, which is defined for unsigned types.
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            H = (H ^ p[i]) * 1099511628211ull;
    }
    // Widening to 64 bits makes each field feed eight bytes, whatever its declared type. Byte
    // order enters the hash, so digests compare only between machines of the same endianness.
    void Int(std::int64_t v) { Add(&v, sizeof v); }
    // The length goes in first, so that "ab" followed by "c" differs from "a" followed by "bc".
    void Text(const QString& s) {
        Int(s.size());
        Add(s.constData(), static_cast<std::size_t>(s.size()) * sizeof(QChar));
    }
    // Hashes field by field, not as raw structs, so padding bytes cannot change the digest. Nested
    // drawings are hashed by recursion, in the order of Children.
    void Drawing(const TDrawing& d) {
        Int(d.Width), Int(d.Height), Int(d.UnitsPerInch);
        Int(static_cast<std::int64_t>(d.Items.size()));
        for (const TDrawItem& i : d.Items) {
            Int(static_cast<int>(i.Op)), Int(i.Pen), Int(i.Brush), Int(i.Font);
            Int(i.Rect.Left), Int(i.Rect.Top), Int(i.Rect.Right), Int(i.Rect.Bottom);
            Int(i.A), Int(i.B), Int(i.Index), Int(i.Count), Int(i.Color), Int(i.Back);
        }
        for (const TDrawPen& p : d.Pens)
            Int(p.Style), Int(p.Width), Int(p.Color), Int(p.Geometric), Int(p.SquareCap);
        for (const TDrawBrush& b : d.Brushes)
            Int(b.Style), Int(b.Color), Int(b.Back);
        for (const TDrawFont& f : d.Fonts) {
            Text(f.Family);
            Int(f.PixelHeight), Int(f.Weight), Int(f.Italic), Int(f.Underline), Int(f.StrikeOut);
        }
        for (const QString& t : d.Texts)
            Text(t);
        for (const TPoint& p : d.Points)
            Int(p.x), Int(p.y);
        for (const QImage& image : d.Images) {
            Int(image.width()), Int(image.height()), Int(image.format());
            Add(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
        }
        Int(static_cast<std::int64_t>(d.Children.size()));
        // A null child adds nothing of its own, but it is still part of the count hashed above.
        for (const auto& c : d.Children)
            if (c) Drawing(*c);
    }
};

} // namespace

// Expects the mode word in argv[0], so options start at index 1. Returns 1 when composing reports
// a problem, otherwise 0.
int RunPrint(int argc, char** argv) {
    int layouts = 1000, columns = 2;
    bool drawing = true, wrap = true, lists = true, digest = false;
    for (int i = 1; i < argc; ++i) {
        // An option that takes a value is matched only if another argument follows. A trailing
        // "--layouts" therefore matches nothing and the default stays.
        const bool value = i + 1 < argc;
        // atoi gives 0 for text that is not a number, and the lower bound turns that into one
        // layout.
        if (value && std::strcmp(argv[i], "--layouts") == 0)
            layouts = std::max(1, std::atoi(argv[++i]));
        else if (value && std::strcmp(argv[i], "--columns") == 0)
            columns = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--no-drawing") == 0)
            drawing = false;
        else if (std::strcmp(argv[i], "--no-wrap") == 0)
            wrap = false;
        else if (std::strcmp(argv[i], "--no-lists") == 0)
            lists = false;
        else if (std::strcmp(argv[i], "--digest") == 0)
            digest = true;
    }
    // Must precede the work with fonts and images below, which needs a running Qt application.
    App();
    const double before = PeakResidentMiB();
    TBenchSheet sheet(layouts);
    TPrintSetUpModel setup(QStringLiteral("Noto Sans CJK JP"));
    setup.SetColumnNumber(columns);
    setup.WordwrapDescription = wrap;
    if (!lists) setup.SetListPartsInFigure2D(0);
    TLayoutPrintDrawer drawer;
    TPrintComposeOptions options;
    // A null drawer is how the layout drawings are left out.
    options.Drawer = drawing ? &drawer : nullptr;
    options.AdditionalLine = true;
    options.AddLineStyle = {psSolid, 0x0000FF, 1, 2};
    TPrintPages pages;
    const auto start = std::chrono::steady_clock::now();
    const QString problem =
        DrawPrintImage(pages, 130, 130, 130, 130, 2970, 2100, &sheet.Sheet, setup, options);
    const double ms = MillisecondsSince(start);
    // An empty string means success. On failure the message goes to stderr and no figures are
    // printed.
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "tavelmorin-bench: %s\n", problem.toUtf8().constData());
        return 1;
    }
    const double peak = PeakResidentMiB();
    // The ratios divide by 2000 ms and 300 MiB, so 1000 ms gives a time_ratio of 0.500. A value up
    // to 1 meets the target.
    std::printf("print: layouts=%d columns=%d pages=%zu ms=%.0f peak_mib=%.0f (before %.0f) time_ratio=%.3f "
                "memory_ratio=%.3f\n",
                layouts, columns, pages.size(), ms, peak, before, ms / 2000.0, peak / 300.0);
    // Runs after the figures are taken, so hashing does not affect them.
    if (digest) {
        TDigest d;
        for (const auto& page : pages)
            if (page) d.Drawing(*page);
        std::printf("digest: %016llx\n", static_cast<unsigned long long>(d.H));
    }
    return 0;
}

} // namespace tvm::bench
