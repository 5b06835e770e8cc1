// Text placement on print pages: anchored text writers, one line of text in a rectangle, and
// the check that the selected printer can print.
#pragma once

#include "platform/Canvas.h"

#include <QString>
#include <cstdint>

namespace tvm {

class IPrinter;

// Each writes with a clear brush, the text's top-left placed so that the named point of the
// text lies at (x, y). The height is that of "H" whatever the text, so an empty text does not
// move the others; half the width is rounded up.
void TextOutTopLeft(TCanvas& canvas, std::int32_t x, std::int32_t y, const QString& text);
void TextOutBottomLeft(TCanvas& canvas, std::int32_t x, std::int32_t y, const QString& text);
void TextOutTopCenter(TCanvas& canvas, std::int32_t x, std::int32_t y, const QString& text);
void TextOutBottomCenter(TCanvas& canvas, std::int32_t x, std::int32_t y, const QString& text);
void TextOutTopRight(TCanvas& canvas, std::int32_t x, std::int32_t y, const QString& text);
void TextOutBottomRight(TCanvas& canvas, std::int32_t x, std::int32_t y, const QString& text);

// One line, vertically centred, on a transparent background: centred and cut with an end
// ellipsis, or right- or left-aligned and clipped at the rectangle.
void DrawTextCenter(TCanvas& canvas, std::int32_t left, std::int32_t right, std::int32_t top,
                    std::int32_t bottom, const QString& text);
void DrawTextRight(TCanvas& canvas, std::int32_t left, std::int32_t right, std::int32_t top,
                   std::int32_t bottom, const QString& text);
void DrawTextLeft(TCanvas& canvas, std::int32_t left, std::int32_t right, std::int32_t top,
                  std::int32_t bottom, const QString& text);

// What the printer check needs of the program: a message, the printer setup dialog, a pause.
class ICheckPrinterHost {
public:
    virtual ~ICheckPrinterHost() = default;
    virtual void ShowInformation(const QString& text) = 0;
    virtual void ShowError(const QString& text) = 0;
    // False when the user cancels it.
    virtual bool RunPrinterSetupDialog() = 0;
    virtual void Wait(int milliseconds) = 0;
};

// True when the selected printer reports its resolution and paper size; otherwise the user
// gets one chance to choose another printer. False without a message when none is installed.
bool CheckPrinter(IPrinter& printer, ICheckPrinterHost& host);
// The texts of that check: the request to choose a printer and the failure after the choice.
QString ChoosePrinterText();
QString PrinterInfoErrorText();
// The progress text while pages are drawn for printing or the preview.
QString PrintDrawingText();

} // namespace tvm
