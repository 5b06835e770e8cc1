#include "sheets/SheetDocumentBlocks.h"

namespace tvm {

const std::string* TDocumentElement::Attribute(std::string_view attrName) const {
    for (const auto& [name, value] : Attributes)
        if (name == attrName) return &value;
    return nullptr;
}

const TDocumentElement* TDocumentElement::Child(std::string_view childName) const {
    for (const TDocumentElement& child : Children)
        if (child.Name == childName) return &child;
    return nullptr;
}

} // namespace tvm
