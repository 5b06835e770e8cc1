/*
 * Keeps the page setup as plain values and moves them to and from the store. Each length is held
 * twice: Mm is the exact length in millimetres, Value the rounded figure in the current unit (1
 * for inches, 0 for millimetres), and Min and Max are in that unit too. SetLengthMm sets both
 * together and keeps them within the limits, so reading, edits and unit changes all end there.
 * ReadReg takes the unit first, since limits and rounding depend on it; ApplyUnit then brings in a
 * printer's limits. WriteReg stores millimetres whatever the unit.
 */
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
// The index is cast to TPrintLength, so the order here must follow that enumeration.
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
    // What the printable width and the left offset leave of the paper is the right border. With
    // 4960 pixels of paper, 4760 printable and an offset of 100 at 600 per inch, left and right
    // are each 100 pixels, or 4.23 mm.
    l.MinRight = (c.PhysicalWidth - c.HorzRes - c.PhysicalOffsetX) * mmX;
    l.MinBottom = (c.PhysicalHeight - c.VertRes - c.PhysicalOffsetY) * mmY;
    // A third of the paper less both borders: with the figures above, 209.97 / 3 - 4.23 - 4.23
    // gives about 61.5 mm.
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

TPrintSetUpModel::TPrintSetUpModel(const QString& fontName) {
    Font.Name = fontName;
    for (TPrintSpin& s : Lengths)
        s.Value = s.Mm = DefaultLengthMm;
    PrintColNum = ColumnOrder.ColumnOrderToColNum();
}

void TPrintSetUpModel::SetLength(TPrintLength which, double value) {
    if (!std::isfinite(value)) return;
    // Rounds in the current unit before converting: with two decimals, 0.512 inches becomes 0.51
    // and is held as 12.954 mm.
    SetLengthMm(which, RoundTo(value, Lengths[which].Decimals) * MmPerUnit());
}

void TPrintSetUpModel::SetLengthMm(TPrintLength which, double mm) {
    TPrintSpin& s = Lengths[which];
    // A NaN or infinite length leaves the old one standing; NaN would otherwise pass through the
    // clamping.
    if (!std::isfinite(mm)) return;
    const double f = MmPerUnit();
    // std::clamp needs a lower bound that is not above the upper one. Wide borders on a small
    // paper can give a Max below Min, and then Min wins.
    const double max = std::max(s.Min, s.Max);
    s.Mm = std::clamp(mm, s.Min * f, max * f);
    // Rounding can step over a limit, so the shown value is clamped again: with Min 4.23 and one
    // decimal, 4.23 rounds to 4.2 and is put back to 4.23. Mm keeps its precision: 13 mm shows as
    // 0.51 inches while Mm stays 13.
    s.Value = std::clamp(RoundTo(s.Mm / f, s.Decimals), s.Min, max);
}

double TPrintSetUpModel::LengthMm(TPrintLength which) const {
    return Lengths[which].Mm;
}

void TPrintSetUpModel::SetColumnNumber(std::int32_t value) {
    ColumnNumber = std::clamp(value, ColumnNumberMin, ColumnNumberMax);
}

void TPrintSetUpModel::SetFigureSpacing(std::int32_t value) {
    FigureSpacing = std::clamp(value, FigureSpacingMin, FigureSpacingMax);
}

void TPrintSetUpModel::SetListPartsInFigure1D(std::int32_t index) {
    // An index outside the list becomes -1 instead of the nearest item, unlike the clamped numbers
    // above.
    ListPartsInFigure1D = index >= 0 && index < ListPartsInFigure1DItems ? index : -1;
}

void TPrintSetUpModel::SetListPartsInFigure2D(std::int32_t index) {
    ListPartsInFigure2D = index >= 0 && index < ListPartsInFigure2DItems ? index : -1;
}

void TPrintSetUpModel::SetDecimals(int decimals, double increment) {
    for (TPrintSpin& s : Lengths) {
        s.Decimals = decimals;
        s.Increment = increment;
    }
}

