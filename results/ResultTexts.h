// Small text forms shared by the result lists, grids and views: lengths with the decimals
// a sheet's precision needs, CSV fields of the result files, the count label, run times.
#pragma once

#include "engine/NumberFormat.h"
#include "engine/Records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

// The number pattern that writes every decimal a length of this precision can have
// ("0", "0.#", "0.##" ...).
std::string LengthPattern(std::int32_t precision);

// A length in internal units in the sheet's length format, with all the decimals of its
// precision and the program's number format.
std::string ResultLengthText(const TRectPackingOptions& options, std::int64_t value);

// A CSV field of a result file: quoted when it holds a character from U+0000 to U+0020,
// a double quote or a comma, inner quotes doubled; otherwise unchanged.
std::string ResultCsvField(std::string_view field);
// The fields, each as above, joined with ",".
std::string ResultCsvLine(const std::vector<std::string>& fields);

// The count label of a layout or part: the first "%d" of the pattern replaced by the count;
// every other character, "%" included, is copied as typed.
std::string ClassifierText(std::string_view pattern, std::int64_t count);

// The words of the text reports' column captions, in the user's language.
enum class TReportWord { UsedStock, Part, Comment, Length, Yield, PanelCount, BarCount, LayoutNumber };
std::string ReportWord(TReportWord word);
// A text report column caption: a group word and an item joined by " - " ("使用資材 - 長さ").
std::string ReportColumnCaption(TReportWord group, const std::string& item);
// The note that a result leaves parts unplaced, shown after a run and printed with the result.
std::string UnplacedPartsText();

// The decimal digits of value, with leading zeros up to `digits` digits.
std::string ZeroPadded(std::uint64_t value, std::size_t digits);

// A run time as total hours, minutes, seconds and milliseconds: "h:nn:ss.zzz" with the
// given time separator and the decimal separator of the settings.
std::string RunTimeText(std::uint64_t milliseconds, const TFormatSettings& settings,
                        std::string_view timeSeparator);

} // namespace tvm
