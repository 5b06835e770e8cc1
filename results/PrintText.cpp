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

void TextOutTopLeft(TCanvas& C, std::int32_t X, std::int32_t Y, const QString& T) {
    Anchored(C, X, Y, T, 0, false);
}
void TextOutBottomLeft(TCanvas& C, std::int32_t X, std::int32_t Y, const QString& T) {
    Anchored(C, X, Y, T, 0, true);
}
void TextOutTopCenter(TCanvas& C, std::int32_t X, std::int32_t Y, const QString& T) {
    Anchored(C, X, Y, T, 1, false);
}
void TextOutBottomCenter(TCanvas& C, std::int32_t X, std::int32_t Y, const QString& T) {
    Anchored(C, X, Y, T, 1, true);
}
void TextOutTopRight(TCanvas& C, std::int32_t X, std::int32_t Y, const QString& T) {
    Anchored(C, X, Y, T, 2, false);
}
void TextOutBottomRight(TCanvas& C, std::int32_t X, std::int32_t Y, const QString& T) {
    Anchored(C, X, Y, T, 2, true);
}

void DrawTextCenter(TCanvas& C, std::int32_t L, std::int32_t R, std::int32_t T, std::int32_t B,
                    const QString& S) {
    OneLine(C, L, R, T, B, S, tfCenter | tfEndEllipsis);
}
void DrawTextRight(TCanvas& C, std::int32_t L, std::int32_t R, std::int32_t T, std::int32_t B,
                   const QString& S) {
    OneLine(C, L, R, T, B, S, tfRight);
}
void DrawTextLeft(TCanvas& C, std::int32_t L, std::int32_t R, std::int32_t T, std::int32_t B,
                  const QString& S) {
    OneLine(C, L, R, T, B, S, tfLeft);
}

bool CheckPrinter(IPrinter& Printer, ICheckPrinterHost& Host) {
    if (Printer.Printers().isEmpty()) return false;
    if (Usable(Printer)) return true;
    Host.ShowInformation(ChoosePrinterText());
    if (!Host.RunPrinterSetupDialog()) return false;
    Host.Wait(500);
    if (Usable(Printer)) return true;
    Host.ShowError(PrinterInfoErrorText());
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
