// Damaged copies of valid files for the readers' robustness tests: cut short, bits flipped, or (for
// XML) one attribute value or (binary) one integer replaced by an extreme number. Seeded, so every run sees
// the same inputs.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tvm::test {

class TMutator {
public:
    explicit TMutator(std::uint32_t seed) : FRng(seed) {}

    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(FRng);
    }

    std::string Truncated(const std::string& s) { return s.substr(0, Below(s.size())); }

    std::string BitsFlipped(std::string s) {
        if (s.empty()) return s;
        for (std::size_t n = 1 + Below(4); n-- > 0;)
            s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
        return s;
    }

    // One attribute value (the text between `="` and the next `"`) becomes an extreme or empty number.
    std::string AttributeReplaced(const std::string& s) {
        static const char* const values[] = {"",
                                             "-1",
                                             "0",
                                             "1",
                                             "2147483647",
                                             "-2147483648",
                                             "4294967295",
                                             "99999999999",
                                             "65000",
                                             "x",
                                             "cgSpace",
                                             "cgPartsSide",
                                             "-$8000000000000000",
                                             "$FFFFFFFF"};
        std::size_t count = 0;
        for (std::size_t at = s.find("=\""); at != std::string::npos; at = s.find("=\"", at + 2))
            ++count;
        if (count == 0) return s;
        std::size_t at = s.find("=\"");
        for (std::size_t k = Below(count); k-- > 0;)
            at = s.find("=\"", at + 2);
        const std::size_t begin = at + 2;
        const std::size_t end = s.find('"', begin);
        return s.substr(0, begin) + values[Below(std::size(values))] + s.substr(end);
    }

    // An extreme little-endian 32- or 64-bit integer written over the bytes at a random place.
    std::string IntegerPlanted(std::string s) {
        static const std::int64_t values[] = {
            -1, 0, 0x7FFFFFFF, -0x7FFFFFFF - 1, std::int64_t(1) << 40, -(std::int64_t(1) << 62)};
        const std::size_t width = Below(2) == 0 ? 4 : 8;
        if (s.size() < width) return s;
        const auto v = static_cast<std::uint64_t>(values[Below(std::size(values))]);
        const std::size_t at = Below(s.size() - width + 1);
        for (std::size_t i = 0; i < width; ++i)
            s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    }

    // Any of the above: for XML the attribute replacement, for binary files the planted integer.
    std::string Any(const std::string& s, bool xml) {
        switch (Below(3)) {
        case 0:
            return Truncated(s);
        case 1:
            return BitsFlipped(s);
        default:
            return xml ? AttributeReplaced(s) : IntegerPlanted(s);
        }
    }

private:
    std::mt19937 FRng;
};

} // namespace tvm::test
