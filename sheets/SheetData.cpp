#include "sheets/SheetData.h"

#include "engine/ExitCode.h"
#include "engine/JobInput.h"
#include "engine/LengthValue.h"
#include "engine/RectPacking.h"
#include "platform/SettingsStore.h"
#include "sheets/ListFormats.h"
#include "sheets/Precision.h"
#include "sheets/SheetBook.h"

#include <QCollator>
#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>

namespace tvm {

int LocaleCompareText(std::string_view a, std::string_view b) {
    thread_local const QCollator collator; // the user's locale, case-sensitive
    const int c = collator.compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                                   QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
    return (c > 0) - (c < 0);
}

namespace {

// The cell of a column, trimmed of blanks and ideographic spaces; empty when absent.
std::string CellAt(const std::vector<std::string>& cells, int col) {
    if (col < 0 || static_cast<std::size_t>(col) >= cells.size()) return {};
    return TrimSpaces(cells[static_cast<std::size_t>(col)]);
}

bool SameGroup(const TBoard& a, const TBoard& b) {
    return a.Size == b.Size && a.CanRotate == b.CanRotate && a.ProcessedEnd == b.ProcessedEnd;
}

} // namespace

std::optional<std::uint32_t> ParseCountCell(const std::string& text) {
    const std::string t = TrimSpaces(text);
    std::uint64_t value = 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, value);
    if (first == last || ec != std::errc() || p != last || value > UnlimitedCount) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

bool ReadBooleanCell(const std::string& text) {
    const std::string t(TrimControls(text));
    if (SameTextAscii(t, "True")) return true;
    if (SameTextAscii(t, "False")) return false;
    double v = 0;
    if (TryStrToFloat(t, v, GlobalFormatSettings())) return v != 0;
    return false;
}

void MergeSameSizeBoards(TBoardDynArray& boards, bool merge) {
    if (boards.empty()) return;
    BoardDynArraySort(boards, LocaleCompareText);
    std::vector<bool> removed(boards.size(), false);
    if (merge && boards.size() >= 2) {
        std::size_t group = 0;
        for (std::size_t i = 1; i < boards.size(); ++i) {
            TBoard& first = boards[group];
            const TBoard& b = boards[i];
            if (!SameGroup(first, b)) {
                group = i;
                continue;
            }
            if (first.Count != UnlimitedCount) {
                const std::uint64_t sum = std::uint64_t{first.Count} + b.Count;
                if (sum >= UnlimitedCount) { // would overflow or turn into "unlimited"
                    group = i;
                    continue;
                }
                first.Count = static_cast<std::uint32_t>(sum);
            }
            const std::size_t common = std::min(first.Comment.size(), b.Comment.size());
            for (std::size_t k = 0; k < common; ++k) {
                if (!b.Comment[k].empty()) first.Comment[k] += " | " + b.Comment[k];
            }
            removed[i] = true;
        }
    }
    TBoardDynArray kept;
    kept.reserve(boards.size());
    for (std::size_t i = 0; i < boards.size(); ++i) {
        if (!removed[i]) {
            kept.push_back(std::move(boards[i]));
            kept.back().Index = static_cast<std::int32_t>(kept.size() - 1);
        }
    }
    boards = std::move(kept);
}

std::vector<std::int32_t> PartsOrderOf(const TBoardDynArray& parts, const TBoardDynArray& stocks) {
    return MakePartsOrder(parts, stocks, LocaleCompareText);
}

bool PartRowCanRotate(std::int32_t rotateRadioGroupIndex, const std::string& rotationCell) {
    switch (rotateRadioGroupIndex) {
    case 0:
        return true;
    case 1:
        return false;
    default:
        return !rotationCell.empty() && rotationCell != "0";
    }
}

std::int32_t NetStockWidth(std::int32_t width, bool processedEnd, TPartsAlignment alignment,
                           const TRectPackingOptions& o) {
    if (!processedEnd) return width - o.LeftTrimSize - o.RightTrimSize;
    const bool alignedLeft = alignment == paUpperLeft || alignment == paLowerLeft;
    return width - (alignedLeft ? o.RightTrimSize : o.LeftTrimSize);
}

std::string ClassifierPattern(const std::string& typed, const std::string& fallback) {
    std::string t(TrimControls(typed));
    if (t.empty()) return fallback;
    if (t.find('%') == std::string::npos) t = "%d" + t;
    return t;
}

std::string DefaultClassifier1D() {
    return QCoreApplication::translate("TSheetBook", "×%d本").toStdString();
}

std::string DefaultClassifier2D() {
    return QCoreApplication::translate("TSheetBook", "×%d枚").toStdString();
}

std::string DefaultWidthCaption() {
    return QCoreApplication::translate("TSheetBook", "横").toStdString();
}

std::string DefaultHeightCaption() {
    return QCoreApplication::translate("TSheetBook", "縦").toStdString();
}

// ---- Conversion of a sheet ----

TPartsAlignment TSheetBook::GetPartsAlignment(bool lineMode) const {
    const TSheetOptionValues v = Shell.OptionValues();
    if (lineMode) return v.PartsAlignment1DIndex == 0 ? paUpperLeft : paUpperRight;
    return IntToEnum<TPartsAlignment>(v.PartsAlignment2DIndex).value_or(paUpperLeft);
}

void TSheetBook::CheckSettingTexts(const TSheet& sheet) {
    const TRectPackingOptions& o = sheet.Options;
    auto check = [&](const std::string& text, std::int32_t maxValue, const char* setting, int code) {
        if (TrimSpaces(text).empty()) return;
        std::int32_t v = 0;
        if (TryStrToLengthValue(text, o.LengthFormat, o.Precision, v, false) && v <= maxValue) return;
        const std::string message =
            QCoreApplication::translate("TSheetBook", "シート「%1」の%2の値が無効です: %3")
                .arg(QString::fromStdString(GetSheetName(&sheet)),
                     QCoreApplication::translate("TSheetBook", setting), QString::fromStdString(text))
                .toStdString();
        // The error log names the refused setting, not the list the code stands for.
        if (Shell.Unattended()) Shell.AddExitCodeText(code, message);
        throw TSheetInputError(code, message);
    };
    constexpr std::int32_t anyLength = std::numeric_limits<std::int32_t>::max();
    check(sheet.StrKerfSize, MaxKerfUnits(o.LengthFormat, o.Precision),
          QT_TRANSLATE_NOOP("TSheetBook", "アサリ寸法"), ecKerf);
    check(sheet.StrLeftTrimSize, anyLength, QT_TRANSLATE_NOOP("TSheetBook", "トリミング(左)"),
          ecPartsOutOfRange);
    check(sheet.StrRightTrimSize, anyLength, QT_TRANSLATE_NOOP("TSheetBook", "トリミング(右)"),
          ecPartsOutOfRange);
    if (!o.LineMode) {
        check(sheet.StrTopTrimSize, anyLength, QT_TRANSLATE_NOOP("TSheetBook", "トリミング(上)"),
              ecPartsOutOfRange);
        check(sheet.StrBottomTrimSize, anyLength, QT_TRANSLATE_NOOP("TSheetBook", "トリミング(下)"),
              ecPartsOutOfRange);
        check(sheet.StrMaxCutLength, NoCutLengthLimit, QT_TRANSLATE_NOOP("TSheetBook", "最大切断可能長"),
              ecMaxCutLength);
    }
}

TBoardDynArray TSheetBook::ReadGridBoards(const TSheet& sheet, const std::vector<std::string>& lines,
                                          const TDataItemColNum& map, bool isParts, bool firstUsage,
                                          std::uint32_t defaultCount, int exitCode,
                                          TPartsAlignment alignment) {
    const TRectPackingOptions& o = sheet.Options;
    const bool lineMode = o.LineMode;
    const std::int32_t widthLimit = lineMode ? kMax1DLength : (isParts ? kMax2DPartSide : kMax2DStockWidth);
    TBoardDynArray boards;
    boards.reserve(lines.size());
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const std::vector<std::string> cells = GridRowSplit(lines[r]);
        const std::string widthText = CellAt(cells, map.colSizeX);
        if (widthText.empty()) continue;
        const std::string heightText = CellAt(cells, map.colSizeY);
        if (!lineMode && heightText.empty()) continue;

        TBoard b;
        b.ListIndex = static_cast<std::int32_t>(r);
        b.IsParts = isParts;
        b.Comment.assign(static_cast<std::size_t>(std::max(sheet.DescriptionCount, 0)), std::string());
        for (std::size_t i = 0; i < b.Comment.size() && i < map.colDescription.size(); ++i)
            b.Comment[i] = CellAt(cells, map.colDescription[i]);
        b.ProcessedEnd = lineMode && o.EdgeProcessing && ReadBooleanCell(CellAt(cells, map.colLEnd));

        std::int32_t width = 0;
        if (!TryStrToLengthValue(widthText, o.LengthFormat, o.Precision, width, false) || width > widthLimit)
            width = 0;
        if (!isParts) width = std::max(NetStockWidth(width, b.ProcessedEnd, alignment, o), 0);
        std::int32_t height = 1;
        if (!lineMode) {
            if (!TryStrToLengthValue(heightText, o.LengthFormat, o.Precision, height, false) ||
                height > kMax2DHeight)
                height = 0;
            if (!isParts) {
                height = std::max(height - o.TopTrimSize - o.BottomTrimSize, 0);
                if (height == 0) width = 0;
            }
        }
        b.Size = {width, height};

        const std::string countText = CellAt(cells, map.colCount);
        b.Count = countText.empty() ? defaultCount : ParseCountCell(countText).value_or(0);

        if (!isParts) {
            b.Priority = firstUsage;
            double cost = 0;
            b.Cost = TryStrToFloat(CellAt(cells, map.colCost), cost, GlobalFormatSettings()) ? cost : 0.0;
        } else if (!lineMode) {
            b.CanRotate = PartRowCanRotate(sheet.RotateRadioGroupIndex, CellAt(cells, map.colRotation));
        }

        if (lineMode && width != 0) {
            b.Length = width + o.KerfSize;
            if (isParts && b.ProcessedEnd && o.EdgeProcessing) {
                b.Length = width + o.KerfSize - o.LengthsChangeAfterProcessing;
                // A processed piece of no positive length gets a length the solve refuses.
                if (b.Length <= o.KerfSize) b.Length = o.KerfSize + 65001;
            }
        }

        if (width > 0 && b.Count != 0 && (lineMode || height > 0))
            boards.push_back(std::move(b));
        else
            Shell.AddExitCode(exitCode);
    }
    return boards;
}

