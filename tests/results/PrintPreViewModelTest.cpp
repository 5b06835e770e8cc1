/*
 * Checks the logic behind the print preview with sheets, device data and settings built by hand:
 * macros in headers and footers, page numbers across sheets, placement and zoom of the page,
 * captions, paper size and the key of a composition. ComposeDocument fills a TPrintDocument with
 * pages and one page range per sheet; SheetOfPage searches those ranges, and the macro values and
 * DrawHeadersAndFooters rely on them. Page numbers in the ranges start at 1, while the navigation
 * functions take indexes from 0. Expected values are worked out in the assertions, mostly in
 * tenths of a millimetre.
 */
#include "results/PrintPreViewModel.h"

#include "QtTestSupport.h"
#include "platform/Canvas.h"
#include "sheets/Sheet.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

TEST(HeaderFooterMacrosTest, ExpandInOnePass) {
    TSheet first, second;
    first.Name1 = "Sheet1";
    second.Name1 = "棚板";
    second.Name2 = "18mm &p";
    // The empty middle entry is a sheet that gave no pages. Page 4 lies in the range 3 to 5, so it
    // is page 2 of 3 within its sheet while &p and &P still count the whole document.
    const std::vector<TSheetPage> list = {{&first, 1, 2}, {nullptr, 0, 0}, {&second, 3, 5}};
    const auto on = [&](int page, const QString& file = QStringLiteral("jobs/a&p.tvmx")) {
        THeaderFooterValues v;
        v.FileName = file;
        v.Date = QStringLiteral("2026/12/19");
        v.Time = QStringLiteral("9:30:00");
        v.Page = page;
        v.PageCount = 5;
        // SheetOfPage returns a pointer into list, or null when no range holds the page, so list
        // must outlive the values.
        v.Sheet = SheetOfPage(list, page);
        return v;
    };
    // In "&&p" the first & starts no macro and stays, then &p expands, which gives "&2" on page 2.
    // The name "18mm &p" comes out unchanged because inserted text is not scanned again.
    const struct {
        const char* text;
        THeaderFooterValues values;
        const char* expected;
    } cases[] = {
        {"&p/&P", on(1), "1/5"},
        {"&p/&P", on(5), "5/5"},
        {"&p &P &sp &sP &sn1", on(4), "4 5 2 3 棚板"},
        {"&sn1-&sp/&sP", on(2), "Sheet1-2/2"},
        {"&&p", on(2), "&2"},
        {"&x &s &", on(2), "&x &s &"},
        {"&f | &F", on(1), "a&p.tvmx | jobs/a&p.tvmx"}, // a file name is printed as typed
        {"&sn2", on(3), "18mm &p"},
        {"[&f&F]", on(1, QString()), "[]"},
        {"&d &t", on(1), "2026/12/19 9:30:00"},
        {"&sn1 &sp &p", on(6), "&sn1 &sp 6"}, // no sheet holds page 6
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandHeaderFooterMacros(QString::fromUtf8(c.text), c.values),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// One page unit is 0.1 mm, so 2100 x 2970 is A4 upright.
std::shared_ptr<TDrawing> Blank(const QString& text) {
    auto page = std::make_shared<TDrawing>(2100, 2970, 254);
    TCanvas c(*page);
    c.TextOut(300, 300, text);
    c.Finish();
    return page;
}

TEST(PrintDocumentTest, PagesAreNumberedPerSheet) {
    TSheet a, b, c, d;
    const std::vector<TPrintSheetEntry> sheets = {{&a, true}, {&b, false}, {&c, true}, {&d, true}};
    // Sheet b is switched off and d yields no pages, yet both keep an entry with a null sheet and
    // zero page numbers. An index in SheetPageList is therefore also the index in sheets, and c
    // goes on at page 3.
    const TPrintDocument doc = ComposeDocument(sheets, [&](const TSheet& s) {
        const int n = &s == &a ? 2 : &s == &c ? 3 : 0; // d composes to nothing
        TPrintPages pages;
        for (int i = 0; i < n; ++i)
            pages.push_back(Blank(QStringLiteral("p")));
        return pages;
    });
    EXPECT_EQ(doc.Pages.size(), 5u);
    ASSERT_EQ(doc.SheetPageList.size(), 4u);
    const auto expect = [](const TSheetPage& e, const TSheet* s, int f, int l) {
        EXPECT_EQ(e.Sheet, s);
        EXPECT_EQ(e.FirstPageNum, f);
        EXPECT_EQ(e.LastPageNum, l);
    };
    expect(doc.SheetPageList[0], &a, 1, 2);
    expect(doc.SheetPageList[1], nullptr, 0, 0);
    expect(doc.SheetPageList[2], &c, 3, 5);
    expect(doc.SheetPageList[3], nullptr, 0, 0);
    EXPECT_EQ(SheetOfPage(doc.SheetPageList, 4), &doc.SheetPageList[2]);
    EXPECT_EQ(SheetOfPage(doc.SheetPageList, 6), nullptr);
}

TEST(PrintDocumentTest, HeadersAndFootersSitOnTheMargins) {
    // Qt fonts need an application object before text is measured.
    test::TestApplication();
    TSheet sheet;
    sheet.Name1 = "S1";
    TPrintDocument doc;
    for (int i = 0; i < 3; ++i)
        doc.Pages.push_back(Blank(QStringLiteral("content %1").arg(i + 1)));
    doc.SheetPageList = {{&sheet, 1, 3}};
    TPrintSetUpModel model(QStringLiteral("Noto Sans"));
    model.SetLengthMm(plLeftMargin, 20);
    model.SetLengthMm(plRightMargin, 15);
    model.SetLengthMm(plTopMargin, 10);
    model.SetLengthMm(plBottomMargin, 12);
    model.HL = QStringLiteral("&sn1");
    model.HR = QStringLiteral("right");
    model.FC = QStringLiteral("&p/&P"); // the default
    model.FR = QStringLiteral("&sn2");  // empty: not written
    DrawHeadersAndFooters(doc, model, 2100, 2970, {});

    // The same font measured on a canvas of its own.
    TDrawing probe(2100, 2970, 254);
    TCanvas measure(probe);
    measure.Font.Name = model.Font.Name;
    measure.SetFontSize(model.Font.Size);
    const int h = measure.TextHeight(QStringLiteral("H"));
    ASSERT_GT(h, 0);
    for (int p = 0; p < 3; ++p) {
        const TDrawing& page = *doc.Pages[p];
        EXPECT_EQ(page.AllTexts(), (std::vector<QString>{QStringLiteral("content %1").arg(p + 1), "S1",
                                                         "right", QStringLiteral("%1/3").arg(p + 1)}));
        // AllTexts holds four strings but the Text items number three: the content from TextOut is
        // recorded under another operation, so cells[0] is already the left header.
        std::vector<TRect> cells;
        for (const TDrawItem& item : page.Items)
            if (item.Op == TDrawOp::Text) cells.push_back(item.Rect);
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(cells[0].Left, 200); // header left at the left margin
        EXPECT_EQ(cells[0].Top, 100);
        EXPECT_EQ(cells[1].Right, 2100 - 150); // header right ends at the right margin
        const int w = measure.TextWidth(QStringLiteral("%1/3").arg(p + 1));
        // The centre is that of the paper, 2100 / 2 = 1050, not of the space between the unequal
        // margins, which would be 1075. A width of 51 gives 1050 - 26 = 1024.
        EXPECT_EQ(cells[2].Left, 1050 - (w + 1) / 2); // footer centred, half the width rounded up
        EXPECT_EQ(cells[2].Top, 2970 - 120 - h);
    }
}

TEST(PreviewZoomTest, PlacementAndRatios) {
    const QSize a4(9921, 14031); // printer pixels at 1200 dpi
    const QSize client(800, 600);
    const int halfA = 4;
    // Zooming out stops where the longer side is 8 x half the width of "A".
    const TPreviewPlacement smallest = PlacePreviewPage(1e-6, a4, client, halfA);
    EXPECT_EQ(smallest.Image.height(), 8 * halfA);
    EXPECT_DOUBLE_EQ(smallest.Ratio, 32.0 / 14031);
    // A narrow page is centred, a wide one starts at half of half an "A".
    const TPreviewPlacement narrow = PlacePreviewPage(0.02, a4, client, halfA);
    EXPECT_EQ(narrow.Image.width(), 198);
    // 9921 x 0.02 rounds to 198, so the left edge is 400 - 99 - 2 = 299. At ratio 0.1 the page is
    // 992 wide, more than the client's 800, and the left edge stays at 2.
    EXPECT_EQ(narrow.Image.left(), 400 - 99 - 2);
    EXPECT_EQ(narrow.Image.top(), halfA);
    EXPECT_EQ(narrow.Shadow, narrow.Image.translated(halfA, halfA));
    EXPECT_EQ(PlacePreviewPage(0.1, a4, client, halfA).Image.left(), 2);
    // The border of 8 is taken off on both sides: 800 - 16 = 784 and 600 - 16 = 584. Here the
    // height decides, 0.0416 against 0.0790.
    EXPECT_DOUBLE_EQ(WholePageRatio(a4, client, 8), std::min(784.0 / 9921, 584.0 / 14031));
    EXPECT_DOUBLE_EQ(PageWidthRatio(a4, client, 8), 784.0 / 9921);
}

TEST(PreviewNavigationTest, PageKeptInTheDocumentAndCaption) {
    EXPECT_EQ(KeepPageInDocument(6, 3), 2);
    EXPECT_EQ(KeepPageInDocument(-3, 3), 0);
    // An empty document has no valid index, so the result is -1, and the caption for it is the
    // bare title.
    EXPECT_EQ(KeepPageInDocument(0, 0), -1);
    EXPECT_EQ(PreviewCaption(QStringLiteral("印刷プレビュー"), 2, 3),
              QStringLiteral("印刷プレビュー 3 / 3 Page"));
    EXPECT_EQ(PreviewCaption(QStringLiteral("印刷プレビュー"), 1, 5),
              QStringLiteral("印刷プレビュー 2 / 5 Page"));
    EXPECT_EQ(PreviewCaption(QStringLiteral("印刷プレビュー"), -1, 0), QStringLiteral("印刷プレビュー"));
}

TEST(PreviewPaperTest, PaperInTenthMillimetres) {
    TPrinterDeviceData d;
    d.LogPixelsX = d.LogPixelsY = 1200;
    d.PhysicalWidth = 9921;
    d.PhysicalHeight = 14031;
    // 9921 x 254 / 1200 is 2099.9 and the height comes to 2969.9, so the result has to be rounded,
    // not cut off.
    EXPECT_EQ(PaperSizeTenthMm(d), QSize(2100, 2970));
    d.LogPixelsY = 0;
    EXPECT_TRUE(PaperSizeTenthMm(d).isEmpty());
}

} // namespace
} // namespace tvm

