/*
 * Prepares what printing needs from the options, the sheet book and the page setup, and composes
 * the pages of one sheet. The option values are copied into plain structures, so the composition
 * does not depend on the dialog's model. Whether a sheet has something to print is decided by one
 * helper, which both sheet lists share.
 */
#include "app/PrintPages.h"

#include "app/OptionsModel.h"
#include "engine/ExitCode.h"
#include "engine/RectPacking.h"
#include "platform/MessageService.h"
#include "results/PrintSetUpModel.h"
#include "sheets/SheetBook.h"

#include <cmath>

namespace tvm {

TMinRemnantTexts MinRemnantTexts(const TOptionsModel& o) {
    TMinRemnantTexts t;
    t.DecimalsWidth = o.DecimalsMinSpWidthEdit.toStdString();
    t.DecimalsArea = o.DecimalsMinSpAreaEdit.toStdString();
    t.DecimalInchesWidth = o.DecimalInchesMinSpWidthEdit.toStdString();
    t.DecimalInchesArea = o.DecimalInchesMinSpAreaEdit.toStdString();
    t.FractionalInchesWidth = o.FactionalInchesMinSpWidthEdit.toStdString();
    t.FractionalInchesArea = o.FactionalInchesMinSpAreaEdit.toStdString();
    return t;
}

TPrintComposeOptions PrintComposeOptions(const TOptionsModel& o, const QString& langExt) {
    TPrintComposeOptions p;
    p.AdditionalLine = o.AdditionalLineCheckBox;
    p.YieldPerStocks = o.YieldPerStocksCheckBox;
    p.AddLineStyle = o.AddLineStyle;
    p.FlameLineStyle = o.FlameLineStyle;
    p.TextOptions.HorizontalCaption = o.HorizontalLabeledEdit.toStdString();
    p.TextOptions.VerticalCaption = o.VerticalLabeledEdit.toStdString();
    p.MinRemnant = MinRemnantTexts(o);
    // An empty language extension stands for Japanese.
    p.LangExt = langExt.isEmpty() ? std::string("JPN") : langExt.toStdString();
    return p;
}

// Without a sheet or a result nothing happens, and a list that is too short is not replaced
// either.
void ColourSheet(TSheet* sheet, TPartsColorListModel& list, const TOptionsModel& o) {
    if (!sheet || !sheet->RectPacking) return;
    if (list.Count() < kFixedColorCount) list.SetDefaultColor({});
    SetPartsStyle(*sheet->RectPacking, list.Items(), o.SetPartsColorComboBox, o.CirculationColorCheckBox);
}

namespace {

bool HasLayouts(const TSheet* sheet) {
    return sheet && sheet->RectPacking && !sheet->RectPacking->PanelSawList.empty();
}

} // namespace

// Tabs that cannot be printed stay in the list with a false flag, so an entry's position equals
// its tab's position.
std::vector<TPrintSheetEntry> PrintSheetEntries(const TSheetBook& book) {
    std::vector<TPrintSheetEntry> list;
    for (const TSheetTab& tab : book.Tabs())
        list.push_back({tab.Sheet, tab.Sheet && tab.Sheet->PrintingTarget && HasLayouts(tab.Sheet)});
    return list;
}

// The flag ignores PrintingTarget, unlike the one in PrintSheetEntries: a sheet that is not marked
// for printing still shows here as having layouts.
std::vector<TPrintSheetChoice> PrintSheetChoices(const TSheetBook& book) {
    std::vector<TPrintSheetChoice> list;
    for (const TSheetTab& tab : book.Tabs())
        list.push_back({QString::fromStdString(tab.Caption), tab.Sheet, HasLayouts(tab.Sheet)});
    return list;
}

TPrintPages ComposeSheetPages(const TSheet& sheet, const TPrintSetUpModel& setUp, QSize paper,
                              const TPrintComposeOptions& options, IMessageService& messages) {
    TPrintPages pages;
    // Converts millimetres to whole units of 0.1 mm, rounded to the nearest: 12.34 mm becomes 123.
    const auto units = [&](TPrintLength which) {
        return static_cast<std::int32_t>(std::lround(setUp.LengthMm(which) * 10));
    };
    // The composition recomputes the sheet's part unit prices and draws with its result's fonts.
    TSheet& mutableSheet = const_cast<TSheet&>(sheet);
    // The paper's height is passed before its width.
    const QString problem =
        DrawPrintImage(pages, units(plTopMargin), units(plBottomMargin), units(plLeftMargin),
                       units(plRightMargin), paper.height(), paper.width(), &mutableSheet, setUp, options);
    if (!problem.isEmpty()) {
        messages.Error(problem, {}, ecPrinting);
        // Pages drawn before the problem arose are dropped, so the caller gets no partial print.
        pages.clear();
    }
    return pages;
}

} // namespace tvm
