// Lengths in internal units and their text forms in the four length formats,
// with the small helpers that go with them.
//
// Units: ftDecimals 10^-p of the user's unit; ftFeetDecimalInches 10^-p inch;
// the two fractional formats 1/d inch (d = 2, 4, ..., 128). One foot is 12 inches;
// the foot mark is "'" and the inch mark '"'.
#pragma once

#include "engine/NumberFormat.h"
#include "engine/Records.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

// 10^p exactly, for 0 <= p <= 18; 0 outside.
std::int64_t Pow10Int64(std::int32_t p);
// True for 2, 4, 8, 16, 32, 64 and 128.
bool IsInchDenominator(std::int64_t d);

// ---- Formatting (never fails; zero gives the empty text in the inch formats) ----

// ftDecimals: FormatFloat(floatFormat) of value / 10^precision with the given
// separators; the inch formats ignore settings and pattern.
std::string LengthValueToStr(std::int64_t value, TLengthFormat format, std::int32_t precision,
                             const TFormatSettings& settings, std::string_view floatFormat);
std::string FeetDecimalInchesToStr(std::int64_t value, std::int32_t precision);
std::string FractionalInchesToStr(std::int64_t value, std::int32_t denominator);
std::string FeetFractionalInchesToStr(std::int64_t value, std::int32_t denominator);

// ---- Parsing (on failure: false with value 0) ----

bool TryStrToLengthValue64Fmt(std::string_view s, TLengthFormat format, std::int32_t precision,
                              const TFormatSettings& settings, std::int64_t& value, bool negativeOK);
// As above; a value outside the signed 32-bit range fails.
bool TryStrToLengthValueFmt(std::string_view s, TLengthFormat format, std::int32_t precision,
                            const TFormatSettings& settings, std::int32_t& value, bool negativeOK);
// With the program's global number format.
bool TryStrToLengthValue(std::string_view s, TLengthFormat format, std::int32_t precision,
                         std::int32_t& value, bool negativeOK);
bool TryStrToLengthValue64(std::string_view s, TLengthFormat format, std::int32_t precision,
                           std::int64_t& value, bool negativeOK);
std::int32_t StrToLengthValueDefFmt(std::string_view s, TLengthFormat format, std::int32_t precision,
                                    std::int32_t defaultValue, const TFormatSettings& settings,
                                    bool negativeOK);
std::int32_t StrToLengthValueDef(std::string_view s, TLengthFormat format, std::int32_t precision,
                                 std::int32_t defaultValue, bool negativeOK);

// A decimal number with at most `precision` decimals, in 10^-precision units.
bool TryStrToDecimalsValue(std::string_view s, std::int32_t precision, const TFormatSettings& settings,
                           std::int64_t& value, bool negativeOK);
// Feet and decimal inches ("1' 6.5\"", "1ft 6.5in", "18.5"); numbers use '.'.
bool TryStrToFeetDecimalInches(std::string_view s, std::int32_t precision, std::int64_t& value,
                               bool negativeOK);
// Feet, whole inches and a fraction ("2' 3-1/4\"", "1 1/2", "3/4"), in 1/denominator
// inch. A fraction that is not a whole number of 1/denominator inch is refused.
bool TryStrToFractionalInches(std::string_view s, std::int32_t denominator, std::int64_t& value,
                              bool negativeOK);

// ---- Helpers ----

// Euclid with the larger argument first; the larger one when the smaller is <= 0.
std::int64_t GreatestCommonDivisor(std::int64_t a, std::int64_t b);
// For positive arguments; computed in 64 bits, saturating at the int64 maximum.
std::int64_t LeastCommonMultiple(std::int64_t a, std::int64_t b);

inline double InchToMM(double x) {
    return x * 25.4;
}
inline double MMToInch(double x) {
    return x / 25.4;
}

void AddStringArray(std::vector<std::string>& strings, std::span<const std::string> items);
std::string JoinStringArray(std::span<const std::string> items, char separator);
// Throws std::overflow_error when the sum leaves the unsigned 32-bit range.
std::uint32_t SumCardinals(std::span<const std::uint32_t> values);
inline std::int32_t MaskRGB(TColor color) {
    return color & 0xFFFFFF;
}

// Removes blanks (U+0020) and ideographic spaces (U+3000) at both ends, nothing else.
std::string TrimSpaces(std::string_view s);

} // namespace tvm
