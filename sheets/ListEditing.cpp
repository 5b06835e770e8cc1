// Editing of a list grid without its widgets: clipboard text, paste, delete, rows, flags, typing
// and the one-level undo record.
#include "engine/LengthValue.h"
#include "sheets/ListFrame.h"
#include "sheets/Sheet.h"

#include <QStringDecoder>
#include <QtGlobal>
#include <algorithm>

namespace tvm {

namespace {

// Why a paste is refused when it holds more rows than a list can.
const char* const kTooManyPastedRows = QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "貼り付ける行が多すぎます.");

// Undo records of whole rows start with one of these markers.
constexpr std::string_view kInsertLine = "#InsertLine#";
// Marks rows that were deleted, so undoing puts them back; kInsertLine marks rows that were added,
// so undoing removes them. An undo leaves the opposite marker behind, which makes the next undo a
// redo.
constexpr std::string_view kDeleteLine = "#DeleteLine#";
static_assert(kInsertLine.size() == 12 && kDeleteLine.size() == 12);

// A grid grown by a paste beyond this is refused.
constexpr int kMaxGridRows = 500000;

// These are the characters that ParseClipboardText treats as separators or quotes. Unquoted, they
// would split the cell when it is read back.
bool NeedsQuotes(const std::string& s) {
    return s.find_first_of("\"\t\r\n") != std::string::npos;
}

// Inner quotes are doubled, so a"b is written as "a""b" and reads back as a"b.
void AppendCell(std::string& out, const std::string& cell) {
    if (!NeedsQuotes(cell)) {
        out += cell;
        return;
    }
    out += '"';
    for (char ch : cell) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

// Text of a block; for an undo record an empty cell that is a row's only field is written as ""
// so that the row is not read back as a line without fields.
std::string BlockText(const TGridModel& grid, const TGridRect& rect, bool undoRecord) {
    // Lines end in CR LF, the last one included. In a one-column undo record, an empty cell above
    // a 5 becomes a line with "" and a line with 5. Without the quotes the first line would have
    // no fields, and PasteCells would leave that row's newer text in place.
    std::string out;
    for (int r = rect.Top; r <= rect.Bottom; ++r) {
        for (int c = rect.Left; c <= rect.Right; ++c) {
            if (c > rect.Left) out += '\t';
            const std::string& cell = grid.Cell(c, r);
            if (undoRecord && rect.Left == rect.Right && cell.empty())
                out += "\"\"";
            else
                AppendCell(out, cell);
        }
        out += "\r\n";
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

int CountChar(std::string_view s, char c) {
    return static_cast<int>(std::count(s.begin(), s.end(), c));
}

// Turns full-width ASCII and the full-width space, three bytes each in UTF-8, into their one-byte
// forms. Other bytes are copied one by one, so half-width katakana, kanji and incomplete sequences
// come through unchanged. The output is never longer than the input, which is why the reserve is
// enough.
std::string ToHalfWidth(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        if (i + 2 < s.size() && b(i) == 0xEF && (b(i + 1) == 0xBC || b(i + 1) == 0xBD) && b(i + 2) >= 0x80 &&
            b(i + 2) <= 0xBF) {
            // Rebuilds the code point from the last two bytes. EF BC A1 gives FF21, and taking off
            // FEE0 leaves 41, the letter A. EF BD 82 gives FF42 and so 62, the letter b.
            const unsigned code = 0xFF00u + (b(i + 1) == 0xBD ? 0x40u : 0u) + (b(i + 2) - 0x80u);
            if (code >= 0xFF01 && code <= 0xFF5E) {
                out += static_cast<char>(code - 0xFEE0u);
                i += 2;
                continue;
            }
        }
        // The ideographic space, U+3000, lies outside the range handled above and needs its own
        // case.
        if (i + 2 < s.size() && b(i) == 0xE3 && b(i + 1) == 0x80 && b(i + 2) == 0x80) {
            out += ' ';
            i += 2;
            continue;
        }
        out += s[i];
    }
    return out;
}

// ---- Cell rules ----

std::string TBoardSizeSetModel::DefaultRotationValue(int aRow) const {
    // A majority vote over up to 20 rows on either side, the row itself included: for row 5 of a
    // 30-row grid, rows 0..25. Empty and 0 count as no, and a tie gives 0. Without a rotation
    // column the cells read as empty, so the answer is 0.
    const int col = DataItemColNum.colRotation;
    int yes = 0, no = 0;
    for (int r = std::max(0, aRow - 20); r <= std::min(Grid.RowCount() - 1, aRow + 20); ++r) {
        const std::string t = TrimSpaces(Grid.Cell(col, r));
        (t.empty() || t == "0" ? no : yes) += 1;
    }
    return yes > no ? "1" : "0";
}

bool TBoardSizeSetModel::IsFlagColumn(int col) const {
    // Columns that are not in use have negative numbers, so a negative col must be refused before
    // it can match one of them.
    return col >= 0 && (col == DataItemColNum.colRotation || col == DataItemColNum.colLEnd);
}

// Text other than empty or 0 counts as set, spaces around it ignored.
bool TBoardSizeSetModel::FlagCellSet(const std::string& text) {
    const std::string t = TrimSpaces(text);
    return !t.empty() && t != "0";
}

// True when a directly neighbouring row has the same size. Line mode compares X alone and marks X
// cells; otherwise X and Y must both match, and both cells are marked. Sizes are compared as
// stored text, so 10 and 10.0 differ.
bool TBoardSizeSetModel::IsRepeatedSize(int col, int row) const {
    const TDataItemColNum& m = DataItemColNum;
    const bool line = IsLineMode(FMode);
    if (col < 0 || Grid.RowCount() <= 1 || row < 0 || row >= Grid.RowCount()) return false;
    if (col != m.colSizeX && (line || col != m.colSizeY)) return false;
    auto same = [&](int other) {
        if (other < 0 || other >= Grid.RowCount()) return false;
        if (Grid.Cell(m.colSizeX, row) != Grid.Cell(m.colSizeX, other)) return false;
        return line || Grid.Cell(m.colSizeY, row) == Grid.Cell(m.colSizeY, other);
    };
    return same(row + 1) || same(row - 1);
}

// Height of a row in text lines, set by its tallest comment cell. It is at least 1, also without
// comment columns.
int TBoardSizeSetModel::RowLineCount(int row) const {
    int lines = 1;
    for (int c : DataItemColNum.colDescription)
        lines = std::max(lines, CountChar(Grid.Cell(c, row), '\n') + 1);
    return lines;
}

// ---- Clipboard text ----

std::string TBoardSizeSetModel::SelectionToText(const TGridRect& rect) const {
    // Written without the undo form: an empty cell in a one-column selection becomes an empty
    // line.
    return BlockText(Grid, Clamp(rect), false);
}

// Splits tab-separated text into rows of fields; rows may differ in length. An empty line gives a
// row without fields, which is not the same as a row with one empty field. A line break at the
// very end closes the last row and adds no further one.
std::vector<std::vector<std::string>> TBoardSizeSetModel::ParseClipboardText(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    const std::size_t n = text.size();
    std::size_t pos = 0;
    auto lineBreakAt = [&](std::size_t p) { return p < n && (text[p] == '\r' || text[p] == '\n'); };
    auto skipLineBreak = [&] {
        // CR LF is one break; a lone CR or a lone LF is one as well.
        if (pos < n && text[pos] == '\r') ++pos;
        if (pos < n && text[pos] == '\n') ++pos;
    };
    auto readPlain = [&](std::string& field) {
        const std::size_t end = std::min(text.find_first_of("\t\r\n", pos), n);
        field.append(text, pos, end - pos);
        pos = end;
    };
    while (pos < n) {
        std::vector<std::string> fields;
        if (lineBreakAt(pos)) {
            rows.push_back(std::move(fields)); // an empty line: a row without fields
            skipLineBreak();
            continue;
        }
        for (;;) {
            std::string field;
            bool quoted = false;
            if (text[pos] == '"') {
                // A quoted field runs to its closing quote; without one the quote is plain text.
                std::string inner;
                // The text is collected in inner while pos stays on the opening quote. If no
                // closing quote is found, inner is dropped and the field is read again as plain
                // text, quote included, up to the next tab or line break.
                std::size_t p = pos + 1;
                while (p < n) {
                    const char ch = text[p];
                    if (ch == '"') {
                        if (p + 1 < n && text[p + 1] == '"') {
                            inner += '"';
                            p += 2;
                            continue;
                        }
                        quoted = true;
                        ++p;
                        break;
                    }
                    if (ch == '\r' || ch == '\n') {
                        // Breaks inside quotes belong to the cell and are brought to CR LF,
                        // whichever form the source used.
                        inner += "\r\n";
                        p += (ch == '\r' && p + 1 < n && text[p + 1] == '\n') ? 2 : 1;
                        continue;
                    }
                    inner += ch;
                    ++p;
                }
                if (quoted) {
                    field = std::move(inner);
                    pos = p;
                }
            }
            // Text after a closing quote joins the same field: "ab"cd becomes abcd.
            if (pos < n) readPlain(field); // the unquoted field, or what follows a closing quote
            fields.push_back(std::move(field));
            if (pos < n && text[pos] == '\t') {
                ++pos;
                // A tab at the end of a line means one more, empty field: a followed by a tab
                // gives two fields. At the end of the text this must be settled here, because the
                // next pass would read text[pos] beyond the end.
                if (pos >= n) {
                    fields.emplace_back();
                    break;
                }
                if (lineBreakAt(pos)) {
                    fields.emplace_back();
                    break;
                }
                continue;
            }
            break;
        }
        rows.push_back(std::move(fields));
        skipLineBreak();
    }
    return rows;
}

// Throws TPasteRefused for text that cannot be pasted. The size is tested first, so oversized text
// is neither decoded nor parsed.
void TBoardSizeSetModel::CheckPasteText(std::string_view text) {
    if (text.size() > kMaxPasteTextBytes)
        throw TPasteRefused(QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "貼り付けるテキストが大きすぎます."));
    // The decoded string is thrown away; the conversion runs so that hasError can report bytes
    // that are not UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8);
    (void)QString(decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))));
    if (decoder.hasError() || text.find('\0') != std::string_view::npos)
        throw TPasteRefused(
            QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "貼り付けるデータはテキストではありません."));
    // Every line break counted, quoted or not: the rows are never more.
    std::size_t breaks = 0;
    // Counts CR LF once, at its LF. For a, CR LF, b, CR, c the result is 2. Counting ahead of
    // parsing refuses a huge number of rows before memory is spent on them.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++breaks;
    }
    if (breaks > static_cast<std::size_t>(kMaxGridRows)) throw TPasteRefused(kTooManyPastedRows);
}

