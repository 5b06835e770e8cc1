#include "platform/EmfWriter.h"

#include "platform/AtomicFile.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

namespace tvm {

namespace {

// Record types.
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYLINE = 4,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_EXTCREATEPEN = 95,
};
// Stock objects.
constexpr std::uint32_t WhiteBrush = 0x80000000u;
constexpr std::uint32_t NullBrush = 0x80000005u;
constexpr std::uint32_t BlackPen = 0x80000007u;
constexpr std::uint32_t NullPen = 0x80000008u;
constexpr std::uint32_t SystemFont = 0x8000000Du;
constexpr std::uint32_t Transparent = 1, Opaque = 2;

std::uint32_t ColorRef(TDrawColor c) {
    return static_cast<std::uint32_t>(qRed(c)) | (static_cast<std::uint32_t>(qGreen(c)) << 8) |
           (static_cast<std::uint32_t>(qBlue(c)) << 16);
}

// Continuous points of a nested drawing to the picture's: x' = a x + b y + tx.
struct TXf {
    double a = 1, b = 0, c = 0, d = 1;
    double tx = 0, ty = 0;
    int Turns = 0;

    TXf Then(const TXf& inner) const {
        TXf r;
        r.a = a * inner.a + b * inner.c;
        r.b = a * inner.b + b * inner.d;
        r.c = c * inner.a + d * inner.c;
        r.d = c * inner.b + d * inner.d;
        r.tx = a * inner.tx + b * inner.ty + tx;
        r.ty = c * inner.tx + d * inner.ty + ty;
        r.Turns = (Turns + inner.Turns) & 3;
        return r;
    }
    // A w x h drawing turned clockwise and stretched into target.
    static TXf Place(const TRect& target, int turns, std::int32_t w, std::int32_t h) {
        TXf r;
        r.Turns = turns & 3;
        switch (r.Turns) {
        case 1:
            r = {0, -1, 1, 0, double(h), 0, 1};
            break;
        case 2:
            r = {-1, 0, 0, -1, double(w), double(h), 2};
            break;
        case 3:
            r = {0, 1, -1, 0, 0, double(w), 3};
            break;
        default:
            break;
        }
        const bool across = (r.Turns & 1) != 0;
        const double sx = double(target.Right - target.Left) / (across ? h : w);
        const double sy = double(target.Bottom - target.Top) / (across ? w : h);
        r.a *= sx;
        r.b *= sx;
        r.tx = r.tx * sx + target.Left;
        r.c *= sy;
        r.d *= sy;
        r.ty = r.ty * sy + target.Top;
        return r;
    }
    // How much lengths grow (the square root of the area ratio).
    double Scale() const { return std::sqrt(std::abs(a * d - b * c)); }
    std::int32_t Length(std::int32_t v) const { return Clamp(std::llround(v * Scale())); }
    TPoint Corner(double x, double y) const {
        return {Clamp(std::llround(a * x + b * y + tx)), Clamp(std::llround(c * x + d * y + ty))};
    }
    // A pixel (its centre) to the pixel it lands on.
    TPoint Pixel(std::int32_t x, std::int32_t y) const {
        const double cx = x + 0.5, cy = y + 0.5;
        return {Clamp(static_cast<std::int64_t>(std::floor(a * cx + b * cy + tx))),
                Clamp(static_cast<std::int64_t>(std::floor(c * cx + d * cy + ty)))};
    }
    TRect Box(const TRect& r) const {
        const TPoint p = Corner(r.Left, r.Top), q = Corner(r.Right, r.Bottom);
        return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    }
    static std::int32_t Clamp(std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    }
};

TBrushStyle TurnedHatch(TBrushStyle s, int turns) {
    if ((turns & 1) == 0) return s;
    switch (s) {
    case bsHorizontal:
        return bsVertical;
    case bsVertical:
        return bsHorizontal;
    case bsFDiagonal:
        return bsBDiagonal;
    case bsBDiagonal:
        return bsFDiagonal;
    default:
        return s;
    }
}

class TEmfWriter {
public:
    explicit TEmfWriter(const TDrawing& d) : FTop(d) {}

