#include "sheets/SheetPropertyModel.h"

#include "engine/ExitCode.h"
#include "engine/LengthValue.h"
#include "engine/NumberFormat.h"
#include "platform/SettingsStore.h"
#include "sheets/ColumnRemap.h"
#include "sheets/Precision.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>

namespace tvm {

namespace {

const char* const kOption = "Option";
const char* const kEdge = "Option\\EdgeProcessing";

std::string Tr(const char* text) {
    return QCoreApplication::translate("TSheetPropertyForm", text).toStdString();
}

// The dialog's own controls are translated in the dialog's context.
std::string FormTr(const char* text) {
    return QCoreApplication::translate("tvm::TSheetPropertyForm", text).toStdString();
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The greatest value an edit takes, as its hint says it.
std::string MaxHint(const std::string& value) {
    return QCoreApplication::translate("TSheetPropertyForm", "Max: %1").arg(Q(value)).toStdString();
}

std::string Trimmed(const std::string& s) {
    return std::string(TrimControls(s));
}

bool SameDouble(double a, double b) {
    return std::fabs(a - b) <= std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
}

int Clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}

// The number in general format with the user's separator; empty for zero.
std::string CostText(double cost) {
    if (std::fabs(cost) <= 1e-12) return {};
    return FloatToStrGeneral(cost, GlobalFormatSettings());
}

double ParseCost(const std::string& text) {
    double v = 0;
    return TryStrToFloat(Trimmed(text), v, GlobalFormatSettings()) ? v : 0.0;
}

std::string KerfKey(TLengthFormat format, std::int32_t precision) {
    switch (format) {
    case ftDecimals:
        return "KerfSizeDec";
    case ftFeetDecimalInches:
        return "KerfSize_FeetDec_" + std::to_string(precision);
    default:
        return "KerfSize_FactIn_" + std::to_string(precision);
    }
}

std::string MaxCutKey(TLengthFormat format, std::int32_t precision) {
    switch (format) {
    case ftDecimals:
        return "MaxCutLength";
    case ftFeetDecimalInches:
        return "MaxCutLengthFeetDec_" + std::to_string(precision);
    default:
        return "MaxCutLengthFactIn_" + std::to_string(precision);
    }
}

struct TSettingName {
    const char* Control;
    TSheetSetting Setting;
};

const TSettingName kSettingNames[] = {
    {"ConvergenceJudgmentLabeledEdit", TSheetSetting::ConvergenceJudgment},
    {"ConvergenceJudgmentTimeUpDown", TSheetSetting::ConvergenceJudgment},
    {"KerfSizeLabeledEdit", TSheetSetting::KerfSize},
    {"ObjectiveToggleSwitch", TSheetSetting::Objective},
    {"SameSizePartsMergeCheckBox", TSheetSetting::SameSizePartsMerge},
    {"SmallSourcePriorityPointLabeledEdit", TSheetSetting::SmallSourcePriority},
    {"SmallSourcePriorityPointUpDown", TSheetSetting::SmallSourcePriority},
    {"SmallSourcePriorityPointLabel", TSheetSetting::SmallSourcePriority},
    {"Trimming1DGroupBox", TSheetSetting::Trims1D},
    {"Trim1DLeftLabeledEdit", TSheetSetting::Trims1D},
    {"Trim1DRightLabeledEdit", TSheetSetting::Trims1D},
    {"Trimming2DGroupBox", TSheetSetting::Trims2D},
    {"Trim2DTopLabeledEdit", TSheetSetting::Trims2D},
    {"Trim2DBottomLabeledEdit", TSheetSetting::Trims2D},
    {"Trim2DLeftLabeledEdit", TSheetSetting::Trims2D},
    {"Trim2DRightLabeledEdit", TSheetSetting::Trims2D},
    {"EdgeProcessingCheckBox", TSheetSetting::EdgeProcessing},
    {"ProcessedPartLengthEdit", TSheetSetting::ProcessedPartLength},
    {"LengthsChangeAfterProcessingEdit", TSheetSetting::LengthsChangeAfterProcessing},
    {"ProcessingCostEdit", TSheetSetting::ProcessingCost},
    {"MaxCutLengthLabeledEdit", TSheetSetting::MaxCutLength},
    {"PlacementRemnants2DRadioGroup", TSheetSetting::PlacementRemnants},
    {"MultiCandiCheckBox", TSheetSetting::MultiCandi},
    {"PPYieldLabeledEdit", TSheetSetting::PPYield},
    {"PPYieldUpDown", TSheetSetting::PPYield},
    {"StradPointReducSearchCheckBox", TSheetSetting::StradPointReducSearch},
    {"SearchPrecision2DToggleSwitch", TSheetSetting::SearchPrecision2D},
};

} // namespace

bool SheetSettingOfControl(const std::string& controlName, TSheetSetting& setting) {
    for (const TSettingName& n : kSettingNames) {
        if (controlName == n.Control) {
            setting = n.Setting;
            return true;
        }
    }
    return false;
}

bool IsForbiddenSheetNameChar(char32_t c) {
    if (c < 0x20) return true;
    switch (c) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return true;
    default:
        return false;
    }
}

bool HasForbiddenSheetNameChar(const std::string& s) {
    const QString q = Q(s);
    for (const char32_t c : q.toUcs4()) {
        if (IsForbiddenSheetNameChar(c)) return true;
    }
    return false;
}

