#include "sheets/SheetDocumentBlocks.h"

namespace tvm {

const std::string* TDocumentElement::Attribute(std::string_view AttrName) const {
    for (const auto& [name, value] : Attributes)
        if (name == AttrName) return &value;
    return nullptr;
}

const TDocumentElement* TDocumentElement::Child(std::string_view ChildName) const {
    for (const TDocumentElement& child : Children)
        if (child.Name == ChildName) return &child;
    return nullptr;
}

} // namespace tvm
