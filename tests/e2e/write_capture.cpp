// Writes a synthetic SER capture for the end-to-end scenarios and prints the offsets the
// measuring should find: green minus red and blue minus green, x then y, in pixels.
//   usage: e2e_write_capture OUTPUT.ser
#include <cstdio>

#include "capture/Synthetic.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.ser\n", argv[0]);
    return 2;
  }
  namespace t = orvelan::capture::testing;
  t::TScene scene;
  scene.Frames = 4;
  scene.Jitter = 2;
  scene.RedOffset = {-1.0, 0.5};
  scene.BlueOffset = {1.5, 1.0};
  t::WriteFile(argv[1], t::SerBytes(t::Render(scene), {orvelan::capture::TColor::Rggb, 8, {}, 0}));
  const auto truth = t::TrueOffsets(scene);
  std::printf("%.3f %.3f %.3f %.3f\n", truth[0], truth[1], truth[2], truth[3]);
  return 0;
}
