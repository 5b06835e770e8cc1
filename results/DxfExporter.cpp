/*
 * Turns rectangles in internal units into the lines of a DXF document held in a string list.
 * WriteDxf drives the work: DxfUnits supplies the scale, then come comments, header, tables and
 * entities. WriteLabel chooses a label's text height and lets WrapDxfLine break it into lines that
 * fit. TDxfText appends a group code and its value together, which keeps the list in step.
 * DxfEscapedText is a separate pass that the caller runs on the finished text.
 */
#include "results/DxfExporter.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>

namespace tvm {

QString DxfEscapedText(const QString& text, const std::function<bool(char32_t)>& keep) {
    QString out;
    out.reserve(text.size());
    auto escape = [&out](char16_t unit) {
        out += QStringLiteral("\\U+") + QString::number(unit, 16).toUpper().rightJustified(4, u'0');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A typed "\U+0041" must not be read back as "A". Only its backslash is escaped, giving
        // "\U+005CU+0041", which decodes to the typed text.
        if (c == u'\\') {
            const QStringView next = QStringView(text).mid(i + 1, 2);
            const bool startsEscape = next.size() == 2 && next.at(1) == u'+' &&
                                      (next.at(0).toUpper() == u'U' || next.at(0).toUpper() == u'M');
            if (startsEscape)
                escape(u'\\');
            else
                out += c;
            continue;
        }
        if (c.unicode() < 0x80) {
            out += c;
            continue;
        }
        // Surrogates are judged in pairs, so keep sees whole characters. A lone surrogate is
        // escaped without asking keep.
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        const bool kept = !c.isSurrogate() || pair ? keep(code) : false;
        if (kept) {
            out += c;
            if (pair) out += text.at(i + 1);
        } else {
            escape(c.unicode());
            if (pair) escape(text.at(i + 1).unicode());
        }
        if (pair) ++i;
    }
    return out;
}

// Scale is the size of one internal step in drawing units. For the decimal formats precision
// counts decimals: 1 gives 0.1, so 12345 becomes 1234.5.
TDxfUnits DxfUnits(TLengthFormat lengthFormat, int precision) {
    TDxfUnits u;
    switch (lengthFormat) {
    case ftDecimals:
        u.InsUnits = 4;
        u.Scale = std::pow(10.0, -precision);
        u.MinTextHeight = 1.0;
        break;
    case ftFeetDecimalInches:
        u.InsUnits = 1;
        u.Scale = precision == 0 ? 1.0 : std::pow(10.0, -precision);
        u.MinTextHeight = 1.0 / 25.4;
        break;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        u.InsUnits = 1;
        // Here precision is the denominator of the fraction: 16 gives 1/16, so 24 becomes 1.5
        // inches. Zero must not reach the division.
        u.Scale = precision == 0 ? 1.0 : 1.0 / precision;
        u.MinTextHeight = 1.0 / 25.4;
        break;
    }
    return u;
}

QString DxfNumber(double value) {
    // Negative zero compares equal to 0.0 and loses its sign here; NaN and infinity also become 0.
    if (value == 0.0 || !std::isfinite(value)) return QStringLiteral("0");
    std::array<char, 64> buf{};
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3. The longest result
    // is far below 64 characters.
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, 15);
    return QString::fromLatin1(buf.data(), int(r.ptr - buf.data()));
}

namespace {

bool IsWordChar(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '%' ||
           c == ',' || c == '-' || c == '.';
}

struct TToken {
    QString Text;
    double Width = 0.0;
};

// Cuts a line into units that wrapping may not split. Neighbouring word characters join; any other
// character, a blank included, stands alone: "AB-1 x" gives "AB-1", " " and "x". Widths are
// estimates from the text height, not font metrics.
std::vector<TToken> Tokens(const QString& line, double t) {
    std::vector<TToken> out;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size();) {
        const qsizetype n = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(line.at(i), line.at(i + 1)) : line.at(i).unicode();
        const double w = c <= 255 ? 0.65 * t : t;
        const bool word = IsWordChar(c);
        if (word && inWord) {
            out.back().Text += line.mid(i, n);
            out.back().Width += w;
        } else {
            out.push_back({line.mid(i, n), w});
        }
        inWord = word;
        i += n;
    }
    return out;
}

} // namespace

// Fills lines greedily. With t = 10 and width 30, "AB CDE" has tokens of 13, 6.5 and 19.5; the
// third would reach 39, so the lines are "AB " and "CDE". A token wider than width is not cut but
// gets its own line.
QStringList WrapDxfLine(const QString& line, double width, double t) {
    QStringList out;
    QString current;
    double lineWidth = 0.0;
    for (const TToken& token : Tokens(line, t)) {
        if (lineWidth + token.Width > width && !current.isEmpty()) {
            out << current;
            current = token.Text;
            lineWidth = token.Width;
        } else {
            current += token.Text;
            lineWidth += token.Width;
        }
    }
    if (!current.isEmpty()) out << current;
    return out;
}

