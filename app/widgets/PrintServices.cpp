/*
 * Connects the part colour list and page composition with the window's settings, sheets and
 * messages. The colour list in force is the dialog's once that is made, else FColours; without
 * dialogs the colouring and list loading calls do nothing. Composition borrows the progress and
 * counts of the print commands, so those must exist first.
 */
#include "app/widgets/PrintServices.h"

#include "app/OptionsService.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/ProgramWindows.h"
#include "engine/ExitCode.h"
#include "platform/MessageService.h"
#include "results/PartsColorList.h"
#include "results/PrintSetUpModel.h"
#include "results/widgets/PrintSetUpForm.h"
#include "results/widgets/SetPartsColorForm.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>

namespace tvm {

TPrintServices::TPrintServices(const TPrintServiceParts& parts) : P(parts), FDialogs(parts.Dialogs) {
    // A dialog already made only needs its host; otherwise FColours is started from the settings
    // store, with errors going to Report().
    if (TSetPartsColorForm* colours = FDialogs ? FDialogs->MadePartsColorForm() : nullptr)
        colours->SetHost(*this);
    else if (FDialogs)
        StartColorList(FColours, &P.RI, [this](const QString& text) { Report(text); });
    // The blocks need both a page setup and a colour list; lacking either, DocumentBlocks()
    // returns null.
    if (P.Commands.HasPageSetUp() && HasColours())
        FBlocks = std::make_unique<TPrintDocumentBlocks>(P.Commands.PageSetUp().Settings(), Colours(), P.RI);
}

TSettingsIniFile* TPrintServices::Store() {
    return &P.RI;
}

void TPrintServices::Report(const QString& text) {
    P.Messages.Error(text, {}, ecFileOpen);
}

void TPrintServices::ColourSheet(TSheet* sheet) {
    // The qualifier is needed: a plain ColourSheet would find this member and not the free
    // function.
    if (HasColours()) tvm::ColourSheet(sheet, Colours(), P.Options.Options());
}

void TPrintServices::ColourAllSheets() {
    for (const TSheetTab& tab : P.Book.Tabs())
        ColourSheet(tab.Sheet);
}

TPrintPages TPrintServices::ComposeSheet(const TSheet& sheet, const TPrintSetUpModel& setUp, QSize paper) {
    TPrintComposeOptions options = PrintComposeOptions(P.Options.Options(), P.LangExt);
    // The options carry pointers into this object and the commands, so both must outlive the
    // composition.
    options.Drawer = &FDrawer;
    options.Progress = P.Commands.Progress();
    options.Counts = P.Commands.Counts();
    return ComposeSheetPages(sheet, setUp, paper, options, P.Messages);
}

void TPrintServices::LoadColorListFile(std::string_view bytes) {
    // Without a colour list the bytes are ignored and no error is reported.
    if (HasColours()) Colours().LoadToStream(bytes, [this](const QString& t) { Report(t); });
}

void TPrintServices::SetDefaultColorList() {
    if (HasColours()) Colours().SetDefaultColor([this](const QString& t) { Report(t); });
}

TPartsColorListModel& TPrintServices::Colours() {
    TSetPartsColorForm* colours = FDialogs ? FDialogs->MadePartsColorForm() : nullptr;
    return colours ? colours->List() : FColours;
}

bool TPrintServices::HasColours() const {
    return FDialogs != nullptr;
}

} // namespace tvm