// ---- Paste and undo ----

void TBoardSizeSetModel::MarkEdited(bool discardResults) {
    // A frame without a host can still be edited; there is just no one to tell.
    if (FHost) FHost->ListEdited(discardResults);
}

// Cuts a rectangle to the grid. One that lies wholly outside comes back empty rather than moved
// inside: row 8 of a 5-row grid gives Top 8 and Bottom 4. Callers rely on IsEmpty or on loops that
// do not run.
TGridRect TBoardSizeSetModel::Clamp(const TGridRect& rect) const {
    TGridRect r = rect;
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, Grid.ColCount() - 1);
    r.Bottom = std::min(r.Bottom, Grid.RowCount() - 1);
    return r;
}

TGridRect TBoardSizeSetModel::WholeRows(const TGridRect& rect) const {
    return Clamp({0, rect.Top, Grid.ColCount() - 1, rect.Bottom});
}

// Writes a block of fields and leaves in UndoData what stood there before, so undoing through this
// same function swaps the two states. It does not test ReadOnly or limits; GridPaste does that.
// With normalise off the texts skip NormalizeCellValue, so an undo is not interpreted a second
// time.
void TBoardSizeSetModel::PasteCells(int left, int top, const std::vector<std::vector<std::string>>& lines,
                                    bool normalise, TGridRect* pasted) {
    const int lineCount = static_cast<int>(lines.size());
    const int room = std::max(Grid.ColCount() - left, 0); // fields beyond the last column are dropped
    TGridUpdate update(Grid);
    if (Grid.RowCount() < top + lineCount) Grid.SetRowCount(top + lineCount);

    // What the document learns: results stay only when every non-comment cell stays invalid.
    bool discard = false, anyData = false;
    // A separate pass, because it has to compare the new texts with old cells that the writing
    // loop overwrites, and because the host is told before the first cell is written.
    for (int r = 0; r < lineCount; ++r) {
        const auto& fields = lines[static_cast<std::size_t>(r)];
        for (int i = 0; i < std::min<int>(static_cast<int>(fields.size()), room); ++i) {
            const int col = left + i;
            if (IsDescriptionCol(DataItemColNum, col)) continue;
            anyData = true;
            const std::string text =
                normalise ? NormalizeCellValue(fields[static_cast<std::size_t>(i)], col) : fields[i];
            // One valid number, either in the old cell or in the new text, is enough to discard
            // the results.
            if (!IsInvalidCell(col, text) || !IsInvalidCell(col, Grid.Cell(col, top + r))) discard = true;
        }
    }
    if (anyData) MarkEdited(discard);

    UndoData.clear();
    int widest = 0;
    for (int r = 0; r < lineCount; ++r) {
        const int row = top + r;
        const auto& fields = lines[static_cast<std::size_t>(r)];
        // Shorter lines touch fewer cells, and the record keeps just the cells this row
        // overwrites. Lines of 3 and 1 fields pasted at column 1 leave record rows of 3 and 1
        // fields and a rectangle over columns 1..3.
        const int count = std::min<int>(static_cast<int>(fields.size()), room);
        widest = std::max(widest, count);
        for (int i = 0; i < count; ++i) {
            const int col = left + i;
            if (i > 0) UndoData += '\t';
            // Refers to the live cell, so it has to go into the record before SetCell runs.
            const std::string& old = Grid.Cell(col, row);
            // A sole empty field is quoted for the same reason as in BlockText: the undo must
            // write an empty text over the pasted one.
            if (count == 1 && old.empty())
                UndoData += "\"\"";
            else
                AppendCell(UndoData, old);
            std::string text =
                normalise ? NormalizeCellValue(fields[static_cast<std::size_t>(i)], col) : fields[i];
            if (IsDescriptionCol(DataItemColNum, col)) {
                if (text == old) continue;
                // A copy, since old changes with the cell and the host still needs the earlier
                // comment.
                const std::string previous = old;
                Grid.SetCell(col, row, text);
                EditingValue = text;
                if (FHost) FHost->DescriptionChange(col, row, this, previous);
            } else {
                Grid.SetCell(col, row, std::move(text));
            }
        }
        UndoData += "\r\n";
    }
    // If no field landed in the grid, widest is 0 and the rectangle is still one column wide, so
    // it does not become empty.
    UndoGridRect = {left, top, left + std::max(widest, 1) - 1, top + lineCount - 1};
    Edited = true;
    if (pasted) *pasted = UndoGridRect;
}

