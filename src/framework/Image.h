// The picture box: a widget that owns one drawing surface of exactly its size and shows it.
#pragma once

#include <QWidget>

#include <memory>

#include "framework/Canvas.h"
#include "framework/DisplayCopy.h"

namespace orvelan {

// Shows its surface at its place, one surface pixel per logical pixel. On a screen whose
// device pixel ratio is a whole number every surface pixel becomes a block of ratio x ratio
// device pixels (nearest neighbour, never smoothed); at a fractional ratio (1.25, 1.5, 1.75)
// the picture fills the box, scaled smoothly from the surface, which itself stays as drawn.
// The box repaints after drawing on its surface: once the drawing code has returned to the
// event loop, it repaints the rectangle around the tiles whose pixels came out different,
// and nothing when none did.
// In night vision (NightVision.h) it shows every pixel through NightVisionColor; the surface
// itself stays as drawn.
// Its size is fixed at construction.
class TImage : public QWidget {
 public:
  // Throws std::invalid_argument for a size the drawing surface does not accept.
  TImage(int width, int height, QWidget* parent = nullptr);
  ~TImage() override;

  TCanvas& Canvas() { return *FCanvas; }
  const TCanvas& Canvas() const { return *FCanvas; }

  // Whether the current screen's device pixel ratio is a whole number, at which the surface
  // is shown in blocks of device pixels, rather than smoothed.
  bool WholeScale() const;

  // A picture drawn dark on light (a diagram on a white ground) is shown light on dark in night
  // vision (NightVisionImage's inverse): its ground the darkest, its lines the brightest.
  void SetNightInverse(bool inverse);

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;  // PaletteChange: night vision on or off
  void paintEvent(QPaintEvent* event) override;

 private:
  // A drawing operation changed the surface: the screen copy catches up in the event loop,
  // after the rest of the drawing, rather than after every line.
  void CanvasChanged();
  // Brings the screen copy up to date and repaints where it changed.
  void Present();

  std::unique_ptr<TCanvas> FCanvas;
  // The surface in the screen's native 32-bit format. Qt would otherwise convert the
  // 24-bit buffer on every paint, on a thread pool.
  TDisplayCopy FDisplay;
  uint64_t FDisplayedChange = ~uint64_t{0};
  // The screen copy in night vision, the change of the surface it shows and its peak.
  QImage FNight;
  uint64_t FNightChange = ~uint64_t{0};
  int FNightPeak = 0;
  bool FNightInverse = false;
  bool FPresentPosted = false;
};

}  // namespace orvelan
