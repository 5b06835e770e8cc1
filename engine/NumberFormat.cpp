/*
 * Turns doubles into text and back by working on decimal digit strings. ToDecimal reduces a value
 * to a TDecimal, RoundAt does all further rounding on it, and IntegerDigits and FractionDigits cut
 * it into the two digit runs that the writers join with the given separators. FormatFloat splits
 * its pattern into sections, picks one by sign and by whether the rounded value is zero, measures
 * it with ScanSection and fills it in with ApplySection. The parser goes the other way, rebuilding
 * the input as plain ASCII for from_chars. The only shared mutable state is the global settings,
 * kept under a mutex.
 */
#include "engine/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

namespace tvm {

namespace {

// At 15 digits binary noise drops out: 0.1 + 0.2 is stored as 0.30000000000000004 but reduces to
// the single digit 3.
constexpr int kSignificantDigits = 15;

// |value| = 0.Digits x 10^Point; Digits has no leading or trailing zeros; empty is zero.
struct TDecimal {
    // 123.45 is "12345" with Point 3, and 0.00123 is "123" with Point -2.
    std::string Digits;
    int Point = 0;
    bool Negative = false;
    bool IsZero() const { return Digits.empty(); }
};

void StripTrailingZeros(TDecimal& d) {
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    // Zero gets a single form, but Negative may stay set, so writers test IsZero before they put a
    // minus.
    if (d.Digits.empty()) d.Point = 0;
}

// The value reduced to `significant` (1..17) correctly rounded decimal digits.
TDecimal ToDecimal(double value, int significant = kSignificantDigits) {
    TDecimal d;
    d.Negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0.0) return d;
    char buf[64];
    // Scientific form has one digit before the point, hence significant - 1 decimals. 1234.5
    // becomes "1.23450000000000e+03": the digits before the 'e' are collected without the point,
    // and exponent 3 plus 1 gives Point 4, because Digits stand behind "0.".
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.Digits.push_back(text[i]);
    d.Point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding the dropped ones halves to even.
void RoundAt(TDecimal& d, int keep) {
    if (d.IsZero() || keep >= static_cast<int>(d.Digits.size())) return;
    // The cut lies at least one place left of the first digit, so the value is under half a unit:
    // 0.00123 to one decimal has keep = -2 + 1 = -1 and becomes zero.
    if (keep < 0) {
        d.Digits.clear();
        d.Point = 0;
        return;
    }
    const std::size_t k = static_cast<std::size_t>(keep);
    const char first = d.Digits[k];
    // A dropped 5 is an exact half only when nothing follows it. Thus 1.5 goes to 2 and 2.5 stays
    // at 2 when no decimals are kept; with k = 0 the digit before counts as even, so 0.5 becomes
    // zero and 0.6 becomes 1.
    const bool restNonZero = k + 1 < d.Digits.size(); // trailing zeros are stripped
    const bool lastOdd = k > 0 && ((d.Digits[k - 1] - '0') % 2 == 1);
    const bool up = first > '5' || (first == '5' && (restNonZero || lastOdd));
    d.Digits.resize(k);
    if (up) {
        std::size_t i = k;
        // The carry runs left over nines. 9.96 to one decimal keeps "99", turns it into "00",
        // gains a leading 1 and Point 2, and after stripping is "1" with Point 2, which is 10.
        while (i > 0 && d.Digits[i - 1] == '9') {
            d.Digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Point;
        } else {
            ++d.Digits[i - 1];
        }
    }
    StripTrailingZeros(d);
}

void RoundToDecimals(TDecimal& d, int decimals) {
    // Point counts the integer digits, so 123.456 to two decimals keeps 3 + 2 = 5 digits.
    if (!d.IsZero()) RoundAt(d, d.Point + decimals);
}

std::string IntegerDigits(const TDecimal& d) {
    // Values below 1 give an empty text, not "0"; callers add the zeros they need.
    if (d.Point <= 0) return {};
    const std::size_t n = static_cast<std::size_t>(d.Point);
    std::string s = d.Digits.substr(0, std::min(n, d.Digits.size()));
    // Puts back the zeros stripped from whole numbers: 1200 is held as "12" with Point 4.
    s.append(n - s.size(), '0');
    return s;
}

std::string FractionDigits(const TDecimal& d) {
    if (d.IsZero()) return {};
    if (d.Point >= 0) {
        const std::size_t n = static_cast<std::size_t>(d.Point);
        return n < d.Digits.size() ? d.Digits.substr(n) : std::string{};
    }
    // A negative Point is the number of zeros right after the separator: "123" with Point -2 gives
    // "00123".
    return std::string(static_cast<std::size_t>(-d.Point), '0') + d.Digits;
}

std::string GroupThousands(const std::string& digits, const std::string& separator) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[i]);
        // A separator follows a digit when a nonzero multiple of three digits remains, so
        // "1234567" is cut after the 1 and the 4.
        if ((n - 1 - i) % 3 == 0 && i + 1 < n) out += separator;
    }
    return out;
}

