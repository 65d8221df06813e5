// The plot picture as one self-contained SVG text (no scripts, no fonts or other
// files from outside): the picture model laid out in pixels and written.
#pragma once

#include <string>

#include "picture/picture_model.h"

namespace psdbands {

// The whole picture, the same bytes for the same model. Layers are drawn in the
// model's order, each in one group whose class names its kind: "spectrum",
// "bands", "reference", "limits", "marked-bands", "family", "envelope". The other
// elements carry a class naming their role too ("frame", "x-ticks", "y-labels",
// "legend", "no-data", "caption", ...).
std::string svg_text(const PictureModel& model);

}  // namespace psdbands
