// Parts of the conversion of a sheet into solver input that need no sheet.
#pragma once

#include "engine/Records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tvm {

// Largest width or length, and height, by job kind and list.
inline constexpr std::int32_t kMax1DLength = 130000;
inline constexpr std::int32_t kMax2DStockWidth = 10000000;
inline constexpr std::int32_t kMax2DPartSide = 65000;
inline constexpr std::int32_t kMax2DHeight = 65000;

// The platform's locale-aware, case-sensitive comparison.
int LocaleCompareText(std::string_view a, std::string_view b);

// Sorts into the list order and, when merge is set, joins rows of equal size, rotation or
// priority and processed end; sets each row's Index to its final position.
void MergeSameSizeBoards(TBoardDynArray& boards, bool merge);

// A count cell: a whole number from 0 to the 32-bit unsigned maximum (blanks around it
// allowed); nothing for any other text, negative numbers included.
std::optional<std::uint32_t> ParseCountCell(const std::string& text);

// A flag cell: "True"/"False" in any case, or a number (not 0 is true); anything else false.
bool ReadBooleanCell(const std::string& text);

// The order in which parts are tried.
std::vector<std::int32_t> PartsOrderOf(const TBoardDynArray& parts, const TBoardDynArray& stocks);
// Whether a parts row may turn: every row (rotation choice 0), none (1), else by its trimmed
// rotation cell (anything but empty or "0").
bool PartRowCanRotate(std::int32_t rotateRadioGroupIndex, const std::string& rotationCell);
// A stock row's width net of the side trims; a processed end keeps only the trim of the side
// the parts are not aligned to.
std::int32_t NetStockWidth(std::int32_t width, bool processedEnd, TPartsAlignment alignment,
                           const TRectPackingOptions& o);
// The count label pattern: trimmed; empty gives the fallback; "%d" put in front when the text
// has no "%".
std::string ClassifierPattern(const std::string& typed, const std::string& fallback);
// The count label patterns used when none is typed: bars ("×%d本") and panels ("×%d枚").
std::string DefaultClassifier1D();
std::string DefaultClassifier2D();
// The width and height column captions used when none is typed ("横" and "縦").
std::string DefaultWidthCaption();
std::string DefaultHeightCaption();

} // namespace tvm
