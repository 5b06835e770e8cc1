// Column maps of the list grids: which grid column shows which data item, the column sets
// (modes), the column-order text kept in the settings store, and the column width rule.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

// The grid column of each data item, -1 when the item is not shown.
struct TDataItemColNum {
    std::vector<int> colDescription; // one entry per comment column, in comment order
    int colSizeX = -1;
    int colSizeY = -1;
    int colCount = -1;
    int colRotation = -1;
    int colCost = -1;
    int colSubtotalCost = -1;
    int colLEnd = -1;
    int colREnd = -1;
    int colPanelID = -1;
    int colDiagonalDimensions = -1;

    bool operator==(const TDataItemColNum&) const = default;
};

// The ten named fields in declared order, addressed by index 0..9.
inline constexpr int kColumnFieldCount = 10;
// colSizeX .. colREnd: the fields that take grid columns.
inline constexpr int kGridColumnFieldCount = 8;
extern const char* const kColumnFieldNames[kColumnFieldCount];
int& ColumnField(TDataItemColNum& map, int field);
int ColumnField(const TDataItemColNum& map, int field);
// Index of a field name ("colSizeX" ...), compared without regard to ASCII case; -1 when none.
int ColumnFieldIndex(std::string_view name);

// Column sets of a list grid.
enum TMode {
    modeNone,
    modeCheck,
    modeNoCheck,
    modeSource,
    modeUsedSource,
    modeLine,
    modeLineSource,
    modeUsedLineSource,
    modeOneSidedProcessing,
    modeOneSidedProcessingSource,
    modeUsedOneSidedProcessingSource,
};
inline constexpr int kModeCount = 11;

const char* ModeIdentifier(TMode mode);
// The mode of an identifier (exact), modeNone when unknown.
TMode ModeFromIdentifier(std::string_view identifier);
// The six 1D column sets.
bool IsLineMode(TMode mode);
// The three column sets with one-sided end processing.
bool IsEdgeProcessingMode(TMode mode);
// Field indices (into kColumnFieldNames) of a mode's own columns in their default order.
std::vector<int> ModeColumnFields(TMode mode);

bool IsDescriptionCol(const TDataItemColNum& map, int col);
// Position of a grid column among the comment columns, -1 when it is none.
int DescriptionColIndex(const TDataItemColNum& map, int col);
// Highest grid column of the map (comment entries and the eight grid fields), -1 for none.
int HighestColumn(const TDataItemColNum& map);
// Number of grid columns of a consistent layout: comment columns plus the grid fields in use.
int LayoutColumnCount(const TDataItemColNum& map);

// The column-order text of a map ("colDescription0,colSizeX,..."), or the empty text when
// the map is not numbered 0..k-1 without gaps or repeats.
std::string GetStrDataItemColNum(const TDataItemColNum& map);

// Reads a column-order text. Accepted only when it lays out exactly the comment columns
// 0..descriptionCount-1 and the mode's own columns, each once, in columns 0..k-1.
bool SetStrDataItemColNum(std::string_view text, TMode mode, int descriptionCount, TDataItemColNum& map);

// The default order of a mode: the comment columns first, then the mode's columns.
std::string DefaultColumnOrder(TMode mode, int descriptionCount);
// The map of the default order.
TDataItemColNum DefaultColumnMap(TMode mode, int descriptionCount);

// Renumbers a map for a grid column moved from one position to another.
void DataItemColMove(int fromIndex, int toIndex, TDataItemColNum& map);

// Map side of adding comment columns: returns the grid positions at which empty columns are
// inserted, in order (each insertion renumbers the columns from that position on).
std::vector<int> AddDescriptionColumns(TDataItemColNum& map, int count, int gridColCount);
// Map side of removing the last comment columns: returns the grid columns to delete, in order.
std::vector<int> RemoveDescriptionColumns(TDataItemColNum& map, int count);

// Settings store place of a column order.
std::string ColumnOrderSection(int descriptionCount);
std::string ColumnOrderValueName(TMode mode, std::string_view frameName);

// The run of 8s that stands for a formatted length of textLength characters in a length
// format (0 decimals, 1 feet and decimal inches, 2 fractional inches, 3 feet and fractional
// inches); empty for any other format.
std::string SizeSampleText(int lengthFormat, int textLength);

struct TColumnWidthInput {
    std::vector<int> sectionWidths; // current header section widths, by grid column
    int clientWidth = 0;            // the grid's client width
    int descriptionCount = 1;
    int lengthFormat = 0;
    std::string sizeXText; // the sample lengths as formatted for the sheet
    std::string sizeYText; // empty when there is no Y column
    std::string subtotalCaption, rotationCaption, processedEndCaption;
    std::function<int(const std::string&)> measure; // text width in the grid's font
    // The width a column's header needs for its caption; none: captions are not measured.
    std::function<int(int col)> captionWidth;
};

// Width rule: fixed widths for the data columns, the rest shared by the comment columns in
// their current proportions; no column narrower than its caption needs. Returns the new section
// widths; the input widths unchanged when the header and the map disagree or there is no comment
// column.
std::vector<int> ApplyColumnWidthRule(const TDataItemColNum& map, const TColumnWidthInput& in);

struct TGridColumnWidths {
    std::vector<int> columnWidths;     // one per grid column
    std::vector<int> saveSectionWidth; // the section widths applied
};

// Header to grid. When resizedSection is a comment column it first takes up the room the other
// sections leave (sectionWidths is updated); pass -1 for no such section.
TGridColumnWidths HeaderToGridWidths(const TDataItemColNum& map, std::vector<int>& sectionWidths,
                                     int clientWidth, int resizedSection, int lineWidth, int gridColCount);

} // namespace tvm
