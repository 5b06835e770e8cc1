// The 1D engine: a bar job solved pattern by pattern, each pattern saying which
// pieces are cut from one bar of a stock row and on how many bars it is repeated.
#pragma once

#include "engine/BarPatterns.h"
#include "engine/Records.h"
#include "engine/ThreadList.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tvm {

class TRectPacking;

// One cutting pattern.
struct TCrosscut {
    std::int32_t SourceIndex = 0;
    std::uint32_t Count = 0;                   // bars cut with this pattern
    std::uint32_t RemainingSumParts = 0;       // open quantity after the pattern
    std::int32_t SumPartsLength = 0;           // length the pattern takes on one bar
    std::int32_t SpaceLength = 0;              // never read
    double SqrValue = 0.0;                     // score
    double Ratio = 0.0;                        // SumPartsLength / bar length
    TPartsItemDynArray PartsItems;             // pieces of one bar, one item per part type
    std::vector<std::uint32_t> RemainingParts; // open quantity per part row after the pattern
};
using PCrosscut = TCrosscut*;
using TCrosscutOwner = std::unique_ptr<TCrosscut>;
using TCrosscutList = std::vector<TCrosscutOwner>;

class TLengthPacking;
class TLengthBranch;

// Stacks of pending branches shared by the workers of a run (index 0 first).
// The lists own the branches they hold; the array does not own the lists.
using TLengthPackingThreadList = TThreadList<std::unique_ptr<TLengthBranch>>;
using TLengthPackingThreadListDynArray = std::vector<TLengthPackingThreadList*>;

// What every solution of one search shares: the job, the run's stack lists
// and the job's open quantities and length before any pattern.
struct TLengthSearchShared {
    TRectPackingOptions Options;
    TLengthPackingThreadListDynArray StackList;
    std::vector<std::uint32_t> StartParts;
    std::vector<std::uint32_t> StartSource;
    std::uint32_t StartSumParts = 0;
    std::int64_t StartSumLength = 0;
};

// One piece of a kept pattern: part row and pieces on one bar.
struct TPatternPiece {
    std::int32_t Index = 0;
    std::int32_t Count = 0;
};

// A pattern applied to a solution, as its waiting branches keep it: each node
// holds one pattern and shares the patterns before it with every branch made
// from the same solution. Freed without recursion however long the chain.
class TPatternNode {
public:
    TPatternNode(std::shared_ptr<TPatternNode> previous, const TCrosscut& crosscut);
    ~TPatternNode();
    TPatternNode(const TPatternNode&) = delete;
    TPatternNode& operator=(const TPatternNode&) = delete;

    const TPatternNode* Previous() const { return FPrevious.get(); }
    std::uint32_t Depth() const { return FDepth; } // patterns up to this one

    std::int32_t SourceIndex = 0;
    std::uint32_t Count = 0;
    std::int32_t SumPartsLength = 0;
    double SqrValue = 0.0;
    std::vector<TPatternPiece> Pieces;

    // Pieces placed by the patterns up to this one.
    std::uint32_t PlacedPieces() const { return FPlacedPieces; }

private:
    std::shared_ptr<TPatternNode> FPrevious;
    std::uint32_t FDepth = 1;
    std::uint32_t FPlacedPieces = 0;
};
using TPatternChain = std::shared_ptr<TPatternNode>;

// A candidate waiting on a stack: either a solution made whole (a root) or a
// branch kept as its chain of patterns and the figures the run looks at
// before taking it up; the solution is built from them when taken up.
class TLengthBranch {
public:
    explicit TLengthBranch(std::unique_ptr<TLengthPacking> solution);
    TLengthBranch(std::shared_ptr<const TLengthSearchShared> shared, TPatternChain patterns,
                  std::int64_t sumSourceLength, std::int64_t remainingSumLength);
    ~TLengthBranch();
    TLengthBranch(const TLengthBranch&) = delete;
    TLengthBranch& operator=(const TLengthBranch&) = delete;

    // The solution to solve; the branch is spent afterwards.
    std::unique_ptr<TLengthPacking> TakeUp();
    // The same, its earlier patterns left in the chain until the solution is
    // made whole (TLengthPacking::MakeWhole), so that a solution no better than
    // the run's bests never copies them.
    std::unique_ptr<TLengthPacking> TakeUpDeferred();

    std::size_t PatternCount() const;
    std::int64_t SumSourceLength() const;
    std::int64_t RemainingSumLength() const;
    std::int32_t KerfSize() const;

private:
    std::unique_ptr<TLengthPacking> FSolution;
    std::shared_ptr<const TLengthSearchShared> FShared;
    TPatternChain FPatterns;
    std::int64_t FSumSourceLength = 0;
    std::int64_t FRemainingSumLength = 0;
};

// Stack lists of a run: branch i of a step goes to list i - 1.
inline constexpr std::size_t LengthPackingStackCount = 6;

// Candidates put on a run's stack lists less those the run took off or
// dropped, over the whole process; read by the benchmark while a run goes on.
struct TLengthSearchCounters {
    std::atomic<std::int64_t> Waiting{0};
};
TLengthSearchCounters& LengthSearchCounters();

// One 1D solution in the making.
class TLengthPacking {
public:
    // A root solution when parent is null, else a branch of it (see CreateBranch).
    TLengthPacking(const TRectPackingOptions& inOptions, const TLengthPacking* parent,
                   const TLengthPackingThreadListDynArray& lengthPackingStackLists);
    ~TLengthPacking();
    TLengthPacking(const TLengthPacking&) = delete;
    TLengthPacking& operator=(const TLengthPacking&) = delete;

