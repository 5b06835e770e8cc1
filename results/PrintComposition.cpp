/*
 * Flows one sheet's cutting result onto drawn pages: heading, trims and memo, stock list, unplaced
 * parts, parts list, then the layouts. DrawPrintImage checks the input and hands over to a
 * composer, which measures its font figures on a probe page before it creates a real one. The
 * blocks share a cursor, CurrentY, and a current column; a block without room moves to the next
 * column or page and goes on from the top. Tables leave their column map and rule positions
 * behind, and the cost total drawn under them reads both. The pages are appended to the caller's
 * list.
 */
#include "results/PrintComposition.h"

#include "engine/LengthValue.h"
#include "engine/NumberFormat.h"
#include "engine/RectPacking.h"
#include "results/PrintSetUpModel.h"
#include "results/PrintText.h"
#include "results/ResultTexts.h"
#include "sheets/Precision.h"
#include "sheets/Sheet.h"
#include "sheets/SheetPropertyModel.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>

namespace tvm {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("Print", text);
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QString KerfCaption() {
    return Tr(QT_TRANSLATE_NOOP("Print", "アサリ寸法"));
}

QString TrimsCaption() {
    return Tr(QT_TRANSLATE_NOOP("Print", "トリミング"));
}

std::int32_t Round(double v) {
    // Infinity and NaN have no integer value and converting them would be undefined, so they count
    // as 0.
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int32_t>(std::nearbyint(v)); // halves to even
}

// Besides being printed, this text is compared with cell texts in DrawTableRow to decide that a
// cell is centred rather than set to the right.
const QString Check = QStringLiteral("✓");

// ---- Column maps ----

// The ten slots of a map, addressed like ColumnField(); comment columns separately.
void ForEachPosition(TDataItemColNum& map, const std::function<void(int&)>& f) {
    for (int i = 0; i < kColumnFieldCount; ++i)
        f(ColumnField(map, i));
    for (int& d : map.colDescription)
        f(d);
}

// Opens a gap at the position: with columns at 0, 1 and 2, inserting at 1 moves the last two to 2
// and 3. Unprinted columns, at -1, stay unprinted.
void InsertColumn(TDataItemColNum& map, int position) {
    ForEachPosition(map, [&](int& p) {
        if (p >= 0 && p >= position) ++p;
    });
}

// Takes the position by value on purpose: callers pass a slot of the same map, which becomes -1
// during the walk. Through a reference the remaining slots would then be compared with -1 and
// shifted wrongly. With columns at 0, 1 and 2, deleting 1 leaves 0 and 1; deleting an unprinted
// column changes nothing.
void DeleteColumn(TDataItemColNum& map, int position) {
    if (position < 0) return;
    ForEachPosition(map, [&](int& p) {
        if (p == position)
            p = -1;
        else if (p > position)
            --p;
    });
}

void AddDescriptionColumn(TDataItemColNum& map, int position) {
    if (position >= 0) InsertColumn(map, position);
    map.colDescription.push_back(position);
}

void DeleteDescriptionColumn(TDataItemColNum& map, std::size_t k) {
    if (k >= map.colDescription.size()) return;
    const int position = map.colDescription[k];
    // The comment slot goes first, then the positions behind it close up. The position has to be
    // read before the erase, which destroys it.
    map.colDescription.erase(map.colDescription.begin() + static_cast<std::ptrdiff_t>(k));
    DeleteColumn(map, position);
}

// Removed comment columns give up their positions, so the printed columns stay numbered
// without gaps.
void SetDescriptionColumnCount(TDataItemColNum& map, int count) {
    // A negative count is taken as 0. Surplus comment columns are dropped from the end, and added
    // ones start unprinted, so they do not disturb the positions in use.
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    while (map.colDescription.size() > n)
        DeleteDescriptionColumn(map, map.colDescription.size() - 1);
    while (map.colDescription.size() < n)
        AddDescriptionColumn(map, -1);
}

// One printed column of a table.
enum TColKind {
    ckPanelID,
    ckSizeX,
    ckSizeY,
    ckDiagonal,
    ckCount,
    ckRotation,
    ckCost,
    ckSubtotal,
    ckLEnd,
    ckDescription
};
// Width is the full distance between the column's two rules, padding included; HeaderWidth is the
// bare width of its heading text. Both are filled in by CalcColumnWidths.
struct TTableCol {
    TColKind Kind;
    int Description = 0; // comment column
    std::int32_t Width = 0;
    std::int32_t HeaderWidth = 0;
};

// The printed columns of a map in position order.
std::vector<TTableCol> PrintedColumns(const TDataItemColNum& map) {
    std::vector<std::pair<int, TTableCol>> cols;
    const auto add = [&](int position, TColKind kind, int k = 0) {
        if (position >= 0) cols.push_back({position, {kind, k}});
    };
    add(map.colPanelID, ckPanelID);
    add(map.colSizeX, ckSizeX);
    add(map.colSizeY, ckSizeY);
    add(map.colDiagonalDimensions, ckDiagonal);
    add(map.colCount, ckCount);
    add(map.colRotation, ckRotation);
    add(map.colCost, ckCost);
    add(map.colSubtotalCost, ckSubtotal);
    add(map.colLEnd, ckLEnd);
    for (std::size_t k = 0; k < map.colDescription.size(); ++k)
        add(map.colDescription[k], ckDescription, static_cast<int>(k));
    // Should two columns share a position, the stable sort keeps them in the order in which they
    // were added above, so the result stays the same from run to run.
    std::stable_sort(cols.begin(), cols.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TTableCol> out;
    for (const auto& c : cols)
        out.push_back(c.second);
    return out;
}

int CompareOrdinal(std::string_view a, std::string_view b) {
    return CompareTextOrdinal(a, b);
}

// ---- The composition of one sheet ----

class TComposer {
public:
    // The composer keeps references to its arguments, which must outlive it, and dereferences the
    // sheet's result, which must exist. A caller without font metrics or a colour resolver gets
    // the default ones.
    TComposer(TPrintPages& pages, TSheet& sheet, const TPrintSetUpModel& p, const TPrintComposeOptions& o)
        : Pages(pages), Sheet(sheet), R(*sheet.RectPacking), P(p), O(o),
          Metrics(o.Metrics ? o.Metrics : &DefaultFontMetrics()),
          Colors(o.Colors ? o.Colors : ClassicColors()) {}

    QString Run(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right,
                std::int32_t height, std::int32_t width);

private:
    // ---- Page routines ----
    void NewPage();
    // Moves to the top of the next column, or to a new page after the last one. Rule positions are
    // absolute x values, so code drawing a table must call CalcRulePositions afterwards.
    void NextColumnOrPage();
    void ShowPrintProgress(double fraction);
    void SetPrintFonts();
    void PrintTextBlock(const QString& text);
    const TRect& Column() const { return Columns[static_cast<std::size_t>(ColumnIndex)]; }
    // Serves as the stopping condition of the placing loops: what does not fit from a column's top
    // will not fit in the next column either, since the columns are equally high.
    bool AtColumnTop() const { return CurrentY == TopMargin; }
    std::int32_t TextHeight(const QString& s) const { return Canvas->TextHeight(s); }
    std::int32_t TextWidth(const QString& s) const { return Canvas->TextWidth(s); }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        Canvas->MoveTo(x1, y1);
        Canvas->LineTo(x2, y2);
    }
    // The longest prefix of text that, word-wrapped into rect's width, ends no lower than
    // rect's bottom; drawn when asked. rect becomes the drawn extent (its bottom its top when
    // nothing fits). Returns the prefix length.
    qsizetype FitWrappedText(TRect& rect, const QString& text, bool draw);

    // ---- Blocks ----
    void HeadingBlock();
    void TrimsAndMemo();
    void StockList();
    void UnplacedParts();
    void PartsList();
    void Layouts();

    // ---- Table engine ----
    bool DrawTable(const std::vector<TBoard>& rows, const std::vector<std::uint32_t>& remaining, bool isParts,
                   std::int32_t layoutCount, bool draw);
    void AdaptColumnMap(bool isParts);
    // Widths and rule positions of the table being drawn, for the current column.
    void CalcColumnWidths();
    void CalcRulePositions();
    void DrawTableHeader(bool isParts);
    void DrawTableRow(const TBoard& row, const std::vector<std::uint32_t>& remaining, bool isParts);
    std::int32_t DrawCellLine(std::size_t j, const QString& text, std::int32_t t);
    // Draws as much of the text as fits and takes it off the front, leaving the rest for the next
    // column. Returns the lower end of the cell.
    std::int32_t DrawCellWrapped(std::size_t j, QString& text, std::int32_t t);
    void DrawHorizontalRule();
    void DrawVerticalRules(std::int32_t top, std::int32_t bottom);
    void DrawRuleStubs(std::int32_t top);
    void DrawProcessingCostRow(const std::vector<std::uint32_t>& remaining);
    QString HeaderText(const TTableCol& c, bool isParts) const;
    QString CellText(const TTableCol& c, const TBoard& row, const std::vector<std::uint32_t>& remaining,
                     bool isParts) const;
    std::uint32_t Quantity(const TBoard& row, const std::vector<std::uint32_t>& remaining) const;
    double Price(const TBoard& row, bool isParts) const;
    std::int32_t PrintedWidth(const TBoard& row, bool isParts) const;
    std::int32_t PrintedHeight(const TBoard& row, bool isParts) const;

    // ---- Lists and totals ----
    void PrintUnplacedParts();
    // With draw false it draws nothing and tells whether the layout's list is too long for the
    // space under CurrentY; with draw true it prints the list and the remnants.
    bool PartsTableDraw(TPanelSaw& layout, bool draw);
    void TagAbbreviatedPart(TBoard& row, const TPanelSaw& layout) const;
    void PrintRemnantSizes(TPanelSaw& layout);
    void DrawCostTotal(bool isParts, const QString& extra);
    QString PartsSummaryText() const;
    std::vector<TBoard> SortedList(std::vector<TBoard> rows) const;

    // ---- Layout placement ----
    double LayoutScale(TPanelSaw& layout, std::int32_t reserveX, std::int32_t reserveY);
    double CalcFixedRatioScale(std::int32_t availX, std::int32_t availY) const;
    void PlaceLayout1D(TPanelSaw& layout, const QString& s, const QString& c, const QString& q,
                       const QString& y);
    void PlaceLayout2D(TPanelSaw& layout, const QString& s, const QString& c, const QString& q,
                       const QString& y);
    void DrawLayoutHeading(const QString& s, const QString& c, const QString& q, const QString& y,
                           bool lifted);
    // Kind 0 prints no list. Kind 1 lists the abbreviated parts, so it needs at least one of them;
    // for the other kinds a list follows.
    bool ListFollows(const TPanelSaw& layout, std::int32_t kind) const {
        return kind != 0 && !(kind == 1 && layout.AbbreviatedPartsList.empty());
    }
    // Moves on until a layout of `height` (and its list) has room; stops at a column's top.
    void FitLayout(TPanelSaw& layout, bool listFollows, const std::function<void(bool atTop)>& place);
    // The height of a layout's heading lines.
    std::int32_t HeadingHeight(const QString& s, const QString& c, const QString& q, const QString& y) const;
    std::shared_ptr<const TDrawing> Figure(TPanelSaw& layout, double scale);

    // ---- Values ----
    QString ValueToStr(std::int64_t v, const char* pattern) const {
        return Q(LengthValueToStr(v, Sheet.Options.LengthFormat, Sheet.Options.Precision,
                                  GlobalFormatSettings(), pattern));
    }
    QString Number(const QString& pattern, double v) const {
        return Q(FormatFloat(pattern.toStdString(), v, GlobalFormatSettings()));
    }
    // Decides whether the tables have cost columns at all: one stock row with a positive price is
    // enough.
    bool HasSourceUnitPrice() const {
        for (const TBoard& b : Sheet.Options.Source)
            if (b.Cost > 0) return true;
        return false;
    }
    bool LineEdge() const { return Sheet.Options.LineMode && Sheet.Options.EdgeProcessing; }

    TPrintPages& Pages;
    TSheet& Sheet;
    TRectPacking& R;
    const TPrintSetUpModel& P;
    const TPrintComposeOptions& O;
    const IFontMetricsSource* Metrics;
    TColorResolver Colors;

    TDrawing Probe; // measures the page's figures before the first page
    // Draws on the newest page. The canvas works on the drawing itself, which the page list keeps
    // alive.
    std::unique_ptr<TCanvas> Canvas;
    // The text columns of a page, computed once in Run and reused on each page.
    std::vector<TRect> Columns;
    std::int32_t ColumnIndex = 0;
    std::int32_t CurrentY = 0;
    std::int32_t TopMargin = 0, BottomMargin = 0, LeftMargin = 0, RightMargin = 0;
    std::int32_t PaperWidth = 0, PaperHeight = 0;
    std::int32_t PrintableWidth = 0, PrintableHeight = 0, BottomLimit = 0;
    std::int32_t ColumnWidth = 0, ColumnSpacing = 0;
    std::int32_t LineHeight = 0, FontHeight = 0, BlockGap = 0;
    // The common scale for all layouts when the setup asks for a fixed ratio; 0 means it is not
    // known yet.
    double FixedScale = 0;
    QString CostFormat, DiagonalFormat;
    TBoard Board;
    QStringList DimensionTextList;
    TRect LayoutRect;
    TDataItemColNum ColNum;
    std::vector<TTableCol> Cols;
    // The x positions of the vertical rules, one more than there are columns: column j lies
    // between entries j and j + 1.
    std::vector<std::int32_t> VKeiPos;
    // The space kept free between a rule and the text beside it, half the width of a blank.
    std::int32_t PadH = 0;
    // Extents of word-wrapped texts by width, font and text.
    std::unordered_map<QString, TSize> FWrapExtents;
    // The table being drawn.
    const std::vector<TBoard>* TableRows = nullptr;
    const std::vector<std::uint32_t>* TableRemaining = nullptr;
    bool TableIsParts = false;
};

// ---- Page routines ----

void TComposer::NewPage() {
    if (O.Progress) O.Progress->Pump();
    std::optional<TCanvasFont> previous;
    // A page can end in the middle of a table or text, so the style and colour in force are
    // carried over. Name and size come from SetPrintFonts, which would otherwise also reset the
    // other two to the setup's values.
    if (Canvas) {
        previous = Canvas->Font;
        Canvas->Finish();
    }
    // The canvas is made on the drawing before the pointer is moved into the page list. Moving a
    // shared pointer leaves the drawing where it is, so the canvas stays valid.
    auto page = std::make_shared<TDrawing>(PaperWidth, PaperHeight, kPrintUnitsPerInch);
    Canvas = std::make_unique<TCanvas>(*page, Metrics, Colors);
    Pages.push_back(std::move(page));
    SetPrintFonts();
    if (previous) {
        Canvas->Font.Style = previous->Style;
        Canvas->Font.Color = previous->Color;
    }
    ColumnIndex = 0;
    CurrentY = TopMargin;
}

void TComposer::NextColumnOrPage() {
    if (ColumnIndex >= static_cast<std::int32_t>(Columns.size()) - 1)
        NewPage();
    else
        ++ColumnIndex;
    CurrentY = TopMargin;
}

void TComposer::ShowPrintProgress(double fraction) {
    if (O.Progress) O.Progress->Show(fraction);
}

void TComposer::SetPrintFonts() {
    Canvas->SetFontSize(P.Font.Size);
    Canvas->Font.Name = P.Font.Name.isEmpty() ? QStringLiteral("Sans") : P.Font.Name;
    Canvas->Font.Color = P.Font.Color;
    Canvas->Font.Style = P.Font.Style;
    // The result's own fonts get the print font too, because the figures are measured and drawn
    // with them. TFontsBack restores the originals when the composition ends. The height is copied
    // after SetFontSize has set it.
    for (TFontDesc* f : {&R.PartsFont, &R.TitleFont}) {
        f->Name = Canvas->Font.Name.toStdString();
        f->Height = Canvas->Font.Height;
        f->Style = Canvas->Font.Style;
    }
}

qsizetype TComposer::FitWrappedText(TRect& rect, const QString& text, bool draw) {
    const TTextFormats format = tfWordBreak | tfEditControl | tfNoPrefix | tfExternalLeading;
    Canvas->Brush.Style = bsClear;
    // Most cells hold one line: measured once, drawn without breaking.
    const TFontMetricsValues m = Canvas->FontMetrics();
    const std::int32_t lineHeight = std::max(1, m.Height + m.ExternalLeading);
    // The short way is open to a text without line breaks that is no wider than the rectangle and
    // has room for one line; everything else goes through the wrapped measurement below.
    if (!text.contains(u'\n') && rect.Top + lineHeight <= rect.Bottom &&
        Canvas->TextWidth(text) <= rect.Right - rect.Left) {
        TRect line{rect.Left, rect.Top, rect.Right, rect.Top + lineHeight};
        if (draw) Canvas->DrawText(text, line, tfSingleLine | tfNoPrefix | tfExternalLeading);
        rect = {rect.Left, rect.Top, rect.Right, rect.Top + lineHeight};
        return text.size();
    }
    TRect extent;
    const TCanvasFont& f = Canvas->Font;
    // Measures the first n characters wrapped to the rectangle's width and says whether they end
    // above its bottom. It also leaves their extent in the outer variable, so the extent belongs
    // to whichever length was tried last.
    const auto fits = [&](qsizetype n) {
        // The same comments come back in the list of every layout that holds their parts.
        const QString key = QString::number(rect.Right - rect.Left) + u'|' + QString::number(f.Height) +
                            u'|' + QString::number(f.Style) + u'|' + f.Name + u'|' + text.left(n);
        auto it = FWrapExtents.find(key);
        if (it == FWrapExtents.end()) {
            // Measured from the origin, so the stored size holds wherever the same text is printed
            // later. The key has to name everything that changes the wrapping: width, font height,
            // style, name and the text itself.
            TRect r{0, 0, rect.Right - rect.Left, 0};
            Canvas->DrawText(text.left(n), r, format | tfCalcRect);
            it = FWrapExtents.emplace(key, TSize{r.Right - r.Left, r.Bottom - r.Top}).first;
        }
        extent = {rect.Left, rect.Top, rect.Left + it->second.cx, rect.Top + it->second.cy};
        return extent.Bottom <= rect.Bottom;
    };
    qsizetype lo = 0, hi = text.size();
    if (fits(hi)) {
        lo = hi;
    } else {
        while (lo < hi) {
            // The middle is rounded up because lo may be set to it. With lo = 4 and hi = 5 it is
            // 5, and either outcome ends the search; rounded down it would stay at 4 and the loop
            // would not end.
            const qsizetype mid = (lo + hi + 1) / 2;
            if (fits(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        // A cut keeps whole words and characters: back up to the last break inside the prefix.
        if (lo > 0 && lo < text.size()) {
            // Walks back until the character before the cut is white space. For "ABC DEF" with
            // five characters fitting, the cut moves from 5 to 4 and the piece is "ABC " with its
            // blank. A text without any break keeps the longer cut, so a word wider than the space
            // is split rather than lost.
            qsizetype at = lo;
            while (at > 0 && !text[at - 1].isSpace())
                --at;
            if (at > 0) lo = at;
            // A character stored as a surrogate pair must not be split between two pieces, so the
            // cut moves in front of its first half.
            if (lo < text.size() && text[lo].isLowSurrogate() && lo > 0) --lo;
        }
        // The extent still describes the last length tried in the search, which need not be the
        // one chosen, so the chosen prefix is measured again.
        if (lo > 0) fits(lo);
    }
    if (lo == 0) {
        rect.Bottom = rect.Top;
        return 0;
    }
    // The rectangle handed back is at least as wide as the one given, even when the lines are
    // short.
    extent.Right = std::max(extent.Right, rect.Right);
    if (draw) {
        TRect target = extent;
        Canvas->DrawText(text.left(lo), target, format);
    }
    rect = extent;
    return lo;
}

void TComposer::PrintTextBlock(const QString& text) {
    // A text of nothing but blanks takes no room and causes no page change.
    if (Q(TrimSpaces(text.toStdString())).isEmpty()) return;
    if (Column().Bottom - CurrentY < BlockGap) NextColumnOrPage();
    QString rest = text;
    while (!rest.isEmpty()) {
        if (Column().Bottom - CurrentY < 2 * BlockGap) NextColumnOrPage();
        TRect r{Column().Left, CurrentY, Column().Right, Column().Bottom};
        const qsizetype n = FitWrappedText(r, rest, true);
        if (n == 0) {
            // Not one line fits: on a fresh column the text cannot be printed at all.
            if (AtColumnTop()) return;
            NextColumnOrPage();
            continue;
        }
        // Without this a piece that took no height would leave the cursor where it was, and the
        // loop could go on printing in one place.
        if (r.Bottom <= CurrentY) return;
        CurrentY = r.Bottom;
        rest = rest.mid(n);
        // The cut has already ended the line, so a line break at the start of the rest would print
        // an empty line at the top of the next piece.
        if (rest.startsWith(u'\n')) rest.remove(0, 1);
    }
}

// ---- Heading block, trims and memo ----

void TComposer::HeadingBlock() {
    QStringList lines;
    lines << Q(GetSheetName(&Sheet));
    if (R.RemainingSumParts > 0) lines << Q(UnplacedPartsText());
    QString job;
    // Index 2, where rotation is set part by part, gets no text here; the parts tables show a
    // rotation column for it instead.
    if (!R.LineMode()) {
        if (Sheet.RotateRadioGroupIndex == 0) job = Tr(QT_TRANSLATE_NOOP("Print", "すべての部材が回転可"));
        if (Sheet.RotateRadioGroupIndex == 1) job = Tr(QT_TRANSLATE_NOOP("Print", "すべての部材が回転不可"));
        if (!job.isEmpty()) job += QStringLiteral("  ");
    }
    job += KerfCaption() + u'=' + ValueToStr(R.KerfSize(), "0.#");
    // The yield to two decimals as it is (97.53 %), not rounded to three digits first.
    job += QStringLiteral("  ") + Tr(QT_TRANSLATE_NOOP("Print", "歩留まり")) + u'=' +
           Q(FloatToStrF(R.VRatio() * 100, ffNumber, 15, 2, GlobalFormatSettings())) + u'%';
    lines << job;
    const TLengthFormat format = Sheet.Options.LengthFormat;
    // The number format goes without saying in the Japanese edition when lengths are decimals; in
    // other languages, and for other formats, it is printed.
    if (O.LangExt != "JPN" || format != ftDecimals) {
        // The sheet settings dialog's captions, as that dialog shows them.
        const std::vector<std::string> items = LengthFormatItems();
        const QString item = format >= 0 && static_cast<std::size_t>(format) < items.size()
                                 ? Q(items[static_cast<std::size_t>(format)])
                                 : QString();
        QString line = Q(LengthFormatLabel()) + u'=' + item + QStringLiteral("  ") + Q(PrecisionLabel()) +
                       u':' +
                       Q(PrecisionToComboBoxItem(Sheet.Options.Precision, format, GlobalFormatSettings()));
        // The captions carry keyboard marks. The bracketed ones have to go before the lone
        // ampersand, or "(&F)" would become "(F)" and stay in the print.
        line.remove(QStringLiteral("(&F)"));
        line.remove(QStringLiteral("(&P)"));
        line.remove(u'&');
        lines << line;
    }
    PrintTextBlock(lines.join(u'\n'));
}

void TComposer::TrimsAndMemo() {
    const TRectPackingOptions& o = R.Options;
    // Added in 64 bits so that four large trims cannot overflow. The line is printed as soon as
    // the sum is above 0, and then shows the zero trims too.
    if (std::int64_t{o.LeftTrimSize} + o.RightTrimSize + o.TopTrimSize + o.BottomTrimSize > 0) {
        QString line = LineEdge()
                           ? TrimsCaption() + QStringLiteral(" (") +
                                 Tr(QT_TRANSLATE_NOOP("Print", "加工部分を除く")) + QStringLiteral("): ")
                           : TrimsCaption() + QStringLiteral(": ");
        // Stock in line mode has a length alone, so its upper and lower trims are left out.
        if (!R.LineMode())
            line += Tr(QT_TRANSLATE_NOOP("Print", "上")) + u'=' + ValueToStr(o.TopTrimSize, "0.#") + u' ' +
                    Tr(QT_TRANSLATE_NOOP("Print", "下")) + u'=' + ValueToStr(o.BottomTrimSize, "0.#") + u' ';
        line += Tr(QT_TRANSLATE_NOOP("Print", "左")) + u'=' + ValueToStr(o.LeftTrimSize, "0.#") + u' ' +
                Tr(QT_TRANSLATE_NOOP("Print", "右")) + u'=' + ValueToStr(o.RightTrimSize, "0.#");
        PrintTextBlock(line);
    }
    if (P.MemoPrint && !Sheet.Memo.empty()) {
        // An empty line sets the memo off from the text above, and another follows it. When no
        // text line fits after that, the next block starts in a new column.
        CurrentY += LineHeight;
        QStringList memo;
        for (const std::string& l : Sheet.Memo)
            memo << Q(l);
        PrintTextBlock(memo.join(u'\n'));
        CurrentY += TextHeight(QStringLiteral("A"));
        if (CurrentY + TextHeight(KerfCaption()) > BottomLimit) NextColumnOrPage();
    }
}

// ---- Lists ----

std::vector<TBoard> TComposer::SortedList(std::vector<TBoard> rows) const {
    // The sorted place is written into ListIndex because DrawTable may reorder its rows by that
    // field; without the renumbering it would undo this sort.
    BoardDynArraySort(rows, CompareOrdinal);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].ListIndex = static_cast<std::int32_t>(i);
    return rows;
}

void TComposer::StockList() {
    if (!AtColumnTop()) CurrentY += BlockGap;
    // The title stays with the first rows of its table.
    if (CurrentY + TextHeight(QStringLiteral("A")) + 3 * LineHeight > BottomLimit) NextColumnOrPage();
    Canvas->Brush.Style = bsClear;
    Canvas->TextOut(Column().Left, CurrentY,
                    Tr(QT_TRANSLATE_NOOP("Print", "資材")) + Tr(QT_TRANSLATE_NOOP("Print", "リスト")));
    CurrentY += TextHeight(QStringLiteral("A"));
    // Given the unused stock counts, the table prints what was used: Quantity subtracts them from
    // the rows' counts. The layout count of -1 suppresses the heading above the table.
    DrawTable(R.SourceList().Copy(), R.RemainingSource, false, -1, true);
    // Has to follow DrawTable directly: the test reads the column map the table has just adapted,
    // and the total is placed by the rule positions it left.
    if (ColNum.colSubtotalCost >= 0) DrawCostTotal(false, {});
    if (CurrentY + TextHeight(QStringLiteral("H")) > BottomLimit) NextColumnOrPage();
}

void TComposer::UnplacedParts() {
    CurrentY += TextHeight(QStringLiteral("A"));
    if (CurrentY + TextHeight(QStringLiteral("A")) + 3 * LineHeight > BottomLimit) NextColumnOrPage();
    Canvas->Brush.Style = bsClear;
    Canvas->TextOut(Column().Left, CurrentY,
                    Tr(QT_TRANSLATE_NOOP("Print", "配置不可能部材")) +
                        Tr(QT_TRANSLATE_NOOP("Print", "リスト")));
    CurrentY += TextHeight(QStringLiteral("A"));
    PrintUnplacedParts();
    if (CurrentY + TextHeight(KerfCaption()) > BottomLimit) NextColumnOrPage();
}

void TComposer::PartsList() {
    CurrentY += TextHeight(QStringLiteral("A"));
    if (CurrentY + TextHeight(QStringLiteral("A")) + 3 * LineHeight > BottomLimit) NextColumnOrPage();
    Canvas->Brush.Style = bsClear;
    Canvas->TextOut(Column().Left, CurrentY,
                    Tr(QT_TRANSLATE_NOOP("Print", "部材")) + Tr(QT_TRANSLATE_NOOP("Print", "リスト")));
    CurrentY += TextHeight(QStringLiteral("A"));
    // The remaining counts are subtracted from the ordered ones, so the list shows the pieces that
    // were placed.
    DrawTable(R.PartsList().Copy(), R.RemainingParts, true, -1, true);
    const QString summary = PartsSummaryText();
    // With a subtotal column the summary shares the total's line; otherwise it stands alone at the
    // right edge.
    if (ColNum.colSubtotalCost >= 0) {
        DrawCostTotal(true, summary);
    } else {
        if (CurrentY + TextHeight(QStringLiteral("H")) > BottomLimit) NextColumnOrPage();
        DrawTextRight(*Canvas, Column().Left, Column().Right, CurrentY, CurrentY + LineHeight, summary);
    }
    // The layouts then begin on a new page, even when the current page still has free columns.
    if (P.InsertAColumnBreakInThePartsList) NewPage();
}

void TComposer::PrintUnplacedParts() {
    std::vector<TBoard> rows;
    const TSharedDynArray<TBoard>& parts = R.PartsList();
    for (std::size_t j = 0; j < parts.size() && j < R.RemainingParts.size(); ++j) {
        if (R.RemainingParts[j] == 0) continue;
        TBoard b = parts[j];
        // The row is renumbered before sorting, so its number counts within the unplaced parts:
        // the first part with pieces left prints as 1, whatever its place in the parts list.
        b.Index = static_cast<std::int32_t>(rows.size());
        b.Count = R.RemainingParts[j];
        rows.push_back(std::move(b));
    }
    // The empty remaining list makes Quantity print the row's count as it is, which already holds
    // the unplaced pieces.
    DrawTable(SortedList(std::move(rows)), {}, true, -1, true);
}

void TComposer::TagAbbreviatedPart(TBoard& row, const TPanelSaw& layout) const {
    // With a number column in the table the part can be found by its number, and no tag is needed.
    // The setup's map is asked because ColNum is adapted later, inside DrawTable.
    if (P.PrintColNum.colPanelID >= 0) return;
    const auto& list = layout.AbbreviatedPartsList;
    if (std::find(list.begin(), list.end(), row.Index) == list.end()) return;
    // A part without comments gets an empty first one to hold the tag. Index 4 gives "[5.] " in
    // front of the comment, the number being counted from 1.
    if (row.Comment.empty()) row.Comment.emplace_back();
    std::string tag = "[";
    tag += FormatFloat("0,", row.Index + 1.0, GlobalFormatSettings());
    tag += ".] ";
    row.Comment[0].insert(0, tag);
}

bool TComposer::PartsTableDraw(TPanelSaw& layout, bool draw) {
    const std::int32_t kind = R.LineMode() ? P.ListPartsInFigure1D : P.ListPartsInFigure2D;
    if (!ListFollows(layout, kind)) return false;
    // Zero and below mean no heading in DrawTable, so -1 switches off the line with the layout's
    // quantity.
    const std::int32_t count = P.InsQtyFigureInPartsList ? static_cast<std::int32_t>(layout.Count) : -1;
    const TSharedDynArray<TBoard>& parts = R.PartsList();
    std::vector<TBoard> rows;
    const auto add = [&](std::int32_t index, std::uint32_t pieces) {
        // An index outside the parts list is skipped rather than read, so the list may have fewer
        // rows than the layout names.
        if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) return;
        TBoard b = parts[static_cast<std::size_t>(index)];
        b.Index = index;
        b.Count = pieces;
        TagAbbreviatedPart(b, layout);
        rows.push_back(std::move(b));
    };
    // Kind 1 walks the abbreviated parts and looks up their pieces, printing 0 for a part without
    // an entry. The other kinds walk the quantity list itself.
    if (kind == 1) {
        for (const std::int32_t index : layout.AbbreviatedPartsList) {
            const auto it = layout.PartsQtyList.find(index);
            add(index, it == layout.PartsQtyList.end() ? 0 : it->second);
        }
    } else {
        for (const auto& [index, pieces] : layout.PartsQtyList)
            add(index, pieces);
    }
    const bool result = DrawTable(SortedList(std::move(rows)), {}, true, count, draw);
    if (draw) PrintRemnantSizes(layout);
    return result;
}

void TComposer::PrintRemnantSizes(TPanelSaw& layout) {
    if (!P.PrintSizeRemnantes) return;
    if (R.LineMode()) {
        // In line mode the first space that exists is taken as the remnant; without one the text
        // reads 0.
        const TBoardNode* first = nullptr;
        for (const PBoardNode n : layout.SpaceList)
            if (n) {
                first = n;
                break;
            }
        const QString text = first ? Q(R.TvmpSizeToStr(first->Size, R.Precision(), -1)) : QStringLiteral("0");
        Canvas->Brush.Style = bsClear;
        Canvas->TextOut(Column().Left, CurrentY, Tr(QT_TRANSLATE_NOOP("Print", "残")) + u'=' + text);
        CurrentY += FontHeight;
        return;
    }
    if (std::none_of(layout.SpaceList.begin(), layout.SpaceList.end(), [](PBoardNode n) { return n; }))
        return;
    const TMinRemnantSize min = GetMinRemnantSize(Sheet.Options, O.MinRemnant);
    // Sorts the layout's own list, so the order stays changed after printing: larger areas first,
    // the wider one first among equal areas, and null entries last, where the comparison does not
    // touch them.
    std::stable_sort(layout.SpaceList.begin(), layout.SpaceList.end(),
                     [](const TBoardNode* a, const TBoardNode* b) {
                         if (!a || !b) return a && !b;
                         if (Area(a->Size) != Area(b->Size)) return Area(a->Size) > Area(b->Size);
                         return a->Size.cx > b->Size.cx;
                     });
    QString text = Tr(QT_TRANSLATE_NOOP("Print", "残材")) + QStringLiteral("= ");
    // Both sides must reach the minimum width and the product the minimum area, so a long narrow
    // strip is left out however large its area.
    for (const TBoardNode* s : layout.SpaceList)
        if (s && s->Size.cx >= min.MinWidth && s->Size.cy >= min.MinWidth && Area(s->Size) >= min.MinArea)
            text += u'(' + Q(R.TvmpSizeToStr(s->Size, R.Precision(), -1)) + QStringLiteral("), ");
    // Two characters go in either case: the ", " after the last remnant, or the "= " of the
    // caption when no remnant passed. The bare caption left in the second case is what the next
    // test recognises and does not print.
    text.chop(2);
    if (text != Tr(QT_TRANSLATE_NOOP("Print", "残材"))) PrintTextBlock(text);
}

void TComposer::DrawCostTotal(bool isParts, const QString& extra) {
    if (!HasSourceUnitPrice()) return;
    const TFormatSettings& fs = GlobalFormatSettings();
    // Each step of the sum keeps 15 significant digits, as the total is shown.
    const auto keep15 = [&](double v) {
        double back = v;
        // The value goes through its printed form and back; should the text not be readable as a
        // number, the unrounded value is kept.
        return TryStrToFloat(FloatToStrGeneral(v, fs), back, fs) ? back : v;
    };
    double t = 0;
    if (isParts) {
        double b = 0;
        // The share of the processing cost that a processed part bears, worked out as in Price()
        // so that the total agrees with the rows. Without a count to divide by it stays 0.
        if (LineEdge() && R.GetProcessingAllCount() > 0)
            b = Sheet.Options.ProcessingCost * R.GetProcessingCount() / R.GetProcessingAllCount();
        const TSharedDynArray<TBoard>& parts = R.PartsList();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::uint32_t rem = i < R.RemainingParts.size() ? R.RemainingParts[i] : 0;
            // The counts are unsigned, so a remainder above the count must give 0 instead of
            // wrapping round to a huge number of pieces.
            const double placed = parts[i].Count >= rem ? parts[i].Count - rem : 0;
            const double price = parts[i].Cost + (LineEdge() && parts[i].ProcessedEnd ? b : 0.0);
            t = keep15(t + price * placed);
        }
    } else {
        const TSharedDynArray<TBoard>& stock = R.SourceList();
        for (std::size_t i = 0; i < stock.size(); ++i)
            t = keep15(t + stock[i].Cost * R.UsedSourceCount(static_cast<std::int32_t>(i)));
        // The stock table ends with a row for the processing cost, so its total has to include
        // that amount.
        if (LineEdge() && (ColNum.colCost >= 0 || ColNum.colSubtotalCost >= 0))
            t = keep15(t + R.GetProcessingCount() * Sheet.Options.ProcessingCost);
    }
    std::optional<std::size_t> s;
    for (std::size_t j = 0; j < Cols.size(); ++j)
        if (Cols[j].Kind == ckSubtotal) s = j;
    // Besides a positive finite sum, the rule positions must match the columns: a table without
    // rows adapts its columns but sets no rules, and the positions could still belong to an
    // earlier table.
    const bool drawn = s && std::isfinite(t) && t > 0 && VKeiPos.size() == Cols.size() + 1;
    if (!drawn) {
        if (!extra.isEmpty()) {
            if (CurrentY + TextHeight(QStringLiteral("H")) > BottomLimit) NextColumnOrPage();
            DrawTextRight(*Canvas, Column().Left, Column().Right, CurrentY, CurrentY + LineHeight, extra);
        }
        return;
    }
    const std::int32_t y = CurrentY;
    const std::int32_t l = y + LineHeight;
    const QString total = Number(CostFormat, t);
    const std::size_t sc = *s;
    const std::int32_t colW = VKeiPos[sc + 1] - VKeiPos[sc];
    // A total longer than its column gets a wider box. It grows to the left, or to the right when
    // the subtotal is the first column, where nothing lies to its left.
    const std::int32_t b = std::max(colW, TextWidth(total + u'_'));
    const bool first = sc == 0;
    const std::int32_t x1 = first ? VKeiPos[0] : VKeiPos[sc + 1] - b;
    const std::int32_t x2 = first ? VKeiPos[0] + b : VKeiPos[sc + 1];
    Canvas->Pen = {};
    // Draws the left, lower and right sides; the rule that closed the table serves as the upper
    // side.
    Line(x1, y, x1, l);
    Canvas->LineTo(x2, l);
    Canvas->LineTo(x2, y);
    DrawTextRight(*Canvas, x1, x2 - PadH, y, l, total);
    const std::int32_t lastX = VKeiPos.back();
    const QString sum = Tr(QT_TRANSLATE_NOOP("Print", "合計"));
    const auto acrossTable = [&] {
        CurrentY += LineHeight;
        DrawTextLeft(*Canvas, VKeiPos[0], lastX, CurrentY, CurrentY + LineHeight, extra);
    };
    if (!first) {
        DrawTextRight(*Canvas, VKeiPos[0], x1 - PadH, y, l, sum);
        if (!isParts) CurrentY += LineHeight / 2;
        if (!extra.isEmpty()) {
            // The extra text goes to the roomier side of the total. With the table from 100 to
            // 1000, the box from 700 to 900, a padding of 5 and a label 60 wide, the left offers
            // 535 and the right 100, so a text 300 wide goes left. One that does not fit there
            // gets its own line across the table.
            const std::int32_t wl = x1 - PadH - TextWidth(sum) - VKeiPos[0];
            const std::int32_t wr = lastX - x2;
            const std::int32_t w = TextWidth(extra);
            if (wr < wl) {
                if (w < wl)
                    DrawTextLeft(*Canvas, VKeiPos[0], x1 - PadH - TextWidth(sum), y, l, extra);
                else
                    acrossTable();
            } else if (w < wr) {
                DrawTextRight(*Canvas, x2 + PadH, lastX, y, l, extra);
            } else {
                acrossTable();
            }
        }
    } else {
        DrawTextLeft(*Canvas, x2 + PadH, lastX, y, l, sum);
        if (!isParts) CurrentY += LineHeight / 2;
        if (!extra.isEmpty()) {
            if (TextWidth(extra) < lastX - x2 - PadH)
                DrawTextRight(*Canvas, x2 + PadH, lastX, y, l, extra);
            else
                acrossTable();
        }
    }
    CurrentY += LineHeight / 2;
}

QString TComposer::PartsSummaryText() const {
    const TFormatSettings& fs = GlobalFormatSettings();
    double total = Sheet.Options.SRemainingSumParts;
    // A stored sum of 0 is taken as missing, and the counts of the parts are added up instead.
    if (total == 0)
        for (const TBoard& b : Sheet.Options.Parts)
            total += b.Count;
    QString text = Tr(QT_TRANSLATE_NOOP("Print", "総数")) + u'=' + Q(FormatFloat("0,", total, fs)) +
                   QStringLiteral("  ") + Tr(QT_TRANSLATE_NOOP("Print", "種類数")) + u'=' +
                   Q(FormatFloat("0,", static_cast<double>(Sheet.Options.Parts.size()), fs)) +
                   QStringLiteral("  ");
    if (Sheet.Options.LineMode) {
        // Each length is widened to 64 bits before it is multiplied by its count, since many long
        // parts can exceed 32 bits.
        std::int64_t length = 0;
        for (const TBoard& b : R.PartsList())
            length += std::int64_t{b.Size.cx} * b.Count;
        text += Tr(QT_TRANSLATE_NOOP("Print", "総延長")) + u'=' + ValueToStr(length, "0,.##");
    }
    return text;
}

// ---- Table engine ----

std::uint32_t TComposer::Quantity(const TBoard& row, const std::vector<std::uint32_t>& remaining) const {
    // A row keeps its own count when there is nothing to subtract, when it has no width, or when
    // its index lies outside the list.
    if (remaining.empty() || row.Size.cx < 1 || row.Index < 0 ||
        static_cast<std::size_t>(row.Index) >= remaining.size())
        return row.Count;
    const std::uint32_t rem = remaining[static_cast<std::size_t>(row.Index)];
    // Of 10 pieces with 3 remaining it gives 7. A remainder above the count gives 0, because the
    // unsigned difference would wrap.
    return row.Count >= rem ? row.Count - rem : 0;
}

double TComposer::Price(const TBoard& row, bool isParts) const {
    double p = row.Cost;
    // A processed part bears its share of the processing cost on top of its own price. The count
    // is tested first because it is the divisor.
    if (isParts && LineEdge() && row.ProcessedEnd && R.GetProcessingAllCount() > 0)
        p += Sheet.Options.ProcessingCost * R.GetProcessingCount() / R.GetProcessingAllCount();
    return p;
}

std::int32_t TComposer::PrintedWidth(const TBoard& row, bool isParts) const {
    if (isParts || row.Size.cx < 1) return row.Size.cx;
    // Stock width comes from the result by the row's index, so a stock row must keep the index it
    // has in the source list.
    return R.SourceWidth(row.Index);
}

std::int32_t TComposer::PrintedHeight(const TBoard& row, bool isParts) const {
    if (isParts || row.Size.cx < 1) return row.Size.cy;
    // Stock height is printed with both trims added to the stored height: 900 with trims of 10 and
    // 10 prints as 920.
    return row.Size.cy + R.Options.TopTrimSize + R.Options.BottomTrimSize;
}

QString TComposer::HeaderText(const TTableCol& c, bool isParts) const {
    const bool line = R.LineMode();
    switch (c.Kind) {
    case ckPanelID:
        return QStringLiteral("No.");
    case ckSizeX:
        return line ? Tr(QT_TRANSLATE_NOOP("Print", "長さ")) : Q(ShownWidthCaption(O.TextOptions));
    case ckSizeY:
        return Q(ShownHeightCaption(O.TextOptions));
    case ckDiagonal:
        return Tr(QT_TRANSLATE_NOOP("Print", "対角"));
    case ckCount:
        return line ? Tr(QT_TRANSLATE_NOOP("Print", "本数")) : Tr(QT_TRANSLATE_NOOP("Print", "枚数"));
    case ckRotation:
        return isParts ? Tr(QT_TRANSLATE_NOOP("Print", "回")) : Tr(QT_TRANSLATE_NOOP("Print", "先"));
    case ckCost:
        return Tr(QT_TRANSLATE_NOOP("Print", "単価"));
    case ckSubtotal:
        return Tr(QT_TRANSLATE_NOOP("Print", "単価小計"));
    case ckLEnd:
        return LineEdge() ? Tr(QT_TRANSLATE_NOOP("Print", "加")) : QString();
    case ckDescription:
        return Q(GetDescriptionTitle(&Sheet, c.Description));
    }
    return {};
}

QString TComposer::CellText(const TTableCol& c, const TBoard& row,
                            const std::vector<std::uint32_t>& remaining, bool isParts) const {
    // A row without a width is not a board, so its size and processing cells show a dash instead
    // of a number or a tick.
    const bool noSize = row.Size.cx < 1;
    switch (c.Kind) {
    case ckPanelID:
        return Number(QStringLiteral("0,"), row.Index + 1.0);
    case ckSizeX:
        return noSize ? QStringLiteral("-") : ValueToStr(PrintedWidth(row, isParts), "0,.#");
    case ckSizeY: {
        const std::int32_t h = PrintedHeight(row, isParts);
        return noSize || h < 1 ? QStringLiteral("-") : ValueToStr(h, "0,.#");
    }
    case ckDiagonal: {
        if (Sheet.Options.LengthFormat != ftDecimals || noSize) return {};
        // Lengths are whole numbers scaled by the precision and are scaled back first: at
        // precision 1, sides of 3000 and 4000 become 300 and 400, and the diagonal is 500.
        const double f = std::pow(10.0, Sheet.Options.Precision);
        return Number(DiagonalFormat,
                      std::hypot(PrintedWidth(row, isParts) / f, PrintedHeight(row, isParts) / f));
    }
    case ckCount:
        return Number(QStringLiteral("0,"), Quantity(row, remaining));
    case ckRotation:
        return row.CanRotate ? Check : QString();
    case ckCost: {
        // A price of zero, below zero or not finite leaves the cell blank, and the subtotal
        // follows the same test.
        const double p = Price(row, isParts);
        return std::isfinite(p) && p > 0 ? Number(CostFormat, p) : QString();
    }
    case ckSubtotal: {
        const double p = Price(row, isParts);
        return std::isfinite(p) && p > 0 ? Number(CostFormat, p * Quantity(row, remaining)) : QString();
    }
    case ckLEnd:
        return noSize ? QStringLiteral("-") : row.ProcessedEnd ? Check : QString();
    case ckDescription: {
        const auto k = static_cast<std::size_t>(c.Description);
        // Boards may have fewer comments than the sheet has comment columns; the missing ones
        // print as blank.
        return k < row.Comment.size() ? Q(TrimSpaces(row.Comment[k])) : QString();
    }
    }
    return {};
}

void TComposer::AdaptColumnMap(bool isParts) {
    // Starts again from the setup's map for each table, because stock and parts tables drop
    // different columns. A deletion renumbers what follows: with width, height and quantity at 0,
    // 1 and 2, line mode removes the height and the quantity moves to 1.
    ColNum = P.PrintColNum;
    SetDescriptionColumnCount(ColNum, Sheet.DescriptionCount);
    if (!LineEdge()) DeleteColumn(ColNum, ColNum.colLEnd);
    if (R.LineMode()) DeleteColumn(ColNum, ColNum.colSizeY);
    // Rotation is shown in parts tables when it is set part by part; otherwise the heading block
    // already tells it for the whole sheet.
    if (!(isParts && Sheet.RotateRadioGroupIndex == 2)) DeleteColumn(ColNum, ColNum.colRotation);
    if (!HasSourceUnitPrice()) {
        DeleteColumn(ColNum, ColNum.colCost);
        DeleteColumn(ColNum, ColNum.colSubtotalCost);
    }
    if (!(isParts && !R.LineMode())) DeleteColumn(ColNum, ColNum.colDiagonalDimensions);
    ColNum.colREnd = -1;
    Cols = PrintedColumns(ColNum);
}

void TComposer::CalcColumnWidths() {
    // The rows come from members so that the widths can be worked out again after a column change
    // without passing the table along. Without a table the empty lists stand in.
    static const std::vector<TBoard> none;
    static const std::vector<std::uint32_t> noCounts;
    const std::vector<TBoard>& rows = TableRows ? *TableRows : none;
    const std::vector<std::uint32_t>& remaining = TableRemaining ? *TableRemaining : noCounts;
    const bool isParts = TableIsParts;
    std::vector<std::int32_t> data(Cols.size(), 0);
    std::vector<double> sums(Cols.size(), 0);
    for (std::size_t j = 0; j < Cols.size(); ++j) {
        TTableCol& c = Cols[j];
        c.HeaderWidth = c.Kind == ckRotation ? std::max(TextWidth(Tr(QT_TRANSLATE_NOOP("Print", "先"))),
                                                        TextWidth(Tr(QT_TRANSLATE_NOOP("Print", "回"))))
                                             : TextWidth(HeaderText(c, isParts));
    }
    const std::int32_t w = TextWidth(QStringLiteral("W"));
    for (const TBoard& row : rows) {
        for (std::size_t j = 0; j < Cols.size(); ++j) {
            const TTableCol& c = Cols[j];
            if (c.Kind == ckDescription) {
                // Comment columns are weighed by the sum of their text widths. A row adds at least
                // the heading plus a letter, so that a column of short or empty comments still
                // gets a share.
                sums[j] += std::max(TextWidth(CellText(c, row, remaining, isParts)), w + c.HeaderWidth);
                continue;
            }
            if (c.Kind == ckRotation || c.Kind == ckLEnd) continue;
            if ((c.Kind == ckCost || c.Kind == ckSubtotal) &&
                !(std::isfinite(Price(row, isParts)) && Price(row, isParts) > 0))
                continue;
            data[j] = std::max(data[j], TextWidth(CellText(c, row, remaining, isParts)));
        }
    }
    const std::int32_t d = TextWidth(QStringLiteral("8"));
    std::int32_t fixed = 0;
    int comments = 0;
    double sumOfSums = 0;
    for (std::size_t j = 0; j < Cols.size(); ++j) {
        TTableCol& c = Cols[j];
        if (c.Kind == ckDescription) {
            ++comments;
            sumOfSums += sums[j];
            continue;
        }
        c.Width =
            (c.Kind == ckRotation || c.Kind == ckLEnd ? c.HeaderWidth : std::max(data[j], c.HeaderWidth)) + d;
        // The processing-cost row is added after the listed rows and is not among those measured,
        // so the cost columns are widened for its amounts here.
        if (LineEdge() && c.Kind == ckCost)
            c.Width = std::max(c.Width, TextWidth(Number(CostFormat, Sheet.Options.ProcessingCost)));
        if (LineEdge() && c.Kind == ckSubtotal)
            c.Width = std::max(c.Width, TextWidth(Number(CostFormat, Sheet.Options.ProcessingCost *
                                                                         R.GetProcessingAllCount())));
        // What the other columns need is settled first; the comments get the space that is left.
        fixed += c.Width;
    }
    // The comment columns share the rest; a table whose fixed columns fill the text column
    // leaves them none.
    const std::int32_t rest = std::max(0, ColumnWidth - fixed);
    for (std::size_t j = 0; j < Cols.size(); ++j) {
        TTableCol& c = Cols[j];
        if (c.Kind != ckDescription) continue;
        // A single comment column takes the whole rest. Several share it by weight: sums of 300
        // and 100 with a rest of 800 give 600 and 200.
        if (comments < 2 || sumOfSums <= 0)
            c.Width = comments < 2 ? rest : rest / comments;
        else
            c.Width = Round(sums[j] / sumOfSums * rest);
    }
}

void TComposer::CalcRulePositions() {
    CalcColumnWidths();
    // One entry per printed column, even one of no width, so that column j always spans
    // VKeiPos[j] to VKeiPos[j + 1].
    VKeiPos.assign(1, Column().Left);
    for (const TTableCol& c : Cols)
        VKeiPos.push_back(std::min(VKeiPos.back() + std::max(c.Width, 0), Column().Right));
    // The last rule is put on the column's right edge, which takes up rounding differences and
    // lets a table without comments fill the width too.
    VKeiPos.back() = Column().Right;
}

void TComposer::DrawHorizontalRule() {
    Line(VKeiPos.front(), CurrentY, VKeiPos.back(), CurrentY);
}

void TComposer::DrawVerticalRules(std::int32_t top, std::int32_t bottom) {
    // Rules are cut to the text column, so a tall cell cannot draw into the margins; nothing is
    // drawn when no height is left.
    const std::int32_t t = std::max(top, Column().Top);
    const std::int32_t b = std::min(bottom, Column().Bottom);
    if (b <= t) return;
    for (const std::int32_t x : VKeiPos)
        Line(x, t, x, b);
}

// Short ends of the vertical rules under the last row of a column show that the table goes on;
// DrawTableRow draws matching ones above the first row of the next column.
void TComposer::DrawRuleStubs(std::int32_t top) {
    const std::int32_t t = std::max(top, Column().Top);
    const std::int32_t b = std::min(t + LineHeight / 3, Column().Bottom);
    if (b <= t) return;
    for (const std::int32_t x : VKeiPos)
        Line(x, t, x, b);
}

void TComposer::DrawTableHeader(bool isParts) {
    for (std::size_t j = 0; j < Cols.size(); ++j)
        DrawTextCenter(*Canvas, VKeiPos[j], VKeiPos[j + 1], CurrentY, CurrentY + BlockGap,
                       HeaderText(Cols[j], isParts));
    DrawHorizontalRule();
    DrawVerticalRules(CurrentY, CurrentY + LineHeight);
    CurrentY += BlockGap;
}

std::int32_t TComposer::DrawCellLine(std::size_t j, const QString& text, std::int32_t t) {
    TRect cell{VKeiPos[j] + PadH, t, VKeiPos[j + 1] - PadH, t + LineHeight};
    // A cell too narrow for even a blank shows a dot instead, so the reader can tell that there is
    // a comment.
    if (!text.isEmpty() && cell.Right - cell.Left >= TextWidth(QStringLiteral(" "))) {
        Canvas->Brush.Style = bsClear;
        const std::int32_t h = Canvas->DrawText(text, cell,
                                                tfSingleLine | tfVerticalCenter | tfEndEllipsis |
                                                    tfEditControl | tfNoPrefix | tfExternalLeading);
        // The row grows when the drawn text is higher than a table line; the caller takes the
        // lowest cell as the row's end.
        const std::int32_t height = std::max(h, LineHeight);
        DrawVerticalRules(t, t + height);
        return t + height;
    }
    DrawVerticalRules(t, t + LineHeight);
    if (!text.isEmpty())
        DrawTextCenter(*Canvas, VKeiPos[j], VKeiPos[j + 1], t, t + LineHeight, QStringLiteral("."));
    return t + LineHeight;
}

std::int32_t TComposer::DrawCellWrapped(std::size_t j, QString& text, std::int32_t t) {
    TRect cell{VKeiPos[j] + PadH, t, VKeiPos[j + 1] - PadH, t + BlockGap};
    if (!text.isEmpty() && cell.Right - cell.Left >= TextWidth(QStringLiteral("WWW"))) {
        const std::int32_t a = TextHeight(QStringLiteral("H"));
        // Centres the first text line on a row's height, so that it stands level with the
        // single-line cells beside it, while further lines may run down to the column's bottom.
        cell.Top = t + (LineHeight - a) / 2;
        cell.Bottom = Column().Bottom;
        const qsizetype n = FitWrappedText(cell, text, true);
        // A row is at least one row high, like the cells beside it.
        const std::int32_t bottom = std::max(cell.Bottom, t + LineHeight);
        DrawVerticalRules(t, bottom);
        text = text.mid(n);
        if (text.startsWith(u'\n')) text.remove(0, 1);
        return bottom;
    }
    DrawVerticalRules(t, t + LineHeight);
    if (!text.isEmpty())
        DrawTextCenter(*Canvas, VKeiPos[j], VKeiPos[j + 1], t, t + LineHeight, QStringLiteral("..."));
    // In a cell too narrow to wrap, three dots stand for the comment. The text has to be emptied,
    // or the row would carry it on from column to column.
    text.clear();
    return t + LineHeight;
}

void TComposer::DrawTableRow(const TBoard& row, const std::vector<std::uint32_t>& remaining, bool isParts) {
    if (AtColumnTop()) {
        DrawVerticalRules(CurrentY, CurrentY + LineHeight / 3);
        CurrentY += LineHeight / 3;
    }
    DrawHorizontalRule();
    // Comment cells are drawn after the others because they alone can make the row higher than one
    // line.
    std::vector<std::size_t> comments;
    for (std::size_t j = 0; j < Cols.size(); ++j) {
        const TTableCol& c = Cols[j];
        if (c.Kind == ckDescription) {
            comments.push_back(j);
            continue;
        }
        const QString text = CellText(c, row, remaining, isParts);
        if (text.isEmpty() || VKeiPos[j + 1] <= VKeiPos[j]) continue;
        // The number is centred between the rules themselves, so it needs no padding;
        // right-aligned cells would touch the rule without it.
        const std::int32_t pad = c.Kind == ckPanelID ? 0 : PadH;
        const std::int32_t l = VKeiPos[j] + pad, r = VKeiPos[j + 1] - pad;
        if (c.Kind == ckPanelID || text == Check || text == QStringLiteral("-"))
            DrawTextCenter(*Canvas, l, r, CurrentY, CurrentY + LineHeight, text);
        else
            DrawTextRight(*Canvas, l, r, CurrentY, CurrentY + LineHeight, text);
    }
    std::int32_t t = CurrentY;
    if (comments.empty()) {
        DrawVerticalRules(t, t + LineHeight);
        CurrentY = t + LineHeight;
        return;
    }
    if (!P.WordwrapDescription) {
        std::int32_t bottom = t;
        for (const std::size_t j : comments)
            bottom = std::max(bottom, DrawCellLine(j, CellText(Cols[j], row, remaining, isParts), t));
        CurrentY = bottom;
        return;
    }
    // Wrapped comments are drawn in rounds. Each round takes from every unfinished text what fits
    // in the current column, and the row ends when all texts are used up. The first round runs
    // even when they are all empty, so that the row gets its height and rules.
    std::vector<QString> texts;
    for (const std::size_t j : comments)
        texts.push_back(CellText(Cols[j], row, remaining, isParts));
    for (bool firstRound = true;; firstRound = false) {
        if (!firstRound) {
            if (std::all_of(texts.begin(), texts.end(), [](const QString& s) { return s.isEmpty(); })) break;
            if (BottomLimit - CurrentY < LineHeight) {
                NextColumnOrPage();
                // The new column has another left edge, so the rules must be placed again before
                // the rest of the row is drawn.
                CalcRulePositions();
                t = TopMargin;
            }
        }
        // Kept to see whether the round made progress; unchanged texts are the sign that the
        // column has no more room.
        const std::vector<QString> before = texts;
        std::int32_t bottom = t;
        for (std::size_t i = 0; i < comments.size(); ++i) {
            if (texts[i].isEmpty() && !firstRound) {
                // A comment that is finished still needs its rules beside the ones that go on.
                DrawVerticalRules(t, t + LineHeight);
                bottom = std::max(bottom, t + LineHeight);
                continue;
            }
            bottom = std::max(bottom, DrawCellWrapped(comments[i], texts[i], t));
        }
        CurrentY = bottom;
        if (!firstRound && texts == before) {
            // Nothing more fitted even on a fresh column: what is left cannot be printed.
            if (t == TopMargin) break;
            // Marks the column as full, so that the next round moves on instead of trying the same
            // place again.
            CurrentY = BottomLimit;
        }
    }
}

void TComposer::DrawProcessingCostRow(const std::vector<std::uint32_t>& remaining) {
    if (!(ColNum.colCost >= 0 || ColNum.colSubtotalCost >= 0) || !Sheet.Options.LineMode ||
        !Sheet.Options.EdgeProcessing)
        return;
    // The processing cost is printed as an ordinary stock row: its count and price fill the cost
    // cells, and its label stands in the first comment column if that is printed.
    TBoard row;
    row.Count = R.GetProcessingCount();
    row.Cost = Sheet.Options.ProcessingCost;
    QString caption = Q(ProcessingCostLabel());
    // The label carries a colon for use in a dialog; both the plain and the full-width form are
    // removed for the table.
    caption.remove(u':');
    caption.remove(QStringLiteral("："));
    row.Comment = {TrimSpaces(caption.toStdString())};
    // A row needs its own line plus a third of one for the rule ends below it. With a line height
    // of 60 that is 60 + 20 = 80, just within the 80.4 asked for.
    if (LineHeight * 1.34 > BottomLimit - CurrentY) {
        DrawHorizontalRule();
        DrawRuleStubs(CurrentY);
        NextColumnOrPage();
        CalcRulePositions();
    }
    DrawTableRow(row, remaining, false);
}

bool TComposer::DrawTable(const std::vector<TBoard>& rows, const std::vector<std::uint32_t>& remaining,
                          bool isParts, std::int32_t layoutCount, bool draw) {
    // Measuring draws nothing and changes nothing: it only tells whether the table has room
    // above the bottom of the column.
    if (!draw) {
        if (rows.empty()) return false;
        const std::int64_t room = BottomLimit - CurrentY;
        // Counts one line and its rule for each row, without looking at wrapped comments. With a
        // line height of 60, ten rows make 610, so a room of 600 answers true, meaning too long.
        // Less room than three lines is also too little.
        const std::int64_t estimate = std::int64_t{LineHeight + 1} * static_cast<std::int64_t>(rows.size());
        return estimate > room || room < 3 * LineHeight;
    }
    // Comes before the test for rows because callers read the column map afterwards, even when the
    // table was empty.
    AdaptColumnMap(isParts);
    if (rows.empty()) return false;
    TableRows = &rows;
    TableRemaining = &remaining;
    TableIsParts = isParts;
    Canvas->Pen = {};
    CalcRulePositions();
    // Three lines keep the heading together with at least a first row. The widths and rules belong
    // to the column and are computed again after the move.
    if (BottomLimit - CurrentY < 3 * LineHeight) {
        NextColumnOrPage();
        CalcRulePositions();
    }
    if (layoutCount > 0) {
        Canvas->Font.Color = clBlack;
        // A layout that is cut more than once has its quantity in bold and underlined, so that it
        // is not overlooked.
        if (layoutCount > 1) Canvas->Font.Style = fsBold | fsUnderline;
        const std::string& pattern = R.LineMode() ? R.Options.Classifier1D : R.Options.Classifier2D;
        Canvas->Brush.Style = bsClear;
        Canvas->TextOut(Column().Left, CurrentY, Q(ClassifierText(pattern, layoutCount)));
        CurrentY += BlockGap;
        Canvas->Font.Style = 0;
    }
    DrawTableHeader(isParts);
    // The rows are ordered through pointers, which leaves the caller's list as it is. They point
    // into that list, which must stay unchanged until the table is finished.
    std::vector<const TBoard*> order;
    for (const TBoard& r : rows)
        order.push_back(&r);
    if (!P.BoardListSort)
        std::stable_sort(order.begin(), order.end(),
                         [](const TBoard* a, const TBoard* b) { return a->ListIndex < b->ListIndex; });
    // A table with as many rows as the sheet has parts is taken as the full parts list and reports
    // the first tenth of the progress; Layouts() reports the rest. The small lists beside the
    // layouts would make the display jump back.
    const bool progress = rows.size() == Sheet.Options.Parts.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (LineHeight * 1.34 > BottomLimit - CurrentY) {
            DrawHorizontalRule();
            DrawRuleStubs(CurrentY);
            NextColumnOrPage();
            CalcRulePositions();
        }
        DrawTableRow(*order[i], remaining, isParts);
        if (progress) ShowPrintProgress(0.1 * static_cast<double>(i) / static_cast<double>(rows.size()));
    }
    if (!isParts) DrawProcessingCostRow(remaining);
    if (CurrentY > TopMargin) DrawHorizontalRule();
    // The pointers refer to the caller's lists, which may be temporary, so they must not outlast
    // the call.
    TableRows = nullptr;
    TableRemaining = nullptr;
    return false;
}

