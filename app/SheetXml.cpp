/*
 * Turns a sheet into an XML document and back, and lets a container of several sheets work on the
 * book's tabs. Saving builds the tree from the sheet's options, grid rows, memo and results and
 * returns it as text. Loading checks the document first, then reads the options, fills the book's
 * shared list frames, saves these into the sheet and reads the stored results last, because they
 * need the finished input. Broken documents throw ESheetDocumentError, while broken results only
 * cost the sheet its results. TSheetBookContainerHost adds a tab for a document before loading and
 * takes it away again if loading throws.
 */
#include "app/SheetXml.h"

#include "app/ExitCodes.h"
#include "app/SheetXmlValues.h"
#include "app/StoredResults.h"
#include "engine/ExitCode.h"
#include "engine/LengthValue.h"
#include "engine/Numeric.h"
#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncoding.h"
#include "results/ResultTexts.h"
#include "sheets/ListFormats.h"
#include "sheets/Precision.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <algorithm>
#include <memory>
#include <sstream>

namespace tvm {
namespace {

// The context "SheetXml" has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds
// no translation and returns the source text.
std::string Tr(const char* text) {
    return QCoreApplication::translate("SheetXml", text).toStdString();
}

std::string InvalidFormat() {
    return Tr(QT_TRANSLATE_NOOP("SheetXml", "無効なファイル形式です."));
}

// The headline of a failed open: the text of its exit code.
std::string OpenErrorHeadline() {
    return GetExitCodeMessage(ecFileOpen).toStdString();
}

// The plain form of a settings block and back.
TDocumentElement ToDocumentElement(pugi::xml_node node, int depth = 0) {
    TDocumentElement e;
    e.Name = node.name();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        e.Attributes.emplace_back(a.name(), a.value());
    e.Text = node.text().get();
    // The depth limit bounds the recursion on nested input. An element at the limit keeps its
    // name, attributes and text but loses its child elements.
    if (depth < MaxDocumentBlockDepth)
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) e.Children.push_back(ToDocumentElement(c, depth + 1));
    return e;
}

void AppendDocumentElement(pugi::xml_node parent, const TDocumentElement& element) {
    pugi::xml_node node = parent.append_child(element.Name.c_str());
    for (const auto& [name, value] : element.Attributes)
        node.append_attribute(name.c_str()) = value.c_str();
    if (!element.Text.empty()) node.text() = element.Text.c_str();
    for (const TDocumentElement& child : element.Children)
        AppendDocumentElement(node, child);
}

void ReadDocumentBlocks(ISheetXmlHost& host, pugi::xml_node root, TSheet& sheet, const TFormatSettings& doc) {
    ISheetDocumentBlocks* blocks = host.DocumentBlocks();
    if (!blocks) return;
    const pugi::xml_node colors = root.child("PartsColorList");
    const std::optional<TDocumentElement> colorList =
        colors ? std::optional<TDocumentElement>(ToDocumentElement(colors)) : std::nullopt;
    // A null pointer tells the receiver that the document has no such block, so the call is made
    // either way. The plain copy lives only in this function.
    blocks->ReadPartsColorList(colorList ? &*colorList : nullptr);
    const pugi::xml_node print = root.child("PrintSetUp");
    const std::optional<TDocumentElement> printSetUp =
        print ? std::optional<TDocumentElement>(ToDocumentElement(print)) : std::nullopt;
    blocks->ReadPrintSetUp(printSetUp ? &*printSetUp : nullptr, sheet, doc);
}

// Whether a name or text of the document is not well-formed UTF-8 (the parser keeps such bytes as
// they are).
bool HasInvalidUtf8(pugi::xml_document& doc) {
    struct TWalker : pugi::xml_tree_walker {
        bool Bad = false;
        bool Check(const char* text) {
            // Bad is overwritten by each check. That works because for_each returns false at the
            // first bad text, which ends the walk with Bad still set.
            Bad = FirstInvalidUtf8(text) != std::string_view::npos;
            return !Bad;
        }
        bool for_each(pugi::xml_node& node) override {
            if (!Check(node.name()) || !Check(node.value())) return false;
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                if (!Check(a.name()) || !Check(a.value())) return false;
            return true;
        }
    } walker;
    doc.traverse(walker);
    return walker.Bad;
}

// A document file is read whole; larger files are refused.
constexpr std::uint64_t MaxSheetDocumentSize = std::uint64_t(512) << 20;

std::string Trimmed(std::string_view s) {
    return std::string(TrimControls(s));
}

// An absent attribute and an empty one both give an empty view. The view points into the parsed
// document and must not outlive it; values that are kept are copied into strings.
std::string_view Attr(pugi::xml_node e, const char* name) {
    return e.attribute(name).value();
}

// The view need not end in a zero byte, which pugixml's text assignment needs, hence the copy.
void Put(pugi::xml_node e, const char* name, std::string_view value) {
    e.append_attribute(name) = std::string(value).c_str();
}

// The first character of a UTF-8 text; empty for an empty text.
std::string FirstCharacter(std::string_view s) {
    if (s.empty()) return {};
    const auto lead = static_cast<unsigned char>(s.front());
    // The lead byte gives the length: a no-break space (C2 A0) has lead C2 and takes 2 bytes, a
    // narrow one (E2 80 AF) takes 3. A text cut short yields the bytes it has.
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    n = std::min(n, s.size());
    return std::string(s.substr(0, n));
}

// Blank text and "0" are unticked and everything else is ticked, so even "false" counts as ticked.
bool TickedText(std::string_view cell) {
    const std::string_view t = TrimControls(cell);
    return !t.empty() && t != "0";
}

const char* FigureSortOrderName(bool lineMode, int index) {
    static const char* const names1D[] = {"sotRemnantsSize", "sotPartsValue", "sotDrawingsQty"};
    static const char* const names2D[] = {"sotSourceSize", "sotPartsStraddlingPoint", "sotRatio"};
    // An index outside 0 to 2 falls back to the first order. The same index names different orders
    // in 1D and 2D.
    if (index < 0 || index > 2) index = 0;
    return lineMode ? names1D[index] : names2D[index];
}

// ---- Writing ----

void WriteOption(ISheetXmlHost& host, pugi::xml_node root, const TSheet& s) {
    TSheetBook& book = host.Book();
    const TRectPackingOptions& o = s.Options;
    pugi::xml_node e = root.append_child("Option");
    Put(e, "SheetName1", s.Name1);
    Put(e, "SheetName2", s.Name2);
    // The two names are written a second time under Material and Thickness; ReadOption falls back
    // to these when SheetName1 or SheetName2 is empty.
    Put(e, "Material", s.Name1);
    Put(e, "Thickness", s.Name2);
    Put(e, "SameSizePartsMerge", BoolToText(o.SameSizePartsMerge));
    // The button face colour stands for a tab without a colour. It is written as empty text, so
    // the reading side uses its own button face colour instead of a fixed value.
    Put(e, "TabColor", s.Color == book.Shell.ButtonFaceColor() ? std::string() : ColorToIdentText(s.Color));
    Put(e, "Problem", o.LineMode ? "1D" : "2D");
    Put(e, "LengthFormat", EnumToIdent(o.LengthFormat));
    Put(e, "Precision", PrecisionToComboBoxItem(o.Precision, o.LengthFormat, GlobalFormatSettings()));
    if (o.LengthFormat == ftDecimals) e.append_attribute("Decimals") = o.Precision;
    e.append_attribute("Rotate") = s.RotateRadioGroupIndex;
    // Stored as a whole percentage with halves going to the even number: 0.05 becomes 5, and 0.125
    // becomes 12 and is read back as 0.12.
    e.append_attribute("SmallSourcePriorityPoint") = RoundHalfEvenToInt32(o.SmallSourcePriorityPoint * 100);
    e.append_attribute("PartsColorListType") = host.PartsColorListType();
    Put(e, "KerfSize", Trimmed(s.StrKerfSize));
    e.append_attribute("ConvergenceJudgmentTime") = o.ConvergenceJudgmentTime;
    Put(e, "TopTrimSize", Trimmed(s.StrTopTrimSize));
    Put(e, "BottomTrimSize", Trimmed(s.StrBottomTrimSize));
    Put(e, "LeftTrimSize", Trimmed(s.StrLeftTrimSize));
    Put(e, "RightTrimSize", Trimmed(s.StrRightTrimSize));
    Put(e, "Objective", o.MinimizeCost ? "MinimizeCost" : "MaximizeYield");
    Put(e, "FigureSortOrder", FigureSortOrderName(o.LineMode, host.FigureSortOrderIndex(o.LineMode)));
    e.append_attribute("DescriptionCount") = s.DescriptionCount;
    Put(e, "DescriptionTitle", GridRowJoin(s.DescriptionTitle));
    if (o.LineMode) {
        Put(e, "PlacementPriority1D", EnumToIdent(o.PlacementPriority1D));
        Put(e, "EdgeProcessing", BoolToText(o.EdgeProcessing));
        Put(e, "ComparisonOrder", RectCompTypeToStr(s.ComparisonOrder));
        // These three values are written only with edge processing on; ReadOption looks for them
        // under the same condition.
        if (o.EdgeProcessing) {
            Put(e, "ProcessingCost", XmlNumberText(o.ProcessingCost));
            Put(e, "LengthsChangeAfterProcessing", s.StrLengthsChangeAfterProcessing);
            Put(e, "ProcessedPartLength", s.StrProcessedPartLength);
        }
    } else {
        Put(e, "MethodOfLeavingRemnants", EnumToIdent(o.MethodOfLeavingRemnants));
        Put(e, "MaxCutLength", Trimmed(s.StrMaxCutLength));
        // Several candidates count as multiple even when the sheet's flag is off. ComparisonOrder
        // then carries the marker text in place of an order, and ReadOption recognises multiple
        // candidates by that marker.
        const bool multiple = s.MultipleRectPacking || s.RectPackingList.size() > 1;
        Put(e, "ComparisonOrder",
            multiple ? std::string("rtMultipleCandidates") : RectCompTypeToStr(s.ComparisonOrder));
        if (multiple) {
            e.append_attribute("PPYield") = RoundHalfEvenToInt32(o.PPYield * 100);
            Put(e, "StradPointReducSearch", BoolToText(o.StradPointReducSearch));
        }
    }
}

// Writes one Board element per grid row. The column map decides the attributes: a negative column
// leaves its attribute out, while a mapped column beyond the end of a short row still gets one.
// With 3 cells and colCost 5, for instance, Cost is written empty.
void WriteList(pugi::xml_node root, const char* name, const std::vector<std::string>& lines,
               const TDataItemColNum& map, int descriptionCount) {
    pugi::xml_node list = root.append_child(name);
    for (const std::string& line : lines) {
        const std::vector<std::string> cells = GridRowSplit(line);
        auto cell = [&](int col) -> std::string {
            return col >= 0 && static_cast<std::size_t>(col) < cells.size() ? cells[col] : std::string();
        };
        auto has = [&](int col) { return col >= 0 && static_cast<std::size_t>(col) < cells.size(); };
        pugi::xml_node b = list.append_child("Board");
        for (int k = 0; k < descriptionCount && static_cast<std::size_t>(k) < map.colDescription.size(); ++k)
            if (map.colDescription[k] >= 0) Put(b, CommentAttrName(k).c_str(), cell(map.colDescription[k]));
        if (map.colSizeX >= 0) Put(b, "Width", cell(map.colSizeX));
        if (map.colSizeY >= 0) Put(b, "Height", cell(map.colSizeY));
        if (map.colCount >= 0) Put(b, "Count", cell(map.colCount));
        if (map.colRotation >= 0) Put(b, "CanRotate", TickedText(cell(map.colRotation)) ? "1" : "0");
        // A row too short for the end-processing column gives "0", whereas a cell that exists but
        // is blank stays blank.
        if (map.colLEnd >= 0)
            Put(b, "LEnd", has(map.colLEnd) ? Trimmed(cell(map.colLEnd)) : std::string("0"));
        if (map.colREnd >= 0)
            Put(b, "REnd", has(map.colREnd) ? Trimmed(cell(map.colREnd)) : std::string("0"));
        if (map.colCost >= 0) Put(b, "Cost", cell(map.colCost));
    }
}

// The results a sheet's document holds, each set to the upper-left alignment while it is written.
class TAlignmentGuard {
public:
    TAlignmentGuard(ISheetXmlHost& host, const TSheet& s) {
        const TSheetOptionValues opt = host.Book().Shell.OptionValues();
        // The target comes from the current options, so the destructor sets the results to the
        // option's alignment rather than to a remembered one.
        FTarget = OptionAlignment(s.Options.LineMode, opt.PartsAlignment1DIndex, opt.PartsAlignment2DIndex);
        auto add = [&](TRectPacking* r) {
            // The shown result may also be among the sheet's results; listing it once avoids
            // realigning it twice. Null results are skipped.
            if (r && std::find(FResults.begin(), FResults.end(), r) == FResults.end()) FResults.push_back(r);
        };
        add(s.RectPacking);
        for (TRectPacking* r : s.Results())
            add(r);
        for (TRectPacking* r : FResults)
            r->SetPartsAlignment(paUpperLeft);
    }
    // Runs on exceptions too, so a failed save does not leave the results in the upper-left
    // alignment used for writing.
    ~TAlignmentGuard() {
        for (TRectPacking* r : FResults)
            r->SetPartsAlignment(FTarget);
    }
    // A copy would set the alignment back while the original still relies on the upper-left one.
    TAlignmentGuard(const TAlignmentGuard&) = delete;
    TAlignmentGuard& operator=(const TAlignmentGuard&) = delete;

private:
    std::vector<TRectPacking*> FResults;
    TPartsAlignment FTarget = paUpperLeft;
};

TStoredResultsContext ResultsContext(ISheetXmlHost& host, const TSheet& s) {
    TStoredResultsContext ctx;
    // The options are copied into the function, so later changes to the sheet do not alter its
    // length texts. Progress and its view are only borrowed from the host.
    const TRectPackingOptions options = s.Options;
    // With the decimals of the sheet's precision, as the result files write them.
    ctx.LengthText = [options](std::int64_t v) { return ResultLengthText(options, v); };
    ctx.LeftTrim = s.Options.LeftTrimSize;
    ctx.TopTrim = s.Options.TopTrimSize;
    ctx.Progress = &host.Progress();
    ctx.ProgressView = &host.ProgressView();
    return ctx;
}

// Needs a shown result, which is dereferenced without a check. That result goes under
// PanelSawList. In 1D the other priority's result goes under its own name, and the reader tells
// from PlacementPriority1D which of the two the shown one is.
void WriteResults(ISheetXmlHost& host, pugi::xml_node root, const TSheet& s) {
    const TStoredResultsContext ctx = ResultsContext(host, s);
    const TRectPacking* shown = s.RectPacking;
    if (s.Options.LineMode) {
        if (s.ProcessNumberPriorityRP && s.ProcessNumberPriorityRP.get() != shown)
            WriteResultList(root, "ProcessNumberPriorityPanelSawList", *s.ProcessNumberPriorityRP, ctx);
        if (s.RemnantsLengthPriorityRP && s.RemnantsLengthPriorityRP.get() != shown)
            WriteResultList(root, "RemnantsLengthPriorityPanelSawList", *s.RemnantsLengthPriorityRP, ctx);
        WriteResultList(root, "PanelSawList", *shown, ctx);
    } else {
        WriteResultList(root, "PanelSawList", *shown, ctx);
        if (!s.RectPackingList.empty()) {
            pugi::xml_node list = root.append_child("RectPackingList");
            for (std::size_t i = 0; i < s.RectPackingList.size(); ++i) {
                // The shown result is already written above, so the list holds only a placeholder
                // that keeps its position. With three candidates and the second one shown, the
                // list reads List_0, ReferToPanelSawList, List_2.
                if (s.RectPackingList[i].get() == shown)
                    list.append_child("ReferToPanelSawList");
                else
                    WriteResultList(list, ("List_" + std::to_string(i)).c_str(), *s.RectPackingList[i], ctx);
            }
        }
    }
}

std::string BuildDocument(ISheetXmlHost& host, const TSheet& s) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("Tavelmorin");
    Put(root, "FileTypeVersion", SheetFileTypeVersion);
    Put(root, "ExeFileVersion", host.ExeFileVersionText());
    Put(root, "WindowsVersion", host.WindowsVersionText());
    // Lengths typed by the user are stored as text in the current separators, so the document
    // names these separators for a reader whose own differ.
    pugi::xml_node fs = root.append_child("FormatSettings");
    Put(fs, "DecimalSeparator", GlobalFormatSettings().DecimalSeparator);
    Put(fs, "ThousandSeparator", GlobalFormatSettings().ThousandSeparator);
    WriteOption(host, root, s);
    WriteList(root, "SourceBoardList", s.StocksGridData, s.StocksGridItemColNum, s.DescriptionCount);
    WriteList(root, "StockBoardList", s.FirstUsageStocksGridData, s.FirstUsageStocksGridItemColNum,
              s.DescriptionCount);
    WriteList(root, "PartsBoardList", s.PartsGridData, s.PartsGridItemColNum, s.DescriptionCount);
    // Declared outside the block so that the alignment holds until the function returns;
    // WriteResults further down needs it as well as the two board data blocks.
    std::unique_ptr<TAlignmentGuard> aligned;
    if (s.RectPacking) {
        aligned = std::make_unique<TAlignmentGuard>(host, s);
        const TStoredResultsContext ctx = ResultsContext(host, s);
        WriteSourceBoardData(root, *s.RectPacking, ctx);
        WritePartsBoardData(root, *s.RectPacking, ctx);
    }
    pugi::xml_node memo = root.append_child("Memo");
    for (const std::string& line : s.Memo)
        memo.append_child("Line").text() = line.c_str();
    // The colour list, the results and the print settings are written only for a sheet with a
    // shown result. Without one the document carries just the input and the memo.
    if (s.RectPacking) {
        ISheetDocumentBlocks* blocks = host.DocumentBlocks();
        if (blocks)
            if (const std::optional<TDocumentElement> e = blocks->PartsColorList())
                AppendDocumentElement(root, *e);
        WriteResults(host, root, s);
        if (blocks)
            if (const std::optional<TDocumentElement> e = blocks->PrintSetUp(s))
                AppendDocumentElement(root, *e);
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// ---- Reading ----

class TWriteOptionsOnExit {
public:
    // Created at the start of a load, so the option settings are written on every way out,
    // including an exception.
    explicit TWriteOptionsOnExit(ISheetXmlHost& host) : FHost(host) {}
    ~TWriteOptionsOnExit() {
        // An exception leaving a destructor would end the program, so a failure to write the
        // settings is dropped here.
        try {
            FHost.WriteOptionSettings();
        } catch (...) {
        }
    }
    TWriteOptionsOnExit(const TWriteOptionsOnExit&) = delete;
    TWriteOptionsOnExit& operator=(const TWriteOptionsOnExit&) = delete;

private:
    ISheetXmlHost& FHost;
};

// What the reading steps share. Doc and ExeFileVersion must be filled before the options and the
// results are read, since length texts are parsed with the one and results are stamped with the
// other.
struct TReadState {
    ISheetXmlHost& Host;
    TSheetBook& Book;
    TSheet& S;
    TFormatSettings Doc; // the document's separators
    double ExeFileVersion = 0;
};

// Parses with the document's separators and the sheet's current options, so the length format and
// precision must already be set. Text that is no valid length gives def.
std::int32_t LengthValue(TReadState& st, const std::string& text, std::int32_t def, bool negativeOK) {
    return st.Book.StrToValueDef(st.S.Options, text, def, st.Doc, negativeOK);
}

// The order matters: the kind, length format and precision come first because the length values
// below are parsed with them, and MinimizeCost must be known before the priority point. Besides
// the sheet, this also sets the host's colour list type and description titles.
void ReadOption(TReadState& st, pugi::xml_node e) {
    TSheet& s = st.S;
    TRectPackingOptions& o = s.Options;
    o.LineMode = Attr(e, "Problem") == "1D";
    o.LengthFormat = IdentToEnum<TLengthFormat>(Attr(e, "LengthFormat"), true).value_or(ftDecimals);
    o.Precision = StrToPrecision(Trimmed(Attr(e, "Precision")), o.LengthFormat, st.Doc);
    o.MinimizeCost = Attr(e, "Objective") == "MinimizeCost";
    // A missing or unreadable count becomes 1 and a larger one is cut to 3, so "7" gives 3.
    s.DescriptionCount = std::min(IntText(Attr(e, "DescriptionCount")).value_or(1), 3);

    s.Name1 = std::string(Attr(e, "SheetName1"));
    if (s.Name1.empty()) s.Name1 = std::string(Attr(e, "Material"));
    // Two tabs must not share a name. The sheet does not collide with itself, because
    // AppendSheetFromDocument leaves its tab without a caption until the load is done.
    if (!s.Name1.empty() && st.Book.ExistTabCaption(s.Name1))
        s.Name1 = st.Book.GetUniqueTabCaption(s.Name1 + "_#");
    else if (s.Name1.empty())
        s.Name1 = st.Book.GetUniqueTabCaption(DefaultSheetName());
    s.Name2 = std::string(Attr(e, "SheetName2"));
    if (s.Name2.empty()) s.Name2 = std::string(Attr(e, "Thickness"));

    const TColor noColor = st.Book.Shell.ButtonFaceColor();
    const std::string_view tabColor = Attr(e, "TabColor");
    // Empty and unreadable colours both end as the button face colour, which means no colour.
    s.Color = tabColor.empty() ? noColor : IdentTextToColor(tabColor).value_or(noColor);
    st.Host.RefreshTabColors();

    o.SameSizePartsMerge = BoolText(Attr(e, "SameSizePartsMerge")).value_or(false);
    const std::int32_t rotate = IntText(Attr(e, "Rotate")).value_or(0);
    s.RotateRadioGroupIndex = rotate >= 0 && rotate <= 2 ? rotate : 0;
    // The stored percentage is scaled back: "5", also the default, gives 0.05. When cost is
    // minimised the stored number is ignored and the point is 0.
    o.SmallSourcePriorityPoint =
        o.MinimizeCost ? 0.0 : IntText(Attr(e, "SmallSourcePriorityPoint")).value_or(5) / 100.0;

    // Keeps the typed text and its value together. Blank, invalid or negative text is kept as
    // typed while the value becomes 0.
    auto lengthText = [&](const char* name, std::string& text, std::int32_t& value) {
        text = std::string(Attr(e, name));
        value = LengthValue(st, text, 0, false);
    };
    // A 1D sheet has no use for the top and bottom trims, so they are not read and keep what the
    // new sheet had.
    if (!o.LineMode) {
        lengthText("TopTrimSize", s.StrTopTrimSize, o.TopTrimSize);
        lengthText("BottomTrimSize", s.StrBottomTrimSize, o.BottomTrimSize);
    }
    lengthText("LeftTrimSize", s.StrLeftTrimSize, o.LeftTrimSize);
    lengthText("RightTrimSize", s.StrRightTrimSize, o.RightTrimSize);
    o.ConvergenceJudgmentTime = IntText(Attr(e, "ConvergenceJudgmentTime")).value_or(5);

    if (!o.LineMode) {
        o.EdgeProcessing = false;
        o.MethodOfLeavingRemnants =
            IdentToEnum<TMethodOfLeavingRemnants>(Attr(e, "MethodOfLeavingRemnants"), true).value_or(lrArea);
        s.StrMaxCutLength = std::string(Attr(e, "MaxCutLength"));
        // A blank text means no limit, and so does a text that cannot be parsed; neither may
        // become 0.
        o.MaxCutLength = TrimControls(s.StrMaxCutLength).empty()
                             ? NoCutLengthLimit
                             : LengthValue(st, s.StrMaxCutLength, NoCutLengthLimit, false);
        if (o.ConvergenceJudgmentTime > 0)
            s.MultipleRectPacking = Trimmed(Attr(e, "ComparisonOrder")) == "rtMultipleCandidates";
        s.ComparisonOrder = DefaultComparisonOrder;
        if (s.MultipleRectPacking) {
            // The yield is stored as a percentage: 3 gives 0.03, and a missing one gives 0.
            o.PPYield = IntText(Attr(e, "PPYield")).value_or(0) / 100.0;
            o.StradPointReducSearch = BoolText(Attr(e, "StradPointReducSearch")).value_or(false);
            s.StradPointReducSearch = o.StradPointReducSearch;
        }
    } else {
        const std::string_view priority = Attr(e, "PlacementPriority1D");
        // Only an empty text or "lrProcesses" selects lrProcesses; any other text selects
        // lrRemnants. ReadResults relies on this choice to file the shown result.
        o.PlacementPriority1D = priority.empty() || priority == "lrProcesses" ? lrProcesses : lrRemnants;
        o.EdgeProcessing = BoolText(Attr(e, "EdgeProcessing")).value_or(false);
        if (o.EdgeProcessing) {
            o.ProcessingCost = XmlNumberValue(Attr(e, "ProcessingCost")).value_or(0.0);
            s.StrLengthsChangeAfterProcessing = std::string(Attr(e, "LengthsChangeAfterProcessing"));
            // The change in length may be negative, unlike the other lengths, hence the true.
            o.LengthsChangeAfterProcessing = LengthValue(st, s.StrLengthsChangeAfterProcessing, 0, true);
            lengthText("ProcessedPartLength", s.StrProcessedPartLength, o.ProcessedPartLength);
        }
    }

    // A missing number becomes 1, while a number outside the host's list becomes 0. This is a
    // setting of the whole program and not of the sheet.
    std::int32_t colouring = IntText(Attr(e, "PartsColorListType")).value_or(1);
    if (colouring < 0 || colouring >= st.Host.PartsColorListTypeCount()) colouring = 0;
    st.Host.SetPartsColorListType(colouring);
    lengthText("KerfSize", s.StrKerfSize, o.KerfSize);
    s.DescriptionTitle = GridRowSplit(Attr(e, "DescriptionTitle"));
    // The host counts titles from 1, so the first text goes to number 1; texts after the third are
    // not passed on.
    for (std::size_t k = 0; k < s.DescriptionTitle.size() && k < 3; ++k)
        st.Host.SetDescriptionTitle(static_cast<int>(k) + 1, s.DescriptionTitle[k]);
}

// Fills a frame of the book, not the sheet; LoadFromXML saves the frames into the sheet later.
// Attributes go to the columns of the frame's map, so the frame must already be set up for the
// sheet's kind.
void ReadList(pugi::xml_node list, TBoardSizeSetModel& frame, int descriptionCount) {
    int rows = 0;
    for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) ++rows;
    // The rows are counted first so that an oversized list is refused before the frame is cleared
    // and the grid grows.
    if (static_cast<std::size_t>(rows) > MaxSheetListRows) throw ESheetDocumentError(InvalidFormat());
    frame.Clear();
    // An empty list still leaves one blank row.
    frame.Grid.SetRowCount(std::max(rows, 1));
    const TDataItemColNum& map = frame.DataItemColNum;
    int row = 0;
    for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (std::string_view(c.name()) == "Board") {
            auto set = [&](int col, std::string_view text) {
                if (col >= 0) frame.Grid.SetCell(col, row, std::string(text));
            };
            for (int k = 0; k < descriptionCount && static_cast<std::size_t>(k) < map.colDescription.size();
                 ++k)
                set(map.colDescription[k], Attr(c, CommentAttrName(k).c_str()));
            set(map.colSizeX, Attr(c, "Width"));
            set(map.colSizeY, Attr(c, "Height"));
            set(map.colCount, Attr(c, "Count"));
            set(map.colRotation, TickedText(Attr(c, "CanRotate")) ? "1" : "0");
            set(map.colLEnd, TickedText(Attr(c, "LEnd")) ? "1" : "0");
            set(map.colCost, Attr(c, "Cost"));
        }
        // An element with another name than Board leaves a blank row. The count above includes
        // such elements too, so row stays inside the grid.
        ++row;
    }
}

