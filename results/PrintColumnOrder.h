// The print-column list of the page setup: which columns the printed parts and stock tables
// show and in which order, its order text in the settings store, and the column map the page
// composition reads.
#pragma once

#include "sheets/ColumnMap.h"

#include <QString>
#include <array>
#include <vector>

namespace tvm {

enum TPrintColumnKey {
    stPrPanelID,
    stPrWidth,
    stPrHeight,
    stPrDiagonalDimensions,
    stPrQuantity,
    stPrCanTurnOrFirstUsageStocks,
    stPrDescription1,
    stPrDescription2,
    stPrDescription3,
    stPrSingleProcessing,
    stPrCost,
    stPrSubtotalCost,
};
inline constexpr int kPrintColumnCount = 12;

// The key's identifier ("stPrWidth"); its caption through the translation.
QString ColumnKeyName(TPrintColumnKey key);
QString ColumnKeyToCaption(TPrintColumnKey key);
// The caption of a key named by its identifier; empty for a text that is no key.
QString ColumnKeyToCaption(const QString& keyName);
// The identifier of the key whose caption equals the text exactly; empty when none does.
QString ColumnCaptionToKey(const QString& caption);
// Always printed: the list shows these checked and disabled.
bool IsAlwaysPrinted(TPrintColumnKey key);

// The twelve keys in their default order with their default checks, CR LF between lines and
// none after the last.
QString DefaultColumnOrderText();

// A Boolean of the order text: "True"/"False" in any case, a number (0 false), else true.
bool ColumnOrderValue(const QString& value);

struct TPrintColumnEntry {
    TPrintColumnKey Key = stPrPanelID;
    bool Checked = false;
    bool Enabled = true;
    friend bool operator==(const TPrintColumnEntry&, const TPrintColumnEntry&) = default;
};

// The list's model: entries in their printed order.
class TPrintColumnList {
public:
    TPrintColumnList(); // the default order

    const std::vector<TPrintColumnEntry>& Entries() const { return FEntries; }
    int Count() const { return static_cast<int>(FEntries.size()); }

    // Fills the list from an order text. Valid only with every key exactly once, one per line;
    // otherwise false with an empty list.
    bool LoadColumnOrder(const QString& text);
    // "key=True" or "key=False" per entry, each followed by CR LF.
    QString ColumnOrderText() const;
    // Each printed column's position among the printed columns, -1 for the others.
    TDataItemColNum ColumnOrderToColNum() const;

    // Ticking: an always-printed entry keeps its tick.
    void SetChecked(int index, bool checked);
    // Moves the entry one place; returns its new index (unchanged when it cannot move).
    int MoveUp(int index);
    int MoveDown(int index);
    // Drops entry dragIndex at insertion place insertIndex (0..Count()); returns the dropped
    // entry's new index, or -1 when the drop changes nothing.
    int Drop(int dragIndex, int insertIndex);

private:
    std::vector<TPrintColumnEntry> FEntries;
};

// The insertion place for a pointer height: the count when no entry lies under the pointer,
// else the entry's index, plus one when y lies below the entry's middle.
int GetInsertIndex(int y, int entryIndex, int entryTop, int entryBottom, int entryCount);

} // namespace tvm
