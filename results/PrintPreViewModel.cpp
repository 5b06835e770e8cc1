/*
 * Turns the marked sheets into one list of finished print pages and works out how the preview
 * shows them. ComposePrintDocument leads: it derives the paper size from the device values, has
 * ComposeDocument append the pages and note each sheet's range, then has DrawHeadersAndFooters
 * stamp the texts. The texts come last because the page count and the ranges are known only once
 * the whole document stands. CompositionKey condenses the inputs into bytes for comparing, and the
 * functions after it are mostly arithmetic on sizes and page numbers.
 */
#include "results/PrintPreViewModel.h"

#include "platform/Canvas.h"
#include "sheets/Sheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tvm {

QString ExpandHeaderFooterMacros(const QString& text, const THeaderFooterValues& v) {
    // Longer macros first, so that "&sP" is never read as "&s" and "P".
    const TSheetPage* sheet = v.Sheet;
    // The values are functions so that only the macro found is evaluated: the sheet entries
    // dereference sheet, which may be null, and run only after the haveSheet test. The first match
    // wins, so a macro that begins with another one must stand before it.
    const struct {
        const char* Macro;
        bool NeedsSheet;
        std::function<QString()> Value;
    } macros[] = {
        {"&sn1", true, [&] { return QString::fromStdString(sheet->Sheet->Name1); }},
        {"&sn2", true, [&] { return QString::fromStdString(sheet->Sheet->Name2); }},
        {"&sp", true, [&] { return QString::number(v.Page - sheet->FirstPageNum + 1); }},
        {"&sP", true, [&] { return QString::number(sheet->LastPageNum - sheet->FirstPageNum + 1); }},
        {"&f", false, [&] { return v.FileName.isEmpty() ? QString() : QFileInfo(v.FileName).fileName(); }},
        {"&F", false, [&] { return v.FileName; }},
        {"&d", false, [&] { return v.Date; }},
        {"&t", false, [&] { return v.Time; }},
        {"&p", false, [&] { return QString::number(v.Page); }},
        {"&P", false, [&] { return QString::number(v.PageCount); }},
    };
    const bool haveSheet = sheet && sheet->Sheet;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == QLatin1Char('&')) {
            for (const auto& m : macros) {
                const QLatin1String macro(m.Macro);
                // A sheet macro without a sheet matches nothing here, and its characters go out
                // one by one. With page 5 of a sheet on pages 4 to 5, "&sp/&sP" gives "2/2".
                if ((m.NeedsSheet && !haveSheet) || !QStringView(text).mid(i).startsWith(macro)) continue;
                out += m.Value();
                i += macro.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

const TSheetPage* SheetOfPage(const std::vector<TSheetPage>& list, int page) {
    // Entries without pages have a null sheet and are passed over. The result points into list, so
    // it holds only while the vector stays unchanged.
    for (const TSheetPage& s : list)
        if (s.Sheet && s.FirstPageNum <= page && page <= s.LastPageNum) return &s;
    return nullptr;
}

TPrintDocument ComposeDocument(const std::vector<TPrintSheetEntry>& sheets,
                               const TComposeSheetPages& compose) {
    TPrintDocument doc;
    for (const TPrintSheetEntry& e : sheets) {
        TSheetPage entry;
        if (e.Printable && e.Sheet && compose) {
            // Page numbers follow from the pages gathered so far: sheets giving 3, 0 and 2 pages
            // get the ranges 1 to 3, none and 4 to 5.
            const int first = static_cast<int>(doc.Pages.size()) + 1;
            for (auto& page : compose(*e.Sheet))
                if (page) doc.Pages.push_back(std::move(page));
            const int last = static_cast<int>(doc.Pages.size());
            if (last >= first) entry = {e.Sheet, first, last};
        }
        // Added even when the sheet gave no pages, which keeps the list index equal to the tab
        // index.
        doc.SheetPageList.push_back(entry);
    }
    return doc;
}

QByteArray CompositionKey(const TPrintSetUpModel& m, const TPrinterDeviceData& d,
                          const std::vector<TPrintSheetEntry>& sheets) {
    QStringList parts;
    // Seventeen significant digits tell any two different finite doubles apart, so the smallest
    // change of a length gives another key.
    for (const TPrintSpin& s : m.Lengths)
        parts << QString::number(s.Mm, 'g', 17);
    parts << QString::number(m.ColumnNumber) << m.HL << m.HC << m.HR << m.FL << m.FC << m.FR << m.Font.Name
          << QString::number(m.Font.Size) << QString::number(m.Font.Style) << QString::number(m.Font.Color)
          << m.UnitCostFormat << m.DiagonalDimensionFormat << QString::number(m.FigureSpacing)
          << m.ColumnOrder.ColumnOrderText() << QString::number(m.ListPartsInFigure1D)
          << QString::number(m.ListPartsInFigure2D);
    for (bool b : {m.FixedRatio, m.SourceListPrint, m.PartsListPrint, m.MemoPrint, m.UnitDivYieldCheck,
                   m.BoardListSort, m.WordwrapDescription, m.PrintSizeRemnantes,
                   m.InsertAColumnBreakInThePartsList, m.InsQtyFigureInPartsList})
        parts << QString::number(b);
    for (int v : {d.LogPixelsX, d.LogPixelsY, d.PhysicalWidth, d.PhysicalHeight, d.PhysicalOffsetX,
                  d.PhysicalOffsetY, d.HorzRes, d.VertRes})
        parts << QString::number(v);
    // Sheets and their RectPacking go in by address, so the key notices another object in their
    // place but not a change within the same one.
    for (const TPrintSheetEntry& e : sheets)
        parts << QString::number(reinterpret_cast<quintptr>(e.Sheet))
              << QString::number(reinterpret_cast<quintptr>(e.Sheet ? e.Sheet->RectPacking : nullptr))
              << QString::number(e.Printable);
    // The separator keeps neighbouring fields apart: without it, "ab" and "c" would give the same
    // key as "a" and "bc".
    return parts.join(QChar(0x1F)).toUtf8();
}

void DrawHeadersAndFooters(TPrintDocument& document, const TPrintSetUpModel& model, int width, int height,
                           const THeaderFooterValues& base) {
    const int L = static_cast<int>(std::lround(model.LengthMm(plLeftMargin) * 10));
    const int R = static_cast<int>(std::lround(model.LengthMm(plRightMargin) * 10));
    const int T = static_cast<int>(std::lround(model.LengthMm(plTopMargin) * 10));
    const int B = static_cast<int>(std::lround(model.LengthMm(plBottomMargin) * 10));
    enum TAnchor { Left, Centre, Right };
    const struct {
        const QString* Text;
        TAnchor Anchor;
        bool Top;
    } texts[] = {
        {&model.HL, Left, true},  {&model.HC, Centre, true},  {&model.HR, Right, true},
        {&model.FL, Left, false}, {&model.FC, Centre, false}, {&model.FR, Right, false},
    };
    const int count = static_cast<int>(document.Pages.size());
    for (int p = 1; p <= count; ++p) {
        THeaderFooterValues values = base;
        values.Page = p;
        values.PageCount = count;
        values.Sheet = SheetOfPage(document.SheetPageList, p);
        const auto& original = document.Pages[p - 1];
        // The texts go onto a new drawing with the composed page drawn in first, so the composed
        // page itself is not altered for others who share it.
        auto page = std::make_shared<TDrawing>(original->Width, original->Height, original->UnitsPerInch);
        TCanvas canvas(*page, nullptr, ClassicColors());
        canvas.Draw(0, 0, original);
        canvas.Font.Name = model.Font.Name;
        canvas.SetFontSize(model.Font.Size);
        canvas.Font.Color = clBlack;
        canvas.Font.Style = model.Font.Style;
        canvas.Brush.Style = bsClear;
        const int h = canvas.TextHeight(QStringLiteral("H"));
        for (const auto& t : texts) {
            const QString text = ExpandHeaderFooterMacros(*t.Text, values);
            if (text.isEmpty()) continue;
            const int w = canvas.TextWidth(text);
            // x is the left edge of the text. On a paper 2100 wide with margins of 130, a text 101
            // wide starts at 130 on the left, at 1050 - 51 = 999 when centred and at 2100 - 130 -
            // 101 = 1869 on the right.
            const int x = t.Anchor == Left ? L : t.Anchor == Right ? width - R - w : width / 2 - (w + 1) / 2;
            canvas.TextOut(x, t.Top ? T : height - B - h, text);
        }
        canvas.Finish();
        document.Pages[p - 1] = std::move(page);
    }
}

QSize PaperSizeTenthMm(const TPrinterDeviceData& d) {
    // Pixels over pixels per inch give inches, and an inch is 254 tenths of a millimetre: 4961
    // pixels at 600 per inch give 2100. Each axis uses its own resolution.
    if (!d.Usable()) return {};
    return {static_cast<int>(std::lround(d.PhysicalWidth * 254.0 / d.LogPixelsX)),
            static_cast<int>(std::lround(d.PhysicalHeight * 254.0 / d.LogPixelsY))};
}

TPrintDocument ComposePrintDocument(IPrintDocumentSource& source, const TPrintSetUpModel& setUp,
                                    const std::vector<TPrintSheetEntry>& sheets,
                                    const TPrinterDeviceData& device, const QDateTime& now) {
    const QSize paper = PaperSizeTenthMm(device);
    if (paper.isEmpty()) return {};
    TPrintDocument doc = ComposeDocument(
        sheets, [&](const TSheet& sheet) { return source.ComposeSheet(sheet, setUp, paper); });
    if (doc.Pages.empty()) return doc;
    THeaderFooterValues base;
    base.FileName = source.FileName();
    base.Date = QLocale().toString(now.date(), QLocale::ShortFormat);
    base.Time = QLocale().toString(now.time(), QLocale::LongFormat);
    DrawHeadersAndFooters(doc, setUp, paper.width(), paper.height(), base);
    return doc;
}

TPreviewPlacement PlacePreviewPage(double ratio, QSize page, QSize client, int halfA) {
    TPreviewPlacement p;
    const int longer = std::max(page.width(), page.height());
    if (longer <= 0) return p;
    const double smallest = 8.0 * halfA / longer;
    p.Ratio = std::max(ratio, smallest);
    const int w = static_cast<int>(std::lround(page.width() * p.Ratio));
    const int h = static_cast<int>(std::lround(page.height() * p.Ratio));
    // A page 496 wide in a client area of 800 with halfA 4 starts at 400 - 248 - 2 = 150; the last
    // term makes up for the shadow, which adds halfA on the right. A page as wide as the area or
    // wider starts at halfA / 2.
    const int left = w < client.width() ? client.width() / 2 - w / 2 - halfA / 2 : halfA / 2;
    p.Image = QRect(left, halfA, w, h);
    p.Shadow = p.Image.translated(halfA, halfA);
    return p;
}

double WholePageRatio(QSize page, QSize client, int aWidth) {
    if (page.width() <= 0 || page.height() <= 0) return 0;
    const int m = 2 * aWidth;
    // The tighter side decides. In a very small window the result can be zero or negative, and
    // PlacePreviewPage raises it to its smallest ratio.
    return std::min(static_cast<double>(client.width() - m) / page.width(),
                    static_cast<double>(client.height() - m) / page.height());
}

double PageWidthRatio(QSize page, QSize client, int aWidth) {
    if (page.width() <= 0) return 0;
    return static_cast<double>(client.width() - 2 * aWidth) / page.width();
}

int KeepPageInDocument(int viewPage, int pageCount) {
    if (pageCount <= 0) return -1;
    // viewPage counts from 0, so 7 in a document of 5 pages becomes 4.
    return std::clamp(viewPage, 0, pageCount - 1);
}

QString PreviewTitle() {
    return QCoreApplication::translate("tvm::TPrintPreViewForm", "印刷プレビュー");
}

QString PreviewCaption(const QString& title, int viewPage, int pageCount) {
    if (pageCount <= 0 || viewPage < 0) return title;
    return QCoreApplication::translate("tvm::TPrintPreViewForm", "%1 %2 / %3 Page")
        .arg(title)
        .arg(viewPage + 1)
        .arg(pageCount);
}

} // namespace tvm
