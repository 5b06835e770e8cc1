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

std::int32_t ReadIndex(const TSettingsIniFile& ri, const QString& ident, std::int32_t def, int items) {
    const std::int32_t v = ri.ReadInteger(Option, ident, def);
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

QString StrictDelimitedText(const QStringList& items) {
    if (items.size() == 1 && items.front().isEmpty()) return QStringLiteral("\"\"");
    QStringList fields;
    for (const QString& item : items) {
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

QStringList SplitStrictDelimited(const QString& text) {
    QStringList items;
    if (text.isEmpty()) return items;
    qsizetype p = 0;
    const qsizetype n = text.size();
    for (;;) {
        QString field;
        if (p < n && text.at(p) == u'"') {
            ++p;
            while (p < n) {
                if (text.at(p) == u'"') {
                    if (p + 1 < n && text.at(p + 1) == u'"') {
                        field += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += text.at(p++);
            }
        }
        while (p < n && text.at(p) != u',')
            field += text.at(p++);
        items << field;
        if (p >= n) break;
        ++p; // the comma
    }
    return items;
}

TPenStyle ComboIndexToPenStyle(std::int32_t index) {
    switch (index) {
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

QString TOptionsModel::CheckedMinSize(const QString& text, TLengthFormat format, std::int32_t precision) {
    const QString t = text.trimmed();
    std::int32_t value = 0;
    if (t.isEmpty() || !TryStrToLengthValue(t.toStdString(), format, precision, value, false)) return {};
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

void TOptionsModel::ASetFont(const TSettingsIniFile& ri) {
    FontName = ri.ReadString(OptionFont, QStringLiteral("Name"), UIFontName());
    FontSize = ri.ReadInteger(OptionFont, QStringLiteral("Size"), 10);
    FontCharset = FontCharsetLimits.Clamp(ri.ReadInteger(OptionFont, QStringLiteral("Charset"), 1));
    FontStyle = TextToFontStyles(ri.ReadString(OptionFont, QStringLiteral("Style"), QStringLiteral("[]")))
                    .value_or(0);
}

void TOptionsModel::ReadReg(const TSettingsIniFile& ri, bool debugMode, const QStringList& availableStyles) {
    // "全般": style and font first.
    const QString style =
        ri.ReadString(Option, QStringLiteral("VCLStyle"), QStringLiteral("Windows")).trimmed();
    StyleComboBox = QStringLiteral("Windows");
    for (const QString& name : availableStyles) {
        if (name == style) StyleComboBox = name;
    }
    ASetFont(ri);

    // "表示"
    ViewMemoCheckBox = ri.ReadBool(Option, QStringLiteral("ViewMemo"), false);
    ViewSPListCheckBox = ri.ReadBool(Option, QStringLiteral("ViewSP"), false);
    DecimalsMinSpWidthEdit = ri.ReadString(Option, QStringLiteral("MinSpWidth_Dec"), {});
    DecimalsMinSpAreaEdit = ri.ReadString(Option, QStringLiteral("MinSpArea_Dec"), {});
    DecimalInchesMinSpWidthEdit = ri.ReadString(Option, QStringLiteral("MinSpWidth_FeetDecInch"), {});
    DecimalInchesMinSpAreaEdit = ri.ReadString(Option, QStringLiteral("MinSpArea_FeetDecInch"), {});
    FactionalInchesMinSpWidthEdit = ri.ReadString(Option, QStringLiteral("MinSpWidth_FeetFractInch"), {});
    FactionalInchesMinSpAreaEdit = ri.ReadString(Option, QStringLiteral("MinSpArea_FeetFractInch"), {});
    YieldPerStocksCheckBox = ri.ReadBool(Option, QStringLiteral("YieldPerStocks"), false);
    DuplicateSizeColorBox = ri.ReadInteger(Option, QStringLiteral("DuplicateSizeColor"), 0xFF0000);
    CannotConvertNumberColorBox = ri.ReadInteger(Option, QStringLiteral("CannotConvertNumberColor"), 255);
    HorizontalLabeledEdit = ri.ReadString(Option, QStringLiteral("HorizontalLabeledEdit"), {});
    VerticalLabeledEdit = ri.ReadString(Option, QStringLiteral("VerticalLabeledEdit"), {});
    Classifier1DLabeledEdit = ri.ReadString(OptionClassifier, QStringLiteral("1D"), {});
    Classifier2DLabeledEdit = ri.ReadString(OptionClassifier, QStringLiteral("2D"), {});
    const QStringList titles =
        SplitStrictDelimited(ri.ReadString(Option, QStringLiteral("DiscriptionTitle"), {}));
    for (int i = 0; i < 3 && i < titles.size(); ++i)
        DescriptionTitleLabeledEdit[i] = titles.at(i);

    // "木取り図"
    ShowPanelNumberCheckBox = ri.ReadBool(Option, QStringLiteral("ShowPanelNumberCheckBox"), false);
    AdditionalLineCheckBox = ri.ReadBool(Option, QStringLiteral("AddLineVisible"), true);
    AdditionalLineComboBox = ReadIndex(ri, QStringLiteral("AddLineStyle"), 0, LineStyleItems);
    AdditionalLineColorBox = ri.ReadInteger(Option, QStringLiteral("AddLineColor"), 255);
    AdditionalLineUpDown =
        AddLineWidthLimits.Clamp(ri.ReadInteger(Option, QStringLiteral("AddLineWidth"), 4));
    SetPartsColorComboBox = ReadIndex(ri, QStringLiteral("SetPartsColor"), 1, SetPartsColorItems);
    CirculationColorCheckBox = ri.ReadBool(Option, QStringLiteral("CirculationColor"), false);
    QuantityIndicationRadioGroup =
        IdentToEnum<TQuantityIndication>(
            ri.ReadString(Option, QStringLiteral("QuantityIndication"), QStringLiteral("qiNone"))
                .toStdString(),
            true)
            .value_or(qiNone);
    FigureSortOrder1DComboBox = SortIdentToIndex(
        ri.ReadString(Option, QStringLiteral("FigureSortOrder1D"), QStringLiteral("sotRemnantsSize")),
        SortOrder1D);
    FigureSortOrder2DComboBox = SortIdentToIndex(
        ri.ReadString(Option, QStringLiteral("FigureSortOrder2D"), QStringLiteral("sotSourceSize")),
        SortOrder2D);
    PartsAlignment1DComboBox = ReadIndex(ri, QStringLiteral("PartsAlignment1D"), 0, PartsAlignment1DItems);
    PartsAlignment2DComboBox = ReadIndex(ri, QStringLiteral("PartsAlignment"), 0, PartsAlignment2DItems);
    ShowTrimmingCheckBox = ri.ReadBool(Option, QStringLiteral("ShowTrimming"), true);
    FrameLineComboBox = ReadIndex(ri, QStringLiteral("FrameLineStyle"), 0, LineStyleItems);
    FrameLineUpDown = FrameLineWidthLimits.Clamp(ri.ReadInteger(Option, QStringLiteral("FrameLineWidth"), 1));
    FlameLineColorBox = ri.ReadInteger(Option, QStringLiteral("FrameLineColor"), 0);

    // "タブ名候補リスト"
    MaterialMemo = ri.ReadString(Option, QStringLiteral("MaterialList"), {});
    ThicknessMemo = ri.ReadString(Option, QStringLiteral("ThicknessList"), {});
    DropDownListOnlyCheckBox = ri.ReadBool(Option, QStringLiteral("DropDownListOnly"), false);

    // "全般"
    VersionCeckIntervalComboBox =
        ReadIndex(ri, QStringLiteral("VersionCheckInterval"), 0, VersionCheckIntervalItems);
    FileHistoryUpDown =
        FileHistoryLimits.Clamp(ri.ReadInteger(Option, QStringLiteral("NumberOfFileHistory"), 5));
    ShowFullPathFileHistoryCheckBox = ri.ReadBool(Option, QStringLiteral("ShowFullPathFileHistory"), false);
    ColumOrderCheckBox = ri.ReadBool(Option, QStringLiteral("HeaderControlDragReorder"), false);
    const double height = ri.ReadFloat(OptionDXF, QStringLiteral("TextHeight"), 10.0);
    DXF_TextHeightNumberBox =
        std::isfinite(height)
            ? std::round(std::clamp(height, DXFTextHeightMin, DXFTextHeightMax) * 10.0) / 10.0
            : 10.0;
    DXF_SpaceDrawCheckBox = ri.ReadBool(OptionDXF, QStringLiteral("SpaceDraw"), false);
    const std::int32_t encoding = ri.ReadInteger(OptionDXF, QStringLiteral("Encoding"), 2);
    DXF_EncodingComboBox = encoding >= 0 && encoding < DXFEncodingItems ? encoding : 2;

    // "デバッグ"
    RotationsNumberUpDown =
        RotationsNumberLimits.Clamp(ri.ReadInteger(Option, QStringLiteral("ShowRotationsNumberLimit"), 0));
    SplitDrawingCheckBox = ri.ReadBool(Option, QStringLiteral("SplitDrawing"), false);
    TestAlgorithmCheckBox = debugMode && ri.ReadBool(Option, QStringLiteral("TestAlgorithm"), false);
    NoReCalcCheckBox = debugMode && ri.ReadBool(Option, QStringLiteral("NoReCalc"), false);
    YieldIncSawTrimmingCheckBox =
        debugMode && ri.ReadBool(Option, QStringLiteral("YieldIncSawTrimming"), false);

    UpdateLineStyles();
}

void TOptionsModel::WriteReg(TSettingsIniFile& ri) const {
    // One save of the store for all the values below.
    const TSettingsBatch batch(ri);
    ri.WriteBool(Option, QStringLiteral("ViewMemo"), ViewMemoCheckBox);
    ri.WriteBool(Option, QStringLiteral("ViewSP"), ViewSPListCheckBox);
    ri.WriteString(Option, QStringLiteral("MinSpWidth_Dec"),
                   CheckedMinSize(DecimalsMinSpWidthEdit, ftDecimals, 2));
    ri.WriteString(Option, QStringLiteral("MinSpArea_Dec"),
                   CheckedMinSize(DecimalsMinSpAreaEdit, ftDecimals, 2));
    ri.WriteString(Option, QStringLiteral("MinSpWidth_FeetDecInch"),
                   CheckedMinSize(DecimalInchesMinSpWidthEdit, ftFeetDecimalInches, 3));
    ri.WriteString(Option, QStringLiteral("MinSpArea_FeetDecInch"),
                   CheckedMinSize(DecimalInchesMinSpAreaEdit, ftFeetDecimalInches, 3));
    ri.WriteString(Option, QStringLiteral("MinSpWidth_FeetFractInch"),
                   CheckedMinSize(FactionalInchesMinSpWidthEdit, ftFractionalInches, 128));
    ri.WriteString(Option, QStringLiteral("MinSpArea_FeetFractInch"),
                   CheckedMinSize(FactionalInchesMinSpAreaEdit, ftFractionalInches, 128));
    ri.WriteBool(Option, QStringLiteral("YieldPerStocks"), YieldPerStocksCheckBox);
    ri.WriteInteger(Option, QStringLiteral("DuplicateSizeColor"), DuplicateSizeColorBox);
    ri.WriteInteger(Option, QStringLiteral("CannotConvertNumberColor"), CannotConvertNumberColorBox);
    ri.WriteString(Option, QStringLiteral("HorizontalLabeledEdit"), HorizontalLabeledEdit);
    ri.WriteString(Option, QStringLiteral("VerticalLabeledEdit"), VerticalLabeledEdit);
    ri.WriteString(OptionClassifier, QStringLiteral("1D"), Classifier1DLabeledEdit.trimmed());
    ri.WriteString(OptionClassifier, QStringLiteral("2D"), Classifier2DLabeledEdit.trimmed());
    ri.WriteString(Option, QStringLiteral("DiscriptionTitle"),
                   StrictDelimitedText({DescriptionTitleLabeledEdit[0].trimmed(),
                                        DescriptionTitleLabeledEdit[1].trimmed(),
                                        DescriptionTitleLabeledEdit[2].trimmed()}));

    ri.WriteBool(Option, QStringLiteral("ShowPanelNumberCheckBox"), ShowPanelNumberCheckBox);
    ri.WriteBool(Option, QStringLiteral("AddLineVisible"), AdditionalLineCheckBox);
    ri.WriteInteger(Option, QStringLiteral("AddLineStyle"), AdditionalLineComboBox);
    ri.WriteInteger(Option, QStringLiteral("AddLineColor"), AdditionalLineColorBox);
    ri.WriteInteger(Option, QStringLiteral("AddLineWidth"), AdditionalLineUpDown);
    ri.WriteInteger(Option, QStringLiteral("SetPartsColor"), SetPartsColorComboBox);
    ri.WriteBool(Option, QStringLiteral("CirculationColor"), CirculationColorCheckBox);
    const std::string_view qi = EnumToIdent(QuantityIndicationRadioGroup);
    ri.WriteString(Option, QStringLiteral("QuantityIndication"),
                   qi.empty() ? QStringLiteral("qiNone")
                              : QString::fromLatin1(qi.data(), qsizetype(qi.size())));
    ri.WriteString(Option, QStringLiteral("FigureSortOrder1D"),
                   SortIndexToIdent(FigureSortOrder1DComboBox, SortOrder1D));
    ri.WriteString(Option, QStringLiteral("FigureSortOrder2D"),
                   SortIndexToIdent(FigureSortOrder2DComboBox, SortOrder2D));
    ri.WriteInteger(Option, QStringLiteral("PartsAlignment1D"), PartsAlignment1DComboBox);
    ri.WriteInteger(Option, QStringLiteral("PartsAlignment"), PartsAlignment2DComboBox);
    ri.WriteBool(Option, QStringLiteral("ShowTrimming"), ShowTrimmingCheckBox);
    ri.WriteInteger(Option, QStringLiteral("FrameLineStyle"), FrameLineComboBox);
    ri.WriteInteger(Option, QStringLiteral("FrameLineWidth"), FrameLineUpDown);
    ri.WriteInteger(Option, QStringLiteral("FrameLineColor"), FlameLineColorBox);

    ri.WriteString(Option, QStringLiteral("MaterialList"), MaterialMemo);
    ri.WriteString(Option, QStringLiteral("ThicknessList"), ThicknessMemo);
    ri.WriteBool(Option, QStringLiteral("DropDownListOnly"), DropDownListOnlyCheckBox);

    ri.WriteString(Option, QStringLiteral("VCLStyle"), StyleComboBox);
    ri.WriteInteger(Option, QStringLiteral("VersionCheckInterval"), VersionCeckIntervalComboBox);
    ri.WriteInteger(Option, QStringLiteral("NumberOfFileHistory"), FileHistoryUpDown);
    ri.WriteBool(Option, QStringLiteral("ShowFullPathFileHistory"), ShowFullPathFileHistoryCheckBox);
    ri.WriteString(OptionFont, QStringLiteral("Name"), FontName);
    ri.WriteInteger(OptionFont, QStringLiteral("Size"), FontSize);
    ri.WriteInteger(OptionFont, QStringLiteral("Charset"), FontCharset);
    ri.WriteString(OptionFont, QStringLiteral("Style"), FontStylesToText(FontStyle));
    ri.WriteBool(Option, QStringLiteral("HeaderControlDragReorder"), ColumOrderCheckBox);
    ri.WriteFloat(OptionDXF, QStringLiteral("TextHeight"), DXF_TextHeightNumberBox);
    ri.WriteBool(OptionDXF, QStringLiteral("SpaceDraw"), DXF_SpaceDrawCheckBox);
    ri.WriteInteger(OptionDXF, QStringLiteral("Encoding"), DXF_EncodingComboBox);

    ri.WriteInteger(Option, QStringLiteral("ShowRotationsNumberLimit"), RotationsNumberUpDown);
    ri.WriteBool(Option, QStringLiteral("SplitDrawing"), SplitDrawingCheckBox);
    ri.WriteBool(Option, QStringLiteral("TestAlgorithm"), TestAlgorithmCheckBox);
    ri.WriteBool(Option, QStringLiteral("NoReCalc"), NoReCalcCheckBox);
    ri.WriteBool(Option, QStringLiteral("YieldIncSawTrimming"), YieldIncSawTrimmingCheckBox);

    ri.UpdateFile();
}

} // namespace tvm
