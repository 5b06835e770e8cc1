/*
 * Composes prepared cutting results into print pages and checks what ends up on them: texts, table
 * rules, nested figures, page counts and refusals. Jobs with known cuts go through Compose to
 * DrawPrintImage, which returns a message and fills Pages; PageTexts, PageLines and Find then
 * flatten those pages so that tests can compare positions and wording. A fake layout drawer and
 * fixed font metrics stand in for real drawing, which keeps the expected numbers exact. Jobs,
 * options and the fake drawer can be changed between two Compose calls, and Pages is normally
 * cleared before the second. The last tests cover the text writers, the printer check and playing
 * real pages into a PDF.
 */
#include "results/PrintComposition.h"

#include "GuiApplication.h"
#include "PdfInfo.h"
#include "TempFolder.h"
#include "engine/NumberFormat.h"
#include "platform/DrawingPlayer.h"
#include "result_fixtures.h"
#include "results/PartsColorList.h"
#include "results/PrintLayoutDrawer.h"
#include "results/PrintSetUpModel.h"
#include "results/PrintText.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace tvm {
namespace {

// A4 in 0.1 mm, 13 mm margins.
constexpr std::int32_t PaperW = 2100, PaperH = 2970, Margin = 130;

// Draws each layout as its frame with one label, and reports what it was asked.
class TTestDrawer : public IPrintLayoutDrawer {
public:
    std::shared_ptr<const TDrawing> DrawWithFrame(TPanelSaw& layout, double scale, std::int32_t,
                                                  const TLineStyle&,
                                                  const IFontMetricsSource& metrics) override {
        // One entry per figure drawn, so a test can compare the scales or see from an empty list
        // that no figure was asked for.
        Scales.push_back(scale);
        const TSize f = layout.FrameSize();
        // The product is cut to whole units, and the lower bound of 1 keeps a tiny scale from
        // giving a drawing without width or height.
        auto d = std::make_shared<TDrawing>(std::max(1, static_cast<int>(f.cx * scale)),
                                            std::max(1, static_cast<int>(f.cy * scale)), kPrintUnitsPerInch);
        TCanvas c(*d, &metrics, ClassicColors());
        c.Rectangle(0, 0, d->Width, d->Height);
        c.TextOut(1, 1, QStringLiteral("figure %1").arg(layout.LayoutNumber));
        // This is an output of drawing: the composer reads it back to decide which parts get a
        // list entry when only shortened labels are listed.
        layout.AbbreviatedPartsList = Abbreviated;
        return d;
    }
    // With calc set the call only answers on which sides there are dimension texts; without it the
    // line is drawn too. Both flags are set either way, so the two kinds of call agree.
    void DrawAddLine(TPanelSaw&, std::int32_t x, std::int32_t y, TCanvas& canvas, double, const TLineStyle&,
                     QStringList& texts, bool, bool calc, bool& topOut, bool& bottomOut) override {
        topOut = DimensionsAbove;
        bottomOut = DimensionsBelow;
        if (!calc) {
            // The line goes straight onto the page's canvas, not into the nested figure, 10 units
            // above the given point.
            canvas.MoveTo(x, y - 10);
            canvas.LineTo(x + 100, y - 10);
            // Texts handed back here are ones the lines had no room for; the composer has to print
            // them itself.
            if (Unplaced) texts << QStringLiteral("① 123.4");
        }
    }
    // Draws nothing and only notes the position, so the number of entries equals the number of
    // calls.
    void DrawEdgeProcessing(TPanelSaw&, std::int32_t x, std::int32_t, double, TCanvas&,
                            std::int32_t) override {
        EdgeMarksAt.push_back(x);
    }

    // Zero-based part indexes reported as shortened, for each layout alike; {0} means the shelf.
    std::vector<std::int32_t> Abbreviated;
    bool DimensionsAbove = true, DimensionsBelow = false, Unplaced = false;
    std::vector<double> Scales;
    std::vector<std::int32_t> EdgeMarksAt;
};

// One text with its zero-based page and its rectangle in page units of 0.1 mm, the unit of PaperW
// and Margin.
struct TPrinted {
    std::size_t Page;
    QString Text;
    TRect Rect;
};

// The texts on the pages themselves (layout figures are nested drawings), in drawing order.
std::vector<TPrinted> PageTexts(const TPrintPages& pages) {
    std::vector<TPrinted> out;
    // A text item holds only an index into its page's Texts, so the string is looked up in the
    // same page the item came from.
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const TDrawItem& i : pages[p]->Items)
            if (i.Op == TDrawOp::Text)
                out.push_back({p, pages[p]->Texts[static_cast<std::size_t>(i.Index)], i.Rect});
    return out;
}

// Matches any text that contains the part and keeps the drawing order, so front() is the first one
// printed. A short title can hit a longer one: searching 部材リスト also finds 配置不可能部材リスト.
std::vector<TPrinted> Find(const std::vector<TPrinted>& texts, const QString& part) {
    std::vector<TPrinted> out;
    for (const TPrinted& t : texts)
        if (t.Text.contains(part)) out.push_back(t);
    return out;
}

// One straight piece of a polyline; A and B keep the drawing direction, so callers take the
// minimum and maximum before comparing with limits.
struct TSegment {
    std::size_t Page;
    TPoint A, B;
};
// Splits each polyline of Count points into Count - 1 segments: 5 points give 4. The inner loop
// starts at 1, so a polyline with fewer than two points adds nothing.
std::vector<TSegment> PageLines(const TPrintPages& pages) {
    std::vector<TSegment> out;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const TDrawItem& i : pages[p]->Items)
            if (i.Op == TDrawOp::Polyline)
                for (std::int32_t k = 1; k < i.Count; ++k)
                    out.push_back({p, pages[p]->Points[static_cast<std::size_t>(i.Index + k - 1)],
                                   pages[p]->Points[static_cast<std::size_t>(i.Index + k)]});
    return out;
}

// Gives a board the same number in both index fields, matching its position in the job's list. The
// board is taken by value, so the caller's own one stays as it was.
TBoard Indexed(TBoard b, std::int32_t index) {
    b.Index = index;
    b.ListIndex = index;
    return b;
}

