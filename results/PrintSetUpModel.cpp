#include "results/PrintSetUpModel.h"

#include "platform/FontStyleText.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace tvm {

namespace {

const QString Print = QStringLiteral("Print");
const QString PrintFont = QStringLiteral("Print\\Font");
const QString PrintHeaderFooter = QStringLiteral("Print\\HeaderFooter");

constexpr double MmPerInch = 25.4;

struct TLengthKeys {
    const char* Float; // millimetres
    const char* Older; // whole millimetres, read only when the float value is absent
};
constexpr std::array<TLengthKeys, kPrintLengthCount> LengthKeys = {{
    {"TopMarginF", "TopMargin"},
    {"BottomMarginF", "BottomMargin"},
    {"LeftMarginF", "LeftMargin"},
    {"RightMarginF", "RightMargin"},
    {"BetweenColumnF", "BetweenColumn"},
}};

QString Key(const char* name) {
    return QString::fromLatin1(name);
}

double RoundTo(double value, int decimals) {
    const double f = std::pow(10.0, decimals);
    return std::round(value * f) / f;
}

} // namespace

std::optional<TPrintMarginLimits> MarginLimitsFromDevice(const TPrinterDeviceCaps& c) {
    if (c.LogPixelsX <= 0 || c.LogPixelsY <= 0) return std::nullopt;
    const double mmX = MmPerInch / c.LogPixelsX;
    const double mmY = MmPerInch / c.LogPixelsY;
    TPrintMarginLimits l;
    l.MinLeft = c.PhysicalOffsetX * mmX;
    l.MinTop = c.PhysicalOffsetY * mmY;
    l.MinRight = (c.PhysicalWidth - c.HorzRes - c.PhysicalOffsetX) * mmX;
    l.MinBottom = (c.PhysicalHeight - c.VertRes - c.PhysicalOffsetY) * mmY;
    l.MaxLeftRight = c.PhysicalWidth * mmX / 3 - l.MinLeft - l.MinRight;
    l.MaxTopBottom = c.PhysicalHeight * mmY / 3 - l.MinTop - l.MinBottom;
    return l;
}

const QStringList& PrintNumberFormatItems() {
    static const QStringList items = {
        QStringLiteral("0,.##"),
        QStringLiteral("0,.00"),
        QStringLiteral("0,"),
        QStringLiteral("0,.00"),
        QStringLiteral("0.###############"),
        QStringLiteral("0,.###############"),
        QStringLiteral("#.##"),
        QStringLiteral("#,##0.00"),
        QStringLiteral("#,##0.00;(#,##0.00)"),
        QStringLiteral("#,##0.00;;Zero"),
        QStringLiteral("0.000E+00"),
        QStringLiteral("#.###E-0"),
    };
    return items;
}

std::int32_t DefaultPrintUnit() {
    const QLocale l = QLocale::system();
    return l.language() == QLocale::English && l.territory() == QLocale::UnitedStates ? 1 : 0;
}

TPrintSetUpModel::TPrintSetUpModel(const QString& FontName) {
    Font.Name = FontName;
    for (TPrintSpin& s : Lengths)
        s.Value = s.Mm = DefaultLengthMm;
    PrintColNum = ColumnOrder.ColumnOrderToColNum();
}

void TPrintSetUpModel::SetLength(TPrintLength Which, double Value) {
    if (!std::isfinite(Value)) return;
    SetLengthMm(Which, RoundTo(Value, Lengths[Which].Decimals) * MmPerUnit());
}

void TPrintSetUpModel::SetLengthMm(TPrintLength Which, double Mm) {
    TPrintSpin& s = Lengths[Which];
    if (!std::isfinite(Mm)) return;
    const double f = MmPerUnit();
    const double max = std::max(s.Min, s.Max);
    s.Mm = std::clamp(Mm, s.Min * f, max * f);
    s.Value = std::clamp(RoundTo(s.Mm / f, s.Decimals), s.Min, max);
}

double TPrintSetUpModel::LengthMm(TPrintLength Which) const {
    return Lengths[Which].Mm;
}

void TPrintSetUpModel::SetColumnNumber(std::int32_t Value) {
    ColumnNumber = std::clamp(Value, ColumnNumberMin, ColumnNumberMax);
}

void TPrintSetUpModel::SetFigureSpacing(std::int32_t Value) {
    FigureSpacing = std::clamp(Value, FigureSpacingMin, FigureSpacingMax);
}

void TPrintSetUpModel::SetListPartsInFigure1D(std::int32_t Index) {
    ListPartsInFigure1D = Index >= 0 && Index < ListPartsInFigure1DItems ? Index : -1;
}

void TPrintSetUpModel::SetListPartsInFigure2D(std::int32_t Index) {
    ListPartsInFigure2D = Index >= 0 && Index < ListPartsInFigure2DItems ? Index : -1;
}

void TPrintSetUpModel::SetDecimals(int Decimals, double Increment) {
    for (TPrintSpin& s : Lengths) {
        s.Decimals = Decimals;
        s.Increment = Increment;
    }
}

