/*
 * Keeps a list's cell grid in step with the map that says which column holds which item, and
 * carries the list to and from text lines, CSV and older blocks. Setting a mode applies the stored
 * column order or the default one: the text becomes a map, the grid takes its column count and the
 * observers are told. Headers, widths, cell checks and normalising then find their columns through
 * that map, so a mode belongs before them. Length format and precision come from the host's active
 * sheet; without one, the methods that need them fall back or do nothing.
 */
#include "sheets/ListFrame.h"

#include "engine/LengthValue.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncoding.h"
#include "sheets/Sheet.h"
#include "sheets/SheetData.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <utility>

namespace tvm {

namespace {

// A header caption in the user's language.
std::string Caption(const char* japanese) {
    // The context string has to equal the one in the QT_TRANSLATE_NOOP marks, because Qt looks a
    // text up by context and source together. Without a translation the Japanese source text
    // itself comes back.
    return QCoreApplication::translate("TBoardSizeSetFrame", japanese).toStdString();
}

// Captions both the header and the column-width rule use.
const char* const kRotationCaption = QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "回転");
const char* const kProcessedEndCaption = QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "加工");
const char* const kSubtotalCaption = QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "単価小計");

} // namespace

// The host may be null and is not owned. It has to outlive the model, since later calls reach the
// settings store and the sheet options through it.
TBoardSizeSetModel::TBoardSizeSetModel(std::string name, IListFrameHost* host)
    : FName(std::move(name)), FHost(host) {}

// modeNone is ignored here; ReleaseMode is the way back to that state. FMode is assigned before
// any order text is applied, because SetStrDataItemColNum parses against FMode and the comment
// count. That count also picks the settings section, so a new count should be set before the mode.
void TBoardSizeSetModel::SetMode(TMode value) {
    if (value == modeNone) return;
    FMode = value;
    std::string stored;
    if (TSettingsIniFile* store = FHost ? FHost->ColumnOrderStore() : nullptr) {
        stored = store
                     ->ReadString(QString::fromStdString(ColumnOrderSection(DescriptionCount())),
                                  QString::fromStdString(ColumnOrderValueName(value, FName)), QString())
                     .toStdString();
    }
    EdgeProcessing = IsEdgeProcessingMode(value);
    // A stored text that does not parse for this mode and count changes nothing, and the default
    // order is applied in its place.
    if (!SetStrDataItemColNum(stored)) SetStrDataItemColNum(DefaultColumnOrder(value, DescriptionCount()));
}

// Without a mode only the count is kept, and the next SetMode lays the columns out from it. With a
// mode the map is edited first and yields the grid positions to insert or delete, so the cells of
// the remaining columns stay with their items. Going from 1 to 3 comments asks for 3 - 1 = 2
// insertions.
void TBoardSizeSetModel::SetDescriptionCount(int value) {
    if (value < 1) return;
    FDescriptionCount = value;
    const int m = static_cast<int>(DataItemColNum.colDescription.size());
    if (FMode == modeNone || value == m) return;
    if (m < value) {
        for (int p : AddDescriptionColumns(DataItemColNum, value - m, Grid.ColCount()))
            Grid.InsertColumn(p);
    } else {
        for (int c : RemoveDescriptionColumns(DataItemColNum, m - value))
            Grid.DeleteColumn(c);
    }
    // The grid is matched to the edited map before the observers hear of it, so a view that
    // rebuilds its header sees both in agreement.
    Grid.SetColCount(LayoutColumnCount(DataItemColNum));
    TellLayoutChanged();
    StoreColumnOrder();
}

std::string TBoardSizeSetModel::GetStrDataItemColNum() const {
    return tvm::GetStrDataItemColNum(DataItemColNum);
}

// Parses into a local map, so a refused text leaves the map, the grid and the observers untouched.
bool TBoardSizeSetModel::SetStrDataItemColNum(std::string_view text) {
    TDataItemColNum map;
    if (!tvm::SetStrDataItemColNum(text, FMode, DescriptionCount(), map)) return false;
    DataItemColNum = std::move(map);
    Grid.SetColCount(LayoutColumnCount(DataItemColNum));
    TellLayoutChanged();
    return true;
}