// Rewrites the typed texts from the document's separators to the program's; the parsed values need
// no change. With a decimal comma in the document and a point here, "3,5" becomes "3.5". Text that
// does not parse is left as typed.
void ConvertTypedLengths(TReadState& st) {
    TSheet& s = st.S;
    const TRectPackingOptions& o = s.Options;
    auto convert = [&](std::string& text, bool negativeOK) {
        std::int32_t v = 0;
        if (TryStrToLengthValueFmt(text, o.LengthFormat, o.Precision, st.Doc, v, negativeOK))
            text = LengthValueToStr(v, o.LengthFormat, o.Precision, GlobalFormatSettings(), "0.###");
    };
    convert(s.StrKerfSize, false);
    convert(s.StrTopTrimSize, false);
    convert(s.StrBottomTrimSize, false);
    convert(s.StrLeftTrimSize, false);
    convert(s.StrRightTrimSize, false);
    convert(s.StrMaxCutLength, false);
    convert(s.StrProcessedPartLength, false);
    convert(s.StrLengthsChangeAfterProcessing, true);
}

// Reads one result; a result that fails its verification is a failure of the whole reading.
std::unique_ptr<TRectPacking> ReadVerified(TReadState& st, pugi::xml_node parent, const char* name,
                                           TPartsAlignment alignment, const TStoredResultsContext& ctx) {
    TReadResult r = ReadResultList(parent, name, st.S.Options, alignment, ctx);
    // No result is not an error here: the caller gets null, for example when only one of the two
    // 1D results was stored.
    if (!r.Result) return nullptr;
    if (!r.Verified()) throw EStoredResultError("A stored result failed its verification.");
    // Marks the result with the program version that wrote the document, not the running one.
    r.Result->Options.SolvedVersion = st.ExeFileVersion;
    st.Host.ApplyResultFonts(*r.Result);
    // Result is a member of r, so it is not moved implicitly on return and needs the explicit
    // move.
    return std::move(r.Result);
}

