#include "app/OptionsApply.h"

#include "engine/RectPacking.h"
#include "platform/SettingsStore.h"
#include "sheets/SheetBook.h"
#include "sheets/SheetData.h"

#include <QCoreApplication>

namespace tvm {
namespace {

bool IsLineSheet(const TSheet& sheet) {
    return sheet.RectPacking ? sheet.RectPacking->LineMode() : sheet.Options.LineMode;
}

void FreeLayoutPictures(TRectPacking* result) {
    if (!result) return;
    for (const auto& layout : result->PanelSawList)
        layout->Bitmap.reset();
}

} // namespace

TReCalcOptions TReCalcOptions::Of(const TOptionsModel& options, const QString& langExt) {
    TReCalcOptions r;
    r.ropSplitDrawing = options.SplitDrawingCheckBox;
    r.ropLangExt = langExt;
    r.ropFigureSortOrder1DComboBoxItemIndex = options.FigureSortOrder1DComboBox;
    r.ropFigureSortOrder2DComboBoxItemIndex = options.FigureSortOrder2DComboBox;
    return r;
}

void SortAllRectPacking(TSheetBook& book, const TOptionsModel& options) {
    for (const TSheetTab& tab : book.Tabs()) {
        TSheet* sheet = tab.Sheet;
        if (!sheet || !sheet->RectPacking) continue;
        if (IsLineSheet(*sheet)) {
            const TSortType order = options.FigureSortOrder1D();
            if (sheet->ProcessNumberPriorityRP || sheet->RemnantsLengthPriorityRP) {
                for (TRectPacking* rp :
                     {sheet->ProcessNumberPriorityRP.get(), sheet->RemnantsLengthPriorityRP.get()})
                    if (rp) rp->Sort(order);
            } else {
                sheet->RectPacking->Sort(order);
            }
        } else {
            const TSortType order = options.FigureSortOrder2D();
            if (!sheet->RectPackingList.empty()) {
                for (const std::unique_ptr<TRectPacking>& rp : sheet->RectPackingList)
                    rp->Sort(order);
            } else {
                sheet->RectPacking->Sort(order);
            }
        }
    }
}

bool ApplyOptionsToSheets(TSheetBook& book, const TOptionsModel& options, const TReCalcOptions& shown,
                          bool storedSwapXy) {
    // Alignment of the active sheet's result.
    if (TSheet* active = book.ActiveSheet; active && active->RectPacking)
        active->RectPacking->SetPartsAlignment(IsLineSheet(*active) ? options.PartsAlignment1D()
                                                                    : options.PartsAlignment2D());

    // Display settings into every sheet, and into its shown result so drawings follow at once.
    for (const TSheetTab& tab : book.Tabs()) {
        TSheet* sheet = tab.Sheet;
        if (!sheet) continue;
        TRectPackingOptions& o = sheet->Options;
        o.ShowPanelNumber = options.ShowPanelNumberCheckBox;
        o.YieldIncSawTrimming = options.YieldIncSawTrimmingCheckBox;
        o.DrawRotationsNumberLimit = options.RotationsNumberUpDown;
        o.QuantityIndication = options.QuantityIndicationRadioGroup;
        o.ShowTrimming = options.ShowTrimmingCheckBox;
        o.SwapXY = storedSwapXy;
        if (sheet->RectPacking) sheet->RectPacking->Options = o;
    }

    // Split drawing switched: 2D results are drawn anew from a new solve.
    bool discarded = false;
    if (options.SplitDrawingCheckBox != shown.ropSplitDrawing) {
        for (const TSheetTab& tab : book.Tabs()) {
            TSheet* sheet = tab.Sheet;
            if (!sheet || !sheet->RectPacking || IsLineSheet(*sheet)) continue;
            book.RectPackingFreeSub(sheet);
            // Marked edited without freeing the active sheet's results: a 1D one stays.
            book.SetEditedNoRectPackingFree(true);
            discarded = true;
        }
    }

    if (options.FigureSortOrder1DComboBox != shown.ropFigureSortOrder1DComboBoxItemIndex ||
        options.FigureSortOrder2DComboBox != shown.ropFigureSortOrder2DComboBoxItemIndex)
        SortAllRectPacking(book, options);

    if (TSheet* active = book.ActiveSheet; active && active->RectPacking) {
        FreeLayoutPictures(active->RectPacking);
        for (const std::unique_ptr<TRectPacking>& rp : active->RectPackingList)
            FreeLayoutPictures(rp.get());
    }
    return discarded;
}

QString SizeOrderCaption(const TOptionsModel& options, bool on) {
    QString h = options.HorizontalLabeledEdit.trimmed();
    QString v = options.VerticalLabeledEdit.trimmed();
    if (h.isEmpty()) h = QString::fromStdString(DefaultWidthCaption());
    if (v.isEmpty()) v = QString::fromStdString(DefaultHeightCaption());
    return on ? v + u'-' + h : h + u'-' + v;
}

void PrepareOptions(TSheetBook* book, TOptionsModel& options) {
    options.UpdateLineStyles();
    options.AddLineStyle.Level = options.AdditionalLineCheckBox ? 3 : 0;
    if (TSheet* active = book ? book->ActiveSheet : nullptr) {
        active->DescriptionTitle.clear();
        for (const QString& t : options.DescriptionTitleLabeledEdit)
            active->DescriptionTitle.push_back(t.trimmed().toStdString());
    }
}

void CommitOptions(TSheetBook* book, TSettingsIniFile* ri, const TOptionsModel& options,
                   const TReCalcOptions& shown, const std::function<void(PSheet)>& setFrameMode) {
    if (ri) options.WriteReg(*ri);
    if (!book) return;
    // The list frames take their column sets from the active sheet again.
    if (book->ActiveSheet && setFrameMode) setFrameMode(book->ActiveSheet);
    const bool storedSwap =
        ri ? ri->ReadBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), false) : false;
    ApplyOptionsToSheets(*book, options, shown, storedSwap);
}

} // namespace tvm
