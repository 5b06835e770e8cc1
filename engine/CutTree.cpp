#include "engine/CutTree.h"

#include "engine/RectPacking.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace tvm {

// ---- Nodes ----

namespace {

// Freed nodes of this thread, linked through their first bytes. Trivially
// destructible, so that it is reached without a guard and can still be read
// while the thread's other objects are destroyed; the owner below frees the
// nodes when the thread ends.
struct TNodePool {
    // 4 MiB of nodes: the searches of panels with many small parts free and
    // remake far more than a few thousand at a time.
    static constexpr std::size_t Limit = std::size_t{1} << 16;
    struct TFree {
        TFree* Next;
    };
    TFree* Head = nullptr;
    std::size_t Size = 0;
    bool Owned = false; // the owner is set up
    bool Gone = false;  // the owner has freed the nodes
};
thread_local TNodePool NodePool;

struct TNodePoolOwner {
    ~TNodePoolOwner();
};
thread_local TNodePoolOwner NodePoolOwner;

TNodePoolOwner::~TNodePoolOwner() {
    while (NodePool.Head) {
        TNodePool::TFree* next = NodePool.Head->Next;
        ::operator delete(NodePool.Head);
        NodePool.Head = next;
    }
    NodePool.Size = 0;
    NodePool.Gone = true;
}

static_assert(sizeof(TBoardNode) >= sizeof(TNodePool::TFree));

// Frees a detached subtree: a node with a left piece is turned right until
// it has none, then freed, and its right piece comes next.
void FreeSubtree(TBoardNodePtr node) {
    while (node) {
        if (node->Child[0]) {
            TBoardNodePtr left = std::move(node->Child[0]);
            node->Child[0] = std::move(left->Child[1]);
            left->Child[1] = std::move(node);
            node = std::move(left);
        } else {
            TBoardNodePtr next = std::move(node->Child[1]);
            node.reset();
            node = std::move(next);
        }
    }
}

// Sets up the owner of this thread's freed nodes, once per thread.
inline void OwnNodePool() {
    if (!NodePool.Owned) {
        static_cast<void>(&NodePoolOwner);
        NodePool.Owned = true;
    }
}

// Keeps a node's memory on this thread's list, or frees it beyond the bound.
inline void KeepNodeMemory(void* p) {
    if (NodePool.Gone || NodePool.Size >= TNodePool::Limit) {
        ::operator delete(p);
        return;
    }
    auto* block = static_cast<TNodePool::TFree*>(p);
    block->Next = NodePool.Head;
    NodePool.Head = block;
    ++NodePool.Size;
}

} // namespace

void* TBoardNode::operator new(std::size_t size) {
    if (size == sizeof(TBoardNode) && NodePool.Head) {
        TNodePool::TFree* block = NodePool.Head;
        NodePool.Head = block->Next;
        --NodePool.Size;
        return block;
    }
    return ::operator new(size);
}

void TBoardNode::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size != sizeof(TBoardNode)) {
        ::operator delete(p);
        return;
    }
    OwnNodePool();
    KeepNodeMemory(p);
}

namespace {

// The thread's list of freed nodes while a tree is freed.
struct TFreeList {
    TNodePool::TFree* Head;
    std::size_t Size;
};

// A piece beyond the bound of pending pieces, freed by turning: out of the
// loop, so that the loop keeps its figures in registers.
[[gnu::noinline]] TFreeList FreeBeyondBound(TBoardNodePtr& piece, TFreeList list) {
    NodePool.Head = list.Head;
    NodePool.Size = list.Size;
    FreeSubtree(std::move(piece));
    return {NodePool.Head, NodePool.Size};
}

} // namespace

