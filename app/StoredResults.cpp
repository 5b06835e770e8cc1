/*
 * Converts packing results to XML elements and back. Writing gives summaries of stock and part
 * rows, and a result list whose layouts hold part counts in line mode, or piece coordinates and a
 * nested cut tree otherwise. Reading rebuilds each layout from its counts or tree and uses the
 * coordinates only as a cross-check. The layouts draw on the result's remaining stock and part
 * counters in document order, so each is checked against what the earlier ones left. Malformed
 * input mostly throws, while values that disagree set an error flag shared by the whole list.
 * Figures are reset and the alignment applied only after the last layout.
 */
#include "app/StoredResults.h"

#include "app/SheetXmlValues.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace tvm {
namespace {

// The first attribute is written even when the row has no comments. The second and third appear
// only where the row has them, and further ones are left out.
void WriteComments(pugi::xml_node board, const TBoard& row) {
    board.append_attribute("Comment") = row.Comment.empty() ? "" : row.Comment[0].c_str();
    for (std::size_t k = 1; k < row.Comment.size() && k < 3; ++k)
        board.append_attribute(CommentAttrName(k).c_str()) = row.Comment[k].c_str();
}

const char* CategoryText(TNodeCategory c) {
    // A vertical cut is written with a small c; the reader ignores letter case.
    if (c == cgVCut) return "cgVcut";
    // The view is passed on as a C string, so this relies on EnumToIdent giving null-terminated
    // text that outlives the call.
    const std::string_view name = EnumToIdent(c);
    return name.empty() ? "" : name.data();
}

// Flattens the cut tree into one element per piece or free area, in the order of a pre-order walk.
// The explicit stack keeps deep trees off the call stack.
void WriteCuttingCoordinates(pugi::xml_node list, const TPanelSaw& layout, const TRectPacking& result,
                             const TStoredResultsContext& ctx) {
    const std::int64_t k = result.KerfSize();
    auto put = [&](pugi::xml_node e, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
        e.append_attribute("Left") = ctx.LengthText(l + ctx.LeftTrim).c_str();
        e.append_attribute("Top") = ctx.LengthText(t + ctx.TopTrim).c_str();
        e.append_attribute("Right") = ctx.LengthText(r + ctx.LeftTrim).c_str();
        e.append_attribute("Bottom") = ctx.LengthText(b + ctx.TopTrim).c_str();
    };
    // The walk starts at the root's children, so a root that is itself a parts block lists
    // nothing; TreeAgreesWithLayout leaves the root out for the same reason. Child 1 is pushed
    // before child 0 so that child 0 is popped first.
    std::vector<const TBoardNode*> stack;
    if (layout.RootNode)
        for (int i = 1; i >= 0; --i)
            if (layout.RootNode->Child[i]) stack.push_back(layout.RootNode->Child[i].get());
    while (!stack.empty()) {
        const TBoardNode* n = stack.back();
        stack.pop_back();
        // The index is checked before the part row is read; a parts block with an index outside
        // the rows gets no element.
        if (n->IsPartsBlock() && n->PartsIndex >= 0 &&
            static_cast<std::size_t>(n->PartsIndex) < result.PartsList().size()) {
            const TBoard& part = result.PartsList()[static_cast<std::size_t>(n->PartsIndex)];
            std::int64_t w = part.Size.cx, h = part.Size.cy;
            // Blocks of this category hold the part turned, so a part of 600 by 400 takes 400
            // across and 600 down.
            if (n->Category == cgPartsLength) std::swap(w, h);
            for (std::int32_t r = 0; r < n->RowCount; ++r)
                for (std::int32_t c = 0; c < n->colCount; ++c) {
                    pugi::xml_node e = list.append_child(CategoryText(n->Category));
                    e.append_attribute("PartsIndex") = n->PartsIndex;
                    // Neighbouring pieces are one kerf apart. With an origin of 10, a width of 600
                    // and a kerf of 4, the left edges are 10, 614 and 1218.
                    const std::int64_t left = n->Origin.x + c * (w + k);
                    const std::int64_t top = n->Origin.y + r * (h + k);
                    put(e, left, top, left + w, top + h);
                }
        } else if (n->Category == cgSpace) {
            put(list.append_child("cgSpace"), n->Origin.x, n->Origin.y,
                std::int64_t{n->Origin.x} + n->Size.cx, std::int64_t{n->Origin.y} + n->Size.cy);
        }
        for (int i = 1; i >= 0; --i)
            if (n->Child[i]) stack.push_back(n->Child[i].get());
    }
}

// Writes the tree as nested elements, each stack item carrying the element its node belongs under.
// Slot numbers are not stored: the reader fills slot 0 and then slot 1 by element order, so child
// 0 must be written first.
void WriteTree(pugi::xml_node parent, const TBoardNode* root) {
    struct Item {
        const TBoardNode* node;
        pugi::xml_node parent;
    };
    std::vector<Item> stack{{root, parent}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        const TBoardNode* n = it.node;
        pugi::xml_node e = it.parent.append_child("BoardNode");
        e.append_attribute("Category") = CategoryText(n->Category);
        e.append_attribute("SizeX") = n->Size.cx;
        e.append_attribute("SizeY") = n->Size.cy;
        e.append_attribute("OriginY") = n->Origin.y;
        e.append_attribute("OriginX") = n->Origin.x;
        // Only parts blocks carry these three attributes, and the reader asks for them only there.
        if (n->IsPartsBlock()) {
            e.append_attribute("ColCount") = n->colCount;
            e.append_attribute("RowCount") = n->RowCount;
            e.append_attribute("PartsIndex") = n->PartsIndex;
        }
        for (int i = 1; i >= 0; --i)
            if (n->Child[i]) stack.push_back({n->Child[i].get(), e});
    }
}

// Attribute text; a missing attribute reads as the empty text.
std::string_view Attr(pugi::xml_node e, const char* name) {
    return e.attribute(name).value();
}

// A missing attribute reads as empty text and is refused like any other text that is not an
// integer.
std::int32_t RequiredNodeInt(pugi::xml_node e, const char* name) {
    const auto v = IntText(Attr(e, name));
    if (!v) throw ECreatePanelSawNodeError();
    return *v;
}

// Rebuilds one layout's tree and, as nodes are made, takes their pieces off the result's remaining
// counters and collects the free areas in the layout's SpaceList. The error flag belongs to the
// caller and carries over from layout to layout.
class TTreeReader {
public:
    TTreeReader(TRectPacking& result, TPanelSaw& layout, bool& error) : R(result), L(layout), Error(error) {}