// A 2D job of `layouts` layouts, each 1210 x 610 with trims of 5: part 0 (600 x 400) and part 1
// (300 x 200) once each. Part 1 has one piece too many and part 2 does not fit any stock.
struct TPrintJob2D {
    test::ResultSheet s;
    // Builds the same cuts for each layout by hand, with no optimiser involved, so the sizes of
    // parts and remnants are known in advance.
    explicit TPrintJob2D(int layouts = 30) : s(Options(layouts)) {
        for (int i = 0; i < layouts; ++i) {
            TPanelSaw& l = s.AddLayout(0, 1);
            PBoardNode root = l.RootNode.get();
            // Lengths are in tenths, so 6000 is 600. With the kerf of 30 the right side keeps
            // 12000 - 6000 - 30 = 5970. The cut at 4000 leaves 600 x 197 below the shelf, the one
            // at 2000 leaves 597 x 397, and the one at 3000 leaves 294 x 200 beside the door. The
            // remnant test relies on these three sizes.
            l.VCut(root, 6000);
            PBoardNode left = root->Child[0].get(), right = root->Child[1].get();
            l.HCut(left, 4000);
            s.Block(l, left->Child[0].get(), 0, 1, 1);
            l.HCut(right, 2000);
            PBoardNode strip = right->Child[0].get();
            l.VCut(strip, 3000);
            s.Block(l, strip->Child[0].get(), 1, 1, 1);
        }
        TSheet& sh = s.sheet;
        sh.Name1 = "Cabinet";
        sh.Name2 = "18mm";
        sh.Memo = {"first memo line", "second memo line"};
        // 2 means rotation is set per part, which brings the rotation column into the parts table.
        sh.RotateRadioGroupIndex = 2;
        // A sheet without this mark composes to nothing, so each job sets it.
        sh.PrintingTarget = true;
    }
    // Asks for n shelves, n + 1 doors and 2 oversized parts while the layouts place n of each of
    // the first two. That leaves 1 door and 2 oversized parts unplaced whatever n is.
    static TRectPackingOptions Options(int layouts) {
        const auto n = static_cast<std::uint32_t>(layouts);
        TRectPackingOptions o =
            test::Job({Indexed(test::WithComment(test::Row(6000, 4000, n, true), {"shelf"}), 0),
                       Indexed(test::WithComment(test::Row(3000, 2000, n + 1, false), {"door"}), 1),
                       Indexed(test::WithComment(test::Row(20000, 20000, 2, false), {"too big"}), 2)},
                      {Indexed(test::Stock(12000, 6000, 100, 12345.5, false, "birch ply"), 0)}, 30);
        o.Precision = 1;
        // Each trim of 50 is 5 once printed; the usable 1200 x 600 plus two trims each way gives
        // the printed 1210 x 610.
        o.TopTrimSize = o.BottomTrimSize = o.LeftTrimSize = o.RightTrimSize = 50;
        // %d takes the number of panels, so a layout used once is headed [×1枚]. The tests count
        // layouts by that heading.
        o.Classifier2D = "×%d枚";
        o.Classifier1D = "×%d本";
        return o;
    }
    TSheet* Sheet() { return &s.sheet; }
};

class PrintCompositionTest : public ::testing::Test {
protected:
    // Qt's font and painting classes need a GUI application object before they are used.
    void SetUp() override { test::GuiApplication(); }

    TPrintSetUpModel PrintSetUp{QStringLiteral("Sans")};
    TFixedFontMetrics Metrics;
    TTestDrawer Drawer;
    // Holds plain pointers to Metrics and Drawer, which are declared above it and live as long as
    // the fixture. A test can therefore change Drawer after this point and the next Compose sees
    // it.
    TPrintComposeOptions Options = [this] {
        TPrintComposeOptions o;
        o.Metrics = &Metrics;
        o.Drawer = &Drawer;
        o.AdditionalLine = false;
        return o;
    }();
    // Filled by Compose. Clearing it before a second run leaves only that run's pages to search.
    TPrintPages Pages;

    // Uses one margin on all four sides. An empty result means success or nothing to print; a text
    // means the page setup was refused. Note the order of the paper arguments: height first, then
    // width.
    QString Compose(TSheet* sheet, std::int32_t margin = Margin) {
        return DrawPrintImage(Pages, margin, margin, margin, margin, PaperH, PaperW, sheet, PrintSetUp,
                              Options);
    }
    std::vector<TPrinted> Texts() const { return PageTexts(Pages); }
};

// Having nothing to print is not an error: each case gives an empty message and no pages, unlike
// the refused setups in the next test.
TEST_F(PrintCompositionTest, SheetsThatPrintNothing) {
    TPrintJob2D job(3);
    TSheet noResult;
    // Marked for printing so that the missing result is the only reason left for an empty outcome.
    noResult.PrintingTarget = true;
    EXPECT_TRUE(Compose(&noResult).isEmpty());
    EXPECT_TRUE(Compose(nullptr).isEmpty());
    job.Sheet()->PrintingTarget = false;
    EXPECT_TRUE(Compose(job.Sheet()).isEmpty());
    job.Sheet()->PrintingTarget = true;
    // A paper height of 0 counts as nothing to print, not as a bad setup, so no message is
    // expected.
    EXPECT_TRUE(DrawPrintImage(Pages, 0, 0, 0, 0, 0, PaperW, job.Sheet(), PrintSetUp, Options).isEmpty());
    // The result exists here but holds no layouts, which differs from noResult above.
    TPrintJob2D none(0);
    none.Sheet()->PrintingTarget = true;
    EXPECT_TRUE(Compose(none.Sheet()).isEmpty());
    EXPECT_TRUE(Pages.empty());
}

// A refusal has two parts that must go together: a message for the user and no half-composed
// pages.
TEST_F(PrintCompositionTest, PageSetupsThatCannotLayOutAPageAreRefused) {
    TPrintJob2D job(3);
    struct Case {
        const char* name;
        // Changes one setting of an otherwise valid setup, so a refusal can be traced to that
        // setting.
        std::function<void(TPrintSetUpModel&)> change;
        std::int32_t margin;
    };
    const Case cases[] = {
        {"negative margin", [](TPrintSetUpModel&) {}, -10},
        {"no columns", [](TPrintSetUpModel& p) { p.ColumnNumber = 0; }, Margin},
        {"font size 0", [](TPrintSetUpModel& p) { p.Font.Size = 0; }, Margin},
        {"columns too narrow",
         [](TPrintSetUpModel& p) {
             p.SetColumnNumber(4);
             // 600 mm is 6000 units per gap, far more than the 2100 - 2 x 130 = 1840 units between
             // the margins, so no width is left for the columns.
             p.SetLength(plBetweenColumn, 600);
         },
         Margin},
        {"font too tall for a page", [](TPrintSetUpModel& p) { p.Font.Size = 900; }, Margin},
    };
    for (const Case& c : cases) {
        // Kept to undo the change afterwards; otherwise a later case would be refused because of
        // an earlier one. The 900 pt case needs about 900 / 72 x 254 = 3175 units for one line,
        // more than the whole paper height of 2970.
        TPrintSetUpModel saved = PrintSetUp;
        c.change(PrintSetUp);
        EXPECT_FALSE(Compose(job.Sheet(), c.margin).isEmpty()) << c.name;
        EXPECT_TRUE(Pages.empty()) << c.name;
        PrintSetUp = saved;
    }
}

