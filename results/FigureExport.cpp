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

QString Utf8(const std::string& s) {
    return QString::fromStdString(s);
}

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
    if (layout.RectPacking) {
        const TFontDesc& f = layout.RectPacking->TitleFont;
        font.Name = Utf8(f.Name);
        font.Height = f.Height;
        font.Style = f.Style;
    }
    return font;
}

void DrawAnnotations(const TPanelSaw& layout, const TLayoutRendering& framed, std::int32_t x, std::int32_t y,
                     TCanvas& canvas, double scale, const TFigureExportOptions& o) {
    QStringList notes; // the footnote lines are not part of the picture
    bool topOut = false, bottomOut = false;
    DrawAddLine(layout, framed, x, y, canvas, scale, o.AddLineStyle, notes, o.ViewFont, o.MaruNum, topOut,
                bottomOut, false);
}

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
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, format))
        throw EFigureExportError(Tr(QT_TRANSLATE_NOOP("TFigureExport", "画像を作れません: %1"))
                                     .arg(Native(fileName))
                                     .toStdString());
    return bytes;
}

void WriteBytes(const QString& fileName, const QByteArray& bytes) {
    if (QFileInfo(fileName).isDir())
        throw EFigureExportError(
            Tr(QT_TRANSLATE_NOOP("TFigureExport", "フォルダーにはファイルを保存できません: %1"))
                .arg(Native(fileName))
                .toStdString());
    try {
        AtomicWriteFile(FsPath(fileName), std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::exception& e) {
        throw EFigureExportError(
            (Native(fileName) + QStringLiteral("\n") + QString::fromUtf8(e.what())).toStdString());
    }
}

bool InchFormat(TLengthFormat f) {
    return f != ftDecimals;
}

QString SizeText(const TRectPacking& rp, TSize size, std::int32_t sourceIndex = -1) {
    return Utf8(rp.TvmpSizeToStr(size, rp.Precision(), sourceIndex));
}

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

TFigureFileKind FigureFileKind(const QString& FileName) {
    const QString ext = QFileInfo(FileName).suffix().toUpper();
    if (ext == QLatin1String("EMF")) return TFigureFileKind::Emf;
    if (ext == QLatin1String("BMP")) return TFigureFileKind::Bmp;
    if (ext == QLatin1String("PNG")) return TFigureFileKind::Png;
    if (ext == QLatin1String("DXF")) return TFigureFileKind::Dxf;
    return TFigureFileKind::None;
}

std::shared_ptr<TDrawing> MakeLayoutPicture(const TPanelSaw& Layout, double Scale,
                                            const TFigureExportOptions& Options) {
    const TLayoutRendering framed =
        DrawWithFrame(Layout, Scale, -1, -1, Options.FrameLineStyle, true, Options.Env);
    if (!framed.Drawing)
        throw EFigureExportError(Tr(QT_TRANSLATE_NOOP("TFigureExport", "図を描けません")).toStdString());
    if (!Options.AdditionalLine || !Layout.RootNode || !Layout.RectPacking) return framed.Drawing;

    // Measure the annotations drawn around the layout at the origin, then leave room for them.
    const std::int32_t upi = framed.Drawing->UnitsPerInch;
    TDrawing probe(framed.Drawing->Width, framed.Drawing->Height, upi);
    std::int32_t pad = 0;
    {
        TCanvas canvas(probe, Options.Env.Metrics, Options.Env.DisplayColors);
        canvas.Font = Options.ViewFont;
        pad = canvas.TextHeight(QStringLiteral(" "));
        // The annotations start from the picture canvas's font: measure with the same one.
        canvas.Font = PictureFont(Layout);
        DrawAnnotations(Layout, framed, 0, 0, canvas, Scale, Options);
        canvas.Finish();
    }
    const std::int32_t w = framed.Drawing->Width, h = framed.Drawing->Height;
    const TDrawingBounds b = DrawingBounds(probe);
    std::int32_t left = pad, top = pad, right = pad, bottom = pad;
    if (!b.Empty()) {
        // Half a blank beyond the outermost annotation: no line or box touches the border, and
        // a text drawn a little wider than measured still fits.
        const std::int32_t slack = std::max(1, pad / 2);
        left = std::max(left, slack - b.Left);
        top = std::max(top, slack - b.Top);
        right = std::max(right, b.Right - w + slack);
        bottom = std::max(bottom, b.Bottom - h + slack);
    }
    auto picture = std::make_shared<TDrawing>(w + left + right, h + top + bottom, upi);
    TCanvas canvas(*picture, Options.Env.Metrics, Options.Env.DisplayColors);
    canvas.Font = PictureFont(Layout);
    canvas.Draw(left, top, framed.Drawing);
    DrawAnnotations(Layout, framed, left, top, canvas, Scale, Options);
    canvas.Finish();
    return picture;
}

void SaveDrawingAsBitmap(const TDrawing& Picture, const QString& FileName) {
    WriteBytes(FileName, ImageBytes(Picture, "BMP", FileName));
}

void SaveDrawingAsPng(const TDrawing& Picture, const QString& FileName) {
    WriteBytes(FileName, ImageBytes(Picture, "PNG", FileName));
}

void SaveLayoutFigure(TPanelSaw& Layout, const QString& FileName, double Scale,
                      const TFigureExportOptions& Options) {
    const TFigureFileKind kind = FigureFileKind(FileName);
    if (kind == TFigureFileKind::None) throw EFigureExportError(UnknownExtensionText(FileName).toStdString());
    if (kind == TFigureFileKind::Dxf) {
        SaveFigureAsDxf(Layout, FileName, Options);
        return;
    }
    const std::shared_ptr<TDrawing> picture = MakeLayoutPicture(Layout, Scale, Options);
    if (kind == TFigureFileKind::Emf) {
        if (QFileInfo(FileName).isDir())
            throw EFigureExportError(
                Tr(QT_TRANSLATE_NOOP("TFigureExport", "フォルダーにはファイルを保存できません: %1"))
                    .arg(Native(FileName))
                    .toStdString());
        QString error;
        if (!SaveEmf(*picture, FileName, &error))
            throw EFigureExportError((Native(FileName) + QStringLiteral("\n") + error).toStdString());
    } else if (kind == TFigureFileKind::Bmp) {
        SaveDrawingAsBitmap(*picture, FileName);
    } else {
        SaveDrawingAsPng(*picture, FileName);
    }
}

QString SeriesFileName(const QString& ChosenName, int Index) {
    const QFileInfo info(ChosenName);
    const QString suffix = info.suffix();
    const QString base =
        suffix.isEmpty() ? ChosenName : ChosenName.left(ChosenName.size() - suffix.size() - 1);
    QString number = QString::number(Index);
    if (number.size() < 3) number = QString(3 - number.size(), u'0') + number;
    return base + u'_' + number + (suffix.isEmpty() ? QString() : u'.' + suffix.toUpper());
}

QStringList ExportLayoutSeries(TRectPacking& Result, const QString& ChosenName, double Scale,
                               const TFigureExportOptions& Options) {
    if (FigureFileKind(ChosenName) == TFigureFileKind::None)
        throw EFigureExportError(UnknownExtensionText(ChosenName).toStdString());
    QStringList failures;
    for (std::size_t i = 0; i < Result.PanelSawList.size(); ++i) {
        const QString name = SeriesFileName(ChosenName, int(i));
        try {
            SaveLayoutFigure(*Result.PanelSawList[i], name, Scale, Options);
        } catch (const std::exception& e) {
            failures << Tr(QT_TRANSLATE_NOOP("TFigureExport", "レイアウト %1: %2"))
                            .arg(i + 1)
                            .arg(QString::fromUtf8(e.what()));
        }
    }
    return failures;
}

QMimeData* LayoutPictureMimeData(const TDrawing& Picture) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/x-emf"), WriteEmf(Picture));
    data->setImageData(RenderToImage(Picture, Qt::white));
    return data;
}

