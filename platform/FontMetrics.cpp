#include "platform/FontMetrics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>
#include <unordered_map>

namespace tvm {

std::int32_t IFontMetricsSource::CharHeightForCellHeight(const TDrawFont& font,
                                                         std::int32_t cellHeight) const {
    TDrawFont probe = font;
    probe.PixelHeight = 100;
    const TFontMetricsValues m = Metrics(probe);
    if (m.Height <= 0) return std::max(1, cellHeight);
    return std::max(1, static_cast<std::int32_t>((std::int64_t{cellHeight} * 100 + m.Height / 2) / m.Height));
}

TFontMetricsValues TFixedFontMetrics::Metrics(const TDrawFont& font) const {
    const std::int32_t em = std::max(1, font.PixelHeight);
    TFontMetricsValues m;
    m.Ascent = em;
    m.Descent = em / 5;
    m.Height = m.Ascent + m.Descent;
    return m;
}

std::int32_t TFixedFontMetrics::TextWidth(const TDrawFont& font, QStringView text) const {
    const std::int32_t em = std::max(1, font.PixelHeight);
    const std::int32_t narrow = std::max(1, em / 2) + (font.Weight >= 600 ? 1 : 0);
    const std::int32_t wide = em + (font.Weight >= 600 ? 1 : 0);
    std::int64_t width = 0;
    for (QChar c : text) {
        if (c.isLowSurrogate()) continue; // a pair counts once
        width += c.unicode() < 0x1100 ? narrow : wide;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX));
}

QFont ToQFont(const TDrawFont& font) {
    QFont f(font.Family);
    f.setPixelSize(std::max(1, font.PixelHeight));
    f.setWeight(font.Weight >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    // Recorded widths are whole units: lay glyphs out the same way when played.
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    // Scripts that need no shaping keep the glyphs of the font's character map: substituted
    // glyphs (digits beside letters) have no character in a PDF's text layer and read back lost.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

struct TQtFontMetrics::TCache {
    struct TKeyHash {
        std::size_t operator()(const TDrawFont& f) const {
            return qHash(f.Family) ^ (std::size_t(f.PixelHeight) << 8) ^ (std::size_t(f.Weight) << 20) ^
                   (f.Italic ? 1u : 0u) ^ (f.Underline ? 2u : 0u) ^ (f.StrikeOut ? 4u : 0u);
        }
    };
    struct TTextHash {
        using is_transparent = void;
        std::size_t operator()(QStringView text) const { return qHash(text); }
    };
    // Layouts and tables measure the same labels over and over (and line
    // breaking measures their prefixes): widths are kept per font and text,
    // at most MaxWidths over all fonts, none longer than MaxLength.
    static constexpr std::size_t MaxWidths = 1 << 16;
    static constexpr qsizetype MaxLength = 256;
    struct TEntry {
        QFontMetrics Metrics;
        TFontMetricsValues Values;
        std::unordered_map<QString, std::int32_t, TTextHash, std::equal_to<>> Widths;
    };
    std::unordered_map<TDrawFont, TEntry, TKeyHash> Map;
    TEntry* Last = nullptr;
    TDrawFont LastFont;
    std::size_t Widths = 0;

    TEntry& Get(const TDrawFont& font) {
        if (Last && LastFont == font) return *Last;
        auto it = Map.find(font);
        if (it == Map.end()) {
            if (Map.size() > 256) {
                Map.clear();
                Last = nullptr;
                Widths = 0;
            }
            QFontMetrics fm(ToQFont(font));
            TFontMetricsValues m;
            m.Ascent = fm.ascent();
            m.Descent = fm.descent();
            m.Height = m.Ascent + m.Descent;
            m.ExternalLeading = std::max(0, fm.leading());
            it = Map.emplace(font, TEntry{fm, m, {}}).first;
        }
        Last = &it->second;
        LastFont = font;
        return it->second;
    }

    std::int32_t Width(const TDrawFont& font, QStringView text) {
        TEntry& e = Get(font);
        if (text.size() > MaxLength) return e.Metrics.horizontalAdvance(text.toString());
        auto it = e.Widths.find(text);
        if (it != e.Widths.end()) return it->second;
        if (Widths >= MaxWidths) {
            for (auto& [f, other] : Map)
                other.Widths.clear();
            Widths = 0;
        }
        QString key = text.toString();
        const std::int32_t w = e.Metrics.horizontalAdvance(key);
        e.Widths.emplace(std::move(key), w);
        ++Widths;
        return w;
    }
};

TQtFontMetrics::TQtFontMetrics() : FCache(std::make_unique<TCache>()) {}
TQtFontMetrics::~TQtFontMetrics() = default;

TFontMetricsValues TQtFontMetrics::Metrics(const TDrawFont& font) const {
    if (!QGuiApplication::instance()) return FFallback.Metrics(font);
    return FCache->Get(font).Values;
}

std::int32_t TQtFontMetrics::TextWidth(const TDrawFont& font, QStringView text) const {
    if (!QGuiApplication::instance()) return FFallback.TextWidth(font, text);
    if (text.isEmpty()) return 0;
    return FCache->Width(font, text);
}

const IFontMetricsSource& DefaultFontMetrics() {
    // Never destroyed: its Qt font metrics must not outlive the application at exit.
    static const TQtFontMetrics* metrics = new TQtFontMetrics;
    return *metrics;
}

} // namespace tvm