    QByteArray Write(const QString& description) {
        WriteHeader(description);
        Simple(EMR_SETMAPMODE, 1); // MM_TEXT
        Simple(EMR_SETBKMODE, Transparent);
        Simple(EMR_SETTEXTALIGN, 0); // TA_TOP | TA_LEFT | TA_NOUPDATECP
        FState.BkMode = Transparent;
        Walk(FTop, TXf{}, 1);
        while (!FSaved.empty())
            RestoreDc();
        // Deselect everything, then delete every object made.
        Select(FState.Pen, BlackPen);
        Select(FState.Brush, WhiteBrush);
        Select(FState.Font, SystemFont);
        for (std::uint32_t h = 1; h < FNextHandle; ++h)
            Simple(EMR_DELETEOBJECT, h);
        const int eof = Begin(EMR_EOF);
        U32(0);
        U32(16);
        U32(20);
        End(eof);
        Patch(48, static_cast<std::uint32_t>(FBuf.size()));
        Patch(52, FRecords);
        PatchU16(56, static_cast<std::uint16_t>(std::min<std::uint32_t>(FNextHandle, 0xFFFF)));
        return FBuf;
    }

private:
    struct TDcState {
        std::uint32_t Pen = BlackPen, Brush = WhiteBrush, Font = SystemFont;
        std::uint32_t BkMode = Opaque;
        std::int64_t BkColor = -1, TextColor = -1;
    };

    // ---- Bytes ----
    void U32(std::uint32_t v) { FBuf.append(reinterpret_cast<const char*>(&v), 4); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U16(std::uint16_t v) { FBuf.append(reinterpret_cast<const char*>(&v), 2); }
    void U8(std::uint8_t v) { FBuf.append(static_cast<char>(v)); }
    void F32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(u);
    }
    void Rect(const TRect& r) {
        I32(r.Left);
        I32(r.Top);
        I32(r.Right);
        I32(r.Bottom);
    }
    void Pad() {
        while (FBuf.size() % 4)
            FBuf.append('\0');
    }
    int Begin(std::uint32_t type) {
        const int at = static_cast<int>(FBuf.size());
        U32(type);
        U32(0);
        ++FRecords;
        return at;
    }
    void End(int at) {
        Pad();
        Patch(at + 4, static_cast<std::uint32_t>(FBuf.size() - at));
    }
    void Patch(int at, std::uint32_t v) { std::memcpy(FBuf.data() + at, &v, 4); }
    void PatchU16(int at, std::uint16_t v) { std::memcpy(FBuf.data() + at, &v, 2); }
    void Simple(std::uint32_t type, std::uint32_t value) {
        const int r = Begin(type);
        U32(value);
        End(r);
    }

    void WriteHeader(const QString& description) {
        const std::int32_t w = std::max(1, FTop.Width), h = std::max(1, FTop.Height);
        const std::int64_t upi = std::max(1, FTop.UnitsPerInch);
        const int r = Begin(EMR_HEADER);
        Rect({0, 0, w - 1, h - 1});
        const auto frame = [&](std::int32_t v) {
            return static_cast<std::int32_t>((std::int64_t{v} * 2540 + upi / 2) / upi) - 1;
        };
        Rect({0, 0, frame(w), frame(h)});
        U32(0x464D4520u); // " EMF"
        U32(0x00010000u);
        U32(0); // bytes, patched
        U32(0); // records, patched
        U16(0); // handles, patched
        U16(0);
        QString text = description.isEmpty() ? QString() : description + QChar() + QChar();
        U32(static_cast<std::uint32_t>(text.size()));
        U32(text.isEmpty() ? 0 : 108);
        U32(0); // palette entries
        // A reference device of 508 x 286 mm at the drawing's resolution.
        const std::int32_t mmW = 508, mmH = 286;
        I32(static_cast<std::int32_t>((mmW * upi * 10 + 127) / 254));
        I32(static_cast<std::int32_t>((mmH * upi * 10 + 127) / 254));
        I32(mmW);
        I32(mmH);
        U32(0);
        U32(0);
        U32(0);
        I32(mmW * 1000);
        I32(mmH * 1000);
        for (QChar c : text)
            U16(c.unicode());
        End(r);
    }

    // ---- Objects ----
    void Select(std::uint32_t& current, std::uint32_t handle) {
        if (current == handle) return;
        current = handle;
        Simple(EMR_SELECTOBJECT, handle);
    }