TEST_F(PrintCompositionTest, HeadingBlockTrimsAndMemo) {
    TPrintJob2D job(2);
    PrintSetUp.MemoPrint = true;
    ASSERT_TRUE(Compose(job.Sheet()).isEmpty());
    const std::vector<TPrinted> t = Texts();
    // The texts are addressed by position below, so too few of them must stop the test here.
    ASSERT_GE(t.size(), 6u);
    EXPECT_EQ(t[0].Text, QStringLiteral("Cabinet_18mm"));
    // With no header text the title starts right at the top margin.
    EXPECT_EQ(t[0].Rect.Top, Margin);
    EXPECT_EQ(t[0].Rect.Left, Margin);
    // Printed because of the surplus door and the two oversized parts that each TPrintJob2D
    // contains.
    EXPECT_EQ(t[1].Text, QStringLiteral("配置不可能な部材があります."));
    // Rotation per part: the job line starts with the kerf.
    EXPECT_TRUE(t[2].Text.startsWith(QStringLiteral("アサリ寸法=3  歩留まり="))) << t[2].Text.toStdString();
    EXPECT_EQ(Find(t, QStringLiteral("長さの形式")).size(), 0u) << "Japanese with decimal lengths";
    EXPECT_EQ(Find(t, QStringLiteral("トリミング: 上=5 下=5 左=5 右=5")).size(), 1u);
    EXPECT_EQ(Find(t, QStringLiteral("first memo line")).size(), 1u);
    EXPECT_EQ(Find(t, QStringLiteral("second memo line")).size(), 1u);

    // No memo option, another language: no memo, and the format line.
    Pages.clear();
    PrintSetUp.MemoPrint = false;
    // Only the choice of lines depends on this setting here; the expected texts themselves stay
    // Japanese.
    Options.LangExt = "ENG";
    // With 1 the job line begins with the statement that no part may be rotated, and the kerf
    // follows it. With 2, as above, that statement is missing.
    job.Sheet()->RotateRadioGroupIndex = 1;
    Compose(job.Sheet());
    const std::vector<TPrinted> u = Texts();
    // Searching for the bare word is enough, since no name or comment in this job contains it.
    EXPECT_TRUE(Find(u, QStringLiteral("memo")).empty());
    EXPECT_EQ(Find(u, QStringLiteral("長さの形式=汎用小数点  精度:0.1")).size(), 1u);
    EXPECT_EQ(Find(u, QStringLiteral("すべての部材が回転不可  アサリ寸法=3")).size(), 1u);
}

// The value has two significant decimals on purpose: shown with one it would read 97.5 and as a
// whole number 98.
TEST_F(PrintCompositionTest, YieldIsPrintedToTwoDecimalsAsItIs) {
    // One 1000 x 1000 panel holding a 975.3 x 1000 part: 97.53 %.
    test::ResultSheet s(test::Job({Indexed(test::Row(9753, 10000, 1, false), 0)},
                                  {Indexed(test::Stock(10000, 10000, 1, 0, false, ""), 0)}, 0));
    s.sheet.Options.Precision = 1;
    s.sheet.PrintingTarget = true;
    s.sheet.Name1 = "y";
    TPanelSaw& l = s.AddLayout(0, 1);
    // With a kerf of 0 the cut leaves a strip of 247 units, so the yield is 9753 / 10000 of the
    // panel.
    l.VCut(l.RootNode.get(), 9753);
    s.Block(l, l.RootNode->Child[0].get(), 0, 1, 1);
    ASSERT_TRUE(Compose(&s.sheet).isEmpty());
    EXPECT_EQ(Find(Texts(), QStringLiteral("歩留まり=97.53%")).size(), 1u);
}

TEST_F(PrintCompositionTest, StockUnplacedAndPartsTables) {
    TPrintJob2D job(2);
    PrintSetUp.ListPartsInFigure2D = 0;
    ASSERT_TRUE(Compose(job.Sheet()).isEmpty());
    const std::vector<TPrinted> t = Texts();
    // Returns the position of the first text that equals the title, or -1. Find would not do here,
    // because the title of the parts table is also the end of the unplaced table's title.
    const auto at = [&](const QString& text) {
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i].Text == text) return static_cast<int>(i);
        return -1;
    };
    const int stock = at(QStringLiteral("資材リスト"));
    const int unplaced = at(QStringLiteral("配置不可能部材リスト"));
    const int parts = at(QStringLiteral("部材リスト"));
    // These order checks also guard the iterator ranges below, which need each title to exist and
    // to come after the one before.
    ASSERT_GE(stock, 0);
    ASSERT_GT(unplaced, stock);
    ASSERT_GT(parts, unplaced);
    // The stock table: no rotation or use-first column; the size with the trims; two panels used.
    const std::vector<TPrinted> stockRows(t.begin() + stock, t.begin() + unplaced);
    EXPECT_TRUE(Find(stockRows, QStringLiteral("先")).empty());
    EXPECT_FALSE(Find(stockRows, QStringLiteral("1,210")).empty());
    EXPECT_FALSE(Find(stockRows, QStringLiteral("単価小計")).empty());
    EXPECT_FALSE(Find(stockRows, QStringLiteral("24,691")).empty()) << "2 x 12,345.5 as the subtotal";
    EXPECT_FALSE(Find(stockRows, QStringLiteral("合計")).empty());
    // The unplaced table numbers its rows 1, 2 whatever the parts' numbers; the counts left.
    PrintSetUp.ColumnOrder.SetChecked(0, true);
    PrintSetUp.PrintColNum = PrintSetUp.ColumnOrder.ColumnOrderToColNum();
    Pages.clear();
    Compose(job.Sheet());
    const std::vector<TPrinted> u = Texts();
    int un = -1, pa = -1;
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (u[i].Text == QStringLiteral("配置不可能部材リスト")) un = static_cast<int>(i);
        if (u[i].Text == QStringLiteral("部材リスト")) pa = static_cast<int>(i);
    }
    ASSERT_GT(pa, un);
    const std::vector<TPrinted> unplacedRows(u.begin() + un, u.begin() + pa);
    EXPECT_FALSE(Find(unplacedRows, QStringLiteral("too big")).empty());
    EXPECT_FALSE(Find(unplacedRows, QStringLiteral("door")).empty());
    EXPECT_TRUE(Find(unplacedRows, QStringLiteral("shelf")).empty());
    // In the parts list these two are parts 2 and 3; here they are numbered 1 and 2.
    const auto exactly = [&](const QString& text) {
        // Compares whole texts, since a search for the digit 3 would also hit sizes such as 300.
        return std::count_if(unplacedRows.begin(), unplacedRows.end(),
                             [&](const TPrinted& p) { return p.Text == text; });
    };
    // The oversized part is number 3 in the parts list, so a 3 standing alone would mean the table
    // used the parts' own numbers.
    EXPECT_EQ(exactly(QStringLiteral("3")), 0);
    // At least one and not exactly one: the count left for the door is also 1.
    EXPECT_GE(exactly(QStringLiteral("1")), 1);
    // The parts table: the rotation column (rotation per part), the placed counts, the summary.
    const std::vector<TPrinted> partRows(u.begin() + pa, u.end());
    EXPECT_FALSE(Find(partRows, QStringLiteral("回")).empty());
    EXPECT_FALSE(Find(partRows, QStringLiteral("✓")).empty());
    // 2 shelves, 3 doors and 2 oversized parts make 7 pieces of 3 kinds.
    EXPECT_FALSE(Find(partRows, QStringLiteral("総数=7  種類数=3  ")).empty());
    // The total length belongs to the summary for bars only.
    EXPECT_TRUE(Find(partRows, QStringLiteral("総延長")).empty());
}

