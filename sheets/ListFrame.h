// The logic of one list grid frame without its widgets: the grid of cell texts, its column set
// and column map, and the text forms in which the list leaves and enters it.
#pragma once

#include "engine/NumberFormat.h"
#include "engine/Records.h"
#include "sheets/ColumnMap.h"
#include "sheets/GridModel.h"
#include "sheets/ListFormats.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

class TSettingsIniFile;
class TBoardSizeSetModel;
struct TSheet;

enum class TCellAlignment { Left, Centre, Right };

// One header section of a list grid.
struct TColumnHeader {
    std::string Caption;
    TCellAlignment Alignment = TCellAlignment::Right;
    bool FixedWidth = true;
};

// What a frame needs of the main window.
class IListFrameHost {
public:
    virtual ~IListFrameHost() = default;
    // The option record of the active sheet (length format and precision); nil without one.
    virtual const TRectPackingOptions* ActiveSheetOptions() const = 0;
    // The settings store that keeps the column orders; nil for none.
    virtual TSettingsIniFile* ColumnOrderStore() = 0;
    // The sheet shown in the frames (comment titles, rotation setting); nil without one.
    virtual const TSheet* ActiveSheetRecord() const { return nullptr; }
    // A cell edit changed the document; discardResults also frees the active sheet's results.
    virtual void ListEdited(bool /*discardResults*/) {}
    // A comment cell changed from previousValue: carried into the shown result.
    virtual void DescriptionChange(int /*aCol*/, int /*aRow*/, TBoardSizeSetModel* /*frame*/,
                                   const std::string& /*previousValue*/) {}
    // A column of the frame was moved by dragging its header (its order is already stored).
    virtual void ListColumnMoved(TBoardSizeSetModel& /*frame*/, int /*fromCol*/, int /*toCol*/) {}
};

// A paste that the grid refuses (too large, not text); the message is for the user.
class TPasteRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits of one paste: the whole text, and one cell.
inline constexpr std::size_t kMaxPasteTextBytes = 32u * 1024 * 1024;
inline constexpr std::size_t kMaxPasteCellBytes = 64u * 1024;

// One grid row prepared for sorting.
struct TSortDat {
    std::vector<std::string> Comment;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::string WidthStr;
    std::string HeightStr;
    std::uint32_t Count = 0;
    std::string CountStr;
    std::int32_t Rotate = 0;
    std::int32_t Processed = 0;
    std::string CheckStr;
    double Cost = 0;
    std::string CostStr;
    int ItemIndex = -1;
    bool LEnd = false;
    bool REnd = false;
};

// Full-width ASCII (U+FF01..U+FF5E) and the ideographic space mapped to their half-width forms.
std::string ToHalfWidth(std::string_view s);
// Occurrences of c in s.
int CountChar(std::string_view s, char c);

// Told whenever a frame's column map changed, so that a view rebuilds its header.
class IListLayoutObserver {
public:
    virtual ~IListLayoutObserver() = default;
    virtual void ListLayoutChanged() = 0;
};

class TBoardSizeSetModel {
public:
    TBoardSizeSetModel(std::string name, IListFrameHost* host);
    // A frame has views observing it: it is never copied.
    TBoardSizeSetModel(const TBoardSizeSetModel&) = delete;
    TBoardSizeSetModel& operator=(const TBoardSizeSetModel&) = delete;

    // The frame's component name ("PartsBoardSizeSetFrame" ...).
    const std::string& Name() const { return FName; }
    IListFrameHost* Host() const { return FHost; }

    TGridModel Grid;
    TDataItemColNum DataItemColNum;
    bool EdgeProcessing = false;
    bool Edited = false;
    std::string UndoData;
    std::string HorizontalSize;
    std::string VerticalSize;
    bool SwapXYState = false;
    std::int32_t Max1DXLength = 0;
    std::int32_t Max2DXLength = 0;
    std::int32_t MaxYLength = 0;
    // When set, the caption of the first comment column (the remnant list's "面積順").
    std::string FirstCommentCaption;
    // An observer is added once however often it is given; it removes itself before it goes.
    void AddLayoutObserver(IListLayoutObserver* observer);
    void RemoveLayoutObserver(IListLayoutObserver* observer);