void TSheetBook::SetGridRowIndices(const TBoardDynArray& boards, bool stocks) {
    if (stocks) {
        for (TGridModel* g : {&SourceBoardSizeSetFrame.Grid, &StockBoardSizeSetFrame.Grid}) {
            for (int r = 0; r < g->RowCount(); ++r)
                g->SetRowObject(r, -1);
        }
        for (std::size_t v = 0; v < boards.size(); ++v) {
            TGridModel& g = boards[v].Priority ? StockBoardSizeSetFrame.Grid : SourceBoardSizeSetFrame.Grid;
            g.SetRowObject(boards[v].ListIndex, static_cast<std::int32_t>(v));
        }
    } else {
        TGridModel& g = PartsBoardSizeSetFrame.Grid;
        for (int r = 0; r < g.RowCount(); ++r)
            g.SetRowObject(r, -1);
        for (std::size_t v = 0; v < boards.size(); ++v)
            g.SetRowObject(boards[v].ListIndex, static_cast<std::int32_t>(v));
    }
}

void TSheetBook::GetSheetData(PSheet aSheet) {
    TotalSumPartsQty = 0;
    if (aSheet != nullptr) {
        GetSheetDataSub(aSheet);
        return;
    }
    for (std::size_t i = 0; i < Tabs().size(); ++i) {
        PSheet sheet = Tabs()[i].Sheet;
        if (sheet == nullptr || sheet->RectPacking != nullptr) continue;
        sheet->TabIndex = static_cast<std::int32_t>(i);
        GetSheetDataSub(sheet);
    }
}