TEST_F(PrintCompositionTest, WithoutStockPricesThereAreNoPriceColumnsNorTotal) {
    TPrintJob2D job(1);
    // The list is copied, changed and assigned back as a whole; editing the copy alone would leave
    // the job's price in place.
    std::vector<TBoard> stock = job.Sheet()->Options.Source.Copy();
    stock[0].Cost = 0;
    job.Sheet()->Options.Source = stock;
    ASSERT_TRUE(Compose(job.Sheet()).isEmpty());
    const std::vector<TPrinted> t = Texts();
    EXPECT_TRUE(Find(t, QStringLiteral("単価")).empty());
    EXPECT_TRUE(Find(t, QStringLiteral("合計")).empty());
    EXPECT_FALSE(Find(t, QStringLiteral("総数=")).empty()) << "the summary is printed without a total";
    // Rotation set for all parts: no rotation column in the parts table.
    Pages.clear();
    // 0 sets the rotation for the whole job, so a column per part would say nothing.
    job.Sheet()->RotateRadioGroupIndex = 0;
    Compose(job.Sheet());
    for (const TPrinted& p : Texts())
        EXPECT_NE(p.Text, QStringLiteral("回"));
}

TEST_F(PrintCompositionTest, TableRulesSpanTheColumnOnePerPrintedColumn) {
    TPrintJob2D job(1);
    PrintSetUp.PartsListPrint = false;
    PrintSetUp.ListPartsInFigure2D = 0;
    ASSERT_TRUE(Compose(job.Sheet()).isEmpty());
    const std::vector<TPrinted> t = Texts();
    // The three iterators fence off the stock table: its title, the title of the table after it,
    // and the total row searched for between the two.
    const auto title = std::find_if(t.begin(), t.end(),
                                    [](const TPrinted& p) { return p.Text == QStringLiteral("資材リスト"); });
    const auto next = std::find_if(t.begin(), t.end(), [](const TPrinted& p) {
        return p.Text == QStringLiteral("配置不可能部材リスト");
    });
    ASSERT_NE(title, t.end());
    ASSERT_NE(next, t.end());
    const auto total =
        std::find_if(title, next, [](const TPrinted& p) { return p.Text == QStringLiteral("合計"); });
    ASSERT_NE(total, next);
    // The vertical rules of the stock table (above its total): width, height, count, comment, price,
    // subtotal.
    std::set<std::int32_t> xs;
    // Keeps vertical segments lying between the title and the total row. Collecting only their x
    // in a set makes a rule drawn row by row count once.
    for (const TSegment& l : PageLines(Pages))
        if (l.A.x == l.B.x && std::min(l.A.y, l.B.y) >= title->Rect.Bottom &&
            std::max(l.A.y, l.B.y) <= total->Rect.Top)
            xs.insert(l.A.x);
    // Six printed columns need seven rules, one before each and one after the last.
    ASSERT_EQ(xs.size(), 7u);
    EXPECT_EQ(*xs.begin(), Margin);
    EXPECT_EQ(*xs.rbegin(), PaperW - Margin) << "the last printed column ends at the column's edge";
    // Cells lie between their rules: the subtotal right-aligned against the last rule.
    const std::vector<TPrinted> subtotal =
        Find(std::vector<TPrinted>(title, next), QStringLiteral("12,345.5"));
    ASSERT_FALSE(subtotal.empty());
    for (const TPrinted& p : subtotal)
        EXPECT_LT(p.Rect.Right, PaperW - Margin);
}

// The column depends on the kind of table and sheet, while its cells also depend on the length
// format. The test checks the two separately.
TEST_F(PrintCompositionTest, DiagonalColumnOnlyForPartsOf2DSheetsInDecimals) {
    TPrintJob2D job(1);
    PrintSetUp.ColumnOrder.SetChecked(3, true); // stPrDiagonalDimensions
    PrintSetUp.PrintColNum = PrintSetUp.ColumnOrder.ColumnOrderToColNum();
    PrintSetUp.ListPartsInFigure2D = 0;
    ASSERT_TRUE(Compose(job.Sheet()).isEmpty());
    const std::vector<TPrinted> t = Texts();
    const std::vector<TPrinted> headers = Find(t, QStringLiteral("対角"));
    ASSERT_EQ(headers.size(), 2u) << "the unplaced and the parts table, not the stock table";
    // The square root of 600 x 600 + 400 x 400 = 520000 is 721.11, printed with two decimals
    // although the job's precision is one.
    EXPECT_FALSE(Find(t, QStringLiteral("721.11")).empty()) << "600 x 400 has a diagonal of 721.11";
    // Inch lengths: the column stays, its cells are empty.
    Pages.clear();
    job.Sheet()->Options.LengthFormat = ftFractionalInches;
    job.Sheet()->Options.Precision = 16;
    Compose(job.Sheet());
    EXPECT_EQ(Find(Texts(), QStringLiteral("対角")).size(), 2u);
    EXPECT_TRUE(Find(Texts(), QStringLiteral("721.11")).empty());
}

TEST_F(PrintCompositionTest, ThirtyLayoutsInOneToFourColumns) {
    // Larger than any page count expected here, so the comparison for one column passes and sets
    // the first real limit.
    std::size_t previousPages = 1000;
    for (int columns = 1; columns <= 4; ++columns) {
        TPrintJob2D job(30);
        Pages.clear();
        PrintSetUp.SetColumnNumber(columns);
        // 5 mm is the 50 units used in the column formula below.
        PrintSetUp.SetLength(plBetweenColumn, 5);
        ASSERT_TRUE(Compose(job.Sheet()).isEmpty()) << columns;
        const std::vector<TPrinted> t = Texts();
        // Every layout once, in order, each with its own parts list.
        const std::vector<TPrinted> headings = Find(t, QStringLiteral("[×1枚]"));
        ASSERT_EQ(headings.size(), 30u) << columns;
        // The size includes the trims and is printed as one text per layout; the stock table has
        // width and height in separate cells and so adds no match.
        EXPECT_EQ(Find(t, QStringLiteral("1,210 * 610")).size(), 30u);
        EXPECT_LE(Pages.size(), previousPages) << "more columns never need more pages";
        previousPages = Pages.size();
        // Every text and every rule stays on its paper, and below the bottom limit.
        const std::int32_t columnWidth = (PaperW - 2 * Margin + 50) / columns - 50;
        for (const TPrinted& p : t) {
            // One unit of tolerance on the left side only, for rounding when a text is placed.
            EXPECT_GE(p.Rect.Left, Margin - 1) << p.Text.toStdString();
            EXPECT_LE(p.Rect.Bottom, PaperH - Margin) << p.Text.toStdString();
        }
        for (const TSegment& s : PageLines(Pages)) {
            EXPECT_GE(std::min(s.A.x, s.B.x), Margin);
            EXPECT_LE(std::max(s.A.x, s.B.x), PaperW - Margin);
            EXPECT_GE(std::min(s.A.y, s.B.y), Margin);
            EXPECT_LE(std::max(s.A.y, s.B.y), PaperH - Margin);
        }
        // The drawings are nested at the column's left edge.
        std::set<std::int32_t> lefts;
        for (const auto& page : Pages)
            for (const TDrawItem& i : page->Items)
                if (i.Op == TDrawOp::Drawing) lefts.insert(i.Rect.Left);
        // Left edges must be whole steps of column width plus gap from the margin; with two
        // columns these are 130 and 1075.
        for (const std::int32_t l : lefts)
            EXPECT_EQ((l - Margin) % (columnWidth + 50), 0) << l << " with " << columns << " columns";
        // Thirty layouts are enough to use each of the columns, so there are as many different
        // left edges as columns.
        EXPECT_EQ(lefts.size(), static_cast<std::size_t>(std::min(columns, 30)));
    }
    EXPECT_GT(Drawer.Scales.size(), 0u);
}

