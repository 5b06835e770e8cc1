// Reader of the older single-sheet project files (".tvmp").
#pragma once

#include "app/SheetXml.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tvm {

// The magic did not match: the open command reports it; the reader itself shows nothing.
class ETvmpAbort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The file ends inside a block, a block (or a column record in it) claims more bytes than it holds, or
// a text does not decode.
class ETvmpReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Lists of format version 5 and later are stored as grid component images this reader does not decode.
class ETvmpUnsupported : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The 54-byte header. Fields the file does not hold (a short header) read as 0.
struct TTvmpHeader {
    std::int32_t Version = 0;
    std::int8_t OldKerf = 0;    // versions 1 to 3
    std::uint8_t Rotation = 0;  // 0 no part may rotate, 1 every part, 2 per part
    std::uint8_t Alignment = 0; // index of the 2D alignment list
    std::int8_t SmallSourcePriority = 0;
    std::int32_t ExecutionTime = 0; // milliseconds
    std::int32_t PartsRowCount = 0;
    std::int32_t StocksRowCount = 0;
    std::uint8_t Precision = 0;           // decimal places
    std::uint16_t NewKerf = 0;            // versions 4 and later
    std::uint16_t StoredMaxCutLength = 0; // versions 8 and later; 0 = not set

    // The kerf in internal units for the file's version.
    int KerfSize() const { return Version < 4 ? OldKerf : NewKerf; }
    // The longest cut in internal units; 65000 means no limit.
    int MaxCutLength() const { return Version >= 8 && StoredMaxCutLength != 0 ? StoredMaxCutLength : 65000; }
    // The sheet's rotation setting (0 all may rotate, 1 none, 2 per part), or -1 to leave it.
    int RotateRadioGroupIndex() const;
};

// The file cut into its parts; block byte counts of 0 or less give empty blocks.
struct TTvmpFile {
    TTvmpHeader Header;
    std::string PartsBlock;
    std::string StocksBlock;
    std::string MemoBlock; // UTF-16 LE from version 5, the ANSI code page before
    std::int64_t ResultMarker = 0;
    bool HasColorList = false; // versions 2 and later
    std::string ColorList;     // the embedded colour list file: the rest of the file
};

inline constexpr std::size_t TvmpHeaderSize = 54;
inline constexpr std::uint64_t TvmpMaxFileSize = std::uint64_t(1) << 30;

// Splits a file's bytes. Throws ETvmpAbort for a wrong magic and ETvmpReadError for a block that runs
// past the end of the file, a list block holding a column record that runs past the block's end, or a
// list or memo text that does not decode; a block of a non-empty list of version 5 or later throws
// ETvmpUnsupported.
TTvmpFile ParseTvmp(std::string_view bytes);

// What the older project reader needs of the main window besides the sheet documents' services.
class ILegacyProjectHost : public ISheetXmlHost {
public:
    // Selects the entry of the options dialog's 2D alignment list.
    virtual void SetPartsAlignment2DIndex(int index) = 0;
    // Applies the options dialog to the program as its OK button does.
    virtual void ApplyOptionDialog() = 0;
    // The main window's run time of the shown result.
    virtual void SetExecutionTime(std::uint32_t milliseconds) = 0;
    // The part colour list: from an embedded colour list file, or the default list.
    virtual void LoadPartsColorList(std::string_view colorListFile) = 0;
    virtual void SetDefaultPartsColorList() = 0;
    // Gives the sheet's shown result the colour list's part styles.
    virtual void SetPartsStyle(PSheet sheet) = 0;
};

// Reads an older project file into sheet, a new sheet that is the active sheet of its own tab. The
// whole file is checked before anything changes: a wrong magic throws ETvmpAbort, a block or column
// record running past its end or an undecodable text ETvmpReadError, lists of format version 5 and
// later ETvmpUnsupported.
void LoadFromTvmp(ILegacyProjectHost& host, const std::filesystem::path& openFileName, PSheet sheet);
void LoadFromTvmp(ILegacyProjectHost& host, std::string_view bytes, PSheet sheet);

} // namespace tvm