    TMode Mode() const { return FMode; }
    // Sets the column set and takes its stored column order, else its default order.
    void SetMode(TMode value);
    // Never below 1.
    int DescriptionCount() const { return FDescriptionCount <= 0 ? 1 : FDescriptionCount; }
    // Adds or removes comment columns (with their cells) and stores the new layout.
    void SetDescriptionCount(int value);
    // Back to no column set (the map and the cells stay): the next SetDescriptionCount only takes
    // the count, the next SetMode lays the columns out anew.
    void ReleaseMode() { FMode = modeNone; }
    // Takes a column map as it stands; the grid gets its column count.
    void SetColumnMap(const TDataItemColNum& map);

    std::string GetStrDataItemColNum() const;
    bool SetStrDataItemColNum(std::string_view text);
    // Stores the current layout under this frame's mode and comment count; nothing when the map is
    // not a layout of that mode and count.
    void StoreColumnOrder();

    // Grid-row text of every row; clears Edited. Nothing for nil.
    void SaveToStringList(std::vector<std::string>* list);
    // One row per line; nothing for nil or an empty list.
    void LoadFromStringList(const std::vector<std::string>* list);
    // CSV lines of every row. Nothing for nil.
    void ExportToStringList(std::vector<std::string>* list) const;
    // Replaces the grid by the CSV text of the lines (each field to the column of its position).
    // Throws TListFormatError on a malformed text and then changes nothing.
    void ImportFromStringList(const std::vector<std::string>& csvLines, int listDescriptionCount);
    // One empty row; Edited set.
    void Clear();
    // Columns from a list block of the older project format: CP932 text (format versions up to
    // 4) or UTF-16 LE text (from 5). Throws TListFormatError on a broken block, leaving the
    // grid unchanged.
    void LoadFromStreamShiftJis(std::string_view block);
    void LoadFromStream(std::string_view block);
    // Rewrites the width, height and cost cells from one set of separators to another.
    void ChangeFormatSettings(const TFormatSettings& from, const TFormatSettings& to);

    // Moves a grid column with its cells and renumbers the map (a dragged header section).
    void MoveColumn(int fromCol, int toCol);
    // The header sections of the current map; comment titles from the active sheet.
    std::vector<TColumnHeader> Headers(const TSheet* activeSheet) const;
    // The width rule for the given section widths and grid client width; the widths unchanged
    // while the lengths limits are not set, without comment columns or without an active sheet.
    std::vector<int> ColumnWidths(const std::vector<int>& sectionWidths, int clientWidth,
                                  const std::function<int(const std::string&)>& measure,
                                  const std::function<int(int)>& captionWidth = {}) const;

    // Some cell of columns aMin..aMax holds more than blanks.
    bool DataExistsColInRange(int aMin, int aMax) const;
    bool ColumnHasData(int col) const;

    // Cell rules shared by editing, import and display.
    bool IsInvalidCell(int col, const std::string& text) const;
    std::string NormalizeCellValue(const std::string& text, int col) const;
    // "1" when most rotation cells within 20 rows of the row are set, else "0".
    std::string DefaultRotationValue(int aRow) const;
    // The rotation and processed-end columns: shown as check boxes, toggled by mouse and Space.
    bool IsFlagColumn(int col) const;
    // A flag cell is set unless its trimmed text is empty or "0".
    static bool FlagCellSet(const std::string& text);
    // The size of the row repeats the next or the previous row's (X alone in 1D column sets,
    // X and Y in 2D); only for the X and (2D) Y columns.
    bool IsRepeatedSize(int col, int row) const;
    // Lines of the row's tallest comment cell (line feeds + 1).
    int RowLineCount(int row) const;

