/*
 * Records drawing calls as items of a TDrawing instead of painting them. A drawing call turns the
 * current pen, brush or font into an index interned in the drawing and appends an item; texts and
 * line points go into side lists that the item refers to by position. Colours pass through a
 * resolver chosen at construction, and a main colour that resolves to alpha 0 means nothing is
 * drawn with it. DrawText measures, breaks and shortens text before AddText records it. The open
 * line and the clip depth tie calls together, and after Finish drawing calls add nothing.
 */
#include "platform/Canvas.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstring>

namespace tvm {

namespace {

// Three full stops, not the single ellipsis character, so its width is that of three glyphs in the
// current font.
const QString Ellipsis = QStringLiteral("...");

// Classic Windows system colours (0x00BBGGRR), by system colour index.
TColor ClassicSystemColor(std::uint32_t index) {
    // The lowest byte is red: 0xD77800 is red 0x00, green 0x78, blue 0xD7. An index without an
    // entry gives mid grey.
    switch (index) {
    case 4:  // menu
    case 15: // button face
        return 0xF0F0F0;
    case 5:  // window
    case 14: // highlight text
    case 20: // button highlight
        return 0xFFFFFF;
    case 7:  // menu text
    case 8:  // window text
    case 18: // button text
    case 23: // info text
        return 0x000000;
    case 13: // highlight
        return 0xD77800;
    case 16: // button shadow
        return 0xA0A0A0;
    case 17: // grey text
        return 0x6D6D6D;
    case 24: // info background
        return 0xE1FFFF;
    default:
        return 0x808080;
    }
}

// Both resolvers ask this first and answer with 0, whose alpha of 0 makes the pen, brush and text
// code leave the drawing out.
bool IsNoColor(TColor c) {
    const auto v = static_cast<std::uint32_t>(c);
    return v == 0x1FFFFFFFu || v == 0x20000000u;
}

// Drops the top byte, so only the 24 colour bits reach RgbColor: 0x02FF0000 is treated as
// 0xFF0000.
TDrawColor PlainColor(TColor c) {
    return RgbColor(static_cast<TColor>(static_cast<std::uint32_t>(c) & 0xFFFFFFu));
}

// A coarse test: everything from U+1100 up counts as wide, including general punctuation such as
// U+2026. The ideographic space U+3000 is a space and so does not count.
bool IsWideChar(QChar c) {
    return c.unicode() >= 0x1100 && !c.isSpace();
}

// Line-breaking rules of Japanese text: no line starts with a closing mark and
// none ends with an opening one.
bool NoBreakBefore(QChar c) {
    // strchr also finds the terminating null of its list, so a null character has to be excluded
    // first or it would count as a closing mark.
    if (c.unicode() < 0x80) return c.unicode() != 0 && std::strchr(")]}>,.:;!?%", c.toLatin1()) != nullptr;
    static const QString closing = QStringLiteral(
        ")]}>,.:;!?%）］｝〕〉》」』】、。，．・：；！？ー々ゝゞヽヾぁぃぅぇぉっゃゅょァィゥェォッャュョ");
    return closing.contains(c);
}
bool NoBreakAfter(QChar c) {
    // The null character is excluded for the same reason as in NoBreakBefore.
    if (c.unicode() < 0x80) return c.unicode() != 0 && std::strchr("([{<", c.toLatin1()) != nullptr;
    static const QString opening = QStringLiteral("([{<（［｛〔〈《「『【");
    return opening.contains(c);
}

// The forbidden marks are tested first and win over everything else, even over a blank: there is
// no break between the blank and the bracket in "a )". In a run of blanks only the place after the
// last one is a break, so the blanks stay on the earlier line. Two narrow characters without a
// blank between them never part.
bool CanBreakBetween(QChar before, QChar after) {
    if (NoBreakBefore(after) || NoBreakAfter(before)) return false;
    if (before == u' ') return after != u' ';
    return IsWideChar(after) || IsWideChar(before);
}

// Removes the shortcut markers of a caption: "&File" becomes "File", "A && B" becomes "A & B", and
// a single "&" at the end disappears.
QString StripPrefix(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace

// Uses the fixed table alone, so the result does not depend on the desktop's palette.
TColorResolver ClassicColors() {
    return [](TColor c) -> TDrawColor {
        if (IsNoColor(c)) return 0;
        if (IsSystemColor(c)) return RgbColor(ClassicSystemColor(static_cast<std::uint32_t>(c) & 0xFFu));
        return PlainColor(c);
    };
}

// The palette is captured by value, so the resolver may outlive the argument and does not follow
// later palette changes.
TColorResolver PaletteColors(const QPalette& palette) {
    return [palette](TColor c) -> TDrawColor {
        if (IsNoColor(c)) return 0;
        if (!IsSystemColor(c)) return PlainColor(c);
        const std::uint32_t index = static_cast<std::uint32_t>(c) & 0xFFu;
        QPalette::ColorRole role;
        switch (index) {
        case 5:
            role = QPalette::Base;
            break;
        case 8:
            role = QPalette::Text;
            break;
        case 13:
            role = QPalette::Highlight;
            break;
        case 14:
            role = QPalette::HighlightedText;
            break;
        case 15:
        case 4:
            role = QPalette::Button;
            break;
        case 18:
            role = QPalette::ButtonText;
            break;
        case 7:
            role = QPalette::WindowText;
            break;
        case 16:
            role = QPalette::Dark;
            break;
        case 20:
            role = QPalette::Light;
            break;
        case 17:
            role = QPalette::PlaceholderText;
            break;
        case 23:
            role = QPalette::ToolTipText;
            break;
        case 24:
            role = QPalette::ToolTipBase;
            break;
        // The table's named indexes all have a role above, so what arrives here gets the table's
        // grey.
        default:
            return RgbColor(ClassicSystemColor(index));
        }
        // The alpha is forced to opaque because a palette colour with alpha 0 would otherwise be
        // taken for "draw nothing".
        return palette.color(QPalette::Active, role).rgb() | 0xFF000000u;
    };
}

// The palette is read at this call; without an application object there is none to ask, and the
// fixed table serves.
TColorResolver ScreenColors() {
    if (QGuiApplication::instance()) return PaletteColors(QGuiApplication::palette());
    return ClassicColors();
}

// A null metrics source and an empty resolver both stand for the defaults. The metrics source is
// kept as a pointer, so one passed in must outlive the canvas.
TCanvas::TCanvas(TDrawing& target, const IFontMetricsSource* metrics, TColorResolver colors)
    : FDrawing(target), FMetrics(metrics ? metrics : &DefaultFontMetrics()),
      FColors(colors ? std::move(colors) : ScreenColors()) {}

// Closes clips still open, so the pushes and pops in the drawing match even when the caller leaves
// early.
TCanvas::~TCanvas() {
    Finish();
}

// Adding half the divisor rounds to the nearest point: at 96 units per inch a Height of -16 gives
// (16 * 72 + 48) / 96 = 12. A height of zero or above has no direct character height, so
// CurrentFont works it out. The product is 64 bits wide so that it cannot overflow.
std::int32_t TCanvas::FontSize() const {
    const std::int32_t upi = std::max(1, FDrawing.UnitsPerInch);
    const std::int32_t h = Font.Height < 0 ? -Font.Height : CurrentFont().PixelHeight;
    return static_cast<std::int32_t>((std::int64_t{h} * 72 + upi / 2) / upi);
}

void TCanvas::SetFontSize(std::int32_t points) {
    const std::int32_t upi = std::max(1, FDrawing.UnitsPerInch);
    // The negative sign marks a character height rather than a cell height. At 96 units per inch
    // 10 points give (960 + 36) / 72 = 13, stored as -13, which FontSize turns back into 10.
    Font.Height = -static_cast<std::int32_t>((std::int64_t{points} * upi + 36) / 72);
}

TDrawFont TCanvas::CurrentFont() const {
    TDrawFont f;
    f.Family = Font.Name;
    f.Weight = (Font.Style & fsBold) ? 700 : 400;
    f.Italic = (Font.Style & fsItalic) != 0;
    f.Underline = (Font.Style & fsUnderline) != 0;
    f.StrikeOut = (Font.Style & fsStrikeOut) != 0;
    // Height has three meanings: negative is the character height itself, positive is a cell
    // height that the metrics source converts, and zero asks for the default size. The conversion
    // receives f, so the family and style must be filled in before it.
    if (Font.Height < 0) {
        f.PixelHeight = -Font.Height;
    } else if (Font.Height > 0) {
        f.PixelHeight = FMetrics->CharHeightForCellHeight(f, Font.Height);
    } else {
        const std::int32_t upi = std::max(1, FDrawing.UnitsPerInch);
        // At 96 units per inch this is (768 + 36) / 72 = 11 pixels.
        f.PixelHeight = std::max(1, (8 * upi + 36) / 72); // the default size: 8 points
    }
    return f;
}

TFontMetricsValues TCanvas::FontMetrics() const {
    return FMetrics->Metrics(CurrentFont());
}

std::int32_t TCanvas::TextWidth(const QString& text) const {
    return FMetrics->TextWidth(CurrentFont(), text);
}

// The text is ignored: the result is the height of one line, also for empty text or text with line
// breaks.
std::int32_t TCanvas::TextHeight(const QString&) const {
    return FontMetrics().Height;
}

// Returns -1 when no line is to be drawn, either by style or by a transparent colour. A width of 0
// or less becomes 1, and SquareCap is passed on only for a geometric pen.
std::int32_t TCanvas::PenIndex() {
    if (Pen.Style == psClear) return -1;
    TDrawPen pen;
    pen.Style = Pen.Style;
    pen.Width = std::max(1, Pen.Width);
    pen.Color = FColors(Pen.Color);
    pen.Geometric = Pen.Geometric;
    pen.SquareCap = Pen.Geometric && Pen.SquareCap;
    if (qAlpha(pen.Color) == 0) return -1;
    return FDrawing.InternPen(pen);
}

// Returns -1 when nothing is to be filled. Only the main colour decides this: a patterned brush
// with a transparent background is still recorded.
std::int32_t TCanvas::BrushIndex() {
    if (Brush.Style == bsClear) return -1;
    TDrawBrush brush;
    brush.Style = Brush.Style;
    brush.Color = FColors(Brush.Color);
    if (Brush.Style != bsSolid) brush.Back = FColors(Brush.Background);
    if (qAlpha(brush.Color) == 0) return -1;
    return FDrawing.InternBrush(brush);
}

std::int32_t TCanvas::FontIndex() {
    return FDrawing.InternFont(CurrentFont());
}

// Writes nothing, since LineTo has already recorded its points; it only forgets which item the
// next LineTo may extend. Calls that add an item or move the pen position must come through here
// first.
void TCanvas::FlushPolyline() {
    FOpenLine = -1;
}

void TCanvas::AddText(std::int32_t x, std::int32_t y, const QString& text, std::int32_t width,
                      std::int32_t angle) {
    if (FFinished || text.isEmpty()) return;
    FlushPolyline();
    const TFontMetricsValues m = FontMetrics();
    TDrawItem item;
    item.Op = TDrawOp::Text;
    item.Font = FontIndex();
    item.Rect = {x, y, x + width, y + m.Height};
    // The remainder keeps its sign: 3690 becomes 90 and -900 stays -900.
    item.A = angle % 3600;
    item.B = m.Ascent;
    // This is the position the text gets from push_back below, so it must be read before that. The
    // test for a transparent colour also comes before the push, so no text is stored without an
    // item.
    item.Index = static_cast<std::int32_t>(FDrawing.Texts.size());
    item.Color = FColors(Font.Color);
    if (qAlpha(item.Color) == 0) return;
    // Only a solid brush gives the text a background; 0 leaves it transparent.
    item.Back = Brush.Style == bsSolid ? FColors(Brush.Color) : 0;
    FDrawing.Texts.push_back(text);
    FDrawing.Items.push_back(item);
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, const QString& text) {
    AddText(x, y, text, TextWidth(text), Font.Orientation);
}

// The whole text is recorded and the clip alone limits what is seen of it.
void TCanvas::TextRect(const TRect& rect, std::int32_t x, std::int32_t y, const QString& text) {
    IntersectClip(rect);
    TextOut(x, y, text);
    RestoreClip();
}

// When not even the dots fit, lo stays 0 and the bare ellipsis is returned, wider than width.
// Callers must therefore not take the result's width as bounded.
QString TCanvas::Ellipsize(const QString& text, std::int32_t width) const {
    if (TextWidth(text) <= width) return text;
    // Longest prefix that fits with the ellipsis.
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        // Rounded up so that lo = mid makes progress: with lo 3 and hi 4, rounding down would give
        // 3 again and never end.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (TextWidth(text.left(mid) + Ellipsis) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo) + Ellipsis;
}

// Gives at least one line, since empty text is one empty paragraph. Widths are those of the text
// without its trailing blanks where wrapping is on.
std::vector<TCanvas::TLine> TCanvas::BreakLines(const QString& text, std::int32_t width,
                                                TTextFormats format) const {
    std::vector<TLine> lines;
    const TDrawFont font = CurrentFont();
    const bool wrap = (format & tfWordBreak) != 0;
    const bool breakWords = (format & tfEditControl) != 0;
    const QStringList paragraphs = QString(text).remove(u'\r').split(u'\n');
    for (const QString& par : paragraphs) {
        if (!wrap) {
            lines.push_back({par, FMetrics->TextWidth(font, par)});
            continue;
        }
        // Running widths per character; break after blanks, around wide
        // characters, and inside a word that does not fit on its own line.
        qsizetype start = 0;
        const qsizetype n = par.size();
        if (n == 0) {
            lines.push_back({});
            continue;
        }
        bool continued = false;
        while (start < n) {
            // Blanks are skipped only on continuation lines, so the indent of a paragraph's first
            // line is kept.
            if (continued)
                while (start < n && par[start] == u' ')
                    ++start;
            continued = true;
            if (start >= n) break;
            // The whole run is measured, so that kerning and rounding count as when drawn.
            // A longer run is never narrower: the first character that makes the run
            // overflow is searched from a guess (the sum of the characters' own widths),
            // doubling the step away from it and then halving the interval.
            const QStringView view(par);
            // Tests the run from start to last, both included.
            const auto overflows = [&](qsizetype last) {
                return FMetrics->TextWidth(font, view.mid(start, last - start + 1)) > width;
            };
            qsizetype guess = start;
            for (std::int64_t sum = 0; guess < n - 1; ++guess) {
                // A surrogate pair is measured once, as a whole, at its first half; the second
                // half adds nothing.
                if (!par[guess].isLowSurrogate()) {
                    const qsizetype size = par[guess].isHighSurrogate() && guess + 1 < n ? 2 : 1;
                    sum += FMetrics->TextWidth(font, view.mid(guess, size));
                }
                if (sum > width) break;
            }
            qsizetype lo, hi; // the first overflowing index lies in [lo, hi]; n: none
            // The guess overflows, so the search steps back. With a guess of 10 it probes 9, 7 and
            // 3; if 7 overflows and 3 fits, the first overflow lies in 4 to 7.
            if (overflows(guess)) {
                hi = guess;
                for (qsizetype step = 1;; step *= 2) {
                    const qsizetype probe = hi - step;
                    if (probe < start) {
                        // No shorter run was seen to fit, so even the first character may be the
                        // one that overflows.
                        lo = start;
                        break;
                    }
                    if (!overflows(probe)) {
                        lo = probe + 1;
                        break;
                    }
                    hi = probe;
                }
            } else {
                // The guess fits, so the search steps forward. A guess at the last character makes
                // lo equal to n, the sign that the rest of the paragraph fits, and no probe is
                // needed.
                lo = guess + 1;
                hi = n;
                for (qsizetype step = 1; lo < n; step *= 2) {
                    const qsizetype probe = lo + step - 1;
                    if (probe >= n - 1) {
                        if (overflows(n - 1))
                            hi = n - 1;
                        else
                            lo = n;
                        break;
                    }
                    if (overflows(probe)) {
                        hi = probe;
                        break;
                    }
                    lo = probe + 1;
                }
            }
            while (lo < hi && lo < n) {
                const qsizetype mid = lo + (hi - lo) / 2;
                if (overflows(mid))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            qsizetype i = lo;
            while (i < n && par[i] == u' ') // trailing blanks never break a line
                ++i;
            // The character at i may itself begin the next line, so the break before it counts
            // too. For "ab cd" with room for four characters, i is 4 and the last break is 3: the
            // line is "ab " and the next starts at "c". Starting at start + 1 keeps a line from
            // being empty.
            qsizetype lastBreak = -1;
            for (qsizetype j = start + 1; j <= i && j < n; ++j)
                if (CanBreakBetween(par[j - 1], par[j])) lastBreak = j;
            qsizetype end = n;
            if (i < n) {
                if (lastBreak > start) {
                    end = lastBreak;
                } else if (breakWords) {
                    // Takes at least one character even when it alone is wider than the line;
                    // otherwise start would not advance and the loop would never end.
                    end = std::max(i, start + 1);
                } else {
                    // The word overflows its line: break at the next opportunity.
                    for (++i; i < n; ++i) {
                        if (CanBreakBetween(par[i - 1], par[i])) lastBreak = i;
                        // Waits for a character that is not a blank, so that blanks after the long
                        // word stay on its line. When no break is found, end remains n and the
                        // rest becomes one overlong line.
                        if (par[i] != u' ' && lastBreak > start) {
                            end = lastBreak;
                            break;
                        }
                    }
                }
            }
            // The blanks are cut from the line but not from end, so they do not shift centred or
            // right-aligned text and are not read again.
            QString line = par.mid(start, end - start);
            while (line.endsWith(u' '))
                line.chop(1);
            lines.push_back({line, FMetrics->TextWidth(font, line)});
            start = end;
        }
    }
    return lines;
}

// Returns the height of the lines laid out, which may exceed the rectangle. With tfCalcRect it
// changes rect and records nothing; otherwise rect is left as it is.
std::int32_t TCanvas::DrawText(const QString& text, TRect& rect, TTextFormats format, QString* shown) {
    const QString source = (format & tfNoPrefix) ? text : StripPrefix(text);
    const TFontMetricsValues m = FontMetrics();
    // At least 1, because the height of the rectangle is divided by it below.
    const std::int32_t lineHeight =
        std::max(1, m.Height + ((format & tfExternalLeading) ? m.ExternalLeading : 0));
    const std::int32_t width = rect.Right - rect.Left;
    const std::int32_t height = rect.Bottom - rect.Top;
    const bool single = (format & tfSingleLine) != 0;

    std::vector<TLine> lines;
    if (single) {
        QString line = source;
        line.remove(u'\r').replace(u'\n', u' ');
        lines.push_back({line, TextWidth(line)});
    } else {
        lines = BreakLines(source, width, format);
    }

    // Measured before lines are dropped or shortened, so the result is the room the full text
    // needs. Without wrapping the right edge moves either way to the widest line; with wrapping it
    // only moves outwards, for a word wider than the rectangle. shown receives the text without
    // the wrapped line ends.
    if (format & tfCalcRect) {
        std::int32_t widest = 0;
        for (const TLine& l : lines)
            widest = std::max(widest, l.Width);
        if (single || !(format & tfWordBreak))
            rect.Right = rect.Left + widest;
        else
            rect.Right = std::max(rect.Right, rect.Left + widest);
        const std::int32_t total = lineHeight * static_cast<std::int32_t>(lines.size());
        rect.Bottom = rect.Top + total;
        if (shown) *shown = source;
        return total;
    }

    std::size_t visible = lines.size();
    // A height of 50 with lines of 16 shows 3 lines. One line stays even in a flat rectangle, and
    // a negative height is raised to 0 before the cast, which would turn it into a huge count.
    if (!single && (format & tfEditControl)) // no partly visible last line
        visible = std::min(visible, std::max<std::size_t>(1, static_cast<std::size_t>(std::max(0, height)) /
                                                                 static_cast<std::size_t>(lineHeight)));
    const bool cut = visible < lines.size();
    lines.resize(visible);
    if (format & (tfEndEllipsis | tfWordEllipsis)) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            TLine& l = lines[i];
            const bool last = i + 1 == lines.size();
            // The dots here stand for the dropped lines, so they are added even when this line
            // fits by itself.
            if (last && cut) {
                QString base = l.Text;
                while (base.endsWith(u' '))
                    base.chop(1);
                l.Text = Ellipsize(base + Ellipsis, width);
                if (!l.Text.endsWith(Ellipsis))
                    l.Text = Ellipsize(base, width - TextWidth(Ellipsis)) + Ellipsis;
                l.Width = TextWidth(l.Text);
            } else if (l.Width > width) {
                l.Text = Ellipsize(l.Text, width);
                l.Width = TextWidth(l.Text);
            }
        }
    }

    std::int32_t y = rect.Top;
    // Vertical alignment applies to a single line only. A line taller than the rectangle starts
    // above it: height 10 and line height 16 give an offset of -3.
    if (single) {
        if (format & tfVerticalCenter)
            y = rect.Top + (height - lineHeight) / 2;
        else if (format & tfBottom)
            y = rect.Bottom - lineHeight;
    }
    // A clip is recorded only when a line leaves the rectangle, which spares text that fits the
    // extra push and pop items.
    bool outside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int32_t ly = y + lineHeight * static_cast<std::int32_t>(i);
        if (ly < rect.Top || ly + lineHeight > rect.Bottom || lines[i].Width > width) outside = true;
    }
    const bool clip = outside && !(format & tfNoClip);
    if (clip) IntersectClip(rect);
    QStringList texts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TLine& l = lines[i];
        std::int32_t x = rect.Left;
        if (format & tfCenter)
            x = rect.Left + (width - l.Width) / 2;
        else if (format & tfRight)
            x = rect.Right - l.Width;
        // The stored width is passed on, so the line is not measured again. AddText skips an empty
        // line, but its place and its entry in shown remain.
        AddText(x, y + lineHeight * static_cast<std::int32_t>(i), l.Text, l.Width, Font.Orientation);
        texts << l.Text;
    }
    if (clip) RestoreClip();
    if (shown) *shown = texts.join(u'\n');
    return lineHeight * static_cast<std::int32_t>(lines.size());
}