// Reads the shown result first and then files it where the sheet owns it: by priority in 1D, among
// the candidates or as the single result in 2D. An exception on the way discards the results but
// not the sheet.
void ReadResults(TReadState& st, pugi::xml_node root) {
    TSheet& s = st.S;
    const TStoredResultsContext ctx = ResultsContext(st.Host, s);
    const TSheetOptionValues opt = st.Book.Shell.OptionValues();
    const TPartsAlignment alignment =
        OptionAlignment(s.Options.LineMode, opt.PartsAlignment1DIndex, opt.PartsAlignment2DIndex);
    try {
        std::unique_ptr<TRectPacking> shown = ReadVerified(st, root, "PanelSawList", alignment, ctx);
        if (!shown) return;
        // Ownership moves into one of the sheet's members below, and this plain pointer still
        // reaches the result afterwards.
        TRectPacking* const view = shown.get();
        if (!view->LineMode()) {
            const pugi::xml_node list = root.child("RectPackingList");
            if (list) {
                s.RectPackingList.clear();
                for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
                    if (c.type() != pugi::node_element) continue;
                    const std::string_view name = c.name();
                    if (name == "ReferToPanelSawList") {
                        // The shown result is listed once.
                        if (shown) s.RectPackingList.push_back(std::move(shown));
                    } else if (name.find("List_") != std::string_view::npos) {
                        // A candidate that fails its verification is merely left out, whereas
                        // ReadVerified would make the whole reading fail. An exception from
                        // ReadResultList still does.
                        TReadResult r = ReadResultList(list, c.name(), s.Options, alignment, ctx);
                        if (r.Verified()) {
                            r.Result->Options.SolvedVersion = st.ExeFileVersion;
                            st.Host.ApplyResultFonts(*r.Result);
                            s.RectPackingList.push_back(std::move(r.Result));
                        }
                    }
                }
            }
            // Not among the candidates: the sheet's one result.
            if (shown) s.SingleResult = std::move(shown);
        } else if (s.Options.PlacementPriority1D == lrRemnants) {
            // The shown result belongs to the priority in force; the other priority's result is
            // read under its own name and may be absent.
            s.RemnantsLengthPriorityRP = std::move(shown);
            s.ProcessNumberPriorityRP =
                ReadVerified(st, root, "ProcessNumberPriorityPanelSawList", alignment, ctx);
        } else {
            s.ProcessNumberPriorityRP = std::move(shown);
            s.RemnantsLengthPriorityRP =
                ReadVerified(st, root, "RemnantsLengthPriorityPanelSawList", alignment, ctx);
        }
        // Set last, when the owning members hold all results, so the sheet shows a result only
        // after a complete reading.
        s.RectPacking = view;
    } catch (const std::exception&) {
        // The exception stops here, so the sheet still opens with its input. An unattended run
        // records an exit code in place of the message, as nobody is there to answer it.
        st.Book.RectPackingFreeSub(&s);
        if (st.Book.Shell.Unattended())
            st.Book.Shell.AddExitCode(ecFileOpen);
        else
            st.Host.ShowMessage(RecalculationNeededText() + "\n" + s.Name1 + " " + s.Name2,
                                TMessageIcon::Warning);
    }
}

} // namespace