    // ---- Editing (each returns the block to select afterwards) ----
    // A read-only frame (a result list) refuses every change below.
    bool ReadOnly = false;
    TGridRect UndoGridRect;
    std::string EditingValue;
    // The column the list was last sorted by, -1 for none, and its direction.
    int SortColumn = -1;
    bool SortDescending = false;

    // Clipboard text of a block: cells separated by TAB, rows ended by CR LF; a cell holding a
    // double quote, TAB, CR or LF is quoted with its quotes doubled.
    std::string SelectionToText(const TGridRect& rect) const;
    // Reads clipboard text into rows of fields. A double quote opens a quoted field only at the
    // start of a field; a final line break adds no row; an empty line is a row without fields.
    static std::vector<std::vector<std::string>> ParseClipboardText(std::string_view text);
    // Throws TPasteRefused for a text the grid does not take.
    static void CheckPasteText(std::string_view text);
    // Paste of clipboard text at the block's top left; the grid grows by rows as needed and
    // fields beyond the last column are dropped. Throws TPasteRefused (nothing changed).
    TGridRect GridPaste(const TGridRect& selection, const std::string& text);
    // Empties the block (undoable).
    void GridDelete(const TGridRect& selection);
    // The block's text, then the block emptied; nothing on a read-only frame.
    std::string GridCut(const TGridRect& selection);
    // Undoes the last change (and redoes it on the next call); a deleted-rows undo puts their text
    // into clipboard. Returns the block it changed, empty when there was nothing to undo.
    TGridRect GridUndo(std::string* clipboard);
    // Inserts as many empty rows as the block has above it, with flag defaults.
    TGridRect GridInsertLines(const TGridRect& selection);
    // Deletes the block's rows; their text goes into clipboard and the undo record.
    TGridRect GridDeleteLines(const TGridRect& selection, std::string* clipboard);
    // Deletes the rows without data (the flag columns aside); one row always stays.
    void DeleteBlank();
    // Exchanges the X and Y texts of the block's rows (2D column sets only).
    TGridRect GridSwitchingXY(const TGridRect& selection);
    // Toggles one flag cell (a click); only when the selection is that single cell.
    bool ToggleFlagCell(int col, int row, const TGridRect& selection);
    // Toggles the flag cells of the block's left column in every selected row (Space).
    bool ToggleFlags(const TGridRect& selection);
    // A cell editor opens on the cell; the selection is recorded for undo.
    void BeginCellEdit(int col, int row, const TGridRect& selection);
    // The editor's text is committed into the cell.
    bool CommitCellEdit(int col, int row, const std::string& text);
    // An empty row at the end (Enter on the last row).
    void AppendEmptyRow();
    // An empty row at the end with its rotation default (moving on from the last row).
    void AppendRowAtEnd();

    // ---- Sorting ----
    TSortDat ReadSortDat(int row) const;
    // -1, 0 or 1: the order of two rows for a click on the header of col.
    int CompareSortDat(const TSortDat& a, const TSortDat& b, int col) const;
    // Sorts by col (-1: the last column): ascending first, then alternating. Blank rows go first.
    void SortByColumn(int col);

private:
    void LoadLegacyColumns(std::string_view block, const TBlockDecoder& decode);

    std::string FName;
    void MarkEdited(bool discardResults);
    void PasteCells(int left, int top, const std::vector<std::vector<std::string>>& lines, bool normalise,
                    TGridRect* pasted);
    TGridRect PasteRecord(const TGridRect& rect, const std::string& text, std::string* clipboard);
    TGridRect InsertRowsWithDefaults(int top, int count);
    void DeleteCells(const TGridRect& rect);
    bool IsBlankRow(int row) const;
    TGridRect Clamp(const TGridRect& rect) const;
    TGridRect WholeRows(const TGridRect& rect) const;

    void TellLayoutChanged();

    IListFrameHost* FHost;
    std::vector<IListLayoutObserver*> FLayoutObservers;
    TMode FMode = modeNone;
    int FDescriptionCount = 1;
};

} // namespace tvm