void TCanvas::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (FFinished) return;
    FlushPolyline();
    TDrawItem item;
    item.Op = TDrawOp::Rectangle;
    item.Rect = {left, top, right, bottom};
    item.Pen = PenIndex();
    item.Brush = BrushIndex();
    // An index of -1 leaves out the outline or the fill alone; the item is dropped only when both
    // are missing.
    if (item.Pen < 0 && item.Brush < 0) return;
    FDrawing.Items.push_back(item);
}

// Uses the brush only, so the current pen draws no outline here.
void TCanvas::FillRect(const TRect& r) {
    if (FFinished) return;
    FlushPolyline();
    TDrawItem item;
    item.Op = TDrawOp::FillRect;
    item.Rect = r;
    item.Brush = BrushIndex();
    if (item.Brush < 0) return;
    FDrawing.Items.push_back(item);
}

void TCanvas::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (FFinished) return;
    FlushPolyline();
    TDrawItem item;
    item.Op = TDrawOp::Ellipse;
    item.Rect = {left, top, right, bottom};
    item.Pen = PenIndex();
    item.Brush = BrushIndex();
    if (item.Pen < 0 && item.Brush < 0) return;
    FDrawing.Items.push_back(item);
}

void TCanvas::RoundRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                        std::int32_t w, std::int32_t h) {
    if (FFinished) return;
    FlushPolyline();
    TDrawItem item;
    item.Op = TDrawOp::RoundRect;
    item.Rect = {left, top, right, bottom};
    item.A = std::max(0, w);
    item.B = std::max(0, h);
    item.Pen = PenIndex();
    item.Brush = BrushIndex();
    if (item.Pen < 0 && item.Brush < 0) return;
    FDrawing.Items.push_back(item);
}

