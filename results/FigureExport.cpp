/*
 * Makes a picture or a DXF drawing of one layout and writes it to a file or offers it as clipboard
 * data. MakeLayoutPicture records the framed layout with its annotations, and that drawing becomes
 * EMF, BMP or PNG. The DXF path shares none of this: MakeFigureDxf collects rectangles from the
 * cut tree, has WriteDxf turn them into lines, then escapes and encodes the text. SaveLayoutFigure
 * chooses the path by extension, and ExportLayoutSeries repeats it for a whole result, turning a
 * layout's exception into a message.
 */
#include "results/FigureExport.h"

#include "engine/RectPacking.h"
#include "platform/AtomicFile.h"
#include "platform/DrawingPlayer.h"
#include "platform/EmfWriter.h"
#include "platform/TextEncoding.h"
#include "results/ResultTexts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <algorithm>
#include <cmath>
#include <exception>
#include <unordered_map>

namespace tvm {

namespace {

// Reads the string as UTF-8. Exception messages are built with toStdString, also UTF-8, so
// fromUtf8 on what() restores them.
QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

// The wrapper hides its literals from Qt's translation tools, so callers mark them with
// QT_TRANSLATE_NOOP. The context there must be the one used here, or the lookup finds nothing.
QString Tr(const char* text) {
    return QCoreApplication::translate("TFigureExport", text);
}

QString Native(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

QString UnknownExtensionText(const QString& fileName) {
    return Tr(QT_TRANSLATE_NOOP("TFigureExport",
                                "EMF, BMP, PNG, DXF のいずれかの拡張子を指定してください: %1"))
        .arg(Native(fileName));
}

// The font of the picture's canvas: the result's heading font.
TCanvasFont PictureFont(const TPanelSaw& layout) {
    TCanvasFont font;
    // Without a result the canvas font keeps its default values.
    if (layout.RectPacking) {
        const TFontDesc& f = layout.RectPacking->TitleFont;
        font.Name = Utf8(f.Name);
        font.Height = f.Height;
        font.Style = f.Style;
    }
    return font;
}

// MakeLayoutPicture calls this twice, first to measure and then to draw. Both passes must use the
// same settings and differ only in offset and canvas, or the measured margin would not fit what is
// drawn.
void DrawAnnotations(const TPanelSaw& layout, const TLayoutRendering& framed, std::int32_t x, std::int32_t y,
                     TCanvas& canvas, double scale, const TFigureExportOptions& o) {
    QStringList notes; // the footnote lines are not part of the picture
    bool topOut = false, bottomOut = false;
    DrawAddLine(layout, framed, x, y, canvas, scale, o.AddLineStyle, notes, o.ViewFont, o.MaruNum, topOut,
                bottomOut, false);
}

// Encodes the whole image in memory, so a failure here comes before the target file is touched.
// fileName serves only the messages.
QByteArray ImageBytes(const TDrawing& picture, const char* format, const QString& fileName) {
    if (picture.Width <= 0 || picture.Height <= 0)
        throw EFigureExportError(Tr(QT_TRANSLATE_NOOP("TFigureExport", "図が空のため保存できません: %1"))
                                     .arg(Native(fileName))
                                     .toStdString());
    const QImage image = RenderToImage(picture, Qt::white);
    if (image.isNull())
        throw EFigureExportError(
            Tr(QT_TRANSLATE_NOOP("TFigureExport", "図が大きすぎるため画像を作れません (%1 x %2): %3"))
                .arg(picture.Width)
                .arg(picture.Height)
                .arg(Native(fileName))
                .toStdString());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB32 has no alpha channel; the picture has already been painted over white.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, format))
        throw EFigureExportError(Tr(QT_TRANSLATE_NOOP("TFigureExport", "画像を作れません: %1"))
                                     .arg(Native(fileName))
                                     .toStdString());
    return bytes;
}

// Turns a failed write into EFigureExportError with the path on the first line and the cause
// below. A folder is caught beforehand to give a clearer message.
void WriteBytes(const QString& fileName, const QByteArray& bytes) {
    if (QFileInfo(fileName).isDir())
        throw EFigureExportError(
            Tr(QT_TRANSLATE_NOOP("TFigureExport", "フォルダーにはファイルを保存できません: %1"))
                .arg(Native(fileName))
                .toStdString());
    try {
        // The size is passed explicitly because image bytes may contain zeros.
        AtomicWriteFile(FsPath(fileName), std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::exception& e) {
        throw EFigureExportError(
            (Native(fileName) + QStringLiteral("\n") + QString::fromUtf8(e.what())).toStdString());
    }
}

// Treats all formats but ftDecimals as inches. This must agree with the units DxfUnits chooses for
// them.
bool InchFormat(TLengthFormat f) {
    return f != ftDecimals;
}

QString SizeText(const TRectPacking& rp, TSize size, std::int32_t sourceIndex = -1) {
    return Utf8(rp.TvmpSizeToStr(size, rp.Precision(), sourceIndex));
}

// Adds up columns times rows over the blocks of this part: blocks of 3 x 2 and 1 x 4 give 10.
// Negative counts are raised to 0 first, since the cast to unsigned would make them huge.
std::uint32_t PiecesOnLayout(const TPanelSaw& layout, std::int32_t part) {
    std::uint32_t n = 0;
    if (!layout.RootNode) return 0;
    WalkPreOrder(static_cast<const TBoardNode*>(layout.RootNode.get()), [&](const TBoardNode* node) {
        if (node->IsPartsBlock() && node->PartsIndex == part)
            n += std::uint32_t(std::max(0, node->colCount)) * std::uint32_t(std::max(0, node->RowCount));
    });
    return n;
}

} // namespace

TFigureFileKind FigureFileKind(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext == QLatin1String("EMF")) return TFigureFileKind::Emf;
    if (ext == QLatin1String("BMP")) return TFigureFileKind::Bmp;
    if (ext == QLatin1String("PNG")) return TFigureFileKind::Png;
    if (ext == QLatin1String("DXF")) return TFigureFileKind::Dxf;
    return TFigureFileKind::None;
}