void TPrintSetUpModel::ReadReg(TSettingsIniFile& ri, bool debugMode) {
    ri.UpdateFile();

    const std::int32_t unit = ri.ReadInteger(Print, Key("Unit"), DefaultPrintUnit());
    // The limits in force move to the stored unit with the values.
    const double before = MmPerUnit();
    Unit = unit == 1 ? 1 : 0;
    for (TPrintSpin& s : Lengths) {
        // From millimetres to inches the factor is 1 / 25.4, so a minimum of 4.23 becomes 0.167.
        // SetLengthMm below needs the limits in the unit now in force.
        s.Min *= before / MmPerUnit();
        s.Max *= before / MmPerUnit();
    }
    if (Unit == 1)
        SetDecimals(2, 0.1);
    else
        SetDecimals(1, 1);

    UnitCostFormat = ri.ReadString(Print, Key("UnitCostFormat"), QStringLiteral("0,.##"));
    Font.Name = ri.ReadString(PrintFont, Key("Name"), Font.Name);
    // A size of 0 or less lays out no text: the default stands.
    const std::int32_t size = ri.ReadInteger(PrintFont, Key("Size"), 10);
    Font.Size = size > 0 ? size : 10;
    Font.Color = ri.ReadInteger(PrintFont, Key("Color"), 0);
    Font.Charset = ri.ReadInteger(PrintFont, Key("Charset"), 1);
    SetListPartsInFigure1D(ri.ReadInteger(Print, Key("ListPartsInFigure1D"), 2));
    SetListPartsInFigure2D(ri.ReadInteger(Print, Key("ListPartsInFigure2D"), 2));
    Font.Style = TextToFontStyles(ri.ReadString(PrintFont, Key("Style"), QStringLiteral("[]"))).value_or(0);
    HL = ri.ReadString(PrintHeaderFooter, Key("HL"), QString());
    HC = ri.ReadString(PrintHeaderFooter, Key("HC"), QString());
    HR = ri.ReadString(PrintHeaderFooter, Key("HR"), QString());
    FL = ri.ReadString(PrintHeaderFooter, Key("FL"), QString());
    FC = ri.ReadString(PrintHeaderFooter, Key("FC"), QStringLiteral("&p/&P"));
    FR = ri.ReadString(PrintHeaderFooter, Key("FR"), QString());
    SetColumnNumber(ri.ReadInteger(Print, Key("ColumnNumber"), 1));

    for (int i = 0; i < kPrintLengthCount; ++i) {
        double mm = ri.ReadFloat(Print, Key(LengthKeys[i].Float), -1);
        // The -1 marks a missing float value, and the negated test also catches NaN. The older
        // whole number is tried next, and 13 mm stands when neither is stored.
        if (!(mm >= 0)) mm = ri.ReadInteger(Print, Key(LengthKeys[i].Older), 13);
        SetLengthMm(static_cast<TPrintLength>(i), mm);
    }

    FixedRatio = ri.ReadBool(Print, Key("FixedRatio"), false);
    SourceListPrint = ri.ReadBool(Print, Key("SourceListPrint"), true);
    PartsListPrint = ri.ReadBool(Print, Key("PartsListPrint"), true);
    MemoPrint = ri.ReadBool(Print, Key("MemoPrint"), false);
    UnitDivYieldCheck = ri.ReadBool(Print, Key("UnitDivYieldCheck"), false);
    BoardListSort = ri.ReadBool(Print, Key("BoardListSort"), false);
    PrintSizeRemnantes = ri.ReadBool(Print, Key("PrintSizeRemnantes"), false);
    SetFigureSpacing(ri.ReadInteger(Print, Key("Figure-to-FigureSpacing"), 2));
    InsQtyFigureInPartsList = debugMode && ri.ReadBool(Print, Key("InsQtyFigureInPartsList"), false);
    DiagonalDimensionFormat = ri.ReadString(Print, Key("DiagonalDimensionsFormat"), QStringLiteral("0,.##"));
    InsertAColumnBreakInThePartsList = ri.ReadBool(Print, Key("InsertAColumnBreakInThePartsList"), false);

    const QString order = ri.ReadString(Print, Key("ColumnOrder"), DefaultColumnOrderText());
    // An order that cannot be loaded is replaced in the store as well, so the next reading finds
    // the default. PrintColNum is derived afterwards, from whichever order was taken.
    if (!ColumnOrder.LoadColumnOrder(order)) {
        ri.WriteString(Print, Key("ColumnOrder"), DefaultColumnOrderText());
        ColumnOrder.LoadColumnOrder(DefaultColumnOrderText());
    }
    PrintColNum = ColumnOrder.ColumnOrderToColNum();
    WordwrapDescription = ri.ReadBool(Print, Key("WordwrapDescription"), true);
}