    // Returns the tree built so far once the flag is set. If an earlier layout already set it,
    // only the root is made, though a bad root still throws.
    TBoardNodePtr Read(pugi::xml_node rootElement) {
        if (!rootElement) throw ECreatePanelSawNodeError();
        TBoardNodePtr root = NewNode(rootElement, nullptr);
        struct Item {
            pugi::xml_node element;
            TBoardNode* node;
            int depth;
        };
        // The plain node pointers stay valid because each node is owned by its parent's slot or by
        // root, and neither moves the node itself.
        std::vector<Item> stack{{rootElement, root.get(), 1}};
        while (!stack.empty() && !Error) {
            const Item it = stack.back();
            stack.pop_back();
            int slot = 0;
            std::vector<Item> children;
            for (pugi::xml_node c = it.element.first_child(); c && !Error; c = c.next_sibling()) {
                if (c.type() != pugi::node_element) continue;
                // Checked before the child is made. The root has depth 1, so a node at depth
                // MaxStoredTreeDepth may have no children, and a third child is refused at any
                // depth.
                if (slot == 2 || it.depth >= MaxStoredTreeDepth) throw ECreatePanelSawNodeError();
                it.node->Child[slot] = NewNode(c, it.node);
                children.push_back({c, it.node->Child[slot].get(), it.depth + 1});
                ++slot;
            }
            // The first child's branch is read before the second's.
            for (auto i = children.rbegin(); i != children.rend(); ++i)
                stack.push_back(*i);
        }
        return root;
    }

private:
    // Unreadable integers throw, while impossible geometry or an unknown category sets the flag
    // and returns a placeholder space node. The counters are touched only after those checks pass.
    TBoardNodePtr NewNode(pugi::xml_node e, TBoardNode* parent) {
        auto node = std::make_unique<TBoardNode>();
        node->Parent = parent;
        node->PartsIndex = -1;
        node->Size.cx = RequiredNodeInt(e, "SizeX");
        node->Size.cy = RequiredNodeInt(e, "SizeY");
        node->Origin.x = RequiredNodeInt(e, "OriginX");
        node->Origin.y = RequiredNodeInt(e, "OriginY");
        // A node lies in the layout's corner, its far edges within range, so mirroring cannot overflow.
        const auto outside = [](std::int32_t origin, std::int32_t size) {
            // The sum is taken in 64 bits: an origin of 2147483000 with a size of 1000 gives
            // 2147484000, which is past INT32_MAX and therefore outside.
            return origin < 0 || size < 0 || std::int64_t{origin} + size > INT32_MAX;
        };
        if (outside(node->Origin.x, node->Size.cx) || outside(node->Origin.y, node->Size.cy)) {
            Error = true;
            node->Category = cgSpace;
            return node;
        }
        const auto category = IdentToEnum<TNodeCategory>(Attr(e, "Category"), true);
        if (!category) {
            Error = true;
            node->Category = cgSpace;
            return node;
        }
        node->Category = *category;
        if (node->IsPartsBlock()) {
            const std::int32_t index = RequiredNodeInt(e, "PartsIndex");
            if (index < 0 || static_cast<std::size_t>(index) >= L.PartsList().size())
                throw ECreatePanelSawNodeError();
            node->PartsIndex = index;
            // A missing count means 1, but one that is present and unreadable throws.
            node->colCount = e.attribute("ColCount") ? RequiredNodeInt(e, "ColCount") : 1;
            node->RowCount = e.attribute("RowCount") ? RequiredNodeInt(e, "RowCount") : 1;
            // Multiplied in 64 bits so that 65536 columns by 65536 rows is seen as too large
            // instead of wrapping to 0.
            const std::int64_t perPanel = std::int64_t{node->colCount} * node->RowCount;
            if (node->colCount < 1 || node->RowCount < 1 || perPanel > INT32_MAX) {
                Error = true;
                return node;
            }
            // The layout is cut Count times: 3 columns by 2 rows in a layout with Count 5 use 30
            // pieces. Count must therefore be set before the tree is read.
            const std::int64_t pieces = perPanel * L.Count;
            // Both counters stop at 0 and set the flag when the tree places more than is left,
            // since an unsigned subtraction would wrap to a huge remainder.
            std::uint32_t& left = R.RemainingParts[static_cast<std::size_t>(index)];
            if (left < pieces) {
                left = 0;
                Error = true;
            } else {
                left -= static_cast<std::uint32_t>(pieces);
            }
            // The total over all parts is lowered by the same pieces, to stay in step with the
            // counter of the single part.
            const std::uint32_t sum = R.RemainingSumParts.load();
            if (sum < pieces) {
                R.RemainingSumParts = 0;
                Error = true;
            } else {
                R.RemainingSumParts = sum - static_cast<std::uint32_t>(pieces);
            }
        } else {
            node->colCount = 0;
            node->RowCount = 0;
            // SpaceList holds plain pointers into the tree, which keeps ownership of the nodes.
            if (node->Category == cgSpace) L.SpaceList.push_back(node.get());
        }
        return node;
    }

