#include "app/OptionsModel.h"

#include "engine/LengthValue.h"
#include "platform/SettingsStore.h"
#include "platform/UiFont.h"

#include <algorithm>
#include <cmath>

namespace tvm {

namespace {

const QString Option = QStringLiteral("Option");
const QString OptionFont = QStringLiteral("Option\\Font");
const QString OptionClassifier = QStringLiteral("Option\\Classifier");
const QString OptionDXF = QStringLiteral("Option\\DXF");

constexpr TSortType SortOrder1D[] = {sotRemnantsSize, sotPartsValue, sotDrawingsQty};
constexpr TSortType SortOrder2D[] = {sotSourceSize, sotPartsStraddlingPoint, sotRatio};

std::int32_t ReadIndex(const TSettingsIniFile& RI, const QString& ident, std::int32_t def, int items) {
    const std::int32_t v = RI.ReadInteger(Option, ident, def);
    return v >= 0 && v < items ? v : def;
}

std::int32_t SortIdentToIndex(const QString& ident, const TSortType (&order)[3]) {
    const std::optional<TSortType> v = IdentToEnum<TSortType>(ident.toStdString(), true);
    for (int i = 0; i < 3; ++i) {
        if (v && *v == order[i]) return i;
    }
    return 0;
}

QString SortIndexToIdent(std::int32_t index, const TSortType (&order)[3]) {
    const TSortType v = index >= 0 && index < 3 ? order[index] : order[0];
    return QString::fromLatin1(EnumToIdent(v).data(), qsizetype(EnumToIdent(v).size()));
}

} // namespace

QString StrictDelimitedText(const QStringList& Items) {
    if (Items.size() == 1 && Items.front().isEmpty()) return QStringLiteral("\"\"");
    QStringList fields;
    for (const QString& item : Items) {
        if (item.contains(u',') || item.contains(u'"') || item.contains(QChar(0))) {
            QString quoted = item;
            quoted.replace(u'"', QStringLiteral("\"\""));
            fields << u'"' + quoted + u'"';
        } else {
            fields << item;
        }
    }
    return fields.join(u',');
}

QStringList SplitStrictDelimited(const QString& Text) {
    QStringList items;
    if (Text.isEmpty()) return items;
    qsizetype p = 0;
    const qsizetype n = Text.size();
    for (;;) {
        QString field;
        if (p < n && Text.at(p) == u'"') {
            ++p;
            while (p < n) {
                if (Text.at(p) == u'"') {
                    if (p + 1 < n && Text.at(p + 1) == u'"') {
                        field += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += Text.at(p++);
            }
        }
        while (p < n && Text.at(p) != u',')
            field += Text.at(p++);
        items << field;
        if (p >= n) break;
        ++p; // the comma
    }
    return items;
}

TPenStyle ComboIndexToPenStyle(std::int32_t Index) {
    switch (Index) {
    case 1:
        return psDash;
    case 2:
        return psDot;
    case 3:
        return psDashDot;
    case 4:
        return psDashDotDot;
    default:
        return psSolid;
    }
}

TOptionsModel::TOptionsModel() {
    FontName = UIFontName();
    UpdateLineStyles();
}

TSortType TOptionsModel::FigureSortOrder1D() const {
    return FigureSortOrder1DComboBox >= 0 && FigureSortOrder1DComboBox < 3
               ? SortOrder1D[FigureSortOrder1DComboBox]
               : sotRemnantsSize;
}

TSortType TOptionsModel::FigureSortOrder2D() const {
    return FigureSortOrder2DComboBox >= 0 && FigureSortOrder2DComboBox < 3
               ? SortOrder2D[FigureSortOrder2DComboBox]
               : sotSourceSize;
}

TPartsAlignment TOptionsModel::PartsAlignment2D() const {
    return IntToEnum<TPartsAlignment>(PartsAlignment2DComboBox).value_or(paUpperLeft);
}

QString TOptionsModel::CheckedMinSize(const QString& Text, TLengthFormat Format, std::int32_t Precision) {
    const QString t = Text.trimmed();
    std::int32_t value = 0;
    if (t.isEmpty() || !TryStrToLengthValue(t.toStdString(), Format, Precision, value, false)) return {};
    return t;
}

void TOptionsModel::UpdateLineStyles() {
    AddLineStyle.Style = ComboIndexToPenStyle(AdditionalLineComboBox);
    AddLineStyle.Width = AdditionalLineUpDown;
    AddLineStyle.Color = AdditionalLineColorBox;
    FlameLineStyle.Style = ComboIndexToPenStyle(FrameLineComboBox);
    FlameLineStyle.Width = FrameLineUpDown;
    FlameLineStyle.Color = FlameLineColorBox;
}

void TOptionsModel::ASetFont(const TSettingsIniFile& RI) {
    FontName = RI.ReadString(OptionFont, QStringLiteral("Name"), UIFontName());
    FontSize = RI.ReadInteger(OptionFont, QStringLiteral("Size"), 10);
    FontCharset = FontCharsetLimits.Clamp(RI.ReadInteger(OptionFont, QStringLiteral("Charset"), 1));
    FontStyle = TextToFontStyles(RI.ReadString(OptionFont, QStringLiteral("Style"), QStringLiteral("[]")))
                    .value_or(0);
}

void TOptionsModel::ReadReg(const TSettingsIniFile& RI, bool DebugMode, const QStringList& AvailableStyles) {
    // "全般": style and font first.
    const QString style =
        RI.ReadString(Option, QStringLiteral("VCLStyle"), QStringLiteral("Windows")).trimmed();
    StyleComboBox = QStringLiteral("Windows");
    for (const QString& name : AvailableStyles) {
        if (name == style) StyleComboBox = name;
    }
    ASetFont(RI);

    // "表示"
    ViewMemoCheckBox = RI.ReadBool(Option, QStringLiteral("ViewMemo"), false);
    ViewSPListCheckBox = RI.ReadBool(Option, QStringLiteral("ViewSP"), false);
    DecimalsMinSpWidthEdit = RI.ReadString(Option, QStringLiteral("MinSpWidth_Dec"), {});
    DecimalsMinSpAreaEdit = RI.ReadString(Option, QStringLiteral("MinSpArea_Dec"), {});
    DecimalInchesMinSpWidthEdit = RI.ReadString(Option, QStringLiteral("MinSpWidth_FeetDecInch"), {});
    DecimalInchesMinSpAreaEdit = RI.ReadString(Option, QStringLiteral("MinSpArea_FeetDecInch"), {});
    FactionalInchesMinSpWidthEdit = RI.ReadString(Option, QStringLiteral("MinSpWidth_FeetFractInch"), {});
    FactionalInchesMinSpAreaEdit = RI.ReadString(Option, QStringLiteral("MinSpArea_FeetFractInch"), {});
    YieldPerStocksCheckBox = RI.ReadBool(Option, QStringLiteral("YieldPerStocks"), false);
    DuplicateSizeColorBox = RI.ReadInteger(Option, QStringLiteral("DuplicateSizeColor"), 0xFF0000);
    CannotConvertNumberColorBox = RI.ReadInteger(Option, QStringLiteral("CannotConvertNumberColor"), 255);
    HorizontalLabeledEdit = RI.ReadString(Option, QStringLiteral("HorizontalLabeledEdit"), {});
    VerticalLabeledEdit = RI.ReadString(Option, QStringLiteral("VerticalLabeledEdit"), {});
    Classifier1DLabeledEdit = RI.ReadString(OptionClassifier, QStringLiteral("1D"), {});
    Classifier2DLabeledEdit = RI.ReadString(OptionClassifier, QStringLiteral("2D"), {});
    const QStringList titles =
        SplitStrictDelimited(RI.ReadString(Option, QStringLiteral("DiscriptionTitle"), {}));
    for (int i = 0; i < 3 && i < titles.size(); ++i)
        DescriptionTitleLabeledEdit[i] = titles.at(i);

    // "木取り図"
    ShowPanelNumberCheckBox = RI.ReadBool(Option, QStringLiteral("ShowPanelNumberCheckBox"), false);
    AdditionalLineCheckBox = RI.ReadBool(Option, QStringLiteral("AddLineVisible"), true);
    AdditionalLineComboBox = ReadIndex(RI, QStringLiteral("AddLineStyle"), 0, LineStyleItems);
    AdditionalLineColorBox = RI.ReadInteger(Option, QStringLiteral("AddLineColor"), 255);
    AdditionalLineUpDown =
        AddLineWidthLimits.Clamp(RI.ReadInteger(Option, QStringLiteral("AddLineWidth"), 4));
    SetPartsColorComboBox = ReadIndex(RI, QStringLiteral("SetPartsColor"), 1, SetPartsColorItems);
    CirculationColorCheckBox = RI.ReadBool(Option, QStringLiteral("CirculationColor"), false);
    QuantityIndicationRadioGroup =
        IdentToEnum<TQuantityIndication>(
            RI.ReadString(Option, QStringLiteral("QuantityIndication"), QStringLiteral("qiNone"))
                .toStdString(),
            true)
            .value_or(qiNone);
    FigureSortOrder1DComboBox = SortIdentToIndex(
        RI.ReadString(Option, QStringLiteral("FigureSortOrder1D"), QStringLiteral("sotRemnantsSize")),
        SortOrder1D);
    FigureSortOrder2DComboBox = SortIdentToIndex(
        RI.ReadString(Option, QStringLiteral("FigureSortOrder2D"), QStringLiteral("sotSourceSize")),
        SortOrder2D);
    PartsAlignment1DComboBox = ReadIndex(RI, QStringLiteral("PartsAlignment1D"), 0, PartsAlignment1DItems);
    PartsAlignment2DComboBox = ReadIndex(RI, QStringLiteral("PartsAlignment"), 0, PartsAlignment2DItems);
    ShowTrimmingCheckBox = RI.ReadBool(Option, QStringLiteral("ShowTrimming"), true);
    FrameLineComboBox = ReadIndex(RI, QStringLiteral("FrameLineStyle"), 0, LineStyleItems);
    FrameLineUpDown = FrameLineWidthLimits.Clamp(RI.ReadInteger(Option, QStringLiteral("FrameLineWidth"), 1));
    FlameLineColorBox = RI.ReadInteger(Option, QStringLiteral("FrameLineColor"), 0);

    // "タブ名候補リスト"
    MaterialMemo = RI.ReadString(Option, QStringLiteral("MaterialList"), {});
    ThicknessMemo = RI.ReadString(Option, QStringLiteral("ThicknessList"), {});
    DropDownListOnlyCheckBox = RI.ReadBool(Option, QStringLiteral("DropDownListOnly"), false);

    // "全般"
    VersionCeckIntervalComboBox =
        ReadIndex(RI, QStringLiteral("VersionCheckInterval"), 0, VersionCheckIntervalItems);
    FileHistoryUpDown =
        FileHistoryLimits.Clamp(RI.ReadInteger(Option, QStringLiteral("NumberOfFileHistory"), 5));
    ShowFullPathFileHistoryCheckBox = RI.ReadBool(Option, QStringLiteral("ShowFullPathFileHistory"), false);
    ColumOrderCheckBox = RI.ReadBool(Option, QStringLiteral("HeaderControlDragReorder"), false);
    const double height = RI.ReadFloat(OptionDXF, QStringLiteral("TextHeight"), 10.0);
    DXF_TextHeightNumberBox =
        std::isfinite(height)
            ? std::round(std::clamp(height, DXFTextHeightMin, DXFTextHeightMax) * 10.0) / 10.0
            : 10.0;
    DXF_SpaceDrawCheckBox = RI.ReadBool(OptionDXF, QStringLiteral("SpaceDraw"), false);
    const std::int32_t encoding = RI.ReadInteger(OptionDXF, QStringLiteral("Encoding"), 2);
    DXF_EncodingComboBox = encoding >= 0 && encoding < DXFEncodingItems ? encoding : 2;

    // "デバッグ"
    RotationsNumberUpDown =
        RotationsNumberLimits.Clamp(RI.ReadInteger(Option, QStringLiteral("ShowRotationsNumberLimit"), 0));
    SplitDrawingCheckBox = RI.ReadBool(Option, QStringLiteral("SplitDrawing"), false);
    TestAlgorithmCheckBox = DebugMode && RI.ReadBool(Option, QStringLiteral("TestAlgorithm"), false);
    NoReCalcCheckBox = DebugMode && RI.ReadBool(Option, QStringLiteral("NoReCalc"), false);
    YieldIncSawTrimmingCheckBox =
        DebugMode && RI.ReadBool(Option, QStringLiteral("YieldIncSawTrimming"), false);

    UpdateLineStyles();
}

void TOptionsModel::WriteReg(TSettingsIniFile& RI) const {
    // One save of the store for all the values below.
    const TSettingsBatch batch(RI);
    RI.WriteBool(Option, QStringLiteral("ViewMemo"), ViewMemoCheckBox);
    RI.WriteBool(Option, QStringLiteral("ViewSP"), ViewSPListCheckBox);
    RI.WriteString(Option, QStringLiteral("MinSpWidth_Dec"),
                   CheckedMinSize(DecimalsMinSpWidthEdit, ftDecimals, 2));
    RI.WriteString(Option, QStringLiteral("MinSpArea_Dec"),
                   CheckedMinSize(DecimalsMinSpAreaEdit, ftDecimals, 2));
    RI.WriteString(Option, QStringLiteral("MinSpWidth_FeetDecInch"),
                   CheckedMinSize(DecimalInchesMinSpWidthEdit, ftFeetDecimalInches, 3));
    RI.WriteString(Option, QStringLiteral("MinSpArea_FeetDecInch"),
                   CheckedMinSize(DecimalInchesMinSpAreaEdit, ftFeetDecimalInches, 3));
    RI.WriteString(Option, QStringLiteral("MinSpWidth_FeetFractInch"),
                   CheckedMinSize(FactionalInchesMinSpWidthEdit, ftFractionalInches, 128));
    RI.WriteString(Option, QStringLiteral("MinSpArea_FeetFractInch"),
                   CheckedMinSize(FactionalInchesMinSpAreaEdit, ftFractionalInches, 128));
    RI.WriteBool(Option, QStringLiteral("YieldPerStocks"), YieldPerStocksCheckBox);
    RI.WriteInteger(Option, QStringLiteral("DuplicateSizeColor"), DuplicateSizeColorBox);
    RI.WriteInteger(Option, QStringLiteral("CannotConvertNumberColor"), CannotConvertNumberColorBox);
    RI.WriteString(Option, QStringLiteral("HorizontalLabeledEdit"), HorizontalLabeledEdit);
    RI.WriteString(Option, QStringLiteral("VerticalLabeledEdit"), VerticalLabeledEdit);
    RI.WriteString(OptionClassifier, QStringLiteral("1D"), Classifier1DLabeledEdit.trimmed());
    RI.WriteString(OptionClassifier, QStringLiteral("2D"), Classifier2DLabeledEdit.trimmed());
    RI.WriteString(Option, QStringLiteral("DiscriptionTitle"),
                   StrictDelimitedText({DescriptionTitleLabeledEdit[0].trimmed(),
                                        DescriptionTitleLabeledEdit[1].trimmed(),
                                        DescriptionTitleLabeledEdit[2].trimmed()}));

    RI.WriteBool(Option, QStringLiteral("ShowPanelNumberCheckBox"), ShowPanelNumberCheckBox);
    RI.WriteBool(Option, QStringLiteral("AddLineVisible"), AdditionalLineCheckBox);
    RI.WriteInteger(Option, QStringLiteral("AddLineStyle"), AdditionalLineComboBox);
    RI.WriteInteger(Option, QStringLiteral("AddLineColor"), AdditionalLineColorBox);
    RI.WriteInteger(Option, QStringLiteral("AddLineWidth"), AdditionalLineUpDown);
    RI.WriteInteger(Option, QStringLiteral("SetPartsColor"), SetPartsColorComboBox);
    RI.WriteBool(Option, QStringLiteral("CirculationColor"), CirculationColorCheckBox);
    const std::string_view qi = EnumToIdent(QuantityIndicationRadioGroup);
    RI.WriteString(Option, QStringLiteral("QuantityIndication"),
                   qi.empty() ? QStringLiteral("qiNone")
                              : QString::fromLatin1(qi.data(), qsizetype(qi.size())));
    RI.WriteString(Option, QStringLiteral("FigureSortOrder1D"),
                   SortIndexToIdent(FigureSortOrder1DComboBox, SortOrder1D));
    RI.WriteString(Option, QStringLiteral("FigureSortOrder2D"),
                   SortIndexToIdent(FigureSortOrder2DComboBox, SortOrder2D));
    RI.WriteInteger(Option, QStringLiteral("PartsAlignment1D"), PartsAlignment1DComboBox);
    RI.WriteInteger(Option, QStringLiteral("PartsAlignment"), PartsAlignment2DComboBox);
    RI.WriteBool(Option, QStringLiteral("ShowTrimming"), ShowTrimmingCheckBox);
    RI.WriteInteger(Option, QStringLiteral("FrameLineStyle"), FrameLineComboBox);
    RI.WriteInteger(Option, QStringLiteral("FrameLineWidth"), FrameLineUpDown);
    RI.WriteInteger(Option, QStringLiteral("FrameLineColor"), FlameLineColorBox);

    RI.WriteString(Option, QStringLiteral("MaterialList"), MaterialMemo);
    RI.WriteString(Option, QStringLiteral("ThicknessList"), ThicknessMemo);
    RI.WriteBool(Option, QStringLiteral("DropDownListOnly"), DropDownListOnlyCheckBox);

    RI.WriteString(Option, QStringLiteral("VCLStyle"), StyleComboBox);
    RI.WriteInteger(Option, QStringLiteral("VersionCheckInterval"), VersionCeckIntervalComboBox);
    RI.WriteInteger(Option, QStringLiteral("NumberOfFileHistory"), FileHistoryUpDown);
    RI.WriteBool(Option, QStringLiteral("ShowFullPathFileHistory"), ShowFullPathFileHistoryCheckBox);
    RI.WriteString(OptionFont, QStringLiteral("Name"), FontName);
    RI.WriteInteger(OptionFont, QStringLiteral("Size"), FontSize);
    RI.WriteInteger(OptionFont, QStringLiteral("Charset"), FontCharset);
    RI.WriteString(OptionFont, QStringLiteral("Style"), FontStylesToText(FontStyle));
    RI.WriteBool(Option, QStringLiteral("HeaderControlDragReorder"), ColumOrderCheckBox);
    RI.WriteFloat(OptionDXF, QStringLiteral("TextHeight"), DXF_TextHeightNumberBox);
    RI.WriteBool(OptionDXF, QStringLiteral("SpaceDraw"), DXF_SpaceDrawCheckBox);
    RI.WriteInteger(OptionDXF, QStringLiteral("Encoding"), DXF_EncodingComboBox);

    RI.WriteInteger(Option, QStringLiteral("ShowRotationsNumberLimit"), RotationsNumberUpDown);
    RI.WriteBool(Option, QStringLiteral("SplitDrawing"), SplitDrawingCheckBox);
    RI.WriteBool(Option, QStringLiteral("TestAlgorithm"), TestAlgorithmCheckBox);
    RI.WriteBool(Option, QStringLiteral("NoReCalc"), NoReCalcCheckBox);
    RI.WriteBool(Option, QStringLiteral("YieldIncSawTrimming"), YieldIncSawTrimmingCheckBox);

    RI.UpdateFile();
}

} // namespace tvm
