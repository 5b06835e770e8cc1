/*
 * Turns integer lengths into text and text back into integers for the four length formats.
 * LengthValueToStr picks the formatter; the parsing entry points funnel through
 * TryStrToLengthValue64Fmt into TryParse64, which picks the parser. The precision argument is a
 * count of decimals for the decimal formats and a fraction denominator for the fractional ones, so
 * it has to travel with the format. No state is kept here, but the entry points without a settings
 * argument read the global number format. Parsers clear the result first and set it last, so a
 * failed parse leaves 0.
 */
#include "engine/LengthValue.h"

#include "engine/Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tvm {

namespace {

constexpr std::string_view kFootMark = "'";
constexpr std::string_view kInchMark = "\"";
// The first value past the int64 range. It is exact as a double, while the int64 maximum is not,
// hence the strict less-than tests before rounding.
constexpr double kInt64Bound = 9223372036854775808.0; // 2^63

// Negating in unsigned arithmetic also covers the int64 minimum, whose magnitude 2^63 has no
// signed counterpart.
std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Zero formats to empty text in the inch formats, and the empty check keeps it from ever becoming
// a lone minus.
std::string WithSign(bool negative, const std::string& text) {
    if (!negative || text.empty()) return text;
    std::string out;
    out.reserve(text.size() + 1);
    out.push_back('-');
    out.append(text);
    return out;
}

std::string Trimmed(std::string_view s) {
    return std::string(TrimControls(s));
}

// One pass from left to right, so inserted text is not searched again. `from` must not be empty:
// the start position would then stop advancing and the loop would not end.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t pos; (pos = s.find(from, start)) != std::string_view::npos; start = pos + from.size()) {
        out.append(s.substr(start, pos - start));
        out.append(to);
    }
    out.append(s.substr(start));
    return out;
}

// Unit words and primes become the foot and inch marks; the result is trimmed.
std::string NormalizeMarks(std::string_view s) {
    // Matching is case-sensitive and works on bare letters: "1ft 6in" becomes 1' 6", while "6inch"
    // becomes 6"ch and is refused later for not ending in the inch mark.
    std::string t = ReplaceAll(s, "ft", kFootMark);
    t = ReplaceAll(t, "\u2032", kFootMark);
    t = ReplaceAll(t, "in", kInchMark);
    t = ReplaceAll(t, "\u2033", kInchMark);
    return Trimmed(t);
}

// A bare number is inches.
void AppendInchMarkIfBare(std::string& t) {
    // "18.5" becomes 18.5" and "1' 6" becomes 1' 6", but "2'" stays as it is. Empty text becomes a
    // lone inch mark, which gives an inch part that is present but empty.
    if (t.find(kInchMark) == std::string::npos && (t.empty() || t.back() != kFootMark[0])) t += kInchMark;
}

// The feet text before the foot mark (empty without one) and the inch text
// before the closing inch mark (none when nothing follows the feet); false when
// an inch part does not end with the inch mark.
struct TFeetInchTexts {
    std::string Feet;
    std::optional<std::string> Inches;
};

// Splits at the first foot mark: 1' 6" gives Feet "1" and Inches "6". Without a foot mark the
// whole text is taken as the inch part.
bool SplitFeetInches(const std::string& t, TFeetInchTexts& texts) {
    std::string rest = t;
    if (const std::size_t mark = t.find(kFootMark); mark != std::string::npos) {
        texts.Feet = Trimmed(std::string_view(t).substr(0, mark));
        rest = Trimmed(std::string_view(t).substr(mark + 1));
    }
    // Inches stays unset here, which the callers tell apart from an inch text that is there but
    // empty.
    if (rest.empty()) return true;
    if (rest.back() != kInchMark[0]) return false;
    texts.Inches = Trimmed(std::string_view(rest).substr(0, rest.size() - 1));
    return true;
}

// Digits only, within the int64 range.
bool TryWhole(std::string_view s, std::int64_t& value) {
    if (s.empty()) return false;
    std::int64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return false;
        // Checked step by step, so a long run of digits is refused instead of wrapping. `value` is
        // written after the loop, so a failed call leaves the caller's number alone.
        if (__builtin_mul_overflow(v, 10, &v) || __builtin_add_overflow(v, c - '0', &v)) return false;
    }
    value = v;
    return true;
}

// Powers up to 10^18 are exact as doubles. An exponent outside 0 to 18 gives 0, so callers clamp
// or check it first.
double Pow10Double(std::int32_t p) {
    return static_cast<double>(Pow10Int64(p));
}