// Counts layouts over all stored results, taking the shown one first and skipping it in the loops.
// A shown result with 4 layouts and another with 3 give 7. A missing sheet or shown result gives
// 0.
int GetSumPanelSawCount(const TSheet* sheet) {
    if (!sheet || !sheet->RectPacking) return 0;
    const TRectPacking* shown = sheet->RectPacking;
    auto layouts = [](const TRectPacking* r) { return r ? static_cast<int>(r->PanelSawList.size()) : 0; };
    int n = layouts(shown);
    if (sheet->Options.LineMode) {
        for (const TRectPacking* r :
             {sheet->ProcessNumberPriorityRP.get(), sheet->RemnantsLengthPriorityRP.get()})
            if (r != shown) n += layouts(r);
    } else {
        for (const std::unique_ptr<TRectPacking>& r : sheet->RectPackingList)
            if (r.get() != shown) n += layouts(r.get());
    }
    return n;
}

int GetTotalSumPanelSawCount(const TSheetBook& book) {
    int n = 0;
    for (const TSheetTab& tab : book.Tabs())
        n += GetSumPanelSawCount(tab.Sheet);
    return n;
}

// An index outside the tabs, or a tab without a sheet, gives an empty text instead of an error.
std::string SaveToXML(ISheetXmlHost& host, int tabIndex) {
    TSheetBook& book = host.Book();
    if (tabIndex < 0 || static_cast<std::size_t>(tabIndex) >= book.Tabs().size() ||
        !book.Tabs()[tabIndex].Sheet)
        return {};
    return BuildDocument(host, *book.Tabs()[tabIndex].Sheet);
}