    std::uint32_t PenHandle(const TDrawPen& p) {
        const auto key = std::make_tuple(int(p.Style), p.Width, p.Color, p.Geometric, p.SquareCap);
        auto it = FPens.find(key);
        if (it != FPens.end()) return it->second;
        const std::uint32_t h = FNextHandle++;
        if (p.Geometric) {
            const int r = Begin(EMR_EXTCREATEPEN);
            U32(h);
            U32(0);
            U32(0);
            U32(0);
            U32(0);
            const std::uint32_t cap = p.SquareCap ? 0x100u : 0u; // PS_ENDCAP_SQUARE or ROUND
            U32(0x00010000u | cap | 0x2000u | static_cast<std::uint32_t>(p.Style)); // geometric, miter join
            U32(static_cast<std::uint32_t>(std::max(1, p.Width)));
            U32(0); // BS_SOLID
            U32(ColorRef(p.Color));
            U32(0);
            U32(0);
            End(r);
        } else {
            const int r = Begin(EMR_CREATEPEN);
            U32(h);
            U32(static_cast<std::uint32_t>(p.Style == psInsideFrame ? 6 : p.Style));
            I32(std::max(1, p.Width));
            I32(0);
            U32(ColorRef(p.Color));
            End(r);
        }
        FPens.emplace(key, h);
        return h;
    }

    std::uint32_t BrushHandle(const TDrawBrush& b, int turns) {
        const TBrushStyle style = TurnedHatch(b.Style, turns);
        const auto key = std::make_tuple(int(style), ColorRef(b.Color));
        auto it = FBrushes.find(key);
        if (it != FBrushes.end()) return it->second;
        const std::uint32_t h = FNextHandle++;
        const int r = Begin(EMR_CREATEBRUSHINDIRECT);
        U32(h);
        if (style == bsSolid) {
            U32(0); // BS_SOLID
            U32(ColorRef(b.Color));
            U32(0);
        } else {
            U32(2); // BS_HATCHED
            U32(ColorRef(b.Color));
            U32(static_cast<std::uint32_t>(style - bsHorizontal)); // HS_HORIZONTAL .. HS_DIAGCROSS
        }
        End(r);
        FBrushes.emplace(key, h);
        return h;
    }

    std::uint32_t FontHandle(const TDrawFont& f, std::int32_t escapement) {
        const auto key = std::make_tuple(f.Family, f.PixelHeight, f.Weight, f.Italic, f.Underline,
                                         f.StrikeOut, escapement);
        auto it = FFonts.find(key);
        if (it != FFonts.end()) return it->second;
        const std::uint32_t h = FNextHandle++;
        const int r = Begin(EMR_EXTCREATEFONTINDIRECTW);
        U32(h);
        const int start = static_cast<int>(FBuf.size());
        I32(-std::max(1, f.PixelHeight));
        I32(0);
        I32(escapement);
        I32(escapement);
        I32(f.Weight);
        U8(f.Italic);
        U8(f.Underline);
        U8(f.StrikeOut);
        U8(1); // DEFAULT_CHARSET
        U8(0);
        U8(0);
        U8(0);
        U8(0);
        const QString face = f.Family.left(31);
        for (int i = 0; i < 32; ++i)
            U16(i < face.size() ? face[i].unicode() : 0);
        // The rest of a LOGFONT_PANOSE: full name, style, version and panose, all empty.
        FBuf.append(320 - (static_cast<int>(FBuf.size()) - start), '\0');
        End(r);
        FFonts.emplace(key, h);
        return h;
    }

    void SetBk(std::uint32_t mode, std::int64_t color) {
        if (FState.BkMode != mode) {
            FState.BkMode = mode;
            Simple(EMR_SETBKMODE, mode);
        }
        if (mode == Opaque && FState.BkColor != color) {
            FState.BkColor = color;
            Simple(EMR_SETBKCOLOR, static_cast<std::uint32_t>(color));
        }
    }

    void SaveDc() {
        const int r = Begin(EMR_SAVEDC);
        End(r);
        FSaved.push_back(FState);
    }
    void RestoreDc() {
        const int r = Begin(EMR_RESTOREDC);
        I32(-1);
        End(r);
        FState = FSaved.back();
        FSaved.pop_back();
    }

    // ---- Items ----
    void ShapeTools(const TDrawing& d, const TDrawItem& item, const TXf& xf, bool withPen) {
        if (withPen && item.Pen >= 0)
            Select(FState.Pen, PenHandle(Scaled(d.Pens[static_cast<std::size_t>(item.Pen)], xf)));
        else
            Select(FState.Pen, NullPen);
        if (item.Brush >= 0) {
            const TDrawBrush& b = d.Brushes[static_cast<std::size_t>(item.Brush)];
            Select(FState.Brush, BrushHandle(b, xf.Turns));
            if (b.Style != bsSolid) {
                if (qAlpha(b.Back) != 0)
                    SetBk(Opaque, ColorRef(b.Back));
                else
                    SetBk(Transparent, 0);
            }
        } else {
            Select(FState.Brush, NullBrush);
        }
    }