    TRectPacking& R;
    TPanelSaw& L;
    bool& Error;
};

// Reads how many pieces of each part row one bar holds; the element's text is the row and Count
// the quantity. Bad or repeated rows and overfull bars throw, while wanting more pieces than
// remain only sets the flag and leaves the counters as they were.
void ReadLineData(pugi::xml_node panelSaw, TRectPacking& result, TPanelSaw& layout, bool& error) {
    layout.PartsQtyList.clear();
    std::int64_t pieces = 0;
    std::int64_t length = 0;
    for (pugi::xml_node d = panelSaw.child("LineData"); d; d = d.next_sibling("LineData")) {
        const auto row = IntText(d.text().get());
        const auto count = IntText(Attr(d, "Count"));
        if (!row || !count || *row < 0 || static_cast<std::size_t>(*row) >= result.PartsList().size() ||
            layout.PartsQtyList.count(*row))
            throw EStoredResultError("Invalid LineData.");
        if (*count < 1) throw EStoredResultError("Invalid LineData count.");
        pieces += *count;
        // A part counts as at least one unit long, so pieces of zero width still use up length.
        // Kerfs are not included in this sum.
        length += std::int64_t{*count} * std::max<std::int32_t>(1, result.PartsList()[*row].Size.cx);
        // Testing inside the loop keeps both sums small enough that the next addition cannot
        // overflow 64 bits.
        if (pieces > MaxStoredBarPieces || length > std::int64_t{INT32_MAX})
            throw EStoredResultError("A stored bar holds more than it can.");
        // All bars of the layout count: 4 pieces per bar on 10 bars need 40. The counters are
        // lowered only after the loop, and a row cannot appear twice, so each row is compared once
        // with its full remainder.
        const std::int64_t taken = std::int64_t{*count} * layout.Count;
        if (taken > result.RemainingParts[static_cast<std::size_t>(*row)] ||
            taken > std::int64_t{result.RemainingSumParts.load()}) {
            error = true;
            return;
        }
        // LineQtyToCutLayout takes the placed quantities off; the check above keeps them in range.
        layout.PartsQtyList[*row] = static_cast<std::uint32_t>(*count);
    }
    layout.LineQtyToCutLayout();
}

// Whether a read tree agrees with the rest of its layout: each cut has its first piece, and its
// second one whenever the first leaves room beyond the kerf; the coordinate list, which the writer
// makes from the tree below its root, lists as many pieces of each part as the tree holds there.
bool TreeAgreesWithLayout(const TBoardNode* root, pugi::xml_node coordinates, std::int64_t kerf) {
    // Pieces per part row for one panel, without the layout's Count on either side. The maps are
    // compared whole, so a row found on only one side is a disagreement too.
    std::map<std::int32_t, std::int64_t> inTree, listed;
    bool sound = true;
    WalkPreOrder(root, [&](const TBoardNode* n) {
        if (n->IsPartsBlock() && n != root) inTree[n->PartsIndex] += std::int64_t{n->colCount} * n->RowCount;
        if (n->Category != cgVCut && n->Category != cgHCut) return;
        const TBoardNode* first = n->Child[0].get();
        if (!first) {
            sound = false;
            return;
        }
        const bool vertical = n->Category == cgVCut;
        const std::int64_t extent = vertical ? n->Size.cx : n->Size.cy;
        const std::int64_t used = vertical ? first->Size.cx : first->Size.cy;
        // With an extent of 1000 and a kerf of 4, a first piece of 600 leaves room and needs a
        // second child, while one of 996 reaches 1000 and does not.
        if (used + kerf < extent && !n->Child[1]) sound = false;
    });
    if (!sound) return false;
    // A missing coordinate list is accepted, but an empty one must match a tree without pieces
    // below its root.
    if (!coordinates) return true;
    for (pugi::xml_node e = coordinates.first_child(); e; e = e.next_sibling()) {
        // Free areas are not compared, and for pieces only the part row counts, not the position.
        if (e.type() != pugi::node_element || std::string_view(e.name()) == "cgSpace") continue;
        const auto index = IntText(Attr(e, "PartsIndex"));
        if (!index) return false;
        ++listed[*index];
    }
    return listed == inTree;
}

} // namespace