// ---- DXF ----

std::int32_t DxfBarHeight(TLengthFormat LengthFormat, int Precision, double TextHeight) {
    const TDxfUnits u = DxfUnits(LengthFormat, Precision);
    const double t = TextHeight > 0 ? TextHeight : (InchFormat(LengthFormat) ? 10.0 / 25.4 : 10.0);
    const double units = std::ceil(1.45 * t / u.Scale - 1e-9);
    return std::int32_t(std::clamp(units, 1.0, 1.0e8));
}

void CollectPartsRects(const TPanelSaw& Layout, const TBoardNode* Node, std::vector<TPartsRect>& Rects,
                       bool SpaceDraw, std::int32_t BarHeight) {
    if (Node == nullptr || Layout.RectPacking == nullptr) return;
    CollectPartsRects(Layout, Node->Child[0].get(), Rects, SpaceDraw, BarHeight);
    CollectPartsRects(Layout, Node->Child[1].get(), Rects, SpaceDraw, BarHeight);
    const TRectPacking& rp = *Layout.RectPacking;
    const TRectPackingOptions& o = rp.Options;
    const bool line = Layout.LineMode();
    const auto height = [&](std::int32_t v) { return line ? BarHeight : v; };
    const std::int32_t K = Layout.KerfSize();
    if (Node->IsPartsBlock()) {
        const std::int32_t p = Node->PartsIndex;
        if (p < 0 || std::size_t(p) >= Layout.PartsList().size()) return;
        const TBoard& part = Layout.PartsList()[std::size_t(p)];
        TSize s = part.Size;
        const bool turned = Node->Category == cgPartsLength;
        if (turned) std::swap(s.cx, s.cy);
        QString label;
        if (o.ShowPanelNumber) label = QString::number(p + 1) + QStringLiteral(". ");
        label += u'(' + SizeText(rp, part.Size) + u')';
        QString tag;
        if (o.QuantityIndication != qiNone) {
            const std::int64_t count = o.QuantityIndication == qiOverall
                                           ? std::int64_t(part.Count)
                                           : std::int64_t(PiecesOnLayout(Layout, p));
            tag = u'[' + Utf8(ClassifierText(line ? o.Classifier1D : o.Classifier2D, count)) + u']';
        }
        QStringList comments;
        for (const std::string& c : part.Comment)
            comments << Utf8(c);
        const bool processed = line && o.EdgeProcessing && part.ProcessedEnd && Node->Origin.x > 0;
        const std::int32_t w = processed ? part.Length - K : s.cx;
        const std::int32_t rows = std::clamp(Node->RowCount, 0, 1 << 20);
        const std::int32_t cols = std::clamp(Node->colCount, 0, 1 << 20);
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < cols; ++c) {
                TPartsRect rect;
                rect.Rect.Top = line ? 0 : Node->Origin.y + r * (s.cy + K);
                rect.Rect.Bottom = rect.Rect.Top + height(s.cy);
                rect.Rect.Left = Node->Origin.x + c * (w + K);
                rect.Rect.Right = rect.Rect.Left + w;
                rect.Description = label;
                if (r == 0 && c == 0) rect.Description += u' ' + comments.join(u',') + u' ' + tag;
                rect.PortraitOrientation = turned;
                Rects.push_back(std::move(rect));
            }
        }
    } else if (Node->Category == cgSpace && SpaceDraw) {
        TPartsRect rect;
        rect.Rect.Left = Node->Origin.x;
        rect.Rect.Top = line ? 0 : Node->Origin.y;
        rect.Rect.Right = rect.Rect.Left + Node->Size.cx;
        rect.Rect.Bottom = rect.Rect.Top + height(Node->Size.cy);
        rect.Description = Tr(QT_TRANSLATE_NOOP("TFigureExport", "残材")) + u' ' + SizeText(rp, Node->Size);
        rect.PortraitOrientation = !line && Node->Size.cy > Node->Size.cx;
        Rects.push_back(std::move(rect));
    }
}