void TPrintSetUpModel::WriteReg(TSettingsIniFile& ri) const {
    // One save of the store for all the values below.
    const TSettingsBatch batch(ri);
    ri.WriteString(PrintFont, Key("Name"), Font.Name);
    ri.WriteInteger(PrintFont, Key("Size"), Font.Size);
    ri.WriteInteger(PrintFont, Key("Color"), Font.Color);
    ri.WriteInteger(PrintFont, Key("Charset"), Font.Charset & 0xFF);
    ri.WriteString(PrintFont, Key("Style"), FontStylesToText(Font.Style));
    ri.WriteInteger(Print, Key("ColumnNumber"), ColumnNumber);
    ri.WriteInteger(Print, Key("Unit"), Unit);
    // Only the float keys are written. ReadReg prefers them, so an older whole number left in the
    // store no longer counts. A margin of 13 mm shown as 0.51 inches goes out as 13.
    for (int i = 0; i < kPrintLengthCount; ++i)
        ri.WriteFloat(Print, Key(LengthKeys[i].Float), LengthMm(static_cast<TPrintLength>(i)));
    ri.WriteBool(Print, Key("FixedRatio"), FixedRatio);
    ri.WriteBool(Print, Key("SourceListPrint"), SourceListPrint);
    ri.WriteBool(Print, Key("PartsListPrint"), PartsListPrint);
    ri.WriteBool(Print, Key("MemoPrint"), MemoPrint);
    ri.WriteBool(Print, Key("UnitDivYieldCheck"), UnitDivYieldCheck);
    ri.WriteBool(Print, Key("BoardListSort"), BoardListSort);
    ri.WriteBool(Print, Key("WordwrapDescription"), WordwrapDescription);
    ri.WriteBool(Print, Key("PrintSizeRemnantes"), PrintSizeRemnantes);
    ri.WriteBool(Print, Key("InsertAColumnBreakInThePartsList"), InsertAColumnBreakInThePartsList);
    ri.WriteBool(Print, Key("InsQtyFigureInPartsList"), InsQtyFigureInPartsList);
    ri.WriteString(Print, Key("UnitCostFormat"), UnitCostFormat);
    ri.WriteString(Print, Key("DiagonalDimensionsFormat"), DiagonalDimensionFormat);
    ri.WriteInteger(Print, Key("ListPartsInFigure1D"), ListPartsInFigure1D);
    ri.WriteInteger(Print, Key("ListPartsInFigure2D"), ListPartsInFigure2D);
    ri.WriteInteger(Print, Key("Figure-to-FigureSpacing"), FigureSpacing);
    ri.WriteString(Print, Key("ColumnOrder"), ColumnOrder.ColumnOrderText());
    ri.WriteString(PrintHeaderFooter, Key("HL"), HL);
    ri.WriteString(PrintHeaderFooter, Key("HC"), HC);
    ri.WriteString(PrintHeaderFooter, Key("HR"), HR);
    ri.WriteString(PrintHeaderFooter, Key("FL"), FL);
    ri.WriteString(PrintHeaderFooter, Key("FC"), FC);
    ri.WriteString(PrintHeaderFooter, Key("FR"), FR);
    ri.UpdateFile();
}

bool TPrintSetUpModel::ApplyUnit(std::int32_t newUnit, bool printerInstalled,
                                 const std::optional<TPrintMarginLimits>& limits) {
    // Nothing has been changed at this point, so a refusal leaves unit, limits and values as they
    // were.
    if (printerInstalled && !limits) return false;
    Unit = newUnit == 1 ? 1 : 0;
    if (Unit == 1)
        SetDecimals(2, 0.1);
    else
        SetDecimals(1, 1);
    // The limits are set in the new unit before any value is kept within them, and the values
    // follow from the exact millimetres, so no value is clamped by a limit of the other unit.
    if (printerInstalled) {
        const TPrintMarginLimits& l = *limits;
        const double f = MmPerUnit();
        const auto limit = [&](TPrintLength which, double minMm, double maxMm) {
            Lengths[which].Min = minMm / f;
            Lengths[which].Max = maxMm / f;
        };
        limit(plLeftMargin, l.MinLeft, l.MaxLeftRight);
        limit(plTopMargin, l.MinTop, l.MaxTopBottom);
        limit(plRightMargin, l.MinRight, l.MaxLeftRight);
        limit(plBottomMargin, l.MinBottom, l.MaxTopBottom);
        // The gap between columns does not touch the paper's edge, so no border applies and it may
        // be 0.
        limit(plBetweenColumn, 0, l.MaxLeftRight);
    }
    // Setting each length to its own Mm clamps it to the new limits and derives the shown value
    // again. A stored left margin of 3 mm under a minimum of 4.23 mm becomes 4.23 mm.
    for (int i = 0; i < kPrintLengthCount; ++i)
        SetLengthMm(static_cast<TPrintLength>(i), Lengths[i].Mm);
    return true;
}

void TPrintSetUpModel::ChangeUnit(std::int32_t newUnit) {
    const std::int32_t unit = newUnit == 1 ? 1 : 0;
    if (unit == Unit) return;
    const double f = unit == 1 ? 1 / MmPerInch : MmPerInch;
    // Works from the shown value, unlike ApplyUnit: 13.0 mm becomes 0.5118 inches, SetLength below
    // rounds it to 0.51, and Mm follows as 12.954.
    for (TPrintSpin& s : Lengths) {
        s.Value *= f;
        s.Min *= f;
        // A maximum of 1e9 or more is left alone, so repeated changes of unit do not shift it.
        if (s.Max < 1e9) s.Max *= f;
    }
    Unit = unit;
    if (Unit == 1)
        SetDecimals(2, 0.1);
    else
        SetDecimals(1, 1);
    // Runs after the unit, the decimals and the limits are set, because SetLength rounds, converts
    // and clamps by them.
    for (int i = 0; i < kPrintLengthCount; ++i)
        SetLength(static_cast<TPrintLength>(i), Lengths[i].Value);
}

QString TPrintSetUpModel::Problem() const {
    // The negated test also catches NaN. Only the first problem found is reported, and an empty
    // text means that none was found.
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
