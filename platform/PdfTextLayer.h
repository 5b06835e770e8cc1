#pragma once
// The text layer of the PDF files Qt writes. Each embedded font's ToUnicode map gives a glyph the
// lowest code point the font draws with it, so an ideograph that shares its glyph with a Kangxi
// radical (寸 with ⼨ U+2F28) reads back, is searched and copied as the radical.

#include <QByteArray>

namespace tvm {

// Rewrites, in place and byte for byte of the same length, every ToUnicode entry that names a
// radical with a compatibility form of one character (U+2E80 to U+2FDF) to that character.
// Glyph numbers and every other byte stay, so the file's offsets hold. Returns the entries
// rewritten.
int MendPdfTextLayer(QByteArray& pdf);

} // namespace tvm