QString GetFigureCaption(TPanelSaw& Layout, bool YieldPerStocks) {
    if (Layout.RectPacking == nullptr) return {};
    const TRectPacking& rp = *Layout.RectPacking;
    const QString q = Utf8(Layout.LineMode() ? rp.Options.Classifier1D : rp.Options.Classifier2D);
    const auto classifier = [&](std::int64_t n) { return Utf8(ClassifierText(q.toStdString(), n)); };
    QString first = SizeText(rp, Layout.FrameSize());
    QString tag;
    if (Layout.PartitionCount > 0) {
        if (Layout.SourceIndex >= 0 && std::size_t(Layout.SourceIndex) < Layout.SourceList().size())
            first +=
                QStringLiteral(" [") +
                SizeText(rp, Layout.SourceList()[std::size_t(Layout.SourceIndex)].Size, Layout.SourceIndex) +
                u']';
        tag = Tr(QT_TRANSLATE_NOOP("TFigureExport", "分割")) + u' ' +
              QString::number(Layout.PartitionIndex + 1) + u'/' + QString::number(Layout.PartitionCount) +
              QStringLiteral(" [") + classifier(Layout.Count) + QStringLiteral("] ");
    } else {
        tag = u'[' + classifier(Layout.Count) + u']';
    }
    if (YieldPerStocks) tag = QLocale().toString(Layout.Ratio() * 100.0, 'f', 2) + QStringLiteral("% ") + tag;
    QStringList comments;
    if (Layout.SourceIndex >= 0 && std::size_t(Layout.SourceIndex) < Layout.SourceList().size())
        for (const std::string& c : Layout.SourceList()[std::size_t(Layout.SourceIndex)].Comment)
            comments << Utf8(c);
    return first + QStringLiteral("\r\n") + comments.join(u',') + u' ' + tag;
}

