// Number texts: the pattern formatter ("0.###", "0,.##", "#;#;", "0.00E+00", ...),
// the general 15-significant-digit text, fixed/number forms and the float parser.
// Separators are always passed in; nothing here reads a locale.
//
// Values are first reduced to 15 significant decimal digits; further rounding to
// the digits a pattern shows works on those decimal digits, halves to even.
#pragma once

#include <string>
#include <string_view>

namespace tvm {

// The user's number format: decimal and thousands separators (UTF-8 texts).
struct TFormatSettings {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
    friend bool operator==(const TFormatSettings&, const TFormatSettings&) = default;
};

// '.' and ',': for version numbers, stored precisions and other fixed texts.
const TFormatSettings& InvariantFormatSettings();

// The program's number format: set by the program from the user's locale at
// start-up; "." and "," until then. Safe to read from any thread.
TFormatSettings GlobalFormatSettings();
void SetGlobalFormatSettings(const TFormatSettings& settings);

// Pattern formatting. Sections "positive;negative;zero" (an empty negative or zero
// section falls back to the first one; a negative value in the first section gets
// a leading '-'); "0" digit always written, "#" digit when significant, first "."
// decimal separator (dropped when no decimal digit follows), "," anywhere turns
// on thousands separators, "E+", "E-", "e+", "e-" followed by up to four "0" give
// scientific form, text in '...' or "..." is literal, every other character is
// copied. An empty pattern gives the general text. NaN and infinities give the
// general text too.
std::string FormatFloat(std::string_view pattern, double value, const TFormatSettings& settings);

// Shortest text of up to `precision` (1..15) significant digits without trailing zeros;
// scientific ("1.5E20", "1E-7") when the integer digits exceed the precision or the
// value is below 0.00001. NaN gives "NAN", infinities "INF" and "-INF".
std::string FloatToStrGeneral(double value, const TFormatSettings& settings, int precision = 15);

enum TFloatFormat : int { ffGeneral, ffExponent, ffFixed, ffNumber };
// ffFixed: `digits` decimals (0..18) after rounding to `precision` significant digits;
// ffNumber: the same with thousands separators; ffExponent: d.ddd with `precision`
// digits and an exponent "E+dd" of at least `digits` digits; ffGeneral as above.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings);

// Reads a float: blanks around it, optional sign, digits with the settings' decimal
// separator, optional exponent. No thousands separators. False for anything else
// and for values out of the double range.
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings);

} // namespace tvm
