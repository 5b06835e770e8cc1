#include "app/LegacyReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tvm {
namespace {

// Reads little-endian fields from a byte range; short reads give zero-filled values, as far as the
// bytes go, and never read past the end.
class TByteReader {
public:
    explicit TByteReader(std::string_view Bytes) : FBytes(Bytes) {}
    std::size_t Position() const { return FPos; }
    std::uint64_t Remaining() const { return FBytes.size() - FPos; }
    template <typename T> T ReadPartial() {
        unsigned char buf[sizeof(T)] = {};
        const std::size_t n = std::min<std::size_t>(sizeof(T), FBytes.size() - FPos);
        std::memcpy(buf, FBytes.data() + FPos, n);
        FPos += n;
        T out;
        std::memcpy(&out, buf, sizeof(T)); // the file and the host are little-endian
        return out;
    }
    void Skip(std::size_t n) { FPos += std::min<std::size_t>(n, FBytes.size() - FPos); }
    std::string_view Take(std::uint64_t n) {
        std::string_view s = FBytes.substr(FPos, static_cast<std::size_t>(n));
        FPos += s.size();
        return s;
    }

private:
    std::string_view FBytes;
    std::size_t FPos = 0;
};

std::string ReadBlock(TByteReader& in, const char* what) {
    const auto count = in.ReadPartial<std::int64_t>();
    if (count <= 0)
        return {};
    if (static_cast<std::uint64_t>(count) > in.Remaining())
        throw ETvmpReadError(std::string("The file ends inside the ") + what + " block.");
    return std::string(in.Take(static_cast<std::uint64_t>(count)));
}

} // namespace

int TTvmpHeader::RotateRadioGroupIndex() const {
    switch (Rotation) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 2;
    default: return -1;
    }
}

TTvmpFile ParseTvmp(std::string_view Bytes) {
    static_assert(std::endian::native == std::endian::little);
    if (Bytes.size() < 10 || Bytes.substr(0, 10) != "Tavelmorin")
        throw ETvmpAbort("Not a Tavelmorin project file.");
    TTvmpFile f;
    TTvmpHeader& h = f.Header;
    const std::string_view header = Bytes.substr(0, TvmpHeaderSize);
    TByteReader hr(header);
    hr.Skip(10);
    h.Version = hr.ReadPartial<std::int32_t>();
    h.OldKerf = hr.ReadPartial<std::int8_t>();
    h.Rotation = hr.ReadPartial<std::uint8_t>();
    h.Alignment = hr.ReadPartial<std::uint8_t>();
    h.SmallSourcePriority = hr.ReadPartial<std::int8_t>();
    h.ExecutionTime = hr.ReadPartial<std::int32_t>();
    h.PartsRowCount = hr.ReadPartial<std::int32_t>();
    h.StocksRowCount = hr.ReadPartial<std::int32_t>();
    h.Precision = hr.ReadPartial<std::uint8_t>();
    hr.Skip(1);
    h.NewKerf = hr.ReadPartial<std::uint16_t>();
    hr.Skip(2);
    h.StoredMaxCutLength = hr.ReadPartial<std::uint16_t>();

    TByteReader in(Bytes);
    in.Skip(TvmpHeaderSize);
    if (h.Version == 6)
        in.Skip(4);
    f.PartsBlock = ReadBlock(in, "parts list");
    f.StocksBlock = ReadBlock(in, "stock list");
    if (h.Version >= 5 && (!f.PartsBlock.empty() || !f.StocksBlock.empty()))
        throw ETvmpUnsupported("Lists of format version " + std::to_string(h.Version) +
                               " cannot be read; only files up to format version 4 are.");
    f.MemoBlock = ReadBlock(in, "memo");
    f.ResultMarker = in.ReadPartial<std::int64_t>();
    if (h.Version >= 2) {
        f.HasColorList = true;
        f.ColorList = std::string(in.Take(in.Remaining()));
    }
    return f;
}

} // namespace tvm