    // A branch taken up: the job's patterns as the chain lists them, oldest
    // first, and the length of the pieces they leave open; unless whole, the
    // patterns stay in the chain (see MakeWhole).
    TLengthPacking(std::shared_ptr<const TLengthSearchShared> shared, const TPatternChain& patterns,
                   std::int64_t remainingSumLength, bool whole);

    // Patterns of the solution, those still in the chain included.
    std::size_t PatternCount() const { return FDeferredCount + CrosscutList.size(); }
    bool Whole() const { return !FDeferred; }
    // Puts the patterns still in the chain in front of CrosscutList.
    void MakeWhole();

    void Solve();
    void Terminate() { FTerminated.store(true); }
    void Merge();
    // A drawable solution of the patterns; the caller owns it.
    std::unique_ptr<TRectPacking> ToCreateRectPacking() const;

    std::int32_t MaxSpaceLength();
    bool Terminated() const { return FTerminated.load(); }
    bool Solved() const { return FSolved; }
    const TRectPackingOptions& Options() const { return FOptions; }
    std::int32_t Level() const { return FLevel; }
    std::int64_t SumSourceLength() const { return FSumSourceLength; }
    double SumCost() const { return FSumCost; }
    double Ratio() const { return FRatio; }
    double Progress() const;
    std::int32_t ProcessingCount() const { return FProcessingCount; }

    // The patterns in order; those of a solution taken up deferred start after
    // the ones still in its chain.
    TCrosscutList CrosscutList;
    std::atomic<std::uint32_t> RemainingSumParts{0};
    std::int64_t RemainingSumLength = 0;
    bool IsReCalc = false;

private:
    friend struct TLengthPackingInspector; // tests

    // Pattern builder.
    bool MakeCrosscuts(TCrosscutList& candidates, std::int32_t target, std::int32_t stockIndex,
                       std::int32_t start, std::int32_t wanted, TFilterCode fillFilter);
    void EnumeratePatterns(std::int32_t target, std::int32_t capacity, std::int32_t limit,
                           std::vector<TPartsItemDynArray>& patterns, std::int32_t start,
                           TFilterCode fillFilter);
    TCrosscutOwner DPItemsToCrosscut(std::int32_t stockIndex, const TPartsItemDynArray& items,
                                     double score) const;
    void SetCrosscutCount(TCrosscut& crosscut, std::uint32_t newCount) const;
    std::unique_ptr<TLengthBranch> CreateBranch(TCrosscutOwner crosscut);

    // Solve.
    void PriorityStockSolve();
    bool PriorityStep(TFilterCode stockFilter, TFilterCode targetFilter, TFilterCode fillFilter);
    void CrosscutSolve();
    bool CrosscutStep();
    void CollectCrosscuts(TFilterCode stockFilter, TFilterCode targetFilter, TFilterCode fillFilter,
                          bool& found, bool& dropped);
    std::int32_t BalanceCount(const TCrosscut& a, const TCrosscut& b) const;
    void ApplyCrosscut(TCrosscutOwner crosscut);
    std::int32_t PatternProcessingCount(const TCrosscut& crosscut) const;
    std::int32_t PatternProcessingCount(const TPatternNode& node) const;
    TCrosscutOwner NodeCrosscut(const TPatternNode& node) const;
    // The patterns still in the chain, oldest first.
    std::vector<const TPatternNode*> DeferredNodes() const;

    const TBoard& Part(std::int32_t i) const { return FOptions.Parts[static_cast<std::size_t>(i)]; }
    const TBoard& Stock(std::int32_t i) const { return FOptions.Source[static_cast<std::size_t>(i)]; }
    std::int32_t PartCount() const { return static_cast<std::int32_t>(FOptions.Parts.size()); }
    std::int32_t StockCount() const { return static_cast<std::int32_t>(FOptions.Source.size()); }
    // Length the pieces of a pattern take on one bar, without the processed-end allowance.
    std::int64_t PiecesLength(const TCrosscut& crosscut) const;
    // Length a pattern takes on one bar of its row.
    std::int32_t PatternLength(std::int32_t stockIndex, const TPartsItemDynArray& items) const;
    bool StockRowSkipped(std::int32_t s, std::int32_t p, TFilterCode stockFilter) const;
    // The first part row with pieces open. Open quantities only fall (each
    // pattern applied is made from the solution as it stands), so the rows
    // before it stay closed.
    std::int32_t FirstOpenPart();

    bool Solving = false;
    bool FSolved = false;
    std::vector<std::uint32_t> RemainingParts;
    std::vector<std::uint32_t> RemainingSource;
    std::int32_t FFirstOpen = 0; // no open pieces in the rows before it
    std::atomic<std::uint32_t> SumPartsCount{0};
    std::int32_t FMaxSpaceLength = -1;
    std::atomic<bool> FTerminated{false};
    std::shared_ptr<const TLengthSearchShared> FShared;
    const TRectPackingOptions& FOptions;
    const TLengthPackingThreadListDynArray& StackList;
    // The applied patterns as branches share them: the chain holds the
    // deferred patterns and the first FChainLength of CrosscutList.
    TPatternChain FChain;
    std::size_t FChainLength = 0;
    // The earlier patterns of a solution taken up deferred, not yet in CrosscutList.
    TPatternChain FDeferred;
    std::size_t FDeferredCount = 0;
    std::int32_t FLevel = 0;
    std::int64_t FSumSourceLength = 0;
    double FSumCost = 0.0;
    double FRatio = 0.0;
    std::int32_t FProcessingCount = 0;

    // One search's working state, released when the search ends.
    std::int32_t FBreadth = 1;
    std::vector<TCrosscutList> FSlots;
    TCrosscutList FCandidates;
    TSubsetSumTable FTable;
    TPatternScratch FScratch;
};

} // namespace tvm
