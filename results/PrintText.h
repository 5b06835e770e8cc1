// Text placement on print pages: anchored text writers, one line of text in a rectangle, and
// the check that the selected printer can print.
#pragma once

#include "platform/Canvas.h"

#include <QString>
#include <cstdint>

namespace tvm {

class IPrinter;

// Each writes with a clear brush, the text's top-left placed so that the named point of the
// text lies at (X, Y). The height is that of "H" whatever the text, so an empty text does not
// move the others; half the width is rounded up.
void TextOutTopLeft(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const QString& Text);
void TextOutBottomLeft(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const QString& Text);
void TextOutTopCenter(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const QString& Text);
void TextOutBottomCenter(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const QString& Text);
void TextOutTopRight(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const QString& Text);
void TextOutBottomRight(TCanvas& Canvas, std::int32_t X, std::int32_t Y, const QString& Text);

// One line, vertically centred, on a transparent background: centred and cut with an end
// ellipsis, or right- or left-aligned and clipped at the rectangle.
void DrawTextCenter(TCanvas& Canvas, std::int32_t Left, std::int32_t Right, std::int32_t Top,
                    std::int32_t Bottom, const QString& Text);
void DrawTextRight(TCanvas& Canvas, std::int32_t Left, std::int32_t Right, std::int32_t Top,
                   std::int32_t Bottom, const QString& Text);
void DrawTextLeft(TCanvas& Canvas, std::int32_t Left, std::int32_t Right, std::int32_t Top,
                  std::int32_t Bottom, const QString& Text);

// What the printer check needs of the program: a message, the printer setup dialog, a pause.
class ICheckPrinterHost {
public:
    virtual ~ICheckPrinterHost() = default;
    virtual void ShowInformation(const QString& Text) = 0;
    virtual void ShowError(const QString& Text) = 0;
    // False when the user cancels it.
    virtual bool RunPrinterSetupDialog() = 0;
    virtual void Wait(int Milliseconds) = 0;
};

// True when the selected printer reports its resolution and paper size; otherwise the user
// gets one chance to choose another printer. False without a message when none is installed.
bool CheckPrinter(IPrinter& Printer, ICheckPrinterHost& Host);
// The texts of that check: the request to choose a printer and the failure after the choice.
QString ChoosePrinterText();
QString PrinterInfoErrorText();
// The progress text while pages are drawn for printing or the preview.
QString PrintDrawingText();

} // namespace tvm
