// One complete solution of a sheet: the ordered layouts, the quantities still
// left, the options it was solved with, and the figures by which it is ranked.
#pragma once

#include "engine/CutTree.h"
#include "engine/Records.h"
#include "engine/ThreadList.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvm {

// Font of part labels or layout headings, as a plain description.
struct TFontDesc {
    std::string Name = "Tahoma";
    std::int32_t Height = -11; // negative: character height in pixels
    std::uint32_t Style = 0;   // TFontStyle bits
    friend bool operator==(const TFontDesc&, const TFontDesc&) = default;
};

// Stacks of pending alternative solutions shared by the workers of a 2D run
// (index 0 first). The lists own the solutions they hold; the array does not
// own the lists.
using TRectPackingThreadList = TThreadList<std::unique_ptr<TRectPacking>>;
using TRectPackingThreadListDynArray = std::vector<TRectPackingThreadList*>;

class TRectPacking {
public:
    TRectPacking(const TRectPackingOptions& inOptions, TRectPackingThreadListDynArray rectPackingStackLists);
    virtual ~TRectPacking();
    TRectPacking(const TRectPacking&) = delete;
    TRectPacking& operator=(const TRectPacking&) = delete;

    // A new solution with the same options and stack lists and a copy of every layout.
    std::unique_ptr<TRectPacking> CopyCreate() const;

    // ---- Fields ----
    TRectPackingThreadListDynArray RectStackList; // not owned
    TPartsAlignment FPartsAlignment = paUpperLeft;
    TSharedDynArray<TBoard> FSource;
    TSharedDynArray<TBoard> FParts;
    std::int32_t FKerfSize = 0;
    std::atomic<bool> FSolving{false};
    double FSpaceValue = 0.0;
    double FRatio = 0.0;
    std::int32_t FPrecision = 0;
    std::int32_t MaxCutLength = 0;
    double FAvgNumArrayParts = 0.0;
    std::int32_t FDiscontinuousPartsLocations = -1;
    std::int32_t FSumRotationsNumber = 0;
    bool FLineMode = false;
    double FSumCost = 0.0;
    TFontDesc PartsFont;
    TFontDesc TitleFont;
    std::uint32_t ExecutionTime = 0;
    TRectPackingOptions Options;
    std::atomic<bool> Terminated{false};
    TPartsBrushStyleList PartsBrushStyleList;
    TPartsBrushStyle SelectedParts;
    TPartsBrushStyle NotUsed;
    TPartsBrushStyle GeneralParts;
    double PaintedScale = 0.0;
    std::int32_t MinimumNumber = 0;
    std::atomic<std::uint32_t> RemainingSumParts{0};
    std::vector<std::uint32_t> RemainingParts;
    std::int32_t MaxRemainingPartsIndex = 0;
    std::vector<std::uint32_t> RemainingSource;
    std::uint32_t SumPartsCount = 0;
    std::vector<std::unique_ptr<TPanelSaw>> PanelSawList;
    double SmallSourcePriorityPoint = 0.0;
    TRanks Ranks{};
    std::atomic<std::int32_t> NumConcurrentExe{1};
    // Figures of each row of RowFiguresOf (the parts list the solution was
    // made with) for the 2D search: the shorter side, the count and Pow43 of
    // the area.
    TSharedDynArray<TBoard> RowFiguresOf;
    std::vector<std::int32_t> ShortSides;
    std::vector<std::uint32_t> PartCounts;
    std::vector<double> AreaValues;

    // ---- Properties ----
    std::int32_t KerfSize() const { return FKerfSize; }
    const TSharedDynArray<TBoard>& SourceList() const { return FSource; }
    const TSharedDynArray<TBoard>& PartsList() const { return FParts; }
    bool Solving() const { return FSolving.load(); }
    std::int32_t Precision() const { return FPrecision; }
    bool LineMode() const { return FLineMode; }
    TPartsAlignment PartsAlignment() const { return FPartsAlignment; }
    // Mirrors the layouts toward the new corner, then stores it.
    void SetPartsAlignment(TPartsAlignment value);
    // Share of the part quantity placed so far; NaN without parts.
    double Progress() const;

    // From MaxRemainingPartsIndex upward, the first part row with a remaining
    // quantity (stored and returned), else the number of part rows.
    std::int32_t UpdateMaxRemainingPartsIndex();

    // A length in the solution's format and precision ("0.###").
    std::string ValueToStr(std::int32_t value) const;
    // A size as text ("W * H", or "H * W" with SwapXY; 1D the length alone); with
    // sourceIndex >= 0 the outer size of that stock row, trims included.
    std::string TvmpSizeToStr(TSize size, std::int32_t precision, std::int32_t sourceIndex) const;

    // Trims and outer width of a stock row (1D end processing drops the trim
    // on the aligned side of a processed-end bar).
    std::int32_t LeftTrim(std::int32_t aSourceIndex) const;
    std::int32_t RightTrim(std::int32_t aSourceIndex) const;
    std::int32_t SourceWidth(std::int32_t aSourceIndex) const;

    // Stock pieces used of row i and pieces placed of part row j.
    std::uint32_t UsedSourceCount(std::int32_t i) const;
    std::uint32_t PlacedPartsCount(std::int32_t j) const;

    // ---- Figures ----
    std::uint64_t GetSumBoardArea() const;
    double GetVRatioSub(bool yieldIncSawTrimming) const;
    double Ratio();
    double VRatio() const { return GetVRatioSub(Options.YieldIncSawTrimming); }
    double SumCost();
    double SpaceValue();
    double GetRemainingArea() const;
    double RemainingArea() const { return GetRemainingArea(); }
    std::int32_t GetSumRotationsNumber();
    std::int32_t SumRotationsNumber() { return GetSumRotationsNumber(); }
    std::int32_t PanelStraddlingPoint();
    double AvgNumArrayParts();
    std::uint64_t GetTotalAreaUnplacedParts() const;
    std::uint32_t GetProcessingCount() const;
    std::uint32_t GetProcessingAllCount() const;

    // ---- Operations ----
    void Sort(TSortType sortType);
    void Terminate() { Terminated.store(true); }
    std::int32_t ReviseX(std::int32_t value) const;
    std::int32_t ReviseY(std::int32_t value) const;
    // Splits layouts wider than Options.MaxCutLength (2D, once).
    void Partitive();
    bool Check() const;
    TPanelSaw* SearchSelNode(std::int32_t partsIndex, std::int32_t& scrollPosition, bool down);
    TPanelSaw* BoardNodeToPanelSaw(const TBoardNode* node) const;

    // Resets the cached solution figures after layouts changed.
    void ResetFigures();
};

inline const TSharedDynArray<TBoard>& TPanelSaw::SourceList() const {
    return RectPacking->SourceList();
}

inline const TSharedDynArray<TBoard>& TPanelSaw::PartsList() const {
    return RectPacking->PartsList();
}

} // namespace tvm