// The top left corner of the selection alone decides the place; its size does not limit or repeat
// the pasted block. The checks come before PasteCells, so a refusal by exception leaves cells and
// undo record as they were. When there is nothing to paste, the selection is returned unchanged.
TGridRect TBoardSizeSetModel::GridPaste(const TGridRect& selection, const std::string& text) {
    if (ReadOnly || text.empty()) return selection;
    CheckPasteText(text);
    const auto lines = ParseClipboardText(text);
    const TGridRect at = Clamp(selection);
    if (at.Left >= Grid.ColCount() || lines.empty()) return selection;
    const int room = Grid.ColCount() - at.Left;
    for (const auto& fields : lines) {
        // Fields beyond the last column will be dropped, so their length does not matter.
        for (int i = 0; i < std::min<int>(static_cast<int>(fields.size()), room); ++i) {
            if (fields[static_cast<std::size_t>(i)].size() > kMaxPasteCellBytes)
                throw TPasteRefused(
                    QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "貼り付けるセルのテキストが長すぎます."));
        }
    }
    // Added in 64 bits so that the sum cannot overflow before it is compared. The row where the
    // block starts counts too: 10 lines at row 499995 would end at 500005 and are refused.
    if (at.Top + static_cast<std::int64_t>(lines.size()) > kMaxGridRows)
        throw TPasteRefused(kTooManyPastedRows);
    TGridRect pasted;
    PasteCells(at.Left, at.Top, lines, true, &pasted);
    return pasted;
}