// ---- Layout placement ----

std::shared_ptr<const TDrawing> TComposer::Figure(TPanelSaw& layout, double scale) {
    // Without a drawer there is no figure; the placing methods test for that and still print
    // heading and list.
    if (!O.Drawer) return {};
    return O.Drawer->DrawWithFrame(layout, scale, O.SelNodeIndex, O.FlameLineStyle, *Metrics);
}

double TComposer::CalcFixedRatioScale(std::int32_t availX, std::int32_t availY) const {
    // The largest width and the largest height may come from different layouts. Sizes of 2400 by
    // 1200 and 1800 by 1800 in a space of 1200 by 720 give 1200 / 2400 = 0.5 and 720 / 1800 = 0.4,
    // so 0.4 suits both.
    std::int32_t w = 0, h = 0;
    for (const auto& l : R.PanelSawList) {
        if (!l->RootNode || l->RootNode->Category == cgSpace) continue;
        w = std::max(w, l->FrameSize().cx);
        h = std::max(h, l->FrameSize().cy);
    }
    if (w <= 0 || (!R.LineMode() && h <= 0)) return 0; // no drawn layout: each takes its own scale
    if (R.LineMode()) return static_cast<double>(availX) / w;
    return std::min(static_cast<double>(availX) / w, static_cast<double>(availY) / h);
}