// The general text of `scaled` shows no decimal separator and no negative
// exponent ("1E-7"), so no digit is lost.
bool HasNoDecimals(double scaled, const TFormatSettings& settings) {
    // 12.5 at precision 1 scales to 125 and passes; at precision 0 it stays 12.5, shows the
    // separator and is refused.
    const std::string text = FloatToStrGeneral(scaled, settings);
    if (text.find("E-") != std::string::npos) return false;
    // Searching for an empty separator would match at position 0 and refuse every number, so that
    // case is tested first.
    return settings.DecimalSeparator.empty() || text.find(settings.DecimalSeparator) == std::string::npos;
}

bool Fail(std::int64_t& value) {
    value = 0;
    return false;
}

// `settings` matters to ftDecimals alone; the inch parsers read their numbers with fixed rules.
bool TryParse64(std::string_view s, TLengthFormat format, std::int32_t precision,
                const TFormatSettings& settings, std::int64_t& value, bool negativeOK) {
    const std::string_view t = TrimControls(s);
    switch (format) {
    case ftDecimals:
        return TryStrToDecimalsValue(t, precision, settings, value, negativeOK);
    case ftFeetDecimalInches:
        return TryStrToFeetDecimalInches(t, precision, value, negativeOK);
    // Both fractional formats share one parser, so feet are accepted in ftFractionalInches too,
    // and either format may omit them.
    case ftFractionalInches:
    case ftFeetFractionalInches:
        return TryStrToFractionalInches(t, precision, value, negativeOK);
    }
    return Fail(value);
}

} // namespace

std::int64_t Pow10Int64(std::int32_t p) {
    // 10^18 is the largest power of ten that fits in int64.
    if (p < 0 || p > 18) return 0;
    std::int64_t r = 1;
    for (std::int32_t i = 0; i < p; ++i)
        r *= 10;
    return r;
}

bool IsInchDenominator(std::int64_t d) {
    // 1 is not in the list, so parsing fractional inches with denominator 1 fails although
    // formatting accepts it.
    return d == 2 || d == 4 || d == 8 || d == 16 || d == 32 || d == 64 || d == 128;
}

// ---- Formatting ----

std::string LengthValueToStr(std::int64_t value, TLengthFormat format, std::int32_t precision,
                             const TFormatSettings& settings, std::string_view floatFormat) {
    switch (format) {
    case ftDecimals: {
        // The clamp keeps the divisor between 1 and 10^18; an unclamped precision of 19 would
        // divide by 0.
        const std::int32_t p = std::clamp(precision, 0, 18);
        return FormatFloat(floatFormat, static_cast<double>(value) / Pow10Double(p), settings);
    }
    case ftFeetDecimalInches:
        return FeetDecimalInchesToStr(value, precision);
    case ftFractionalInches:
        return FractionalInchesToStr(value, precision);
    case ftFeetFractionalInches:
        return FeetFractionalInchesToStr(value, precision);
    }
    return {};
}

std::string FeetDecimalInchesToStr(std::int64_t value, std::int32_t precision) {
    // At precision 18 a foot is 1.2 * 10^19 units, which fits in uint64 but not in int64, so the
    // whole split is done unsigned. Example: -1850 at precision 2 has unit 100 and foot 1200,
    // giving 1 foot and 650 units, written -1' 6.5".
    const std::uint64_t unit = static_cast<std::uint64_t>(Pow10Int64(std::clamp(precision, 0, 18)));
    const std::uint64_t foot = 12 * unit;
    const std::uint64_t mag = Magnitude(value);
    const std::uint64_t feet = mag / foot;
    const std::uint64_t rest = mag % foot;
    std::string out;
    if (feet > 0) out = std::to_string(feet) + std::string(kFootMark);
    if (rest != 0) {
        if (feet > 0) out += ' ';
        // Invariant settings keep '.' as the separator, which is what TryStrToFeetDecimalInches
        // reads.
        out += FloatToStrGeneral(static_cast<double>(rest) / static_cast<double>(unit),
                                 InvariantFormatSettings());
        out += kInchMark;
    }
    return WithSign(value < 0, out);
}

namespace {

// Reduces to lowest terms: 4/16 has divisor 4 and becomes 1/4". Callers pass a numerator above 0
// and below the denominator.
std::string FractionText(std::uint64_t numerator, std::uint64_t denominator) {
    const std::uint64_t g = static_cast<std::uint64_t>(
        GreatestCommonDivisor(static_cast<std::int64_t>(denominator), static_cast<std::int64_t>(numerator)));
    return std::to_string(numerator / g) + "/" + std::to_string(denominator / g) + std::string(kInchMark);
}

} // namespace

