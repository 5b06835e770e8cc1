/*
 * Turns a finished bar result into lines of text, reading the packing result without changing it.
 * LineModeTextLines sets the order: the stock used, one formula per layout, then a tab-separated
 * table, with blank lines between the sections. The formulas come from AddLineModeFormula, and the
 * table rows from AddLayoutPartLines, which gets the stock columns ready-made as a prefix. Layouts
 * lacking the needed data are passed over, so formulas and rows need not match one to one.
 */
#include "results/LineModeText.h"

#include "engine/CutTree.h"
#include "engine/LengthValue.h"
#include "engine/NumberFormat.h"
#include "engine/RectPacking.h"
#include "results/ResultTexts.h"

#include <QCoreApplication>

namespace tvm {

namespace {

// The context must be the one given to QT_TRANSLATE_NOOP below, or the lookup finds nothing and
// the source text comes back untranslated.
std::string Tr(const char* text) {
    return QCoreApplication::translate("TMainForm", text).toStdString();
}

} // namespace

// With a 4000 bar used twice, two 1500 parts, a 1000 remnant, plain number formatting and the
// yield off, the line is "(4000 * 2) = ( TAB(1500 * 2) + TAB1000TAB) * [2]".
void AddLineModeFormula(TPanelSaw* saw, const TRectPackingOptions& sheetOptions,
                        const TResultTextOptions& options, std::vector<std::string>& lines) {
    if (saw == nullptr || saw->RectPacking == nullptr || !saw->RootNode) return;
    TRectPacking& r = *saw->RectPacking;
    if (saw->PartsQtyList.empty() || r.PartsList().empty() || r.SourceList().empty()) return;
    // A layout may carry an index that names no stock row; the check precedes the SourceList
    // access in the yield branch.
    if (saw->SourceIndex < 0 || static_cast<std::size_t>(saw->SourceIndex) >= r.SourceList().size()) return;
    const std::string count = std::to_string(saw->Count);
    std::string line;
    // "(" + length + " * " + count + ")"
    auto addProduct = [&](std::int64_t length, const std::string& n) {
        line += '(';
        line += ResultLengthText(sheetOptions, length);
        line += " * ";
        line += n;
        line += ')';
    };
    // GetVRatio gives a fraction, so 0.925 prints as "92.50%". The length in this branch comes
    // from the stock row rather than from the layout.
    if (options.YieldPerStocks) {
        line += FloatToStrF(saw->GetVRatio(r.Options.YieldIncSawTrimming) * 100.0, ffFixed, 15, 2,
                            GlobalFormatSettings());
        line += "%\t";
        addProduct(r.SourceList()[static_cast<std::size_t>(saw->SourceIndex)].Size.cx, count);
    } else {
        addProduct(saw->Width(), count);
    }
    line += " = ( \t";
    // Found before the parts are written, because the last product gets a trailing " + " only when
    // a remnant follows it.
    const TBoardNode* firstSpace = nullptr;
    for (const TBoardNode* node : saw->SpaceList) {
        if (node != nullptr && node->Category == cgSpace) {
            firstSpace = node;
            break;
        }
    }
    // The loop yields index and quantity pairs, not positions, so k counts them to recognise the
    // first and the last.
    std::size_t k = 0;
    for (const auto& [i, pieces] : saw->PartsQtyList) {
        const bool last = k + 1 == saw->PartsQtyList.size();
        if (k > 0) line += '\t';
        // A part index outside the parts list still gets its product, with length 0.
        const std::int32_t length = i >= 0 && static_cast<std::size_t>(i) < r.PartsList().size()
                                        ? r.PartsList()[static_cast<std::size_t>(i)].Size.cx
                                        : 0;
        addProduct(length, std::to_string(pieces));
        if (!last || firstSpace != nullptr) line += " + ";
        ++k;
    }
    if (firstSpace != nullptr) {
        line += '\t';
        line += ResultLengthText(sheetOptions, firstSpace->Size.cx);
    }
    line += "\t) * [";
    line += count;
    line += ']';
    lines.push_back(std::move(line));
}

std::vector<std::string> LineModeTextLines(const TSheet& sheet, const TResultTextOptions& options) {
    std::vector<std::string> lines;
    TRectPacking* r = sheet.RectPacking;
    if (r == nullptr) return lines;
    const TRectPackingOptions& o = sheet.Options;
    const auto& stock = r->SourceList();
    lines.push_back(Tr(QT_TRANSLATE_NOOP("TMainForm", "使用資材計(長さ * 本数)")));
    for (std::size_t s = 0; s < stock.size(); ++s) {
        const auto si = static_cast<std::int32_t>(s);
        // Stock rows beyond the end of RemainingSource are listed with 0 used bars, without asking
        // for their count.
        const std::uint32_t used = s < r->RemainingSource.size() ? r->UsedSourceCount(si) : 0;
        std::string line = "(";
        line += ResultLengthText(o, r->SourceWidth(si));
        line += " * ";
        line += std::to_string(used);
        line += ')';
        lines.push_back(std::move(line));
    }
    lines.emplace_back();
    lines.push_back(
        Tr(QT_TRANSLATE_NOOP("TMainForm", "使用資材(長さ * 本数) = (部材長さ * 部材本数) + ... + 残材")));
    for (const auto& layout : r->PanelSawList)
        AddLineModeFormula(layout.get(), o, options, lines);
    lines.emplace_back();
    using W = TReportWord;
    // Three stock columns, then three part columns. The prefix built below fills the first three,
    // so both must keep the same order.
    const std::vector<std::string> header{ReportColumnCaption(W::UsedStock, ReportWord(W::Comment)),
                                          ReportColumnCaption(W::UsedStock, ReportWord(W::Length)),
                                          ReportColumnCaption(W::UsedStock, ReportWord(W::Yield)),
                                          ReportColumnCaption(W::Part, ReportWord(W::Comment)),
                                          ReportColumnCaption(W::Part, ReportWord(W::Length)),
                                          ReportColumnCaption(W::Part, ReportWord(W::BarCount))};
    lines.push_back(JoinStringArray(header, '\t'));
    for (const auto& layout : r->PanelSawList) {
        if (!layout->RootNode || layout->SourceIndex < 0 ||
            static_cast<std::size_t>(layout->SourceIndex) >= stock.size())
            continue;
        const TBoard& bar = stock[static_cast<std::size_t>(layout->SourceIndex)];
        // The yield stays a fraction here, unlike the percentage in the formula line. The closing
        // tab leaves the row ready for its part columns.
        const std::string prefix =
            JoinStringArray(bar.Comment, ',') + "\t" + ResultLengthText(o, layout->Width()) + "\t" +
            FloatToStrGeneral(layout->GetVRatio(r->Options.YieldIncSawTrimming), GlobalFormatSettings()) +
            "\t";
        AddLayoutPartLines(*layout, prefix, lines);
    }
    return lines;
}

} // namespace tvm
