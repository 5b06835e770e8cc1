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

std::optional<std::int32_t> TextToInt(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

bool SameText(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Length formats and layout names are compared in their own letter case.
bool SameWord(const QString& a, const char* b) {
    return a == QLatin1String(b);
}

bool PrecisionFits(TLengthFormat format, std::int32_t p, bool fractionalAllowed) {
    switch (format) {
    case ftDecimals:
        return p >= 0 && p <= 2;
    case ftFeetDecimalInches:
        return p >= 1 && p <= 3;
    case ftFractionalInches:
    case ftFeetFractionalInches:
        return fractionalAllowed && (p == 8 || p == 16 || p == 32 || p == 64 || p == 128);
    }
    return false;
}

std::optional<TLengthFormat> LengthFormatOf(const QString& value) {
    if (SameWord(value, "ftDecimals")) return ftDecimals;
    if (SameWord(value, "ftFeetDecimalInches")) return ftFeetDecimalInches;
    if (SameWord(value, "ftFractionalInches") || SameWord(value, "ftFactionalInches"))
        return ftFractionalInches;
    if (SameWord(value, "ftFeetFractionalInches")) return ftFeetFractionalInches;
    return std::nullopt;
}

std::optional<std::int32_t> PartsLayoutItem(const QString& value, bool lineMode) {
    if (lineMode) {
        for (const char* left : {"Left", "LeftTop", "LeftBottom"})
            if (SameWord(value, left)) return 0;
        for (const char* right : {"Right", "RightTop", "RightBottom"})
            if (SameWord(value, right)) return 1;
        return std::nullopt;
    }
    static constexpr std::array<const char*, 4> items{"LeftTop", "LeftBottom", "RightTop", "RightBottom"};
    for (std::size_t i = 0; i < items.size(); ++i)
        if (SameWord(value, items[i])) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

} // namespace

std::optional<bool> TextToBool(const QString& text) {
    const QString t = text.trimmed();
    if (SameText(t, "True")) return true;
    if (SameText(t, "False")) return false;
    double v = 0;
    if (TryStrToFloat(t.toStdString(), v, GlobalFormatSettings())) return v != 0;
    return std::nullopt;
}

QString GetOptionStrOf(const TCommandLine& cmdLine, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString v = cmdLine.GetOptionStr(QString::fromLatin1(name));
        if (!v.isEmpty()) return v;
    }
    return {};
}

void ApplySheetOptions(const TCommandLine& cmdLine, TSheet& sheet, const TCmdLineContext& context,
                       TCmdLineProgramOptions& program, const std::function<void(int)>& addExitCode) {
    TRectPackingOptions& o = sheet.Options;
    auto opt = [&cmdLine](const char* name) { return cmdLine.GetOptionStr(QString::fromLatin1(name)); };
    auto refuse = [&addExitCode](int code) {
        if (addExitCode) addExitCode(code);
    };
    auto length = [&o](const QString& text, bool negativeOK) -> std::optional<std::int32_t> {
        std::int32_t v = 0;
        if (!TryStrToLengthValue(text.toStdString(), o.LengthFormat, o.Precision, v, negativeOK))
            return std::nullopt;
        return v;
    };

    // "/ThreadCount="
    if (const auto n = TextToInt(opt("/ThreadCount=")))
        program.ThreadCount = std::min(*n, context.LogicalProcessors);
    else
        program.ThreadCount = -1;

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
        if (const auto b = TextToBool(v)) program.SwapXY = *b;
    }

    // "/LengthFormat="
    if (const QString v = opt("/LengthFormat="); !v.isEmpty()) {
        if (const auto f = LengthFormatOf(v))
            o.LengthFormat = *f;
        else
            refuse(ecLengthFormat);
    } else if (context.LangExt == QLatin1String("JPN") && cmdLine.HasSwitch(SwitchRun)) {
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
    if (const QString v = GetOptionStrOf(cmdLine, {"/R=", "/PartsRotation="}); !v.isEmpty()) {
        const auto r = TextToInt(v);
        if (r && *r >= 0 && *r < kRotationChoices)
            sheet.RotateRadioGroupIndex = *r;
        else
            refuse(ecRotation);
    }

    // "/K=" | "/SawKerfSize="
    if (const QString v = GetOptionStrOf(cmdLine, {"/K=", "/SawKerfSize="}); !v.isEmpty()) {
        const auto k = length(v, false);
        if (k && *k <= MaxKerfUnits(o.LengthFormat, o.Precision)) {
            sheet.StrKerfSize = v.toStdString();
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
    if (const QString v = GetOptionStrOf(cmdLine, {"/CutTableLength=", "/MaxCutLength="}); !v.isEmpty()) {
        const auto m = length(v, false);
        if (m && *m >= 1 && *m <= NoCutLengthLimit) {
            o.MaxCutLength = *m;
            sheet.StrMaxCutLength = *m == NoCutLengthLimit ? std::string() : v.toStdString();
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
                program.PartsAlignment1D = *item;
            else
                program.PartsAlignment2D = *item;
        } else {
            refuse(ecPartsLayout);
        }
    }

    // "/PlacementRemnants1D="
    if (const QString v = opt("/PlacementRemnants1D="); !v.isEmpty()) {
        if (const auto p = IdentToEnum<TPlacementRemnants1D>(v.toStdString(), true))
            program.PlacementRemnants1D = *p == lrRemnants;
        else
            refuse(ecPlacementRemnants);
    }

    // "/Material=" | "/SheetName1=", "/Thickness=" | "/SheetName2="
    {
        const QString n1 = GetOptionStrOf(cmdLine, {"/Material=", "/SheetName1="});
        sheet.Name1 = n1.isEmpty() ? context.DefaultName1 : n1.toStdString();
        sheet.Name2 = GetOptionStrOf(cmdLine, {"/Thickness=", "/SheetName2="}).toStdString();
    }

    // Trims.
    auto trim = [&](const char* name, std::string& text, std::int32_t& value) {
        const QString v = opt(name);
        if (v.isEmpty()) return;
        text = v.toStdString();
        value = length(v, false).value_or(0);
    };
    trim("/LeftTrimSize=", sheet.StrLeftTrimSize, o.LeftTrimSize);
    trim("/RightTrimSize=", sheet.StrRightTrimSize, o.RightTrimSize);
    if (o.LineMode) {
        sheet.StrTopTrimSize.clear();
        sheet.StrBottomTrimSize.clear();
        o.TopTrimSize = 0;
        o.BottomTrimSize = 0;
    } else {
        trim("/TopTrimSize=", sheet.StrTopTrimSize, o.TopTrimSize);
        trim("/BottomTrimSize=", sheet.StrBottomTrimSize, o.BottomTrimSize);
    }

    // End processing: absent values come from the store.
    {
        QString v = opt("/EdgeProcessing=");
        if (v.isEmpty())
            v = context.DefaultEdgeProcessing.isEmpty() ? QStringLiteral("False")
                                                        : context.DefaultEdgeProcessing;
        if (const auto b = TextToBool(v)) o.EdgeProcessing = *b;
    }
    {
        QString v = opt("/ProcessedPartLength=");
        if (v.isEmpty()) v = context.DefaultProcessedPartLength;
        sheet.StrProcessedPartLength = v.toStdString();
        o.ProcessedPartLength = length(v, false).value_or(0);
    }
    {
        QString v = opt("/LengthsChangeAfterProcessing=");
        if (v.isEmpty()) v = context.DefaultLengthsChangeAfterProcessing;
        sheet.StrLengthsChangeAfterProcessing = v.toStdString();
        o.LengthsChangeAfterProcessing = length(v, true).value_or(0);
    }
    {
        QString v = opt("/ProcessingCost=");
        if (v.isEmpty()) v = context.DefaultProcessingCost;
        double d = 0;
        o.ProcessingCost = TryStrToFloat(v.trimmed().toStdString(), d, GlobalFormatSettings()) ? d : 0.0;
    }

    // "/ShowPanelNumberCheckBox="
    if (const QString v = opt("/ShowPanelNumberCheckBox="); !v.isEmpty())
        program.ShowPanelNumber = v == QLatin1String("1") || SameText(v, "TRUE");
}

} // namespace tvm