void TBoardNode::FreeChildren() {
    // Pieces detached and waiting to be freed, on a bounded list; a piece
    // beyond the bound is freed by turning. The nodes taken off the list have
    // no other owner: their memory goes straight back to the thread's list of
    // freed nodes (held in locals meanwhile), without their destructors.
    constexpr std::size_t kPending = 64;
    TBoardNode* pending[kPending];
    OwnNodePool();
    TNodePool& pool = NodePool;
    TNodePool::TFree* head = pool.Head;
    std::size_t size = pool.Size;
    const std::size_t limit = pool.Gone ? 0 : TNodePool::Limit;
    std::size_t n = 0;
    for (TBoardNodePtr& c : Child)
        if (c) pending[n++] = c.release();
    while (n > 0) {
        TBoardNode* node = pending[--n];
        for (TBoardNodePtr& c : node->Child) {
            TBoardNode* piece = c.get();
            if (!piece) continue;
            if (n < kPending) {
                pending[n++] = piece;
                continue;
            }
            const TFreeList rest = FreeBeyondBound(c, {head, size});
            head = rest.Head;
            size = rest.Size;
        }
        if (size < limit) {
            auto* block = reinterpret_cast<TNodePool::TFree*>(node);
            block->Next = head;
            head = block;
            ++size;
        } else {
            ::operator delete(node);
        }
    }
    pool.Head = head;
    pool.Size = size;
}

void TBoardNode::AssignFields(const TBoardNode& source) {
    Size = source.Size;
    Origin = source.Origin;
    Category = source.Category;
    colCount = source.colCount;
    RowCount = source.RowCount;
    IsCategory = source.IsCategory;
    PartsIndex = source.PartsIndex;
}

void DeleteNode(TBoardNodePtr& node) {
    node.reset();
}

namespace {

// A node of a copy still to be filled in, and the node it copies.
struct TCopyItem {
    const TBoardNode* Source;
    TBoardNode* Copy;
};

// Memory for a node when the thread's list of freed nodes has run dry: the
// list is stored empty first.
[[gnu::noinline]] void* NewNodeMemory() {
    NodePool.Head = nullptr;
    NodePool.Size = 0;
    return ::operator new(sizeof(TBoardNode));
}

// Doubles the copy stack (at least 64 items); returns its items.
[[gnu::noinline]] TCopyItem* GrowCopyStack(std::vector<TCopyItem>& stack) {
    stack.resize(std::max<std::size_t>(64, stack.size() * 2));
    return stack.data();
}

// Copies a subtree in pre-order; onCopy(source, copy) sees each pair. The
// nodes come from the thread's list of freed nodes, held in locals meanwhile;
// the rare paths are out of the loop, so that it keeps them in registers.
template <class F> TBoardNodePtr CopyNodes(const TBoardNode* root, F&& onCopy) {
    if (!root) return nullptr;
    TNodePool& pool = NodePool;
    TNodePool::TFree* head = pool.Head;
    std::size_t size = pool.Size;
    auto make = [&](const TBoardNode& source, PBoardNode parent) {
        void* memory;
        if (head) [[likely]] {
            memory = head;
            head = head->Next;
            --size;
        } else {
            memory = NewNodeMemory();
        }
        return ::new (memory) TBoardNode(TBoardNode::TFieldsOf{}, source, parent);
    };
    TBoardNodePtr copyRoot(make(*root, nullptr));
    thread_local std::vector<TCopyItem> stack;
    try {
        TCopyItem* items = stack.size() >= 64 ? stack.data() : GrowCopyStack(stack);
        std::size_t capacity = stack.size();
        std::size_t top = 0;
        items[top++] = {root, copyRoot.get()};
        auto push = [&](const TBoardNode* source, TBoardNode* copy) {
            if (top == capacity) [[unlikely]] {
                items = GrowCopyStack(stack);
                capacity = stack.size();
            }
            items[top++] = {source, copy};
        };
        auto isLeaf = [](const TBoardNode* n) { return !n->Child[0] && !n->Child[1]; };
        while (top > 0) {
            const TCopyItem item = items[--top];
            onCopy(item.Source, item.Copy);
            const TBoardNode* first = item.Source->Child[0].get();
            const TBoardNode* second = item.Source->Child[1].get();
            TBoardNode* firstCopy = nullptr;
            TBoardNode* secondCopy = nullptr;
            // The pieces are empty: release() lets reset() know it.
            if (second) {
                secondCopy = make(*second, item.Copy);
                item.Copy->Child[1].release();
                item.Copy->Child[1].reset(secondCopy);
            }
            if (first) {
                firstCopy = make(*first, item.Copy);
                item.Copy->Child[0].release();
                item.Copy->Child[0].reset(firstCopy);
            }
            // A leaf is seen at once, without the stack, when nothing comes
            // before it in tree order; the first piece's subtree comes before
            // the second piece.
            const bool firstLeaf = first && isLeaf(first);
            if (firstLeaf) onCopy(first, firstCopy);
            if (second) {
                if ((!first || firstLeaf) && isLeaf(second))
                    onCopy(second, secondCopy);
                else
                    push(second, secondCopy);
            }
            if (first && !firstLeaf) push(first, firstCopy);
        }
    } catch (...) {
        // The list must be whole again before the partial copy is freed.
        pool.Head = head;
        pool.Size = size;
        throw;
    }
    pool.Head = head;
    pool.Size = size;
    return copyRoot;
}

std::int64_t BlockExtent(std::int64_t piece, std::int64_t kerf, std::int64_t count) {
    return (piece + kerf) * count - kerf;
}

} // namespace

