/*
 * Turns solved candidates into the texts, ranks, line order and sizes of a list. A criterion's
 * number ties the parts together: it indexes the identifier table, the caption table and a
 * candidate's ranks. Ranking and sorting both rest on CompareRectPackingBy, where a positive
 * result puts its first candidate ahead. The layout functions work on plain pixel numbers, and the
 * limits from CandidateColumnLimits are made for FitCandidateColumns.
 */
#include "results/CandidateList.h"

#include "engine/SolutionCompare.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tvm {

namespace {

// The position of an identifier is the numeric value of its criterion, so the sequence must follow
// TRectCompType.
constexpr std::string_view Idents[] = {"rtYield",
                                       "rtDrawingsQty",
                                       "rtContiPartsArrange",
                                       "rtPartsStraddlingPoint",
                                       "rtRotationalRrocesses",
                                       "rtMaxRemainingSize"};

std::optional<TRectCompType> IdentToCriterion(std::string_view s) {
    for (std::size_t i = 0; i < std::size(Idents); ++i)
        if (Idents[i] == s) return static_cast<TRectCompType>(i);
    return std::nullopt;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

} // namespace

TComparisonOrder StrToRectCompType(std::string_view text) {
    text = Trim(text);
    if (text == "rtMultipleCandidates") return DefaultCandidateOrder;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Inside quotes a doubled quote stands for one quote character; a single one opens or
            // closes the quoting, within which commas do not separate fields.
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    if (fields.size() < 6) return DefaultCandidateOrder;
    TComparisonOrder order{};
    bool seen[6] = {};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto c = IdentToCriterion(Trim(fields[i]));
        // One unknown or repeated criterion discards the whole text, so an order read from the
        // fields holds six different criteria.
        if (!c || seen[*c]) return DefaultCandidateOrder;
        seen[*c] = true;
        order[i] = *c;
    }
    return order;
}

std::string ComparisonOrderText(const TComparisonOrder& order) {
    std::string s;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i) s += ',';
        s += Idents[static_cast<std::size_t>(order[i])];
    }
    return s;
}

namespace {

// Translated at the point of use, in the context "CandidateList".
const char* const CaptionSources[] = {
    QT_TRANSLATE_NOOP("CandidateList", "歩留まり"),   QT_TRANSLATE_NOOP("CandidateList", "図数"),
    QT_TRANSLATE_NOOP("CandidateList", "連続配置"),   QT_TRANSLATE_NOOP("CandidateList", "板またがり"),
    QT_TRANSLATE_NOOP("CandidateList", "回転工程数"), QT_TRANSLATE_NOOP("CandidateList", "最大残材サイズ"),
};
const char* const CostCaptionSource = QT_TRANSLATE_NOOP("CandidateList", "資材価格合計");

QString Translated(const char* source) {
    return QCoreApplication::translate("CandidateList", source);
}

} // namespace

QString RectCompTypeToColumnCaption(TRectCompType criterion, bool minimizeCost) {
    const auto i = static_cast<std::size_t>(criterion);
    if (i >= std::size(CaptionSources)) return {};
    if (criterion == rtYield && minimizeCost) return Translated(CostCaptionSource);
    return Translated(CaptionSources[i]);
}

std::optional<TRectCompType> ColumnCaptionToRectCompType(const QString& caption) {
    if (caption.isEmpty()) return std::nullopt;
    // The cost caption has no place in the caption table, so it is tested separately; it belongs
    // to the same criterion as the yield caption.
    if (caption == QString::fromUtf8(CostCaptionSource) || caption == Translated(CostCaptionSource))
        return rtYield;
    for (std::size_t i = 0; i < std::size(CaptionSources); ++i)
        if (caption == QString::fromUtf8(CaptionSources[i]) || caption == Translated(CaptionSources[i]))
            return static_cast<TRectCompType>(i);
    return std::nullopt;
}