TGridRect TBoardSizeSetModel::PasteRecord(const TGridRect& rect, const std::string& record,
                                          std::string* clipboard) {
    // Undoes an insertion by deleting its rows. GridDeleteLines writes its own record, which is
    // then replaced by the rows saved at insertion, so the next undo restores exactly those.
    // UndoGridRect keeps the deleted rows and with them the place to insert again.
    if (StartsWith(record, kInsertLine)) {
        const std::string rows = record.substr(kInsertLine.size());
        const TGridRect deleted = GridDeleteLines(rect, clipboard);
        UndoData = std::string(kDeleteLine) + rows;
        Edited = true;
        return deleted;
    }
    if (StartsWith(record, kDeleteLine)) {
        const std::string rows = record.substr(kDeleteLine.size());
        // As many rows as were deleted, also when the grid has fewer rows left.
        const int top = std::clamp(rect.Top, 0, Grid.RowCount());
        // The rows must exist before PasteCells fills them with the saved texts, which then
        // replace the defaults.
        const TGridRect inserted = InsertRowsWithDefaults(top, std::max(rect.RowCount(), 1));
        MarkEdited(true);
        PasteCells(std::max(rect.Left, 0), top, ParseClipboardText(rows), false, nullptr);
        // PasteCells has just recorded the fresh default rows as the old state. That record is
        // replaced, so that the next undo removes the rows instead of resetting their cells.
        UndoData = std::string(kInsertLine) + rows;
        UndoGridRect = inserted;
        Edited = true;
        return inserted;
    }
    TGridRect pasted;
    // A record without a marker holds plain cells. PasteCells records what it overwrites, so a
    // second undo brings the later texts back.
    PasteCells(std::max(rect.Left, 0), std::max(rect.Top, 0), ParseClipboardText(record), false, &pasted);
    return pasted;
}

