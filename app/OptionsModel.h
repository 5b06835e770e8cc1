#pragma once
// The program-wide options: every setting of the options dialog with its
// default, limits and place in the settings store. The dialog shows this
// model; the other subsystems read it.

#include "engine/Records.h"
#include "platform/FontStyleText.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace tvm {

class TSettingsIniFile;

// A comma-delimited text with strict delimiting: only commas separate; a
// field holding a comma, a double quote or a NUL is quoted with inner quotes
// doubled; a single empty field is written as "".
QString StrictDelimitedText(const QStringList& items);
QStringList SplitStrictDelimited(const QString& text);

// The pen style of a line-style combo item: 0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot, any other value solid.
TPenStyle ComboIndexToPenStyle(std::int32_t index);

struct TIntLimits {
    std::int32_t Min;
    std::int32_t Max;
    std::int32_t Clamp(std::int32_t v) const { return v < Min ? Min : (v > Max ? Max : v); }
};

class TOptionsModel {
public:
    // ---- Limits and item counts ----
    static constexpr TIntLimits AddLineWidthLimits{1, 15};
    static constexpr TIntLimits FrameLineWidthLimits{1, 15};
    static constexpr TIntLimits FileHistoryLimits{0, 20};
    static constexpr TIntLimits RotationsNumberLimits{0, 50};
    static constexpr TIntLimits FontCharsetLimits{0, 255};
    static constexpr double DXFTextHeightMin = 0.0;
    static constexpr double DXFTextHeightMax = 100.0;
    static constexpr int LineStyleItems = 4;
    static constexpr int SetPartsColorItems = 4; // "なし", "似た形状優先", "大きいサイズ順", "小さいサイズ順"
    static constexpr int PartsAlignment1DItems = 2; // "左", "右"
    static constexpr int PartsAlignment2DItems = 4; // "左上", "左下", "右上", "右下"
    static constexpr int FigureSortOrderItems = 3;
    static constexpr int VersionCheckIntervalItems = 4; // "毎日", "毎週", "毎月", "3ヶ月毎"
    static constexpr int DXFEncodingItems = 3; // "Bomなし UTF-8", "Bom付き UTF-8", "Shift_JIS, ANSI"

    // ---- Page "表示" (section Option unless noted) ----
    bool ViewMemoCheckBox = false;            // ViewMemo
    bool ViewSPListCheckBox = false;          // ViewSP
    QString DecimalsMinSpWidthEdit;           // MinSpWidth_Dec
    QString DecimalsMinSpAreaEdit;            // MinSpArea_Dec
    QString DecimalInchesMinSpWidthEdit;      // MinSpWidth_FeetDecInch
    QString DecimalInchesMinSpAreaEdit;       // MinSpArea_FeetDecInch
    QString FactionalInchesMinSpWidthEdit;    // MinSpWidth_FeetFractInch
    QString FactionalInchesMinSpAreaEdit;     // MinSpArea_FeetFractInch
    bool YieldPerStocksCheckBox = false;      // YieldPerStocks
    TColor DuplicateSizeColorBox = 0xFF0000;  // DuplicateSizeColor (blue)
    TColor CannotConvertNumberColorBox = 255; // CannotConvertNumberColor (red)
    QString HorizontalLabeledEdit;            // HorizontalLabeledEdit; hint "横"
    QString VerticalLabeledEdit;              // VerticalLabeledEdit; hint "縦"
    QString Classifier1DLabeledEdit;          // Option\Classifier 1D; hint "×%d本"
    QString Classifier2DLabeledEdit;          // Option\Classifier 2D; hint "×%d枚"
    QString DescriptionTitleLabeledEdit[3];   // DiscriptionTitle; hints "コメント 1" ...

