/*
 * Turns the part colour list and the page setup into document elements, and reads such elements
 * back into the same two models. Writing leaves the models unchanged. Reading a colour list is all
 * or nothing: the entries are gathered in a local list that replaces the model's only when it is
 * complete. Reading a page setup instead goes value by value, with a fallback for each one that is
 * missing or unreadable, and ends by writing the result to the settings store.
 */
#include "app/PrintDocumentBlocks.h"

#include "app/SheetXmlValues.h"
#include "engine/NumberFormat.h"
#include "results/PartsColorList.h"
#include "results/PrintSetUpModel.h"
#include "sheets/Sheet.h"

#include <array>

namespace tvm {

namespace {

// The position of a name is the numeric value of its TBrushStyle, and both directions rely on it:
// value 2 is written as "bsHorizontal", and that text is read back as 2. Reordering the names
// would change the meaning of existing documents.
constexpr std::array<const char*, 8> BrushStyleNames = {"bsSolid",    "bsClear",     "bsHorizontal",
                                                        "bsVertical", "bsFDiagonal", "bsBDiagonal",
                                                        "bsCross",    "bsDiagCross"};
// Indexed by the page setup's Unit: 0 gives "mm", 1 gives "inch".
constexpr std::array<const char*, 2> UnitTexts = {"mm", "inch"};

// Letter case is ignored. An unknown or missing name becomes bsClear, so a bad style does not
// reject the colour list as a bad colour does.
TBrushStyle BrushStyleOfName(std::string_view name) {
    for (std::size_t i = 0; i < BrushStyleNames.size(); ++i)
        if (SameTextAscii(name, BrushStyleNames[i])) return static_cast<TBrushStyle>(i);
    return bsClear;
}

std::string NumberText(double v) {
    return FloatToStrGeneral(v, GlobalFormatSettings());
}

// A missing attribute and an empty one look the same to callers; the fallbacks are chosen later,
// when the text fails to parse.
std::string Attr(const TDocumentElement& e, std::string_view name) {
    const std::string* v = e.Attribute(name);
    return v ? *v : std::string();
}

QString QAttr(const TDocumentElement& e, std::string_view name) {
    return QString::fromStdString(Attr(e, name));
}

} // namespace

std::optional<TDocumentElement> TPrintDocumentBlocks::PartsColorList() const {
    TDocumentElement list{"PartsColorList", {}, {}, {}};
    for (const TPartsBrushStyle& s : FColors.Items()) {
        const auto text = [](TColor c) { return ColorToIdentText(StyleSystemColor(c)); };
        // The unsigned cast lets one comparison below cover both ends of the range: a negative
        // style becomes a huge index and is written as "bsClear", like one above 7.
        const auto style = static_cast<std::size_t>(s.Style);
        list.Children.push_back(
            {"PartsColor",
             {{"Back", text(s.Back)},
              {"BrushColor", text(s.BrushColor)},
              {"FontColor", text(s.FontColor)},
              {"PenColor", text(s.PenColor)},
              {"Style", style < BrushStyleNames.size() ? BrushStyleNames[style] : "bsClear"}},
             {},
             {}});
    }
    return list;
}

std::optional<TDocumentElement> TPrintDocumentBlocks::PrintSetUp(const TSheet& sheet) const {
    const TPrintSetUpModel& p = FPrintSetUp;
    const auto text = [](const QString& s) { return s.toStdString(); };
    // PrintingTarget belongs to the sheet, while the other values come from the page setup that
    // all sheets share. A Unit other than 1 is written as "mm", which keeps the index within
    // UnitTexts.
    TDocumentElement e{"PrintSetUp",
                       {{"PrintingTarget", BoolToText(sheet.PrintingTarget)},
                        {"Unit", UnitTexts[p.Unit == 1 ? 1 : 0]},
                        {"FixedRatio", BoolToLowerText(p.FixedRatio)},
                        {"PrintPartsList", BoolToLowerText(p.PartsListPrint)},
                        {"PrintMemo", BoolToLowerText(p.MemoPrint)},
                        {"PrintSizeRemnantes", BoolToLowerText(p.PrintSizeRemnantes)},
                        {"Figure-to-FigureSpacing", std::to_string(p.FigureSpacing)},
                        {"ListPartsInFigure1D", std::to_string(p.ListPartsInFigure1D)},
                        {"ListPartsInFigure2D", std::to_string(p.ListPartsInFigure2D)}},
                       {},
                       {}};
    e.Children.push_back(
        {"Columns",
         {{"Number", std::to_string(p.ColumnNumber)}, {"Between", NumberText(p.Length(plBetweenColumn))}},
         {},
         {}});
    e.Children.push_back({"Margin",
                          {{"Top", NumberText(p.Length(plTopMargin))},
                           {"Bottom", NumberText(p.Length(plBottomMargin))},
                           {"Left", NumberText(p.Length(plLeftMargin))},
                           {"Right", NumberText(p.Length(plRightMargin))}},
                          {},
                          {}});
    e.Children.push_back(
        {"Header", {{"Left", text(p.HL)}, {"Center", text(p.HC)}, {"Right", text(p.HR)}}, {}, {}});
    e.Children.push_back(
        {"Footer", {{"Left", text(p.FL)}, {"Center", text(p.FC)}, {"Right", text(p.FR)}}, {}, {}});
    return e;
}

void TPrintDocumentBlocks::ReadPartsColorList(const TDocumentElement* element) {
    // The list is empty from here on, so each way out has to refill it, with the defaults or with
    // the document's entries.
    FColors.Clear();
    if (!element) {
        FColors.SetDefaultColor({});
        return;
    }
    TPartsColorList list;
    for (const TDocumentElement& c : element->Children) {
        if (c.Name != "PartsColor") continue;
        TPartsBrushStyle s;
        bool ok = true;
        // Once a colour fails, ok stays false for the rest of the entry. The 0 returned for it is
        // only a filler, because the check below then drops the whole list.
        const auto colour = [&](std::string_view name) {
            const std::optional<TColor> v = IdentTextToColor(Attr(c, name));
            ok = ok && v.has_value();
            return v ? PlainSystemColor(*v) : 0;
        };
        s.Back = colour("Back");
        s.BrushColor = colour("BrushColor");
        s.FontColor = colour("FontColor");
        s.PenColor = colour("PenColor");
        s.Style = BrushStyleOfName(Attr(c, "Style"));
        // One unreadable colour discards the entries gathered so far as well, so a document's
        // colours are never mixed with the defaults.
        if (!ok) {
            FColors.SetDefaultColor({});
            return;
        }
        list.push_back(s);
    }
    // A list without the three fixed looks cannot colour a result.
    if (list.size() < static_cast<std::size_t>(kFixedColorCount)) {
        FColors.SetDefaultColor({});
        return;
    }
    FColors.Assign(std::move(list));
}

void TPrintDocumentBlocks::ReadPrintSetUp(const TDocumentElement* element, TSheet& sheet,
                                          const TFormatSettings& doc) {
    // Without the block, the sheet's printing target, the page setup and the store all stay as
    // they were.
    if (!element) return;
    const TDocumentElement& e = *element;
    TPrintSetUpModel& p = FPrintSetUp;
    const auto boolean = [&](std::string_view name) { return BoolText(Attr(e, name)); };
    const auto integer = [&](const TDocumentElement& of, std::string_view name, std::int32_t def) {
        return IntText(Attr(of, name)).value_or(def);
    };

    sheet.PrintingTarget = boolean("PrintingTarget").value_or(true);
    const std::string unit = Attr(e, "Unit");
    // The unit comes before the lengths, so that they are set, and defaulted, under the document's
    // unit. Any text but "inch" selects millimetres.
    p.ChangeUnit(SameTextAscii(unit, UnitTexts[1]) ? 1 : 0);
    // These three keep the program's current value when the document has none that can be read;
    // the other values of this element fall back to fixed defaults.
    if (const std::optional<bool> v = boolean("FixedRatio")) p.FixedRatio = *v;
    if (const std::optional<bool> v = boolean("PrintPartsList")) p.PartsListPrint = *v;
    if (const std::optional<bool> v = boolean("PrintMemo")) p.MemoPrint = *v;
    p.PrintSizeRemnantes = boolean("PrintSizeRemnantes").value_or(false);
    p.SetListPartsInFigure1D(integer(e, "ListPartsInFigure1D", 2));
    p.SetListPartsInFigure2D(integer(e, "ListPartsInFigure2D", 1));
    p.SetFigureSpacing(integer(e, "Figure-to-FigureSpacing", 2));

    // Numbers are parsed with the document's format, not the user's, since the decimal separator
    // may differ. Text that does not parse gives the unit's default length.
    const auto length = [&](const TDocumentElement& of, std::string_view name) {
        double v = 0;
        return TryStrToFloat(Attr(of, name), v, doc) ? v : p.UnitDefaultLength();
    };
    // A child element that is absent leaves its values alone, but one that is present sets all of
    // them: a "Margin" without "Top" resets the top margin to the default length, and a "Header"
    // without "Left" clears that text.
    for (const TDocumentElement& c : e.Children) {
        if (c.Name == "Columns") {
            p.SetColumnNumber(integer(c, "Number", 1));
            p.SetLength(plBetweenColumn, length(c, "Between"));
        } else if (c.Name == "Margin") {
            p.SetLength(plTopMargin, length(c, "Top"));
            p.SetLength(plBottomMargin, length(c, "Bottom"));
            p.SetLength(plLeftMargin, length(c, "Left"));
            p.SetLength(plRightMargin, length(c, "Right"));
        } else if (c.Name == "Header") {
            p.HL = QAttr(c, "Left");
            p.HC = QAttr(c, "Center");
            p.HR = QAttr(c, "Right");
        } else if (c.Name == "Footer") {
            p.FL = QAttr(c, "Left");
            p.FC = QAttr(c, "Center");
            p.FR = QAttr(c, "Right");
        }
    }
    p.WriteReg(FRI);
}

} // namespace tvm