// Goes back one step, and called again goes forward one. With nothing recorded it returns an empty
// rectangle.
TGridRect TBoardSizeSetModel::GridUndo(std::string* clipboard) {
    if (UndoData.empty()) return {};
    // A copy, because the record is passed on by reference while UndoData is being rewritten.
    const std::string record = UndoData;
    return PasteRecord(UndoGridRect, record, clipboard);
}

// ---- Delete, rows, swap ----

void TBoardSizeSetModel::DeleteCells(const TGridRect& selection) {
    const TGridRect rect = Clamp(selection);
    UndoData = BlockText(Grid, rect, true);
    UndoGridRect = rect;
    TGridUpdate update(Grid);
    bool discard = false, anyData = false;
    for (int c = rect.Left; c <= rect.Right; ++c) {
        if (IsDescriptionCol(DataItemColNum, c)) continue;
        for (int r = rect.Top; r <= rect.Bottom; ++r) {
            anyData = true;
            // Emptying cells that were invalid anyway keeps the results; one valid number among
            // them discards them. Comment cells have no say in this.
            if (!IsInvalidCell(c, Grid.Cell(c, r))) discard = true;
        }
    }
    if (anyData) MarkEdited(discard);
    for (int c = rect.Left; c <= rect.Right; ++c) {
        const bool comment = IsDescriptionCol(DataItemColNum, c);
        for (int r = rect.Top; r <= rect.Bottom; ++r) {
            const std::string old = Grid.Cell(c, r);
            Grid.SetCell(c, r, std::string());
            if (comment) {
                EditingValue.clear();
                // The host hears just of comments that had text, and gets that text along with the
                // position.
                if (!old.empty() && FHost) FHost->DescriptionChange(c, r, this, old);
            } else if (c == 0) {
                // Emptying the first column also cuts the row's link to its object, unless that
                // column holds comments.
                Grid.SetRowObject(r, -1);
            }
        }
    }
    Edited = true;
}

void TBoardSizeSetModel::GridDelete(const TGridRect& selection) {
    if (ReadOnly) return;
    DeleteCells(selection);
}

std::string TBoardSizeSetModel::GridCut(const TGridRect& selection) {
    if (ReadOnly) return {};
    // Has to be read before DeleteCells empties the same cells.
    std::string text = SelectionToText(selection);
    DeleteCells(selection);
    return text;
}

// Adds rows and fills in rotation and end flags. It neither records an undo nor tells the host:
// both callers do that after it.
TGridRect TBoardSizeSetModel::InsertRowsWithDefaults(int top, int count) {
    TGridUpdate update(Grid);
    Grid.InsertRows(top, count);
    const int rotation = DataItemColNum.colRotation;
    const TSheet* sheet = FHost ? FHost->ActiveSheetRecord() : nullptr;
    for (int r = top; r < top + count; ++r) {
        if (rotation >= 0) {
            // Choice 0 gives 1 and choice 1 gives 0. Other values, and a missing sheet, let the
            // surrounding rows decide.
            const int choice = sheet ? sheet->RotateRadioGroupIndex : 2;
            Grid.SetCell(rotation, r, choice == 0 ? "1" : choice == 1 ? "0" : DefaultRotationValue(r));
        }
        for (int end : {DataItemColNum.colLEnd, DataItemColNum.colREnd}) {
            if (end >= 0) Grid.SetCell(end, r, "0");
        }
    }
    return {0, top, Grid.ColCount() - 1, top + count - 1};
}