double TComposer::LayoutScale(TPanelSaw& layout, std::int32_t reserveX, std::int32_t reserveY) {
    if (P.FixedRatio) {
        // Worked out at the first layout and kept, so all figures can be compared in size. When no
        // common scale can be found it stays 0, and the layout is scaled by its own size below.
        if (FixedScale == 0)
            FixedScale = CalcFixedRatioScale(ColumnWidth - reserveX, PrintableHeight - reserveY);
        if (FixedScale > 0) return FixedScale;
    }
    const TSize f = layout.FrameSize();
    if (R.LineMode()) return f.cx > 0 ? static_cast<double>(ColumnWidth) / f.cx : 0.0;
    if (f.cx <= 0 || f.cy <= 0) return 0.0;
    // The smaller of the two ratios keeps the figure inside the column in both directions.
    // Reserves larger than the space would make it negative, which is raised to 0.
    return std::max(0.0, std::min(static_cast<double>(ColumnWidth - reserveX) / f.cx,
                                  static_cast<double>(PrintableHeight - reserveY) / f.cy));
}

std::int32_t TComposer::HeadingHeight(const QString& s, const QString& c, const QString& q,
                                      const QString& y) const {
    const QString full = s + u' ' + c + u' ' + y + u' ' + q;
    // Must use the same text and the same width test as DrawLayoutHeading, or the space kept at a
    // column's top would not match the one or two lines drawn.
    return (TextWidth(full) < Column().Right - Column().Left ? 1 : 2) * TextHeight(full);
}

