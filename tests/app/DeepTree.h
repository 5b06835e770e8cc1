// A stored cut tree nested far deeper than any layout, for the bounded-reading tests.
#pragma once

#include <pugixml.hpp>

namespace tvm::test {

// Appends a chain of depth horizontal-cut BoardNode elements below parent.
inline void AppendDeepBoardNodeChain(pugi::xml_node parent, int depth) {
    pugi::xml_node n = parent;
    for (int i = 0; i < depth; ++i) {
        n = n.append_child("BoardNode");
        n.append_attribute("Category") = "cgHCut";
        for (const char* a : {"SizeX", "SizeY", "OriginX", "OriginY"})
            n.append_attribute(a) = 1;
    }
}

} // namespace tvm::test