std::int32_t NodePartsCount(const TBoardNode* node) {
    std::int32_t total = 0;
    WalkPreOrder(node, [&](const TBoardNode* n) {
        if (n->IsPartsBlock()) total += n->colCount * n->RowCount;
    });
    return total;
}

TBoardNodePtr CopySubtree(const TBoardNode* node) {
    return CopyNodes(node, [](const TBoardNode*, TBoardNode*) {});
}

void MoveSubtree(TBoardNode* node, std::int32_t dx, std::int32_t dy) {
    WalkPreOrder(node, [&](TBoardNode* n) {
        n->Origin.x += dx;
        n->Origin.y += dy;
    });
}

std::vector<PBoardNode> CollectSpaces(TBoardNode* node) {
    std::vector<PBoardNode> spaces;
    WalkPreOrder(node, [&](TBoardNode* n) {
        if (n->Category == cgSpace) spaces.push_back(n);
    });
    return spaces;
}

// ---- Layout ----

namespace {

// Freed layouts of this thread: their memory, and the buffers of their
// remaining quantities and free spaces. Fixed arrays, so that keeping one
// never allocates; reached through a plain pointer, set up once per thread,
// and freed by the owner below when the thread ends.
struct TLayoutSpares {
    static constexpr std::size_t Limit = 64;
    void* Blocks[Limit];
    std::size_t BlockCount = 0;
    std::vector<std::uint32_t> Remaining[Limit];
    std::size_t RemainingCount = 0;
    std::vector<PBoardNode> Spaces[Limit];
    std::size_t SpaceCount = 0;
    ~TLayoutSpares() {
        for (std::size_t i = 0; i < BlockCount; ++i)
            ::operator delete(Blocks[i]);
    }
};
thread_local TLayoutSpares* LayoutSpares = nullptr;
thread_local bool LayoutSparesGone = false;

struct TLayoutSparesOwner {
    ~TLayoutSparesOwner() {
        delete LayoutSpares;
        LayoutSpares = nullptr;
        LayoutSparesGone = true;
    }
};
thread_local TLayoutSparesOwner LayoutSparesOwner;

TLayoutSpares* ThreadLayoutSpares() noexcept {
    if (LayoutSpares || LayoutSparesGone) return LayoutSpares;
    static_cast<void>(&LayoutSparesOwner);
    LayoutSpares = new (std::nothrow) TLayoutSpares;
    return LayoutSpares;
}

template <class T>
void KeepSpare(std::vector<T>* spares, std::size_t& count, std::vector<T>& buffer) noexcept {
    if (buffer.capacity() == 0 || count >= TLayoutSpares::Limit) return;
    buffer.clear();
    spares[count++] = std::move(buffer);
}

// A copy of Source in a kept buffer when there is one.
template <class T>
std::vector<T> CopyIntoSpare(std::vector<T>* spares, std::size_t& count, const std::vector<T>& source) {
    std::vector<T> copy;
    if (count > 0) copy = std::move(spares[--count]);
    copy.assign(source.begin(), source.end());
    return copy;
}

// An empty buffer, a kept one when there is one, with room for Capacity items.
template <class T>
std::vector<T> SpareBuffer(std::vector<T>* spares, std::size_t& count, std::size_t capacity) {
    std::vector<T> buffer;
    if (count > 0) buffer = std::move(spares[--count]);
    buffer.reserve(capacity);
    return buffer;
}

constexpr std::size_t kSpaceListCapacity = 32;

} // namespace