// Ends the open line, so the next LineTo begins a new item at this point.
void TCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    FlushPolyline();
    FPenPos = {x, y};
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
    const TPoint from = FPenPos;
    // The position moves before any return, so a line with an invisible pen still sets where the
    // next one starts.
    FPenPos = {x, y};
    if (FFinished) return;
    const std::int32_t pen = PenIndex();
    if (pen < 0) {
        FlushPolyline();
        return;
    }
    auto& items = FDrawing.Items;
    // Extends the last line only while it is still the drawing's last item and has the same pen.
    // MoveTo(0, 0), LineTo(10, 0) and LineTo(10, 5) thus become one item with a Count of 3, drawn
    // with joined corners instead of separate ends.
    if (FOpenLine >= 0 && static_cast<std::size_t>(FOpenLine) + 1 == items.size() &&
        items.back().Pen == pen) {
        FDrawing.Points.push_back(FPenPos);
        ++items.back().Count;
        return;
    }
    TDrawItem item;
    item.Op = TDrawOp::Polyline;
    item.Pen = pen;
    item.Index = static_cast<std::int32_t>(FDrawing.Points.size());
    item.Count = 2;
    FDrawing.Points.push_back(from);
    FDrawing.Points.push_back(FPenPos);
    items.push_back(item);
    FOpenLine = static_cast<std::int32_t>(items.size() - 1);
}