    static TDrawPen Scaled(TDrawPen pen, const TXf& xf) {
        pen.Width = std::max(1, xf.Length(pen.Width));
        return pen;
    }

    void BoxRecord(std::uint32_t type, const TRect& box) {
        const int r = Begin(type);
        Rect(box);
        End(r);
    }

    void Walk(const TDrawing& d, const TXf& xf, int depth) {
        if (depth > TDrawing::MaxDepth) return;
        for (const TDrawItem& item : d.Items) {
            switch (item.Op) {
            case TDrawOp::Rectangle:
                ShapeTools(d, item, xf, true);
                if (item.Pen >= 0) {
                    BoxRecord(EMR_RECTANGLE, xf.Box(item.Rect));
                } else { // without a pen a rectangle fills one unit less
                    TRect box = xf.Box(item.Rect);
                    box.Right += 1;
                    box.Bottom += 1;
                    BoxRecord(EMR_RECTANGLE, box);
                }
                break;
            case TDrawOp::FillRect: {
                ShapeTools(d, item, xf, false);
                TRect box = xf.Box(item.Rect);
                box.Right += 1;
                box.Bottom += 1;
                BoxRecord(EMR_RECTANGLE, box);
                break;
            }
            case TDrawOp::Ellipse:
                ShapeTools(d, item, xf, true);
                BoxRecord(EMR_ELLIPSE, xf.Box(item.Rect));
                break;
            case TDrawOp::RoundRect: {
                ShapeTools(d, item, xf, true);
                const int r = Begin(EMR_ROUNDRECT);
                Rect(xf.Box(item.Rect));
                I32(xf.Length(xf.Turns & 1 ? item.B : item.A));
                I32(xf.Length(xf.Turns & 1 ? item.A : item.B));
                End(r);
                break;
            }
            case TDrawOp::Polyline: {
                if (item.Pen < 0 || item.Count < 2) break;
                Select(FState.Pen, PenHandle(Scaled(d.Pens[static_cast<std::size_t>(item.Pen)], xf)));
                std::vector<TPoint> pts;
                pts.reserve(static_cast<std::size_t>(item.Count));
                TRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
                for (std::int32_t k = 0; k < item.Count; ++k) {
                    const TPoint& p = d.Points[static_cast<std::size_t>(item.Index + k)];
                    const TPoint q = xf.Pixel(p.x, p.y);
                    bounds = {std::min(bounds.Left, q.x), std::min(bounds.Top, q.y),
                              std::max(bounds.Right, q.x), std::max(bounds.Bottom, q.y)};
                    pts.push_back(q);
                }
                const int r = Begin(EMR_POLYLINE);
                Rect(bounds);
                U32(static_cast<std::uint32_t>(pts.size()));
                for (const TPoint& p : pts) {
                    I32(p.x);
                    I32(p.y);
                }
                End(r);
                break;
            }
            case TDrawOp::Text:
                TextRecord(d, item, xf);
                break;
            case TDrawOp::PushClip: {
                SaveDc();
                BoxRecord(EMR_INTERSECTCLIPRECT, xf.Box(item.Rect));
                break;
            }
            case TDrawOp::PopClip:
                if (!FSaved.empty()) RestoreDc();
                break;
            case TDrawOp::Drawing: {
                const TDrawing& child = *d.Children[static_cast<std::size_t>(item.Index)];
                Walk(child, xf.Then(TXf::Place(item.Rect, item.A, child.Width, child.Height)), depth + 1);
                break;
            }
            case TDrawOp::Image:
                ImageRecord(d.Images[static_cast<std::size_t>(item.Index)], xf.Box(item.Rect), xf.Turns);
                break;
            }
        }
    }