void TSheetBook::GetSheetDataSub(PSheet sheet) {
    if (sheet->RectPacking != nullptr) return;
    TRectPackingOptions& o = sheet->Options;
    CheckSettingTexts(*sheet);
    const TSheetOptionValues opt = Shell.OptionValues();

    o.LengthsChangeAfterProcessing =
        StrToLengthValueDef(sheet->StrLengthsChangeAfterProcessing, o.LengthFormat, o.Precision, 0, true);
    o.ProcessedPartLength =
        StrToLengthValueDef(sheet->StrProcessedPartLength, o.LengthFormat, o.Precision, 0, false);
    if (!o.LineMode) o.EdgeProcessing = false;
    o.SolvedVersion = Shell.ProgramVersion();
    o.YieldIncSawTrimming = opt.YieldIncSawTrimming;
    o.ShowPanelNumber = opt.ShowPanelNumber;
    o.DrawRotationsNumberLimit = opt.DrawRotationsNumberLimit;
    UsedMemory.store(Results.GetProcessMemory());
    o.PUsedMemory = &UsedMemory;
    o.P_CPU_UsageRate = &CPU_UsageRate;

    auto length = [&](const std::string& s, std::int32_t def) {
        return StrToLengthValueDef(s, o.LengthFormat, o.Precision, def, false);
    };
    o.LeftTrimSize = length(sheet->StrLeftTrimSize, 0);
    o.RightTrimSize = length(sheet->StrRightTrimSize, 0);
    if (o.LineMode) {
        o.TopTrimSize = 0;
        o.BottomTrimSize = 0;
        o.MaxCutLength = NoCutLengthLimit;
    } else {
        o.TopTrimSize = length(sheet->StrTopTrimSize, 0);
        o.BottomTrimSize = length(sheet->StrBottomTrimSize, 0);
        o.MaxCutLength = length(sheet->StrMaxCutLength, NoCutLengthLimit);
        if (o.MaxCutLength == 0) o.MaxCutLength = NoCutLengthLimit;
    }
    o.KerfSize = length(sheet->StrKerfSize, 0);

    const TPartsAlignment alignment = GetPartsAlignment(o.LineMode);
    const bool active = sheet == ActiveSheet;

    // Stock: the stock list, then the stock used first.
    TBoardDynArray stocks = ReadGridBoards(*sheet, sheet->StocksGridData, sheet->StocksGridItemColNum, false,
                                           false, UnlimitedCount, ecStocksOutOfRange, alignment);
    TBoardDynArray firstUsage =
        ReadGridBoards(*sheet, sheet->FirstUsageStocksGridData, sheet->FirstUsageStocksGridItemColNum, false,
                       true, 1, ecFirstUsageOutOfRange, alignment);
    for (TBoard& b : firstUsage)
        stocks.push_back(std::move(b));
    if (!stocks.empty()) {
        MergeSameSizeBoards(stocks, o.SameSizePartsMerge);
        if (active) SetGridRowIndices(stocks, true);
    }

    TBoardDynArray parts = ReadGridBoards(*sheet, sheet->PartsGridData, sheet->PartsGridItemColNum, true,
                                          false, 1, ecPartsOutOfRange, alignment);
    if (!parts.empty()) {
        MergeSameSizeBoards(parts, o.SameSizePartsMerge);
        if (active) SetGridRowIndices(parts, false);
    }

    o.NoReCalc = opt.NoReCalc;
    o.SwapXY = RI.ReadBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), false);
    o.QuantityIndication = opt.QuantityIndication;
    o.ShowTrimming = opt.ShowTrimming;
    o.MinimumNumber = GetMinPartSide(parts, o.LineMode);
    o.SearchLevel = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{o.ConvergenceJudgmentTime} + 1, 1, std::numeric_limits<std::int32_t>::max()));
    o.AllNoRotate = sheet->RotateRadioGroupIndex == 1 || o.LineMode;
    o.LineHeightCount = 1;

    std::uint64_t sum = 0;
    for (const TBoard& p : parts)
        sum += p.Count;
    o.SumPartsQty = SumPartsQtyEstimate(static_cast<double>(sum));
    TotalSumPartsQty += o.SumPartsQty;
    o.Classifier1D = ClassifierPattern(opt.Classifier1D, DefaultClassifier1D());
    o.Classifier2D = ClassifierPattern(opt.Classifier2D, DefaultClassifier2D());
    o.PartsOrder = PartsOrderOf(parts, stocks);
    o.SRemainingSumParts = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, UnlimitedCount));
    o.Source = std::move(stocks);
    o.Parts = std::move(parts);
}