// -19 with denominator 8 splits into 2 whole inches and 3 eighths, written -2-3/8". The inch mark
// follows the fraction if there is one, else the whole number.
std::string FractionalInchesToStr(std::int64_t value, std::int32_t denominator) {
    // A denominator of 0 or less counts as 1, which avoids dividing by zero and reads the value as
    // whole inches.
    const std::uint64_t d = denominator > 0 ? static_cast<std::uint64_t>(denominator) : 1;
    const std::uint64_t mag = Magnitude(value);
    const std::uint64_t whole = mag / d;
    const std::uint64_t rest = mag % d;
    std::string out;
    if (whole > 0) {
        out = std::to_string(whole);
        if (rest == 0) out += kInchMark;
    }
    if (rest > 0) {
        if (whole > 0) out += '-';
        out += FractionText(rest, d);
    }
    return WithSign(value < 0, out);
}

// 314 with denominator 8: a foot is 96 units, so 3 feet and 26 units remain, which are 3 inches
// and 2 eighths, written 3' 3-1/4".
std::string FeetFractionalInchesToStr(std::int64_t value, std::int32_t denominator) {
    const std::uint64_t d = denominator > 0 ? static_cast<std::uint64_t>(denominator) : 1;
    const std::uint64_t mag = Magnitude(value);
    const std::uint64_t feet = mag / (12 * d);
    const std::uint64_t inchUnits = mag % (12 * d);
    const std::uint64_t whole = inchUnits / d;
    const std::uint64_t rest = inchUnits % d;
    std::string out;
    if (feet > 0) out = std::to_string(feet) + std::string(kFootMark);
    if (whole > 0) {
        out += ' ' + std::to_string(whole);
        if (rest == 0) out += kInchMark;
    }
    if (rest > 0) {
        // A blank parts the fraction from the feet, a dash parts it from whole inches.
        out += whole == 0 ? ' ' : '-';
        out += FractionText(rest, d);
    }
    // The inch parts are added with a leading blank whether or not feet came before; without feet
    // it is dropped here, ahead of the sign.
    if (!out.empty() && out.front() == ' ') out.erase(0, 1);
    return WithSign(value < 0, out);
}

// ---- Parsing ----

bool TryStrToLengthValue64Fmt(std::string_view s, TLengthFormat format, std::int32_t precision,
                              const TFormatSettings& settings, std::int64_t& value, bool negativeOK) {
    // Exceptions from the parsers or from allocation become an ordinary failure, and Fail clears
    // whatever had been stored.
    try {
        if (TryParse64(s, format, precision, settings, value, negativeOK)) return true;
    } catch (...) {
    }
    return Fail(value);
}