void SaveToXML(ISheetXmlHost& host, const std::filesystem::path& fileName, int tabIndex) {
    // The document is complete in memory before the file is touched, so an exception while
    // building it leaves an existing file as it was.
    AtomicWriteFile(fileName, SaveToXML(host, tabIndex));
}

// Every failure is an exception; the returned text is empty. The checks up to the root name come
// before any change to the sheet, but a later failure leaves the sheet and the book's frames
// partly filled, so the caller has to discard the sheet. The frames are shared by the whole book
// and hold this sheet's lists afterwards.
std::string LoadFromXML(ISheetXmlHost& host, std::string_view document, PSheet sheet) {
    TWriteOptionsOnExit writeOptions(host);
    // Each element and attribute takes many times its text as a node: too many are refused unbuilt.
    std::size_t markup = 0;
    // A cheap upper estimate of the nodes: an element with one attribute, such as an a with b="1",
    // counts 2. Equals signs inside values count as well.
    for (const char c : document)
        markup += c == '<' || c == '=';
    if (markup > MaxSheetDocumentMarkup) throw ESheetDocumentError(InvalidFormat());
    pugi::xml_document doc;
    // pugixml skips a document type by default; without parse_doctype the loop below would never
    // see one.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        document.data(), document.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
    if (!parsed) throw ESheetDocumentError(InvalidFormat(), parsed.description());
    // This program never writes a document type declaration; a document with one is not its own.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            throw ESheetDocumentError(InvalidFormat() + "\n" +
                                      Tr(QT_TRANSLATE_NOOP("SheetXml", "文書型宣言があります.")));
    // Bytes that are not UTF-8 would be written back as they are into a file declared UTF-8.
    if (HasInvalidUtf8(doc))
        throw ESheetDocumentError(InvalidFormat() + "\n" +
                                  Tr(QT_TRANSLATE_NOOP("SheetXml", "UTF-8 として無効な文字があります.")));
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "Tavelmorin") throw ESheetDocumentError(InvalidFormat());

    TSheetBook& book = host.Book();
    TSheet& s = *sheet;
    // Starts with the program's separators, which stay in force where the document names none.
    TReadState st{host, book, s, GlobalFormatSettings()};
    s.Options.SwapXY = book.RI.ReadBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), false);
    if (const pugi::xml_node fs = root.child("FormatSettings")) {
        if (const std::string d = FirstCharacter(Attr(fs, "DecimalSeparator")); !d.empty())
            st.Doc.DecimalSeparator = d;
        if (const std::string t = FirstCharacter(Attr(fs, "ThousandSeparator")); !t.empty())
            st.Doc.ThousandSeparator = t;
    }
    st.ExeFileVersion = VersionTextValue(Attr(root, "ExeFileVersion"));
    s.FileTypeVersion = VersionTextValue(Attr(root, "FileTypeVersion"));
    // A newer format is only announced and reading goes on. Unattended runs skip the message.
    if (s.FileTypeVersion > VersionTextValue(SheetFileTypeVersion) && !book.Shell.Unattended())
        host.ShowMessage(
            Tr(QT_TRANSLATE_NOOP("SheetXml", "新形式のファイルです. バージョンアップしてください.")),
            TMessageIcon::Information);

    // Without an Option element the sheet keeps the settings it was created with.
    if (const pugi::xml_node option = root.child("Option")) ReadOption(st, option);

    // Must come after ReadOption and before ReadList: the frames take the sheet's kind and comment
    // count from the options, and ReadList places cells by the frames' columns.
    host.SetBoardSizeSetFrameMode(&s);
    s.PartsGridData.clear();
    s.StocksGridData.clear();
    s.FirstUsageStocksGridData.clear();
    const pugi::xml_node parts = root.child("PartsBoardList");
    const pugi::xml_node stocks = root.child("SourceBoardList");
    // The parts and stock lists are required even when empty. StockBoardList is optional, and its
    // frame is cleared when it is absent so that rows of another sheet do not end up in this one.
    if (!parts || !stocks) throw ESheetDocumentError(InvalidFormat());
    ReadList(parts, book.PartsBoardSizeSetFrame, s.DescriptionCount);
    ReadList(stocks, book.SourceBoardSizeSetFrame, s.DescriptionCount);
    if (const pugi::xml_node first = root.child("StockBoardList"))
        ReadList(first, book.StockBoardSizeSetFrame, s.DescriptionCount);
    else
        book.StockBoardSizeSetFrame.Clear();

    // The grids hold the document's texts at this point. They are converted before SaveGridData,
    // so the sheet receives them in the program's separators.
    if (st.Doc != GlobalFormatSettings()) {
        for (TBoardSizeSetModel* frame :
             {&book.PartsBoardSizeSetFrame, &book.SourceBoardSizeSetFrame, &book.StockBoardSizeSetFrame})
            frame->ChangeFormatSettings(st.Doc, GlobalFormatSettings());
        ConvertTypedLengths(st);
    }

    s.Memo.clear();
    if (const pugi::xml_node memo = root.child("Memo"))
        for (pugi::xml_node line = memo.child("Line"); line; line = line.next_sibling("Line"))
            s.Memo.emplace_back(line.text().get());
    book.SheetMemo = s.Memo;

    ReadDocumentBlocks(host, root, s, st.Doc);

    host.SetBoardSizeSetFrameMode(&s);
    book.SaveColNum(&s);
    // ReadList has filled only the frames; this brings the rows into the sheet's own data, which
    // was emptied above and which saving reads.
    book.SaveGridData(&s);
    bool haveInput = true;
    try {
        // Turns the grid texts into the parts and stocks of the options. Input that cannot be used
        // does not stop the opening, it only keeps the stored results from being read.
        book.GetSheetData(&s);
    } catch (const TSheetInputError&) {
        haveInput = false;
    }
    // Stored results are read against the parts and stocks, so they are skipped when either is
    // empty.
    if (haveInput && !s.Options.Parts.empty() && !s.Options.Source.empty()) ReadResults(st, root);
    return {};
}

