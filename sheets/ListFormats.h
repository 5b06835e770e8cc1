// Text forms of a list: the grid-row text a sheet keeps its lists in, CSV files, and the list
// blocks of the older project format.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

// A list text that cannot be read (unterminated quote, broken block, undecodable bytes).
class TListFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Cells joined by ","; a cell holding any character of specials is quoted with its quotes doubled.
std::string JoinQuotedWhen(const std::vector<std::string>& cells, std::string_view specials);

// The one rule for control characters in a cell, whatever the cell's text comes from: tabs and
// line breaks stay, every other control character (U+0000 to U+001F, U+007F: none of them can
// stand in a document) becomes a space.
std::string CellText(std::string text);

// A text kept to one record of a log or report line: every control character but the tab (line
// breaks included) is written as an escape, "\r", "\n" or "\x" and two hex digits.
std::string OneLineText(std::string_view text);

// Grid-row text: cells joined by ","; a cell holding "," or a double quote is quoted with its
// quotes doubled; any other cell (line breaks included) is written as it is.
std::string GridRowJoin(const std::vector<std::string>& cells);
// Splits a grid-row line at the commas outside quotes; an empty line has no fields.
std::vector<std::string> GridRowSplit(std::string_view line);

// CSV record: cells joined by ","; a cell holding a double quote, ",", CR or LF is quoted.
std::string CsvJoinRecord(const std::vector<std::string>& cells);
// Splits CSV text into records of fields. A double quote opens a quoted field only at the
// field's start; CR, LF or CR LF end a record outside quotes and become CR LF inside them;
// empty records are dropped. Throws TListFormatError on an unterminated quote.
std::vector<std::vector<std::string>> CsvParse(std::string_view text);
// The whole file text of CSV lines: every line followed by CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);
// Splits a text into lines at CR, LF or CR LF; a final line break adds no line.
std::vector<std::string> SplitLines(std::string_view text);

// Decoder of a column text of the older project format; throws on bytes that do not decode.
using TBlockDecoder = std::function<std::string(std::string_view bytes)>;

// Reads the column texts of one list block of the older project format: per column an 8-byte
// header whose first little-endian signed 32-bit integer is the byte length N of the text that
// follows. A column without a complete header left gets no value. A negative N, or one longer
// than the rest of the block, throws TListFormatError.
std::vector<std::optional<std::string>> ReadLegacyListBlock(std::string_view block, int columnCount,
                                                            const TBlockDecoder& decode);

// Builds a list block in the same layout (used to write test data and by the block reader tests).
std::string WriteLegacyListBlock(const std::vector<std::string>& encodedColumns);

} // namespace tvm