namespace tvm {
namespace {

TEST(CompositionKeyTest, ChangesWithWhatThePagesDependOn) {
    TSheet sheet;
    TPrinterDeviceData device;
    device.LogPixelsX = device.LogPixelsY = 254;
    device.PhysicalWidth = 2100;
    device.PhysicalHeight = 2970;
    const TPrintSetUpModel model;
    const std::vector<TPrintSheetEntry> sheets = {{&sheet, true}};
    const QByteArray key = CompositionKey(model, device, sheets);
    EXPECT_EQ(CompositionKey(model, device, sheets), key);

    TPrintSetUpModel margin = model;
    margin.SetLengthMm(plTopMargin, 14);
    TPrintSetUpModel footer = model;
    footer.FC = QStringLiteral("&p");
    TPrinterDeviceData landscape = device;
    std::swap(landscape.PhysicalWidth, landscape.PhysicalHeight);
    EXPECT_NE(CompositionKey(margin, device, sheets), key);
    EXPECT_NE(CompositionKey(footer, device, sheets), key);
    EXPECT_NE(CompositionKey(model, landscape, sheets), key);
    EXPECT_NE(CompositionKey(model, device, {{&sheet, false}}), key);
    // This sheet is as empty as the first one, yet the key differs: it depends on which sheet is
    // printed, not just on what the sheet contains.
    TSheet other;
    EXPECT_NE(CompositionKey(model, device, {{&other, true}}), key);
}

} // namespace
} // namespace tvm