    // ---- Page "木取り図" ----
    bool ShowPanelNumberCheckBox = false;                      // ShowPanelNumberCheckBox
    bool AdditionalLineCheckBox = true;                        // AddLineVisible
    std::int32_t AdditionalLineComboBox = 0;                   // AddLineStyle
    TColor AdditionalLineColorBox = 255;                       // AddLineColor
    std::int32_t AdditionalLineUpDown = 4;                     // AddLineWidth
    std::int32_t SetPartsColorComboBox = 1;                    // SetPartsColor
    bool CirculationColorCheckBox = false;                     // CirculationColor
    TQuantityIndication QuantityIndicationRadioGroup = qiNone; // QuantityIndication
    std::int32_t FigureSortOrder1DComboBox = 0;                // FigureSortOrder1D
    std::int32_t FigureSortOrder2DComboBox = 0;                // FigureSortOrder2D
    std::int32_t PartsAlignment1DComboBox = 0;                 // PartsAlignment1D
    std::int32_t PartsAlignment2DComboBox = 0;                 // PartsAlignment
    bool ShowTrimmingCheckBox = true;                          // ShowTrimming
    std::int32_t FrameLineComboBox = 0;                        // FrameLineStyle
    std::int32_t FrameLineUpDown = 1;                          // FrameLineWidth
    TColor FlameLineColorBox = 0;                              // FrameLineColor

    // ---- Page "タブ名候補リスト" ----
    QString MaterialMemo;                  // MaterialList
    QString ThicknessMemo;                 // ThicknessList
    bool DropDownListOnlyCheckBox = false; // DropDownListOnly

    // ---- Page "全般" ----
    QString StyleComboBox = QStringLiteral("Windows"); // VCLStyle
    std::int32_t VersionCeckIntervalComboBox = 0;      // VersionCheckInterval
    std::int32_t FileHistoryUpDown = 5;                // NumberOfFileHistory
    bool ShowFullPathFileHistoryCheckBox = false;      // ShowFullPathFileHistory
    QString FontName;                                  // Option\Font Name
    std::int32_t FontSize = 10;                        // Option\Font Size
    std::int32_t FontCharset = 1;                      // Option\Font Charset
    std::uint32_t FontStyle = 0;                       // Option\Font Style
    bool SwapXYToggleSwitch = false;                   // SwapXY: read at creation, written at shut-down
    bool ColumOrderCheckBox = false;                   // HeaderControlDragReorder
    bool ResetColumOrderSpeedButtonDown = false;
    bool ImportRegSpeedButtonDown = false;
    QString SettingImportFileName;
    double DXF_TextHeightNumberBox = 10.0; // Option\DXF TextHeight
    bool DXF_SpaceDrawCheckBox = false;    // Option\DXF SpaceDraw
    std::int32_t DXF_EncodingComboBox = 2; // Option\DXF Encoding

    // ---- Page "デバッグ" ----
    std::int32_t RotationsNumberUpDown = 0;   // ShowRotationsNumberLimit
    bool SplitDrawingCheckBox = false;        // SplitDrawing
    bool TestAlgorithmCheckBox = false;       // TestAlgorithm ("DebugMode" only)
    bool NoReCalcCheckBox = false;            // NoReCalc ("DebugMode" only)
    bool YieldIncSawTrimmingCheckBox = false; // YieldIncSawTrimming ("DebugMode" only)

    // ---- Derived pens ----
    TLineStyle AddLineStyle; // Level set when the options are applied
    TLineStyle FlameLineStyle;

    TOptionsModel();

    // Loads every setting with its default and fallbacks. Without debugMode
    // the three debug check boxes read as off whatever is stored.
    // availableStyles are the style names the program offers.
    void ReadReg(const TSettingsIniFile& ri, bool debugMode,
                 const QStringList& availableStyles = {QStringLiteral("Windows")});
    // Stores every setting but SwapXY and flushes the store.
    void WriteReg(TSettingsIniFile& ri) const;
    // The font of Option\Font.
    void ASetFont(const TSettingsIniFile& ri);
    // Style, width and colour of the two pens from their controls.
    void UpdateLineStyles();

    // The layout orders the combos stand for.
    TSortType FigureSortOrder1D() const;
    TSortType FigureSortOrder2D() const;
    TPartsAlignment PartsAlignment1D() const {
        return PartsAlignment1DComboBox == 0 ? paUpperLeft : paUpperRight;
    }
    TPartsAlignment PartsAlignment2D() const;

    // A minimum-size text as stored: trimmed when it reads as a non-negative
    // length of that format, else empty.
    static QString CheckedMinSize(const QString& text, TLengthFormat format, std::int32_t precision);
};

} // namespace tvm
