#include "app/LegacyReader.h"

#include "platform/AtomicFile.h"
#include "platform/TextEncoding.h"
#include "sheets/ListFormats.h"
#include "sheets/SheetBook.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tvm {
namespace {

// Reads little-endian fields from a byte range; short reads give zero-filled values, as far as the
// bytes go, and never read past the end.
class TByteReader {
public:
    explicit TByteReader(std::string_view bytes) : FBytes(bytes) {}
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
    if (count <= 0) return {};
    if (static_cast<std::uint64_t>(count) > in.Remaining())
        throw ETvmpReadError(std::string("The file ends inside the ") + what + " block.");
    return std::string(in.Take(static_cast<std::uint64_t>(count)));
}

// A text of the file in its encoding; one that does not decode is a read error.
void CheckText(std::string_view text, TTextEncoding encoding, const char* what) {
    try {
        DecodeToUtf8(text, encoding);
    } catch (const ETextEncodingError& e) {
        throw ETvmpReadError(std::string("The ") + what + " is not readable text: " + e.what());
    }
}

// The column records of a list block of versions up to 4 (an 8-byte header whose first 4 bytes give
// the text's byte count, then Shift-JIS text) must lie inside the block and decode.
void CheckColumnRecords(std::string_view block, const char* what) {
    TByteReader in(block);
    while (in.Remaining() >= 8) {
        const auto length = in.ReadPartial<std::int32_t>();
        in.Skip(4);
        if (length < 0 || static_cast<std::uint64_t>(length) > in.Remaining())
            throw ETvmpReadError(std::string("A column of the ") + what + " block runs past its end.");
        CheckText(in.Take(static_cast<std::uint64_t>(length)), TTextEncoding::Cp932, what);
    }
}

} // namespace

int TTvmpHeader::RotateRadioGroupIndex() const {
    switch (Rotation) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 2:
        return 2;
    default:
        return -1;
    }
}

TTvmpFile ParseTvmp(std::string_view bytes) {
    static_assert(std::endian::native == std::endian::little);
    if (bytes.size() < 10 || bytes.substr(0, 10) != "Tavelmorin")
        throw ETvmpAbort("Not a Tavelmorin project file.");
    TTvmpFile f;
    TTvmpHeader& h = f.Header;
    const std::string_view header = bytes.substr(0, TvmpHeaderSize);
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

    TByteReader in(bytes);
    in.Skip(TvmpHeaderSize);
    if (h.Version == 6) in.Skip(4);
    f.PartsBlock = ReadBlock(in, "parts list");
    f.StocksBlock = ReadBlock(in, "stock list");
    if (h.Version >= 5 && (!f.PartsBlock.empty() || !f.StocksBlock.empty()))
        throw ETvmpUnsupported("Lists of format version " + std::to_string(h.Version) +
                               " cannot be read; only files up to format version 4 are.");
    CheckColumnRecords(f.PartsBlock, "parts list");
    CheckColumnRecords(f.StocksBlock, "stock list");
    f.MemoBlock = ReadBlock(in, "memo");
    CheckText(f.MemoBlock, h.Version >= 5 ? TTextEncoding::Utf16LE : TTextEncoding::Cp932, "memo");
    f.ResultMarker = in.ReadPartial<std::int64_t>();
    if (h.Version >= 2) {
        f.HasColorList = true;
        f.ColorList = std::string(in.Take(in.Remaining()));
    }
    return f;
}

namespace {

// Lines the block can hold at most: more grid rows than that would only stay empty. No list has more
// than the most rows of a sheet document.
int BoundedRowCount(std::int32_t headerRows, std::size_t blockSize) {
    const std::int64_t most = static_cast<std::int64_t>(blockSize) + 1;
    return static_cast<int>(std::clamp<std::int64_t>(
        headerRows, 1, std::min<std::int64_t>(most, std::int64_t{MaxSheetListRows})));
}

void LoadList(const TTvmpFile& f, const std::string& block, std::int32_t rows, TBoardSizeSetModel& frame,
              std::vector<std::string>& into, bool rotationColumn) {
    frame.Clear();
    if (!block.empty()) {
        frame.Grid.SetRowCount(BoundedRowCount(rows, block.size()));
        frame.LoadFromStreamShiftJis(block);
        // Files of versions 1 and 2 keep one rotation setting for every part in the header.
        constexpr int OldRotationColumn = 4;
        if (rotationColumn && f.Header.Version <= 2 && frame.Grid.ColCount() > OldRotationColumn)
            for (int r = 0; r < frame.Grid.RowCount(); ++r)
                frame.Grid.SetCell(OldRotationColumn, r, f.Header.Rotation == 1 ? "1" : "0");
        frame.SaveToStringList(&into);
    }
}

} // namespace

