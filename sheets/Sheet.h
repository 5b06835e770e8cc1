// The sheet record: one cutting job as the user typed it, with its option record and results.
#pragma once

#include "engine/Records.h"
#include "sheets/ColumnMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvm {

class TRectPacking;

struct TSheet {
    TSheet();
    ~TSheet();
    TSheet(TSheet&&) noexcept;
    TSheet& operator=(TSheet&&) noexcept;

    std::string Name1;
    std::string Name2;
    std::vector<std::string> PartsGridData; // grid-row text, one line per parts grid row
    std::vector<std::int32_t> PartsGridIndexList;
    std::vector<std::string> StocksGridData;
    std::vector<std::int32_t> StocksGridIndexList;
    std::vector<std::string> FirstUsageStocksGridData;
    std::vector<std::int32_t> FirstUsageStocksGridIndexList;
    std::string StrKerfSize;
    std::string StrTopTrimSize;
    std::string StrBottomTrimSize;
    std::string StrLeftTrimSize;
    std::string StrRightTrimSize;
    std::string StrMaxCutLength;
    std::string StrProcessedPartLength;
    std::string StrLengthsChangeAfterProcessing;
    TDataItemColNum PartsGridItemColNum;
    TDataItemColNum StocksGridItemColNum;
    TDataItemColNum FirstUsageStocksGridItemColNum;
    TDataItemColNum UsedSourceGridItemColNum;
    std::int32_t DescriptionCount = 0;
    std::vector<std::string> Memo;
    std::int32_t RotateRadioGroupIndex = 0; // 0 all may rotate, 1 none, 2 per part
    TRectPackingOptions Options;
    // Results. The shown one is owned by one of the four owners below.
    TRectPacking* RectPacking = nullptr;                        // the shown result
    std::vector<std::unique_ptr<TRectPacking>> RectPackingList; // candidates
    std::unique_ptr<TRectPacking> ProcessNumberPriorityRP;      // 1D: fewest cutting processes
    std::unique_ptr<TRectPacking> RemnantsLengthPriorityRP;     // 1D: longest remnants
    std::unique_ptr<TRectPacking> SingleResult;                 // the shown result when it is no other
    // Makes result the sheet's one result and shows it.
    void SetSingleResult(std::unique_ptr<TRectPacking> result);
    // Each result the sheet holds, once.
    std::vector<TRectPacking*> Results() const;
    // Frees every result; nothing is shown.
    void FreeResults();
    double ZoomRatio = 0.0;
    double ScreenWidthRatio = 0.0;
    std::int32_t VertScrollBarPosition = 0;
    std::int32_t HorzScrollBarPosition = 0;
    std::int32_t PP_VertScrollBarPosition = 0;
    std::int32_t PP_HorzScrollBarPosition = 0;
    std::int32_t RP_VertScrollBarPosition = 0;
    std::int32_t RP_HorzScrollBarPosition = 0;
    std::int32_t PartsGridTopRow = 0;
    TRect PartsGridSelection;
    std::int32_t StocksGridTopRow = 0;
    TRect StocksGridSelection;
    std::int32_t SourceGridTopRow = 0;
    TRect SourceGridSelection;
    std::int32_t UsedSourceGridTopRow = 0;
    TRect UsedSourceGridSelection;
    std::int32_t SpaceGridTopRow = 0;
    TRect SpaceGridSelection;
    std::int32_t CanNotArrangementGridTopRow = 0;
    TRect CanNotArrangementGridSelection;
    double FileTypeVersion = 0.0;
    std::int32_t PrintPagesCount = 0;
    std::int32_t MaxWidth = 0;
    TColor Color = 0;
    bool Selected = false;
    bool PrintingTarget = false;
    bool MultipleRectPacking = false;
    TComparisonOrder ComparisonOrder{};
    bool StradPointReducSearch = false;
    TPoint ListViewOrigin;
    std::int32_t ListViewHeight = 0;
    std::vector<std::string> DescriptionTitle;
    std::uint32_t TrialsCount = 0;
    std::uint64_t ExecutionTime = 0;
    std::int32_t TabIndex = -1;
};

using PSheet = TSheet*;

// Name1 + "_" + Name2, or Name1 alone when Name2 is empty; empty for nil.
std::string GetSheetName(const TSheet* sheet);
// The name a new or unnamed sheet starts from ("Sheet"), in the user's language.
std::string DefaultSheetName();
// What the user is told when a sheet's stored result cannot be shown and must be solved again.
std::string RecalculationNeededText();
// Title of comment column num: the trimmed DescriptionTitle entry, else "コメント"
// (with " " and num + 1 when the sheet has several comment columns).
std::string GetDescriptionTitle(const TSheet* sheet, int num);

// The view state a new sheet and a sheet whose results were freed start with.
void ResetScrollPositions(TSheet& sheet);

} // namespace tvm
