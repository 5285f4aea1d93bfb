#pragma once
// Runs a pass with a shape recorder installed and hands back what it drew.
#include "render3d/emit.h"

namespace vt::testing {

template <typename Pass>
ShapeRecorder record(const Pass& pass) {
  ShapeRecorder out;
  RecordShapes recording(out);
  pass();
  return out;
}

}  // namespace vt::testing
