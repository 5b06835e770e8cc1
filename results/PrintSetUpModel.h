// The page setup: every setting of printed output with its default, limits and place in the
// settings store. The page setup dialog edits a copy; the page composition, the preview, the
// printing commands and the sheet documents read it.
#pragma once

#include "engine/Records.h"
#include "platform/Printer.h"
#include "results/PrintColumnOrder.h"
#include "sheets/ColumnMap.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace tvm {

class TSettingsIniFile;

// The device figures of a printer, in device pixels (as the printer reports them).
using TPrinterDeviceCaps = TPrinterDeviceData;

// Margin limits in millimetres: the unprintable edges as minimums, a third of the paper less
// those edges as maximums (the maximum left and right also limits the column spacing).
struct TPrintMarginLimits {
    double MinLeft = 0;
    double MinTop = 0;
    double MinRight = 0;
    double MinBottom = 0;
    double MaxLeftRight = 0;
    double MaxTopBottom = 0;
};
// Nothing when a resolution is 0.
std::optional<TPrintMarginLimits> MarginLimitsFromDevice(const TPrinterDeviceCaps& caps);

struct TPrintFont {
    QString Name;
    std::int32_t Size = 10; // points
    TColor Color = 0;
    std::int32_t Charset = 1;
    std::uint32_t Style = 0; // TFontStyle bits
    friend bool operator==(const TPrintFont&, const TPrintFont&) = default;
};

// The five lengths of the page setup, shown in the unit of measure.
enum TPrintLength { plTopMargin, plBottomMargin, plLeftMargin, plRightMargin, plBetweenColumn };
inline constexpr int kPrintLengthCount = 5;

// A spin box: its value is the text it shows, rounded to its decimals and kept in its range.
// Mm is the length it stands for, exact: a value read in millimetres and shown rounded in
// inches is written back as it was read unless the user changes it.
struct TPrintSpin {
    double Value = 0;
    double Mm = 0;
    double Min = 0;
    double Max = 1e9;
    int Decimals = 1;
    double Increment = 1;
    friend bool operator==(const TPrintSpin&, const TPrintSpin&) = default;
};

// The items of the unit cost and diagonal dimension format lists.
const QStringList& PrintNumberFormatItems();
// 1 (inch) when the user's locale is English (United States), else 0 (mm).
std::int32_t DefaultPrintUnit();

class TPrintSetUpModel {
public:
    static constexpr std::int32_t ColumnNumberMin = 1;
    static constexpr std::int32_t ColumnNumberMax = 4;
    static constexpr std::int32_t FigureSpacingMin = 1;
    static constexpr std::int32_t FigureSpacingMax = 20;
    static constexpr int ListPartsInFigure1DItems = 4; // "表示しない" ... "すべて表示・図なし"
    static constexpr int ListPartsInFigure2DItems = 3; // "表示しない" ... "すべて表示"
    static constexpr double DefaultLengthMm = 13.0;

    // ---- "設定1" ----
    std::int32_t Unit = 0; // UnitComboBox: 0 mm, 1 inch
    std::array<TPrintSpin, kPrintLengthCount> Lengths;
    std::int32_t ColumnNumber = 1;
    QString HL, HC, HR, FL, FR;
    QString FC = QStringLiteral("&p/&P");
    TPrintFont Font;
    QString UnitCostFormat = QStringLiteral("0,.##");
    QString DiagonalDimensionFormat = QStringLiteral("0,.##");
    std::int32_t FigureSpacing = 2;
    // ---- "設定2" ----
    bool FixedRatio = false;
    bool SourceListPrint = true;
    bool PartsListPrint = true;
    bool MemoPrint = false;
    bool UnitDivYieldCheck = false;
    bool BoardListSort = false;
    bool WordwrapDescription = true;
    bool PrintSizeRemnantes = false;
    bool InsertAColumnBreakInThePartsList = false;
    std::int32_t ListPartsInFigure1D = 2; // -1: no entry selected
    std::int32_t ListPartsInFigure2D = 2;
    // ---- "Debug" ----
    bool InsQtyFigureInPartsList = false;
    // ---- "印刷対象と列順" ----
    TPrintColumnList ColumnOrder;
    TDataItemColNum PrintColNum;

    // fontName is the main window's font, the default of the print font.
    explicit TPrintSetUpModel(const QString& fontName = QString());

    double Length(TPrintLength which) const { return Lengths[which].Value; }
    // As a spin box takes a value in the unit: rounded to its decimals, then kept within its
    // range.
    void SetLength(TPrintLength which, double value);
    // A length in millimetres, kept exact within the range and shown rounded in the unit.
    void SetLengthMm(TPrintLength which, double mm);
    // A length in millimetres whatever the unit.
    double LengthMm(TPrintLength which) const;
    // The unit default of a length read from a document: 10 for mm, 0.4 for inch.
    double UnitDefaultLength() const { return Unit == 0 ? 10.0 : 0.4; }
    // Kept within 1 to 4 columns and a spacing of 1 to 20.
    void SetColumnNumber(std::int32_t value);
    void SetFigureSpacing(std::int32_t value);
    // A selected entry outside the list selects none (-1).
    void SetListPartsInFigure1D(std::int32_t index);
    void SetListPartsInFigure2D(std::int32_t index);

    // Reads every setting with its default, also when no printer is installed (only the
    // printer's limits wait for one). The debug check box reads as off without debugMode. An
    // order text the column list refuses is replaced in the store by the default order.
    void ReadReg(TSettingsIniFile& ri, bool debugMode);
    // Writes every setting but the sheet choice and the printer, lengths in millimetres.
    void WriteReg(TSettingsIniFile& ri) const;

    // The unit and the margin limits of the printer: the lengths are shown in newUnit and kept
    // within the limits. Nothing reaches the store before WriteReg, so a dialog that is
    // cancelled keeps the stored unit. Without a printer only the unit changes; limits empty
    // (the device could not be read) changes nothing and returns false.
    bool ApplyUnit(std::int32_t newUnit, bool printerInstalled,
                   const std::optional<TPrintMarginLimits>& limits);
    double MmPerUnit() const { return Unit == 1 ? 25.4 : 1.0; }

    // Shows the lengths in another unit without a printer at hand (a document's page setup):
    // values, limits and decimals are converted, nothing is stored.
    void ChangeUnit(std::int32_t newUnit);

    // Why the settings cannot lay out a page (negative lengths, no columns, a font size of 0);
    // empty when they can.
    QString Problem() const;

private:
    void SetDecimals(int decimals, double increment);
};

} // namespace tvm