void* TPanelSaw::operator new(std::size_t size) {
    TLayoutSpares* spares = LayoutSpares;
    if (spares && size == sizeof(TPanelSaw) && spares->BlockCount > 0)
        return spares->Blocks[--spares->BlockCount];
    return ::operator new(size);
}

void TPanelSaw::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    TLayoutSpares* spares = size == sizeof(TPanelSaw) ? ThreadLayoutSpares() : nullptr;
    if (!spares || spares->BlockCount >= TLayoutSpares::Limit) {
        ::operator delete(p);
        return;
    }
    spares->Blocks[spares->BlockCount++] = p;
}

TPanelSaw::TPanelSaw(TRectPacking* inRectPacking, std::int32_t inSourceIndex, std::int32_t inLevel)
    : Level(inLevel), RectPacking(inRectPacking), SourceIndex(inSourceIndex) {
    if (!inRectPacking) throw std::invalid_argument("TPanelSaw: no owning solution");
    if (inSourceIndex < 0 || static_cast<std::size_t>(inSourceIndex) >= inRectPacking->SourceList().size())
        throw std::out_of_range("TPanelSaw: stock row out of range");
    FKerfSize = inRectPacking->KerfSize();
    MaxCutLength = inRectPacking->MaxCutLength;
    MaxRemainingPartsIndex = inRectPacking->MaxRemainingPartsIndex;
    RemainingSumParts = inRectPacking->RemainingSumParts.load();
    if (TLayoutSpares* spares = LayoutSpares) {
        RemainingParts =
            CopyIntoSpare(spares->Remaining, spares->RemainingCount, inRectPacking->RemainingParts);
        SpaceList = SpareBuffer(spares->Spaces, spares->SpaceCount, kSpaceListCapacity);
    } else {
        RemainingParts = inRectPacking->RemainingParts;
        SpaceList.reserve(kSpaceListCapacity);
    }
    RootNode = std::make_unique<TBoardNode>();
    RootNode->Size = SourceList()[static_cast<std::size_t>(inSourceIndex)].Size;
    SpaceList.push_back(RootNode.get());
}

TPanelSaw::TPanelSaw(TCopyTag, TRectPacking* inRectPacking, const TPanelSaw& source, std::int32_t levelStep)
    : Level(source.Level + levelStep), RemainingSumParts(source.RemainingSumParts),
      RectPacking(inRectPacking), SourceIndex(source.SourceIndex) {
    if (!inRectPacking) throw std::invalid_argument("TPanelSaw: no owning solution");
    FKerfSize = inRectPacking->KerfSize();
    MaxCutLength = inRectPacking->MaxCutLength;
    MaxRemainingPartsIndex = source.MaxRemainingPartsIndex;
    if (TLayoutSpares* spares = LayoutSpares) {
        RemainingParts = CopyIntoSpare(spares->Remaining, spares->RemainingCount, source.RemainingParts);
        SpaceList = SpareBuffer(spares->Spaces, spares->SpaceCount, kSpaceListCapacity);
    } else {
        RemainingParts = source.RemainingParts;
        SpaceList.reserve(kSpaceListCapacity);
    }
    PanelStackList = source.PanelStackList;
    PartsQtyList = source.PartsQtyList;
}

TPanelSaw::~TPanelSaw() {
    if (TLayoutSpares* spares = ThreadLayoutSpares()) {
        KeepSpare(spares->Remaining, spares->RemainingCount, RemainingParts);
        KeepSpare(spares->Spaces, spares->SpaceCount, SpaceList);
    }
}

bool TPanelSaw::LineMode() const {
    return RectPacking->LineMode();
}

