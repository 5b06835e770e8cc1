#include "platform/ZipArchive.h"

#include "TempFolder.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

namespace tvm {
namespace {

namespace fs = std::filesystem;

class ZipArchiveTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const std::string& bytes) {
        AtomicWriteFile(Folder / name, bytes);
        return Folder / name;
    }
    test::TTempFolder Folder;
};

std::uint16_t Le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}

TEST_F(ZipArchiveTest, RoundTripsDeflatedEntriesWithUtf8Names) {
    const std::string big(200000, 'x');
    const std::vector<TZipEntryData> entries = {
        {"FileHeader.ini", "[Header]\r\nTotalSumPanelSawCount=3\r\n"},
        {"\xE3\x82\xB7\xE3\x83\xBC\xE3\x83\x88"
         "1.xml",
         big},
        {"empty.xml", ""},
    };
    const std::string bytes = BuildZipArchive(entries);
    EXPECT_LT(bytes.size(), big.size() / 10) << "entries are compressed";

    // Every local header says Deflate (method 8); the non-ASCII name carries the UTF-8 flag (bit 11).
    std::size_t headers = 0;
    bool utf8Flagged = false;
    for (std::size_t at = bytes.find("PK\x03\x04"); at != std::string::npos;
         at = bytes.find("PK\x03\x04", at + 4)) {
        ++headers;
        EXPECT_EQ(Le16(bytes, at + 8), 8);
        const std::uint16_t nameLen = Le16(bytes, at + 26);
        if (bytes.compare(at + 30, nameLen, entries[1].Name) == 0)
            utf8Flagged = (Le16(bytes, at + 6) & 0x0800) != 0;
    }
    EXPECT_EQ(headers, 3u);
    EXPECT_TRUE(utf8Flagged);

    TZipReader reader(Write("a.tvmx", bytes));
    ASSERT_EQ(reader.Count(), 3u);
    for (std::uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.Name(i), entries[i].Name);
        EXPECT_EQ(reader.Read(i), entries[i].Data);
    }
}

TEST_F(ZipArchiveTest, RefusesMalformedArchivesAndOversizedEntries) {
    const std::string good = BuildZipArchive({{"a.xml", std::string(5000, 'a')}, {"b.xml", "bbb"}});
    std::string badCrc = good;
    // Flip the stored checksum of the first entry (local header offset 14) and in the central directory.
    const std::size_t central = good.find("PK\x01\x02");
    badCrc[14] ^= 0x5A;
    badCrc[central + 16] ^= 0x5A;

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"not an archive", "<?xml version=\"1.0\"?><Tavelmorin/>"},
        {"empty file", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"directory cut off", good.substr(0, good.size() - 10)},
    };
    for (const Case& c : cases)
        EXPECT_THROW(TZipReader(Write("bad.tvmx", c.bytes)), EZipError) << c.what;

    {
        TZipReader reader(Write("crc.tvmx", badCrc));
        EXPECT_THROW(reader.Read(0), EZipError) << "checksum mismatch";
        EXPECT_EQ(reader.Read(1), "bbb");
    }
    {
        TZipReadLimits limits;
        limits.MaxEntrySize = 4999;
        TZipReader reader(Write("big.tvmx", good), limits);
        EXPECT_THROW(reader.Read(0), EZipError);
        EXPECT_EQ(reader.Read(1), "bbb");
        EXPECT_THROW(reader.Read(2), EZipError);
        EXPECT_THROW(reader.Name(2), EZipError);
    }
    {
        TZipReadLimits limits;
        limits.MaxEntries = 1;
        EXPECT_THROW(TZipReader(Write("many.tvmx", good), limits), EZipError);
    }
    {
        // An entry refused by the caller's own bound takes nothing of the total.
        TZipReadLimits limits;
        limits.MaxTotalSize = 5000;
        TZipReader reader(Write("bounded.tvmx", good), limits);
        EXPECT_THROW(reader.Read(0, 4999), EZipError);
        EXPECT_EQ(reader.Read(0, 5000).size(), 5000u);
    }
    {
        TZipReadLimits limits;
        limits.MaxTotalSize = 5002;
        TZipReader reader(Write("total.tvmx", good), limits);
        EXPECT_EQ(reader.Read(0).size(), 5000u);
        EXPECT_THROW(reader.Read(1), EZipError);
    }
    // An end-of-directory record alone is a valid archive with no entries.
    const std::string emptyArchive = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    EXPECT_EQ(TZipReader(Write("empty.tvmx", emptyArchive)).Count(), 0u);
}

} // namespace
} // namespace tvm
