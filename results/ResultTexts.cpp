#include "results/ResultTexts.h"

#include "engine/LengthValue.h"

namespace tvm {

std::string ZeroPadded(std::uint64_t value, std::size_t digits)
{
    std::string text = std::to_string(value);
    if (text.size() < digits)
        text.insert(0, digits - text.size(), '0');
    return text;
}

std::string LengthPattern(std::int32_t precision)
{
    if (precision <= 0)
        return "0";
    return "0." + std::string(static_cast<std::size_t>(precision), '#');
}

std::string ResultLengthText(const TRectPackingOptions& options, std::int64_t value)
{
    return LengthValueToStr(value, options.LengthFormat, options.Precision, GlobalFormatSettings(),
                            LengthPattern(options.Precision));
}

std::string ResultCsvField(std::string_view field)
{
    bool quote = false;
    for (char ch : field) {
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == '"' || ch == ',') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return std::string(field);
    std::string out = "\"";
    for (char ch : field) {
        out += ch;
        if (ch == '"')
            out += '"';
    }
    out += '"';
    return out;
}

std::string ResultCsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += ResultCsvField(fields[i]);
    }
    return line;
}

std::string ClassifierText(std::string_view pattern, std::int64_t count)
{
    const std::size_t at = pattern.find("%d");
    if (at == std::string_view::npos)
        return std::string(pattern);
    std::string out(pattern.substr(0, at));
    out += std::to_string(count);
    out += pattern.substr(at + 2);
    return out;
}

std::string RunTimeText(std::uint64_t milliseconds, const TFormatSettings& settings,
                        std::string_view timeSeparator)
{
    const std::uint64_t hours = milliseconds / 3600000u;
    const unsigned minutes = static_cast<unsigned>(milliseconds / 60000u % 60u);
    const unsigned seconds = static_cast<unsigned>(milliseconds / 1000u % 60u);
    const unsigned millis = static_cast<unsigned>(milliseconds % 1000u);
    std::string out = std::to_string(hours);
    out += timeSeparator;
    out += ZeroPadded(minutes, 2);
    out += timeSeparator;
    out += ZeroPadded(seconds, 2);
    out += settings.DecimalSeparator;
    out += ZeroPadded(millis, 3);
    return out;
}

} // namespace tvm