std::string ExponentText(int exponent, bool signAlways, int minDigits, char mark) {
    std::string out(1, mark);
    if (exponent < 0)
        out.push_back('-');
    else if (signAlways)
        out.push_back('+');
    std::string digits = std::to_string(std::abs(exponent));
    // minDigits is only a lower bound: exponent 5 with two digits gives "05", while 100 stays
    // whole.
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return out + digits;
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// ---- Pattern sections ----

std::vector<std::string_view> SplitSections(std::string_view pattern) {
    // Semicolons inside quotes do not split. The result has at least one section, possibly empty,
    // and an unclosed quote extends to the end of the pattern.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

// Index of the quote closing the one at i (or the end).
std::size_t QuoteEnd(std::string_view s, std::size_t i) {
    const std::size_t close = s.find(s[i], i + 1);
    // Returning the size for an unclosed quote makes the scanning loops stop after their next
    // increment.
    return close == std::string_view::npos ? s.size() : close;
}

// Copies the quoted text starting at i; returns the index of its closing quote.
std::size_t AppendQuoted(std::string_view s, std::size_t i, std::string& out) {
    const std::size_t end = QuoteEnd(s, i);
    out.append(s.substr(i + 1, end - i - 1));
    return end;
}

bool IsExponentAt(std::string_view s, std::size_t i) {
    // An E without a sign after it is ordinary literal text.
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Digit places counted in one section. "#,#00.0#" gives IntPlaces 4, MinInt 2, DecPlaces 2, MinDec
// 1 and Thousands set.
struct TSectionLayout {
    int IntPlaces = 0;
    int MinInt = 0;
    int DecPlaces = 0;
    int MinDec = 0;
    bool Thousands = false;
    bool Scientific = false;
};

TSectionLayout ScanSection(std::string_view s) {
    TSectionLayout l;
    int firstIntZero = -1;
    bool point = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            i = QuoteEnd(s, i);
        } else if (c == '0' || c == '#') {
            if (!point) {
                // Each integer place from the first '0' rightwards must be filled, so "0#" needs
                // two digits just as "00" does.
                if (c == '0' && firstIntZero < 0) firstIntZero = l.IntPlaces;
                ++l.IntPlaces;
            } else {
                ++l.DecPlaces;
                // The last '0' decides here, so "0.#0" needs two decimals.
                if (c == '0') l.MinDec = l.DecPlaces;
            }
        } else if (c == '.') {
            point = true;
        } else if (c == ',') {
            l.Thousands = true;
        } else if (IsExponentAt(s, i)) {
            l.Scientific = true;
            break; // digits after the mark belong to the exponent
        }
    }
    l.MinInt = firstIntZero < 0 ? 0 : l.IntPlaces - firstIntZero;
    return l;
}

// Writes one section for |value| given as decimal digits (already chosen section).
std::string ApplySection(std::string_view s, const TSectionLayout& l, TDecimal d,
                         const TFormatSettings& settings) {
    std::string intStr;
    std::string fracStr;
    int exponent = 0;
    if (l.Scientific) {
        if (!d.IsZero()) {
            // Rounding must come before the exponent is taken, since a carry can move Point. 9.999
            // in "0.00E+00" rounds to "1" with Point 2, so the exponent is 1 and the text
            // "1.00E+01".
            RoundAt(d, std::max(l.IntPlaces + l.DecPlaces, 1));
            exponent = d.Point - l.IntPlaces;
            d.Point = l.IntPlaces;
        }
        intStr = IntegerDigits(d);
        if (d.IsZero()) intStr.assign(static_cast<std::size_t>(l.MinInt), '0');
        fracStr = FractionDigits(d);
    } else {
        intStr = IntegerDigits(d);
        fracStr = FractionDigits(d);
        // This is where 0.5 gets its leading zero in "0.0"; in "#.0" MinInt is 0 and the text is
        // ".5".
        if (static_cast<int>(intStr.size()) < l.MinInt)
            intStr.insert(0, static_cast<std::size_t>(l.MinInt) - intStr.size(), '0');
    }
    if (static_cast<int>(fracStr.size()) < l.MinDec)
        fracStr.append(static_cast<std::size_t>(l.MinDec) - fracStr.size(), '0');

    const int len = static_cast<int>(intStr.size());
    const bool group = l.Thousands && !l.Scientific;
    std::string out;
    auto emitIntDigit = [&](int i) {
        out.push_back(intStr[static_cast<std::size_t>(i)]);
        if (group && (len - 1 - i) % 3 == 0 && i + 1 < len) out += settings.ThousandSeparator;
    };
    bool excessDone = false;
    // Integer digits beyond the number of places are written once, just before the first place,
    // point or exponent mark, so no leading digits are lost. 12345 in "0-00" has two excess digits
    // and gives "123-45".
    auto emitExcess = [&]() {
        if (excessDone) return;
        excessDone = true;
        for (int i = 0; i < len - l.IntPlaces; ++i)
            emitIntDigit(i);
    };
    int intIndex = 0;
    int decIndex = 0;
    bool point = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            i = AppendQuoted(s, i, out);
        } else if (c == '0' || c == '#') {
            if (!point) {
                emitExcess();
                // Negative while there are more places than digits, in which case the place writes
                // nothing: 7 in "###" gives indexes -2, -1 and 0.
                const int digit = intIndex - (l.IntPlaces - len);
                if (digit >= 0) emitIntDigit(digit);
                ++intIndex;
            } else {
                if (decIndex < static_cast<int>(fracStr.size()))
                    out.push_back(fracStr[static_cast<std::size_t>(decIndex)]);
                ++decIndex;
            }
        } else if (c == '.') {
            if (!point) {
                // Needed for patterns such as ".00", which have no integer place: 12.5 still gives
                // "12.50".
                emitExcess();
                point = true;
                // fracStr is already padded to MinDec, so 3 in "0.###" has no separator while 3 in
                // "0.0" has one.
                if (!fracStr.empty()) out += settings.DecimalSeparator;
            }
        } else if (c == ',') {
            // thousands separators are placed by the digits
        } else if (l.Scientific && IsExponentAt(s, i)) {
            emitExcess();
            const bool signAlways = s[i + 1] == '+';
            std::size_t j = i + 2;
            int zeros = 0;
            // The zeros set the least exponent width; a fifth zero falls into the literal rest.
            while (j < s.size() && s[j] == '0' && zeros < 4) {
                ++zeros;
                ++j;
            }
            out += ExponentText(exponent, signAlways, zeros, c);
            i = j - 1;
            // the rest of the section is literal text
            for (std::size_t k = j; k < s.size(); ++k) {
                const char r = s[k];
                if (r == '\'' || r == '"')
                    k = AppendQuoted(s, k, out);
                else
                    out.push_back(r);
            }
            break;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Takes its own copy of the number, so the caller still holds the unrounded digits if another
// section is chosen. Scientific sections never round a nonzero value to zero, because the exponent
// follows it.
bool RoundsToZero(const TSectionLayout& l, TDecimal d) {
    if (d.IsZero()) return true;
    if (l.Scientific) return false;
    RoundToDecimals(d, l.DecPlaces);
    return d.IsZero();
}

// Guards gSettings; the getter returns a copy, so no caller holds its strings outside the lock.
std::mutex gSettingsMutex;
TFormatSettings gSettings;

} // namespace

const TFormatSettings& InvariantFormatSettings() {
    static const TFormatSettings invariant{".", ","};
    return invariant;
}

TFormatSettings GlobalFormatSettings() {
    std::lock_guard lock(gSettingsMutex);
    return gSettings;
}

void SetGlobalFormatSettings(const TFormatSettings& settings) {
    std::lock_guard lock(gSettingsMutex);
    gSettings = settings;
}

std::string FormatFloat(std::string_view pattern, double value, const TFormatSettings& settings) {
    if (pattern.empty() || !std::isfinite(value)) return FloatToStrGeneral(value, settings);
    std::vector<std::string_view> sections = SplitSections(pattern);
    if (sections.size() > 3) sections.resize(3);
    auto usable = [&](std::size_t i) { return i < sections.size() && !sections[i].empty(); };

    TDecimal d = ToDecimal(value);
    // From here the sign lives in the section choice or in minus. A negative section supplies its
    // own marks: -5 in "0;(0)" gives "(5)".
    d.Negative = false;
    std::size_t index = 0;
    bool minus = false;
    if (value < 0) {
        if (usable(1))
            index = 1;
        else
            minus = true;
    } else if (value == 0 && usable(2)) {
        index = 2;
    }
    TSectionLayout layout = ScanSection(sections[index]);
    // A value that shows as zero loses the added minus, so -0.001 in "0.00" gives "0.00". With a
    // zero section it moves there, otherwise the chosen section stays.
    if (value != 0 && RoundsToZero(layout, d)) {
        minus = false;
        if (usable(2)) {
            index = 2;
            layout = ScanSection(sections[index]);
            // The zero section may show more decimals than the one tested: 0.2 in "0;;0.000" must
            // give "0.000", not "0.200".
            d = TDecimal{};
        }
    }
    // Scientific sections are rounded by significant digits in ApplySection instead.
    if (!layout.Scientific) RoundToDecimals(d, layout.DecPlaces);
    std::string text = ApplySection(sections[index], layout, d, settings);
    if (!minus) return text;
    std::string out = "-";
    out.append(text);
    return out;
}

std::string FloatToStrGeneral(double value, const TFormatSettings& settings, int precision) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    precision = std::clamp(precision, 1, kSignificantDigits);
    TDecimal d = ToDecimal(value);
    RoundAt(d, precision);
    // Covers negative zero too, which gets no sign.
    if (d.IsZero()) return "0";
    std::string out = d.Negative ? "-" : "";
    // Tested after rounding, so 999.9 at precision 3 has Point 4 and gives "1E3". At the low end
    // 0.00001 has Point -4 and stays in plain form, while 0.000001 gives "1E-6".
    if (d.Point > precision || d.Point < -4) {
        out.push_back(d.Digits[0]);
        if (d.Digits.size() > 1) out += settings.DecimalSeparator + d.Digits.substr(1);
        return out + ExponentText(d.Point - 1, false, 0, 'E');
    }
    const std::string intStr = IntegerDigits(d);
    out += intStr.empty() ? "0" : intStr;
    const std::string frac = FractionDigits(d);
    if (!frac.empty()) out += settings.DecimalSeparator + frac;
    return out;
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    precision = std::clamp(precision, 1, kSignificantDigits);
    digits = std::clamp(digits, 0, 18);
    TDecimal d = ToDecimal(value);
    if (format == ffGeneral) return FloatToStrGeneral(value, settings, precision);
    if (format == ffExponent) {
        RoundAt(d, precision);
        std::string mantissa = d.IsZero() ? std::string("0") : d.Digits;
        // Stripped zeros are put back up to the precision. 1234.5 with precision 4 and two
        // exponent digits gives "1.234E+03", the half going to the even 4.
        mantissa.append(
            static_cast<std::size_t>(precision) - std::min<std::size_t>(mantissa.size(), precision), '0');
        std::string out = d.Negative && !d.IsZero() ? "-" : "";
        out.push_back(mantissa[0]);
        if (mantissa.size() > 1) out += settings.DecimalSeparator + mantissa.substr(1);
        return out + ExponentText(d.IsZero() ? 0 : d.Point - 1, true, digits, 'E');
    }
    // ffFixed and ffNumber: one rounding to the tighter of both limits.
    if (!d.IsZero()) {
        const int point = d.Point;
        // Rounding twice could drift: 1.349 to three digits is 1.35 and then 1.4 at one decimal,
        // whereas one step gives 1.3. With precision 5 and two decimals, 1234.567 keeps min(5, 4 +
        // 2) = 5 digits and is written "1234.60".
        RoundAt(d, std::min(precision, point + digits));
        // Checked on the rounded Point, because a carry can add an integer digit: 999.9 at
        // precision 3 switches to "1.00E+3".
        if (d.Point > precision) return FloatToStrF(value, ffExponent, precision, 0, settings);
    }
    std::string intStr = d.Point > 0 ? IntegerDigits(d) : std::string(1, '0');
    if (format == ffNumber) intStr = GroupThousands(intStr, settings.ThousandSeparator);
    std::string frac = FractionDigits(d);
    // Only pads, as the rounding above left at most this many decimals.
    frac.resize(static_cast<std::size_t>(digits), '0');
    std::string out = d.Negative && !d.IsZero() ? "-" : "";
    out += intStr;
    if (digits > 0) out += settings.DecimalSeparator + frac;
    return out;
}

bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings) {
    // A failed parse leaves 0.0 in value, not the caller's earlier content.
    value = 0.0;
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    while (end > i && text[end - 1] == ' ')
        --end;
    // from_chars knows only '.' as separator and takes no leading '+', so the text is rebuilt in
    // that form, whatever the settings say.
    std::string ascii;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') ascii.push_back('-');
        ++i;
    }
    int digitCount = 0;
    auto readDigits = [&]() {
        while (i < end && text[i] >= '0' && text[i] <= '9') {
            ascii.push_back(text[i++]);
            ++digitCount;
        }
    };
    readDigits();
    const std::string& sep = settings.DecimalSeparator;
    if (!sep.empty() && text.substr(i, sep.size()) == sep) {
        ascii.push_back('.');
        i += sep.size();
        readDigits();
    }
    // Digits on one side of the separator are enough: ".5" and "5." pass with a '.' separator, but
    // "." alone does not.
    if (digitCount == 0) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ascii.push_back('e');
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) ascii.push_back(text[i++]);
        // digitCount is shared with the mantissa, so comparing with the earlier count shows
        // whether the exponent has a digit; "1e+" is refused.
        const int before = digitCount;
        readDigits();
        if (digitCount == before) return false;
    }
    // Leftovers such as a thousands separator or an inner blank end up here.
    if (i != end) return false;
    double parsed = 0.0;
    const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
    // Values outside the double range, such as "1e999", come back with an error code and are
    // refused.
    if (res.ec != std::errc{} || res.ptr != ascii.data() + ascii.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

} // namespace tvm
