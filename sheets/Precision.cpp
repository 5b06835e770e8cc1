/*
 * Converts between a length precision and its text in the settings, and derives the limits that
 * depend on it. What the integer means depends on the format: a number of decimals for the decimal
 * formats, the denominator for the fractional ones. The two conversions build their texts in the
 * same way, so a text added to one must be added to the other or it will not survive the round
 * trip.
 */
#include "sheets/Precision.h"

#include "engine/Records.h"

#include <algorithm>
#include <cstdint>

namespace tvm {

namespace {

std::string Decimal(const char* digitsAfterPoint, const TFormatSettings& settings) {
    return "0" + settings.DecimalSeparator + digitsAfterPoint;
}

} // namespace

std::string PrecisionToComboBoxItem(std::int32_t precision, TLengthFormat format,
                                    const TFormatSettings& settings) {
    switch (format) {
    case ftDecimals:
        if (precision == 1) return Decimal("1", settings);
        if (precision == 2) return Decimal("01", settings);
        return "1";
    case ftFeetDecimalInches:
        if (precision == 2) return Decimal("01", settings) + "\"";
        if (precision == 3) return Decimal("001", settings) + "\"";
        return Decimal("1", settings) + "\"";
    case ftFractionalInches:
    case ftFeetFractionalInches:
        // Only powers of two from 2 to 128 are accepted: 8 gives 1/8", while 12 matches none and
        // falls back to 1/16".
        for (std::int32_t d = 2; d <= 128; d *= 2) {
            if (precision == d) return "1/" + std::to_string(d) + "\"";
        }
        return "1/16\"";
    }
    return {};
}

std::int32_t StrToPrecision(const std::string& s, TLengthFormat format, const TFormatSettings& settings) {
    // After trimming, the match is exact and uses the decimal separator of the settings: with a
    // comma as separator "0,01" gives 2, but "0.01" falls through to 1.
    const std::string t(TrimControls(s));
    switch (format) {
    case ftDecimals:
        if (t == "1") return 0;
        if (t == Decimal("1", settings)) return 1;
        if (t == Decimal("01", settings)) return 2;
        return 1;
    case ftFeetDecimalInches:
        if (t == Decimal("1", settings) + "\"") return 1;
        if (t == Decimal("01", settings) + "\"") return 2;
        if (t == Decimal("001", settings) + "\"") return 3;
        return 1;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        for (std::int32_t d = 2; d <= 128; d *= 2) {
            if (t == "1/" + std::to_string(d) + "\"") return d;
        }
        return 16;
    }
    return 1;
}

std::int32_t MaxKerfUnits(TLengthFormat format, std::int32_t precision) {
    constexpr std::int64_t kMaxKerf = 500;
    if (format != ftDecimals || precision <= 0) return static_cast<std::int32_t>(kMaxKerf);
    std::int64_t units = kMaxKerf;
    // Precision 2 gives 500 * 100 = 50000. Precision 7 would give 5000000000, so the loop stops
    // once the 32-bit range is passed, which also keeps the 64-bit product from overflowing, and
    // the result is capped at INT32_MAX.
    for (std::int32_t i = 0; i < precision && units <= INT32_MAX; ++i)
        units *= 10;
    return static_cast<std::int32_t>(std::min<std::int64_t>(units, INT32_MAX));
}

std::int32_t SmallestPrecision(TLengthFormat format) {
    switch (format) {
    case ftDecimals:
        return 0;
    case ftFeetDecimalInches:
        return 1;
    default:
        return 8;
    }
}

} // namespace tvm
