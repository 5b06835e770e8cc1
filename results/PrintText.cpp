#include "results/PrintText.h"

#include "platform/Printer.h"

#include <QCoreApplication>

namespace tvm {

namespace {

std::int32_t HalfUp(std::int32_t w) {
    return (w + 1) / 2;
}

void Anchored(TCanvas& c, std::int32_t x, std::int32_t y, const QString& text, int horizontal, bool bottom) {
    c.Brush.Style = bsClear;
    const std::int32_t w = c.TextWidth(text);
    const std::int32_t h = c.TextHeight(QStringLiteral("H"));
    const std::int32_t left = horizontal == 0 ? x : horizontal == 1 ? x - HalfUp(w) : x - w;
    c.TextOut(left, bottom ? y - h : y, text);
}

void OneLine(TCanvas& c, std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
             const QString& text, TTextFormats align) {
    c.Brush.Style = bsClear;
    TRect r{left, top, right, bottom};
    c.DrawText(text, r, align | tfSingleLine | tfVerticalCenter | tfNoPrefix);
}

bool Usable(const IPrinter& p) {
    const std::optional<TPrinterDeviceData> d = p.DeviceData();
    return d && d->Usable();
}

} // namespace

void TextOutTopLeft(TCanvas& c, std::int32_t x, std::int32_t y, const QString& t) {
    Anchored(c, x, y, t, 0, false);
}
void TextOutBottomLeft(TCanvas& c, std::int32_t x, std::int32_t y, const QString& t) {
    Anchored(c, x, y, t, 0, true);
}
void TextOutTopCenter(TCanvas& c, std::int32_t x, std::int32_t y, const QString& t) {
    Anchored(c, x, y, t, 1, false);
}
void TextOutBottomCenter(TCanvas& c, std::int32_t x, std::int32_t y, const QString& t) {
    Anchored(c, x, y, t, 1, true);
}
void TextOutTopRight(TCanvas& c, std::int32_t x, std::int32_t y, const QString& t) {
    Anchored(c, x, y, t, 2, false);
}
void TextOutBottomRight(TCanvas& c, std::int32_t x, std::int32_t y, const QString& t) {
    Anchored(c, x, y, t, 2, true);
}

void DrawTextCenter(TCanvas& c, std::int32_t l, std::int32_t r, std::int32_t t, std::int32_t b,
                    const QString& s) {
    OneLine(c, l, r, t, b, s, tfCenter | tfEndEllipsis);
}
void DrawTextRight(TCanvas& c, std::int32_t l, std::int32_t r, std::int32_t t, std::int32_t b,
                   const QString& s) {
    OneLine(c, l, r, t, b, s, tfRight);
}
void DrawTextLeft(TCanvas& c, std::int32_t l, std::int32_t r, std::int32_t t, std::int32_t b,
                  const QString& s) {
    OneLine(c, l, r, t, b, s, tfLeft);
}

bool CheckPrinter(IPrinter& printer, ICheckPrinterHost& host) {
    if (printer.Printers().isEmpty()) return false;
    if (Usable(printer)) return true;
    host.ShowInformation(ChoosePrinterText());
    if (!host.RunPrinterSetupDialog()) return false;
    host.Wait(500);
    if (Usable(printer)) return true;
    host.ShowError(PrinterInfoErrorText());
    return false;
}

QString ChoosePrinterText() {
    return QCoreApplication::translate("Print", "プリンタを選択してください.");
}

QString PrintDrawingText() {
    return QCoreApplication::translate("Print", "印刷描画中...");
}

QString PrinterInfoErrorText() {
    return QCoreApplication::translate("Print", "Err. Unable to get printer information.");
}

} // namespace tvm
