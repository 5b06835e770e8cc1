#pragma once
// The blocks of program-wide settings that a sheet document with a result
// carries (the part colour list and the page setup), written and read by the
// layer that owns those settings. The elements are plain data, so that the
// owner needs nothing of the document's XML library.

#include "engine/NumberFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvm {

struct TSheet;

// One element: its name, attributes in document order, children and text.
struct TDocumentElement {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::vector<TDocumentElement> Children;
    std::string Text;

    // The first attribute or child of that name; null when there is none.
    const std::string* Attribute(std::string_view attrName) const;
    const TDocumentElement* Child(std::string_view childName) const;

    bool operator==(const TDocumentElement&) const = default;
};

// Elements nested deeper than this below a block are not read into it.
inline constexpr int MaxDocumentBlockDepth = 32;

class ISheetDocumentBlocks {
public:
    virtual ~ISheetDocumentBlocks() = default;
    // The elements written into a document with a result; nothing writes none.
    virtual std::optional<TDocumentElement> PartsColorList() const = 0;
    virtual std::optional<TDocumentElement> PrintSetUp(const TSheet& sheet) const = 0;
    // Reading a document: the block's element, or null when the document has none.
    virtual void ReadPartsColorList(const TDocumentElement* element) = 0;
    virtual void ReadPrintSetUp(const TDocumentElement* element, TSheet& sheet,
                                const TFormatSettings& documentSettings) = 0;
};

} // namespace tvm