void TComposer::FitLayout(TPanelSaw& layout, bool listFollows, const std::function<void(bool atTop)>& place) {
    for (;;) {
        const bool atTop = AtColumnTop();
        if (!atTop) CurrentY += P.FigureSpacing * BlockGap;
        // The callback works out LayoutRect from CurrentY, so it runs again after each move. At a
        // column's top the result is accepted whatever its height, which ends the loop.
        place(atTop);
        if (atTop) return;
        const std::int32_t height = LayoutRect.Bottom - LayoutRect.Top;
        const std::int32_t columnHeight = Column().Bottom - Column().Top;
        if (!listFollows) {
            // A figure as high as a whole column gains nothing by moving, so it stays where it is.
            if (LayoutRect.Bottom <= BottomLimit || height >= columnHeight) return;
        } else {
            const std::int32_t q = BlockGap / 4;
            // Room for the figure, a small gap and the first lines of the list is enough, since a
            // table can go on in the next column.
            if (LayoutRect.Bottom + q + Round(LineHeight * 3.3) <= BottomLimit) return;
            if (height + q >= columnHeight) return;
            const std::int32_t y = CurrentY;
            // The list is measured from where it would start, below the figure. The cursor is only
            // borrowed for this and is put back before anything is drawn.
            CurrentY = LayoutRect.Bottom + q;
            const bool tooLong = PartsTableDraw(layout, false);
            CurrentY = y;
            if (!tooLong) return;
        }
        NextColumnOrPage();
    }
}

