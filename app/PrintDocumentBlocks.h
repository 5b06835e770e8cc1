// The page setup and part colour list blocks of sheet documents, on the program's page setup
// and colour list.
#pragma once

#include "sheets/SheetDocumentBlocks.h"

namespace tvm {

class TPartsColorListModel;
class TPrintSetUpModel;
class TSettingsIniFile;

class TPrintDocumentBlocks : public ISheetDocumentBlocks {
public:
    TPrintDocumentBlocks(TPrintSetUpModel& printSetUp, TPartsColorListModel& colors, TSettingsIniFile& ri)
        : FPrintSetUp(printSetUp), FColors(colors), FRI(ri) {}

    // "PartsColorList": one "PartsColor" per item, system colours stored as the style shows them.
    std::optional<TDocumentElement> PartsColorList() const override;
    // "PrintSetUp": the sheet's printing target, the page setup's values as shown, lengths in the
    // user's number format.
    std::optional<TDocumentElement> PrintSetUp(const TSheet& sheet) const override;
    // Replaces the colour list: the document's, or the default list when it has none or one that
    // cannot be read.
    void ReadPartsColorList(const TDocumentElement* element) override;
    // Puts a document's page setup into the page setup and the store; nothing without one.
    void ReadPrintSetUp(const TDocumentElement* element, TSheet& sheet,
                        const TFormatSettings& documentSettings) override;

private:
    TPrintSetUpModel& FPrintSetUp;
    TPartsColorListModel& FColors;
    TSettingsIniFile& FRI;
};

} // namespace tvm
