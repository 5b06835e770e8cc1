#include "app/PrintPages.h"

#include "app/OptionsModel.h"
#include "engine/ExitCode.h"
#include "engine/RectPacking.h"
#include "platform/MessageService.h"
#include "results/PrintSetUpModel.h"
#include "sheets/SheetBook.h"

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

namespace {

bool HasLayouts(const TSheet* Sheet) {
    return Sheet && Sheet->RectPacking && !Sheet->RectPacking->PanelSawList.empty();
}

} // namespace

std::vector<TPrintSheetEntry> PrintSheetEntries(const TSheetBook& Book) {
    std::vector<TPrintSheetEntry> list;
    for (const TSheetTab& tab : Book.Tabs())
        list.push_back({tab.Sheet, tab.Sheet && tab.Sheet->PrintingTarget && HasLayouts(tab.Sheet)});
    return list;
}

std::vector<TPrintSheetChoice> PrintSheetChoices(const TSheetBook& Book) {
    std::vector<TPrintSheetChoice> list;
    for (const TSheetTab& tab : Book.Tabs())
        list.push_back({QString::fromStdString(tab.Caption), tab.Sheet, HasLayouts(tab.Sheet)});
    return list;
}

TPrintPages ComposeSheetPages(const TSheet& Sheet, const TPrintSetUpModel& SetUp, QSize Paper,
                              const TPrintComposeOptions& Options, IMessageService& Messages) {
    TPrintPages pages;
    const auto units = [&](TPrintLength which) {
        return static_cast<std::int32_t>(std::lround(SetUp.LengthMm(which) * 10));
    };
    // The composition recomputes the sheet's part unit prices and draws with its result's fonts.
    TSheet& mutableSheet = const_cast<TSheet&>(Sheet);
    const QString problem =
        DrawPrintImage(pages, units(plTopMargin), units(plBottomMargin), units(plLeftMargin),
                       units(plRightMargin), Paper.height(), Paper.width(), &mutableSheet, SetUp, Options);
    if (!problem.isEmpty()) {
        Messages.Error(problem, {}, ecPrinting);
        pages.clear();
    }
    return pages;
}

} // namespace tvm