std::string JoinSheetName(const std::string& material, const std::string& thickness) {
    if (!material.empty() && !thickness.empty()) return material + "_" + thickness;
    return material.empty() ? thickness : material;
}

bool IsBlankListText(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const QString q = Q(line);
        for (const QChar c : q) {
            if (c != u',' && c != u'\t' && c != u' ' && c != QChar(0x3000)) return false;
        }
    }
    return true;
}

std::int32_t IndexToPrecision(int index, TLengthFormat format) {
    switch (format) {
    case ftDecimals:
        return index;
    case ftFeetDecimalInches:
        return index + 1;
    default:
        return (index >= 0 && index <= 4) ? (1 << (index + 3)) : 16;
    }
}

std::vector<std::string> PrecisionItems(TLengthFormat format, const TFormatSettings& settings) {
    std::vector<std::string> items;
    switch (format) {
    case ftDecimals:
        for (int p = 0; p <= 2; ++p)
            items.push_back(PrecisionToComboBoxItem(p, format, settings));
        break;
    case ftFeetDecimalInches:
        for (int p = 1; p <= 3; ++p)
            items.push_back(PrecisionToComboBoxItem(p, format, settings));
        break;
    default:
        for (int d = 8; d <= 128; d *= 2)
            items.push_back(PrecisionToComboBoxItem(d, format, settings));
        break;
    }
    return items;
}

std::string CleanControlLabel(const std::string& label) {
    QString s = Q(label);
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
    static const QRegularExpression colon(QString::fromUtf8("[:：]$"));
    s.remove(accelerator);
    s.remove(u'&');
    s = s.trimmed();
    s.remove(colon);
    return s.toStdString();
}

std::string SheetPropertyCaption(const std::string& sheetName) {
    return QCoreApplication::translate("TSheetPropertyForm", "%1 のプロパティ")
        .arg(Q(sheetName))
        .toStdString();
}

std::string AddSheetCaption() {
    return Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "シートの追加"));
}

std::string SheetPropertyTitle() {
    return Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "シートのプロパティ"));
}

std::string LengthFormatLabel() {
    return FormTr(QT_TRANSLATE_NOOP("tvm::TSheetPropertyForm", "長さの形式(&F)"));
}

std::string PrecisionLabel() {
    return FormTr(QT_TRANSLATE_NOOP("tvm::TSheetPropertyForm", "精度(&P)"));
}

std::string ProcessingCostLabel() {
    return FormTr(QT_TRANSLATE_NOOP("tvm::TSheetPropertyForm", "後から部材を加工するコスト："));
}

std::vector<std::string> LengthFormatItems() {
    return {FormTr(QT_TRANSLATE_NOOP("tvm::TSheetPropertyForm", "汎用小数点")),
            FormTr(QT_TRANSLATE_NOOP("tvm::TSheetPropertyForm", "フィートと小数点インチ")),
            FormTr(QT_TRANSLATE_NOOP("tvm::TSheetPropertyForm", "分数インチ")),
            FormTr(QT_TRANSLATE_NOOP("tvm::TSheetPropertyForm", "フィートと分数インチ"))};
}

TSheetPropertyModel::TSheetPropertyModel(TSheetBook& book, ISheetPropertyHost& host)
    : Book(book), Host(host) {}

std::int32_t TSheetPropertyModel::ParseLength(const std::string& text, std::int32_t def,
                                              bool negativeOK) const {
    return StrToLengthValueDefFmt(text, FLengthFormat, FPrecision, def, GlobalFormatSettings(), negativeOK);
}

std::string TSheetPropertyModel::FormatLength(std::int64_t value, const char* pattern) const {
    return LengthValueToStr(value, FLengthFormat, FPrecision, GlobalFormatSettings(), pattern);
}

bool TSheetPropertyModel::SheetIsActive() const {
    return Book.ActiveSheet != nullptr && Caption == SheetPropertyCaption(GetSheetName(Book.ActiveSheet));
}

void TSheetPropertyModel::PreSheetChange(const TSheet* sheet) {
    if (sheet == nullptr) return;
    Caption = SheetPropertyCaption(GetSheetName(sheet));
    SetOptionsSheetToForm(sheet);
}

