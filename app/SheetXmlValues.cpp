#include "app/SheetXmlValues.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tvm {
namespace {

struct TColorIdent {
    std::uint32_t Value;
    const char* Name;
};

constexpr std::uint32_t SysColor(std::uint32_t index) {
    return 0xFF000000u | index;
}

// Standard colours, then the system colours by their index.
constexpr std::array<TColorIdent, 52> ColorIdents = {{
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
    {SysColor(0), "clScrollBar"},
    {SysColor(1), "clBackground"},
    {SysColor(2), "clActiveCaption"},
    {SysColor(3), "clInactiveCaption"},
    {SysColor(4), "clMenu"},
    {SysColor(5), "clWindow"},
    {SysColor(6), "clWindowFrame"},
    {SysColor(7), "clMenuText"},
    {SysColor(8), "clWindowText"},
    {SysColor(9), "clCaptionText"},
    {SysColor(10), "clActiveBorder"},
    {SysColor(11), "clInactiveBorder"},
    {SysColor(12), "clAppWorkSpace"},
    {SysColor(13), "clHighlight"},
    {SysColor(14), "clHighlightText"},
    {SysColor(15), "clBtnFace"},
    {SysColor(16), "clBtnShadow"},
    {SysColor(17), "clGrayText"},
    {SysColor(18), "clBtnText"},
    {SysColor(19), "clInactiveCaptionText"},
    {SysColor(20), "clBtnHighlight"},
    {SysColor(21), "cl3DDkShadow"},
    {SysColor(22), "cl3DLight"},
    {SysColor(23), "clInfoText"},
    {SysColor(24), "clInfoBk"},
    {SysColor(26), "clHotLight"},
    {SysColor(27), "clGradientActiveCaption"},
    {SysColor(28), "clGradientInactiveCaption"},
    {SysColor(29), "clMenuHighlight"},
    {SysColor(30), "clMenuBar"},
}};

std::string_view TrimLeadingBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    return s;
}

// Decimal with an optional sign, or "$" / "0x" hexadecimal of up to 16 digits (two's complement).
std::optional<std::int64_t> ParseInteger(std::string_view s, bool hex32) {
    s = TrimLeadingBlanks(s);
    if (s.empty()) return std::nullopt;
    bool negative = false;
    if (s.front() == '-' || s.front() == '+') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (base == 16) {
        // Hexadecimal texts give the bit pattern: "$FFFFFFFF" is -1 as a 32-bit value.
        if (hex32) {
            if (magnitude > 0xFFFFFFFFull) return std::nullopt;
            const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
            return negative ? -static_cast<std::int64_t>(v) : v;
        }
        return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    }
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return std::nullopt;
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

// A decimal number with '.' (blanks around it, optional sign and exponent); no infinities or NaN.
std::optional<double> ParseDecimal(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const std::string_view digits = !s.empty() && s.front() == '-' ? s.substr(1) : s;
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

std::string ColorToIdentText(TColor color) {
    const auto v = static_cast<std::uint32_t>(color);
    for (const TColorIdent& c : ColorIdents)
        if (c.Value == v) return c.Name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", v);
    return buf;
}

std::optional<TColor> IdentTextToColor(std::string_view text) {
    for (const TColorIdent& c : ColorIdents)
        if (SameTextAscii(c.Name, text)) return static_cast<TColor>(c.Value);
    const auto v = ParseInteger(text, true);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<TColor>(*v);
}

std::optional<bool> BoolText(std::string_view text) {
    if (SameTextAscii(text, "True")) return true;
    if (SameTextAscii(text, "False")) return false;
    if (const auto v = ParseDecimal(text)) return *v != 0;
    return std::nullopt;
}

std::optional<std::int32_t> IntText(std::string_view text) {
    const auto v = ParseInteger(text, true);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<std::int64_t> Int64Text(std::string_view text) {
    return ParseInteger(text, false);
}

std::string XmlNumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

std::optional<double> XmlNumberValue(std::string_view text) {
    if (SameTextAscii(text, "NaN")) return std::nan("");
    if (SameTextAscii(text, "INF") || SameTextAscii(text, "+INF")) return HUGE_VAL;
    if (SameTextAscii(text, "-INF")) return -HUGE_VAL;
    return ParseDecimal(text);
}

double VersionTextValue(std::string_view text) {
    return ParseDecimal(text).value_or(0.0);
}

std::string RectCompTypeToStr(const TComparisonOrder& order) {
    std::string s;
    for (TRectCompType t : order) {
        if (!s.empty()) s += ',';
        s += EnumToIdent(t);
    }
    return s;
}

} // namespace tvm