std::shared_ptr<TDrawing> MakeLayoutPicture(const TPanelSaw& layout, double scale,
                                            const TFigureExportOptions& options) {
    const TLayoutRendering framed =
        DrawWithFrame(layout, scale, -1, -1, options.FrameLineStyle, true, options.Env);
    if (!framed.Drawing)
        throw EFigureExportError(Tr(QT_TRANSLATE_NOOP("TFigureExport", "図を描けません")).toStdString());
    // Without annotations the framed drawing itself is returned, with no added margin.
    if (!options.AdditionalLine || !layout.RootNode || !layout.RectPacking) return framed.Drawing;

    // Measure the annotations drawn around the layout at the origin, then leave room for them.
    const std::int32_t upi = framed.Drawing->UnitsPerInch;
    TDrawing probe(framed.Drawing->Width, framed.Drawing->Height, upi);
    std::int32_t pad = 0;
    {
        TCanvas canvas(probe, options.Env.Metrics, options.Env.DisplayColors);
        canvas.Font = options.ViewFont;
        pad = canvas.TextHeight(QStringLiteral(" "));
        // The annotations start from the picture canvas's font: measure with the same one.
        canvas.Font = PictureFont(layout);
        DrawAnnotations(layout, framed, 0, 0, canvas, scale, options);
        // The probe must be complete before DrawingBounds reads it.
        canvas.Finish();
    }
    const std::int32_t w = framed.Drawing->Width, h = framed.Drawing->Height;
    const TDrawingBounds b = DrawingBounds(probe);
    std::int32_t left = pad, top = pad, right = pad, bottom = pad;
    if (!b.Empty()) {
        // Half a blank beyond the outermost annotation: no line or box touches the border, and
        // a text drawn a little wider than measured still fits.
        const std::int32_t slack = std::max(1, pad / 2);
        // With pad 12 and slack 6, an annotation reaching to -40 gives a left margin of 46. On the
        // right, one ending at 790 in a width of 800 would need only -4, so pad stays.
        left = std::max(left, slack - b.Left);
        top = std::max(top, slack - b.Top);
        right = std::max(right, b.Right - w + slack);
        bottom = std::max(bottom, b.Bottom - h + slack);
    }
    auto picture = std::make_shared<TDrawing>(w + left + right, h + top + bottom, upi);
    TCanvas canvas(*picture, options.Env.Metrics, options.Env.DisplayColors);
    canvas.Font = PictureFont(layout);
    // Layout and annotations share one offset; a difference would pull the dimension lines away
    // from the pieces.
    canvas.Draw(left, top, framed.Drawing);
    DrawAnnotations(layout, framed, left, top, canvas, scale, options);
    canvas.Finish();
    return picture;
}

void SaveDrawingAsBitmap(const TDrawing& picture, const QString& fileName) {
    WriteBytes(fileName, ImageBytes(picture, "BMP", fileName));
}

void SaveDrawingAsPng(const TDrawing& picture, const QString& fileName) {
    WriteBytes(fileName, ImageBytes(picture, "PNG", fileName));
}