// The map is not checked against the mode and count, unlike in SetStrDataItemColNum. One that does
// not fit is still shown, but StoreColumnOrder will not write it.
void TBoardSizeSetModel::SetColumnMap(const TDataItemColNum& map) {
    DataItemColNum = map;
    Grid.SetColCount(LayoutColumnCount(DataItemColNum));
    TellLayoutChanged();
}

void TBoardSizeSetModel::AddLayoutObserver(IListLayoutObserver* observer) {
    if (observer != nullptr &&
        std::find(FLayoutObservers.begin(), FLayoutObservers.end(), observer) == FLayoutObservers.end())
        FLayoutObservers.push_back(observer);
}

void TBoardSizeSetModel::RemoveLayoutObserver(IListLayoutObserver* observer) {
    FLayoutObservers.erase(std::remove(FLayoutObservers.begin(), FLayoutObservers.end(), observer),
                           FLayoutObservers.end());
}

// An observer must not add or remove observers from within ListLayoutChanged: the loop walks the
// vector itself, and a change would invalidate its iterators.
void TBoardSizeSetModel::TellLayoutChanged() {
    for (IListLayoutObserver* o : FLayoutObservers)
        o->ListLayoutChanged();
}

void TBoardSizeSetModel::StoreColumnOrder() {
    TSettingsIniFile* store = FHost ? FHost->ColumnOrderStore() : nullptr;
    if (store == nullptr || FMode == modeNone) return;
    // Only a layout that reads back as the same map is written.
    const std::string text = GetStrDataItemColNum();
    TDataItemColNum check;
    if (!tvm::SetStrDataItemColNum(text, FMode, DescriptionCount(), check) || check != DataItemColNum) return;
    store->WriteString(QString::fromStdString(ColumnOrderSection(DescriptionCount())),
                       QString::fromStdString(ColumnOrderValueName(FMode, FName)),
                       QString::fromStdString(text));
}

// Resets Edited because the caller now holds the current content; ExportToStringList is const and
// leaves the flag alone.
void TBoardSizeSetModel::SaveToStringList(std::vector<std::string>* list) {
    if (list == nullptr) return;
    list->clear();
    for (int r = 0; r < Grid.RowCount(); ++r)
        list->push_back(GridRowJoin(Grid.RowCells(r)));
    Edited = false;
}

void TBoardSizeSetModel::LoadFromStringList(const std::vector<std::string>* list) {
    if (list == nullptr || list->empty()) return;
    TGridUpdate update(Grid);
    Grid.SetRowCount(static_cast<int>(list->size()));
    for (int r = 0; r < Grid.RowCount(); ++r)
        Grid.SetRowCells(r, GridRowSplit((*list)[static_cast<std::size_t>(r)]));
    // The undo record describes the rows just replaced, so applying it later would put old text
    // into the new list.
    UndoData.clear();
}

void TBoardSizeSetModel::ExportToStringList(std::vector<std::string>* list) const {
    if (list == nullptr) return;
    list->clear();
    for (int r = 0; r < Grid.RowCount(); ++r)
        list->push_back(CsvJoinRecord(Grid.RowCells(r)));
}

void TBoardSizeSetModel::ImportFromStringList(const std::vector<std::string>& csvLines,
                                              int /*listDescriptionCount*/) {
    // The lines are joined into one text before parsing, so that a quoted field running over
    // several lines reaches the parser whole.
    std::string text;
    for (std::size_t i = 0; i < csvLines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += csvLines[i];
    }
    // Parsing stands before Clear, so a throw leaves the cells, the sort column and Edited as they
    // were.
    const std::vector<std::vector<std::string>> records = CsvParse(text); // may throw
    TGridUpdate update(Grid);
    Clear();
    // The grid keeps one row even when the text holds no record.
    Grid.SetRowCount(std::max<int>(static_cast<int>(records.size()), 1));
    for (std::size_t r = 0; r < records.size(); ++r) {
        const int row = static_cast<int>(r);
        Grid.SetRowObject(row, -1);
        const auto& fields = records[r];
        // Fields beyond the last column are dropped, and a record with fewer fields than columns
        // sets only its leading cells.
        for (int c = 0; c < Grid.ColCount() && static_cast<std::size_t>(c) < fields.size(); ++c)
            Grid.SetCell(c, row, NormalizeCellValue(fields[static_cast<std::size_t>(c)], c));
    }
}