void TSheetPropertyModel::SetOptionsSheetToForm(const TSheet* sheet) {
    if (sheet == nullptr) return;
    const TRectPackingOptions& o = sheet->Options;
    const bool blank = IsBlankListText(sheet->PartsGridData) && IsBlankListText(sheet->StocksGridData) &&
                       IsBlankListText(sheet->FirstUsageStocksGridData);
    V.ProblemEnabled = blank;
    V.LengthFormatEnabled = blank;
    V.Material = sheet->Name1;
    V.Thickness = sheet->Name2;

    FLengthFormat = o.LengthFormat;
    FPrecision = o.Precision;
    V.LengthFormatIndex = static_cast<int>(o.LengthFormat);
    LengthFormatChange(false);

    V.DescriptionCount = Clamp(sheet->DescriptionCount, 1, 3);
    V.ProblemIndex = o.LineMode ? 0 : 1;
    V.ConvergenceJudgmentTime = Clamp(o.ConvergenceJudgmentTime, 0, 99999);
    V.SearchPrecision2D = o.MaxTryCount == 30000;
    V.MinimizeCost = o.MinimizeCost;
    V.SameSizePartsMerge = o.SameSizePartsMerge;
    V.KerfSize = sheet->StrKerfSize;
    V.SmallSourcePriorityPoint =
        Clamp(static_cast<int>(std::nearbyint(o.SmallSourcePriorityPoint * 100)), 0, 99);

    std::string s;
    if (o.LineMode) {
        V.Trim1DLeft = sheet->StrLeftTrimSize;
        V.Trim1DRight = sheet->StrRightTrimSize;
        Book.GetDefaultTrim(FLengthFormat, FPrecision, "Left", false, V.Trim2DLeft);
        Book.GetDefaultTrim(FLengthFormat, FPrecision, "Right", false, V.Trim2DRight);
        Book.GetDefaultTrim(FLengthFormat, FPrecision, "Top", false, V.Trim2DTop);
        Book.GetDefaultTrim(FLengthFormat, FPrecision, "Bottom", false, V.Trim2DBottom);
    } else {
        V.Trim2DLeft = sheet->StrLeftTrimSize;
        V.Trim2DRight = sheet->StrRightTrimSize;
        V.Trim2DTop = sheet->StrTopTrimSize;
        V.Trim2DBottom = sheet->StrBottomTrimSize;
        Book.GetDefaultTrim(FLengthFormat, FPrecision, "Left", true, V.Trim1DLeft);
        Book.GetDefaultTrim(FLengthFormat, FPrecision, "Right", true, V.Trim1DRight);
    }

    V.RotateIndex = Clamp(sheet->RotateRadioGroupIndex, 0, 2);
    V.PlacementRemnantsIndex = Clamp(static_cast<int>(o.MethodOfLeavingRemnants), 0, 2);
    V.MaxCutLength = Trimmed(sheet->StrMaxCutLength);
    V.MultiCandi = sheet->MultipleRectPacking;
    V.PPYield = Clamp(static_cast<int>(std::nearbyint(o.PPYield * 100)), 0, 99);
    V.StradPointReducSearch = sheet->StradPointReducSearch;

    V.SheetColor = sheet->Color;
    V.SheetColorChecked = sheet->Color != Book.Shell.ButtonFaceColor();

    V.EdgeProcessing = o.EdgeProcessing;
    V.ProcessedPartLength = sheet->StrProcessedPartLength;
    V.LengthsChangeAfterProcessing = sheet->StrLengthsChangeAfterProcessing;
    V.ProcessingCost = CostText(o.ProcessingCost);
}

void TSheetPropertyModel::LengthFormatChange(bool bySender) {
    if (V.LengthFormatIndex < 0 || V.LengthFormatIndex > static_cast<int>(ftFeetFractionalInches))
        V.LengthFormatIndex = 0;
    const std::int32_t precisionBefore = FPrecision;
    FLengthFormat = static_cast<TLengthFormat>(V.LengthFormatIndex);
    const TFormatSettings user = GlobalFormatSettings();
    V.PrecisionItems = PrecisionItems(FLengthFormat, user);
    const std::string wanted = PrecisionToComboBoxItem(FPrecision, FLengthFormat, user);
    const auto it = std::find(V.PrecisionItems.begin(), V.PrecisionItems.end(), wanted);
    if (it != V.PrecisionItems.end()) {
        V.PrecisionIndex = static_cast<int>(it - V.PrecisionItems.begin());
    } else {
        V.PrecisionIndex = FLengthFormat == ftFeetDecimalInches ? 0 : 1;
    }
    if (bySender) {
        Book.GetDefaultKerfSize(FLengthFormat, precisionBefore, V.KerfSize);
        Book.GetDefaultMaxCutLength(FLengthFormat, precisionBefore, V.MaxCutLength);
        Book.GetDefaultTrim(FLengthFormat, precisionBefore, "Left", true, V.Trim1DLeft);
        Book.GetDefaultTrim(FLengthFormat, precisionBefore, "Right", true, V.Trim1DRight);
        Book.GetDefaultTrim(FLengthFormat, precisionBefore, "Left", false, V.Trim2DLeft);
        Book.GetDefaultTrim(FLengthFormat, precisionBefore, "Right", false, V.Trim2DRight);
        Book.GetDefaultTrim(FLengthFormat, precisionBefore, "Top", false, V.Trim2DTop);
        Book.GetDefaultTrim(FLengthFormat, precisionBefore, "Bottom", false, V.Trim2DBottom);
    }
    PrecisionChange();
}

void TSheetPropertyModel::PrecisionChange() {
    FPrecision = IndexToPrecision(V.PrecisionIndex, FLengthFormat);
}

std::string TSheetPropertyModel::KerfHint() const {
    return MaxHint(FormatLength(MaxKerfUnits(FLengthFormat, FPrecision), "0.###"));
}

std::string TSheetPropertyModel::MaxCutLengthHint() const {
    return MaxHint(FormatLength(kMaxCutLengthLimit, "0.###"));
}

std::string TSheetPropertyModel::MaxLengthLabel() const {
    const int max = V.ProblemIndex == 0 ? kMaxLineLength : kMaxCutLengthLimit;
    return QCoreApplication::translate("TSheetPropertyForm", "( Max: %1 )")
        .arg(Q(FormatLength(max, "#,##0.###")))
        .toStdString();
}

