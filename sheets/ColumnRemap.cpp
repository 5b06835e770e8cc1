#include "sheets/ColumnRemap.h"

#include "sheets/ListFormats.h"

#include <algorithm>

namespace tvm {

void RemapRowColumns(const TDataItemColNum& oldMap, const TDataItemColNum& newMap,
                     std::vector<std::string>* rows) {
    if (rows == nullptr) return;
    int width = 0;
    for (int i = 0; i < kColumnFieldCount; ++i)
        width = std::max(width, ColumnField(newMap, i) + 1);
    for (int c : newMap.colDescription)
        width = std::max(width, c + 1);
    if (width == 0) {
        rows->clear();
        return;
    }
    std::vector<int> map(static_cast<std::size_t>(width), -1);
    for (int i = 0; i < kColumnFieldCount; ++i) {
        const int c = ColumnField(newMap, i);
        if (c >= 0) map[static_cast<std::size_t>(c)] = ColumnField(oldMap, i);
    }
    for (std::size_t j = 0; j < newMap.colDescription.size(); ++j) {
        const int c = newMap.colDescription[j];
        if (c >= 0)
            map[static_cast<std::size_t>(c)] =
                j < oldMap.colDescription.size() ? oldMap.colDescription[j] : -1;
    }
    for (std::string& line : *rows) {
        const std::vector<std::string> fields = GridRowSplit(line);
        std::vector<std::string> out(static_cast<std::size_t>(width));
        for (int c = 0; c < width; ++c) {
            const int from = map[static_cast<std::size_t>(c)];
            if (from >= 0 && static_cast<std::size_t>(from) < fields.size())
                out[static_cast<std::size_t>(c)] = fields[static_cast<std::size_t>(from)];
        }
        line = GridRowJoin(out);
    }
}

} // namespace tvm