void TBoardSizeSetModel::Clear() {
    Grid.ClearCells();
    // With no remembered column, the next SortByColumn starts ascending again.
    SortColumn = -1;
    Edited = true;
}

void TBoardSizeSetModel::LoadLegacyColumns(std::string_view block, const TBlockDecoder& decode) {
    // Empties the undo text on every way out. It is built before the block is read, so its
    // destructor also runs when ReadLegacyListBlock throws.
    struct ClearUndo {
        std::string& undo;
        ~ClearUndo() { undo.clear(); }
    } clearUndo{UndoData};
    const auto columns = ReadLegacyListBlock(block, Grid.ColCount(), decode);
    TGridUpdate update(Grid);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        // A column without a value in the block keeps its present cells.
        if (!columns[static_cast<std::size_t>(c)]) continue;
        const std::vector<std::string> lines = SplitLines(*columns[static_cast<std::size_t>(c)]);
        // No rows are added here, so the row count has to be set beforehand. In a grid of 10 rows,
        // a column of 12 lines loses its last two, and one of 4 lines leaves rows 4 to 9 as they
        // were.
        for (int r = 0; r < Grid.RowCount() && static_cast<std::size_t>(r) < lines.size(); ++r) {
            Grid.SetCell(c, r, lines[static_cast<std::size_t>(r)]);
            if (c == 0) Grid.SetRowObject(r, -1);
        }
    }
}

void TBoardSizeSetModel::LoadFromStreamShiftJis(std::string_view block) {
    LoadLegacyColumns(block,
                      [](std::string_view bytes) { return DecodeToUtf8(bytes, TTextEncoding::Cp932); });
}

void TBoardSizeSetModel::LoadFromStream(std::string_view block) {
    LoadLegacyColumns(block, [](std::string_view bytes) {
        // UTF-16 consists of two-byte units, so an odd length cannot be whole text. The throw
        // comes while the block is being read, before any cell is set.
        if (bytes.size() % 2 != 0) throw TListFormatError("list block: odd length of a UTF-16 column");
        return DecodeToUtf8(bytes, TTextEncoding::Utf16LE);
    });
}

void TBoardSizeSetModel::MoveColumn(int fromCol, int toCol) {
    if (fromCol == toCol || fromCol < 0 || toCol < 0 || fromCol >= Grid.ColCount() ||
        toCol >= Grid.ColCount())
        return;
    // Map and grid take the same move; with only one of them moved, captions and cell rules would
    // apply to the wrong cells. The new order is not stored here, that takes a call of
    // StoreColumnOrder.
    DataItemColMove(fromCol, toCol, DataItemColNum);
    Grid.MoveColumn(fromCol, toCol);
    // The remembered index may now stand for another column, so the sort direction must not carry
    // over to it.
    SortColumn = -1;
    TellLayoutChanged();
}

std::vector<TColumnHeader> TBoardSizeSetModel::Headers(const TSheet* activeSheet) const {
    const TDataItemColNum& m = DataItemColNum;
    std::vector<TColumnHeader> headers(static_cast<std::size_t>(LayoutColumnCount(m)));
    // An item missing from the current mode has a negative column and gets null here, which lets
    // the calls below name items without asking whether the mode has them.
    auto at = [&](int col) -> TColumnHeader* {
        return (col >= 0 && static_cast<std::size_t>(col) < headers.size())
                   ? &headers[static_cast<std::size_t>(col)]
                   : nullptr;
    };
    auto set = [&](int col, std::string caption, TCellAlignment alignment) {
        if (TColumnHeader* h = at(col)) {
            h->Caption = std::move(caption);
            h->Alignment = alignment;
        }
    };
    for (std::size_t i = 0; i < m.colDescription.size(); ++i) {
        if (TColumnHeader* h = at(m.colDescription[i])) {
            h->Caption = i == 0 && !FirstCommentCaption.empty()
                             ? FirstCommentCaption
                             : GetDescriptionTitle(activeSheet, static_cast<int>(i));
            h->Alignment = TCellAlignment::Left;
            h->FixedWidth = DescriptionCount() <= 1;
        }
    }
    const bool line = IsLineMode(FMode);
    set(m.colSizeX, line ? Caption(QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "長さ")) : HorizontalSize,
        TCellAlignment::Right);
    set(m.colSizeY, VerticalSize, TCellAlignment::Right);
    set(m.colCount,
        line ? Caption(QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "本数"))
             : Caption(QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "枚数")),
        TCellAlignment::Right);
    set(m.colRotation, Caption(kRotationCaption), TCellAlignment::Centre);
    set(m.colLEnd, Caption(kProcessedEndCaption), TCellAlignment::Centre);
    set(m.colCost, Caption(QT_TRANSLATE_NOOP("TBoardSizeSetFrame", "単価")), TCellAlignment::Right);
    set(m.colSubtotalCost, Caption(kSubtotalCaption), TCellAlignment::Right);
    return headers;
}