    void TextRecord(const TDrawing& d, const TDrawItem& item, const TXf& xf) {
        const QString& text = d.Texts[static_cast<std::size_t>(item.Index)];
        if (text.isEmpty()) return;
        const std::int32_t angle = (((item.A - 900 * xf.Turns) % 3600) + 3600) % 3600;
        TDrawFont font = d.Fonts[static_cast<std::size_t>(item.Font)];
        font.PixelHeight = std::max(1, xf.Length(font.PixelHeight));
        Select(FState.Font, FontHandle(font, angle));
        const std::int64_t color = ColorRef(item.Color);
        if (FState.TextColor != color) {
            FState.TextColor = color;
            Simple(EMR_SETTEXTCOLOR, static_cast<std::uint32_t>(color));
        }
        // The cell of the text in the picture: its top-left corner is the reference point.
        TRect cell = item.Rect;
        const TPoint ref = xf.Corner(cell.Left, cell.Top);
        const TRect box = xf.Box(cell);
        const bool opaque = qAlpha(item.Back) != 0 && item.A % 900 == 0;
        if (opaque) SetBk(Opaque, ColorRef(item.Back));
        const int r = Begin(EMR_EXTTEXTOUTW);
        Rect({box.Left, box.Top, box.Right - 1, box.Bottom - 1});
        U32(1); // GM_COMPATIBLE
        F32(0);
        F32(0);
        I32(ref.x);
        I32(ref.y);
        const auto n = static_cast<std::uint32_t>(text.size());
        U32(n);
        const std::uint32_t offString = 76;
        const std::uint32_t offDx = offString + ((n * 2 + 3) & ~3u);
        U32(offString);
        U32(opaque ? 2u : 0u); // ETO_OPAQUE
        Rect(opaque ? box : TRect{});
        U32(offDx);
        for (QChar c : text)
            U16(c.unicode());
        Pad();
        // Advances spread over the measured width, so any font keeps the recorded extent.
        const std::int64_t width = std::max(0, xf.Length(item.Rect.Right - item.Rect.Left));
        for (std::uint32_t i = 0; i < n; ++i)
            U32(static_cast<std::uint32_t>(width * (i + 1) / n - width * i / n));
        End(r);
        if (opaque) SetBk(Transparent, 0);
    }

    void ImageRecord(const QImage& source, const TRect& box, int turns) {
        if (source.isNull() || std::int64_t{source.width()} * source.height() > (1LL << 26)) return;
        QImage img = source.convertToFormat(QImage::Format_ARGB32);
        if (turns & 3) img = img.transformed(QTransform().rotate(90.0 * (turns & 3)));
        const std::uint32_t w = static_cast<std::uint32_t>(img.width()),
                            h = static_cast<std::uint32_t>(img.height());
        const int r = Begin(EMR_STRETCHDIBITS);
        Rect({box.Left, box.Top, box.Right - 1, box.Bottom - 1});
        I32(box.Left);
        I32(box.Top);
        I32(0);
        I32(0);
        U32(w);
        U32(h);
        U32(80); // BITMAPINFOHEADER right after the fixed part
        U32(40);
        U32(120);
        U32(w * h * 4);
        U32(0);           // DIB_RGB_COLORS
        U32(0x00CC0020u); // SRCCOPY
        I32(box.Right - box.Left);
        I32(box.Bottom - box.Top);
        U32(40);
        U32(w);
        U32(h); // bottom-up rows
        U16(1);
        U16(32);
        U32(0);
        U32(w * h * 4);
        U32(0);
        U32(0);
        U32(0);
        U32(0);
        for (int y = static_cast<int>(h) - 1; y >= 0; --y)
            FBuf.append(reinterpret_cast<const char*>(img.constScanLine(y)), static_cast<qsizetype>(w * 4));
        End(r);
    }

    const TDrawing& FTop;
    QByteArray FBuf;
    std::uint32_t FRecords = 0;
    std::uint32_t FNextHandle = 1;
    TDcState FState;
    std::vector<TDcState> FSaved;
    std::map<std::tuple<int, std::int32_t, TDrawColor, bool, bool>, std::uint32_t> FPens;
    std::map<std::tuple<int, std::uint32_t>, std::uint32_t> FBrushes;
    std::map<std::tuple<QString, std::int32_t, std::int32_t, bool, bool, bool, std::int32_t>, std::uint32_t>
        FFonts;
};

} // namespace

QByteArray WriteEmf(const TDrawing& drawing, const QString& description) {
    return TEmfWriter(drawing).Write(description);
}

bool SaveEmf(const TDrawing& drawing, const QString& fileName, QString* error) {
    try {
        const QByteArray bytes = WriteEmf(drawing);
        AtomicWriteFile(FsPath(fileName),
                        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return true;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

} // namespace tvm