void TComposer::PlaceLayout1D(TPanelSaw& layout, const QString& s, const QString& c, const QString& q,
                              const QString& y) {
    const double scale = LayoutScale(layout, 0, 0);
    // Text drawn for the previous layout may have changed the fonts, and the figure takes its
    // fonts from the result, so they are set before it is made.
    SetPrintFonts();
    const std::int32_t kind = P.ListPartsInFigure1D;
    std::shared_ptr<const TDrawing> figure;
    // Kind 3 prints the heading and list without a figure; the rectangle then gets no height and
    // the drawing below is skipped.
    if (kind != 3) figure = Figure(layout, scale);
    const bool list = ListFollows(layout, kind);
    // At the top of a column the heading gets the room the spacing gives it elsewhere.
    const std::int32_t heading = HeadingHeight(s, c, q, y);
    FitLayout(layout, list, [&](bool atTop) {
        LayoutRect.Left = Column().Left;
        // In the middle of a column the spacing above already holds the heading; at the top there
        // is none, so the figure moves down by the heading's full height.
        LayoutRect.Top = CurrentY + (atTop ? std::max(FontHeight, heading) : FontHeight);
        LayoutRect.Right = LayoutRect.Left + Round(scale * layout.FrameSize().cx);
        // The bar's height follows the font and the number of text lines in it, not the scale, so
        // that the labels stay readable on very long stock.
        LayoutRect.Bottom =
            LayoutRect.Top + (kind == 3 ? 0 : Round(R.Options.LineHeightCount * FontHeight * 1.45));
    });
    CurrentY = LayoutRect.Bottom;
    DrawLayoutHeading(s, c, q, y, false);
    if (LayoutRect.Bottom - LayoutRect.Top > 0) {
        if (figure) Canvas->Draw(LayoutRect.Left, LayoutRect.Top, figure);
        std::int32_t x = LayoutRect.Left;
        const TRectPackingOptions& so = Sheet.Options;
        // With trims shown and the parts aligned to the right, the processing marks start after
        // the left trim instead of at the figure's edge.
        if (so.ShowTrimming && layout.XTrim() + so.TopTrimSize + so.BottomTrimSize > 0 &&
            (R.PartsAlignment() == paUpperRight || R.PartsAlignment() == paLowerRight))
            x = LayoutRect.Left + Round(R.LeftTrim(layout.SourceIndex) * scale);
        if (O.Drawer) O.Drawer->DrawEdgeProcessing(layout, x, LayoutRect.Top, scale, *Canvas, -1);
    }
    Canvas->Font.Color = clBlack;
    if (list) {
        CurrentY += LineHeight / 4;
        PartsTableDraw(layout, true);
    }
}