TEST_F(PrintCompositionTest, TwoSmallLayoutsWithListsShareAColumn) {
    // The list's room is measured above the bottom of the column: a layout with a short list
    // that has room stays in the column.
    TPrintJob2D job(2);
    PrintSetUp.SetColumnNumber(2);
    // Without these two tables the first column keeps enough height for both layouts.
    PrintSetUp.SourceListPrint = PrintSetUp.PartsListPrint = false;
    ASSERT_TRUE(Compose(job.Sheet()).isEmpty());
    const std::vector<TPrinted> headings = Find(Texts(), QStringLiteral("[×1枚]"));
    ASSERT_EQ(headings.size(), 2u);
    EXPECT_EQ(Pages.size(), 1u);
    // An equal left edge with a smaller top means the second layout stands below the first and not
    // beside it.
    EXPECT_EQ(headings[0].Rect.Left, headings[1].Rect.Left) << "both in the first column";
    EXPECT_LT(headings[0].Rect.Top, headings[1].Rect.Top);
}

TEST_F(PrintCompositionTest, HeaderAndFooterKeepTheirRoom) {
    TPrintJob2D job(1);
    PrintSetUp.HC = QStringLiteral("   ");
    PrintSetUp.FC = QString();
    Compose(job.Sheet());
    EXPECT_EQ(Texts()[0].Rect.Top, Margin) << "blank header texts take no room";
    Pages.clear();
    // A single text that is not blank is enough to reserve the header, even if the other header
    // fields are empty.
    PrintSetUp.HR = QStringLiteral("&d");
    Compose(job.Sheet());
    const std::int32_t blockGap = 52; // 10 pt at 254 dpi is 35 units high: 1.5 times that
    // The header takes two gaps, so the title moves from 130 to 130 + 2 x 52 = 234.
    EXPECT_EQ(Texts()[0].Rect.Top, Margin + 2 * blockGap);
}

// Run with two columns, because only then does a new page differ from simply moving on to the next
// column.
TEST_F(PrintCompositionTest, PartsListBreakStartsTheLayoutsOnANewPage) {
    TPrintJob2D job(2);
    PrintSetUp.SetColumnNumber(2);
    PrintSetUp.InsertAColumnBreakInThePartsList = true;
    Compose(job.Sheet());
    const std::vector<TPrinted> t = Texts();
    const std::vector<TPrinted> headings = Find(t, QStringLiteral("[×1枚]"));
    ASSERT_FALSE(headings.empty());
    // The last match is taken, since the title of the unplaced table contains the same words and
    // is printed earlier.
    EXPECT_EQ(headings[0].Page, Find(t, QStringLiteral("部材リスト")).back().Page + 1);
}

TEST_F(PrintCompositionTest, ShortenedLabelListsAndRemnantSizes) {
    TPrintJob2D job(2);
    PrintSetUp.ListPartsInFigure2D = 1; // only parts whose labels were shortened
    PrintSetUp.PrintSizeRemnantes = true;
    PrintSetUp.SourceListPrint = PrintSetUp.PartsListPrint = false;
    // No label was shortened, so there is no list, and the remnant line, which belongs to the
    // list, is dropped with it.
    Drawer.Abbreviated = {};
    Compose(job.Sheet());
    EXPECT_TRUE(Find(Texts(), QStringLiteral("[1.]")).empty());
    EXPECT_TRUE(Find(Texts(), QStringLiteral("残材=")).empty()) << "no list, no remnant line";
    Pages.clear();
    Drawer.Abbreviated = {0};
    Compose(job.Sheet());
    const std::vector<TPrinted> all = Texts();
    // The unplaced table is still printed before the layouts and names the door, so the search
    // starts at the first layout heading.
    const auto firstHeading = std::find_if(
        all.begin(), all.end(), [](const TPrinted& p) { return p.Text.contains(QStringLiteral("[×1枚]")); });
    const std::vector<TPrinted> t(firstHeading, all.end());
    // One entry for each of the two layouts; the number in brackets is the part's index plus one.
    EXPECT_EQ(Find(t, QStringLiteral("[1.] shelf")).size(), 2u) << "tagged with its part number";
    EXPECT_TRUE(Find(t, QStringLiteral("door")).empty()) << "only the shortened part is listed";
    // Remnants at least the minimum, larger first: 597 x 397 below the door strip, 600 x 197
    // below the shelf, 294 x 200 beside the door.
    Options.MinRemnant.DecimalsWidth = "100";
    Pages.clear();
    Compose(job.Sheet());
    const std::vector<TPrinted> r = Find(Texts(), QStringLiteral("残材="));
    ASSERT_EQ(r.size(), 2u);
    // The order follows the area: 237,009, then 118,200, then 58,800.
    EXPECT_EQ(r[0].Text, QStringLiteral("残材= (597 * 397), (600 * 197), (294 * 200)"));
    // The limit applies to the shorter side as well: 600 x 197 is dropped although 600 is above
    // 250, and 294 x 200 fails on its 200.
    Options.MinRemnant.DecimalsWidth = "250";
    Pages.clear();
    Compose(job.Sheet());
    EXPECT_EQ(Find(Texts(), QStringLiteral("残材=")).front().Text, QStringLiteral("残材= (597 * 397)"));
    Options.MinRemnant.DecimalsWidth = "700";
    Pages.clear();
    Compose(job.Sheet());
    EXPECT_TRUE(Find(Texts(), QStringLiteral("残材")).empty()) << "no remnant large enough: no line";
}

// A common scale is worked out from the layouts that are drawn. If all of them are free space
// there is nothing to work it out from, and the result must still be a usable number.
TEST_F(PrintCompositionTest, FixedRatioOverFreeSpaceLayoutsFallsBackToTheirOwnScale) {
    test::ResultSheet s(TPrintJob2D::Options(2));
    s.sheet.PrintingTarget = true;
    // No cuts and no blocks are added, so each layout is one single remnant and gets a note in
    // place of its figure.
    s.AddLayout(0, 1);
    s.AddLayout(0, 2);
    PrintSetUp.FixedRatio = true;
    ASSERT_TRUE(Compose(&s.sheet).isEmpty());
    EXPECT_EQ(Find(Texts(), QStringLiteral("残材のみのため図を省略")).size(), 2u);
    ASSERT_EQ(Drawer.Scales.size(), 2u);
    // An infinite, undefined or zero scale would pass unnoticed through the text checks, so the
    // values handed to the drawer are tested directly.
    for (const double scale : Drawer.Scales) {
        EXPECT_TRUE(std::isfinite(scale));
        EXPECT_GT(scale, 0);
    }
    // With drawn layouts every layout takes one scale.
    TPrintJob2D job(3);
    // Drops the two scales of the first sheet so that only the three of this job are compared.
    Drawer.Scales.clear();
    Compose(job.Sheet());
    ASSERT_EQ(Drawer.Scales.size(), 3u);
    EXPECT_EQ(Drawer.Scales[0], Drawer.Scales[2]);
}

