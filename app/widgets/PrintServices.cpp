#include "app/widgets/PrintServices.h"

#include "app/widgets/OptionForm.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/TavelmorinMain.h"
#include "engine/ExitCode.h"
#include "platform/MessageService.h"
#include "results/PartsColorList.h"
#include "results/PrintSetUpModel.h"
#include "results/widgets/PrintSetUpForm.h"
#include "results/widgets/SetPartsColorForm.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>

namespace tvm {

TPrintServices::TPrintServices(TMainForm& Main, TMainDialogs* Dialogs) : F(Main), FDialogs(Dialogs) {
    if (TSetPartsColorForm* colours = FDialogs ? FDialogs->MadePartsColorForm() : nullptr)
        colours->SetHost(*this);
    else if (FDialogs)
        StartColorList(FColours, F.RI(), [this](const QString& Text) { Report(Text); });
    if (F.PrintCommands() && F.PrintCommands()->HasPageSetUp() && HasColours() && F.RI())
        FBlocks = std::make_unique<TPrintDocumentBlocks>(F.PrintCommands()->PageSetUp().Settings(), Colours(),
                                                         *F.RI());
}

TSettingsIniFile* TPrintServices::Store() {
    return F.RI();
}

void TPrintServices::Report(const QString& Text) {
    F.Messages().Error(Text, {}, ecFileOpen);
}

void TPrintServices::ColourSheet(TSheet* Sheet) {
    if (HasColours()) tvm::ColourSheet(Sheet, Colours(), F.Options());
}

void TPrintServices::ColourAllSheets() {
    if (!F.Sheets()) return;
    for (const TSheetTab& tab : F.Sheets()->Tabs())
        ColourSheet(tab.Sheet);
}

TPrintPages TPrintServices::ComposeSheet(const TSheet& Sheet, const TPrintSetUpModel& SetUp, QSize Paper) {
    TPrintComposeOptions options = PrintComposeOptions(F.Options(), F.LangExt());
    options.Drawer = &FDrawer;
    if (F.PrintCommands()) {
        options.Progress = F.PrintCommands()->Progress();
        options.Counts = F.PrintCommands()->Counts();
    }
    return ComposeSheetPages(Sheet, SetUp, Paper, options, F.Messages());
}

void TPrintServices::LoadColorListFile(std::string_view Bytes) {
    if (HasColours()) Colours().LoadToStream(Bytes, [this](const QString& t) { Report(t); });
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