void SaveLayoutFigure(TPanelSaw& layout, const QString& fileName, double scale,
                      const TFigureExportOptions& options) {
    const TFigureFileKind kind = FigureFileKind(fileName);
    if (kind == TFigureFileKind::None) throw EFigureExportError(UnknownExtensionText(fileName).toStdString());
    if (kind == TFigureFileKind::Dxf) {
        // DXF is written in real units, so scale plays no part.
        SaveFigureAsDxf(layout, fileName, options);
        return;
    }
    const std::shared_ptr<TDrawing> picture = MakeLayoutPicture(layout, scale, options);
    if (kind == TFigureFileKind::Emf) {
        // SaveEmf writes the file itself, without the folder check of WriteBytes, so the check is
        // repeated here.
        if (QFileInfo(fileName).isDir())
            throw EFigureExportError(
                Tr(QT_TRANSLATE_NOOP("TFigureExport", "フォルダーにはファイルを保存できません: %1"))
                    .arg(Native(fileName))
                    .toStdString());
        QString error;
        if (!SaveEmf(*picture, fileName, &error))
            throw EFigureExportError((Native(fileName) + QStringLiteral("\n") + error).toStdString());
    } else if (kind == TFigureFileKind::Bmp) {
        SaveDrawingAsBitmap(*picture, fileName);
    } else {
        SaveDrawingAsPng(*picture, fileName);
    }
}

// Only the last extension is split off: "plan.v2.png" with index 7 gives "plan.v2_007.PNG".
// Numbers above 999 simply grow longer, and a name without an extension gets none.
QString SeriesFileName(const QString& chosenName, int index) {
    const QFileInfo info(chosenName);
    const QString suffix = info.suffix();
    const QString base =
        suffix.isEmpty() ? chosenName : chosenName.left(chosenName.size() - suffix.size() - 1);
    QString number = QString::number(index);
    if (number.size() < 3) number = QString(3 - number.size(), u'0') + number;
    return base + u'_' + number + (suffix.isEmpty() ? QString() : u'.' + suffix.toUpper());
}

QStringList ExportLayoutSeries(TRectPacking& result, const QString& chosenName, double scale,
                               const TFigureExportOptions& options) {
    if (FigureFileKind(chosenName) == TFigureFileKind::None)
        throw EFigureExportError(UnknownExtensionText(chosenName).toStdString());
    QStringList failures;
    for (std::size_t i = 0; i < result.PanelSawList.size(); ++i) {
        // File numbers start at 0 but the messages count from 1: layout 1 is in the file ending in
        // "_000".
        const QString name = SeriesFileName(chosenName, int(i));
        // Caught inside the loop, so that one failing layout does not stop the rest.
        try {
            SaveLayoutFigure(*result.PanelSawList[i], name, scale, options);
        } catch (const std::exception& e) {
            failures << Tr(QT_TRANSLATE_NOOP("TFigureExport", "レイアウト %1: %2"))
                            .arg(i + 1)
                            .arg(QString::fromUtf8(e.what()));
        }
    }
    return failures;
}

// The object has no parent and passes to the caller, who must delete it or hand it to an owner
// such as QClipboard.
QMimeData* LayoutPictureMimeData(const TDrawing& picture) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/x-emf"), WriteEmf(picture));
    data->setImageData(RenderToImage(picture, Qt::white));
    return data;
}

// ---- DXF ----

std::int32_t DxfBarHeight(TLengthFormat lengthFormat, int precision, double textHeight) {
    const TDxfUnits u = DxfUnits(lengthFormat, precision);
    const double t = textHeight > 0 ? textHeight : (InchFormat(lengthFormat) ? 10.0 / 25.4 : 10.0);
    // With t = 10 and Scale 0.1 this gives 145. The small subtraction stops a rounding error just
    // above a whole number from adding a unit, and the clamp keeps the cast within 32 bits.
    const double units = std::ceil(1.45 * t / u.Scale - 1e-9);
    return std::int32_t(std::clamp(units, 1.0, 1.0e8));
}

