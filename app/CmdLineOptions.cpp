#include "app/CmdLineOptions.h"

#include "engine/LengthValue.h"
#include "engine/NumberFormat.h"
#include "platform/CommandSwitches.h"
#include "sheets/Precision.h"
#include "sheets/Sheet.h"

#include <algorithm>
#include <array>

namespace tvm {

namespace {

constexpr int kRotationChoices = 3;
constexpr std::int32_t kMaxConvergenceTime = 99999;
constexpr double kMaxSmallSourcePriority = 99.0;

std::optional<std::int32_t> TextToInt(const QString& Text) {
    bool ok = false;
    const int v = Text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

bool SameText(const QString& A, const char* B) {
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

// Length formats and layout names are compared in their own letter case.
bool SameWord(const QString& A, const char* B) {
    return A == QLatin1String(B);
}

bool PrecisionFits(TLengthFormat Format, std::int32_t P, bool FractionalAllowed) {
    switch (Format) {
    case ftDecimals:
        return P >= 0 && P <= 2;
    case ftFeetDecimalInches:
        return P >= 1 && P <= 3;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        return FractionalAllowed && (P == 8 || P == 16 || P == 32 || P == 64 || P == 128);
    }
    return false;
}

std::optional<TLengthFormat> LengthFormatOf(const QString& Value) {
    if (SameWord(Value, "ftDecimals")) return ftDecimals;
    if (SameWord(Value, "ftFeetDecimalInches")) return ftFeetDecimalInches;
    if (SameWord(Value, "ftFractionalInches") || SameWord(Value, "ftFactionalInches"))
        return ftFractionalInches;
    if (SameWord(Value, "ftFeetFractionalInches")) return ftFeetFractionalInches;
    return std::nullopt;
}

std::optional<std::int32_t> PartsLayoutItem(const QString& Value, bool LineMode) {
    if (LineMode) {
        for (const char* left : {"Left", "LeftTop", "LeftBottom"})
            if (SameWord(Value, left)) return 0;
        for (const char* right : {"Right", "RightTop", "RightBottom"})
            if (SameWord(Value, right)) return 1;
        return std::nullopt;
    }
    static constexpr std::array<const char*, 4> items{"LeftTop", "LeftBottom", "RightTop", "RightBottom"};
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SameWord(Value, items[i])) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

} // namespace

std::optional<bool> TextToBool(const QString& Text) {
    const QString t = Text.trimmed();
    if (SameText(t, "True")) return true;
    if (SameText(t, "False")) return false;
    double v = 0;
    if (TryStrToFloat(t.toStdString(), v, GlobalFormatSettings())) return v != 0;
    return std::nullopt;
}

QString GetOptionStrOf(const TCommandLine& CmdLine, std::initializer_list<const char*> Names) {
    for (const char* name : Names) {
        const QString v = CmdLine.GetOptionStr(QString::fromLatin1(name));
        if (!v.isEmpty()) return v;
    }
    return {};
}

void ApplySheetOptions(const TCommandLine& CmdLine, TSheet& Sheet, const TCmdLineContext& Context,
                       TCmdLineProgramOptions& Program, const std::function<void(int)>& AddExitCode) {
    TRectPackingOptions& o = Sheet.Options;
    auto opt = [&CmdLine](const char* name) { return CmdLine.GetOptionStr(QString::fromLatin1(name)); };
    auto refuse = [&AddExitCode](int code) {
        if (AddExitCode) AddExitCode(code);
    };
    auto length = [&o](const QString& text, bool negativeOK) -> std::optional<std::int32_t> {
        std::int32_t v = 0;
        if (!TryStrToLengthValue(text.toStdString(), o.LengthFormat, o.Precision, v, negativeOK))
            return std::nullopt;
        return v;
    };

    // "/ThreadCount="
    if (const auto n = TextToInt(opt("/ThreadCount=")))
        Program.ThreadCount = std::min(*n, Context.LogicalProcessors);
    else
        Program.ThreadCount = -1;

    // "/Problem="
    if (const QString v = opt("/Problem="); !v.isEmpty()) {
        if (SameText(v, "1D"))
            o.LineMode = true;
        else if (SameText(v, "2D"))
            o.LineMode = false;
        else
            refuse(ecProblem);
    }

    // "/Objective="
    if (const QString v = opt("/Objective="); !v.isEmpty()) o.MinimizeCost = SameText(v, "MinimizeCost");

    // "/SwapXY="
    if (const QString v = opt("/SwapXY="); !v.isEmpty()) {
        if (const auto b = TextToBool(v)) Program.SwapXY = *b;
    }

    // "/LengthFormat="
    if (const QString v = opt("/LengthFormat="); !v.isEmpty()) {
        if (const auto f = LengthFormatOf(v))
            o.LengthFormat = *f;
        else
            refuse(ecLengthFormat);
    } else if (Context.LangExt == QLatin1String("JPN") && CmdLine.HasSwitch(SwitchRun)) {
        o.LengthFormat = ftDecimals;
    }

    // "/Precision=", judged against the format now in force
    if (const QString v = opt("/Precision="); !v.isEmpty()) {
        const auto p = TextToInt(v);
        if (p && PrecisionFits(o.LengthFormat, *p, true))
            o.Precision = *p;
        else
            refuse(ecPrecision);
    }

    // "/D=": decimal formats only
    if (const QString v = opt("/D="); !v.isEmpty()) {
        const auto p = TextToInt(v);
        if (p && PrecisionFits(o.LengthFormat, *p, false))
            o.Precision = *p;
        else
            refuse(ecPrecisionD);
    }

    // "/R=" | "/PartsRotation="
    if (const QString v = GetOptionStrOf(CmdLine, {"/R=", "/PartsRotation="}); !v.isEmpty()) {
        const auto r = TextToInt(v);
        if (r && *r >= 0 && *r < kRotationChoices)
            Sheet.RotateRadioGroupIndex = *r;
        else
            refuse(ecRotation);
    }

    // "/K=" | "/SawKerfSize="
    if (const QString v = GetOptionStrOf(CmdLine, {"/K=", "/SawKerfSize="}); !v.isEmpty()) {
        const auto k = length(v, false);
        if (k && *k <= MaxKerfUnits(o.LengthFormat, o.Precision)) {
            Sheet.StrKerfSize = v.toStdString();
            o.KerfSize = *k;
        } else {
            refuse(ecKerf);
        }
    }

    // "/ConvergenceJudgmentTime="
    if (const QString v = opt("/ConvergenceJudgmentTime="); !v.isEmpty()) {
        const auto t = TextToInt(v);
        if (t && *t >= 0 && *t <= kMaxConvergenceTime)
            o.ConvergenceJudgmentTime = *t;
        else
            refuse(ecConvergenceTime);
    }

    // "/CutTableLength=" | "/MaxCutLength="
    if (const QString v = GetOptionStrOf(CmdLine, {"/CutTableLength=", "/MaxCutLength="}); !v.isEmpty()) {
        const auto m = length(v, false);
        if (m && *m >= 1 && *m <= NoCutLengthLimit) {
            o.MaxCutLength = *m;
            Sheet.StrMaxCutLength = *m == NoCutLengthLimit ? std::string() : v.toStdString();
        } else {
            refuse(ecMaxCutLength);
        }
    }

    // "/SmallSourcePriorityPoint="
    if (const QString v = opt("/SmallSourcePriorityPoint="); !v.isEmpty()) {
        double d = 0;
        if (TryStrToFloat(v.trimmed().toStdString(), d, GlobalFormatSettings()) && d >= 0 &&
            d <= kMaxSmallSourcePriority)
            o.SmallSourcePriorityPoint = d / 100.0;
        else
            refuse(ecSmallSourcePriority);
    }

    // "/SameSizePartsMerge="
    if (const QString v = opt("/SameSizePartsMerge="); !v.isEmpty()) {
        if (const auto b = TextToBool(v)) o.SameSizePartsMerge = *b;
    }

    // "/PartsLayout="
    if (const QString v = opt("/PartsLayout="); !v.isEmpty()) {
        if (const auto item = PartsLayoutItem(v, o.LineMode)) {
            if (o.LineMode)
                Program.PartsAlignment1D = *item;
            else
                Program.PartsAlignment2D = *item;
        } else {
            refuse(ecPartsLayout);
        }
    }

    // "/PlacementRemnants1D="
    if (const QString v = opt("/PlacementRemnants1D="); !v.isEmpty()) {
        if (const auto p = IdentToEnum<TPlacementRemnants1D>(v.toStdString(), true))
            Program.PlacementRemnants1D = *p == lrRemnants;
        else
            refuse(ecPlacementRemnants);
    }

    // "/Material=" | "/SheetName1=", "/Thickness=" | "/SheetName2="
    {
        const QString n1 = GetOptionStrOf(CmdLine, {"/Material=", "/SheetName1="});
        Sheet.Name1 = n1.isEmpty() ? Context.DefaultName1 : n1.toStdString();
        Sheet.Name2 = GetOptionStrOf(CmdLine, {"/Thickness=", "/SheetName2="}).toStdString();
    }

    // Trims.
    auto trim = [&](const char* name, std::string& text, std::int32_t& value) {
        const QString v = opt(name);
        if (v.isEmpty()) return;
        text = v.toStdString();
        value = length(v, false).value_or(0);
    };
    trim("/LeftTrimSize=", Sheet.StrLeftTrimSize, o.LeftTrimSize);
    trim("/RightTrimSize=", Sheet.StrRightTrimSize, o.RightTrimSize);
    if (o.LineMode) {
        Sheet.StrTopTrimSize.clear();
        Sheet.StrBottomTrimSize.clear();
        o.TopTrimSize = 0;
        o.BottomTrimSize = 0;
    } else {
        trim("/TopTrimSize=", Sheet.StrTopTrimSize, o.TopTrimSize);
        trim("/BottomTrimSize=", Sheet.StrBottomTrimSize, o.BottomTrimSize);
    }

    // End processing: absent values come from the store.
    {
        QString v = opt("/EdgeProcessing=");
        if (v.isEmpty())
            v = Context.DefaultEdgeProcessing.isEmpty() ? QStringLiteral("False")
                                                        : Context.DefaultEdgeProcessing;
        if (const auto b = TextToBool(v)) o.EdgeProcessing = *b;
    }
    {
        QString v = opt("/ProcessedPartLength=");
        if (v.isEmpty()) v = Context.DefaultProcessedPartLength;
        Sheet.StrProcessedPartLength = v.toStdString();
        o.ProcessedPartLength = length(v, false).value_or(0);
    }
    {
        QString v = opt("/LengthsChangeAfterProcessing=");
        if (v.isEmpty()) v = Context.DefaultLengthsChangeAfterProcessing;
        Sheet.StrLengthsChangeAfterProcessing = v.toStdString();
        o.LengthsChangeAfterProcessing = length(v, true).value_or(0);
    }
    {
        QString v = opt("/ProcessingCost=");
        if (v.isEmpty()) v = Context.DefaultProcessingCost;
        double d = 0;
        o.ProcessingCost = TryStrToFloat(v.trimmed().toStdString(), d, GlobalFormatSettings()) ? d : 0.0;
    }

    // "/ShowPanelNumberCheckBox="
    if (const QString v = opt("/ShowPanelNumberCheckBox="); !v.isEmpty())
        Program.ShowPanelNumber = v == QLatin1String("1") || SameText(v, "TRUE");
}

} // namespace tvm