// An index without a matching alignment falls back to the upper left; in line mode that is every
// index but 1.
TPartsAlignment OptionAlignment(bool lineMode, int partsAlignment1DIndex, int partsAlignment2DIndex) {
    if (lineMode) return partsAlignment1DIndex == 1 ? paUpperRight : paUpperLeft;
    return IntToEnum<TPartsAlignment>(partsAlignment2DIndex).value_or(paUpperLeft);
}

void WriteSourceBoardData(pugi::xml_node root, const TRectPacking& result, const TStoredResultsContext& ctx) {
    pugi::xml_node list = root.append_child("SourceBoardData");
    const auto& rows = result.SourceList();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TBoard& row = rows[i];
        pugi::xml_node b = list.append_child("Board");
        b.append_attribute("Index") = static_cast<long long>(i);
        b.append_attribute("Count") = static_cast<unsigned long long>(row.Count);
        b.append_attribute("Cost") = XmlNumberText(row.Cost).c_str();
        // A row without a remaining entry counts as unused. With a Count of 10 and 3 left,
        // UsedNumber is 7.
        const std::uint32_t left = i < result.RemainingSource.size() ? result.RemainingSource[i] : row.Count;
        b.append_attribute("UsedNumber") = static_cast<unsigned long long>(row.Count - left);
        b.append_attribute("Priority") = row.Priority ? "1" : "0";
        WriteComments(b, row);
        b.append_attribute("Width") = ctx.LengthText(row.Size.cx).c_str();
        if (!result.LineMode()) b.append_attribute("Height") = ctx.LengthText(row.Size.cy).c_str();
    }
}

