// Job records and enumerations shared by the engines and the sheets: list rows,
// the per-sheet option record, the named choices with their identifier texts,
// the drawing records carried by the layout classes, and searches over row lists.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tvm {

struct TSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// Exact area of a size, never wrapped.
inline std::int64_t Area(const TSize& s) {
    return std::int64_t{s.cx} * std::int64_t{s.cy};
}

// Read-only array shared by every copy; replace it whole to change it.
template <class T> class TSharedDynArray {
public:
    TSharedDynArray() = default;
    TSharedDynArray(std::vector<T> items) // NOLINT: implicit on purpose
        : FItems(std::make_shared<const std::vector<T>>(std::move(items))) {}
    TSharedDynArray(std::initializer_list<T> items) : FItems(std::make_shared<const std::vector<T>>(items)) {}

    std::size_t size() const { return FItems ? FItems->size() : 0; }
    bool empty() const { return size() == 0; }
    const T* data() const { return FItems ? FItems->data() : nullptr; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    const T& operator[](std::size_t i) const { return (*FItems)[i]; }
    const T& front() const { return FItems->front(); }
    const T& back() const { return FItems->back(); }
    // A private copy of the items, to change and assign back.
    std::vector<T> Copy() const { return FItems ? *FItems : std::vector<T>{}; }
    operator std::span<const T>() const { return {data(), size()}; }
    // True when both share one array (or both are empty).
    bool SharesWith(const TSharedDynArray& other) const { return FItems == other.FItems; }

private:
    std::shared_ptr<const std::vector<T>> FItems;
};

// Count of a stock row without limit.
inline constexpr std::uint32_t UnlimitedCount = 0xFFFFFFFFu;

// One row of a parts list or a stock list.
struct TBoard {
    TSize Size;                       // 2D: width, height; 1D: cx is the length, cy is 1
    std::int32_t Length = 0;          // 1D: length occupied on a bar (with kerf)
    std::uint32_t Count = 0;          // parts wanted or stock available (UnlimitedCount)
    double Cost = 0.0;                // stock: price of one piece
    std::int32_t ListIndex = 0;       // grid row the row was read from
    bool ProcessedEnd = false;        // 1D end processing
    std::int32_t Index = 0;           // position after sorting and merging
    std::vector<std::string> Comment; // comment cells, trimmed
    bool IsParts = false;
    // Parts: may rotate; stock: use-first row. One field under two names.
    union {
        bool CanRotate = false;
        bool Priority;
    };
};

using TBoardDynArray = std::vector<TBoard>;

// The 2D search may not run past this length (stands for "no limit").
inline constexpr std::int32_t NoCutLengthLimit = 65000;

// ---- Enumerations (numeric value = declared position) ----

enum TLengthFormat : std::int32_t {
    ftDecimals,
    ftFeetDecimalInches,
    ftFractionalInches,
    ftFeetFractionalInches
};
enum TPartsAlignment : std::int32_t { paUpperLeft, paLowerLeft, paUpperRight, paLowerRight };
enum TSortType : std::int32_t {
    sotRemnantsSize,
    sotPartsValue,
    sotDrawingsQty,
    sotSourceSize,
    sotPartsStraddlingPoint,
    sotRatio
};
enum TRectCompType : std::int32_t {
    rtYield,
    rtDrawingsQty,
    rtContiPartsArrange,
    rtPartsStraddlingPoint,
    rtRotationalRrocesses,
    rtMaxRemainingSize
};
enum TMethodOfLeavingRemnants : std::int32_t { lrArea, lrHorizontal, lrVertical };
enum TPlacementRemnants1D : std::int32_t { lrProcesses, lrRemnants };
enum TQuantityIndication : std::int32_t { qiNone, qiOverall, qiFigure };
enum TNodeCategory : std::int32_t { cgVCut, cgHCut, cgPartsSide, cgPartsLength, cgSpace };

// Identifier texts of an enumeration, in declared order.
template <class E> struct TEnumIdents;

template <> struct TEnumIdents<TLengthFormat> {
    static constexpr std::array<std::string_view, 4> Names{"ftDecimals", "ftFeetDecimalInches",
                                                           "ftFractionalInches", "ftFeetFractionalInches"};
};
template <> struct TEnumIdents<TPartsAlignment> {
    static constexpr std::array<std::string_view, 4> Names{"paUpperLeft", "paLowerLeft", "paUpperRight",
                                                           "paLowerRight"};
};
template <> struct TEnumIdents<TSortType> {
    static constexpr std::array<std::string_view, 6> Names{"sotRemnantsSize",         "sotPartsValue",
                                                           "sotDrawingsQty",          "sotSourceSize",
                                                           "sotPartsStraddlingPoint", "sotRatio"};
};
template <> struct TEnumIdents<TRectCompType> {
    static constexpr std::array<std::string_view, 6> Names{"rtYield",
                                                           "rtDrawingsQty",
                                                           "rtContiPartsArrange",
                                                           "rtPartsStraddlingPoint",
                                                           "rtRotationalRrocesses",
                                                           "rtMaxRemainingSize"};
};
template <> struct TEnumIdents<TMethodOfLeavingRemnants> {
    static constexpr std::array<std::string_view, 3> Names{"lrArea", "lrHorizontal", "lrVertical"};
};
template <> struct TEnumIdents<TPlacementRemnants1D> {
    static constexpr std::array<std::string_view, 2> Names{"lrProcesses", "lrRemnants"};
};
template <> struct TEnumIdents<TQuantityIndication> {
    static constexpr std::array<std::string_view, 3> Names{"qiNone", "qiOverall", "qiFigure"};
};
template <> struct TEnumIdents<TNodeCategory> {
    static constexpr std::array<std::string_view, 5> Names{"cgVCut", "cgHCut", "cgPartsSide", "cgPartsLength",
                                                           "cgSpace"};
};

// ASCII comparison without regard to case.
bool SameTextAscii(std::string_view a, std::string_view b);

template <class E> constexpr std::int32_t EnumCount() {
    return static_cast<std::int32_t>(TEnumIdents<E>::Names.size());
}

// Identifier of a value; empty for a value outside the enumeration.
template <class E> std::string_view EnumToIdent(E value) {
    const auto i = static_cast<std::int32_t>(value);
    if (i < 0 || i >= EnumCount<E>()) return {};
    return TEnumIdents<E>::Names[static_cast<std::size_t>(i)];
}

// Value of an identifier, compared exactly or without regard to case.
template <class E> std::optional<E> IdentToEnum(std::string_view ident, bool ignoreCase) {
    for (std::int32_t i = 0; i < EnumCount<E>(); ++i) {
        const std::string_view name = TEnumIdents<E>::Names[static_cast<std::size_t>(i)];
        if (ignoreCase ? SameTextAscii(name, ident) : name == ident) return static_cast<E>(i);
    }
    return std::nullopt;
}

// Value of a stored ordinal; nullopt outside the enumeration.
template <class E> std::optional<E> IntToEnum(std::int64_t ordinal) {
    if (ordinal < 0 || ordinal >= EnumCount<E>()) return std::nullopt;
    return static_cast<E>(ordinal);
}

// The user's order of the six criteria (first decides first).
using TComparisonOrder = std::array<TRectCompType, 6>;
// The order in which candidate solutions are compared unless a sheet sets its own.
inline constexpr TComparisonOrder DefaultComparisonOrder = {
    rtYield,           rtDrawingsQty, rtContiPartsArrange, rtPartsStraddlingPoint, rtRotationalRrocesses,
    rtMaxRemainingSize};
// A candidate's rank under each criterion, indexed by TRectCompType.
using TRanks = std::array<std::int32_t, 6>;

// ---- Per-sheet option record ----

// Copies share the row arrays, the order array and are otherwise plain values.
struct TRectPackingOptions {
    std::int32_t ConvergenceJudgmentTime = 5;
    std::int32_t MaxTryCount = 3000;
    std::int32_t MaxImprovementCount = 1000;
    TSharedDynArray<TBoard> Source;
    TSharedDynArray<TBoard> Parts;
    TSharedDynArray<std::int32_t> PartsOrder;
    std::int32_t MinimumNumber = 0;
    std::int32_t KerfSize = 0;
    bool AllNoRotate = false;
    double SmallSourcePriorityPoint = 0.05;
    std::int32_t Precision = 1;
    TLengthFormat LengthFormat = ftDecimals;
    std::int32_t MaxCutLength = NoCutLengthLimit;
    std::int32_t LineHeightCount = 1;
    bool LineMode = false;
    std::int32_t SearchLevel = 1;
    double SumPartsQty = 0.0;
    bool SameSizePartsMerge = false;
    std::int32_t TopTrimSize = 0;
    std::int32_t BottomTrimSize = 0;
    std::int32_t LeftTrimSize = 0;
    std::int32_t RightTrimSize = 0;
    std::string Classifier1D;
    std::string Classifier2D;
    TMethodOfLeavingRemnants MethodOfLeavingRemnants = lrArea;
    TPlacementRemnants1D PlacementPriority1D = lrProcesses;
    bool YieldIncSawTrimming = false;
    // Measured by the program while a run is active; the engines only read them.
    const std::atomic<std::size_t>* PUsedMemory = nullptr;
    const std::atomic<double>* P_CPU_UsageRate = nullptr;
    std::int32_t DrawRotationsNumberLimit = 0;
    double RotationalProcessesPriority = 0.0;
    bool ShowPanelNumber = true;
    TQuantityIndication QuantityIndication = qiNone;
    bool ShowTrimming = false;
    bool NoReCalc = false;
    std::uint32_t SRemainingSumParts = 0;
    double PPYield = 0.0;
    bool StradPointReducSearch = false;
    bool MinimizeCost = false;
    double SolvedVersion = 0.0;
    bool EdgeProcessing = false;
    std::int32_t ProcessedPartLength = 0;
    std::int32_t LengthsChangeAfterProcessing = 0;
    double ProcessingCost = 0.0;
    bool TestAlgorithm = false;
    bool SwapXY = false;
    bool AConverged = false;
    // The run's lock; not owned.
    std::mutex* CriticalSection = nullptr;
};

// Work estimate of a sheet from its total part quantity.
double SumPartsQtyEstimate(double totalPartQuantity);

// ---- Drawing records (carried for the drawing code; the engines never read them) ----

using TColor = std::int32_t; // 0x00BBGGRR
// Font style bits (a set; the store writes them as "[fsBold,fsItalic]").
enum TFontStyle : std::uint32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
enum TPenStyle : std::int32_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle : std::int32_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

struct TLineStyle {
    TPenStyle Style = psSolid;
    TColor Color = 0;
    std::int32_t Width = 1;
    std::int32_t Level = 0; // zoom level from which the line is drawn
};

struct TPartsBrushStyle {
    TColor Back = 0;
    TColor BrushColor = 0;
    TColor FontColor = 0;
    TColor PenColor = 0;
    TBrushStyle Style = bsSolid;
};
using TPartsBrushStyleList = std::vector<TPartsBrushStyle>;

struct TBoardNode;
using PBoardNode = TBoardNode*;

// One drawn piece, for hit tests.
struct TDrawn {
    PBoardNode BoardNode = nullptr;
    std::int32_t dRow = 0;
    std::int32_t dCol = 0;
    TRect Rect;
};

// ---- Row lists ----

// Locale-aware, case-sensitive text comparison: negative, 0 or positive.
using TTextCompare = std::function<int(std::string_view, std::string_view)>;
// Byte-wise comparison, for callers without a locale.
int CompareTextOrdinal(std::string_view a, std::string_view b);

// Trims blanks and control characters (U+0000..U+0020) at both ends.
std::string_view TrimControls(std::string_view s);

// -1, 0 or 1: the list order of two rows (area, width, rotation/priority,
// processed end, count, list index, comment cells).
int CompareBoards(const TBoard& a, const TBoard& b, const TTextCompare& compareText);
// Sorts rows into the list order.
void BoardDynArraySort(TBoardDynArray& rows, const TTextCompare& compareText);

// Start of the scan of a sorted parts list for parts that may fit `probe`:
// the row just larger than the probe (or 0). True when a row of exactly the
// probe's area and width exists.
bool BoardListFind(std::span<const TBoard> parts, TSize probe, std::int32_t& index);
// Index of a row of exactly `row`'s width and height in a sorted list, or -1.
std::int32_t BoardListFind(std::span<const TBoard> rows, const TBoard& row);

// Same number of items, each pair equal after TrimControls; case matters.
bool SameTrimmedStrings(std::span<const std::string> a, std::span<const std::string> b);

} // namespace tvm
