#include "sheets/ListFormats.h"

#include <cstring>

namespace tvm {

namespace {

std::string Quoted(std::string_view cell) {
    std::string out;
    out.reserve(cell.size() + 2);
    out += '"';
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

std::string JoinQuotedWhen(const std::vector<std::string>& cells, std::string_view specials) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        const std::string& cell = cells[i];
        if (cell.find_first_of(specials) != std::string::npos)
            out += Quoted(cell);
        else
            out += cell;
    }
    return out;
}

std::string CellText(std::string text) {
    for (char& c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            c = ' ';
    return text;
}

std::string OneLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 0x20 && u != 0x7F) || c == '\t') {
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            static const char digits[] = "0123456789ABCDEF";
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        }
    }
    return out;
}

std::string GridRowJoin(const std::vector<std::string>& cells) {
    return JoinQuotedWhen(cells, std::string_view(",\"", 2));
}

std::vector<std::string> GridRowSplit(std::string_view line) {
    std::vector<std::string> fields;
    if (line.empty()) return fields;
    std::size_t i = 0;
    for (;;) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        }
        while (i < line.size() && line[i] != ',')
            field += line[i++];
        fields.push_back(std::move(field));
        if (i >= line.size()) break;
        ++i; // the comma; a line ending in "," gets a last empty field
    }
    return fields;
}

std::string CsvJoinRecord(const std::vector<std::string>& cells) {
    return JoinQuotedWhen(cells, std::string_view("\",\r\n", 4));
}

std::vector<std::vector<std::string>> CsvParse(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool recordHasText = false; // the record holds at least one character
    std::size_t i = 0;
    const std::size_t n = text.size();

    auto endRecord = [&]() {
        if (recordHasText) {
            record.push_back(std::move(field));
            records.push_back(std::move(record));
        }
        record.clear();
        field.clear();
        recordHasText = false;
    };

    while (i < n) {
        // At the start of a field.
        if (text[i] == '"') {
            recordHasText = true;
            ++i;
            bool closed = false;
            while (i < n) {
                char c = text[i];
                if (c == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (c == '\r' || c == '\n') {
                    field += "\r\n";
                    i += (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
                    continue;
                }
                field += c;
                ++i;
            }
            if (!closed) throw TListFormatError("CSV: a quoted field is not closed");
        }
        // Rest of the field up to a comma or a line break; quotes here are plain text.
        while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
            field += text[i++];
            recordHasText = true;
        }
        if (i >= n) break;
        if (text[i] == ',') {
            recordHasText = true;
            record.push_back(std::move(field));
            field.clear();
            ++i;
            continue;
        }
        // Line break outside quotes.
        i += (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        endRecord();
    }
    endRecord();
    return records;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::optional<std::string>> ReadLegacyListBlock(std::string_view block, int columnCount,
                                                            const TBlockDecoder& decode) {
    std::vector<std::optional<std::string>> columns(columnCount > 0 ? columnCount : 0);
    std::size_t pos = 0;
    for (auto& column : columns) {
        if (block.size() - pos < 8) break;
        unsigned char b[4];
        std::memcpy(b, block.data() + pos, 4);
        const std::int32_t n = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
        pos += 8;
        if (n < 0) throw TListFormatError("list block: negative column length");
        if (static_cast<std::size_t>(n) > block.size() - pos)
            throw TListFormatError("list block: column length beyond the end of the block");
        column = decode(block.substr(pos, static_cast<std::size_t>(n)));
        pos += static_cast<std::size_t>(n);
    }
    return columns;
}

std::string WriteLegacyListBlock(const std::vector<std::string>& encodedColumns) {
    std::string out;
    for (const std::string& column : encodedColumns) {
        const auto n = static_cast<std::uint32_t>(column.size());
        const char header[8] = {static_cast<char>(n & 0xff),
                                static_cast<char>((n >> 8) & 0xff),
                                static_cast<char>((n >> 16) & 0xff),
                                static_cast<char>((n >> 24) & 0xff),
                                0,
                                0,
                                0,
                                0};
        out.append(header, 8);
        out += column;
    }
    return out;
}

} // namespace tvm