void WritePartsBoardData(pugi::xml_node root, const TRectPacking& result, const TStoredResultsContext& ctx) {
    pugi::xml_node list = root.append_child("PartsBoardData");
    const auto& rows = result.PartsList();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TBoard& row = rows[i];
        pugi::xml_node b = list.append_child("Board");
        b.append_attribute("Index") = static_cast<long long>(i);
        b.append_attribute("Width") = ctx.LengthText(row.Size.cx).c_str();
        b.append_attribute("Count") = static_cast<unsigned long long>(row.Count);
        b.append_attribute("Cost") = XmlNumberText(row.Cost).c_str();
        WriteComments(b, row);
        if (!result.LineMode()) {
            b.append_attribute("Height") = ctx.LengthText(row.Size.cy).c_str();
            b.append_attribute("CanRotate") = BoolToLowerText(row.CanRotate);
        }
        // Here a row without a remaining entry is written as 0, that is, with nothing left over.
        const std::uint32_t left = i < result.RemainingParts.size() ? result.RemainingParts[i] : 0;
        b.append_attribute("CanNotBeArrangedNumber") = static_cast<unsigned long long>(left);
    }
}

// Writes one PanelSaw element per layout and returns the list element, so that the caller can add
// to it.
pugi::xml_node WriteResultList(pugi::xml_node parent, const char* name, const TRectPacking& result,
                               const TStoredResultsContext& ctx) {
    pugi::xml_node list = parent.append_child(name);
    list.append_attribute("ExecutionTime") = static_cast<unsigned long long>(result.ExecutionTime);
    for (const auto& layout : result.PanelSawList) {
        ctx.Step(true);
        pugi::xml_node p = list.append_child("PanelSaw");
        p.append_attribute("Count") = static_cast<unsigned long long>(layout->Count);
        p.append_attribute("SourceIndex") = layout->SourceIndex;
        if (result.LineMode()) {
            p.append_attribute("LayoutNumber") = layout->LayoutNumber;
            for (const auto& [row, count] : layout->PartsQtyList) {
                pugi::xml_node d = p.append_child("LineData");
                d.append_attribute("Count") = static_cast<unsigned long long>(count);
                d.text() = row;
            }
        } else {
            p.append_attribute("PartitionID") = layout->PartitionID;
            p.append_attribute("PartitionIndex") = layout->PartitionIndex;
            p.append_attribute("PartitionCount") = layout->PartitionCount;
            p.append_attribute("LayoutNumber") = layout->LayoutNumber;
            // The list is derived from the tree written after it; the reader rebuilds from the
            // tree and compares the two.
            WriteCuttingCoordinates(p.append_child("CuttingCoordinateList"), *layout, result, ctx);
            if (layout->RootNode) WriteTree(p, layout->RootNode.get());
        }
    }
    return list;
}