// Columns of no criterion take up no position. The columns none, rtDrawingsQty, none,
// rtContiPartsArrange give rtDrawingsQty, rtContiPartsArrange and then rtYield in the places left.
TComparisonOrder ColumnIdsToComparisonOrder(const std::vector<std::optional<TRectCompType>>& columns) {
    TComparisonOrder order;
    order.fill(rtYield);
    std::size_t n = 0;
    for (const auto& c : columns) {
        if (n >= order.size()) break;
        if (c) order[n++] = *c;
    }
    return order;
}

TComparisonOrder ColumnsToComparisonOrder(const std::vector<QString>& captions) {
    std::vector<std::optional<TRectCompType>> ids;
    for (const QString& c : captions)
        ids.push_back(ColumnCaptionToRectCompType(c));
    return ColumnIdsToComparisonOrder(ids);
}

QString YieldValueText(double vRatio, const QLocale& locale) {
    const double v = vRatio * 100.0;
    double rounded = v;
    if (std::isfinite(v) && v != 0) {
        // mag moves the third significant digit to the units place. A ratio of 0.12345 gives v =
        // 12.345, mag = 10, 123 after rounding and the text 12.30 where the point is the decimal
        // sign. Zero stays out because its logarithm is not finite.
        const double mag = std::pow(10.0, 2 - std::floor(std::log10(std::abs(v))));
        rounded = std::round(v * mag) / mag;
    }
    return locale.toString(rounded, 'f', 2);
}

QString CandidateValueText(TRectPacking& r, TRectCompType criterion, const QLocale& locale) {
    switch (criterion) {
    case rtYield:
        if (r.Options.MinimizeCost) {
            QString s = locale.toString(r.SumCost(), 'f', 2);
            const QChar dp = locale.decimalPoint().at(0);
            // Cutting stops at the decimal sign, which the next step removes: 120.00 becomes 120,
            // and 150.50 becomes 150.5.
            while (s.contains(dp) && s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(dp)) s.chop(1);
            return s;
        }
        return YieldValueText(r.VRatio(), locale) + u'%';
    case rtDrawingsQty:
        return QString::number(r.PanelSawList.size());
    case rtContiPartsArrange:
        return locale.toString(r.AvgNumArrayParts(), 'f', 1);
    case rtPartsStraddlingPoint:
        return QString::number(r.PanelStraddlingPoint());
    case rtRotationalRrocesses:
        return QString::number(r.SumRotationsNumber());
    case rtMaxRemainingSize: {
        const auto& src = r.SourceList();
        // The product is taken in double, not in the type of the size. The percentage refers to
        // the first source; without one, or with an area of 0, the text shows zero percent.
        const double area = src.empty() ? 0.0 : static_cast<double>(src[0].Size.cx) * src[0].Size.cy;
        return locale.toString(area > 0 ? r.RemainingArea() / area * 100.0 : 0.0, 'f', 2) + u'%';
    }
    }
    return {};
}

// Each candidate is compared with every other one, so the work grows with the square of their
// number. Two candidates tied for the best and one behind them get the ranks 1, 1 and 3. Null
// entries are skipped.
void SetCandidateRanks(const std::vector<TRectPacking*>& candidates) {
    for (TRectPacking* c : candidates) {
        if (!c) continue;
        TRanks ranks;
        ranks.fill(1);
        if (candidates.size() > 1 && !std::isnan(c->Ratio())) {
            for (TRectPacking* d : candidates) {
                if (!d || d == c) continue;
                for (int k = 0; k < 6; ++k)
                    if (CompareRectPackingBy(static_cast<TRectCompType>(k), *d, *c) > 0)
                        ++ranks[static_cast<std::size_t>(k)];
            }
        }
        c->Ranks = ranks;
    }
}

