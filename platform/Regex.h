#pragma once
// Perl-compatible regular expressions over UTF-8 text (PCRE2), with a match
// limit so that a pattern that backtracks without end fails instead of hanging.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tvm {

// A pattern that does not compile, or a match that ran into the limit; the
// message is for the user.
class ERegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TRegex {
public:
    // Throws ERegexError when the pattern does not compile.
    TRegex(std::string_view pattern, bool caseless, bool multiline);
    ~TRegex();
    TRegex(TRegex&&) noexcept;
    TRegex& operator=(TRegex&&) noexcept;

    // Whether the pattern matches somewhere in the text.
    bool Matches(std::string_view text) const;
    // Every match replaced; group references in the replacement are $1, ${1}
    // and $0 for the whole match ($$ for a dollar sign).
    std::string ReplaceAll(std::string_view text, std::string_view replacement) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace tvm