TEST_F(PrintCompositionTest, LongCommentsWrapIntoTheNextColumnAndNarrowTablesStillEnd) {
    // One layout is enough, as the length comes from a single comment of 400 numbered words.
    // Finding word399 shows that the text was printed to its end.
    TPrintJob2D job(1);
    std::vector<TBoard> parts = job.Sheet()->RectPacking->PartsList().Copy();
    std::string longText;
    for (int i = 0; i < 400; ++i)
        longText += "word" + std::to_string(i) + " ";
    parts[0].Comment = {longText};
    job.Sheet()->RectPacking->FParts = parts;
    PrintSetUp.SetColumnNumber(2);
    PrintSetUp.SourceListPrint = false;
    ASSERT_TRUE(Compose(job.Sheet()).isEmpty());
    const std::vector<TPrinted> t = Texts();
    EXPECT_FALSE(Find(t, QStringLiteral("word399")).empty()) << "the whole comment is printed";
    std::set<std::int32_t> columns;
    // Left edges are grouped into steps of 10 mm, so lines of one cell fall together and only
    // clearly separate positions count.
    for (const TPrinted& p : Find(t, QStringLiteral("word")))
        columns.insert(p.Rect.Left / 100);
    EXPECT_GE(columns.size(), 2u) << "it runs on into the next column";

    // Wrap off: one line cut with an ellipsis.
    Pages.clear();
    // The comment must now fit one line, so its last word has to be missing and the ellipsis
    // present.
    PrintSetUp.WordwrapDescription = false;
    Compose(job.Sheet());
    EXPECT_TRUE(Find(Texts(), QStringLiteral("word399")).empty());
    EXPECT_FALSE(Find(Texts(), QStringLiteral("...")).empty());

    // Columns too narrow for the fixed columns: the comment cells get no width and show a mark.
    Pages.clear();
    PrintSetUp.WordwrapDescription = true;
    PrintSetUp.SetColumnNumber(4);
    // With gaps of 100 units each column is (1840 + 100) / 4 - 100 = 385 units wide, while a 16 pt
    // font is about 56 units high.
    PrintSetUp.SetLength(plBetweenColumn, 10);
    PrintSetUp.Font.Size = 16;
    // Narrow columns alone are no reason for a refusal: the page is composed and only the comment
    // is lost.
    ASSERT_TRUE(Compose(job.Sheet()).isEmpty());
    EXPECT_FALSE(Pages.empty());
    EXPECT_TRUE(Find(Texts(), QStringLiteral("word399")).empty());
}

TEST_F(PrintCompositionTest, ExtremePageSetupsEndOrAreRefused) {
    // Each either composes pages whose texts stay on the paper or is refused; none runs on.
    struct Case {
        int columns;
        double spacing;
        int fontSize;
        std::int32_t margin;
    };
    // Margins and spacing decide how much is left. The second case still has (1840 + 400) / 4 -
    // 400 = 160 units per column and is composed; the last has (2100 - 2000) / 4 = 25 and is
    // refused.
    const Case cases[] = {{4, 0, 72, Margin}, {4, 40, 10, Margin}, {1, 0, 150, 900},
                          {3, 20, 12, 400},   {2, 0, 4, 0},        {4, 0, 10, 1000}};
    int composed = 0;
    for (const Case& c : cases) {
        TPrintJob2D job(6);
        std::vector<TBoard> parts = job.Sheet()->RectPacking->PartsList().Copy();
        // Words of 300 and 200 characters offer no space to break at, so the wrapping has to split
        // inside a word and still move forward each time. The memo of 2000 characters does the
        // same to the heading block.
        parts[0].Comment = {std::string(300, 'x') + " " + std::string(200, 'y')};
        job.Sheet()->RectPacking->FParts = parts;
        job.Sheet()->Memo = {std::string(2000, 'm')};
        Pages.clear();
        PrintSetUp.SetColumnNumber(c.columns);
        PrintSetUp.SetLength(plBetweenColumn, c.spacing);
        PrintSetUp.Font.Size = c.fontSize;
        PrintSetUp.MemoPrint = true;
        const QString problem = Compose(job.Sheet(), c.margin);
        const std::string name = std::to_string(c.columns) + " columns, font " + std::to_string(c.fontSize);
        if (!problem.isEmpty()) {
            EXPECT_TRUE(Pages.empty()) << name;
            continue;
        }
        ++composed;
        EXPECT_FALSE(Pages.empty()) << name;
        // Far above what six layouts need, this bound catches a composition that goes on adding
        // pages.
        EXPECT_LT(Pages.size(), 400u) << name;
        // Only the top edge is held to the paper height here, a looser check than in the test with
        // thirty layouts.
        for (const TPrinted& p : Texts())
            EXPECT_LE(p.Rect.Top, PaperH) << name;
    }
    // 72 pt in four columns, 150 pt on a 117 mm high page and 2.5 mm wide columns are refused.
    EXPECT_EQ(composed, 3);
}

// The drawer's answers about texts above and below decide how much room is kept around the figure,
// so changing them has to shift it.
TEST_F(PrintCompositionTest, DimensionLinesMoveTheDrawing) {
    TPrintJob2D job(1);
    Options.AdditionalLine = true;
    PrintSetUp.SourceListPrint = PrintSetUp.PartsListPrint = false;
    PrintSetUp.ListPartsInFigure2D = 0;
    Drawer.DimensionsAbove = false;
    Drawer.Unplaced = true;
    Compose(job.Sheet());
    // Optional because a page without a figure must fail the assertion below and not yield a
    // made-up rectangle.
    std::optional<TRect> figure;
    for (const TDrawItem& i : Pages[0]->Items)
        if (i.Op == TDrawOp::Drawing) figure = i.Rect;
    ASSERT_TRUE(figure);
    // Without texts above, the drawing moves up by the font height from CurrentY + 2 font heights.
    const std::vector<TPrinted> t = Texts();
    const TPrinted heading = Find(t, QStringLiteral("[×1枚]")).front();
    // The figure also moves right by 35 units, the height of a 10 pt line, to leave room for the
    // dimension lines.
    EXPECT_EQ(figure->Left, Margin + 35);
    EXPECT_EQ(heading.Rect.Bottom, figure->Top) << "the heading sits on the drawing";
    EXPECT_FALSE(Find(t, QStringLiteral("① 123.4")).empty()) << "texts the lines could not place";
}

// ---- 1D ----