// A key column outside 0 to 5 is moved to the nearer end. With key 2 the positions of order are
// tried as 2, 0, 1, 3, 4, 5 until one differs. reversed negates the final result, tie-breaks
// included.
int CompareCandidateLines(TRectPacking& a, TRectPacking& b, const TComparisonOrder& order, int keyColumn,
                          bool reversed) {
    const auto key = static_cast<std::size_t>(std::clamp(keyColumn, 0, 5));
    auto by = [&](TRectCompType c) {
        int r = -CompareRectPackingBy(c, a, b); // better first
        // Equal remaining sizes are split by SpaceValue, the larger first.
        if (r == 0 && c == rtMaxRemainingSize) {
            const double spaceA = a.SpaceValue(), spaceB = b.SpaceValue();
            r = spaceA > spaceB ? -1 : (spaceA < spaceB ? 1 : 0);
        }
        return r;
    };
    int r = by(order[key]);
    for (std::size_t i = 0; r == 0 && i < order.size(); ++i)
        if (i != key) r = by(order[i]);
    return reversed ? -r : r;
}

int RankDigits(int rank) {
    int digits = 1;
    for (long long r = std::abs(static_cast<long long>(rank)); r >= 10; r /= 10)
        ++digits;
    return digits;
}

QString RankReserveText(int digits) {
    return QStringLiteral("[ ]") + QString(std::max(digits, 0), QLatin1Char('8'));
}

TColumnLimits CandidateColumnLimits(int wwWidth, int captionWidth, int widestValue, int rankReserve,
                                    int cellMargins) {
    TColumnLimits l;
    l.Min = wwWidth;
    l.Max = std::max(wwWidth + captionWidth, widestValue + rankReserve + cellMargins);
    return l;
}

// A round that fixes a column starts over with the rest, so n + 1 rounds are enough. With 300
// available and limits 20..50, 20..200 and 150..200, the share of 100 fixes the first at 50; the
// next share, 125, fixes the third at 150; the second takes the remaining 100. Minimums are kept
// even when their sum exceeds the available width.
std::vector<int> FitCandidateColumns(int available, const std::vector<TColumnLimits>& limits) {
    const std::size_t n = limits.size();
    std::vector<int> widths(n, 0);
    std::vector<bool> fixed(n, false);
    for (std::size_t round = 0; round <= n; ++round) {
        long long left = available;
        std::size_t open = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (fixed[i])
                left -= widths[i];
            else
                ++open;
        }
        if (open == 0) break;
        const long long share = std::max(left, 0LL) / static_cast<long long>(open);
        // Columns held at their maximum first, then those held at their minimum.
        bool changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!fixed[i] && share > std::max(limits[i].Max, limits[i].Min)) {
                widths[i] = std::max(limits[i].Max, limits[i].Min);
                fixed[i] = changed = true;
            }
        }
        if (!changed) {
            for (std::size_t i = 0; i < n; ++i) {
                if (!fixed[i] && share < limits[i].Min) {
                    widths[i] = limits[i].Min;
                    fixed[i] = changed = true;
                }
            }
        }
        if (changed) continue;
        // The pixels lost in the division go one apiece to the first open columns: 100 over three
        // columns gives 34, 33, 33.
        long long rest = std::max(left, 0LL) - share * static_cast<long long>(open);
        for (std::size_t i = 0; i < n; ++i) {
            if (fixed[i]) continue;
            widths[i] = static_cast<int>(share + (rest > 0 ? 1 : 0));
            if (rest > 0) --rest;
        }
        break;
    }
    return widths;
}

int CandidateListHeight(int stored, int minSize, int chrome, int lines, int maxLines, int halfPane,
                        int quarterLetter) {
    if (stored < minSize) {
        int h = std::max(chrome + lines, minSize);
        h = std::min(h, chrome + maxLines);
        return std::min(h, halfPane);
    }
    // The stored height, never more than the lines need: repeated refreshes do not let it creep.
    return std::min(chrome + lines + quarterLetter, stored);
}

} // namespace tvm