void TComposer::PlaceLayout2D(TPanelSaw& layout, const QString& s, const QString& c, const QString& q,
                              const QString& y) {
    const std::int32_t kind = P.ListPartsInFigure2D;
    // Keeps the height of the list's first lines out of the scale, using the same 3.3 lines that
    // FitLayout asks for, so that a figure can share its column with the start of its list.
    const std::int32_t reserve = kind == 0 ? 0 : Round(LineHeight * 3.3);
    const bool dims = O.AdditionalLine;
    const double scale = dims ? LayoutScale(layout, 2 * FontHeight, 2 * LineHeight + reserve)
                              : LayoutScale(layout, 0, reserve);
    SetPrintFonts();
    const std::shared_ptr<const TDrawing> figure = Figure(layout, scale);
    const bool list = ListFollows(layout, kind);
    const std::int32_t heading = HeadingHeight(s, c, q, y);
    FitLayout(layout, list, [&](bool atTop) {
        const std::int32_t above = dims ? 2 * FontHeight : 0;
        LayoutRect.Left = Column().Left + (dims ? FontHeight : 0);
        // Dimension lines need room above the figure. At a column's top the heading is allowed for
        // as well, and the larger of the two needs is taken.
        LayoutRect.Top = CurrentY + (atTop ? std::max(above, heading + (dims ? FontHeight : 0)) : above);
        LayoutRect.Right = LayoutRect.Left + Round(scale * layout.FrameSize().cx);
        LayoutRect.Bottom = LayoutRect.Top + Round(scale * layout.FrameSize().cy);
    });
    CurrentY = LayoutRect.Bottom;
    ++LayoutRect.Right;
    ++LayoutRect.Bottom;
    bool topOut = false, bottomOut = false;
    if (dims && O.Drawer) {
        // The first call comes before anything is placed for good, because its answer about
        // dimensions above the figure decides both the shift below and the height of the heading.
        O.Drawer->DrawAddLine(layout, LayoutRect.Left, LayoutRect.Top, *Canvas, scale, O.AddLineStyle,
                              DimensionTextList, O.LangExt == "JPN", true, topOut, bottomOut);
        if (!topOut) {
            LayoutRect.Top -= FontHeight;
            LayoutRect.Bottom -= FontHeight;
        }
    }
    // A layout that is nothing but free space gets neither heading nor figure; a line of text at
    // the end says that the figure was left out.
    const bool empty = !layout.RootNode || layout.RootNode->Category == cgSpace;
    if (empty) {
        CurrentY = LayoutRect.Top;
    } else {
        DrawLayoutHeading(s, c, q, y, topOut);
        if (figure) Canvas->Draw(LayoutRect.Left, LayoutRect.Top, figure);
    }
    if (dims && O.Drawer) {
        // Emptied so that texts from the earlier call are not printed twice. The second call uses
        // the final rectangle, after any shift.
        DimensionTextList.clear();
        O.Drawer->DrawAddLine(layout, LayoutRect.Left, LayoutRect.Top, *Canvas, scale, O.AddLineStyle,
                              DimensionTextList, O.LangExt == "JPN", false, topOut, bottomOut);
        if (!DimensionTextList.isEmpty()) {
            SetPrintFonts();
            if (bottomOut) CurrentY += LineHeight;
            Canvas->Font.Color = O.AddLineStyle.Color;
            // Dimension texts collected by the drawer are printed as a block in the colour of the
            // dimension lines. This can change the column, so what follows relies on CurrentY and
            // not on the figure's rectangle.
            PrintTextBlock(DimensionTextList.join(u'\n'));
            Canvas->Font.Color = clBlack;
        } else if (bottomOut) {
            CurrentY += LineHeight;
        }
        if (!bottomOut && !topOut) CurrentY -= FontHeight;
    }
    if (list) {
        CurrentY += LineHeight / 4;
        Canvas->Font.Color = clBlack;
        PartsTableDraw(layout, true);
    }
    if (empty) {
        Canvas->Brush.Style = bsClear;
        Canvas->TextOut(Column().Left, CurrentY, Tr(QT_TRANSLATE_NOOP("Print", "残材のみのため図を省略")));
        CurrentY += FontHeight;
    }
}