// Inserts as many rows above the selection as it covers: rows 2..4 selected gives three new rows
// at 2. A selection below the last row covers none, and one row is then appended.
TGridRect TBoardSizeSetModel::GridInsertLines(const TGridRect& selection) {
    if (ReadOnly) return selection;
    const TGridRect rows = WholeRows(selection);
    const int top = std::clamp(selection.Top, 0, Grid.RowCount());
    const int count = std::max(rows.RowCount(), 1);
    UndoGridRect = InsertRowsWithDefaults(top, count);
    // Taken after the defaults are filled in, so undoing twice brings the rows back with the same
    // flags.
    UndoData = std::string(kInsertLine) + BlockText(Grid, UndoGridRect, true);
    Edited = true;
    MarkEdited(true);
    return UndoGridRect;
}

// DeleteCells comes before the rows go, since it saves their texts in UndoData and reports lost
// comments to the host while the row numbers still hold. The marker is then put in front of the
// record it left.
TGridRect TBoardSizeSetModel::GridDeleteLines(const TGridRect& selection, std::string* clipboard) {
    if (ReadOnly) return selection;
    const TGridRect rows = WholeRows(selection);
    if (rows.IsEmpty()) return selection;
    const std::string text = SelectionToText(rows);
    if (clipboard) *clipboard = text;
    DeleteCells(rows);
    Grid.DeleteRows(rows.Top, rows.Bottom);
    if (Grid.RowCount() == 0) Grid.SetRowCount(1); // a grid keeps one row
    UndoData = std::string(kDeleteLine) + UndoData;
    UndoGridRect = rows;
    Edited = true;
    MarkEdited(true);
    // The row that moved into the gap is returned for selection, or the last one if the end was
    // cut off: deleting rows 3..4 of 5 gives row 2.
    const int row = std::min(rows.Top, Grid.RowCount() - 1);
    return {0, row, Grid.ColCount() - 1, row};
}

bool TBoardSizeSetModel::IsBlankRow(int row) const {
    const TDataItemColNum& m = DataItemColNum;
    for (int c = 0; c < Grid.ColCount(); ++c) {
        // Rotation and end flags do not count as content, since new rows get them filled in
        // without being used.
        if (c == m.colRotation || c == m.colLEnd || c == m.colREnd) continue;
        if (!TrimSpaces(Grid.Cell(c, row)).empty()) return false;
    }
    return true;
}

void TBoardSizeSetModel::DeleteBlank() {
    std::vector<bool> blank(static_cast<std::size_t>(Grid.RowCount()));
    bool anyKept = false;
    for (int r = 0; r < Grid.RowCount(); ++r) {
        blank[static_cast<std::size_t>(r)] = IsBlankRow(r);
        anyKept = anyKept || !blank[static_cast<std::size_t>(r)];
    }
    // With four blank rows and nothing else, the first three go and the fourth is kept, so the
    // grid does not end up without rows.
    if (!anyKept && !blank.empty()) blank.back() = false; // the last row stays
    // Leaves early without touching the undo record, which is still valid when no row moves.
    if (std::find(blank.begin(), blank.end(), true) == blank.end()) return;
    Grid.DeleteRowsWhere(blank);
    // The record's rows no longer stand where it says.
    UndoData.clear();
}

TGridRect TBoardSizeSetModel::GridSwitchingXY(const TGridRect& selection) {
    if (ReadOnly || (FMode != modeCheck && FMode != modeNoCheck && FMode != modeSource)) return selection;
    const int x = DataItemColNum.colSizeX, y = DataItemColNum.colSizeY;
    if (x < 0 || y < 0) return selection;
    // The rectangle spans from one size column to the other, whichever comes first. Columns in
    // between are recorded too, though they do not change, because a record is one solid block.
    const TGridRect rect = Clamp({std::min(x, y), selection.Top, std::max(x, y), selection.Bottom});
    if (rect.IsEmpty()) return selection;
    UndoData = BlockText(Grid, rect, true);
    UndoGridRect = rect;
    {
        TGridUpdate update(Grid);
        for (int r = rect.Top; r <= rect.Bottom; ++r) {
            // A copy, as the first SetCell overwrites the X cell that the second one still needs.
            std::string a = Grid.Cell(x, r);
            Grid.SetCell(x, r, Grid.Cell(y, r));
            Grid.SetCell(y, r, std::move(a));
        }
    }
    Edited = true;
    MarkEdited(true);
    return rect;
}