QByteArray MakeFigureDxf(TPanelSaw& Layout, const TFigureExportOptions& Options) {
    if (Layout.RectPacking == nullptr)
        throw EFigureExportError(
            Tr(QT_TRANSLATE_NOOP("TFigureExport", "レイアウトがありません")).toStdString());
    const TRectPacking& rp = *Layout.RectPacking;
    const TLengthFormat format = rp.Options.LengthFormat;
    const double h0 = InchFormat(format) ? Options.DxfTextHeight / 25.4 : Options.DxfTextHeight;
    std::vector<TPartsRect> rects;
    CollectPartsRects(Layout, Layout.RootNode.get(), rects, Options.DxfSpaceDraw,
                      DxfBarHeight(format, rp.Precision(), h0));
    const QString caption = GetFigureCaption(Layout, Options.YieldPerStocks);
    if (Options.DxfEncoding < 0 || Options.DxfEncoding > 2)
        throw EFigureExportError(
            Tr(QT_TRANSLATE_NOOP("TFigureExport", "DXF の文字コードが選ばれていません")).toStdString());
    // A text's characters outside the file's code page are written as "\U+XXXX", which every
    // reader of the format decodes: the UTF-8 choices write 7-bit text, ANSI the CP932 characters.
    const bool ansi = Options.DxfEncoding == 2;
    QStringList lines;
    if (!WriteDxf(&rects, &lines, format, rp.Precision(), h0, true, caption,
                  ansi ? QStringLiteral("ANSI_932") : QStringLiteral("ANSI_1252")))
        throw EFigureExportError(Tr(QT_TRANSLATE_NOOP("TFigureExport", "DXF を作れません")).toStdString());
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
    const QString text = DxfEscapedText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), keep);
    if (!ansi) {
        QByteArray bytes = text.toLatin1();
        if (Options.DxfEncoding == 1) bytes.prepend("\xEF\xBB\xBF");
        return bytes;
    }
    return EncodeText(text, TTextEncoding::Ansi, TUnencodable::Fail);
}

void SaveFigureAsDxf(TPanelSaw& Layout, const QString& FileName, const TFigureExportOptions& Options) {
    WriteBytes(FileName, MakeFigureDxf(Layout, Options));
}

} // namespace tvm
