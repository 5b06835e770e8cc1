/*
 * Proposes size ranges for random parts and fills the parts grid from them. The stock grid
 * supplies the largest width and height; when no stock row is usable, a sample row can be written
 * there first. UpdateButtonClick turns those sizes into the texts and counts in V, and CreateData
 * parses V again, so whatever is changed in V between the two calls counts. All lengths are read
 * and written in the format of the active sheet, and without one the methods change nothing.
 */
#include "sheets/RandomData.h"

#include "engine/LengthValue.h"
#include "engine/NumberFormat.h"
#include "sheets/SheetBook.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <chrono>

namespace tvm {

void TClockRandomSource::Reseed() {
    FEngine.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

// The standard distribution includes both ends, hence hi - 1: Range(0, 2) gives 0 or 1, and
// Range(5, 2) gives 2 to 4. Equal bounds must return first, because lo to lo - 1 is not a valid
// range for the distribution.
std::int64_t TClockRandomSource::Range(std::int64_t a, std::int64_t b) {
    if (a == b) return a;
    const std::int64_t lo = std::min(a, b);
    const std::int64_t hi = std::max(a, b);
    return std::uniform_int_distribution<std::int64_t>(lo, hi - 1)(FEngine);
}

TRandomDataModel::TRandomDataModel(TSheetBook& book, IRandomSource& random) : Book(book), Random(random) {}

// GetStockRowBoard returns the height with the top and bottom trims already taken off, so a row
// that the trims use up does not count: a height of 10 with trims of 5 and 6 comes back as -1.
bool TRandomDataModel::HasUsableStock() const {
    for (const TBoardSizeSetModel* frame : {&Book.SourceBoardSizeSetFrame, &Book.StockBoardSizeSetFrame}) {
        for (int r = 0; r < frame->Grid.RowCount(); ++r) {
            const TBoard b = Book.GetStockRowBoard(r, *frame);
            if (b.Size.cx > 0 && b.Size.cy > 0 && b.Count > 0) return true;
        }
    }
    return false;
}

void TRandomDataModel::SampleStockSize(std::string& width, std::string& height) const {
    const TSheet* sheet = Book.ActiveSheet;
    if (sheet == nullptr) return;
    const TRectPackingOptions& o = sheet->Options;
    std::int32_t v = 0;
    // A text fits when it parses in the sheet's format and precision and does not exceed
    // NoCutLengthLimit. The smaller alternatives below are used without a further test.
    const auto fits = [&](const char* text) {
        return TryStrToLengthValue(text, o.LengthFormat, o.Precision, v, false) && v <= NoCutLengthLimit;
    };
    if (o.LengthFormat == ftDecimals) {
        width = fits("1800") ? "1800" : "180";
        height = fits("900") ? "900" : "90";
    } else {
        width = fits("6ft") ? "6ft" : "7in";
        height = fits("3ft") ? "3ft" : "3in";
    }
}

std::string TRandomDataModel::SampleQuestion() const {
    std::string w;
    std::string h;
    SampleStockSize(w, h);
    if (Book.ActiveSheet != nullptr && Book.ActiveSheet->Options.LineMode)
        return QCoreApplication::translate(
                   "TCreateRandomDataForm",
                   "資材データが存在しないので[%1]を仮に入力しますか？資材データは先に手入力してください。")
            .arg(QString::fromStdString(w))
            .toStdString();
    return QCoreApplication::translate(
               "TCreateRandomDataForm",
               "資材データが存在しないので[%1 * %2]を仮に入力しますか？資材データは先に手入力してください。")
        .arg(QString::fromStdString(w), QString::fromStdString(h))
        .toStdString();
}

void TRandomDataModel::EnterSampleStock() {
    TSheet* sheet = Book.ActiveSheet;
    if (sheet == nullptr) return;
    const TRectPackingOptions& o = sheet->Options;
    std::string wText;
    std::string hText;
    SampleStockSize(wText, hText);
    const std::int32_t w = Book.StrToValueDef(o, wText, 0);
    const std::int32_t h = Book.StrToValueDef(o, hText, 0);
    TBoardSizeSetModel& frame = Book.SourceBoardSizeSetFrame;
    const TDataItemColNum& map = frame.DataItemColNum;
    // The second row differs from the first by its mark in colLEnd, so it is written only in line
    // mode and when that column exists. This is also why colLEnd needs no check where row 1 is
    // marked.
    const bool processedTwin = o.LineMode && map.colLEnd >= 0;
    const int rows = processedTwin ? 2 : 1;
    // The grid is only ever enlarged here; rows beyond the ones written keep their contents.
    if (frame.Grid.RowCount() < rows) frame.Grid.SetRowCount(rows);
    // With a height column the cost follows the area: values of 1800 and 900 give 16200. The
    // product is formed in 64 bits because 180000 * 90000 would already overflow 32. Without that
    // column the cost is the width itself.
    const double cost = map.colSizeY >= 0 ? static_cast<double>(static_cast<std::int64_t>(w) * h / 100) : w;
    for (int r = 0; r < rows; ++r) {
        for (const int c : map.colDescription)
            if (c >= 0) frame.Grid.SetCell(c, r, "");
        if (map.colSizeX >= 0) frame.Grid.SetCell(map.colSizeX, r, wText);
        if (map.colSizeY >= 0) frame.Grid.SetCell(map.colSizeY, r, hText);
        if (map.colCount >= 0) frame.Grid.SetCell(map.colCount, r, "");
        // The processed row costs half of ProcessingCost more than the plain one.
        const double rowCost = r == 0 ? cost : cost + o.ProcessingCost / 2;
        if (map.colCost >= 0)
            frame.Grid.SetCell(map.colCost, r, FloatToStrGeneral(rowCost, GlobalFormatSettings()));
        if (r == 1) frame.Grid.SetCell(map.colLEnd, r, "1");
    }
    frame.Edited = true;
}

void TRandomDataModel::UpdateButtonClick() {
    const TSheet* sheet = Book.ActiveSheet;
    if (sheet == nullptr) return;
    Random.Reseed();
    const TRectPackingOptions& o = sheet->Options;
    // The trims and longest cut as typed: the option record holds them only while a result exists.
    const auto length = [&](const std::string& text, std::int64_t def) -> std::int64_t {
        // An empty text takes the default, while a text that cannot be read gives 0. For the
        // longest cut, 0 is then turned into no limit below.
        return text.empty() ? def : Book.StrToValueDef(o, text, 0);
    };
    const std::int64_t leftTrim = length(sheet->StrLeftTrimSize, 0);
    const std::int64_t rightTrim = length(sheet->StrRightTrimSize, 0);
    const std::int64_t topTrim = length(sheet->StrTopTrimSize, 0);
    const std::int64_t bottomTrim = length(sheet->StrBottomTrimSize, 0);
    std::int64_t cut = o.LineMode ? NoCutLengthLimit : length(sheet->StrMaxCutLength, NoCutLengthLimit);
    if (cut <= 0) cut = NoCutLengthLimit;
    cut = std::min<std::int64_t>(cut, NoCutLengthLimit);
    const TBoardSizeSetModel& frame = Book.SourceBoardSizeSetFrame;
    const TDataItemColNum& map = frame.DataItemColNum;
    std::int64_t w = 0;
    std::int64_t h = 0;
    for (int r = 0; r < frame.Grid.RowCount(); ++r) {
        if (map.colSizeX >= 0)
            w = std::max<std::int64_t>(w, Book.StrToValueDef(o, frame.Grid.Cell(map.colSizeX, r), 0));
        w = std::min(w, cut);
        if (map.colSizeY >= 0)
            h = std::max<std::int64_t>(h, Book.StrToValueDef(o, frame.Grid.Cell(map.colSizeY, r), 0));
    }
    w = std::min<std::int64_t>(w, NoCutLengthLimit);
    h = std::min<std::int64_t>(h, NoCutLengthLimit);
    const auto text = [&](std::int64_t v) { return Book.ValueToStr(o, v, "0.#"); };
    if (o.LineMode) {
        V.MinY.clear();
        V.MaxY.clear();
    } else {
        // The trims come off the largest height before the ranges are drawn. A remaining 900 gives
        // a MaxY from 225 to 899 and a MinY from 56 to 89, so the minimum stays below the maximum.
        // The widths follow the same fractions.
        h = h - topTrim - bottomTrim;
        V.MaxY = text(Random.Range(h / 4, h));
        V.MinY = text(Random.Range(h / 16, h / 10));
    }
    w = w - leftTrim - rightTrim;
    V.MaxX = text(Random.Range(w / 4, w));
    V.MinX = text(Random.Range(w / 16, w / 10));
    // The upper bounds are exclusive: 10 to 49 rows, with a largest count per row of 3 to 19.
    V.DataCount = static_cast<std::int32_t>(Random.Range(10, 50));
    V.MaxAmount = static_cast<std::int32_t>(Random.Range(3, 20));
}

bool TRandomDataModel::CreateData(int& failedEdit, const std::function<bool()>& mayReplace) {
    failedEdit = -1;
    TSheet* sheet = Book.ActiveSheet;
    if (sheet == nullptr) return false;
    const TRectPackingOptions& o = sheet->Options;
    std::int32_t values[4] = {0, 0, 0, 0};
    // The three arrays run in parallel with each maximum before its minimum, so values[1] is the
    // smallest width and values[0] the largest. The editIds translate a slot into the index
    // reported to the caller. Every failing text is cleared, but the last one checked is reported:
    // if both heights are bad, failedEdit is 2.
    std::string* edits[4] = {&V.MaxX, &V.MinX, &V.MaxY, &V.MinY};
    const int editIds[4] = {1, 0, 3, 2};
    // Line mode has no heights, so MinY and MaxY are neither checked nor cleared.
    const int checked = o.LineMode ? 2 : 4;
    for (int i = 0; i < checked; ++i) {
        if (!Book.TryStrToValue(o, *edits[i], values[i])) {
            edits[i]->clear();
            failedEdit = editIds[i];
        }
    }
    if (failedEdit >= 0) return false;
    // This comes after validation and before the first change to the book, so a refusal keeps the
    // old list and its result.
    if (mayReplace && !mayReplace()) return false;
    // Out-of-range numbers are corrected without an error: 0 rows become 1, and 70000 become
    // 60000.
    const int count = std::clamp(V.DataCount, 1, kRandomDataMaxRows);
    const int maxAmount = std::clamp(V.MaxAmount, 1, kRandomDataMaxAmount);

    Book.RectPackingFree();
    Random.Reseed();
    TBoardSizeSetModel& frame = Book.PartsBoardSizeSetFrame;
    frame.Clear();
    frame.Grid.SetRowCount(count);
    const TDataItemColNum& map = frame.DataItemColNum;
    const auto draw = [this](std::int32_t lo, std::int32_t hi) {
        // Range excludes its upper bound, so 1 is added to let the largest size occur. The
        // addition is done in 64 bits because hi may be INT32_MAX.
        return Random.Range(lo, std::int64_t{hi} + 1);
    };
    for (int i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < map.colDescription.size(); ++j) {
            if (map.colDescription[j] < 0) continue;
            // The first comment column numbers the rows from zero, "#0000", "#0001" and so on;
            // further comment columns are blanked.
            frame.Grid.SetCell(map.colDescription[j], i,
                               j == 0 ? QString::asprintf("#%.4d", i).toStdString() : std::string());
        }
        if (map.colSizeX >= 0)
            frame.Grid.SetCell(map.colSizeX, i, Book.ValueToStr(o, draw(values[1], values[0]), "0.#"));
        if (map.colSizeY >= 0 && !o.LineMode)
            frame.Grid.SetCell(map.colSizeY, i, Book.ValueToStr(o, draw(values[3], values[2]), "0.#"));
        if (map.colCount >= 0)
            frame.Grid.SetCell(map.colCount, i, std::to_string(Random.Range(1, std::int64_t{maxAmount} + 1)));
        for (const int c : {map.colRotation, map.colLEnd, map.colREnd})
            if (c >= 0) frame.Grid.SetCell(c, i, Random.Range(0, 2) == 0 ? "0" : "1");
    }
    frame.Edited = true;
    Book.SetEdited(true);
    return true;
}

} // namespace tvm