// Bars of 6000 with end processing: A (1200, processed end) and B (800).
struct TPrintJob1D {
    test::ResultSheet s;
    TPrintJob1D() : s(Options()) {
        // Each pair is a part and its count per bar, followed by the number of bars. Part A comes
        // to 2 x 3 + 4 = 10 and part B to 1 x 3 = 3, exactly the counts ordered, so nothing is
        // left unplaced.
        s.AddBar(0, {{0, 2}, {1, 1}}, 3);
        s.AddBar(0, {{0, 4}}, 1);
        s.sheet.PrintingTarget = true;
        s.sheet.Name1 = "Bars";
        s.sheet.Options.EdgeProcessing = true;
        s.sheet.Options.ProcessingCost = 150;
        // The switch is set in the packing result's options as well as in the sheet's, so both
        // describe the same job.
        s.rp->Options.EdgeProcessing = true;
    }
    // Precision 0 makes the lengths whole units, so 6000 stands for 6000 and not for 600 as in the
    // 2D job.
    static TRectPackingOptions Options() {
        TRectPackingOptions o =
            test::Job({Indexed(test::WithComment(test::Bar(1200, 10, 0, true), {"A"}), 0),
                       Indexed(test::WithComment(test::Bar(800, 3, 0), {"B"}), 1)},
                      {Indexed(test::WithComment(test::Bar(6000, 10, 0), {"鋼管"}), 0)}, 0, true);
        std::vector<TBoard> stock = o.Source.Copy();
        stock[0].Cost = 3000;
        o.Source = stock;
        o.Precision = 0;
        o.Classifier1D = "×%d本";
        o.LineHeightCount = 2;
        return o;
    }
};

TEST_F(PrintCompositionTest, BarsWithEndProcessing) {
    TPrintJob1D job;
    PrintSetUp.PrintSizeRemnantes = true;
    PrintSetUp.ListPartsInFigure1D = 2;
    ASSERT_TRUE(Compose(&job.s.sheet).isEmpty());
    const std::vector<TPrinted> t = Texts();
    EXPECT_FALSE(Find(t, QStringLiteral("長さ")).empty());
    EXPECT_FALSE(Find(t, QStringLiteral("本数")).empty());
    EXPECT_FALSE(Find(t, QStringLiteral("加")).empty()) << "the processed-end column";
    EXPECT_FALSE(Find(t, QStringLiteral("後から部材を加工するコスト")).empty()) << "the processing-cost row";
    // Ten ends processed (2 on each of 3 bars, 4 on one) at 150, and 4 bars at 3,000.
    EXPECT_FALSE(Find(t, QStringLiteral("1,500")).empty()) << "the processing-cost subtotal";
    // 4 x 3,000 = 12,000 for the bars plus 10 x 150 = 1,500 for the ends.
    EXPECT_FALSE(Find(t, QStringLiteral("13,500")).empty()) << "the stock total with the processing";
    EXPECT_TRUE(Find(t, QStringLiteral("縦")).empty()) << "no height column for bars";
    EXPECT_TRUE(Find(t, QStringLiteral("対角")).empty());
    EXPECT_FALSE(Find(t, QStringLiteral("総延長=")).empty());
    EXPECT_EQ(Find(t, QStringLiteral("[×3本]")).size(), 1u);
    EXPECT_EQ(Find(t, QStringLiteral("[×1本]")).size(), 1u);
    EXPECT_EQ(Find(t, QStringLiteral("残=")).size(), 2u);
    // One call per figure: the two bar patterns give two entries, although they hold two and four
    // processed pieces and one of them is cut three times.
    EXPECT_EQ(Drawer.EdgeMarksAt.size(), 2u);
    // Lists without drawings: no figure at all.
    Pages.clear();
    // 3 keeps the heading and list of each bar but drops its figure, so the drawer must not be
    // called at all.
    PrintSetUp.ListPartsInFigure1D = 3;
    Drawer.Scales.clear();
    Compose(&job.s.sheet);
    EXPECT_TRUE(Drawer.Scales.empty());
    EXPECT_EQ(Find(Texts(), QStringLiteral("[×3本]")).size(), 1u);
}

// ---- Text helpers ----

TEST(PrintText, AnchoredWritersUseTheHeightOfH) {
    TFixedFontMetrics m;
    TDrawing d(1000, 1000, kPrintUnitsPerInch);
    TCanvas c(d, &m, ClassicColors());
    c.Font.Height = -22; // 11 units per character below U+1100, 26 high
    TextOutBottomRight(c, 500, 500, QStringLiteral("abc"));
    TextOutTopCenter(c, 500, 100, QStringLiteral("abc"));
    // An empty text must be accepted; the size check below allows for it leaving an item or not.
    TextOutBottomLeft(c, 10, 300, QString());
    std::vector<TRect> r;
    for (const TDrawItem& i : d.Items)
        if (i.Op == TDrawOp::Text) r.push_back(i.Rect);
    ASSERT_GE(r.size(), 2u);
    // Three characters are 33 units wide, so the left edge is 500 - 33 = 467 and the top is 500 -
    // 26 = 474.
    EXPECT_EQ(r[0].Left, 467);
    EXPECT_EQ(r[0].Top, 474);
    // 500 - 17 = 483, where rounding 16.5 down would give 484.
    EXPECT_EQ(r[1].Left, 483) << "half of 33 rounded up";
    EXPECT_EQ(r[1].Top, 100);
}

// Both boxes are 60 units wide, too narrow for ten characters, and the two writers deal with that
// differently.
TEST(PrintText, RectangleWritersCutOrClip) {
    TFixedFontMetrics m;
    TDrawing d(1000, 1000, kPrintUnitsPerInch);
    TCanvas c(d, &m, ClassicColors());
    c.Font.Height = -20;
    DrawTextCenter(c, 0, 60, 0, 40, QStringLiteral("abcdefghij"));
    DrawTextRight(c, 100, 160, 0, 40, QStringLiteral("abcdefghij"));
    const std::vector<QString> texts = d.AllTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("..."))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("abcdefghij")) << "right-aligned and clipped, not shortened";
    // The full text in the second box may only be kept if a clip is set, as it would otherwise run
    // into the neighbouring cell.
    bool clipped = false;
    for (const TDrawItem& i : d.Items)
        clipped = clipped || i.Op == TDrawOp::PushClip;
    EXPECT_TRUE(clipped);
}