bool TSheetPropertyModel::KerfUsable() const {
    const std::string t = Trimmed(V.KerfSize);
    if (t.empty()) return true;
    std::int32_t v = 0;
    return TryStrToLengthValueFmt(t, FLengthFormat, FPrecision, GlobalFormatSettings(), v, false) && v >= 0 &&
           v <= MaxKerfUnits(FLengthFormat, FPrecision);
}

bool TSheetPropertyModel::LengthUsable(const std::string& text) const {
    std::int32_t v = 0;
    return TryStrToLengthValueFmt(Trimmed(text), FLengthFormat, FPrecision, GlobalFormatSettings(), v, false);
}

bool TSheetPropertyModel::CostUsable() const {
    double v = 0;
    return TryStrToFloat(Trimmed(V.ProcessingCost), v, GlobalFormatSettings());
}

TSheetPropertyStates TSheetPropertyModel::States() const {
    TSheetPropertyStates s;
    const bool oneD = V.ProblemIndex == 0;
    s.Page2D = !oneD;
    s.Trims1D = oneD;
    if (oneD) {
        s.MultiCandi = false;
        s.PPYield = false;
    } else {
        s.MultiCandi = V.ConvergenceJudgmentTime > 0;
        s.PPYield = s.MultiCandi && V.MultiCandi;
    }
    s.EdgeProcessing = oneD;
    s.EndProcessingRows = oneD && V.EdgeProcessing;
    s.SmallSourcePriority = !V.MinimizeCost;
    s.SheetColorBox = V.SheetColorChecked;
    return s;
}

bool TSheetPropertyModel::UpdateTrims(PSheet sheet) {
    const auto norm = [](const std::string& s) {
        std::string t = Trimmed(s);
        return t == "0" ? std::string() : t;
    };
    TRectPackingOptions& o = sheet->Options;
    const auto parse = [&](const std::string& t) {
        return StrToLengthValueDefFmt(t, o.LengthFormat, o.Precision, 0, GlobalFormatSettings(), false);
    };
    bool changed = false;
    const auto store = [&](std::string& field, const std::string& text) {
        if (field != text) changed = true;
        field = text;
    };
    if (o.LineMode) {
        store(sheet->StrLeftTrimSize, norm(V.Trim1DLeft));
        store(sheet->StrRightTrimSize, norm(V.Trim1DRight));
        store(sheet->StrTopTrimSize, "");
        store(sheet->StrBottomTrimSize, "");
        o.TopTrimSize = 0;
        o.BottomTrimSize = 0;
    } else {
        store(sheet->StrLeftTrimSize, norm(V.Trim2DLeft));
        store(sheet->StrRightTrimSize, norm(V.Trim2DRight));
        store(sheet->StrTopTrimSize, norm(V.Trim2DTop));
        store(sheet->StrBottomTrimSize, norm(V.Trim2DBottom));
        o.TopTrimSize = parse(sheet->StrTopTrimSize);
        o.BottomTrimSize = parse(sheet->StrBottomTrimSize);
    }
    o.LeftTrimSize = parse(sheet->StrLeftTrimSize);
    o.RightTrimSize = parse(sheet->StrRightTrimSize);
    return changed;
}

bool TSheetPropertyModel::SetOptionsFromToSheet(PSheet sheet) {
    if (sheet == nullptr) return false;
    TRectPackingOptions& o = sheet->Options;
    bool changed = false;
    const auto set = [&changed](auto& field, auto value) {
        if (field != value) changed = true;
        field = value;
    };

    sheet->Name1 = Trimmed(V.Material);
    sheet->Name2 = Trimmed(V.Thickness);

    set(o.LengthFormat, FLengthFormat);
    set(o.Precision, FPrecision);

    const bool oneD = V.ProblemIndex == 0;
    if (oneD != o.LineMode) {
        Host.RepaintLayoutView(true);
        o.LineMode = oneD;
        changed = true;
    }

    V.KerfSize = Trimmed(V.KerfSize);
    if (V.KerfSize != Trimmed(sheet->StrKerfSize)) {
        sheet->StrKerfSize = V.KerfSize;
        o.KerfSize = Clamp(StrToLengthValueDef(V.KerfSize, o.LengthFormat, o.Precision, 0, false), 0,
                           MaxKerfUnits(o.LengthFormat, o.Precision));
        changed = true;
    }

    set(o.ConvergenceJudgmentTime, V.ConvergenceJudgmentTime);

    if ((o.MaxTryCount == 30000) != V.SearchPrecision2D) changed = true;
    o.MaxTryCount = V.SearchPrecision2D ? 30000 : 3000;
    o.MaxImprovementCount = V.SearchPrecision2D ? 10000 : 1000;

    set(o.MinimizeCost, V.MinimizeCost);
    set(o.SameSizePartsMerge, V.SameSizePartsMerge);
    if (static_cast<int>(std::nearbyint(o.SmallSourcePriorityPoint * 100)) != V.SmallSourcePriorityPoint)
        changed = true;
    o.SmallSourcePriorityPoint = V.SmallSourcePriorityPoint / 100.0;

    if (UpdateTrims(sheet)) changed = true;

    if (!o.LineMode) {
        const std::string maxCut = Trimmed(V.MaxCutLength);
        set(sheet->StrMaxCutLength, maxCut);
        std::int32_t v = ParseLength(maxCut, kMaxCutLengthLimit, false);
        if (v > kMaxCutLengthLimit || v == 0) v = kMaxCutLengthLimit;
        set(o.MaxCutLength, v);
        set(o.MethodOfLeavingRemnants, static_cast<TMethodOfLeavingRemnants>(V.PlacementRemnantsIndex));
        set(sheet->MultipleRectPacking, V.MultiCandi);
        const double ppYield = V.PPYield / 100.0;
        if (!SameDouble(o.PPYield, ppYield)) changed = true;
        o.PPYield = ppYield;
        set(sheet->StradPointReducSearch, V.StradPointReducSearch);
    }

    if (V.EdgeProcessing != o.EdgeProcessing) changed = true;
    if (o.LineMode && V.EdgeProcessing) {
        o.EdgeProcessing = true;
        set(sheet->StrProcessedPartLength, Trimmed(V.ProcessedPartLength));
        set(sheet->StrLengthsChangeAfterProcessing, Trimmed(V.LengthsChangeAfterProcessing));
        const double cost = ParseCost(V.ProcessingCost);
        if (!SameDouble(o.ProcessingCost, cost)) changed = true;
        o.ProcessingCost = cost;
        if (std::fabs(cost) <= 1e-12) V.ProcessingCost.clear();
    }

    sheet->Color = V.SheetColorChecked ? V.SheetColor : Book.Shell.ButtonFaceColor();
    Host.RefreshTabs();

    if (changed) {
        Book.SetEdited(true);
        Book.RectPackingFreeSub(sheet);
        Host.RepaintLayoutView(false);
    }
    return changed;
}

