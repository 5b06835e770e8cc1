#include "app/OptionsApply.h"

#include "engine/RectPacking.h"
#include "platform/SettingsStore.h"
#include "sheets/SheetBook.h"
#include "sheets/SheetData.h"

#include <QCoreApplication>

namespace tvm {
namespace {

bool IsLineSheet(const TSheet& Sheet) {
    return Sheet.RectPacking ? Sheet.RectPacking->LineMode() : Sheet.Options.LineMode;
}

void FreeLayoutPictures(TRectPacking* Result) {
    if (!Result) return;
    for (const auto& layout : Result->PanelSawList)
        layout->Bitmap.reset();
}

} // namespace

TReCalcOptions TReCalcOptions::Of(const TOptionsModel& Options, const QString& LangExt) {
    TReCalcOptions r;
    r.ropSplitDrawing = Options.SplitDrawingCheckBox;
    r.ropLangExt = LangExt;
    r.ropFigureSortOrder1DComboBoxItemIndex = Options.FigureSortOrder1DComboBox;
    r.ropFigureSortOrder2DComboBoxItemIndex = Options.FigureSortOrder2DComboBox;
    return r;
}

void SortAllRectPacking(TSheetBook& Book, const TOptionsModel& Options) {
    for (const TSheetTab& tab : Book.Tabs()) {
        TSheet* sheet = tab.Sheet;
        if (!sheet || !sheet->RectPacking) continue;
        if (IsLineSheet(*sheet)) {
            const TSortType order = Options.FigureSortOrder1D();
            if (sheet->ProcessNumberPriorityRP || sheet->RemnantsLengthPriorityRP) {
                for (TRectPacking* rp :
                     {sheet->ProcessNumberPriorityRP.get(), sheet->RemnantsLengthPriorityRP.get()})
                    if (rp) rp->Sort(order);
            } else {
                sheet->RectPacking->Sort(order);
            }
        } else {
            const TSortType order = Options.FigureSortOrder2D();
            if (!sheet->RectPackingList.empty()) {
                for (const std::unique_ptr<TRectPacking>& rp : sheet->RectPackingList)
                    rp->Sort(order);
            } else {
                sheet->RectPacking->Sort(order);
            }
        }
    }
}

bool ApplyOptionsToSheets(TSheetBook& Book, const TOptionsModel& Options, const TReCalcOptions& Shown,
                          bool StoredSwapXY) {
    // Alignment of the active sheet's result.
    if (TSheet* active = Book.ActiveSheet; active && active->RectPacking)
        active->RectPacking->SetPartsAlignment(IsLineSheet(*active) ? Options.PartsAlignment1D()
                                                                    : Options.PartsAlignment2D());

    // Display settings into every sheet, and into its shown result so drawings follow at once.
    for (const TSheetTab& tab : Book.Tabs()) {
        TSheet* sheet = tab.Sheet;
        if (!sheet) continue;
        TRectPackingOptions& o = sheet->Options;
        o.ShowPanelNumber = Options.ShowPanelNumberCheckBox;
        o.YieldIncSawTrimming = Options.YieldIncSawTrimmingCheckBox;
        o.DrawRotationsNumberLimit = Options.RotationsNumberUpDown;
        o.QuantityIndication = Options.QuantityIndicationRadioGroup;
        o.ShowTrimming = Options.ShowTrimmingCheckBox;
        o.SwapXY = StoredSwapXY;
        if (sheet->RectPacking) sheet->RectPacking->Options = o;
    }

    // Split drawing switched: 2D results are drawn anew from a new solve.
    bool discarded = false;
    if (Options.SplitDrawingCheckBox != Shown.ropSplitDrawing) {
        for (const TSheetTab& tab : Book.Tabs()) {
            TSheet* sheet = tab.Sheet;
            if (!sheet || !sheet->RectPacking || IsLineSheet(*sheet)) continue;
            Book.RectPackingFreeSub(sheet);
            // Marked edited without freeing the active sheet's results: a 1D one stays.
            Book.SetEditedNoRectPackingFree(true);
            discarded = true;
        }
    }

    if (Options.FigureSortOrder1DComboBox != Shown.ropFigureSortOrder1DComboBoxItemIndex ||
        Options.FigureSortOrder2DComboBox != Shown.ropFigureSortOrder2DComboBoxItemIndex)
        SortAllRectPacking(Book, Options);

    if (TSheet* active = Book.ActiveSheet; active && active->RectPacking) {
        FreeLayoutPictures(active->RectPacking);
        for (const std::unique_ptr<TRectPacking>& rp : active->RectPackingList)
            FreeLayoutPictures(rp.get());
    }
    return discarded;
}

QString SizeOrderCaption(const TOptionsModel& Options, bool On) {
    QString h = Options.HorizontalLabeledEdit.trimmed();
    QString v = Options.VerticalLabeledEdit.trimmed();
    if (h.isEmpty()) h = QString::fromStdString(DefaultWidthCaption());
    if (v.isEmpty()) v = QString::fromStdString(DefaultHeightCaption());
    return On ? v + u'-' + h : h + u'-' + v;
}

void PrepareOptions(TSheetBook* Book, TOptionsModel& Options) {
    Options.UpdateLineStyles();
    Options.AddLineStyle.Level = Options.AdditionalLineCheckBox ? 3 : 0;
    if (TSheet* active = Book ? Book->ActiveSheet : nullptr) {
        active->DescriptionTitle.clear();
        for (const QString& t : Options.DescriptionTitleLabeledEdit)
            active->DescriptionTitle.push_back(t.trimmed().toStdString());
    }
}

void CommitOptions(TSheetBook* Book, TSettingsIniFile* RI, const TOptionsModel& Options,
                   const TReCalcOptions& Shown, const std::function<void(PSheet)>& SetFrameMode) {
    if (RI) Options.WriteReg(*RI);
    if (!Book) return;
    // The list frames take their column sets from the active sheet again.
    if (Book->ActiveSheet && SetFrameMode) SetFrameMode(Book->ActiveSheet);
    const bool storedSwap =
        RI ? RI->ReadBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), false) : false;
    ApplyOptionsToSheets(*Book, Options, Shown, storedSwap);
}

} // namespace tvm