std::int32_t TSheetBook::GetRequiredPrecision(const TSheet* sheet) const {
    if (sheet == nullptr) return 0;
    const TRectPackingOptions& o = sheet->Options;
    std::vector<std::int32_t> candidates;
    switch (o.LengthFormat) {
    case ftDecimals:
        candidates = {0, 1, 2};
        break;
    case ftFeetDecimalInches:
        candidates = {1, 2, 3};
        break;
    default:
        candidates = {2, 4, 8, 16, 32, 64, 128};
        break;
    }
    std::int32_t result = SmallestPrecision(o.LengthFormat);
    auto need = [&](const std::string& text) {
        for (std::int32_t p : candidates) {
            std::int32_t v = 0;
            if (TryStrToLengthValue(text, o.LengthFormat, p, v, false)) {
                result = std::max(result, p);
                return;
            }
        }
    };
    auto lists = {std::make_pair(&sheet->PartsGridData, &sheet->PartsGridItemColNum),
                  std::make_pair(&sheet->StocksGridData, &sheet->StocksGridItemColNum),
                  std::make_pair(&sheet->FirstUsageStocksGridData, &sheet->FirstUsageStocksGridItemColNum)};
    for (const auto& [lines, map] : lists) {
        for (const std::string& line : *lines) {
            const std::vector<std::string> cells = GridRowSplit(line);
            for (int col : {map->colSizeX, map->colSizeY}) {
                if (col >= 0 && static_cast<std::size_t>(col) < cells.size()) need(CellAt(cells, col));
            }
        }
    }
    need(sheet->StrKerfSize);
    if (!o.LineMode) {
        need(sheet->StrTopTrimSize);
        need(sheet->StrBottomTrimSize);
    }
    need(sheet->StrLeftTrimSize);
    need(sheet->StrRightTrimSize);
    need(sheet->StrMaxCutLength);
    return result;
}

} // namespace tvm