std::int32_t TPanelSaw::LeftTrim() const {
    return RectPacking->LeftTrim(SourceIndex);
}

std::int32_t TPanelSaw::RightTrim() const {
    return RectPacking->RightTrim(SourceIndex);
}

std::int32_t TPanelSaw::Width() const {
    return LeftTrim() + RightTrim() + RootNode->Size.cx;
}

TSize TPanelSaw::FrameSize() const {
    if (LineMode()) return {Width(), 0};
    const TRectPackingOptions& o = RectPacking->Options;
    return {Width(), RootNode->Size.cy + o.TopTrimSize + o.BottomTrimSize};
}

void TPanelSaw::Cut(PBoardNode node, std::int32_t value, bool vertical) {
    if (!node || node->Category != cgSpace) throw std::logic_error("cut of a node that is not a free space");
    const std::int32_t extent = vertical ? node->Size.cx : node->Size.cy;
    if (value <= 0 || value > extent) throw std::logic_error("cut outside the free space");
    auto pos = SpaceList.begin();
    while (pos != SpaceList.end() && *pos != node)
        ++pos;
    if (pos == SpaceList.end()) throw std::logic_error("cut of a free space that is not listed");

    node->Category = vertical ? cgVCut : cgHCut;
    auto first = std::make_unique<TBoardNode>();
    first->Parent = node;
    first->Origin = node->Origin;
    first->Size = node->Size;
    (vertical ? first->Size.cx : first->Size.cy) = value;
    *pos = first.get();
    node->Child[0] = std::move(first);
    if (std::int64_t{value} + FKerfSize < extent) {
        auto second = std::make_unique<TBoardNode>();
        second->Parent = node;
        second->Origin = node->Origin;
        second->Size = node->Size;
        if (vertical) {
            second->Size.cx = extent - value - FKerfSize;
            second->Origin.x += value + FKerfSize;
        } else {
            second->Size.cy = extent - value - FKerfSize;
            second->Origin.y += value + FKerfSize;
        }
        SpaceList.push_back(second.get());
        node->Child[1] = std::move(second);
    }
}

void TPanelSaw::VCut(PBoardNode node, std::int32_t value) {
    Cut(node, value, true);
}

void TPanelSaw::HCut(PBoardNode node, std::int32_t value) {
    Cut(node, value, false);
}

void TPanelSaw::UpdatePartsQtyList() {
    PartsQtyList.clear();
    WalkPreOrder(RootNode.get(), [&](const TBoardNode* n) {
        if (n->IsPartsBlock())
            PartsQtyList[n->PartsIndex] += static_cast<std::uint32_t>(n->colCount * n->RowCount);
    });
}

PBoardNode TPanelSaw::FindNode(std::int32_t partsIndex) const {
    // Post-order: Child[0]'s subtree, Child[1]'s subtree, the node itself.
    struct Item {
        PBoardNode node;
        bool expanded;
    };
    if (!RootNode) return nullptr;
    std::vector<Item> stack{{RootNode.get(), false}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        if (item.expanded) {
            if (item.node->IsPartsBlock() && item.node->PartsIndex == partsIndex) return item.node;
            continue;
        }
        stack.push_back({item.node, true});
        if (item.node->Child[1]) stack.push_back({item.node->Child[1].get(), false});
        if (item.node->Child[0]) stack.push_back({item.node->Child[0].get(), false});
    }
    return nullptr;
}

std::unique_ptr<TPanelSaw> TPanelSaw::CopyCommon(TRectPacking* into, const TBoardNode* map,
                                                 PBoardNode* mapped, std::int32_t levelStep) const {
    std::unique_ptr<TPanelSaw> copy(new TPanelSaw(TCopyTag{}, into, *this, levelStep));
    copy->RootNode = CopyNodes(RootNode.get(), [&](const TBoardNode* source, TBoardNode* node) {
        if (node->Category == cgSpace) copy->SpaceList.push_back(node);
        if (source == map && mapped) *mapped = node;
    });
    return copy;
}