void CollectPartsRects(const TPanelSaw& layout, const TBoardNode* node, std::vector<TPartsRect>& rects,
                       bool spaceDraw, std::int32_t barHeight) {
    // Also ends the recursion at a missing child.
    if (node == nullptr || layout.RectPacking == nullptr) return;
    CollectPartsRects(layout, node->Child[0].get(), rects, spaceDraw, barHeight);
    CollectPartsRects(layout, node->Child[1].get(), rects, spaceDraw, barHeight);
    const TRectPacking& rp = *layout.RectPacking;
    const TRectPackingOptions& o = rp.Options;
    const bool line = layout.LineMode();
    // Line mode has no meaningful height, so rectangles get the bar height and start at y = 0.
    const auto height = [&](std::int32_t v) { return line ? barHeight : v; };
    const std::int32_t K = layout.KerfSize();
    if (node->IsPartsBlock()) {
        const std::int32_t p = node->PartsIndex;
        if (p < 0 || std::size_t(p) >= layout.PartsList().size()) return;
        const TBoard& part = layout.PartsList()[std::size_t(p)];
        // A turned block swaps only this copy; the label below still shows the size as listed in
        // the part.
        TSize s = part.Size;
        const bool turned = node->Category == cgPartsLength;
        if (turned) std::swap(s.cx, s.cy);
        QString label;
        if (o.ShowPanelNumber) label = QString::number(p + 1) + QStringLiteral(". ");
        label += u'(' + SizeText(rp, part.Size) + u')';
        QString tag;
        // qiOverall shows the part's total count, the other choices the pieces on this layout
        // alone.
        if (o.QuantityIndication != qiNone) {
            const std::int64_t count = o.QuantityIndication == qiOverall
                                           ? std::int64_t(part.Count)
                                           : std::int64_t(PiecesOnLayout(layout, p));
            tag = u'[' + Utf8(ClassifierText(line ? o.Classifier1D : o.Classifier2D, count)) + u']';
        }
        QStringList comments;
        for (const std::string& c : part.Comment)
            comments << Utf8(c);
        // A processed end away from the bar's start has the kerf taken out of the piece's own
        // length. With Length 1000 and K 5 the piece is 995 wide, and the column step w + K is
        // again 1000.
        const bool processed = line && o.EdgeProcessing && part.ProcessedEnd && node->Origin.x > 0;
        const std::int32_t w = processed ? part.Length - K : s.cx;
        // A negative count gives no pieces, and the upper bound limits the loops.
        const std::int32_t rows = std::clamp(node->RowCount, 0, 1 << 20);
        const std::int32_t cols = std::clamp(node->colCount, 0, 1 << 20);
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < cols; ++c) {
                TPartsRect rect;
                rect.Rect.Top = line ? 0 : node->Origin.y + r * (s.cy + K);
                rect.Rect.Bottom = rect.Rect.Top + height(s.cy);
                // Pieces repeat with one kerf between them: from Origin.x 10 with w 200 and K 5,
                // column 2 runs from 420 to 620.
                rect.Rect.Left = node->Origin.x + c * (w + K);
                rect.Rect.Right = rect.Rect.Left + w;
                rect.Description = label;
                // Only the block's first piece carries the comments and the count; the others show
                // just number and size.
                if (r == 0 && c == 0) rect.Description += u' ' + comments.join(u',') + u' ' + tag;
                rect.PortraitOrientation = turned;
                rects.push_back(std::move(rect));
            }
        }
    } else if (node->Category == cgSpace && spaceDraw) {
        TPartsRect rect;
        rect.Rect.Left = node->Origin.x;
        rect.Rect.Top = line ? 0 : node->Origin.y;
        rect.Rect.Right = rect.Rect.Left + node->Size.cx;
        rect.Rect.Bottom = rect.Rect.Top + height(node->Size.cy);
        rect.Description = Tr(QT_TRANSLATE_NOOP("TFigureExport", "残材")) + u' ' + SizeText(rp, node->Size);
        // A space taller than wide gets a turned label; bars in line mode stay horizontal.
        rect.PortraitOrientation = !line && node->Size.cy > node->Size.cx;
        rects.push_back(std::move(rect));
    }
}

// Builds two lines joined by a line break, which WriteDxf splits into separate comment pairs.
// Without a result the caption is empty.
QString GetFigureCaption(TPanelSaw& layout, bool yieldPerStocks) {
    if (layout.RectPacking == nullptr) return {};
    const TRectPacking& rp = *layout.RectPacking;
    const QString q = Utf8(layout.LineMode() ? rp.Options.Classifier1D : rp.Options.Classifier2D);
    const auto classifier = [&](std::int64_t n) { return Utf8(ClassifierText(q.toStdString(), n)); };
    QString first = SizeText(rp, layout.FrameSize());
    QString tag;
    // A partitioned layout also shows the size of its stock piece. PartitionIndex counts from 0,
    // so index 1 of 3 reads "2/3".
    if (layout.PartitionCount > 0) {
        if (layout.SourceIndex >= 0 && std::size_t(layout.SourceIndex) < layout.SourceList().size())
            first +=
                QStringLiteral(" [") +
                SizeText(rp, layout.SourceList()[std::size_t(layout.SourceIndex)].Size, layout.SourceIndex) +
                u']';
        tag = Tr(QT_TRANSLATE_NOOP("TFigureExport", "分割")) + u' ' +
              QString::number(layout.PartitionIndex + 1) + u'/' + QString::number(layout.PartitionCount) +
              QStringLiteral(" [") + classifier(layout.Count) + QStringLiteral("] ");
    } else {
        tag = u'[' + classifier(layout.Count) + u']';
    }
    // Written in the user's locale, unlike the drawing's numbers: a ratio of 0.8734 may read
    // "87.34% " or "87,34% ".
    if (yieldPerStocks) tag = QLocale().toString(layout.Ratio() * 100.0, 'f', 2) + QStringLiteral("% ") + tag;
    QStringList comments;
    // SourceIndex can lie outside the list, for instance when negative; the comments then stay
    // empty.
    if (layout.SourceIndex >= 0 && std::size_t(layout.SourceIndex) < layout.SourceList().size())
        for (const std::string& c : layout.SourceList()[std::size_t(layout.SourceIndex)].Comment)
            comments << Utf8(c);
    return first + QStringLiteral("\r\n") + comments.join(u',') + u' ' + tag;
}

