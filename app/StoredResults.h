// Stored results of a sheet document: result lists with their layouts (cut trees for 2D, part counts
// for 1D), rebuilt into result objects when read.
#pragma once

#include "app/LayoutProgress.h"
#include "engine/RectPacking.h"
#include "sheets/SheetData.h"

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

namespace tvm {

// A stored cut tree that cannot be rebuilt (missing or non-integer attribute, part row out of range,
// more than two children, a tree deeper than allowed).
class ECreatePanelSawNodeError : public std::runtime_error {
public:
    ECreatePanelSawNodeError() : std::runtime_error("CreatePanelSawNode Error.") {}
};
// Any other stored result that cannot be read (bad stock row, count below 1, missing run time, ...).
class EStoredResultError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deeper stored trees are refused, so that a crafted file cannot exhaust memory or the stack.
inline constexpr int MaxStoredTreeDepth = 4096;
// Pieces one stored bar may hold: the longest bar full of pieces of one unit.
inline constexpr std::int64_t MaxStoredBarPieces = std::int64_t{kMax1DLength} + 1;

struct TStoredResultsContext {
    // A length as ValueToStr of the sheet's options with the pattern "0.#".
    std::function<std::string(std::int64_t)> LengthText;
    // The sheet's trims, added to the coordinates of the written piece list.
    std::int32_t LeftTrim = 0;
    std::int32_t TopTrim = 0;
    TLayoutProgress* Progress = nullptr;
    ILayoutProgressView* ProgressView = nullptr;

    void Step(bool writer) const {
        if (Progress && ProgressView) Progress->Step(*ProgressView, writer);
    }
};

// The attribute of a row's k-th comment (from 0): "Comment", "Comment2", "Comment3".
inline std::string CommentAttrName(std::size_t k) {
    return k == 0 ? "Comment" : "Comment" + std::to_string(k + 1);
}

// The corner the options dialog selects for a result (1D: index 1 is the right-hand side).
TPartsAlignment OptionAlignment(bool lineMode, int partsAlignment1DIndex, int partsAlignment2DIndex);

// Writes the summary of the shown result's stock and part rows (for readers of the file).
void WriteSourceBoardData(pugi::xml_node root, const TRectPacking& result, const TStoredResultsContext& ctx);
void WritePartsBoardData(pugi::xml_node root, const TRectPacking& result, const TStoredResultsContext& ctx);

// Writes one result list element named name. The result must already be in the upper-left alignment.
pugi::xml_node WriteResultList(pugi::xml_node parent, const char* name, const TRectPacking& result,
                               const TStoredResultsContext& ctx);

struct TReadResult {
    std::unique_ptr<TRectPacking> Result; // nil when the element is missing
    bool Error = false;                   // marked in error (an unknown node kind, too many pieces)
    // Rebuilt without error and passing the verification.
    bool Verified() const { return Result && !Error && Result->Check(); }
};

// Reads the first child of parent named name into a new result with the sheet's options. The result is
// rebuilt in the upper-left alignment and then set to alignment (one marked in error stays upper left).
// Throws ECreatePanelSawNodeError or EStoredResultError when it cannot be read.
TReadResult ReadResultList(pugi::xml_node parent, const char* name, const TRectPackingOptions& sheetOptions,
                           TPartsAlignment alignment, const TStoredResultsContext& ctx);

} // namespace tvm
