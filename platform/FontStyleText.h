// Font styles as the set text the settings store keeps ("[fsBold,fsItalic]").
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tvm {

// "[fsBold,fsItalic]" of TFontStyle bits; "[]" for none.
QString FontStylesToText(std::uint32_t styles);
// The set of a text written by FontStylesToText (members in any order, blanks
// allowed); nothing when a member is unknown or the brackets are missing.
std::optional<std::uint32_t> TextToFontStyles(const QString& text);

} // namespace tvm
