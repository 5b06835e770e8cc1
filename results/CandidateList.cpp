#include "results/CandidateList.h"

#include "engine/SolutionCompare.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tvm {

namespace {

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

TComparisonOrder StrToRectCompType(std::string_view Text) {
    Text = Trim(Text);
    if (Text == "rtMultipleCandidates") return DefaultCandidateOrder;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '"') {
            if (quoted && i + 1 < Text.size() && Text[i + 1] == '"') {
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
        if (!c || seen[*c]) return DefaultCandidateOrder;
        seen[*c] = true;
        order[i] = *c;
    }
    return order;
}

std::string ComparisonOrderText(const TComparisonOrder& Order) {
    std::string s;
    for (std::size_t i = 0; i < Order.size(); ++i) {
        if (i) s += ',';
        s += Idents[static_cast<std::size_t>(Order[i])];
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

QString Translated(const char* Source) {
    return QCoreApplication::translate("CandidateList", Source);
}

} // namespace

QString RectCompTypeToColumnCaption(TRectCompType Criterion, bool MinimizeCost) {
    const auto i = static_cast<std::size_t>(Criterion);
    if (i >= std::size(CaptionSources)) return {};
    if (Criterion == rtYield && MinimizeCost) return Translated(CostCaptionSource);
    return Translated(CaptionSources[i]);
}

std::optional<TRectCompType> ColumnCaptionToRectCompType(const QString& Caption) {
    if (Caption.isEmpty()) return std::nullopt;
    if (Caption == QString::fromUtf8(CostCaptionSource) || Caption == Translated(CostCaptionSource))
        return rtYield;
    for (std::size_t i = 0; i < std::size(CaptionSources); ++i)
        if (Caption == QString::fromUtf8(CaptionSources[i]) || Caption == Translated(CaptionSources[i]))
            return static_cast<TRectCompType>(i);
    return std::nullopt;
}

TComparisonOrder ColumnIdsToComparisonOrder(const std::vector<std::optional<TRectCompType>>& Columns) {
    TComparisonOrder order;
    order.fill(rtYield);
    std::size_t n = 0;
    for (const auto& c : Columns) {
        if (n >= order.size()) break;
        if (c) order[n++] = *c;
    }
    return order;
}

TComparisonOrder ColumnsToComparisonOrder(const std::vector<QString>& Captions) {
    std::vector<std::optional<TRectCompType>> ids;
    for (const QString& c : Captions)
        ids.push_back(ColumnCaptionToRectCompType(c));
    return ColumnIdsToComparisonOrder(ids);
}

QString YieldValueText(double VRatio, const QLocale& Locale) {
    const double v = VRatio * 100.0;
    double rounded = v;
    if (std::isfinite(v) && v != 0) {
        const double mag = std::pow(10.0, 2 - std::floor(std::log10(std::abs(v))));
        rounded = std::round(v * mag) / mag;
    }
    return Locale.toString(rounded, 'f', 2);
}

QString CandidateValueText(TRectPacking& R, TRectCompType Criterion, const QLocale& Locale) {
    switch (Criterion) {
    case rtYield:
        if (R.Options.MinimizeCost) {
            QString s = Locale.toString(R.SumCost(), 'f', 2);
            const QChar dp = Locale.decimalPoint().at(0);
            while (s.contains(dp) && s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(dp)) s.chop(1);
            return s;
        }
        return YieldValueText(R.VRatio(), Locale) + u'%';
    case rtDrawingsQty:
        return QString::number(R.PanelSawList.size());
    case rtContiPartsArrange:
        return Locale.toString(R.AvgNumArrayParts(), 'f', 1);
    case rtPartsStraddlingPoint:
        return QString::number(R.PanelStraddlingPoint());
    case rtRotationalRrocesses:
        return QString::number(R.SumRotationsNumber());
    case rtMaxRemainingSize: {
        const auto& src = R.SourceList();
        const double area = src.empty() ? 0.0 : static_cast<double>(src[0].Size.cx) * src[0].Size.cy;
        return Locale.toString(area > 0 ? R.RemainingArea() / area * 100.0 : 0.0, 'f', 2) + u'%';
    }
    }
    return {};
}

void SetCandidateRanks(const std::vector<TRectPacking*>& Candidates) {
    for (TRectPacking* c : Candidates) {
        if (!c) continue;
        TRanks ranks;
        ranks.fill(1);
        if (Candidates.size() > 1 && !std::isnan(c->Ratio())) {
            for (TRectPacking* d : Candidates) {
                if (!d || d == c) continue;
                for (int k = 0; k < 6; ++k)
                    if (CompareRectPackingBy(static_cast<TRectCompType>(k), *d, *c) > 0)
                        ++ranks[static_cast<std::size_t>(k)];
            }
        }
        c->Ranks = ranks;
    }
}

int CompareCandidateLines(TRectPacking& A, TRectPacking& B, const TComparisonOrder& Order, int KeyColumn,
                          bool Reversed) {
    const auto key = static_cast<std::size_t>(std::clamp(KeyColumn, 0, 5));
    auto by = [&](TRectCompType c) {
        int r = -CompareRectPackingBy(c, A, B); // better first
        if (r == 0 && c == rtMaxRemainingSize) {
            const double spaceA = A.SpaceValue(), spaceB = B.SpaceValue();
            r = spaceA > spaceB ? -1 : (spaceA < spaceB ? 1 : 0);
        }
        return r;
    };
    int r = by(Order[key]);
    for (std::size_t i = 0; r == 0 && i < Order.size(); ++i)
        if (i != key) r = by(Order[i]);
    return Reversed ? -r : r;
}

int RankDigits(int Rank) {
    int digits = 1;
    for (long long r = std::abs(static_cast<long long>(Rank)); r >= 10; r /= 10)
        ++digits;
    return digits;
}

QString RankReserveText(int Digits) {
    return QStringLiteral("[ ]") + QString(std::max(Digits, 0), QLatin1Char('8'));
}

TColumnLimits CandidateColumnLimits(int WWWidth, int CaptionWidth, int WidestValue, int RankReserve,
                                    int CellMargins) {
    TColumnLimits l;
    l.Min = WWWidth;
    l.Max = std::max(WWWidth + CaptionWidth, WidestValue + RankReserve + CellMargins);
    return l;
}

std::vector<int> FitCandidateColumns(int Available, const std::vector<TColumnLimits>& Limits) {
    const std::size_t n = Limits.size();
    std::vector<int> widths(n, 0);
    std::vector<bool> fixed(n, false);
    for (std::size_t round = 0; round <= n; ++round) {
        long long left = Available;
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
            if (!fixed[i] && share > std::max(Limits[i].Max, Limits[i].Min)) {
                widths[i] = std::max(Limits[i].Max, Limits[i].Min);
                fixed[i] = changed = true;
            }
        }
        if (!changed) {
            for (std::size_t i = 0; i < n; ++i) {
                if (!fixed[i] && share < Limits[i].Min) {
                    widths[i] = Limits[i].Min;
                    fixed[i] = changed = true;
                }
            }
        }
        if (changed) continue;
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

int CandidateListHeight(int Stored, int MinSize, int Chrome, int Lines, int MaxLines, int HalfPane,
                        int QuarterLetter) {
    if (Stored < MinSize) {
        int h = std::max(Chrome + Lines, MinSize);
        h = std::min(h, Chrome + MaxLines);
        return std::min(h, HalfPane);
    }
    // The stored height, never more than the lines need: repeated refreshes do not let it creep.
    return std::min(Chrome + Lines + QuarterLetter, Stored);
}

} // namespace tvm