// Independent of the pen position: it neither starts there nor moves it, and a later LineTo does
// not extend it.
void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (FFinished || points.size() < 2) return;
    FlushPolyline();
    const std::int32_t pen = PenIndex();
    if (pen < 0) return;
    TDrawItem item;
    item.Op = TDrawOp::Polyline;
    item.Pen = pen;
    item.Index = static_cast<std::int32_t>(FDrawing.Points.size());
    item.Count = static_cast<std::int32_t>(points.size());
    FDrawing.Points.insert(FDrawing.Points.end(), points.begin(), points.end());
    FDrawing.Items.push_back(item);
}

// Clips nest, and FClipDepth counts those not yet closed.
void TCanvas::IntersectClip(const TRect& rect) {
    if (FFinished) return;
    FlushPolyline();
    TDrawItem item;
    item.Op = TDrawOp::PushClip;
    item.Rect = rect;
    FDrawing.Items.push_back(item);
    ++FClipDepth;
}

void TCanvas::RestoreClip() {
    // A call without an open clip is ignored, so this canvas never records more pops than pushes.
    if (FFinished || FClipDepth == 0) return;
    FlushPolyline();
    TDrawItem item;
    item.Op = TDrawOp::PopClip;
    FDrawing.Items.push_back(item);
    --FClipDepth;
}

// False after Finish; otherwise the answer of AddDrawing.
bool TCanvas::Draw(std::int32_t x, std::int32_t y, std::shared_ptr<const TDrawing> drawing,
                   int quarterTurns) {
    if (FFinished) return false;
    FlushPolyline();
    return FDrawing.AddDrawing(std::move(drawing), x, y, quarterTurns);
}

bool TCanvas::StretchDraw(const TRect& rect, std::shared_ptr<const TDrawing> drawing, int quarterTurns) {
    if (FFinished) return false;
    FlushPolyline();
    return FDrawing.AddDrawing(std::move(drawing), rect, quarterTurns);
}

void TCanvas::StretchDraw(const TRect& rect, const QImage& image) {
    if (FFinished) return;
    FlushPolyline();
    FDrawing.AddImage(image, rect);
}

void TCanvas::Finish() {
    if (FFinished) return;
    // FFinished must be set after this loop: RestoreClip does nothing once it is set, so the depth
    // would never reach 0. A second call returns at once, so the destructor may follow an explicit
    // Finish.
    while (FClipDepth > 0)
        RestoreClip();
    FFinished = true;
}

} // namespace tvm
