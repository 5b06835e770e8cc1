/*
 * Small formatting helpers from which result lists, summaries and run messages build their text.
 * They keep no state of their own: number settings are read or passed in at each call, and words
 * are translated at each call, so the output follows the settings and language in force at that
 * moment. ResultLengthText takes its decimals from LengthPattern, and RunTimeText pads its parts
 * with ZeroPadded.
 */
#include "results/ResultTexts.h"

#include "engine/LengthValue.h"
#include "sheets/ListFormats.h"

#include <QCoreApplication>

namespace tvm {

// Pads but never cuts: with 2 digits, 7 becomes "07" and 123 stays "123".
std::string ZeroPadded(std::uint64_t value, std::size_t digits) {
    std::string text = std::to_string(value);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

std::string LengthPattern(std::int32_t precision) {
    // Zero and negative precision both give whole numbers. A precision of 3 gives "0.###".
    if (precision <= 0) return "0";
    return "0." + std::string(static_cast<std::size_t>(precision), '#');
}

std::string ResultLengthText(const TRectPackingOptions& options, std::int64_t value) {
    return LengthValueToStr(value, options.LengthFormat, options.Precision, GlobalFormatSettings(),
                            LengthPattern(options.Precision));
}

namespace {

// Blanks and control characters (U+0000 to U+0020), the double quote and the comma.
constexpr char kResultCsvSpecialChars[] = "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
                                          "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"
                                          " \",";
// The length is given explicitly because the set begins with U+0000, where a length taken from a C
// string would already end. The 1 taken off is the terminating zero.
constexpr std::string_view kResultCsvSpecials(kResultCsvSpecialChars, sizeof kResultCsvSpecialChars - 1);

} // namespace

std::string ResultCsvField(std::string_view field) {
    return JoinQuotedWhen({std::string(field)}, kResultCsvSpecials);
}

std::string ResultCsvLine(const std::vector<std::string>& fields) {
    return JoinQuotedWhen(fields, kResultCsvSpecials);
}

std::string ReportWord(TReportWord word) {
    const char* text = nullptr;
    switch (word) {
    case TReportWord::UsedStock:
        text = QT_TRANSLATE_NOOP("TMainForm", "使用資材");
        break;
    case TReportWord::Part:
        text = QT_TRANSLATE_NOOP("TMainForm", "部材");
        break;
    case TReportWord::Comment:
        text = QT_TRANSLATE_NOOP("TMainForm", "コメント");
        break;
    case TReportWord::Length:
        text = QT_TRANSLATE_NOOP("TMainForm", "長さ");
        break;
    case TReportWord::Yield:
        text = QT_TRANSLATE_NOOP("TMainForm", "歩留まり");
        break;
    case TReportWord::PanelCount:
        text = QT_TRANSLATE_NOOP("TMainForm", "枚数");
        break;
    case TReportWord::BarCount:
        text = QT_TRANSLATE_NOOP("TMainForm", "本数");
        break;
    case TReportWord::LayoutNumber:
        text = QT_TRANSLATE_NOOP("TMainForm", "配置図番号");
        break;
    }
    // The text stays null for a value outside the enumeration, which gives an empty string and
    // keeps null away from the translation.
    return text ? QCoreApplication::translate("TMainForm", text).toStdString() : std::string();
}

std::string UnplacedPartsText() {
    return QCoreApplication::translate("TRunLifecycle", "配置不可能な部材があります.").toStdString();
}

std::string ReportColumnCaption(TReportWord group, const std::string& item) {
    return ReportWord(group) + " - " + item;
}

std::string ClassifierText(std::string_view pattern, std::int64_t count) {
    // The pattern never reaches a printf-style function. With a count of 4, "%d of %d" becomes "4
    // of %d".
    const std::size_t at = pattern.find("%d");
    if (at == std::string_view::npos) return std::string(pattern);
    std::string out(pattern.substr(0, at));
    out += std::to_string(count);
    out += pattern.substr(at + 2);
    return out;
}

std::string RunTimeText(std::uint64_t milliseconds, const TFormatSettings& settings,
                        std::string_view timeSeparator) {
    // Hours aren't wrapped at 24: 90061007 ms with ":" and "." gives "25:01:01.007".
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
