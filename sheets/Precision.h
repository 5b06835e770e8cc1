// Length precisions as the sheet settings show them ("0.1", "1/16\"" ...).
#pragma once

#include "engine/NumberFormat.h"
#include "engine/Records.h"

#include <cstdint>
#include <string>

namespace tvm {

// The text of a precision; the "." is the settings' decimal separator.
std::string PrecisionToComboBoxItem(std::int32_t precision, TLengthFormat format,
                                    const TFormatSettings& settings);
// The precision of such a text (trimmed); unknown texts give 1 (decimals, feet and decimal
// inches) or 16 (fractional inches); a format outside the four gives 1.
std::int32_t StrToPrecision(const std::string& s, TLengthFormat format, const TFormatSettings& settings);
// The smallest precision offered for a format: 0 decimals, 1 decimal of an inch, 1/8 inch.
std::int32_t SmallestPrecision(TLengthFormat format);

// The longest kerf in units of the precision. In decimals the limit is a length, 500 whole units
// whatever the precision, so that a kerf accepted where it was entered is never refused when the
// precision rises; the inch formats keep 500 units.
std::int32_t MaxKerfUnits(TLengthFormat format, std::int32_t precision);

} // namespace tvm