std::string LoadFromXML(ISheetXmlHost& host, const std::filesystem::path& fileName, PSheet sheet) {
    std::string bytes;
    try {
        bytes = ReadWholeFile(fileName, MaxSheetDocumentSize);
    } catch (const std::exception& e) {
        // Any standard exception from reading the file, including one for exceeding the size
        // limit, becomes a document error with the general headline and its cause as details.
        throw ESheetDocumentError(OpenErrorHeadline(), e.what());
    }
    try {
        return LoadFromXML(host, std::string_view(bytes), sheet);
    } catch (const ESheetDocumentError& e) {
        // Adds the file name, which the reading from memory does not know. Other exceptions pass
        // through unchanged.
        throw ESheetDocumentError(e.Text() + "\n" + fileName.string(), e.Details());
    }
}

// ---- The container on the sheet book ----

TSheetBookContainerHost::TSheetBookContainerHost(ISheetXmlHost& host)
    : FHost(host), FSettingsBatch(host.Book().RI) {}

int TSheetBookContainerHost::TabCount() const {
    return static_cast<int>(FHost.Book().Tabs().size());
}

// The index is not checked; it must lie between 0 and TabCount() - 1, as in the two methods after
// this one.
std::string TSheetBookContainerHost::TabCaption(int tabIndex) const {
    return FHost.Book().Tabs()[tabIndex].Caption;
}

