// Font metrics for recording drawings: the Qt font engine in the program, a
// fixed model in tests so that recorded layouts are the same on every machine.
#pragma once

#include "platform/Drawing.h"

#include <QFont>
#include <QStringView>
#include <memory>

namespace tvm {

struct TFontMetricsValues {
    std::int32_t Height = 0; // ascent + descent: what TextHeight returns
    std::int32_t Ascent = 0;
    std::int32_t Descent = 0;
    std::int32_t ExternalLeading = 0;
};

class IFontMetricsSource {
public:
    virtual ~IFontMetricsSource() = default;
    virtual TFontMetricsValues Metrics(const TDrawFont& font) const = 0;
    virtual std::int32_t TextWidth(const TDrawFont& font, QStringView text) const = 0;

    // Character height of a font whose cell (ascent + descent) is cellHeight.
    std::int32_t CharHeightForCellHeight(const TDrawFont& font, std::int32_t cellHeight) const;
};

// Every character of code below U+1100 is PixelHeight / 2 wide (at least 1),
// every other one PixelHeight; height PixelHeight + PixelHeight / 5, ascent
// PixelHeight, no external leading. Bold adds 1 to each character's width.
class TFixedFontMetrics : public IFontMetricsSource {
public:
    TFontMetricsValues Metrics(const TDrawFont& font) const override;
    std::int32_t TextWidth(const TDrawFont& font, QStringView text) const override;
};

// Metrics of Qt's font engine (pixel sized fonts, so independent of the
// screen). Without a running GUI application it answers with the fixed model.
class TQtFontMetrics : public IFontMetricsSource {
public:
    TQtFontMetrics();
    ~TQtFontMetrics() override;
    TFontMetricsValues Metrics(const TDrawFont& font) const override;
    std::int32_t TextWidth(const TDrawFont& font, QStringView text) const override;

private:
    struct TCache;
    std::unique_ptr<TCache> FCache;
    TFixedFontMetrics FFallback;
};

// The Qt font of a recorded font, as every painter player uses it.
QFont ToQFont(const TDrawFont& font);

// The process's shared Qt metrics (main thread only).
const IFontMetricsSource& DefaultFontMetrics();

} // namespace tvm
