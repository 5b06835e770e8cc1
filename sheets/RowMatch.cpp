// Grid rows of the shown lists matched with the parts and stock of the shown result.
#include "engine/LengthValue.h"
#include "engine/RectPacking.h"
#include "sheets/SheetBook.h"
#include "sheets/SheetData.h"

namespace tvm {

namespace {

// Two parts count as the same entry when size, count, rotation and trimmed comments all agree.
// Index is left out because it is only a hint to the position, which the callers test with this
// function.
bool PartsMatch(const TBoard& a, const TBoard& b) {
    return a.Size == b.Size && a.Count == b.Count && a.CanRotate == b.CanRotate &&
           SameTrimmedStrings(a.Comment, b.Comment);
}

// Priority keeps a use-first board apart from an ordinary one of the same size. Cost is compared
// exactly, so any change of price breaks the match.
bool StocksMatch(const TBoard& a, const TBoard& b) {
    return a.Size == b.Size && a.Count == b.Count && a.Priority == b.Priority && a.Cost == b.Cost &&
           SameTrimmedStrings(a.Comment, b.Comment);
}

// A cell without the blanks and ideographic spaces around it, as the conversion reads it.
std::string CellText(const TGridModel& grid, int col, int row) {
    return TrimSpaces(grid.Cell(col, row));
}

// The result has exactly count entries, since SameTrimmedStrings compares whole lists. With a
// count of 3 and two mapped columns the third entry stays empty; a negative count gives an empty
// list.
std::vector<std::string> RowComments(const TGridModel& grid, int row, const TDataItemColNum& map, int count) {
    std::vector<std::string> comments(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < comments.size() && i < map.colDescription.size(); ++i)
        comments[i] = CellText(grid, map.colDescription[i], row);
    return comments;
}

// Every result object of a sheet, each once.
std::vector<TRectPacking*> SheetResults(const TSheet& sheet) {
    std::vector<TRectPacking*> all;
    // The shown result is normally also held by one of the owners added after it, so without the
    // search it would be visited twice.
    auto add = [&all](TRectPacking* rp) {
        if (rp != nullptr && std::find(all.begin(), all.end(), rp) == all.end()) all.push_back(rp);
    };
    add(sheet.RectPacking);
    add(sheet.ProcessNumberPriorityRP.get());
    add(sheet.RemnantsLengthPriorityRP.get());
    for (const std::unique_ptr<TRectPacking>& rp : sheet.RectPackingList)
        add(rp.get());
    return all;
}

} // namespace

// Reads a parts row as the board a solver entry is compared with. An unusable row returns early
// with the fields filled so far: without a width nothing is set, and without a height the width is
// set but the comments are still missing. Callers therefore have to test Size before they rely on
// the rest.
TBoard TSheetBook::GetPartsRowBoard(int aRow) const {
    TBoard b;
    b.IsParts = true;
    if (ActiveSheet == nullptr) return b;
    const TBoardSizeSetModel& frame = PartsBoardSizeSetFrame;
    const TDataItemColNum& map = frame.DataItemColNum;
    const TRectPackingOptions& o = ActiveSheet->Options;
    if (map.colSizeX < 0) return b;
    const std::int32_t width = StrToValueDef(o, CellText(frame.Grid, map.colSizeX, aRow), 0);
    if (width == 0) return b;
    b.Size.cx = width;
    const std::int32_t height =
        o.LineMode ? 1 : StrToValueDef(o, CellText(frame.Grid, map.colSizeY, aRow), 0);
    if (height == 0) return b;
    b.Size.cy = height;
    b.Comment = RowComments(frame.Grid, aRow, map, frame.DescriptionCount());
    // An unreadable count means one part here, but unlimited stock in GetStockRowBoard.
    b.Count = ParseCountCell(frame.Grid.Cell(map.colCount, aRow)).value_or(1);
    if (!o.LineMode)
        b.CanRotate =
            PartRowCanRotate(ActiveSheet->RotateRadioGroupIndex, CellText(frame.Grid, map.colRotation, aRow));
    // The row's object is the position its entry had in the list. It may be out of date, so the
    // lookups verify it before use.
    b.Index = frame.Grid.RowObject(aRow);
    return b;
}

TBoard TSheetBook::GetStockRowBoard(int aRow, const TBoardSizeSetModel& frame) const {
    TBoard b;
    b.IsParts = false;
    // The frame is recognised by its address, so callers must pass the book's own frame and not a
    // copy.
    b.Priority = &frame == &StockBoardSizeSetFrame;
    if (ActiveSheet == nullptr) return b;
    const TDataItemColNum& map = frame.DataItemColNum;
    const TRectPackingOptions& o = ActiveSheet->Options;
    if (map.colSizeX < 0) return b;
    std::int32_t width = StrToValueDef(o, CellText(frame.Grid, map.colSizeX, aRow), 0);
    const bool processedEnd = map.colLEnd >= 0 && ReadBooleanCell(CellText(frame.Grid, map.colLEnd, aRow));
    const TPartsAlignment alignment = processedEnd ? GetPartsAlignment(map.colSizeY < 0) : paUpperLeft;
    // The width is reduced to what can be used before it is tested, so a board with nothing left
    // returns without a size. Whether an end is processed affects that reduction, and so does the
    // alignment, which depends on the map having a height column.
    width = NetStockWidth(width, processedEnd, alignment, o);
    if (width <= 0) return b;
    b.Size.cx = width;
    // The height is net as well: 1220 with trims of 10 and 10 gives 1200. In line mode it is 1 and
    // no trims are deducted.
    const std::int32_t height = o.LineMode ? 1
                                           : StrToValueDef(o, CellText(frame.Grid, map.colSizeY, aRow), 0) -
                                                 o.TopTrimSize - o.BottomTrimSize;
    if (height == 0) return b;
    b.Size.cy = height;
    b.Comment = RowComments(frame.Grid, aRow, map, frame.DescriptionCount());
    b.Count = ParseCountCell(frame.Grid.Cell(map.colCount, aRow)).value_or(UnlimitedCount);
    if (map.colCost >= 0) {
        double cost = 0;
        b.Cost =
            TryStrToFloat(CellText(frame.Grid, map.colCost, aRow), cost, GlobalFormatSettings()) ? cost : 0.0;
    }
    b.Index = frame.Grid.RowObject(aRow);
    return b;
}

// Tries the remembered position first, which tells identical rows apart, since a search by content
// would give the same entry for all of them. Failing that, it scans from the entry BoardListFind
// reports to the end of the list, and returns -1 if nothing matches in full.
std::int32_t TSheetBook::FindPartsIndex(const TBoard& board) const {
    if (ActiveSheet == nullptr || ActiveSheet->RectPacking == nullptr) return -1;
    const TSharedDynArray<TBoard>& parts = ActiveSheet->RectPacking->FParts;
    const std::int32_t i = board.Index;
    if (i >= 0 && static_cast<std::size_t>(i) < parts.size() &&
        PartsMatch(parts[static_cast<std::size_t>(i)], board))
        return i;
    const std::int32_t j = BoardListFind(parts, board);
    if (j < 0) return -1;
    for (std::size_t k = static_cast<std::size_t>(j); k < parts.size(); ++k) {
        if (PartsMatch(parts[k], board)) return static_cast<std::int32_t>(k);
    }
    return -1;
}

std::int32_t TSheetBook::FindStockIndex(const TBoard& board, const TBoardSizeSetModel& /*frame*/) const {
    if (ActiveSheet == nullptr || ActiveSheet->RectPacking == nullptr) return -1;
    const TSharedDynArray<TBoard>& stocks = ActiveSheet->RectPacking->FSource;
    const std::int32_t i = board.Index;
    if (i >= 0 && static_cast<std::size_t>(i) < stocks.size() &&
        StocksMatch(stocks[static_cast<std::size_t>(i)], board))
        return i;
    const std::int32_t j = BoardListFind(stocks, board);
    if (j < 0) return -1;
    // The scan ends at the first entry of another size, so it relies on stock of equal size
    // standing together in the list.
    for (std::size_t k = static_cast<std::size_t>(j); k < stocks.size() && stocks[k].Size == board.Size;
         ++k) {
        if (StocksMatch(stocks[k], board)) return static_cast<std::int32_t>(k);
    }
    // With no full match the entry found by BoardListFind is returned, unlike in FindPartsIndex. A
    // caller that needs the exact entry must check it with StocksMatch, as DescriptionChange does.
    return j;
}

std::int32_t TSheetBook::GetPartsIndexOfRow(int aRow) const {
    if (ActiveSheet == nullptr || ActiveSheet->RectPacking == nullptr) return -1;
    const TBoard board = GetPartsRowBoard(aRow);
    const TSharedDynArray<TBoard>& parts = ActiveSheet->RectPacking->FParts;
    const std::int32_t i = board.Index;
    if (i >= 0 && static_cast<std::size_t>(i) < parts.size() &&
        PartsMatch(parts[static_cast<std::size_t>(i)], board))
        return i;
    // With merging on, an entry may stand for several rows and differ from this one in its count,
    // so the result of BoardListFind is accepted without PartsMatch.
    if (ActiveSheet->Options.SameSizePartsMerge) return BoardListFind(parts, board);
    if (board.Size.cx == 0) return -1;
    return FindPartsIndex(board);
}

std::int32_t TSheetBook::GetStockIndexOfRow(int aRow, const TBoardSizeSetModel& frame) const {
    if (ActiveSheet == nullptr || ActiveSheet->RectPacking == nullptr) return -1;
    const TBoard board = GetStockRowBoard(aRow, frame);
    if (board.Size.cx == 0) return -1;
    return FindStockIndex(board, frame);
}

// Carries an edited comment into the existing results, so that the solution can stay. It must be
// called after the cell holds its new text, with the old text in previousValue. When the entry
// cannot be identified or has no such comment, it falls back to SetEdited(true).
void TSheetBook::DescriptionChange(int aCol, int aRow, TBoardSizeSetModel* frame,
                                   const std::string& previousValue) {
    if (ActiveSheet == nullptr) return;
    SetEditedNoRectPackingFree(true);
    TRectPacking* shown = ActiveSheet->RectPacking;
    if (shown == nullptr || frame == nullptr) return;
    const int k = DescriptionColIndex(frame->DataItemColNum, aCol);
    const bool partsFrame = frame == &PartsBoardSizeSetFrame;
    if (!partsFrame && frame != &SourceBoardSizeSetFrame && frame != &StockBoardSizeSetFrame) return;
    TBoard board = partsFrame ? GetPartsRowBoard(aRow) : GetStockRowBoard(aRow, *frame);
    if (k < 0 || static_cast<std::size_t>(k) >= board.Comment.size() || board.Size.cx == 0 ||
        board.Size.cy == 0)
        return;
    // The board was built from the grid and has the new text, while the result still has the old
    // one. After an edit from "Door" to "Gate", "Door" must be put back or the entry would not be
    // found.
    board.Comment[static_cast<std::size_t>(k)] = TrimSpaces(previousValue);
    std::int32_t i = partsFrame ? FindPartsIndex(board) : FindStockIndex(board, *frame);
    // Only the entry the row was exactly takes the comment; another of the same size never does.
    if (i >= 0 && !partsFrame && !StocksMatch(shown->FSource[static_cast<std::size_t>(i)], board)) i = -1;
    if (i < 0) {
        SetEdited(true);
        return;
    }
    // A separate handle on the old rows is kept because the holders are replaced one by one below,
    // the shown result among them, and each is compared with it.
    const TSharedDynArray<TBoard> old = partsFrame ? shown->FParts : shown->FSource;
    const TBoard& target = old[static_cast<std::size_t>(i)];
    // The earlier check covered the row's comments, whose number follows the grid; the entry in
    // the result may have fewer.
    if (static_cast<std::size_t>(k) >= target.Comment.size()) {
        SetEdited(true);
        return;
    }
    // The change goes into a copy, which leaves the old rows intact until each holder has been
    // switched.
    std::vector<TBoard> rows = old.Copy();
    rows[static_cast<std::size_t>(i)].Comment[static_cast<std::size_t>(k)] =
        TrimSpaces(frame->Grid.Cell(aCol, aRow));
    const TSharedDynArray<TBoard> updated(std::move(rows));
    // Every holder of the old rows (the sheet, each of its results and their layouts) gets the new ones.
    auto replace = [&](TSharedDynArray<TBoard>& held) {
        // The test is for shared storage, not equal contents, so a result solved from other rows
        // keeps its own.
        if (held.SharesWith(old)) held = updated;
    };
    replace(partsFrame ? ActiveSheet->Options.Parts : ActiveSheet->Options.Source);
    for (TRectPacking* rp : SheetResults(*ActiveSheet)) {
        replace(partsFrame ? rp->FParts : rp->FSource);
        replace(partsFrame ? rp->Options.Parts : rp->Options.Source);
        // The layouts read the solution's rows; their pictures are redrawn.
        for (auto& panel : rp->PanelSawList)
            panel->Bitmap.reset();
    }
    if (!partsFrame) Results.FillUsedSourceGrid();
    Results.RepaintLayoutView();
}

} // namespace tvm