void TComposer::DrawLayoutHeading(const QString& s, const QString& c, const QString& q, const QString& y,
                                  bool textsAbove) {
    Canvas->Font.Color = clBlack;
    Canvas->Brush.Style = bsClear;
    const QString r = y + u' ' + q;
    const QString full = s + u' ' + c + u' ' + r;
    // The heading is raised by one more line when dimensions stand above the figure, so that it
    // does not cover them.
    const bool lifted = !R.LineMode() && O.AdditionalLine && textsAbove;
    const std::int32_t lift = lifted ? 1 : 0;
    const TRect& col = Column();
    // With a text height of 40 and the figure's top at 500, a heading that fits stands at 460, or
    // at 420 when raised. A longer one takes two lines, at 420 and 460, with the comments alone on
    // the lower line, where they may end in an ellipsis.
    if (TextWidth(full) < col.Right - col.Left) {
        const QString left = s + u' ' + c;
        Canvas->TextOut(col.Left, LayoutRect.Top - (1 + lift) * TextHeight(left), left);
        Canvas->TextOut(col.Right - TextWidth(r), LayoutRect.Top - (1 + lift) * TextHeight(q), r);
        return;
    }
    Canvas->TextOut(col.Left, LayoutRect.Top - (2 + lift) * TextHeight(s), s);
    Canvas->TextOut(col.Right - TextWidth(r), LayoutRect.Top - (2 + lift) * TextHeight(r), r);
    TRect line{col.Left, LayoutRect.Top - (1 + lift) * TextHeight(q), col.Right, LayoutRect.Top};
    Canvas->DrawText(c, line, tfSingleLine | tfEndEllipsis | tfEditControl | tfNoPrefix);
}