void TSheetPropertyModel::DescriptionCountChange(PSheet sheet) {
    if (sheet == nullptr || V.DescriptionCount == sheet->DescriptionCount) return;
    sheet->DescriptionCount = V.DescriptionCount;
    const auto resize = [count =
                             static_cast<std::size_t>(V.DescriptionCount)](TSharedDynArray<TBoard>& rows) {
        std::vector<TBoard> copy = rows.Copy();
        for (TBoard& b : copy) {
            if (b.Comment.size() != count) b.Comment.resize(count);
        }
        rows = std::move(copy);
    };
    resize(sheet->Options.Parts);
    resize(sheet->Options.Source);
    Book.SetEdited(true);
    Host.RepaintLayoutView(false);
}

void TSheetPropertyModel::SheetChangeOK(PSheet sheet, int tabIndex) {
    if (sheet == nullptr) return;
    ApplyRotateSetting(sheet);
    ApplyEdgeProcessingChange(sheet);
    SetOptionsFromToSheet(sheet);
    Book.SetTabCaption(tabIndex, GetSheetName(sheet));
    DescriptionCountChange(sheet);
    Host.SetBoardSizeSetFrameMode(sheet);
    Book.SaveGridData(sheet);
    Host.RefreshTabs();
}

std::string TSheetPropertyModel::EdgeProcessingOffQuestion() {
    return Tr(
        QT_TRANSLATE_NOOP("TSheetPropertyForm", "端加工の有無を変更しますか?\r\n元に戻すことはできません."));
}

bool TSheetPropertyModel::ApplyRotateSetting(PSheet sheet) {
    const int oldIndex = sheet->RotateRadioGroupIndex;
    const int newIndex = V.RotateIndex;
    if (oldIndex == newIndex) return false;
    TBoardSizeSetModel& frame = Book.PartsBoardSizeSetFrame;
    if ((oldIndex == 0 || oldIndex == 1) && (newIndex == 0 || newIndex == 1)) {
        Book.SetEdited(true);
        frame.SetMode(modeNoCheck);
        Book.SaveColNum(sheet);
        Book.RectPackingFreeSub(sheet);
        sheet->RotateRadioGroupIndex = newIndex;
        return true;
    }
    // Leaving per-part rotation drops the rotation column: only after the user agreed, and a
    // refusal changes nothing at all.
    if (oldIndex == 2 &&
        !Host.AskOkCancel(Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm",
                                               "部材の回転設定を変更しますか？ 元に戻すことはできません."))))
        return true;
    Book.SetEdited(true);
    const TDataItemColNum oldMap = frame.DataItemColNum;
    std::vector<std::string> rows;
    frame.SaveToStringList(&rows);
    frame.SetMode(newIndex == 2 ? modeCheck : modeNoCheck);
    Book.SaveColNum(sheet);
    Book.RectPackingFreeSub(sheet);
    sheet->RotateRadioGroupIndex = newIndex;
    const TDataItemColNum newMap = frame.DataItemColNum;
    frame.Clear();
    RemapRowColumns(oldMap, newMap, &rows);
    sheet->PartsGridData = rows;
    frame.LoadFromStringList(&rows);
    if (newIndex == 2 && sheet->PartsGridItemColNum.colRotation >= 0) {
        const int col = sheet->PartsGridItemColNum.colRotation;
        const std::string flag = oldIndex == 0 ? "1" : "0";
        for (int r = 0; r < frame.Grid.RowCount(); ++r)
            frame.Grid.SetCell(col, r, flag);
        frame.SaveToStringList(&sheet->PartsGridData);
    }
    return true;
}