bool TryStrToLengthValueFmt(std::string_view s, TLengthFormat format, std::int32_t precision,
                            const TFormatSettings& settings, std::int32_t& value, bool negativeOK) {
    // Parsing runs in 64 bits and is narrowed after the range check, so a large length fails
    // rather than wrapping to a plausible small one.
    std::int64_t v = 0;
    value = 0;
    if (!TryStrToLengthValue64Fmt(s, format, precision, settings, v, negativeOK)) return false;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool TryStrToLengthValue(std::string_view s, TLengthFormat format, std::int32_t precision,
                         std::int32_t& value, bool negativeOK) {
    return TryStrToLengthValueFmt(s, format, precision, GlobalFormatSettings(), value, negativeOK);
}

bool TryStrToLengthValue64(std::string_view s, TLengthFormat format, std::int32_t precision,
                           std::int64_t& value, bool negativeOK) {
    return TryStrToLengthValue64Fmt(s, format, precision, GlobalFormatSettings(), value, negativeOK);
}

std::int32_t StrToLengthValueDefFmt(std::string_view s, TLengthFormat format, std::int32_t precision,
                                    std::int32_t defaultValue, const TFormatSettings& settings,
                                    bool negativeOK) {
    std::int32_t v = 0;
    // Success decides, not the number: a parsed 0 is returned as 0, while malformed text, overflow
    // or a refused minus sign gives the default.
    return TryStrToLengthValueFmt(s, format, precision, settings, v, negativeOK) ? v : defaultValue;
}

std::int32_t StrToLengthValueDef(std::string_view s, TLengthFormat format, std::int32_t precision,
                                 std::int32_t defaultValue, bool negativeOK) {
    return StrToLengthValueDefFmt(s, format, precision, defaultValue, GlobalFormatSettings(), negativeOK);
}

bool TryStrToDecimalsValue(std::string_view s, std::int32_t precision, const TFormatSettings& settings,
                           std::int64_t& value, bool negativeOK) {
    value = 0;
    // Outside this range the power of ten is 0, and every input would scale to 0.
    if (precision < 0 || precision > 18) return false;
    double parsed = 0.0;
    if (!TryStrToFloat(TrimControls(s), parsed, settings)) return false;
    const double scaled = parsed * Pow10Double(precision);
    if (!HasNoDecimals(scaled, settings)) return false;
    // Negative zero does not compare below 0, so it passes even where negatives are refused.
    if (!negativeOK && scaled < 0) return false;
    // Written as a negated less-than so that NaN is refused as well as anything at or beyond 2^63.
    if (!(std::fabs(scaled) < kInt64Bound)) return false;
    value = RoundHalfEvenToInt64(scaled);
    return true;
}

bool TryStrToFeetDecimalInches(std::string_view s, std::int32_t precision, std::int64_t& value,
                               bool negativeOK) {
    value = 0;
    if (precision < 0 || precision > 18) return false;
    const TFormatSettings& invariant = InvariantFormatSettings();
    std::string t = NormalizeMarks(s);
    AppendInchMarkIfBare(t);

    TFeetInchTexts texts;
    if (!SplitFeetInches(t, texts)) return false;
    double feet = 0.0;
    if (!texts.Feet.empty() && !TryStrToFloat(texts.Feet, feet, invariant)) return false;
    // "0'" alone is refused, while "0" passes because a bare number is read as inches.
    if (!texts.Inches && feet == 0.0) return false;
    double inches = 0.0;
    if (texts.Inches) {
        if (!TryStrToFloat(*texts.Inches, inches, invariant)) return false;
        // The precision limit applies to the inch text alone; decimal feet are rounded with the
        // total, so 1.55' at precision 0 is 18.6 inches and gives 19.
        if (!HasNoDecimals(inches * Pow10Double(precision), invariant)) return false;
    }
    // A minus on either part makes the whole length negative. Magnitudes are added, so -1' 6" is
    // -18 inches and not -12 + 6.
    const bool negative = feet < 0 || inches < 0;
    if (negative && !negativeOK) return false;
    const double total = (std::fabs(feet) * 12.0 + std::fabs(inches)) * Pow10Double(precision);
    if (!(total < kInt64Bound)) return false;
    const std::int64_t v = RoundHalfEvenToInt64(total);
    // The total is below 2^63 and not negative, so the negation cannot overflow.
    value = negative ? -v : v;
    return true;
}

bool TryStrToFractionalInches(std::string_view s, std::int32_t denominator, std::int64_t& value,
                              bool negativeOK) {
    value = 0;
    if (!IsInchDenominator(denominator)) return false;
    std::string t = NormalizeMarks(s);
    bool negative = false;
    // The sign is removed before splitting because a later dash separates whole inches from the
    // fraction, and TryWhole accepts no sign.
    if (!t.empty() && t.front() == '-') {
        negative = true;
        t.erase(0, 1);
    }
    AppendInchMarkIfBare(t);

    TFeetInchTexts texts;
    if (!SplitFeetInches(t, texts)) return false;
    std::int64_t feet = 0;
    if (!texts.Feet.empty() && !TryWhole(texts.Feet, feet)) return false;
    if (!texts.Inches && feet == 0) return false;

    std::int64_t inches = 0;
    std::int64_t fraction = 0;
    if (texts.Inches) {
        const std::string& inchText = *texts.Inches;
        // On failure `inches` is still 0, so "3/4" goes on to the fraction code with no whole
        // part.
        if (!TryWhole(inchText, inches)) {
            std::string_view r = inchText;
            bool haveWhole = false;
            // "3-1/4" gives whole 3 and leaves "1/4". With nothing before the dash, as in 2'-3/4",
            // the dash merely joins feet and inches and is skipped.
            if (const std::size_t dash = r.find('-'); dash != std::string_view::npos) {
                const std::string_view wholeText = TrimControls(r.substr(0, dash));
                if (!wholeText.empty()) {
                    if (!TryWhole(wholeText, inches)) return false;
                    haveWhole = true;
                }
                r = r.substr(dash + 1);
            }
            const std::size_t slash = r.find('/');
            if (slash == std::string_view::npos) return false;
            std::string_view numText = TrimControls(r.substr(0, slash));
            // Without a whole number before a dash, a blank may separate it: "1 1/2" has "1 1"
            // before the slash, which gives whole 1 and numerator 1.
            if (!haveWhole) {
                if (const std::size_t blank = numText.find(' '); blank != std::string_view::npos) {
                    const std::string_view wholeText = TrimControls(numText.substr(0, blank));
                    if (!wholeText.empty() && !TryWhole(wholeText, inches)) return false;
                    numText = TrimControls(numText.substr(blank));
                }
            }
            if (!numText.empty()) {
                std::int64_t numerator = 0;
                std::int64_t textDenominator = 0;
                if (!TryWhole(numText, numerator)) return false;
                // The written denominator may differ from the requested one but must be in the
                // list, which also rules out dividing by zero below.
                if (!TryWhole(TrimControls(r.substr(slash + 1)), textDenominator) ||
                    !IsInchDenominator(textDenominator))
                    return false;
                // The fraction must be a whole number of 1/denominator inch.
                std::int64_t scaled = 0;
                if (__builtin_mul_overflow(numerator, std::int64_t{denominator}, &scaled)) return false;
                // 3/4 at denominator 16 gives 48, divisible by 4, so 12 units. 3/32 gives 48
                // again, which 32 does not divide, so it is refused.
                if (scaled % textDenominator != 0) return false;
                fraction = scaled / textDenominator;
            }
        }
    }

    std::int64_t v = 0;
    std::int64_t part = 0;
    // 2' 3-1/4" at denominator 8 adds 2 * 96, 3 * 8 and 2, giving 218. Overflow in any of the
    // steps fails the parse.
    if (__builtin_mul_overflow(feet, std::int64_t{12} * denominator, &v)) return false;
    if (__builtin_mul_overflow(inches, std::int64_t{denominator}, &part) ||
        __builtin_add_overflow(v, part, &v) || __builtin_add_overflow(v, fraction, &v))
        return false;
    if (negative) v = -v;
    if (v < 0 && !negativeOK) return false;
    value = v;
    return true;
}

// ---- Helpers ----

std::int64_t GreatestCommonDivisor(std::int64_t a, std::int64_t b) {
    if (a < b) std::swap(a, b);
    // Stops before the loop when the smaller argument is 0 or negative, so the remainder is taken
    // of positive numbers.
    if (b <= 0) return a;
    while (b != 0) {
        const std::int64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

std::int64_t LeastCommonMultiple(std::int64_t a, std::int64_t b) {
    const std::int64_t g = GreatestCommonDivisor(a, b);
    // Two zeros have divisor 0, and the division below needs a nonzero one.
    if (g == 0) return 0;
    std::int64_t result = 0;
    // Dividing before multiplying keeps the intermediate small: 4 and 6 have divisor 2, so 6 * 2
    // gives 12.
    if (__builtin_mul_overflow(b, a / g, &result))
        return ((a < 0) != (b < 0)) ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max();
    return result;
}

void AddStringArray(std::vector<std::string>& strings, std::span<const std::string> items) {
    // `items` must not view `strings` itself, since a vector cannot insert a range of its own
    // elements.
    strings.insert(strings.end(), items.begin(), items.end());
}

// Items are not escaped, so one containing the separator cannot be split back out. No items and a
// single empty item both give empty text.
std::string JoinStringArray(std::span<const std::string> items, char separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.push_back(separator);
        out += items[i];
    }
    return out;
}

std::uint32_t SumCardinals(std::span<const std::uint32_t> values) {
    // The check follows each addition, so a wrapped total never reaches the caller; an empty list
    // gives 0.
    std::uint32_t sum = 0;
    for (const std::uint32_t v : values)
        if (__builtin_add_overflow(sum, v, &sum)) throw std::overflow_error("Integer overflow");
    return sum;
}

std::string TrimSpaces(std::string_view s) {
    constexpr std::string_view kIdeographic = "\u3000";
    // One character per turn, so blanks and ideographic spaces may be mixed in any order. The wide
    // space is matched as a full byte sequence, so no character is cut in half.
    for (;;) {
        if (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        else if (s.starts_with(kIdeographic))
            s.remove_prefix(kIdeographic.size());
        else
            break;
    }
    for (;;) {
        if (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        else if (s.ends_with(kIdeographic))
            s.remove_suffix(kIdeographic.size());
        else
            break;
    }
    return std::string(s);
}

} // namespace tvm