void TComposer::Layouts() {
    for (const auto& owned : R.PanelSawList) {
        TPanelSaw& layout = *owned;
        if (O.Counts && O.Counts->SumPanelSawCount > 0) {
            // Measured over the total in the caller's counts. When a parts list was printed it has
            // used the first tenth, so 5 of 10 layouts show as 0.5 * 0.9 + 0.1 = 0.55.
            double f = static_cast<double>(O.Counts->ProcessedPanelSawCount) / O.Counts->SumPanelSawCount;
            if (P.PartsListPrint) f = f * 0.9 + 0.1;
            ShowPrintProgress(f);
        }
        if (O.Counts) ++O.Counts->ProcessedPanelSawCount;
        const TSharedDynArray<TBoard>& source = Sheet.Options.Source;
        // A layout whose source index lies outside the stock gets an empty board, and so a heading
        // without comments.
        Board = layout.SourceIndex >= 0 && static_cast<std::size_t>(layout.SourceIndex) < source.size()
                    ? source[static_cast<std::size_t>(layout.SourceIndex)]
                    : TBoard{};
        SetPrintFonts();
        QString s = Q(R.TvmpSizeToStr(layout.FrameSize(), R.Precision(), -1));
        // For a divided stock the frame shows the piece being cut, so the size of the whole stock
        // is added in brackets.
        if (layout.PartitionCount > 0)
            s += QStringLiteral(" [") + ValueToStr(Board.Size.cx, "0.#") + QStringLiteral(" * ") +
                 ValueToStr(Board.Size.cy, "0.#") + u']';
        const QString c = Q(JoinStringArray(Board.Comment, ','));
        const std::string& pattern = R.LineMode() ? R.Options.Classifier1D : R.Options.Classifier2D;
        QString q = u'[' + Q(ClassifierText(pattern, layout.Count)) + u']';
        // Gives the piece's place, the number of pieces and the partition's number: index 1 of 3
        // in partition 4 prints as 2/3-4, followed by the quantity.
        if (layout.PartitionCount > 0)
            q = Tr(QT_TRANSLATE_NOOP("Print", "分割")) + u' ' + QString::number(layout.PartitionIndex + 1) +
                u'/' + QString::number(layout.PartitionCount) + u'-' + QString::number(layout.PartitionID) +
                QStringLiteral(" [") + Q(ClassifierText(pattern, layout.Count)) + QStringLiteral("] ");
        QString y;
        if (O.YieldPerStocks)
            y = Q(FloatToStrF(layout.GetVRatio(R.Options.YieldIncSawTrimming) * 100, ffFixed, 15, 2,
                              GlobalFormatSettings())) +
                u'%';
        if (R.LineMode())
            PlaceLayout1D(layout, s, c, q, y);
        else
            PlaceLayout2D(layout, s, c, q, y);
    }
}

// ---- The whole sheet ----

QString TComposer::Run(std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right,
                       std::int32_t height, std::int32_t width) {
    TopMargin = top;
    BottomMargin = bottom;
    LeftMargin = left;
    RightMargin = right;
    PaperHeight = height;
    PaperWidth = width;
    // A blank format would leave the numbers without a pattern, so a default with up to two
    // decimals takes its place.
    const auto blankOr = [](const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("0,.##") : s; };
    CostFormat = blankOr(P.UnitCostFormat);
    DiagonalFormat = blankOr(P.DiagonalDimensionFormat);
    FixedScale = 0;

    // The page's figures, measured before any page exists so that a setup that cannot lay out
    // a page adds none.
    {
        Probe = TDrawing(PaperWidth, PaperHeight, kPrintUnitsPerInch);
        Canvas = std::make_unique<TCanvas>(Probe, Metrics, Colors);
        SetPrintFonts();
        LineHeight = Round(Canvas->TextHeight(QStringLiteral("Hight")) * 1.25);
        // A font height can be negative by convention, and the size alone is wanted for spacing.
        FontHeight = std::abs(Canvas->Font.Height);
        BlockGap = Round(FontHeight * 1.5);
        // A page header takes two gaps from the top and a footer one from the bottom, if any of
        // their three parts has text. This must come before the printable height is computed.
        if ((P.HL + P.HC + P.HR).trimmed().size() > 0) TopMargin += 2 * BlockGap;
        if ((P.FL + P.FC + P.FR).trimmed().size() > 0) BottomMargin += BlockGap;
        PrintableWidth = PaperWidth - LeftMargin - RightMargin;
        PrintableHeight = PaperHeight - TopMargin - BottomMargin;
        BottomLimit = PaperHeight - BottomMargin;
        ColumnSpacing = Round(P.LengthMm(plBetweenColumn) * 10);
        const std::int32_t n = P.ColumnNumber;
        // One spacing is added before dividing because n columns have n - 1 gaps. A width of 1900
        // with two columns 100 apart gives 2000 / 2 - 100 = 900, and 900 + 100 + 900 fills the
        // width again. The column number must be at least 1.
        ColumnWidth = (PrintableWidth + ColumnSpacing) / n - ColumnSpacing;
        if (ColumnWidth < Canvas->TextWidth(QStringLiteral("WWWWWWWW")))
            return Tr(QT_TRANSLATE_NOOP("Print",
                                        "段組みの列の幅が狭すぎます. 余白、組数と間隔を見直してください."));
        // This minimum lets the text and table loops count on several free lines at a column's
        // top, which is where they stop moving on.
        if (PrintableHeight < 3 * LineHeight + 2 * BlockGap)
            return Tr(QT_TRANSLATE_NOOP(
                "Print",
                "印刷フォントが用紙に対して大きすぎます. フォントのサイズと余白を見直してください."));
        PadH = Canvas->TextWidth(QStringLiteral(" ")) / 2;
        // Dropped before the first page, or NewPage would take the probe for a finished page and
        // carry its font over.
        Canvas.reset();
    }
    for (std::int32_t i = 0; i < P.ColumnNumber; ++i) {
        const std::int32_t l = (ColumnWidth + ColumnSpacing) * i + LeftMargin;
        Columns.push_back({l, TopMargin, l + ColumnWidth, PaperHeight - BottomMargin});
    }
    NewPage();
    CurrentY = TopMargin;
    ColumnIndex = 0;
    HeadingBlock();
    TrimsAndMemo();
    if (P.SourceListPrint) StockList();
    if (R.RemainingSumParts > 0) UnplacedParts();
    if (P.PartsListPrint) PartsList();
    // The layouts come last because the progress figures assume that the parts list is already
    // done.
    Layouts();
    if (Canvas) Canvas->Finish();
    return {};
}

// Puts the result's fonts back however the composition ends.
class TFontsBack {
public:
    explicit TFontsBack(TRectPacking& r) : R(r), Parts(r.PartsFont), Title(r.TitleFont) {}
    // Runs on every way out, including an error message or an exception, so the screen display
    // gets its fonts back.
    ~TFontsBack() {
        R.PartsFont = Parts;
        R.TitleFont = Title;
    }
    // A copy would put the fonts back a second time, perhaps after they had been changed again.
    TFontsBack(const TFontsBack&) = delete;
    TFontsBack& operator=(const TFontsBack&) = delete;

private:
    TRectPacking& R;
    TFontDesc Parts, Title;
};

} // namespace

bool ShouldShowPrintProgress(std::uint64_t elapsedMs, double fraction) {
    // Short jobs show nothing, and a job already 70 percent done when the 200 ms have passed is
    // left to finish quietly: 300 ms at 0.5 shows progress, 300 ms at 0.8 does not.
    return elapsedMs > 200 && fraction < 0.7;
}

QString DrawPrintImage(TPrintPages& pages, std::int32_t topMargin, std::int32_t bottomMargin,
                       std::int32_t leftMargin, std::int32_t rightMargin, std::int32_t paperHeight,
                       std::int32_t paperWidth, TSheet* sheet, const TPrintSetUpModel& printSetUp,
                       const TPrintComposeOptions& options) {
    // Nothing to print is not an error: the text returned is empty, as after success, and no page
    // is added.
    if (!sheet || !sheet->RectPacking || sheet->RectPacking->PanelSawList.empty()) return {};
    if (paperHeight < 1 || paperWidth < 1 || !sheet->PrintingTarget) return {};
    const QString problem = printSetUp.Problem();
    if (!problem.isEmpty()) return problem;
    if (topMargin < 0 || bottomMargin < 0 || leftMargin < 0 || rightMargin < 0)
        return QCoreApplication::translate("PrintSetUp", "余白と段組みの間隔は0以上にしてください.");
    // Has to run before composing, since the price cells and totals read the parts' costs from the
    // sheet.
    CalcPartsUnitCost(*sheet, printSetUp.UnitDivYieldCheck);
    // Created before the composer and so destroyed after it, which puts the fonts back when no
    // more drawing can happen.
    TFontsBack fonts(*sheet->RectPacking);
    TComposer composer(pages, *sheet, printSetUp, options);
    return composer.Run(topMargin, bottomMargin, leftMargin, rightMargin, paperHeight, paperWidth);
}

} // namespace tvm