bool TSheetBookContainerHost::TabHasSheet(int tabIndex) const {
    return FHost.Book().Tabs()[tabIndex].Sheet != nullptr;
}

int TSheetBookContainerHost::SumPanelSawCount(int tabIndex) const {
    return GetSumPanelSawCount(FHost.Book().Tabs()[tabIndex].Sheet);
}

std::string TSheetBookContainerHost::SaveSheetDocument(int tabIndex) {
    return SaveToXML(FHost, tabIndex);
}

// The tab and the active sheet are set before loading, since loading works on the book. On success
// the new sheet stays active; on failure the book gets its former tabs and active sheet back and
// the exception goes on to the caller.
void TSheetBookContainerHost::AppendSheetFromDocument(std::string_view document) {
    TSheetBook& book = FHost.Book();
    PSheet sheet = book.CreateSheet();
    // The caption comes from the document; until then the tab has none.
    const TSheetBook::TTabsBatch batch(book);
    book.AppendTab({std::string(), sheet->Color, sheet});
    const PSheet previous = book.ActiveSheet;
    book.ActiveSheet = sheet;
    const int last = static_cast<int>(book.Tabs().size()) - 1;
    try {
        LoadFromXML(FHost, document, sheet);
    } catch (...) {
        // FreeSheet finds the sheet by its tab index, so it has to run before RemoveTab. The
        // active sheet is set back in between, as it would otherwise point to the freed one.
        book.FreeSheet(last);
        book.ActiveSheet = previous;
        book.RemoveTab(last);
        throw;
    }
    // Joins both names when the second is not blank: "Steel" and "3" give "Steel_3", while "Steel"
    // alone stays "Steel".
    book.SetTabCaption(last,
                       TrimControls(sheet->Name2).empty() ? sheet->Name1 : sheet->Name1 + "_" + sheet->Name2);
    book.SetTabColor(last, sheet->Color);
}