// A missing list gives a null Result without an error. An error in one layout does not end the
// loop: later layouts are still read, and may still throw.
TReadResult ReadResultList(pugi::xml_node parent, const char* name, const TRectPackingOptions& sheetOptions,
                           TPartsAlignment alignment, const TStoredResultsContext& ctx) {
    TReadResult out;
    const pugi::xml_node list = parent.child(name);
    if (!list) return out;
    out.Result = std::make_unique<TRectPacking>(sheetOptions, TRectPackingThreadListDynArray{});
    TRectPacking& r = *out.Result;
    const bool lineMode = r.LineMode();
    std::int32_t running = 0;
    for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
        ctx.Step(false);
        if (c.type() != pugi::node_element || std::string_view(c.name()) != "PanelSaw") continue;
        const auto source = IntText(Attr(c, "SourceIndex"));
        if (!source || *source < 0 || static_cast<std::size_t>(*source) >= r.SourceList().size())
            throw EStoredResultError("Invalid SourceIndex.");
        auto layout = std::make_unique<TPanelSaw>(&r, *source, 0);
        // Emptied so that the list holds only the nodes the tree reader adds.
        layout->SpaceList.clear();
        // A missing or unreadable count becomes 0 and is refused by the next check.
        const std::int32_t count = IntText(Attr(c, "Count")).value_or(0);
        if (count < 1) throw EStoredResultError("Invalid Count.");
        layout->Count = static_cast<std::uint32_t>(count);
        if (!lineMode) {
            const auto id = IntText(Attr(c, "PartitionID"));
            const auto index = IntText(Attr(c, "PartitionIndex"));
            const auto pieces = IntText(Attr(c, "PartitionCount"));
            // The three partition values are taken together or not at all; otherwise the layout
            // keeps those it was constructed with.
            if (id && index && pieces) {
                layout->PartitionID = *id;
                layout->PartitionIndex = *index;
                layout->PartitionCount = *pieces;
            }
        }
        // Without a stored number, a layout gets the number of earlier layouts whose
        // PartitionIndex is 0.
        layout->LayoutNumber = IntText(Attr(c, "LayoutNumber")).value_or(running);
        if (layout->PartitionIndex == 0) ++running;
        if (lineMode) {
            ReadLineData(c, r, *layout, out.Error);
        } else {
            TTreeReader reader(r, *layout, out.Error);
            layout->RootNode = reader.Read(c.child("BoardNode"));
            // The comparison and the part quantities need a complete tree, so both are skipped
            // once the flag is set.
            if (!out.Error &&
                !TreeAgreesWithLayout(layout->RootNode.get(), c.child("CuttingCoordinateList"), r.KerfSize()))
                out.Error = true;
            if (!out.Error) layout->UpdatePartsQtyList();
        }
        std::erase(layout->SpaceList, nullptr);
        // Only the layout with PartitionIndex 0 takes stock, so those with other indices do not
        // charge the row again. The remainder stops at 0: a Count of 5 with 3 left gives 0, and no
        // error is set.
        if (layout->PartitionIndex == 0) {
            std::uint32_t& left = r.RemainingSource[static_cast<std::size_t>(*source)];
            left = left > layout->Count ? left - layout->Count : 0;
        }
        r.PanelSawList.push_back(std::move(layout));
    }
    const auto time = Int64Text(Attr(list, "ExecutionTime"));
    // The time must fit the unsigned 32-bit field. A missing one is refused as well, even when
    // every layout was read.
    if (!time || *time < 0 || *time > std::int64_t{UINT32_MAX})
        throw EStoredResultError("Invalid ExecutionTime.");
    r.ExecutionTime = static_cast<std::uint32_t>(*time);
    r.ResetFigures();
    // A result in error is dropped by the caller; its trees are not mirrored.
    if (!out.Error) r.SetPartsAlignment(alignment);
    return out;
}

} // namespace tvm
