// Finding rows of a list by comment text or by size, and replacing text in comment cells, on the
// frame model (the find and replace dialogs select and scroll).
#pragma once

#include "engine/Records.h"
#include "sheets/GridModel.h"

#include <string>

namespace tvm {

class TBoardSizeSetModel;

struct TSearchHit {
    int Row = -1; // -1: nothing found
    int Col = -1; // the matching comment cell; -1 for a size hit (the whole row)
    // The search reached the end of the list without a match (the caller beeps).
    bool ReachedEnd = false;
    bool Found() const { return Row >= 0; }
};

// The next (down) or previous comment cell from the row after (before) startRow that contains s
// (ignoring letter case unless caseSensitive) or that the pattern s matches somewhere. Throws
// ERegexError for a bad pattern. An empty s finds nothing and does not reach the end.
TSearchHit CommentSearch(const TBoardSizeSetModel& frame, int startRow, const std::string& s, bool down,
                         bool caseSensitive, bool regularExpression);

// The next or previous row whose width (and height, when the list has a height column) read as
// lengths of the sheet's format and lie within tolerance of size.
TSearchHit SizeSearch(const TBoardSizeSetModel& frame, const TRectPackingOptions& sheetOptions, int startRow,
                      TSize size, std::int64_t tolerance, bool down);

// Replaces in the comment cells of the rows the selection names (replaceAll: the selected rows,
// or every row when one row is selected; else the selection's top row), restricted to the
// selected columns when several are selected. Plain text ignores letter case unless
// caseSensitive; a pattern is matched in multi-line mode and its replacement refers to groups
// as $1. Returns the number of cells whose text changed; a read-only frame changes nothing.
// A pattern that fails (bad, or stopped at its match limit) throws ERegexError, or, with error
// given, ends the replacement there: the message goes into *error and the cells changed so far
// are counted.
int CommentReplace(TBoardSizeSetModel& frame, const TGridRect& selection, const std::string& from,
                   const std::string& to, bool caseSensitive, bool regularExpression, bool replaceAll,
                   std::string* error = nullptr);

// The first visible row that brings row into view: centred unless near either end.
int RowIntoViewTop(int row, int topRow, int visibleRows, int rowCount);

} // namespace tvm
