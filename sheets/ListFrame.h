// The logic of one list grid frame without its widgets: the grid of cell texts, its column set
// and column map, and the text forms in which the list leaves and enters it.
#pragma once

#include "engine/NumberFormat.h"
#include "engine/Records.h"
#include "sheets/ColumnMap.h"
#include "sheets/GridModel.h"
#include "sheets/ListFormats.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

class TSettingsIniFile;
struct TSheet;

enum class TCellAlignment { Left, Centre, Right };

// One header section of a list grid.
struct TColumnHeader {
    std::string Caption;
    TCellAlignment Alignment = TCellAlignment::Right;
    bool FixedWidth = true;
};

// What a frame needs of the main window.
class TListFrameHost {
public:
    virtual ~TListFrameHost() = default;
    // The option record of the active sheet (length format and precision); nil without one.
    virtual const TRectPackingOptions* ActiveSheetOptions() const = 0;
    // The settings store that keeps the column orders; nil for none.
    virtual TSettingsIniFile* ColumnOrderStore() = 0;
};

class TBoardSizeSetModel {
public:
    TBoardSizeSetModel(std::string name, TListFrameHost* host);

    // The frame's component name ("PartsBoardSizeSetFrame" ...).
    const std::string& Name() const { return FName; }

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
    // Called whenever the column map changed, so that a view rebuilds its header.
    std::function<void()> LayoutChanged;

    TMode Mode() const { return FMode; }
    // Sets the column set and takes its stored column order, else its default order.
    void SetMode(TMode value);
    // Never below 1.
    int DescriptionCount() const { return FDescriptionCount <= 0 ? 1 : FDescriptionCount; }
    // Adds or removes comment columns (with their cells) and stores the new layout.
    void SetDescriptionCount(int value);

    std::string GetStrDataItemColNum() const;
    bool SetStrDataItemColNum(std::string_view text);
    // Stores the current layout under this frame's mode and comment count.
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
                                  const std::function<int(const std::string&)>& measure) const;

    // Some cell of columns aMin..aMax holds more than blanks.
    bool DataExistsColInRange(int aMin, int aMax) const;
    bool ColumnHasData(int col) const;

    // Cell rules shared by editing, import and display.
    bool IsInvalidCell(int col, const std::string& text) const;
    std::string NormalizeCellValue(const std::string& text, int col) const;

private:
    void LoadLegacyColumns(std::string_view block, const TBlockDecoder& decode);

    std::string FName;
    TListFrameHost* FHost;
    TMode FMode = modeNone;
    int FDescriptionCount = 1;
};

} // namespace tvm
