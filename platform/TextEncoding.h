#pragma once
// Text encodings of the program's text files. "ANSI" is CP932 (Shift-JIS);
// CP932 and UTF-7 go through iconv. Bytes that do not decode, and characters
// that the target encoding lacks, are errors unless the caller asks for '?'.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tvm {

// The first seven members are the indexes of the encoding box of the file
// dialogs (ByBom only when opening).
enum class TTextEncoding {
    Ansi = 0,    // writes CP932; reads by byte-order mark, else UTF-8 when valid, else CP932
    Ascii = 1,   // 7-bit
    Utf16LE = 2, // byte-order mark FF FE
    Utf16BE = 3, // byte-order mark FE FF
    Utf8 = 4,    // byte-order mark EF BB BF
    Utf7 = 5,
    ByBom = 6, // reads by byte-order mark, else as Ansi; writes as Ansi
    Cp932 = 7, // CP932 both ways, no detection (older project files)
};

class ETextEncodingError : public std::runtime_error {
public:
    ETextEncodingError(const std::string& message, std::size_t offset)
        : std::runtime_error(message), FOffset(offset) {}
    // Byte offset of the undecodable input, or character offset (in UTF-8
    // bytes of the text) of the character that could not be encoded.
    std::size_t Offset() const { return FOffset; }

private:
    std::size_t FOffset;
};

// What to do with a character the target encoding lacks.
enum class TUnencodable { Fail, Question };
// The rule of every text export: ASCII writes '?' for what it lacks, the other encodings refuse.
TUnencodable ExportUnencodable(TTextEncoding encoding);

// The encoding named by a "/Encoding=" value ("ANSI", "Shift-Jis", "ASCII",
// "Unicode", "UTF16", "UTF-16", "BigEndianUnicode", "UTF-16BE", "UTF16BE",
// "UTF8", "UTF-8", "UTF7", "UTF-7"), any letter case; nothing for any other
// text, the empty one included.
std::optional<TTextEncoding> EncodingFromOptionName(QStringView name);

// The item text of the encoding box ("Shift-Jis, ANSI", "ASCII", "UTF-16",
// "UTF-16 BE", "UTF-8", "UTF-7", "BOMで判定"); Cp932 shows as ANSI.
QString EncodingDialogText(TTextEncoding encoding);
// A stored export index: 0 to 5, anything else is ANSI.
TTextEncoding ExportEncodingFromIndex(int index);
// A stored import index: 0 to 6, anything else reads by byte-order mark.
TTextEncoding ImportEncodingFromIndex(int index);

// The byte-order mark a file of this encoding starts with (empty for ANSI,
// ASCII, UTF-7 and CP932).
QByteArray ByteOrderMark(TTextEncoding encoding);

// The encoding a byte-order mark at the start of `bytes` names, if any.
std::optional<TTextEncoding> DetectByteOrderMark(std::string_view bytes);

// Offset of the first byte that is not well-formed UTF-8, or npos.
std::size_t FirstInvalidUtf8(std::string_view s);

// Decodes file bytes. A byte-order mark of the encoding itself (or, for Ansi
// and ByBom, any mark) is skipped. Throws ETextEncodingError.
std::string DecodeToUtf8(std::string_view bytes, TTextEncoding encoding);
QString DecodeText(const QByteArray& bytes, TTextEncoding encoding);

// Encodes text without a byte-order mark. The input must be valid UTF-8 (or
// hold no unpaired surrogate). Throws ETextEncodingError.
std::string EncodeFromUtf8(std::string_view utf8, TTextEncoding encoding,
                           TUnencodable unencodable = TUnencodable::Fail);
QByteArray EncodeText(const QString& text, TTextEncoding encoding,
                      TUnencodable unencodable = TUnencodable::Fail);

// The whole bytes of a text file: the byte-order mark where the encoding has
// one (unless omitted), then the encoded text.
QByteArray EncodeTextFile(const QString& text, TTextEncoding encoding,
                          TUnencodable unencodable = TUnencodable::Fail, bool writeBom = true);

// Reads and decodes a whole file; throws ETextEncodingError, or
// std::runtime_error when the file cannot be read.
// The largest text file read (lists, batch files, error logs): a text takes some five times its
// file's size while it is decoded and split, so a larger file is refused before it is read.
inline constexpr std::uint64_t kMaxTextFileBytes = std::uint64_t(128) << 20;
QString ReadTextFile(const QString& fileName, TTextEncoding encoding);
// Encodes and writes a whole file through a temporary file and a rename;
// throws ETextEncodingError, or EFileWriteError when it cannot be written (the
// earlier file then stays as it was).
void WriteTextFile(const QString& fileName, const QString& text, TTextEncoding encoding,
                   TUnencodable unencodable = TUnencodable::Fail, bool writeBom = true);

} // namespace tvm
