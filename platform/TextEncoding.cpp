#include "platform/TextEncoding.h"

#include "platform/AtomicFile.h"

#include <QCoreApplication>
#include <cerrno>
#include <iconv.h>

namespace tvm {
namespace {

const char* EncodingName(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::Ansi:
        return "ANSI (CP932)";
    case TTextEncoding::Ascii:
        return "ASCII";
    case TTextEncoding::Utf16LE:
        return "UTF-16 LE";
    case TTextEncoding::Utf16BE:
        return "UTF-16 BE";
    case TTextEncoding::Utf8:
        return "UTF-8";
    case TTextEncoding::Utf7:
        return "UTF-7";
    case TTextEncoding::ByBom:
        return "ANSI (CP932)";
    case TTextEncoding::Cp932:
        return "Shift-JIS (CP932)";
    }
    return "?";
}

[[noreturn]] void ThrowUndecodable(TTextEncoding encoding, std::size_t offset) {
    throw ETextEncodingError("The bytes at offset " + std::to_string(offset) + " are not valid " +
                                 EncodingName(encoding) + " text",
                             offset);
}

[[noreturn]] void ThrowUnencodable(TTextEncoding encoding, std::size_t offset) {
    throw ETextEncodingError("The character at offset " + std::to_string(offset) + " has no form in " +
                                 EncodingName(encoding),
                             offset);
}

// Reads one code point of well-formed UTF-8 at `pos`; returns its byte count,
// 0 when the bytes there are not well-formed.
std::size_t Utf8Next(std::string_view s, std::size_t pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t n;
    char32_t min;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (pos + n > s.size()) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian, TTextEncoding encoding) {
    if (bytes.size() % 2 != 0) ThrowUndecodable(encoding, bytes.size() - 1);
    auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xDC00 && u <= 0xDFFF) ThrowUndecodable(encoding, i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 4 > bytes.size()) ThrowUndecodable(encoding, i);
            const char16_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) ThrowUndecodable(encoding, i);
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
            i += 2;
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string EncodeUtf16(std::string_view utf8, bool bigEndian) {
    std::string out;
    out.reserve(utf8.size() * 2);
    auto put = [&](char16_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    char32_t cp;
    for (std::size_t pos = 0; pos < utf8.size();) {
        pos += Utf8Next(utf8, pos, cp);
        if (cp >= 0x10000) {
            put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
    }
    return out;
}

class TIconv {
public:
    TIconv(const char* to, const char* from) : FCd(::iconv_open(to, from)) {
        if (FCd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~TIconv() { ::iconv_close(FCd); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    iconv_t Handle() const { return FCd; }

private:
    iconv_t FCd;
};

// Converts through iconv. Decoding: any failure throws at its byte offset.
// Encoding (the input is well-formed UTF-8): a character without a form in
// the target throws, or becomes '?' when asked.
std::string Convert(std::string_view in, const char* to, const char* from, bool decoding,
                    TTextEncoding encoding, TUnencodable unencodable) {
    TIconv cd(to, from);
    std::string out;
    out.resize(in.size() * 2 + 16);
    std::size_t used = 0;
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    auto grow = [&] { out.resize(out.size() * 2); };
    for (;;) {
        char* outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t r = ::iconv(cd.Handle(), inLeft > 0 ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) {
            if (inLeft == 0) {
                // Flush the shift state (UTF-7 ends an open base64 run).
                for (;;) {
                    outPtr = out.data() + used;
                    outLeft = out.size() - used;
                    if (::iconv(cd.Handle(), nullptr, nullptr, &outPtr, &outLeft) !=
                        static_cast<std::size_t>(-1)) {
                        used = out.size() - outLeft;
                        break;
                    }
                    if (errno != E2BIG) ThrowUndecodable(encoding, in.size());
                    used = out.size() - outLeft;
                    grow();
                }
                break;
            }
            continue;
        }
        const std::size_t offset = in.size() - inLeft;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        if (decoding) ThrowUndecodable(encoding, offset);
        if (unencodable == TUnencodable::Fail) ThrowUnencodable(encoding, offset);
        char32_t cp;
        const std::size_t n = Utf8Next(in, offset, cp);
        if (n == 0) ThrowUnencodable(encoding, offset);
        if (out.size() - used < 1) grow();
        out[used++] = '?';
        inPtr += n;
        inLeft -= n;
        if (inLeft == 0) continue;
    }
    out.resize(used);
    return out;
}

// CP932 through iconv, refusing the best-fit forms (such as U+00A5 written
// as a backslash) that would not read back as the same character.
std::string EncodeCp932(std::string_view utf8, TUnencodable unencodable) {
    const char* kCp932 = "CP932";
    std::string out = Convert(utf8, kCp932, "UTF-8", false, TTextEncoding::Cp932, unencodable);
    if (Convert(out, "UTF-8", kCp932, true, TTextEncoding::Cp932, TUnencodable::Fail) == utf8) return out;
    out.clear();
    char32_t cp;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t n = Utf8Next(utf8, pos, cp);
        const std::string_view one = utf8.substr(pos, n);
        std::string encoded =
            Convert(one, kCp932, "UTF-8", false, TTextEncoding::Cp932, TUnencodable::Question);
        if (Convert(encoded, "UTF-8", kCp932, true, TTextEncoding::Cp932, TUnencodable::Fail) != one) {
            if (unencodable == TUnencodable::Fail) ThrowUnencodable(TTextEncoding::Cp932, pos);
            out.push_back('?');
        } else {
            out.append(encoded);
        }
        pos += n;
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

constexpr std::string_view kBomUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kBomUtf16LE = "\xFF\xFE";
constexpr std::string_view kBomUtf16BE = "\xFE\xFF";

std::string_view BomOf(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::Utf8:
        return kBomUtf8;
    case TTextEncoding::Utf16LE:
        return kBomUtf16LE;
    case TTextEncoding::Utf16BE:
        return kBomUtf16BE;
    default:
        return {};
    }
}

} // namespace

std::size_t FirstInvalidUtf8(std::string_view s) {
    char32_t cp;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t n = Utf8Next(s, pos, cp);
        if (n == 0) return pos;
        pos += n;
    }
    return std::string_view::npos;
}

std::optional<TTextEncoding> EncodingFromOptionName(QStringView name) {
    static const struct {
        const char* name;
        TTextEncoding encoding;
    } names[] = {
        {"ANSI", TTextEncoding::Ansi},
        {"Shift-Jis", TTextEncoding::Ansi},
        {"ASCII", TTextEncoding::Ascii},
        {"Unicode", TTextEncoding::Utf16LE},
        {"UTF16", TTextEncoding::Utf16LE},
        {"UTF-16", TTextEncoding::Utf16LE},
        {"BigEndianUnicode", TTextEncoding::Utf16BE},
        {"UTF-16BE", TTextEncoding::Utf16BE},
        {"UTF16BE", TTextEncoding::Utf16BE},
        {"UTF8", TTextEncoding::Utf8},
        {"UTF-8", TTextEncoding::Utf8},
        {"UTF7", TTextEncoding::Utf7},
        {"UTF-7", TTextEncoding::Utf7},
    };
    for (const auto& n : names)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return n.encoding;
    return std::nullopt;
}

TUnencodable ExportUnencodable(TTextEncoding encoding) {
    return encoding == TTextEncoding::Ascii ? TUnencodable::Question : TUnencodable::Fail;
}

QString EncodingDialogText(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::Ansi:
    case TTextEncoding::Cp932:
        return QStringLiteral("Shift-Jis, ANSI");
    case TTextEncoding::Ascii:
        return QStringLiteral("ASCII");
    case TTextEncoding::Utf16LE:
        return QStringLiteral("UTF-16");
    case TTextEncoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    case TTextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TTextEncoding::Utf7:
        return QStringLiteral("UTF-7");
    case TTextEncoding::ByBom:
        return QCoreApplication::translate("TEncodingFileDialog", "BOMで判定");
    }
    return {};
}

TTextEncoding ExportEncodingFromIndex(int index) {
    return index >= 0 && index <= 5 ? static_cast<TTextEncoding>(index) : TTextEncoding::Ansi;
}

TTextEncoding ImportEncodingFromIndex(int index) {
    return index >= 0 && index <= 6 ? static_cast<TTextEncoding>(index) : TTextEncoding::ByBom;
}

QByteArray ByteOrderMark(TTextEncoding encoding) {
    const std::string_view bom = BomOf(encoding);
    return QByteArray(bom.data(), static_cast<qsizetype>(bom.size()));
}

std::optional<TTextEncoding> DetectByteOrderMark(std::string_view bytes) {
    if (StartsWith(bytes, kBomUtf8)) return TTextEncoding::Utf8;
    if (StartsWith(bytes, kBomUtf16LE)) return TTextEncoding::Utf16LE;
    if (StartsWith(bytes, kBomUtf16BE)) return TTextEncoding::Utf16BE;
    return std::nullopt;
}

std::string DecodeToUtf8(std::string_view bytes, TTextEncoding encoding) {
    if (encoding == TTextEncoding::Ansi || encoding == TTextEncoding::ByBom) {
        if (const auto marked = DetectByteOrderMark(bytes)) return DecodeToUtf8(bytes, *marked);
        if (FirstInvalidUtf8(bytes) == std::string_view::npos) return std::string(bytes);
        return DecodeToUtf8(bytes, TTextEncoding::Cp932);
    }
    const std::string_view bom = BomOf(encoding);
    const std::size_t skipped = !bom.empty() && StartsWith(bytes, bom) ? bom.size() : 0;
    const std::string_view body = bytes.substr(skipped);
    try {
        switch (encoding) {
        case TTextEncoding::Utf8: {
            const std::size_t bad = FirstInvalidUtf8(body);
            if (bad != std::string_view::npos) ThrowUndecodable(encoding, bad);
            return std::string(body);
        }
        case TTextEncoding::Ascii:
            for (std::size_t i = 0; i < body.size(); ++i)
                if (static_cast<unsigned char>(body[i]) > 0x7F) ThrowUndecodable(encoding, i);
            return std::string(body);
        case TTextEncoding::Utf16LE:
            return DecodeUtf16(body, false, encoding);
        case TTextEncoding::Utf16BE:
            return DecodeUtf16(body, true, encoding);
        case TTextEncoding::Cp932:
            return Convert(body, "UTF-8", "CP932", true, encoding, TUnencodable::Fail);
        case TTextEncoding::Utf7:
            return Convert(body, "UTF-8", "UTF-7", true, encoding, TUnencodable::Fail);
        case TTextEncoding::Ansi:
        case TTextEncoding::ByBom:
            break;
        }
    } catch (const ETextEncodingError& e) {
        if (skipped == 0) throw;
        throw ETextEncodingError(e.what(), e.Offset() + skipped); // offsets count the file's bytes
    }
    return {};
}

QString DecodeText(const QByteArray& bytes, TTextEncoding encoding) {
    return QString::fromStdString(
        DecodeToUtf8(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), encoding));
}

std::string EncodeFromUtf8(std::string_view utf8, TTextEncoding encoding, TUnencodable unencodable) {
    const std::size_t bad = FirstInvalidUtf8(utf8);
    if (bad != std::string_view::npos) ThrowUnencodable(encoding, bad);
    switch (encoding) {
    case TTextEncoding::Utf8:
        return std::string(utf8);
    case TTextEncoding::Ascii: {
        std::string out;
        char32_t cp;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const std::size_t n = Utf8Next(utf8, pos, cp);
            if (cp > 0x7F) {
                if (unencodable == TUnencodable::Fail) ThrowUnencodable(encoding, pos);
                out += '?';
            } else {
                out += static_cast<char>(cp);
            }
            pos += n;
        }
        return out;
    }
    case TTextEncoding::Utf16LE:
        return EncodeUtf16(utf8, false);
    case TTextEncoding::Utf16BE:
        return EncodeUtf16(utf8, true);
    case TTextEncoding::Utf7:
        return Convert(utf8, "UTF-7", "UTF-8", false, encoding, unencodable);
    case TTextEncoding::Ansi:
    case TTextEncoding::ByBom:
    case TTextEncoding::Cp932:
        return EncodeCp932(utf8, unencodable);
    }
    return {};
}

QByteArray EncodeText(const QString& text, TTextEncoding encoding, TUnencodable unencodable) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            throw ETextEncodingError("The text holds an unpaired surrogate at " + std::to_string(i),
                                     static_cast<std::size_t>(text.left(i).toUtf8().size()));
        }
    }
    const std::string bytes = EncodeFromUtf8(text.toStdString(), encoding, unencodable);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray EncodeTextFile(const QString& text, TTextEncoding encoding, TUnencodable unencodable,
                          bool writeBom) {
    QByteArray body = EncodeText(text, encoding, unencodable);
    return writeBom ? ByteOrderMark(encoding) + body : body;
}

QString ReadTextFile(const QString& fileName, TTextEncoding encoding) {
    const std::string bytes = ReadWholeFile(FsPath(fileName), kMaxTextFileBytes);
    return QString::fromStdString(DecodeToUtf8(bytes, encoding));
}

void WriteTextFile(const QString& fileName, const QString& text, TTextEncoding encoding,
                   TUnencodable unencodable, bool writeBom) {
    const QByteArray bytes = EncodeTextFile(text, encoding, unencodable, writeBom);
    AtomicWriteFile(FsPath(fileName),
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace tvm
