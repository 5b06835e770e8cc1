// Older project files built from the layout table, for the reader tests.
#pragma once

#include "app/LegacyReader.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace tvm::test {

using namespace std::string_literals;

// Builds a file by the layout table: 54-byte header, the version 6 gap, three blocks, the result
// marker and (from version 2) an embedded colour list.
struct TTvmpFixture {
    std::int32_t Version = 4;
    std::int8_t OldKerf = 0;
    std::uint8_t Rotation = 1;
    std::uint8_t Alignment = 0;
    std::int8_t SmallSourcePriority = 0;
    std::int32_t ExecutionTime = 0;
    std::int32_t PartsRows = 0, StocksRows = 0;
    std::uint8_t Precision = 1;
    std::uint16_t NewKerf = 0;
    std::uint16_t MaxCut = 0;
    std::string Parts, Stocks, Memo;
    std::int64_t ResultMarker = 0;
    std::string ColorList = "TavelmorinColorList2";

    template <typename T> static void Put(std::string& s, T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        s.append(b, sizeof(T));
    }
    std::string Build() const {
        std::string s = "Tavelmorin";
        Put(s, Version);
        Put(s, OldKerf);
        Put(s, Rotation);
        Put(s, Alignment);
        Put(s, SmallSourcePriority);
        Put(s, ExecutionTime);
        Put(s, PartsRows);
        Put(s, StocksRows);
        Put(s, Precision);
        s += '\x7F'; // offset 31, not read
        Put(s, NewKerf);
        s += "\x7F\x7F";
        Put(s, MaxCut);
        s += std::string(16, '\x7F');
        EXPECT_EQ(s.size(), TvmpHeaderSize);
        if (Version == 6) s += "\x55\x55\x55\x55";
        for (const std::string* block : {&Parts, &Stocks, &Memo}) {
            Put(s, static_cast<std::int64_t>(block->size()));
            s += *block;
        }
        Put(s, ResultMarker);
        if (Version >= 2) s += ColorList;
        return s;
    }
};

inline std::string ColumnRecord(const std::string& text) {
    std::string s;
    TTvmpFixture::Put(s, static_cast<std::int32_t>(text.size()));
    s += "\0\0\0\0"s;
    return s + text;
}

} // namespace tvm::test