QByteArray MakeFigureDxf(TPanelSaw& layout, const TFigureExportOptions& options) {
    if (layout.RectPacking == nullptr)
        throw EFigureExportError(
            Tr(QT_TRANSLATE_NOOP("TFigureExport", "レイアウトがありません")).toStdString());
    const TRectPacking& rp = *layout.RectPacking;
    const TLengthFormat format = rp.Options.LengthFormat;
    // The option is in millimetres, while inch drawings need inches: 10 becomes about 0.394. Zero
    // stays zero and keeps its meaning of automatic height.
    const double h0 = InchFormat(format) ? options.DxfTextHeight / 25.4 : options.DxfTextHeight;
    std::vector<TPartsRect> rects;
    CollectPartsRects(layout, layout.RootNode.get(), rects, options.DxfSpaceDraw,
                      DxfBarHeight(format, rp.Precision(), h0));
    const QString caption = GetFigureCaption(layout, options.YieldPerStocks);
    if (options.DxfEncoding < 0 || options.DxfEncoding > 2)
        throw EFigureExportError(
            Tr(QT_TRANSLATE_NOOP("TFigureExport", "DXF の文字コードが選ばれていません")).toStdString());
    // A text's characters outside the file's code page are written as "\U+XXXX", which every
    // reader of the format decodes: the UTF-8 choices write 7-bit text, ANSI the CP932 characters.
    const bool ansi = options.DxfEncoding == 2;
    QStringList lines;
    // The declared code page must match the bytes returned below. The UTF-8 choices hold only
    // 7-bit characters there, which ANSI_1252 shares.
    if (!WriteDxf(&rects, &lines, format, rp.Precision(), h0, true, caption,
                  ansi ? QStringLiteral("ANSI_932") : QStringLiteral("ANSI_1252")))
        throw EFigureExportError(Tr(QT_TRANSLATE_NOOP("TFigureExport", "DXF を作れません")).toStdString());
    // Remembers the answer per character, so a repeated one is not encoded again and a failing one
    // throws only once.
    std::unordered_map<char32_t, bool> inCodePage;
    const auto keep = [&](char32_t code) {
        if (!ansi) return false;
        auto it = inCodePage.find(code);
        if (it == inCodePage.end()) {
            bool ok = true;
            try {
                EncodeText(QString::fromUcs4(&code, 1), TTextEncoding::Ansi, TUnencodable::Fail);
            } catch (const ETextEncodingError&) {
                ok = false;
            }
            it = inCodePage.emplace(code, ok).first;
        }
        return it->second;
    };
    // Escaping comes after wrapping, so a character written as "\U+XXXX" still counted as one when
    // the lines were fitted. It covers caption and labels in one pass, and the line breaks, being
    // below U+0080, pass unchanged.
    const QString text = DxfEscapedText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), keep);
    if (!ansi) {
        // Nothing is lost here: keep refused all characters from U+0080 up, so the text is plain
        // ASCII.
        QByteArray bytes = text.toLatin1();
        if (options.DxfEncoding == 1) bytes.prepend("\xEF\xBB\xBF");
        return bytes;
    }
    // The characters left above U+007F have each passed this same encoding in keep.
    return EncodeText(text, TTextEncoding::Ansi, TUnencodable::Fail);
}

// The bytes are complete before WriteBytes starts, so a failed drawing leaves an existing file
// alone.
void SaveFigureAsDxf(TPanelSaw& layout, const QString& fileName, const TFigureExportOptions& options) {
    WriteBytes(fileName, MakeFigureDxf(layout, options));
}

} // namespace tvm
