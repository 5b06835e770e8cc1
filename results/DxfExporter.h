// The DXF writer of layout figures: one closed rectangle of four lines per piece, the labels
// as text entities wrapped to their rectangle, the heading as comment lines.
#pragma once

#include "engine/Records.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tvm {

// One rectangle with its label, in internal length units of the layout (y grows downward,
// origin at the top-left corner of the stock piece's area inside the trims).
struct TPartsRect {
    TRect Rect;
    QString Description;              // "\P" (any case) or a line break starts a new line
    bool PortraitOrientation = false; // the label runs downward (rotated by 270 degrees)
};

// Drawing units of the length format: "$INSUNITS" value, DXF units per internal unit and the
// smallest text height that is still written.
struct TDxfUnits {
    int InsUnits = 4;
    double Scale = 1.0;
    double MinTextHeight = 1.0;
};
TDxfUnits DxfUnits(TLengthFormat lengthFormat, int precision);

// A number as written in the file: shortest form up to 15 significant digits, '.' as the
// decimal separator whatever the locale, no negative zero.
QString DxfNumber(double value);

// The lines of a label wrapped to width at text height t (word runs stay together).
QStringList WrapDxfLine(const QString& line, double width, double t);

// The text with every character that keep refuses written as DXF's own escape "\U+XXXX" (four
// upper-case hex digits; a character beyond U+FFFF as the escapes of its two UTF-16 units), and a
// backslash that would begin such an escape ("\U+" or "\M+", any case) written as "\U+005C".
// Characters below U+0080 other than that backslash are always kept.
QString DxfEscapedText(const QString& text, const std::function<bool(char32_t)>& keep);

// Empties lines and fills it with the DXF text, one group code or value per line. textHeight
// <= 0 picks the height from each rectangle. False (lines then unusable) when rects or lines
// is null or anything failed on the way.
bool WriteDxf(const std::vector<TPartsRect>* rects, QStringList* lines, TLengthFormat lengthFormat,
              int precision, double textHeight, bool flipY, const QString& caption,
              const QString& codePage = QStringLiteral("ANSI_932"));

} // namespace tvm