bool TSheetPropertyModel::ApplyEdgeProcessingChange(PSheet sheet, bool asked) {
    const bool on = !sheet->Options.EdgeProcessing && V.EdgeProcessing;
    const bool off = sheet->Options.EdgeProcessing && !V.EdgeProcessing;
    if (!on && !off) return false;
    if (off && !asked && !Host.AskOkCancel(EdgeProcessingOffQuestion())) {
        V.EdgeProcessing = true;
        return false;
    }
    sheet->Options.EdgeProcessing = on;
    struct TFrameText {
        TBoardSizeSetModel& Frame;
        std::vector<std::string>& Text;
        TMode Mode;
    };
    TFrameText frames[] = {
        {Book.PartsBoardSizeSetFrame, sheet->PartsGridData, on ? modeOneSidedProcessing : modeLine},
        {Book.SourceBoardSizeSetFrame, sheet->StocksGridData,
         on ? modeOneSidedProcessingSource : modeLineSource},
        {Book.StockBoardSizeSetFrame, sheet->FirstUsageStocksGridData,
         on ? modeOneSidedProcessingSource : modeLineSource},
    };
    for (TFrameText& f : frames) {
        const TDataItemColNum oldMap = f.Frame.DataItemColNum;
        std::vector<std::string> rows;
        f.Frame.SaveToStringList(&rows);
        f.Frame.SetMode(f.Mode);
        RemapRowColumns(oldMap, f.Frame.DataItemColNum, &rows);
        f.Frame.Clear();
        f.Frame.LoadFromStringList(&rows);
        f.Text = rows;
    }
    Book.SaveColNum(sheet);
    Book.SetEdited(true);
    return true;
}

bool TSheetPropertyModel::OKButtonClick(bool runSwitch) {
    V.Material = Trimmed(V.Material);
    V.Thickness = Trimmed(V.Thickness);
    const std::string invalid = Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "シート名が不正です."));
    const auto generated = [this] {
        V.Material = Book.GetUniqueTabCaption(DefaultSheetName());
        V.Thickness.clear();
    };
    std::string name = JoinSheetName(V.Material, V.Thickness);
    if (name.empty()) {
        if (!runSwitch) {
            Host.ShowError(invalid);
            return false;
        }
        V.Material = Book.GetUniqueTabCaption(DefaultSheetName());
        return true;
    }
    if (Q(name).size() > kMaxSheetNameLength) {
        // One entry however often a long name is refused.
        Host.ListExitCode(ecSheetNameTooLong);
        if (!runSwitch) {
            Host.ShowError(invalid + "\r\n" +
                           Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "名前が長すぎます。")) + "\r\n" +
                           QCoreApplication::translate("TSheetPropertyForm", "%1文字以下")
                               .arg(kMaxSheetNameLength)
                               .toStdString());
            return false;
        }
        generated();
        return true;
    }
    if (HasForbiddenSheetNameChar(name)) {
        if (!runSwitch) {
            Host.ShowError(invalid + "\r\n" +
                           Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "使用できない文字が含まれています.")) +
                           "\r\n" + Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "¥ /　:　*　?　\"　<　>　|")));
            return false;
        }
        generated();
        return true;
    }

    const bool addingSheet = Caption == AddSheetCaption();
    if (Book.ActiveSheet != nullptr && V.DescriptionCount < Book.ActiveSheet->DescriptionCount &&
        SheetIsActive()) {
        bool hasText = false;
        for (const TBoardSizeSetModel* frame :
             {&Book.PartsBoardSizeSetFrame, &Book.SourceBoardSizeSetFrame, &Book.StockBoardSizeSetFrame}) {
            const auto& cols = frame->DataItemColNum.colDescription;
            for (int j = V.DescriptionCount; j < Book.ActiveSheet->DescriptionCount && !hasText; ++j) {
                if (j < static_cast<int>(cols.size()) && cols[static_cast<std::size_t>(j)] >= 0) {
                    const int c = cols[static_cast<std::size_t>(j)];
                    hasText = frame->DataExistsColInRange(c, c);
                }
            }
            if (hasText) break;
        }
        if (hasText &&
            !Host.AskYesNo(Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "コメント欄の列を削除しますか？")) +
                           "\r\n" + Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "元に戻すことはできません."))))
            return false;
    }

    if (!addingSheet && Book.ActiveSheet != nullptr) {
        for (const TSheetTab& tab : Book.Tabs()) {
            if (tab.Sheet == Book.ActiveSheet && tab.Caption == name) {
                WriteReg();
                return true;
            }
        }
    }
    for (const TSheetTab& tab : Book.Tabs()) {
        if (Q(tab.Caption).compare(Q(name), Qt::CaseInsensitive) != 0) continue;
        if (!runSwitch) {
            Host.ShowError(invalid + "\r\n" +
                           Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "シート名が既存と重複しています.")));
            return false;
        }
        generated();
    }
    WriteReg();
    return true;
}