namespace {

// Refers to a list that must outlive it. A value must not contain a line break, or the codes and
// values after it would change places.
class TDxfText {
public:
    explicit TDxfText(QStringList& lines) : L(lines) {}
    void Pair(const char* code, const QString& value) { L << QString::fromLatin1(code) << value; }
    void Pair(const char* code, const char* value) { Pair(code, QString::fromLatin1(value)); }
    void Pair(const char* code, double value) { Pair(code, DxfNumber(value)); }

private:
    QStringList& L;
};

void WriteLabel(TDxfText& d, const TPartsRect& r, double minX, double maxX, double minY, double maxY,
                double textHeight, double hmin) {
    QString text = r.Description;
    text.replace(QRegularExpression(QStringLiteral("\\\\P"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("\r\n"));
    const QStringList source = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    const double W = maxX - minX, H = maxY - minY;
    const bool vertical = r.PortraitOrientation;
    // The height is the given one or 0.15 of the shorter side, then cut to 0.8 of the side across
    // the lines: 10 in a rectangle 8 high becomes 6.4. Below hmin no label is written.
    double t = textHeight > 0 ? textHeight : 0.15 * std::min(W, H);
    const double limit = vertical ? 0.8 * W : 0.8 * H;
    if (t > limit) t = limit;
    if (t < hmin) return;
    const double pitch = 1.1 * t;
    const double startX = vertical ? maxX - t : minX + 0.1 * t;
    const double startY = vertical ? maxY - 0.1 * t : maxY - t;
    const double wrapWidth = vertical ? H - 0.2 * t : W - 0.2 * t;
    QStringList lines;
    for (const QString& line : source) {
        // WrapDxfLine returns nothing for an empty line; a blank keeps its place in the stack.
        if (line.trimmed().isEmpty())
            lines << QStringLiteral(" ");
        else
            lines << WrapDxfLine(line, wrapWidth, t);
    }
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const double x = vertical ? startX - double(k) * pitch : startX;
        const double y = vertical ? startY : startY - double(k) * pitch;
        // Lines that would cross the border are dropped. With H = 30 and t = 10 they sit at 20 and
        // 9 above the lower edge; a third would be at -2.
        if (vertical ? x - 0.2 * t < minX : y - 0.2 * t < minY) break;
        d.Pair("  0", "TEXT");
        d.Pair("  8", "TEXT_LAYER");
        d.Pair(" 10", x);
        d.Pair(" 20", y);
        d.Pair(" 40", t);
        d.Pair("  1", lines.at(k));
        d.Pair(" 50", vertical ? "270" : "0");
        d.Pair(" 72", "0");
        // Repeats the point of codes 10 and 20: DXF readers place a text by this one once 73 is
        // nonzero, so both must move together.
        d.Pair(" 11", x);
        d.Pair(" 21", y);
        d.Pair(" 73", "3");
    }
}

} // namespace

bool WriteDxf(const std::vector<TPartsRect>* rects, QStringList* lines, TLengthFormat lengthFormat,
              int precision, double textHeight, bool flipY, const QString& caption, const QString& codePage) {
    if (rects == nullptr || lines == nullptr) return false;
    try {
        lines->clear();
        TDxfText d(*lines);
        const TDxfUnits u = DxfUnits(lengthFormat, precision);
        // A value may not span lines, so each caption line gets its own 999 pair.
        for (const QString& line : caption.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            d.Pair("999", line);
        d.Pair("  0", "SECTION");
        d.Pair("  2", "HEADER");
        d.Pair("  9", "$ACADVER");
        d.Pair("  1", "AC1015");
        d.Pair("  9", "$DWGCODEPAGE");
        d.Pair("  3", codePage);
        d.Pair("  9", "$INSUNITS");
        d.Pair(" 70", QString::number(u.InsUnits));
        d.Pair("  0", "ENDSEC");

        d.Pair("  0", "SECTION");
        d.Pair("  2", "TABLES");
        d.Pair("  0", "TABLE");
        d.Pair("  2", "LTYPE");
        d.Pair(" 70", "1");
        d.Pair("  0", "LTYPE");
        d.Pair("  2", "CONTINUOUS");
        d.Pair(" 70", "0");
        d.Pair("  3", "Solid line");
        d.Pair(" 72", "65");
        d.Pair(" 73", "0");
        d.Pair(" 40", "0.0");
        d.Pair("  0", "ENDTAB");
        d.Pair("  0", "TABLE");
        d.Pair("  2", "LAYER");
        // The number of layers in the loop below. They refer to CONTINUOUS, defined in the table
        // above.
        d.Pair(" 70", "2");
        for (const char* layer : {"RECT_LAYER", "TEXT_LAYER"}) {
            d.Pair("  0", "LAYER");
            d.Pair("  2", layer);
            d.Pair(" 70", "0");
            d.Pair(" 62", "7");
            d.Pair("  6", "CONTINUOUS");
        }
        d.Pair("  0", "ENDTAB");
        d.Pair("  0", "ENDSEC");

        d.Pair("  0", "SECTION");
        d.Pair("  2", "ENTITIES");
        // DXF's y axis points up. With scale 0.1 and the flip, Top 0 and Bottom 100 become 0 and
        // -10, which keeps the drawing upright.
        const double sy = flipY ? -u.Scale : u.Scale;
        for (const TPartsRect& r : *rects) {
            const double x1 = r.Rect.Left * u.Scale, x2 = r.Rect.Right * u.Scale;
            const double y1 = r.Rect.Top * sy, y2 = r.Rect.Bottom * sy;
            const std::array<std::array<double, 4>, 4> segments{
                {{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1}}};
            for (const auto& s : segments) {
                d.Pair("  0", "LINE");
                d.Pair("  8", "RECT_LAYER");
                d.Pair(" 10", s[0]);
                d.Pair(" 20", s[1]);
                d.Pair(" 11", s[2]);
                d.Pair(" 21", s[3]);
            }
            // The flip can put y1 above y2, while WriteLabel counts on ordered bounds.
            if (!r.Description.isEmpty())
                WriteLabel(d, r, std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2),
                           textHeight, u.MinTextHeight);
        }
        d.Pair("  0", "ENDSEC");
        d.Pair("  0", "EOF");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace tvm
