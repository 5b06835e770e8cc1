// Writes a recorded drawing as an enhanced metafile. Nested drawings and their
// quarter-turns are flattened into the picture's own coordinates; every GDI
// object is created once, selected as needed and deleted before the end.
#pragma once

#include "platform/Drawing.h"

#include <QByteArray>
#include <QString>

namespace tvm {

// The metafile's bytes. Its frame is the drawing's size at its resolution
// (in 0.01 mm), its logical unit one drawing unit.
QByteArray WriteEmf(const TDrawing& drawing, const QString& description = {});

// Writes the metafile to a file atomically; false with `error` set on failure.
bool SaveEmf(const TDrawing& drawing, const QString& fileName, QString* error = nullptr);

} // namespace tvm