void TSheetPropertyModel::WriteReg() {
    TSettingsIniFile& ri = Book.RI;
    const auto wInt = [&ri](const std::string& section, const std::string& ident, int v) {
        ri.WriteInteger(Q(section), Q(ident), v);
    };
    const auto wStr = [&ri](const std::string& section, const std::string& ident, const std::string& v) {
        ri.WriteString(Q(section), Q(ident), Q(v));
    };
    const auto wBool = [&ri](const std::string& section, const std::string& ident, bool v) {
        ri.WriteBool(Q(section), Q(ident), v);
    };
    wInt(kOption, "Problem", V.ProblemIndex);
    wInt(kOption, "ConvergenceJudgmentTime", V.ConvergenceJudgmentTime);
    wInt(kOption, "RotateRadioGroup", V.RotateIndex);
    // A kerf of 0 is kept as typed: written empty it would read back as the built-in kerf.
    wStr(kOption, KerfKey(FLengthFormat, FPrecision), Trimmed(V.KerfSize));
    wInt(kOption, "LengthFormat", static_cast<int>(FLengthFormat));
    switch (FLengthFormat) {
    case ftDecimals:
        wInt(kOption, "Decimals", V.PrecisionIndex);
        break;
    case ftFeetDecimalInches:
        wStr(kOption, "InchDecimals",
             PrecisionToComboBoxItem(FPrecision, FLengthFormat, InvariantFormatSettings()));
        break;
    default:
        wStr(kOption, "Precision",
             PrecisionToComboBoxItem(FPrecision, FLengthFormat, InvariantFormatSettings()));
        break;
    }
    const std::string maxCut = Trimmed(V.MaxCutLength);
    wStr(kOption, MaxCutKey(FLengthFormat, FPrecision), maxCut == "0" ? std::string() : maxCut);
    wInt(kOption, "MaxTryCount", V.SearchPrecision2D ? 30000 : 3000);
    wInt(kOption, "MaxImprovementCount", V.SearchPrecision2D ? 10000 : 1000);
    wBool(kOption, "IntegratingPartsSameSize", V.SameSizePartsMerge);
    wInt(kOption, "SourcePriorityPoint", V.SmallSourcePriorityPoint);
    const std::string_view remnants =
        EnumToIdent(static_cast<TMethodOfLeavingRemnants>(V.PlacementRemnantsIndex));
    wStr(kOption, "MethodOfLeavingRemnants",
         remnants.empty() ? std::string("lrArea") : std::string(remnants));
    wStr(kOption, "Objective", V.MinimizeCost ? "MinimizeCost" : "MaximizeYield");
    wInt(kOption, "DescriptionCount", V.DescriptionCount);
    Book.SaveGridData(Book.ActiveSheet);
    const std::string format(EnumToIdent(FLengthFormat));
    const std::string trim1D = std::string("Option\\Trim1D") + format;
    const std::string trim2D = std::string("Option\\Trim2D") + format;
    wStr(trim1D, "Left", Trimmed(V.Trim1DLeft));
    wStr(trim1D, "Right", Trimmed(V.Trim1DRight));
    wStr(trim2D, "Top", Trimmed(V.Trim2DTop));
    wStr(trim2D, "Bottom", Trimmed(V.Trim2DBottom));
    wStr(trim2D, "Left", Trimmed(V.Trim2DLeft));
    wStr(trim2D, "Right", Trimmed(V.Trim2DRight));
    wBool(kOption, "MultipleRectPacking", V.MultiCandi);
    wInt(kOption, "PPYield", V.PPYield);
    wBool(kOption, "StradPointReducSearch", V.StradPointReducSearch);
    wBool(kEdge, "", V.EdgeProcessing);
    wStr(kEdge, "ProcessedPartLength", Trimmed(V.ProcessedPartLength));
    wStr(kEdge, "LengthsChangeAfterProcessing", Trimmed(V.LengthsChangeAfterProcessing));
    const double cost = ParseCost(V.ProcessingCost);
    V.ProcessingCost = FloatToStrGeneral(cost, GlobalFormatSettings());
    wStr(kEdge, "ProcessingCost", V.ProcessingCost);
}