// ---- Flags and typing ----

bool TBoardSizeSetModel::ToggleFlagCell(int col, int row, const TGridRect& selection) {
    if (ReadOnly || !IsFlagColumn(col) || row < 0 || row >= Grid.RowCount()) return false;
    if (selection.Left != selection.Right || selection.Top != selection.Bottom) return false;
    UndoData = BlockText(Grid, Clamp(selection), true);
    UndoGridRect = selection;
    Grid.SetCell(col, row, FlagCellSet(Grid.Cell(col, row)) ? "0" : "1");
    MarkEdited(true);
    Edited = true;
    return true;
}

// Inverts the leftmost selected column row by row rather than setting one common value: 1, 0 and
// an empty cell become 0, 1 and 1. Other selected columns are recorded but stay as they are.
bool TBoardSizeSetModel::ToggleFlags(const TGridRect& selection) {
    const TGridRect rect = Clamp(selection);
    if (ReadOnly || rect.IsEmpty() || !IsFlagColumn(rect.Left)) return false;
    UndoData = BlockText(Grid, rect, true);
    UndoGridRect = rect;
    {
        TGridUpdate update(Grid);
        for (int r = rect.Top; r <= rect.Bottom; ++r) {
            const std::string& t = Grid.Cell(rect.Left, r);
            Grid.SetCell(rect.Left, r, t.empty() || t == "0" ? "1" : "0");
        }
    }
    MarkEdited(true);
    Edited = true;
    return true;
}

// Must run before CommitCellEdit, which compares against the EditingValue set here. The undo
// record is also taken now, while the cells still hold their old texts; the commit adds none of
// its own.
void TBoardSizeSetModel::BeginCellEdit(int col, int row, const TGridRect& selection) {
    EditingValue = Grid.Cell(col, row);
    UndoData = BlockText(Grid, Clamp(selection), true);
    UndoGridRect = Clamp(selection);
    Edited = true;
    SortColumn = -1;
}

bool TBoardSizeSetModel::CommitCellEdit(int col, int row, const std::string& text) {
    if (ReadOnly || col < 0 || col >= Grid.ColCount() || row < 0 || row >= Grid.RowCount()) return false;
    // Nothing was typed, so there is no write and the results are kept.
    if (text == EditingValue) return false;
    // Comments are passed to SetCell as typed, without half-width conversion, and reported through
    // DescriptionChange instead of MarkEdited, so this path does not discard results.
    if (IsDescriptionCol(DataItemColNum, col)) {
        const std::string previous = EditingValue;
        Grid.SetCell(col, row, text);
        EditingValue = text;
        if (FHost) FHost->DescriptionChange(col, row, this, previous);
        return true;
    }
    // Full-width digits typed through an input method become plain ones here, so that the cell can
    // be read as a number.
    Grid.SetCell(col, row, std::string(TrimControls(ToHalfWidth(text))));
    // Holds the typed text, not the converted one, so committing the same editor contents a second
    // time is recognised as no change.
    EditingValue = text;
    MarkEdited(true);
    Edited = true;
    return true;
}

// The new row has no flag defaults, and neither the host nor the undo record is touched. Rows
// added at the end do not shift the ones the record refers to.
void TBoardSizeSetModel::AppendEmptyRow() {
    if (ReadOnly) return;
    Grid.SetRowCount(Grid.RowCount() + 1);
}

void TBoardSizeSetModel::AppendRowAtEnd() {
    if (ReadOnly) return;
    TGridUpdate update(Grid);
    Grid.SetRowCount(Grid.RowCount() + 1);
    // Read after the grid has grown, so this is the new row. Its rotation follows the majority of
    // up to 20 rows above it, with its own empty cell counted as a no.
    const int row = Grid.RowCount() - 1;
    if (DataItemColNum.colRotation >= 0)
        Grid.SetCell(DataItemColNum.colRotation, row, DefaultRotationValue(row));
}

} // namespace tvm
