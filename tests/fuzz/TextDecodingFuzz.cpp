// Text decoding: by byte-order mark and in every named encoding; refused bytes raise, nothing else.
#include "FuzzSupport.h"
#include "platform/TextEncoding.h"

#include <stdexcept>

using namespace tvm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (TTextEncoding encoding :
         {TTextEncoding::ByBom, TTextEncoding::Ansi, TTextEncoding::Ascii, TTextEncoding::Utf16LE,
          TTextEncoding::Utf16BE, TTextEncoding::Utf8, TTextEncoding::Utf7, TTextEncoding::Cp932}) {
        try {
            const QString text = DecodeText(bytes, encoding);
            // What was decoded encodes again (unencodable characters become '?').
            (void)EncodeText(text, TTextEncoding::Cp932, TUnencodable::Question);
        } catch (const ETextEncodingError&) {
        }
    }
    return 0;
}