void TSheetBookContainerHost::AppendDefaultSheet() {
    TSheetBook& book = FHost.Book();
    PSheet sheet = book.CreateSheet();
    sheet->Name1 = "Sheet1";
    book.ActiveSheet = sheet;
    book.AppendTab({sheet->Name1, sheet->Color, sheet});
}

// Brings the index stored in the sheets back in line with their tab positions; tabs without a
// sheet are passed over but still count.
void TSheetBookContainerHost::RenumberTabIndexes() {
    TSheetBook& book = FHost.Book();
    for (std::size_t i = 0; i < book.Tabs().size(); ++i)
        if (book.Tabs()[i].Sheet) book.Tabs()[i].Sheet->TabIndex = static_cast<int>(i);
}

// An index outside the tabs is ignored and the active sheet stays as it is.
void TSheetBookContainerHost::ActivateTab(int tabIndex) {
    TSheetBook& book = FHost.Book();
    if (tabIndex >= 0 && static_cast<std::size_t>(tabIndex) < book.Tabs().size())
        book.ActiveSheet = book.Tabs()[tabIndex].Sheet;
}

void TSheetBookContainerHost::ReportOpenFailure(const std::string& message, const std::string& details) {
    TSheetBook& book = FHost.Book();
    if (book.Shell.Unattended()) {
        // The error log line names the file and the reason; the code's own text leads it already.
        const std::string generic = OpenErrorHeadline();
        const std::string whole = details.empty() ? message : message + "\r\n" + details;
        std::string_view detail = whole;
        // ExitCodeMessageWith puts the headline in front, so a message that already starts with it
        // would show it twice. With the headline as message and "no access" as details, only the
        // line break and "no access" remain. The view refers to whole, which must live until the
        // call below is done.
        if (detail.substr(0, generic.size()) == generic) detail.remove_prefix(generic.size());
        book.Shell.AddExitCodeText(
            ecFileOpen,
            ExitCodeMessageWith(ecFileOpen, QString::fromUtf8(detail.data(), detail.size())).toStdString());
    } else
        FHost.ShowMessageWithDetails(message, details, TMessageIcon::Error);
}

} // namespace tvm
