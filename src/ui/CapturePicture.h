// The capture check window's picture: the mean frame around the planet, with the green outline
// where the disc is, the red and blue ones moved from it by their offsets enlarged, an arrow
// from red to blue and, when it is known, the zenith's direction.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

#include "capture/Measure.h"

namespace orvelan {

// The offsets that the picture draws, enlarged, in pixels of the frame (y toward the top).
struct TDrawnOffsets {
  capture::TOffsets Offsets;
  std::optional<double> ZenithDeg;
};

class TCapturePicture : public QWidget {
 public:
  using QWidget::QWidget;
  void Show(QImage picture, std::optional<capture::TMeanFrame::TDisc> disc);
  void SetOffsets(std::optional<TDrawnOffsets> offsets);
  QSize sizeHint() const override { return {360, 360}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The outlines, the arrow, the zenith and the enlargement over the frame drawn from `source`
  // (pixels of the frame) into `target` (of the widget), `scale` widget pixels a frame pixel.
  void DrawOffsets(QPainter& painter, const QRectF& source, const QRectF& target, double scale);
  // The frame in night vision, made when it is first shown so.
  const QImage& NightPicture();

  QImage FPicture;
  QImage FNight;
  qint64 FNightKey = 0;
  int FNightPeak = 0;
  std::optional<capture::TMeanFrame::TDisc> FDisc;
  std::optional<TDrawnOffsets> FOffsets;
};

}  // namespace orvelan