// Text is measured only through the caller's function, so the model needs no font or widget. The
// size samples are formatted with the active sheet's length format and precision, so the widths
// follow a change of either.
std::vector<int> TBoardSizeSetModel::ColumnWidths(const std::vector<int>& sectionWidths, int clientWidth,
                                                  const std::function<int(const std::string&)>& measure,
                                                  const std::function<int(int)>& captionWidth) const {
    const TRectPackingOptions* o = FHost ? FHost->ActiveSheetOptions() : nullptr;
    if (Max2DXLength == 0 || o == nullptr) return sectionWidths;
    TColumnWidthInput in;
    in.sectionWidths = sectionWidths;
    in.clientWidth = clientWidth;
    in.descriptionCount = DescriptionCount();
    in.lengthFormat = o->LengthFormat;
    const TFormatSettings fs = GlobalFormatSettings();
    in.sizeXText = LengthValueToStr(Max1DXLength - 3, o->LengthFormat, o->Precision, fs, "0.###");
    if (DataItemColNum.colSizeY >= 0)
        in.sizeYText = LengthValueToStr(MaxYLength - 3, o->LengthFormat, o->Precision, fs, "0.###");
    in.subtotalCaption = Caption(kSubtotalCaption);
    in.rotationCaption = Caption(kRotationCaption);
    in.processedEndCaption = Caption(kProcessedEndCaption);
    in.measure = measure;
    in.captionWidth = captionWidth;
    return ApplyColumnWidthRule(DataItemColNum, in);
}

// The column has to exist in the grid, as it is not checked here.
bool TBoardSizeSetModel::ColumnHasData(int col) const {
    for (int r = 0; r < Grid.RowCount(); ++r) {
        if (!TrimSpaces(Grid.Cell(col, r)).empty()) return true;
    }
    return false;
}

// Both ends are included; a range with aMin above aMax gives false.
bool TBoardSizeSetModel::DataExistsColInRange(int aMin, int aMax) const {
    for (int c = aMin; c <= aMax; ++c) {
        if (ColumnHasData(c)) return true;
    }
    return false;
}

namespace {

// Removes the thousands separators of a number text when each stands between digit groups
// (a first group of one to three digits, then groups of three, all before the decimal
// separator); nothing otherwise.
std::optional<std::string> WithoutGroupSeparators(const std::string& t, const TFormatSettings& fs) {
    const std::string& ts = fs.ThousandSeparator;
    // A text without separators is returned as it is, unchecked; the caller's number parse decides
    // about it.
    if (ts.empty() || t.find(ts) == std::string::npos) return t;
    std::size_t start = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    // From here on, end is the decimal separator's position or the text's length. Groups are
    // checked up to it, and the rest is appended unchanged.
    std::size_t end = fs.DecimalSeparator.empty() ? std::string::npos : t.find(fs.DecimalSeparator, start);
    if (end == std::string::npos) end = t.size();
    if (t.find(ts, end) != std::string::npos) return std::nullopt; // a separator after the integer part
    std::string out = t.substr(0, start);
    std::size_t pos = start;
    bool firstGroup = true;
    // Takes one digit group per pass. With comma and point, "1,234,567.5" has end = 9 and the
    // groups 1, 234 and 567, giving "1234567.5"; "12,34" is refused because its second group has
    // two digits.
    for (;;) {
        std::size_t sep = t.find(ts, pos);
        const std::size_t groupEnd = (sep == std::string::npos || sep > end) ? end : sep;
        const std::size_t len = groupEnd - pos;
        for (std::size_t i = pos; i < groupEnd; ++i) {
            if (t[i] < '0' || t[i] > '9') return std::nullopt;
        }
        if (firstGroup ? (len < 1 || len > 3) : len != 3) return std::nullopt;
        out.append(t, pos, len);
        firstGroup = false;
        if (groupEnd == end) break;
        pos = groupEnd + ts.size();
    }
    out.append(t, end, std::string::npos);
    return out;
}

} // namespace

