// Value texts of sheet documents: colours, Booleans, integers, XML numbers, version numbers and the
// comparison order.
#pragma once

#include "engine/Records.h"

#include <optional>
#include <string>
#include <string_view>

namespace tvm {

// A colour's standard identifier ("clRed", "clBtnFace") where it has one, else "$" and eight
// upper-case hexadecimal digits of the 32-bit value.
std::string ColorToIdentText(TColor color);
// The inverse; also accepts "$" or "0x" hexadecimal and decimal numbers within 32 bits.
std::optional<TColor> IdentTextToColor(std::string_view text);

// "True"/"False" in any letter case, or a number (0 false, any other true).
std::optional<bool> BoolText(std::string_view text);
inline const char* BoolToText(bool value) {
    return value ? "True" : "False";
}
inline const char* BoolToLowerText(bool value) {
    return value ? "true" : "false";
}

// A signed 32-bit decimal integer (leading blanks allowed, "$" or "0x" hexadecimal too).
std::optional<std::int32_t> IntText(std::string_view text);
std::optional<std::int64_t> Int64Text(std::string_view text);

// Numbers in the XML number form: '.' as decimal separator, "NaN", "INF", "-INF".
std::string XmlNumberText(double value);
std::optional<double> XmlNumberValue(std::string_view text);

// A version number read with '.' as decimal separator; 0 when it does not parse.
double VersionTextValue(std::string_view text);

// The comparison order as comma text of the six criterion identifiers.
std::string RectCompTypeToStr(const TComparisonOrder& order);

} // namespace tvm