void TPrintSetUpModel::ReadReg(TSettingsIniFile& RI, bool DebugMode) {
    RI.UpdateFile();

    const std::int32_t unit = RI.ReadInteger(Print, Key("Unit"), DefaultPrintUnit());
    // The limits in force move to the stored unit with the values.
    const double before = MmPerUnit();
    Unit = unit == 1 ? 1 : 0;
    for (TPrintSpin& s : Lengths) {
        s.Min *= before / MmPerUnit();
        s.Max *= before / MmPerUnit();
    }
    if (Unit == 1)
        SetDecimals(2, 0.1);
    else
        SetDecimals(1, 1);

    UnitCostFormat = RI.ReadString(Print, Key("UnitCostFormat"), QStringLiteral("0,.##"));
    Font.Name = RI.ReadString(PrintFont, Key("Name"), Font.Name);
    // A size of 0 or less lays out no text: the default stands.
    const std::int32_t size = RI.ReadInteger(PrintFont, Key("Size"), 10);
    Font.Size = size > 0 ? size : 10;
    Font.Color = RI.ReadInteger(PrintFont, Key("Color"), 0);
    Font.Charset = RI.ReadInteger(PrintFont, Key("Charset"), 1);
    SetListPartsInFigure1D(RI.ReadInteger(Print, Key("ListPartsInFigure1D"), 2));
    SetListPartsInFigure2D(RI.ReadInteger(Print, Key("ListPartsInFigure2D"), 2));
    Font.Style = TextToFontStyles(RI.ReadString(PrintFont, Key("Style"), QStringLiteral("[]"))).value_or(0);
    HL = RI.ReadString(PrintHeaderFooter, Key("HL"), QString());
    HC = RI.ReadString(PrintHeaderFooter, Key("HC"), QString());
    HR = RI.ReadString(PrintHeaderFooter, Key("HR"), QString());
    FL = RI.ReadString(PrintHeaderFooter, Key("FL"), QString());
    FC = RI.ReadString(PrintHeaderFooter, Key("FC"), QStringLiteral("&p/&P"));
    FR = RI.ReadString(PrintHeaderFooter, Key("FR"), QString());
    SetColumnNumber(RI.ReadInteger(Print, Key("ColumnNumber"), 1));

    for (int i = 0; i < kPrintLengthCount; ++i) {
        double mm = RI.ReadFloat(Print, Key(LengthKeys[i].Float), -1);
        if (!(mm >= 0)) mm = RI.ReadInteger(Print, Key(LengthKeys[i].Older), 13);
        SetLengthMm(static_cast<TPrintLength>(i), mm);
    }

    FixedRatio = RI.ReadBool(Print, Key("FixedRatio"), false);
    SourceListPrint = RI.ReadBool(Print, Key("SourceListPrint"), true);
    PartsListPrint = RI.ReadBool(Print, Key("PartsListPrint"), true);
    MemoPrint = RI.ReadBool(Print, Key("MemoPrint"), false);
    UnitDivYieldCheck = RI.ReadBool(Print, Key("UnitDivYieldCheck"), false);
    BoardListSort = RI.ReadBool(Print, Key("BoardListSort"), false);
    PrintSizeRemnantes = RI.ReadBool(Print, Key("PrintSizeRemnantes"), false);
    SetFigureSpacing(RI.ReadInteger(Print, Key("Figure-to-FigureSpacing"), 2));
    InsQtyFigureInPartsList = DebugMode && RI.ReadBool(Print, Key("InsQtyFigureInPartsList"), false);
    DiagonalDimensionFormat = RI.ReadString(Print, Key("DiagonalDimensionsFormat"), QStringLiteral("0,.##"));
    InsertAColumnBreakInThePartsList = RI.ReadBool(Print, Key("InsertAColumnBreakInThePartsList"), false);

    const QString order = RI.ReadString(Print, Key("ColumnOrder"), DefaultColumnOrderText());
    if (!ColumnOrder.LoadColumnOrder(order)) {
        RI.WriteString(Print, Key("ColumnOrder"), DefaultColumnOrderText());
        ColumnOrder.LoadColumnOrder(DefaultColumnOrderText());
    }
    PrintColNum = ColumnOrder.ColumnOrderToColNum();
    WordwrapDescription = RI.ReadBool(Print, Key("WordwrapDescription"), true);
}

