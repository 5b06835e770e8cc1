// The part colour list and the print pages as the main window uses them: the colour list dialog's
// services, the colouring of the sheets' results, the composition of a sheet's pages for the
// preview and printing, and the blocks the sheet documents carry.
#pragma once

#include "app/PrintDocumentBlocks.h"
#include "app/PrintPages.h"
#include "results/PartsColorList.h"
#include "results/PrintComposition.h"
#include "results/PrintLayoutDrawer.h"
#include "results/widgets/SetPartsColorForm.h"

#include <QSize>
#include <memory>

namespace tvm {

class IMessageService;
class TMainDialogs;
class TOptionsModel;
class TOptionsService;
class TPrintCommands;
class TPrintSetUpModel;
class TSettingsIniFile;
class TSheetBook;

// What the print services work with.
struct TPrintServiceParts {
    TSettingsIniFile& RI;
    TSheetBook& Book;
    IMessageService& Messages;
    const TOptionsService& Options;
    const QString& LangExt;
    // The page setup the sheet documents carry, and the composition's progress.
    TPrintCommands& Commands;
    // The window's dialogs made on first use; none: no colour list (as the window without dialogs
    // has none).
    TMainDialogs* Dialogs;
};

class TPrintServices : public ISetPartsColorHost {
public:
    explicit TPrintServices(const TPrintServiceParts& parts);

    // Every sheet's shown result coloured from the program's list.
    void ColourAllSheets();
    void ColourSheet(TSheet* sheet);
    // The pages of a sheet for the page setup on a paper (0.1 mm); none when it cannot be laid out.
    TPrintPages ComposeSheet(const TSheet& sheet, const TPrintSetUpModel& setUp, QSize paper);
    // The page setup and colour list blocks of sheet documents.
    ISheetDocumentBlocks* DocumentBlocks() { return FBlocks.get(); }
    // The colour list of an older project file.
    void LoadColorListFile(std::string_view bytes);
    void SetDefaultColorList();

    // The program's colour list: the colour list dialog's, else the program's own, which the
    // dialog made on first use edits.
    TPartsColorListModel& Colours();
    bool HasColours() const;
    // What the colour list dialog is made with.
    ISetPartsColorHost& ColourHost() { return *this; }
    TSettingsIniFile* Store() override;
    void ColourSheets() override { ColourAllSheets(); }
    // Under "Run" or "Print" the message service lists it in the error log instead.
    void Report(const QString& text) override;

private:
    const TPrintServiceParts P;
    TMainDialogs* const FDialogs;
    TPartsColorListModel FColours;
    TLayoutPrintDrawer FDrawer;
    std::unique_ptr<TPrintDocumentBlocks> FBlocks;
};

} // namespace tvm
