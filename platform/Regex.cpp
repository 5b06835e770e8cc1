/*
 * Compiles a pattern once through PCRE2, then tests or rewrites UTF-8 text with it. The
 * constructor leaves the compiled code and a match context holding the limits in the
 * implementation object, and both matching and replacing hand that context to the library, so the
 * same limits bind both. Library failures leave as ERegexError: a translated lead-in followed by
 * PCRE2's own message.
 */
#include "platform/Regex.h"

// Has to come before pcre2.h, which uses it to map the unsuffixed names to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <QCoreApplication>
#include <pcre2.h>
#include <vector>

namespace tvm {

namespace {

// Enough for any pattern a user types against one cell; a pathological one stops here.
constexpr std::uint32_t kMatchLimit = 1000000;

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "regular expression error";
    return reinterpret_cast<const char*>(buffer);
}

std::string Tr(const char* text) {
    return QCoreApplication::translate("TRegex", text).toStdString();
}

} // namespace

struct TRegex::TImpl {
    pcre2_code* Code = nullptr;
    pcre2_match_context* Context = nullptr;
    // PCRE2's free functions accept null, so this also works when the constructor throws before
    // Context exists.
    ~TImpl() {
        pcre2_match_context_free(Context);
        pcre2_code_free(Code);
    }
};

TRegex::TRegex(std::string_view pattern, bool caseless, bool multiline) : F(std::make_unique<TImpl>()) {
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP;
    if (caseless) options |= PCRE2_CASELESS;
    if (multiline) options |= PCRE2_MULTILINE;
    int error = 0;
    PCRE2_SIZE offset = 0;
    F->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error,
                            &offset, nullptr);
    // PCRE2 counts the offset in bytes from 0, the message from 1: offset 4 is shown as (5).
    if (F->Code == nullptr)
        throw ERegexError(Tr(QT_TRANSLATE_NOOP("TRegex", "正規表現が正しくありません: ")) + ErrorText(error) +
                          " (" + std::to_string(offset + 1) + ")");
    F->Context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(F->Context, kMatchLimit);
    pcre2_set_depth_limit(F->Context, kMatchLimit / 100);
}

// Defaulted here because unique_ptr needs the complete TImpl to delete it.
TRegex::~TRegex() = default;
TRegex::TRegex(TRegex&&) noexcept = default;
TRegex& TRegex::operator=(TRegex&&) noexcept = default;

bool TRegex::Matches(std::string_view text) const {
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(F->Code, nullptr);
    const int rc =
        pcre2_match(F->Code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, F->Context);
    pcre2_match_data_free(data);
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    throw ERegexError(Tr(QT_TRANSLATE_NOOP("TRegex", "正規表現の照合を中止しました: ")) + ErrorText(rc));
}

std::string TRegex::ReplaceAll(std::string_view text, std::string_view replacement) const {
    std::vector<PCRE2_UCHAR> out(text.size() * 2 + replacement.size() + 64);
    for (;;) {
        PCRE2_SIZE length = out.size();
        const int rc = pcre2_substitute(F->Code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                                        PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr,
                                        F->Context, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                                        replacement.size(), out.data(), &length);
        if (rc >= 0) return std::string(reinterpret_cast<const char*>(out.data()), length);
        // With OVERFLOW_LENGTH the library keeps counting past the full buffer and leaves the
        // needed size in length, so the next pass has room.
        if (rc == PCRE2_ERROR_NOMEMORY) {
            out.resize(length + 1);
            continue;
        }
        throw ERegexError(Tr(QT_TRANSLATE_NOOP("TRegex", "正規表現で置換できません: ")) + ErrorText(rc));
    }
}

} // namespace tvm