std::unique_ptr<TPanelSaw> TPanelSaw::CopyBranch(PBoardNode& node, std::int32_t levelStep) const {
    PBoardNode mapped = nullptr;
    auto copy = CopyCommon(RectPacking, node, &mapped, levelStep);
    copy->FSumPartsValue = FSumPartsValue;
    node = mapped;
    return copy;
}

std::unique_ptr<TPanelSaw> TPanelSaw::CopyPanelSaw(TRectPacking* into) const {
    auto copy = CopyCommon(into, nullptr, nullptr, 1);
    copy->Count = Count;
    return copy;
}

TBoardNodePtr TPanelSaw::CopyTree() const {
    return CopySubtree(RootNode.get());
}

bool TPanelSaw::CheckNode(const TBoardNode* node) const {
    const std::int64_t k = FKerfSize;
    bool ok = true;
    WalkPreOrder(node, [&](const TBoardNode* n) {
        if (!ok) return;
        switch (n->Category) {
        case cgVCut:
        case cgHCut: {
            const bool v = n->Category == cgVCut;
            const TBoardNode* a = n->Child[0].get();
            const TBoardNode* b = n->Child[1].get();
            auto extent = [v](const TBoardNode* x) -> std::int64_t { return v ? x->Size.cx : x->Size.cy; };
            const std::int64_t total = v ? n->Size.cx : n->Size.cy;
            if (a && a->Origin != n->Origin) ok = false;
            if (a && b) {
                const TPoint expected =
                    v ? TPoint{static_cast<std::int32_t>(n->Origin.x + extent(a) + k), n->Origin.y}
                      : TPoint{n->Origin.x, static_cast<std::int32_t>(n->Origin.y + extent(a) + k)};
                if (extent(a) + k + extent(b) != total || b->Origin != expected) ok = false;
            } else {
                const std::int64_t sum = (a ? extent(a) : 0) + (b ? extent(b) : 0);
                if (total < sum - k) ok = false;
            }
            break;
        }
        case cgPartsSide:
        case cgPartsLength: {
            if (n->PartsIndex < 0 || static_cast<std::size_t>(n->PartsIndex) >= PartsList().size()) {
                ok = false;
                break;
            }
            const TBoard& part = PartsList()[static_cast<std::size_t>(n->PartsIndex)];
            const std::int64_t w = part.Size.cx;
            const std::int64_t h = part.Size.cy;
            if (n->Category == cgPartsSide) {
                if (part.ProcessedEnd) break;
                if (n->Size.cx != BlockExtent(w, k, n->colCount) ||
                    n->Size.cy != BlockExtent(h, k, n->RowCount))
                    ok = false;
            } else if (n->Size.cy != BlockExtent(w, k, n->RowCount) ||
                       n->Size.cx != BlockExtent(h, k, n->colCount)) {
                ok = false;
            }
            break;
        }
        case cgSpace:
            break;
        default:
            ok = false;
        }
    });
    return ok;
}

void TPanelSaw::TurnX() {
    const std::int32_t width = RootNode->Size.cx;
    WalkPreOrder(RootNode.get(), [&](TBoardNode* n) {
        if (n->Category == cgVCut) std::swap(n->Child[0], n->Child[1]);
        n->Origin.x = width - n->Origin.x - n->Size.cx;
    });
}

void TPanelSaw::TurnY() {
    const std::int32_t height = RootNode->Size.cy;
    WalkPreOrder(RootNode.get(), [&](TBoardNode* n) {
        if (n->Category == cgHCut) std::swap(n->Child[0], n->Child[1]);
        n->Origin.y = height - n->Origin.y - n->Size.cy;
    });
}

void TPanelSaw::SetTree(TBoardNodePtr tree) {
    SpaceList.clear();
    RootNode = std::move(tree);
    if (RootNode) RootNode->Parent = nullptr;
    SpaceList = CollectSpaces(RootNode.get());
}

void TPanelSaw::ResetFigures() {
    FRatio = 0.0;
    FVRatioT = 0.0;
    FVRatioF = 0.0;
    FRotationsNumber = 0;
    FSpaceValue = 0.0;
    FSpaceArea = 0;
    FAvgNumArrayParts = 0.0;
}

} // namespace tvm
