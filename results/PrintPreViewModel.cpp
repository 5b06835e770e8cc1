#include "results/PrintPreViewModel.h"

#include "platform/Canvas.h"
#include "sheets/Sheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tvm {

QString ExpandHeaderFooterMacros(const QString& Text, const THeaderFooterValues& v) {
    // Longer macros first, so that "&sP" is never read as "&s" and "P".
    const TSheetPage* sheet = v.Sheet;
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
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size();) {
        bool replaced = false;
        if (Text[i] == QLatin1Char('&')) {
            for (const auto& m : macros) {
                const QLatin1String macro(m.Macro);
                if ((m.NeedsSheet && !haveSheet) || !QStringView(Text).mid(i).startsWith(macro)) continue;
                out += m.Value();
                i += macro.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += Text[i++];
    }
    return out;
}

const TSheetPage* SheetOfPage(const std::vector<TSheetPage>& List, int Page) {
    for (const TSheetPage& s : List)
        if (s.Sheet && s.FirstPageNum <= Page && Page <= s.LastPageNum) return &s;
    return nullptr;
}

TPrintDocument ComposeDocument(const std::vector<TPrintSheetEntry>& Sheets,
                               const TComposeSheetPages& Compose) {
    TPrintDocument doc;
    for (const TPrintSheetEntry& e : Sheets) {
        TSheetPage entry;
        if (e.Printable && e.Sheet && Compose) {
            const int first = static_cast<int>(doc.Pages.size()) + 1;
            for (auto& page : Compose(*e.Sheet))
                if (page) doc.Pages.push_back(std::move(page));
            const int last = static_cast<int>(doc.Pages.size());
            if (last >= first) entry = {e.Sheet, first, last};
        }
        doc.SheetPageList.push_back(entry);
    }
    return doc;
}

QByteArray CompositionKey(const TPrintSetUpModel& m, const TPrinterDeviceData& d,
                          const std::vector<TPrintSheetEntry>& Sheets) {
    QStringList parts;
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
    for (const TPrintSheetEntry& e : Sheets)
        parts << QString::number(reinterpret_cast<quintptr>(e.Sheet))
              << QString::number(reinterpret_cast<quintptr>(e.Sheet ? e.Sheet->RectPacking : nullptr))
              << QString::number(e.Printable);
    return parts.join(QChar(0x1F)).toUtf8();
}

void DrawHeadersAndFooters(TPrintDocument& Document, const TPrintSetUpModel& Model, int width, int height,
                           const THeaderFooterValues& Base) {
    const int L = static_cast<int>(std::lround(Model.LengthMm(plLeftMargin) * 10));
    const int R = static_cast<int>(std::lround(Model.LengthMm(plRightMargin) * 10));
    const int T = static_cast<int>(std::lround(Model.LengthMm(plTopMargin) * 10));
    const int B = static_cast<int>(std::lround(Model.LengthMm(plBottomMargin) * 10));
    enum TAnchor { Left, Centre, Right };
    const struct {
        const QString* Text;
        TAnchor Anchor;
        bool Top;
    } texts[] = {
        {&Model.HL, Left, true},  {&Model.HC, Centre, true},  {&Model.HR, Right, true},
        {&Model.FL, Left, false}, {&Model.FC, Centre, false}, {&Model.FR, Right, false},
    };
    const int count = static_cast<int>(Document.Pages.size());
    for (int p = 1; p <= count; ++p) {
        THeaderFooterValues values = Base;
        values.Page = p;
        values.PageCount = count;
        values.Sheet = SheetOfPage(Document.SheetPageList, p);
        const auto& original = Document.Pages[p - 1];
        auto page = std::make_shared<TDrawing>(original->Width, original->Height, original->UnitsPerInch);
        TCanvas canvas(*page, nullptr, ClassicColors());
        canvas.Draw(0, 0, original);
        canvas.Font.Name = Model.Font.Name;
        canvas.SetFontSize(Model.Font.Size);
        canvas.Font.Color = clBlack;
        canvas.Font.Style = Model.Font.Style;
        canvas.Brush.Style = bsClear;
        const int h = canvas.TextHeight(QStringLiteral("H"));
        for (const auto& t : texts) {
            const QString text = ExpandHeaderFooterMacros(*t.Text, values);
            if (text.isEmpty()) continue;
            const int w = canvas.TextWidth(text);
            const int x = t.Anchor == Left ? L : t.Anchor == Right ? width - R - w : width / 2 - (w + 1) / 2;
            canvas.TextOut(x, t.Top ? T : height - B - h, text);
        }
        canvas.Finish();
        Document.Pages[p - 1] = std::move(page);
    }
}

QSize PaperSizeTenthMm(const TPrinterDeviceData& d) {
    if (!d.Usable()) return {};
    return {static_cast<int>(std::lround(d.PhysicalWidth * 254.0 / d.LogPixelsX)),
            static_cast<int>(std::lround(d.PhysicalHeight * 254.0 / d.LogPixelsY))};
}

TPrintDocument ComposePrintDocument(IPrintDocumentSource& Source, const TPrintSetUpModel& SetUp,
                                    const std::vector<TPrintSheetEntry>& Sheets,
                                    const TPrinterDeviceData& Device, const QDateTime& Now) {
    const QSize paper = PaperSizeTenthMm(Device);
    if (paper.isEmpty()) return {};
    TPrintDocument doc = ComposeDocument(
        Sheets, [&](const TSheet& sheet) { return Source.ComposeSheet(sheet, SetUp, paper); });
    if (doc.Pages.empty()) return doc;
    THeaderFooterValues base;
    base.FileName = Source.FileName();
    base.Date = QLocale().toString(Now.date(), QLocale::ShortFormat);
    base.Time = QLocale().toString(Now.time(), QLocale::LongFormat);
    DrawHeadersAndFooters(doc, SetUp, paper.width(), paper.height(), base);
    return doc;
}

TPreviewPlacement PlacePreviewPage(double Ratio, QSize Page, QSize Client, int HalfA) {
    TPreviewPlacement p;
    const int longer = std::max(Page.width(), Page.height());
    if (longer <= 0) return p;
    const double smallest = 8.0 * HalfA / longer;
    p.Ratio = std::max(Ratio, smallest);
    const int w = static_cast<int>(std::lround(Page.width() * p.Ratio));
    const int h = static_cast<int>(std::lround(Page.height() * p.Ratio));
    const int left = w < Client.width() ? Client.width() / 2 - w / 2 - HalfA / 2 : HalfA / 2;
    p.Image = QRect(left, HalfA, w, h);
    p.Shadow = p.Image.translated(HalfA, HalfA);
    return p;
}

double WholePageRatio(QSize Page, QSize Client, int AWidth) {
    if (Page.width() <= 0 || Page.height() <= 0) return 0;
    const int m = 2 * AWidth;
    return std::min(static_cast<double>(Client.width() - m) / Page.width(),
                    static_cast<double>(Client.height() - m) / Page.height());
}

double PageWidthRatio(QSize Page, QSize Client, int AWidth) {
    if (Page.width() <= 0) return 0;
    return static_cast<double>(Client.width() - 2 * AWidth) / Page.width();
}

int KeepPageInDocument(int ViewPage, int PageCount) {
    if (PageCount <= 0) return -1;
    return std::clamp(ViewPage, 0, PageCount - 1);
}

QString PreviewTitle() {
    return QCoreApplication::translate("tvm::TPrintPreViewForm", "印刷プレビュー");
}

QString PreviewCaption(const QString& Title, int ViewPage, int PageCount) {
    if (PageCount <= 0 || ViewPage < 0) return Title;
    return QCoreApplication::translate("tvm::TPrintPreViewForm", "%1 %2 / %3 Page")
        .arg(Title)
        .arg(ViewPage + 1)
        .arg(PageCount);
}

} // namespace tvm