void TPrintSetUpModel::WriteReg(TSettingsIniFile& RI) const {
    // One save of the store for all the values below.
    const TSettingsBatch batch(RI);
    RI.WriteString(PrintFont, Key("Name"), Font.Name);
    RI.WriteInteger(PrintFont, Key("Size"), Font.Size);
    RI.WriteInteger(PrintFont, Key("Color"), Font.Color);
    RI.WriteInteger(PrintFont, Key("Charset"), Font.Charset & 0xFF);
    RI.WriteString(PrintFont, Key("Style"), FontStylesToText(Font.Style));
    RI.WriteInteger(Print, Key("ColumnNumber"), ColumnNumber);
    RI.WriteInteger(Print, Key("Unit"), Unit);
    for (int i = 0; i < kPrintLengthCount; ++i)
        RI.WriteFloat(Print, Key(LengthKeys[i].Float), LengthMm(static_cast<TPrintLength>(i)));
    RI.WriteBool(Print, Key("FixedRatio"), FixedRatio);
    RI.WriteBool(Print, Key("SourceListPrint"), SourceListPrint);
    RI.WriteBool(Print, Key("PartsListPrint"), PartsListPrint);
    RI.WriteBool(Print, Key("MemoPrint"), MemoPrint);
    RI.WriteBool(Print, Key("UnitDivYieldCheck"), UnitDivYieldCheck);
    RI.WriteBool(Print, Key("BoardListSort"), BoardListSort);
    RI.WriteBool(Print, Key("WordwrapDescription"), WordwrapDescription);
    RI.WriteBool(Print, Key("PrintSizeRemnantes"), PrintSizeRemnantes);
    RI.WriteBool(Print, Key("InsertAColumnBreakInThePartsList"), InsertAColumnBreakInThePartsList);
    RI.WriteBool(Print, Key("InsQtyFigureInPartsList"), InsQtyFigureInPartsList);
    RI.WriteString(Print, Key("UnitCostFormat"), UnitCostFormat);
    RI.WriteString(Print, Key("DiagonalDimensionsFormat"), DiagonalDimensionFormat);
    RI.WriteInteger(Print, Key("ListPartsInFigure1D"), ListPartsInFigure1D);
    RI.WriteInteger(Print, Key("ListPartsInFigure2D"), ListPartsInFigure2D);
    RI.WriteInteger(Print, Key("Figure-to-FigureSpacing"), FigureSpacing);
    RI.WriteString(Print, Key("ColumnOrder"), ColumnOrder.ColumnOrderText());
    RI.WriteString(PrintHeaderFooter, Key("HL"), HL);
    RI.WriteString(PrintHeaderFooter, Key("HC"), HC);
    RI.WriteString(PrintHeaderFooter, Key("HR"), HR);
    RI.WriteString(PrintHeaderFooter, Key("FL"), FL);
    RI.WriteString(PrintHeaderFooter, Key("FC"), FC);
    RI.WriteString(PrintHeaderFooter, Key("FR"), FR);
    RI.UpdateFile();
}

bool TPrintSetUpModel::ApplyUnit(std::int32_t NewUnit, bool PrinterInstalled,
                                 const std::optional<TPrintMarginLimits>& Limits) {
    if (PrinterInstalled && !Limits) return false;
    Unit = NewUnit == 1 ? 1 : 0;
    if (Unit == 1)
        SetDecimals(2, 0.1);
    else
        SetDecimals(1, 1);
    // The limits are set in the new unit before any value is kept within them, and the values
    // follow from the exact millimetres, so no value is clamped by a limit of the other unit.
    if (PrinterInstalled) {
        const TPrintMarginLimits& l = *Limits;
        const double f = MmPerUnit();
        const auto limit = [&](TPrintLength which, double minMm, double maxMm) {
            Lengths[which].Min = minMm / f;
            Lengths[which].Max = maxMm / f;
        };
        limit(plLeftMargin, l.MinLeft, l.MaxLeftRight);
        limit(plTopMargin, l.MinTop, l.MaxTopBottom);
        limit(plRightMargin, l.MinRight, l.MaxLeftRight);
        limit(plBottomMargin, l.MinBottom, l.MaxTopBottom);
        limit(plBetweenColumn, 0, l.MaxLeftRight);
    }
    for (int i = 0; i < kPrintLengthCount; ++i)
        SetLengthMm(static_cast<TPrintLength>(i), Lengths[i].Mm);
    return true;
}

void TPrintSetUpModel::ChangeUnit(std::int32_t NewUnit) {
    const std::int32_t unit = NewUnit == 1 ? 1 : 0;
    if (unit == Unit) return;
    const double f = unit == 1 ? 1 / MmPerInch : MmPerInch;
    for (TPrintSpin& s : Lengths) {
        s.Value *= f;
        s.Min *= f;
        if (s.Max < 1e9) s.Max *= f;
    }
    Unit = unit;
    if (Unit == 1)
        SetDecimals(2, 0.1);
    else
        SetDecimals(1, 1);
    for (int i = 0; i < kPrintLengthCount; ++i)
        SetLength(static_cast<TPrintLength>(i), Lengths[i].Value);
}

QString TPrintSetUpModel::Problem() const {
    for (const TPrintSpin& s : Lengths)
        if (!(s.Value >= 0))
            return QCoreApplication::translate("PrintSetUp", "余白と段組みの間隔は0以上にしてください.");
    if (ColumnNumber < ColumnNumberMin || ColumnNumber > ColumnNumberMax)
        return QCoreApplication::translate("PrintSetUp", "段組みの組数は1から4にしてください.");
    if (Font.Size <= 0)
        return QCoreApplication::translate("PrintSetUp", "印刷フォントのサイズは1以上にしてください.");
    return {};
}

} // namespace tvm
