#include "app/widgets/PrintServices.h"

#include "app/widgets/OptionForm.h"
#include "app/widgets/PrintCommands.h"
#include "app/widgets/ProgramWindows.h"
#include "app/widgets/TavelmorinMain.h"
#include "engine/ExitCode.h"
#include "engine/RectPacking.h"
#include "platform/MessageService.h"
#include "results/PartsColorList.h"
#include "results/PrintSetUpModel.h"
#include "results/widgets/PrintSetUpForm.h"
#include "results/widgets/SetPartsColorForm.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <cmath>

namespace tvm {

TMinRemnantTexts MinRemnantTexts(const TOptionsModel& O) {
    TMinRemnantTexts t;
    t.DecimalsWidth = O.DecimalsMinSpWidthEdit.toStdString();
    t.DecimalsArea = O.DecimalsMinSpAreaEdit.toStdString();
    t.DecimalInchesWidth = O.DecimalInchesMinSpWidthEdit.toStdString();
    t.DecimalInchesArea = O.DecimalInchesMinSpAreaEdit.toStdString();
    t.FractionalInchesWidth = O.FactionalInchesMinSpWidthEdit.toStdString();
    t.FractionalInchesArea = O.FactionalInchesMinSpAreaEdit.toStdString();
    return t;
}

TPrintComposeOptions PrintComposeOptions(const TOptionsModel& O, const QString& LangExt) {
    TPrintComposeOptions p;
    p.AdditionalLine = O.AdditionalLineCheckBox;
    p.YieldPerStocks = O.YieldPerStocksCheckBox;
    p.AddLineStyle = O.AddLineStyle;
    p.FlameLineStyle = O.FlameLineStyle;
    p.TextOptions.HorizontalCaption = O.HorizontalLabeledEdit.toStdString();
    p.TextOptions.VerticalCaption = O.VerticalLabeledEdit.toStdString();
    p.MinRemnant = MinRemnantTexts(O);
    p.LangExt = LangExt.isEmpty() ? std::string("JPN") : LangExt.toStdString();
    return p;
}

void ColourSheet(TSheet* Sheet, TPartsColorListModel& List, const TOptionsModel& O) {
    if (!Sheet || !Sheet->RectPacking) return;
    if (List.Count() < kFixedColorCount) List.SetDefaultColor({});
    SetPartsStyle(*Sheet->RectPacking, List.Items(), O.SetPartsColorComboBox, O.CirculationColorCheckBox);
}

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
    TPrintPages pages;
    const TPrintComposeOptions options = [&] {
        TPrintComposeOptions o = PrintComposeOptions(F.Options(), F.LangExt());
        o.Drawer = &FDrawer;
        if (F.PrintCommands()) {
            o.Progress = F.PrintCommands()->Progress();
            o.Counts = F.PrintCommands()->Counts();
        }
        return o;
    }();
    const auto units = [&](TPrintLength which) {
        return static_cast<std::int32_t>(std::lround(SetUp.LengthMm(which) * 10));
    };
    // The composition recomputes the sheet's part unit prices and draws with its result's fonts.
    TSheet& sheet = const_cast<TSheet&>(Sheet);
    const QString problem =
        DrawPrintImage(pages, units(plTopMargin), units(plBottomMargin), units(plLeftMargin),
                       units(plRightMargin), Paper.height(), Paper.width(), &sheet, SetUp, options);
    if (!problem.isEmpty()) {
        F.Messages().Error(problem, {}, ecPrinting);
        pages.clear();
    }
    return pages;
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
