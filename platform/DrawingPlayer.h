// Plays a recorded drawing onto a QPainter: a widget, a QImage, a printer or
// a PDF writer. Text is drawn line by line as recorded, never laid out again.
#pragma once

#include "platform/Drawing.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace tvm {

// Draws `drawing` with its top-left at the painter's origin, one drawing unit
// per painter unit. The painter's state is restored afterwards.
void PlayDrawing(QPainter& painter, const TDrawing& drawing);
// Draws it scaled into `target` (painter units), keeping its proportions.
void PlayDrawing(QPainter& painter, const TDrawing& drawing, const QRectF& target);

// The drawing on an image of its own size (1 unit = 1 pixel) over
// `background`; a null image when the drawing is empty in size or too large.
QImage RenderToImage(const TDrawing& drawing, const QColor& background = Qt::white);

} // namespace tvm
