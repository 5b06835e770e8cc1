/*
 * Creates sheet records from the stored defaults, keeps them on tabs, and moves their lists
 * between the records and the frames that show the active sheet. A record from CreateSheet reaches
 * a tab through InsertTab and ends in FreeSheet, which frees its results, deletes it and leaves an
 * empty tab behind. FTabs and ActiveSheet hold plain pointers to the same records, so a deletion
 * has to clear both. SaveGridData copies the frames into a record and LoadGridData copies them
 * back, so the outgoing sheet must be saved before another is loaded. Tab changes pass through
 * TabsChange, which a TTabsBatch can hold back and merge into one signal.
 */
#include "sheets/SheetBook.h"

#include "engine/LengthValue.h"
#include "engine/RectPacking.h"
#include "platform/SettingsStore.h"
#include "sheets/ColumnRemap.h"
#include "sheets/Precision.h"
#include "sheets/SheetTabs.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tvm {

namespace {

const char* const kOption = "Option";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string ReadStr(const TSettingsIniFile& ri, const std::string& section, const std::string& ident,
                    const std::string& def) {
    return ri.ReadString(Q(section), Q(ident), Q(def)).toStdString();
}

int ReadInt(const TSettingsIniFile& ri, const std::string& section, const std::string& ident, int def) {
    return ri.ReadInteger(Q(section), Q(ident), def);
}

bool ReadBool(const TSettingsIniFile& ri, const std::string& section, const std::string& ident, bool def) {
    return ri.ReadBool(Q(section), Q(ident), def);
}

// Ends with "/" and the file name without folder.
std::string FileNameWithoutFolder(const std::string& path) {
    // Only "/" separates folders: "a/b.x" gives "b.x", a text without a slash comes back whole,
    // and one that ends in a slash gives an empty name.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Each frame receives this book as its host; through that interface an edit or a column move in a
// list comes back to ListEdited and ListColumnMoved.
TSheetBook::TSheetBook(TSettingsIniFile& ri, IShellServices& shell, IResultServices& results)
    : RI(ri), Shell(shell), Results(results), PartsBoardSizeSetFrame("PartsBoardSizeSetFrame", this),
      SourceBoardSizeSetFrame("SourceBoardSizeSetFrame", this),
      StockBoardSizeSetFrame("StockBoardSizeSetFrame", this),
      UsedSourceBoardSizeSetFrame("UsedSourceBoardSizeSetFrame", this), SpaceSetFrame("SpaceSetFrame", this),
      CanNotArrangementSetFrame("CanNotArrangementSetFrame", this) {}

TSheetBook::~TSheetBook() {
    // The views may be gone already: free without touching them or telling them.
    const QSignalBlocker quiet(this);
    // With no active sheet, RectPackingFreeSub skips its calls to Results, which would otherwise
    // reach into the result views.
    ActiveSheet = nullptr;
    FreeAllSheets();
}

// The pointer goes into the active record itself, so it must not be kept across a sheet change or
// a FreeSheet.
const TRectPackingOptions* TSheetBook::ActiveSheetOptions() const {
    return ActiveSheet ? &ActiveSheet->Options : nullptr;
}

// ---- Sheet life cycle ----

std::int32_t TSheetBook::GetDefaultKerfSize(TLengthFormat format, int precision, std::string& s) {
    // s is an output and receives the text that belongs to the returned value. Both inch families
    // put the precision into the key, so feet with decimal inches at precision 2 reads
    // "KerfSize_FeetDec_2", while decimal units share one key for all precisions.
    std::string ident;
    const char* builtIn = "";
    switch (format) {
    case ftDecimals:
        ident = "KerfSizeDec";
        builtIn = "3";
        break;
    case ftFeetDecimalInches:
        ident = "KerfSize_FeetDec_" + std::to_string(precision);
        builtIn = "0.1\"";
        break;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        ident = "KerfSize_FactIn_" + std::to_string(precision);
        builtIn = "1/8\"";
        break;
    default:
        s.clear();
        return 0;
    }
    // A stored empty text is a kerf of 0 (the sheet settings store a kerf of 0 so).
    if (RI.ValueExists(Q(kOption), Q(ident))) {
        s = ReadStr(RI, kOption, ident, builtIn);
        if (TrimSpaces(s).empty()) {
            s.clear();
            return 0;
        }
    } else {
        s = builtIn;
    }
    std::int32_t value = 0;
    if (TryStrToLengthValue(s, format, precision, value, false)) return value;
    // A stored text that cannot be read is replaced by the built-in one, so that the text shown
    // and the value returned still agree.
    s = builtIn;
    TryStrToLengthValue(s, format, precision, value, false);
    return value;
}

std::int32_t TSheetBook::GetDefaultTrim(TLengthFormat format, int precision, const std::string& positionStr,
                                        bool lineMode, std::string& s) {
    // The section depends on the mode and the format but not on the precision, so one stored text
    // serves every precision of a format. A text that does not convert yields an empty s and a
    // trim of 0.
    const std::string section =
        std::string(lineMode ? "Option\\Trim1D" : "Option\\Trim2D") + std::string(EnumToIdent(format));
    s = ReadStr(RI, section, positionStr, "");
    std::int32_t value = 0;
    if (TryStrToLengthValue(s, format, precision, value, false)) return value;
    s.clear();
    return 0;
}

std::int32_t TSheetBook::GetDefaultMaxCutLength(TLengthFormat format, int precision, std::string& s) {
    std::string ident;
    switch (format) {
    case ftDecimals:
        ident = "MaxCutLength";
        break;
    case ftFeetDecimalInches:
        ident = "MaxCutLengthFeetDec_" + std::to_string(precision);
        break;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        ident = "MaxCutLengthFactIn_" + std::to_string(precision);
        break;
    default:
        // Every way out that finds no usable limit returns NoCutLengthLimit with an empty text, so
        // callers need no separate failure flag.
        s.clear();
        return NoCutLengthLimit;
    }
    s = ReadStr(RI, kOption, ident, "");
    std::int32_t value = 0;
    if (!TryStrToLengthValue(s, format, precision, value, false)) s.clear();
    // Tested apart from the conversion result, so that an empty text means no limit whatever the
    // conversion made of it, and is not taken for a limit of 0.
    if (s.empty()) return NoCutLengthLimit;
    if (value < 0 || value > NoCutLengthLimit) {
        s.clear();
        return NoCutLengthLimit;
    }
    return value;
}

PSheet TSheetBook::CreateSheet() {
    // The record is neither put on a tab nor made active here. The order below matters: LineMode,
    // LengthFormat and Precision must be set before the length defaults are read, because those
    // choose their keys by them and convert their texts with them.
    auto* sheet = new TSheet();
    TRectPackingOptions& o = sheet->Options;
    o = TRectPackingOptions{};

    o.ConvergenceJudgmentTime = ReadInt(RI, kOption, "ConvergenceJudgmentTime", 5);
    o.MaxTryCount = ReadInt(RI, kOption, "MaxTryCount", 3000);
    o.MaxImprovementCount = ReadInt(RI, kOption, "MaxImprovementCount", 1000);
    // The setting is a number in which 0 selects line mode; any other value, and a missing one,
    // selects the two-dimensional problem.
    o.LineMode = ReadInt(RI, kOption, "Problem", 1) == 0;
    o.Parts = TSharedDynArray<TBoard>();
    o.Source = TSharedDynArray<TBoard>();
    o.MinimumNumber = 0;
    // Stored as a whole percentage: the default 5 becomes 0.05. PPYield below is scaled the same
    // way.
    o.SmallSourcePriorityPoint = ReadInt(RI, kOption, "SourcePriorityPoint", 5) / 100.0;

    // A stored format outside the four reads as decimal units.
    o.LengthFormat = IntToEnum<TLengthFormat>(ReadInt(RI, kOption, "LengthFormat", 0)).value_or(ftDecimals);
    switch (o.LengthFormat) {
    case ftDecimals: {
        const int decimals = ReadInt(RI, kOption, "Decimals", 1);
        // Only 0, 1 or 2 decimals are accepted; a stored 7 falls back to 1.
        o.Precision = (decimals >= 0 && decimals <= 2) ? decimals : 1;
        break;
    }
    case ftFeetDecimalInches:
        // The inch formats store their precision as a text such as 0.1", not as a number. It is
        // read with the invariant settings so that the decimal sign in the file does not depend on
        // the user's number format.
        o.Precision = StrToPrecision(ReadStr(RI, kOption, "InchDecimals", "0.1\""), o.LengthFormat,
                                     InvariantFormatSettings());
        break;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        o.Precision = StrToPrecision(ReadStr(RI, kOption, "Precision", "1/16\""), o.LengthFormat,
                                     InvariantFormatSettings());
        break;
    }

    // The name is checked against the captions of the existing tabs only. Two sheets created
    // before either is on a tab would get the same name, so insert each one before creating the
    // next.
    sheet->Name1 = GetUniqueTabCaption(DefaultSheetName());
    sheet->Name2.clear();

    o.MaxCutLength = GetDefaultMaxCutLength(o.LengthFormat, o.Precision, sheet->StrMaxCutLength);
    o.LineHeightCount = 1;
    o.SearchLevel = 1;
    o.SumPartsQty = 0;
    o.SameSizePartsMerge = ReadBool(RI, kOption, "IntegratingPartsSameSize", false);

    o.LeftTrimSize = GetDefaultTrim(o.LengthFormat, o.Precision, "Left", o.LineMode, sheet->StrLeftTrimSize);
    o.RightTrimSize =
        GetDefaultTrim(o.LengthFormat, o.Precision, "Right", o.LineMode, sheet->StrRightTrimSize);
    o.TopTrimSize = GetDefaultTrim(o.LengthFormat, o.Precision, "Top", o.LineMode, sheet->StrTopTrimSize);
    o.BottomTrimSize =
        GetDefaultTrim(o.LengthFormat, o.Precision, "Bottom", o.LineMode, sheet->StrBottomTrimSize);
    o.KerfSize = GetDefaultKerfSize(o.LengthFormat, o.Precision, sheet->StrKerfSize);

    o.ShowPanelNumber = true;
    o.DrawRotationsNumberLimit = Shell.OptionValues().DrawRotationsNumberLimit;
    // An identifier that matches no enumerator reads as lrArea.
    o.MethodOfLeavingRemnants = IdentToEnum<TMethodOfLeavingRemnants>(
                                    ReadStr(RI, kOption, "MethodOfLeavingRemnants", "lrArea"), false)
                                    .value_or(lrArea);
    // Any text other than "MinimizeCost" selects the yield objective.
    o.MinimizeCost = ReadStr(RI, kOption, "Objective", "MaximizeYield") == "MinimizeCost";
    o.SwapXY = ReadBool(RI, kOption, "SwapXY", false);
    o.PPYield = ReadInt(RI, kOption, "PPYield", 0) / 100.0;
    sheet->DescriptionCount = ReadInt(RI, kOption, "DescriptionCount", 1);
    const std::string edge = "Option\\EdgeProcessing";
    o.EdgeProcessing = ReadBool(RI, edge, "", false);
    sheet->StrProcessedPartLength = ReadStr(RI, edge, "ProcessedPartLength", "");
    // The text stays in the record even when it does not convert and the value becomes 0; the kerf
    // and trim defaults replace or clear such a text instead.
    o.ProcessedPartLength =
        StrToLengthValueDef(sheet->StrProcessedPartLength, o.LengthFormat, o.Precision, 0, false);
    sheet->StrLengthsChangeAfterProcessing = ReadStr(RI, edge, "LengthsChangeAfterProcessing", "");
    // Negative values are accepted here, since processing can make a part shorter as well as
    // longer.
    o.LengthsChangeAfterProcessing =
        StrToLengthValueDef(sheet->StrLengthsChangeAfterProcessing, o.LengthFormat, o.Precision, 0, true);
    double cost = 0;
    // The cost is read with the program's current number format, unlike the precision texts above.
    // The conditional keeps whatever a failed conversion left in cost out of the record.
    o.ProcessingCost =
        TryStrToFloat(ReadStr(RI, edge, "ProcessingCost", ""), cost, GlobalFormatSettings()) ? cost : 0.0;

    o.SolvedVersion = Shell.ProgramVersion();

    ResetScrollPositions(*sheet);
    sheet->ScreenWidthRatio = 0;
    sheet->ZoomRatio = 0;

    sheet->RotateRadioGroupIndex = ReadInt(RI, kOption, "RotateRadioGroup", 0);
    // Line mode rules out rotation whatever the stored choice is; otherwise choice 1 does.
    o.AllNoRotate = o.LineMode || sheet->RotateRadioGroupIndex == 1;
    sheet->MaxWidth = 0;
    sheet->Color = Shell.ButtonFaceColor();
    sheet->Selected = false;
    // Not on a tab yet.
    sheet->TabIndex = -1;
    sheet->PrintingTarget = true;
    sheet->PrintPagesCount = 0;
    sheet->ListViewOrigin = Results.CandidateListOrigin();
    sheet->ListViewHeight = 0;

    sheet->ComparisonOrder = DefaultComparisonOrder;
    sheet->MultipleRectPacking = ReadBool(RI, kOption, "MultipleRectPacking", false);
    sheet->StradPointReducSearch = ReadBool(RI, kOption, "StradPointReducSearch", false);
    sheet->TrialsCount = 0;
    sheet->ExecutionTime = 0;
    return sheet;
}

void TSheetBook::RectPackingFreeSub(PSheet sheet) {
    // Accepting null lets SetEdited pass ActiveSheet on without a check when no sheet is shown.
    if (sheet == nullptr) return;
    ResetScrollPositions(*sheet);
    // Only the numeric trims are reset. The trim texts in the record keep the user's setting, so
    // the numbers can be converted from them again.
    sheet->Options.TopTrimSize = 0;
    sheet->Options.BottomTrimSize = 0;
    sheet->Options.LeftTrimSize = 0;
    sheet->Options.RightTrimSize = 0;

    sheet->FreeResults();

    // The views show the active sheet's result, so freeing a sheet in the background must leave
    // them alone. For the active one they are reset after the results are gone.
    if (sheet == ActiveSheet) {
        Results.ResetResultViews();
        Results.UpdatePrintActions();
    }
}

void TSheetBook::RectPackingFree() {
    if (!FTabs.empty() && ActiveSheet != nullptr) RectPackingFreeSub(ActiveSheet);
}

void TSheetBook::DisposeSheet(PSheet sheet) {
    if (sheet == nullptr) return;
    // ActiveSheet is cleared before the delete so that it never points to a released record. The
    // tab's pointer is not touched here; the caller has to clear it, as FreeSheet does.
    if (sheet == ActiveSheet) ActiveSheet = nullptr;
    delete sheet;
}

void TSheetBook::FreeSheet(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(FTabs.size())) return;
    PSheet sheet = FTabs[static_cast<std::size_t>(tabIndex)].Sheet;
    // A tab whose record is already freed is left as it is and sends no notification, so a second
    // call does no harm.
    if (sheet == nullptr) return;
    // Results go first, while the record still exists and may still be the active one; after
    // DisposeSheet the comparison with ActiveSheet would fail and the views would keep showing the
    // old result.
    RectPackingFreeSub(sheet);
    DisposeSheet(sheet);
    FTabs[static_cast<std::size_t>(tabIndex)].Sheet = nullptr;
    TabsChange();
}

void TSheetBook::FreeAllSheets() {
    // One TabsChanged at the end replaces one for each freed sheet. The loop can count upwards
    // because FreeSheet empties a tab without removing it.
    const TTabsBatch batch(*this);
    for (int i = 0; i < static_cast<int>(FTabs.size()); ++i)
        FreeSheet(i);
    // Covers an active sheet that is on no tab; such a record is only let go here, not deleted.
    ActiveSheet = nullptr;
    ClearTabs();
}

void TSheetBook::SetEdited(bool value) {
    // The caption is updated first, then the results are dropped. Passing false only clears the
    // mark and keeps the results.
    SetEditedNoRectPackingFree(value);
    if (value) RectPackingFreeSub(ActiveSheet);
}

void TSheetBook::ListEdited(bool discardResults) {
    // Both branches mark the document as edited; the flag decides only whether the active sheet's
    // result survives the change.
    if (discardResults)
        SetEdited(true);
    else
        SetEditedNoRectPackingFree(true);
}

void TSheetBook::ListColumnMoved(TBoardSizeSetModel& frame, int fromCol, int toCol) {
    MoveStringGridColumn(*this, &frame, fromCol, toCol);
    // Stored at once so that the record's rows and its column map both follow the new order; a map
    // saved without its rows would assign fields to the wrong items.
    SaveGridData(ActiveSheet);
}

void TSheetBook::SetEditedNoRectPackingFree(bool inEdited) {
    std::string caption = Shell.ApplicationTitle() + " - " +
                          (FileName.empty() ? QCoreApplication::translate("TMainForm", "無題").toStdString()
                                            : FileNameWithoutFolder(FileName));
    // A changed memo puts the mark into the caption even when inEdited is false, so the caption
    // can show it while Edited() returns false.
    if (inEdited || SheetMemoModified)
        caption += QCoreApplication::translate("TMainForm", " -(更新)-").toStdString();
    // Both Caption and FEdited are set before the signal, so that a slot reads the new state. The
    // signal is sent even when neither has changed.
    Caption = caption;
    FEdited = inEdited;
    emit CaptionChanged();
}

// ---- Tabs ----

void TSheetBook::TabsChange() {
    // Inside a batch the change is only noted; the destructor of the outermost batch sends the
    // signal.
    if (FTabsBatches > 0) {
        FTabsPending = true;
        return;
    }
    emit TabsChanged();
}

TSheetBook::TTabsBatch::TTabsBatch(TSheetBook& book) : FBook(book) {
    ++FBook.FTabsBatches;
}

TSheetBook::TTabsBatch::~TTabsBatch() {
    // With two nested batches the inner one lowers the count from 2 to 1 and returns; the outer
    // one reaches 0 and emits, provided a tab changed in between.
    if (--FBook.FTabsBatches > 0 || !FBook.FTabsPending) return;
    // Cleared before emitting, so that a slot which opens and closes a batch of its own does not
    // send the same change again.
    FBook.FTabsPending = false;
    emit FBook.TabsChanged();
}

void TSheetBook::InsertTab(int index, TSheetTab tab) {
    // An index equal to the number of tabs is valid and also means the end.
    const auto at = index < 0 || index > static_cast<int>(FTabs.size()) ? FTabs.end() : FTabs.begin() + index;
    FTabs.insert(at, std::move(tab));
    TabsChange();
}

// Only the tab goes; its sheet record is not deleted. Call FreeSheet first, or keep the pointer
// elsewhere.
void TSheetBook::RemoveTab(int index) {
    if (index < 0 || index >= static_cast<int>(FTabs.size())) return;
    FTabs.erase(FTabs.begin() + index);
    TabsChange();
}

void TSheetBook::RemoveFreedTabs() {
    // The remaining tabs keep their order, but those behind a removed one get lower indices.
    const auto gone = std::remove_if(FTabs.begin(), FTabs.end(), [](const TSheetTab& t) { return !t.Sheet; });
    if (gone == FTabs.end()) return;
    FTabs.erase(gone, FTabs.end());
    TabsChange();
}

void TSheetBook::MoveTab(int from, int to) {
    const int n = static_cast<int>(FTabs.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
    TSheetTab moved = std::move(FTabs[static_cast<std::size_t>(from)]);
    FTabs.erase(FTabs.begin() + from);
    // The target index counts after the removal, so it is the tab's final position: moving 0 to 2
    // in A B C D gives B C A D.
    FTabs.insert(FTabs.begin() + to, std::move(moved));
    TabsChange();
}

void TSheetBook::SetTabCaption(int index, std::string caption) {
    if (index < 0 || index >= static_cast<int>(FTabs.size())) return;
    TSheetTab& tab = FTabs[static_cast<std::size_t>(index)];
    // An unchanged caption sends no signal, which stops a slot that writes the same text back from
    // looping. Uniqueness is not checked here; see ExistTabCaption.
    if (tab.Caption == caption) return;
    tab.Caption = std::move(caption);
    TabsChange();
}

void TSheetBook::SetTabColor(int index, TColor color) {
    if (index < 0 || index >= static_cast<int>(FTabs.size())) return;
    TSheetTab& tab = FTabs[static_cast<std::size_t>(index)];
    // Changes the tab only, not the Color of its sheet record; TakeSheetColors copies in the other
    // direction.
    if (tab.Color == color) return;
    tab.Color = color;
    TabsChange();
}

void TSheetBook::TakeSheetColors() {
    // Merges the signals of the single SetTabColor calls. Tabs without a record keep their colour.
    const TTabsBatch batch(*this);
    for (std::size_t i = 0; i < FTabs.size(); ++i)
        if (FTabs[i].Sheet != nullptr) SetTabColor(static_cast<int>(i), FTabs[i].Sheet->Color);
}

void TSheetBook::ClearTabs() {
    // Records still attached would lose their pointer here, so they must be freed or held
    // elsewhere first, as FreeAllSheets does.
    if (FTabs.empty()) return;
    FTabs.clear();
    TabsChange();
}

// Case is ignored, so "sheet1" counts as present when a tab is called "Sheet1". Captions with
// other characters go through QString, which folds case beyond ASCII.
bool TSheetBook::ExistTabCaption(const std::string& s) const {
    auto ascii = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    const bool wantedAscii = ascii(s);
    const QString wanted = Q(s);
    for (const TSheetTab& tab : FTabs) {
        // Two ASCII texts compare without conversion (a project of many sheets asks once per sheet).
        if (wantedAscii && ascii(tab.Caption)) {
            if (SameTextAscii(s, tab.Caption)) return true;
        } else if (Q(tab.Caption).compare(wanted, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

std::string TSheetBook::GetUniqueTabCaption(const std::string& s) {
    // Digits at the end are replaced, not extended: "Sheet3" becomes "Sheet1" if that is free, and
    // a name made only of digits is reduced to the bare number.
    std::string base = s;
    while (!base.empty() && base.back() >= '0' && base.back() <= '9')
        base.pop_back();
    std::string caption = base + std::to_string(UniqueTabCaptionNumber);
    while (ExistTabCaption(caption)) {
        // The counter belongs to the book and is not set back, so numbers freed by deleted sheets
        // are not filled again. It moves on only past a taken caption, not when a name is handed
        // out.
        ++UniqueTabCaptionNumber;
        caption = base + std::to_string(UniqueTabCaptionNumber);
    }
    return caption;
}

// ---- Grids and record ----

void TSheetBook::SaveColNum(PSheet sheet) {
    if (sheet == nullptr) return;
    // The names cross over: the Source frame belongs to the record's Stocks fields, and the Stock
    // frame to its FirstUsageStocks fields. LoadColNum, SaveGridData and LoadGridData pair them in
    // the same way.
    sheet->PartsGridItemColNum = PartsBoardSizeSetFrame.DataItemColNum;
    sheet->StocksGridItemColNum = SourceBoardSizeSetFrame.DataItemColNum;
    sheet->FirstUsageStocksGridItemColNum = StockBoardSizeSetFrame.DataItemColNum;
    sheet->UsedSourceGridItemColNum = UsedSourceBoardSizeSetFrame.DataItemColNum;
}

void TSheetBook::LoadColNum(PSheet sheet) {
    // Hands over column maps only; the rows come with LoadGridData.
    if (sheet == nullptr) return;
    // A sheet not laid out yet has no maps of its own: the frames keep theirs.
    const auto load = [](TBoardSizeSetModel& frame, const TDataItemColNum& map) {
        if (!GetStrDataItemColNum(map).empty()) frame.SetColumnMap(map);
    };
    load(PartsBoardSizeSetFrame, sheet->PartsGridItemColNum);
    load(SourceBoardSizeSetFrame, sheet->StocksGridItemColNum);
    load(StockBoardSizeSetFrame, sheet->FirstUsageStocksGridItemColNum);
    load(UsedSourceBoardSizeSetFrame, sheet->UsedSourceGridItemColNum);
}

void TSheetBook::ReleaseFrameModes() {
    for (TBoardSizeSetModel* frame :
         {&PartsBoardSizeSetFrame, &SourceBoardSizeSetFrame, &StockBoardSizeSetFrame,
          &UsedSourceBoardSizeSetFrame, &SpaceSetFrame, &CanNotArrangementSetFrame})
        frame->ReleaseMode();
}

void TSheetBook::GetGridIndexList(std::vector<std::int32_t>& list, const TGridModel& grid) {
    // Entry r belongs to grid row r. LoadGridData relies on the length being equal to the row
    // count to tell whether the list still fits.
    list.resize(static_cast<std::size_t>(grid.RowCount()));
    for (int r = 0; r < grid.RowCount(); ++r)
        list[static_cast<std::size_t>(r)] = grid.RowObject(r);
}

void TSheetBook::SaveGridData(PSheet sheet) {
    if (sheet == nullptr) return;
    // The maps are stored together with the rows, because the saved fields stand in the frame's
    // column order and can be read only with that map. For the used-source frame only the map is
    // kept.
    SaveColNum(sheet);
    sheet->Memo = SheetMemo;
    PartsBoardSizeSetFrame.SaveToStringList(&sheet->PartsGridData);
    SourceBoardSizeSetFrame.SaveToStringList(&sheet->StocksGridData);
    StockBoardSizeSetFrame.SaveToStringList(&sheet->FirstUsageStocksGridData);
    GetGridIndexList(sheet->PartsGridIndexList, PartsBoardSizeSetFrame.Grid);
    GetGridIndexList(sheet->StocksGridIndexList, SourceBoardSizeSetFrame.Grid);
    GetGridIndexList(sheet->FirstUsageStocksGridIndexList, StockBoardSizeSetFrame.Grid);
}

namespace {

// Loads a sheet's list into its frame. Rows are kept under the sheet's own map: when the frame lays
// out the same columns in another order, each field moves to its item's column (and the sheet's map
// becomes the frame's); when the frame lays out other columns, it takes the sheet's map. So a load
// never drops a field.
void LoadList(TBoardSizeSetModel& frame, std::vector<std::string>& rows, TDataItemColNum& map) {
    // A record without a map of its own is loaded as it stands, under the frame's current columns.
    if (!GetStrDataItemColNum(map).empty() && map != frame.DataItemColNum) {
        if (!GetStrDataItemColNum(frame.DataItemColNum).empty() && SameColumnSet(map, frame.DataItemColNum)) {
            // The rows must be moved before map is overwritten, since the old map tells where each
            // field stands. If length is column 1 and width column 2 in the record but the frame
            // has them reversed, the two fields swap places.
            RemapRowColumns(map, frame.DataItemColNum, &rows);
            map = frame.DataItemColNum;
        } else {
            frame.SetColumnMap(map);
        }
    }
    if (rows.empty()) {
        // A list never stored: the frame shows no rows of the sheet shown before.
        frame.Grid.ClearCells();
        // Without this, an undo could bring back rows of the sheet shown before.
        frame.UndoData.clear();
        return;
    }
    frame.LoadFromStringList(&rows);
}

} // namespace

void TSheetBook::LoadGridData(PSheet sheet) {
    if (sheet == nullptr) return;
    // Filling the frames is not an edit by the user, so the flag is put back at the end whatever
    // the loading did to it.
    const bool edited = FEdited;
    LoadList(PartsBoardSizeSetFrame, sheet->PartsGridData, sheet->PartsGridItemColNum);
    LoadList(SourceBoardSizeSetFrame, sheet->StocksGridData, sheet->StocksGridItemColNum);
    LoadList(StockBoardSizeSetFrame, sheet->FirstUsageStocksGridData, sheet->FirstUsageStocksGridItemColNum);
    SheetMemo = sheet->Memo;
    // A negative column marks a record that was never laid out; it takes over the maps of the
    // frames.
    if (sheet->PartsGridItemColNum.colSizeX < 0) SaveColNum(sheet);
    auto restore = [](std::vector<std::int32_t>& list, TGridModel& grid) {
        // This runs after the lists are loaded, when the grids have their final row counts. A list
        // of 5 entries for a grid of 7 rows cannot be matched, so every row gets -1 and the list
        // is emptied, rather than linking rows to the wrong items.
        if (static_cast<int>(list.size()) == grid.RowCount()) {
            for (int r = 0; r < grid.RowCount(); ++r)
                grid.SetRowObject(r, list[static_cast<std::size_t>(r)]);
        } else {
            for (int r = 0; r < grid.RowCount(); ++r)
                grid.SetRowObject(r, -1);
            list.clear();
        }
    };
    restore(sheet->PartsGridIndexList, PartsBoardSizeSetFrame.Grid);
    restore(sheet->StocksGridIndexList, SourceBoardSizeSetFrame.Grid);
    restore(sheet->FirstUsageStocksGridIndexList, StockBoardSizeSetFrame.Grid);
    // Assigned directly, because SetEdited(true) would free the results of the active sheet.
    FEdited = edited;
}

// ---- Length texts ----

std::string TSheetBook::ValueToStr(const TRectPackingOptions& sheetOptions, std::int64_t value,
                                   const std::string& format) const {
    return LengthValueToStr(value, sheetOptions.LengthFormat, sheetOptions.Precision, GlobalFormatSettings(),
                            format);
}

double TSheetBook::ValueToDouble(const TRectPackingOptions& sheetOptions, std::int64_t value) const {
    // Only decimal units have a plain number; the inch formats return NaN, which callers must test
    // with isnan because it compares unequal to everything.
    if (sheetOptions.LengthFormat != ftDecimals) return std::numeric_limits<double>::quiet_NaN();
    // Lengths are integers scaled by the precision: with precision 1, a value of 12345 is 1234.5.
    return static_cast<double>(value) / static_cast<double>(Pow10Int64(sheetOptions.Precision));
}

bool TSheetBook::TryStrToValue(const TRectPackingOptions& sheetOptions, const std::string& str,
                               std::int32_t& value) const {
    return TryStrToLengthValue(str, sheetOptions.LengthFormat, sheetOptions.Precision, value, false);
}

std::int32_t TSheetBook::StrToValueDef(const TRectPackingOptions& sheetOptions, const std::string& s,
                                       std::int32_t def, const TFormatSettings& formatSettings,
                                       bool negativeOK) const {
    return StrToLengthValueDefFmt(s, sheetOptions.LengthFormat, sheetOptions.Precision, def, formatSettings,
                                  negativeOK);
}

std::int32_t TSheetBook::StrToValueDef(const TRectPackingOptions& sheetOptions, const std::string& s,
                                       std::int32_t def) const {
    // The short form does not accept negative lengths; use the other overload for a text that may
    // be negative or needs its own number format.
    return StrToLengthValueDef(s, sheetOptions.LengthFormat, sheetOptions.Precision, def, false);
}

} // namespace tvm
