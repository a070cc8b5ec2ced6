#include "ui/CapturePicture.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "framework/NightVision.h"

namespace orvelan {

namespace {

// How many times the offsets are drawn enlarged: blue minus red (`br` frame pixels long) as
// long as half the disc's radius, by a whole factor of 1, 2 or 5 times a power of ten.
double EnlargingFactor(double br, double radius) {
  double factor = 1;
  if (br > 0) {
    const double wanted = 0.5 * radius / br;
    for (int power = 0; power <= 5; ++power)
      for (const double step : {1.0, 2.0, 5.0})
        if (step * std::pow(10.0, power) <= wanted) factor = step * std::pow(10.0, power);
  }
  return factor;
}

// A line from `from` to `to` with a head at `to` when it is long enough to carry one.
void DrawArrow(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& colour) {
  painter.setPen(QPen(colour, 2.5));
  painter.drawLine(from, to);
  const QPointF along = to - from;
  const double length = std::hypot(along.x(), along.y());
  if (length > 6) {
    const QPointF unit = along / length;
    const QPointF side(-unit.y(), unit.x());
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - 10 * unit + 5 * side);
    head.lineTo(to - 10 * unit - 5 * side);
    head.closeSubpath();
    painter.fillPath(head, colour);
  }
}

}  // namespace

void TCapturePicture::Show(QImage picture, std::optional<capture::TMeanFrame::TDisc> disc) {
  FPicture = std::move(picture);
  FDisc = disc;
  update();
}

void TCapturePicture::SetOffsets(std::optional<TDrawnOffsets> offsets) {
  FOffsets = offsets;
  update();
}

void TCapturePicture::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (FPicture.isNull()) return;
  // The part shown: a square around the disc of three radii, or the whole frame.
  QRectF source(FPicture.rect());
  if (FDisc) {
    const double half = 1.5 * FDisc->Radius + 4;
    source = QRectF(FDisc->X - half, FDisc->Y - half, 2 * half, 2 * half);
  }
  const double scale = std::min(width() / source.width(), height() / source.height());
  const QSizeF shown = source.size() * scale;
  const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                      shown);
  painter.drawImage(target, NightVision() ? NightPicture() : FPicture, source);
  if (FDisc && FOffsets) DrawOffsets(painter, source, target, scale);
}

void TCapturePicture::DrawOffsets(QPainter& painter, const QRectF& source, const QRectF& target,
                                  double scale) {
  painter.setRenderHint(QPainter::Antialiasing);
  const auto at = [&](double x, double y) {  // a point of the frame in the widget
    return target.topLeft() + QPointF(x - source.left(), y - source.top()) * scale;
  };
  const capture::TOffsets& o = FOffsets->Offsets;
  const double factor =
      EnlargingFactor(std::hypot(o.GR.X + o.BG.X, o.GR.Y + o.BG.Y), FDisc->Radius);
  const double r = FDisc->Radius * scale;
  const QPointF green = at(FDisc->X, FDisc->Y);
  const QPointF red = at(FDisc->X - factor * o.GR.X, FDisc->Y + factor * o.GR.Y);
  const QPointF blue = at(FDisc->X + factor * o.BG.X, FDisc->Y - factor * o.BG.Y);
  painter.setBrush(Qt::NoBrush);
  for (const auto& [centre, colour] : {std::pair{red, QColor(255, 80, 80)},
                                       std::pair{green, QColor(80, 255, 80)},
                                       std::pair{blue, QColor(110, 140, 255)}}) {
    painter.setPen(QPen(Shown(colour), 2));
    painter.drawEllipse(centre, r, r);
  }
  // Magenta: seen on the planet's light and on the sky.
  DrawArrow(painter, red, blue, Shown(QColor(255, 0, 255)));
  if (FOffsets->ZenithDeg) {  // a dashed line from the disc toward the zenith
    const double a = *FOffsets->ZenithDeg * std::numbers::pi / 180;
    const QPointF toward(std::sin(a), -std::cos(a));
    painter.setPen(QPen(Shown(Qt::yellow), 1, Qt::DashLine));
    painter.drawLine(green + toward * r * 1.05, green + toward * r * 1.4);
    painter.drawText(green + toward * r * 1.45, QStringLiteral("Z"));
  }
  painter.setPen(Shown(Qt::white));
  // The caption is the capture check window's, translated with its texts.
  painter.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignLeft | Qt::AlignTop,
                   QCoreApplication::translate("TCaptureCheckWindow", "ずれを %1 倍に拡大")
                       .arg(factor));
}

const QImage& TCapturePicture::NightPicture() {
  if (FNightKey != FPicture.cacheKey() || FNightPeak != NightVisionPeak()) {
    FNight = NightVisionImage(FPicture);
    FNightKey = FPicture.cacheKey();
    FNightPeak = NightVisionPeak();
  }
  return FNight;
}

}  // namespace orvelan