// A printer that is present but prints nothing. For the check only the list of names and the
// device data matter; the other methods return fixed values that satisfy the interface.
class TFakePrinter : public IPrinter {
public:
    QStringList Names = {QStringLiteral("PDF")};
    // Needs at least one entry before DeviceData is called, because the last one is looked up
    // through size() - 1.
    std::vector<std::optional<TPrinterDeviceData>> Answers; // one per DeviceData call
    // Mutable because DeviceData is const but has to move on to the next answer.
    mutable std::size_t Asked = 0;
    QStringList Printers() const override { return Names; }
    int PrinterIndex() const override { return 0; }
    bool SetPrinterIndex(int) override { return true; }
    std::optional<TPrinterDeviceData> DeviceData() const override {
        // Once the answers run out the last one is repeated: with two of them, three calls give
        // the first, the second and the second again.
        const std::size_t i = std::min(Asked++, Answers.size() - 1);
        return Answers[i];
    }
    TPrinterOrientation Orientation() const override { return TPrinterOrientation::poPortrait; }
    bool CanSetOrientation() const override { return false; }
    bool SetOrientation(TPrinterOrientation) override { return false; }
    int Copies() const override { return 1; }
    bool CanSetCopies() const override { return false; }
    bool SetCopies(int) override { return false; }
    int PaperSize() const override { return 9; }
    bool SetPaperSize(int) override { return false; }
    QString Port() const override { return {}; }
    void SetPort(const QString&) override {}
    bool BeginDoc(const QString&) override { return false; }
    bool Printing() const override { return false; }
    QPainter* Canvas() override { return nullptr; }
    bool NewPage() override { return false; }
    bool EndDoc() override { return false; }
    void Abort() override {}
};

// Stands in for the user: it answers the setup dialog with Confirm and records messages, dialogs
// and waiting time.
class TRecordingCheckHost : public ICheckPrinterHost {
public:
    // The leading letter keeps the kind of message, i for information and e for error, along with
    // the order in which they came.
    void ShowInformation(const QString& t) override { Shown << u'i' + t; }
    void ShowError(const QString& t) override { Shown << u'e' + t; }
    bool RunPrinterSetupDialog() override {
        ++Dialogs;
        return Confirm;
    }
    // Adds up the time without sleeping, so the test runs at once and can still check the pause.
    void Wait(int ms) override { Waited += ms; }
    QStringList Shown;
    int Dialogs = 0, Waited = 0;
    bool Confirm = true;
};

// The expected course is: test the device data, inform the user, open the setup once, wait, and
// test again. A second failure ends with an error and no further dialog.
TEST(CheckPrinter, OneChanceThroughThePrinterSetup) {
    TPrinterDeviceData good;
    good.LogPixelsX = good.LogPixelsY = 600;
    good.PhysicalWidth = 4960;
    good.PhysicalHeight = 7016;
    TPrinterDeviceData zero = good;
    // One resolution of 0 is enough to make the data unusable, even with valid paper sizes.
    zero.LogPixelsX = 0;
    struct Case {
        const char* name;
        std::vector<std::optional<TPrinterDeviceData>> answers;
        bool confirm;
        bool result;
        // The messages count both kinds: one if only the first test fails, two if the test after
        // the dialog fails as well.
        int messages, dialogs;
    };
    const Case cases[] = {
        {"usable at once", {good}, true, true, 0, 0},
        {"fixed in the setup dialog", {zero, good}, true, true, 1, 1},
        {"setup dialog cancelled", {zero}, false, false, 1, 1},
        {"still unusable", {std::nullopt, zero}, true, false, 2, 1},
    };
    for (const Case& c : cases) {
        TFakePrinter p;
        p.Answers = c.answers;
        TRecordingCheckHost h;
        h.Confirm = c.confirm;
        EXPECT_EQ(CheckPrinter(p, h), c.result) << c.name;
        EXPECT_EQ(h.Shown.size(), c.messages) << c.name;
        EXPECT_EQ(h.Dialogs, c.dialogs) << c.name;
        // The second message must be an error, as no further attempt follows it.
        if (c.messages == 2) {
            EXPECT_TRUE(h.Shown[1].startsWith(u'e')) << c.name;
        }
        // The pause of 500 ms belongs to a confirmed dialog; after a cancelled one there is
        // nothing to wait for.
        EXPECT_EQ(h.Waited, c.dialogs && c.confirm ? 500 : 0) << c.name;
    }
    TFakePrinter none;
    // Without any printer the check ends before it asks for device data, which matters here since
    // Answers is empty, and it leaves the user without a message.
    none.Names.clear();
    TRecordingCheckHost h;
    EXPECT_FALSE(CheckPrinter(none, h));
    EXPECT_TRUE(h.Shown.isEmpty());
}

// ---- Onto paper ----

TEST_F(PrintCompositionTest, PagesPlayIntoAPdf) {
    TPrintJob2D job(12);
    Options.Metrics = nullptr; // the real font engine and layout drawing, as printing uses them
    // Options keeps only a pointer to it, so it has to exist until Compose has returned.
    TLayoutPrintDrawer drawer;
    Options.Drawer = &drawer;
    Options.AdditionalLine = true;
    Options.AddLineStyle = {psSolid, 0x0000FF, 2, 10};
    Options.FlameLineStyle = {psSolid, 0, 3, 0};
    TPartsColorListModel colours;
    colours.SetDefaultColor({}, {}, {});
    // Assigns the colours to the parts before composing, since the real drawer takes them from the
    // result while it draws.
    SetPartsStyle(*job.Sheet()->RectPacking, colours.Items(), pcmLargerFirst, false);
    // The texts are Japanese, so the font needs those glyphs for them to be readable in the file.
    PrintSetUp.Font.Name = QStringLiteral("Noto Sans CJK JP");
    PrintSetUp.SetColumnNumber(2);
    ASSERT_TRUE(Compose(job.Sheet()).isEmpty());
    // At least two pages are needed for the page change in the loop below to be exercised.
    ASSERT_GE(Pages.size(), 2u);
    test::TTempFolder dir;
    const QString file = QString::fromStdString((dir / "pages.pdf").string());
    {
        // The inner block matters: painter and writer are destroyed at its end, painter first,
        // which completes the file before it is read.
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // The pages already contain their own margins, so the writer must add none or everything
        // would be shifted.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // With equal resolutions one unit of the drawing is one unit of the device, and no scaling
        // is needed.
        pdf.setResolution(kPrintUnitsPerInch);
        QPainter painter(&pdf);
        for (std::size_t i = 0; i < Pages.size(); ++i) {
            // The writer starts with its first page open, so a new one is begun only before the
            // second and later pages; otherwise the file would start with a blank page.
            if (i > 0) pdf.newPage();
            PlayDrawing(painter, *Pages[i]);
        }
    }
    const test::TPdfInfo info = test::ReadPdfInfo(file);
    ASSERT_TRUE(info.Read);
    EXPECT_EQ(info.Pages, static_cast<int>(Pages.size()));
    // 210 mm / 25.4 x 72 gives 595.3 points and 297 mm gives 841.9; the tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(info.WidthPt, 595.3, 1);
    EXPECT_NEAR(info.HeightPt, 841.9, 1);
    const QString text = test::ReadPdfText(file).join(u'\n');
    // (pdftotext drops some digits of Qt's PDF text that render correctly, so the texts read back
    // are the words.)
    for (const char* expected : {"Cabinet_", "資材リスト", "部材リスト", "配置不可能部材リスト", "shelf",
                                 "door", "birch ply", "合計"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // If the variable names a path, the file is copied there for viewing and replaces an older
    // copy. If it is unset, nothing happens.
    if (const char* keep = std::getenv("TAVELMORIN_KEEP_PDF"))
        std::filesystem::copy_file(file.toStdString(), keep,
                                   std::filesystem::copy_options::overwrite_existing);
}

} // namespace
} // namespace tvm