void TSheetPropertyModel::ApplyToAllSheets(TSheetSetting setting, const std::string& label) {
    const bool lengthSetting =
        setting == TSheetSetting::KerfSize || setting == TSheetSetting::Trims1D ||
        setting == TSheetSetting::Trims2D || setting == TSheetSetting::ProcessedPartLength ||
        setting == TSheetSetting::LengthsChangeAfterProcessing || setting == TSheetSetting::MaxCutLength;
    const bool edge = V.EdgeProcessing;
    if (setting == TSheetSetting::EdgeProcessing && !edge) {
        // One question for every sheet that loses end processing; a refusal changes nothing.
        const bool anyOff = std::any_of(Book.Tabs().begin(), Book.Tabs().end(), [](const TSheetTab& t) {
            return t.Sheet != nullptr && t.Sheet->Options.LineMode && t.Sheet->Options.EdgeProcessing;
        });
        if (anyOff && !Host.AskOkCancel(EdgeProcessingOffQuestion())) return;
    }
    bool applied = false;
    std::vector<std::string> skipped;
    for (const TSheetTab& tab : Book.Tabs()) {
        PSheet sheet = tab.Sheet;
        if (sheet == nullptr) continue;
        TRectPackingOptions& o = sheet->Options;
        Book.RectPackingFreeSub(sheet);
        // Length texts mean something else in another length format.
        if (lengthSetting && o.LengthFormat != FLengthFormat) {
            skipped.push_back(tab.Caption);
            continue;
        }
        const auto parseOwn = [&o](const std::string& t, std::int32_t def, bool negativeOK) {
            return StrToLengthValueDefFmt(t, o.LengthFormat, o.Precision, def, GlobalFormatSettings(),
                                          negativeOK);
        };
        bool copied = true;
        switch (setting) {
        case TSheetSetting::ConvergenceJudgment:
            o.ConvergenceJudgmentTime = V.ConvergenceJudgmentTime;
            break;
        case TSheetSetting::KerfSize:
            sheet->StrKerfSize = Trimmed(V.KerfSize);
            o.KerfSize =
                Clamp(parseOwn(sheet->StrKerfSize, 0, false), 0, MaxKerfUnits(o.LengthFormat, o.Precision));
            break;
        case TSheetSetting::Objective:
            o.MinimizeCost = V.MinimizeCost;
            break;
        case TSheetSetting::SameSizePartsMerge:
            o.SameSizePartsMerge = V.SameSizePartsMerge;
            break;
        case TSheetSetting::SmallSourcePriority:
            o.SmallSourcePriorityPoint = V.SmallSourcePriorityPoint / 100.0;
            break;
        case TSheetSetting::Trims1D:
            copied = o.LineMode && (UpdateTrims(sheet), true);
            break;
        case TSheetSetting::Trims2D:
            copied = !o.LineMode && (UpdateTrims(sheet), true);
            break;
        case TSheetSetting::EdgeProcessing:
            copied = o.LineMode;
            if (copied && o.EdgeProcessing != edge) {
                if (sheet == Book.ActiveSheet) {
                    ApplyEdgeProcessingChange(sheet, true);
                } else {
                    // The stored lists follow the column sets of the new mode.
                    const auto remap = [&](std::vector<std::string>& text, TDataItemColNum& map, TMode mode) {
                        const TDataItemColNum newMap = DefaultColumnMap(mode, sheet->DescriptionCount);
                        RemapRowColumns(map, newMap, &text);
                        map = newMap;
                    };
                    remap(sheet->PartsGridData, sheet->PartsGridItemColNum,
                          edge ? modeOneSidedProcessing : modeLine);
                    remap(sheet->StocksGridData, sheet->StocksGridItemColNum,
                          edge ? modeOneSidedProcessingSource : modeLineSource);
                    remap(sheet->FirstUsageStocksGridData, sheet->FirstUsageStocksGridItemColNum,
                          edge ? modeOneSidedProcessingSource : modeLineSource);
                    o.EdgeProcessing = edge;
                }
            }
            break;
        case TSheetSetting::ProcessedPartLength:
            copied = o.LineMode && edge;
            if (copied) {
                sheet->StrProcessedPartLength = Trimmed(V.ProcessedPartLength);
                o.ProcessedPartLength = parseOwn(sheet->StrProcessedPartLength, 0, false);
            }
            break;
        case TSheetSetting::LengthsChangeAfterProcessing:
            copied = o.LineMode && edge;
            if (copied) {
                sheet->StrLengthsChangeAfterProcessing = Trimmed(V.LengthsChangeAfterProcessing);
                o.LengthsChangeAfterProcessing = parseOwn(sheet->StrLengthsChangeAfterProcessing, 0, true);
            }
            break;
        case TSheetSetting::ProcessingCost:
            copied = o.LineMode && edge;
            if (copied) o.ProcessingCost = ParseCost(V.ProcessingCost);
            break;
        case TSheetSetting::MaxCutLength:
            copied = !o.LineMode;
            if (copied) {
                sheet->StrMaxCutLength = Trimmed(V.MaxCutLength);
                o.MaxCutLength =
                    Clamp(parseOwn(sheet->StrMaxCutLength, kMaxCutLengthLimit, false), 1, kMaxCutLengthLimit);
            }
            break;
        case TSheetSetting::PlacementRemnants:
            copied = !o.LineMode;
            if (copied)
                o.MethodOfLeavingRemnants = static_cast<TMethodOfLeavingRemnants>(V.PlacementRemnantsIndex);
            break;
        case TSheetSetting::MultiCandi:
            copied = !o.LineMode;
            if (copied) sheet->MultipleRectPacking = V.MultiCandi;
            break;
        case TSheetSetting::PPYield:
            copied = !o.LineMode;
            if (copied) o.PPYield = V.PPYield / 100.0;
            break;
        case TSheetSetting::StradPointReducSearch:
            copied = !o.LineMode;
            if (copied) sheet->StradPointReducSearch = V.StradPointReducSearch;
            break;
        case TSheetSetting::SearchPrecision2D:
            copied = !o.LineMode;
            if (copied) {
                o.MaxTryCount = V.SearchPrecision2D ? 30000 : 3000;
                o.MaxImprovementCount = V.SearchPrecision2D ? 10000 : 1000;
            }
            break;
        }
        applied = applied || copied;
    }
    Book.SetEditedNoRectPackingFree(true);
    if (Book.ActiveSheet != nullptr) Host.SetBoardSizeSetFrameMode(Book.ActiveSheet);
    Host.RepaintLayoutView(false);
    if (!applied && skipped.empty()) return;
    std::string text = Tr(QT_TRANSLATE_NOOP("TSheetPropertyForm", "すべてのシートに適応しました.")) +
                       "\r\n[" + CleanControlLabel(label) + "]";
    if (!skipped.empty()) {
        std::string names;
        for (const std::string& n : skipped)
            names += (names.empty() ? "" : ", ") + n;
        text += "\r\n" + QCoreApplication::translate("TSheetPropertyForm",
                                                     "長さの形式が異なるシートは変更しません: %1")
                             .arg(Q(names))
                             .toStdString();
    }
    Host.ShowInformation(SheetPropertyTitle(), text);
}

} // namespace tvm