void LoadFromTvmp(ILegacyProjectHost& host, std::string_view bytes, PSheet sheet) {
    TSheetBook& book = host.Book();
    book.RectPackingFree();
    const TTvmpFile f = ParseTvmp(bytes);
    const TTvmpHeader& h = f.Header;
    TSheet& s = *sheet;
    TRectPackingOptions& o = s.Options;
    s.Name1 = book.GetUniqueTabCaption(DefaultSheetName());
    s.Name2.clear();

    // Lengths are decimal lengths; a precision outside what the format knows reads as 1.
    const std::int32_t precision = h.Precision <= 2 ? h.Precision : 1;
    o.LengthFormat = ftDecimals;
    o.Precision = precision;
    o.LineMode = false;
    o.KerfSize = h.KerfSize();
    s.StrKerfSize = book.ValueToStr(o, o.KerfSize, "0.#");
    if (h.Alignment <= paLowerRight) host.SetPartsAlignment2DIndex(h.Alignment);
    o.MaxCutLength = h.MaxCutLength();
    s.StrMaxCutLength =
        o.MaxCutLength == NoCutLengthLimit ? std::string() : book.ValueToStr(o, o.MaxCutLength, "0.#");
    host.ApplyOptionDialog();

    // The lists go into the column sets of a 2D sheet, whatever sheet the frames showed before, and the
    // sheet keeps those sets: its lists are read and written through them.
    if (const int rotate = h.RotateRadioGroupIndex(); rotate >= 0) s.RotateRadioGroupIndex = rotate;
    host.SetBoardSizeSetFrameMode(&s);
    LoadList(f, f.PartsBlock, h.PartsRowCount, book.PartsBoardSizeSetFrame, s.PartsGridData, true);
    LoadList(f, f.StocksBlock, h.StocksRowCount, book.SourceBoardSizeSetFrame, s.StocksGridData, false);
    book.StockBoardSizeSetFrame.Clear();
    book.SaveColNum(&s);

    if (!f.MemoBlock.empty()) {
        const TTextEncoding memoEncoding = h.Version >= 5 ? TTextEncoding::Utf16LE : TTextEncoding::Cp932;
        s.Memo = SplitLines(DecodeToUtf8(f.MemoBlock, memoEncoding));
    } else {
        s.Memo.clear();
    }
    book.SheetMemo = s.Memo;

    // Stored unchanged: the older files keep the priority as the number itself.
    o.SmallSourcePriorityPoint = h.SmallSourcePriority;
    o.Precision = precision;

    if (f.ResultMarker > 0) {
        try {
            book.GetSheetData(nullptr);
        } catch (const TSheetInputError&) {
            return;
        }
        if (o.Parts.empty() || o.Source.empty()) return;
        host.SetExecutionTime(h.ExecutionTime < 0 ? 0u : static_cast<std::uint32_t>(h.ExecutionTime));
    }
    if (f.HasColorList)
        host.LoadPartsColorList(f.ColorList);
    else
        host.SetDefaultPartsColorList();
    host.SetPartsStyle(&s);
    host.WriteOptionSettings();
}

void LoadFromTvmp(ILegacyProjectHost& host, const std::filesystem::path& openFileName, PSheet sheet) {
    std::string bytes;
    try {
        bytes = ReadWholeFile(openFileName, TvmpMaxFileSize);
    } catch (const std::exception& e) {
        throw ETvmpReadError(e.what());
    }
    LoadFromTvmp(host, std::string_view(bytes), sheet);
}

} // namespace tvm