bool TBoardSizeSetModel::IsInvalidCell(int col, const std::string& text) const {
    if (FMode == modeNone) return true;
    const TDataItemColNum& m = DataItemColNum;
    // Absent items have negative columns in the map, so a negative col must leave before the
    // comparisons below could match one of them.
    if (col < 0) return false;
    if (col == m.colSizeX || col == m.colSizeY) {
        const TRectPackingOptions* o = FHost ? FHost->ActiveSheetOptions() : nullptr;
        if (o == nullptr) return true;
        std::int32_t v = 0;
        if (!TryStrToLengthValue(text, o->LengthFormat, o->Precision, v, false)) return true;
        // The X limit depends on the mode, the Y limit does not. A length equal to its limit is
        // still valid: with a limit of 1000, 1000 passes and 1001 does not.
        const std::int32_t limit =
            col == m.colSizeY ? MaxYLength : (IsLineMode(FMode) ? Max1DXLength : Max2DXLength);
        return v > limit;
    }
    if (col == m.colCount) return !ParseCountCell(text).has_value();
    if (col == m.colCost || col == m.colSubtotalCost) {
        double v = 0;
        // A cost of zero is valid; unreadable text and negative numbers are not.
        return !TryStrToFloat(text, v, GlobalFormatSettings()) || v < 0;
    }
    return false;
}

// Any text that cannot be read as a number comes back exactly as given, so nothing the user
// entered is lost and IsInvalidCell can still judge it. The length format is tested first, so
// count and cost cells are also left alone unless it is ftDecimals.
std::string TBoardSizeSetModel::NormalizeCellValue(const std::string& text, int col) const {
    const TRectPackingOptions* o = FHost ? FHost->ActiveSheetOptions() : nullptr;
    if (o == nullptr || o->LengthFormat != ftDecimals || col < 0) return text;
    const TDataItemColNum& m = DataItemColNum;
    if (col != m.colSizeX && col != m.colSizeY && col != m.colCount && col != m.colCost &&
        col != m.colSubtotalCost)
        return text;
    const TFormatSettings fs = GlobalFormatSettings();
    // Grouping is removed before the parse, so "1,234" reaches it as "1234", while badly grouped
    // text such as "1,23" is not turned into another number.
    const std::optional<std::string> plain = WithoutGroupSeparators(TrimSpaces(text), fs);
    if (!plain) return text;
    double v = 0;
    if (!TryStrToFloat(*plain, v, fs)) return text;
    return FloatToStrGeneral(v, fs, 15);
}

// Reads each cell with the old separators and writes it with the new ones, so it belongs exactly
// once to each change of settings. Going from point to comma, a cost of "10.5" becomes "10,5".
// Cells that do not parse under the old settings keep their text.
void TBoardSizeSetModel::ChangeFormatSettings(const TFormatSettings& from, const TFormatSettings& to) {
    const TRectPackingOptions* o = FHost ? FHost->ActiveSheetOptions() : nullptr;
    if (o == nullptr) return;
    TGridUpdate update(Grid);
    for (int col : {DataItemColNum.colSizeX, DataItemColNum.colSizeY}) {
        if (col < 0) continue;
        for (int r = 0; r < Grid.RowCount(); ++r) {
            std::int32_t v = 0;
            if (TryStrToLengthValueFmt(Grid.Cell(col, r), o->LengthFormat, o->Precision, from, v, false))
                Grid.SetCell(col, r, LengthValueToStr(v, o->LengthFormat, o->Precision, to, "0.###"));
        }
    }
    if (const int col = DataItemColNum.colCost; col >= 0) {
        for (int r = 0; r < Grid.RowCount(); ++r) {
            double v = 0;
            if (TryStrToFloat(Grid.Cell(col, r), v, from)) Grid.SetCell(col, r, FloatToStrGeneral(v, to, 15));
        }
    }
}

} // namespace tvm
