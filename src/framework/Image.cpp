#include "framework/Image.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/NightVision.h"

namespace orvelan {

namespace {

// Posted to a picture box whose surface changed; one at most is pending per box.
const QEvent::Type kPresentEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

TImage::TImage(int width, int height, QWidget* parent)
    : QWidget(parent), FCanvas(std::make_unique<TCanvas>(width, height)) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel of the box is painted
  FCanvas->SetChangeHandler([this] { CanvasChanged(); });
}

TImage::~TImage() { FCanvas->SetChangeHandler({}); }

void TImage::CanvasChanged() {
  if (FPresentPosted) return;
  FPresentPosted = true;
  QCoreApplication::postEvent(this, new QEvent(kPresentEvent));
}

bool TImage::event(QEvent* event) {
  if (event->type() == kPresentEvent) {
    FPresentPosted = false;
    Present();
    return true;
  }
  return QWidget::event(event);
}

void TImage::Present() {
  if (FDisplayedChange == FCanvas->ChangeCount()) return;
  const QRegion changed = FDisplay.Update(FCanvas->Pixels());
  FDisplayedChange = FCanvas->ChangeCount();
  if (changed.isEmpty()) return;
  // One rectangle around the changed tiles: a region of many small ones costs the window
  // more to merge and to clip against than the few extra pixels. Smoothed, a changed pixel
  // bleeds into its neighbours on the screen: the whole box then.
  if (WholeScale())
    update(changed.boundingRect());
  else
    update();
}

bool TImage::WholeScale() const {
  const qreal ratio = devicePixelRatioF();
  return ratio == std::floor(ratio) && ratio >= 1.0;
}

void TImage::SetNightInverse(bool inverse) {
  FNightInverse = inverse;
  FNightPeak = 0;  // the night copy made anew
  update();
}

void TImage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) update();
  QWidget::changeEvent(event);
}

void TImage::paintEvent(QPaintEvent* event) {
  // A paint that comes before the posted present (an expose, a grab) shows the latest
  // drawing as well.
  Present();
  QPainter painter(this);
  if (NightVision() && (FNightChange != FDisplayedChange || FNightPeak != NightVisionPeak())) {
    FNight = NightVisionImage(FDisplay.Image(), FNightInverse);
    FNightChange = FDisplayedChange;
    FNightPeak = NightVisionPeak();
  }
  const QImage& view = NightVision() ? FNight : FDisplay.Image();
  if (view.isNull()) return;
  if (WholeScale()) {
    // Each rectangle to repaint is a plain copy of the same rectangle of the picture; at a
    // ratio of 2 or 3 the painter makes every pixel a block of device pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& rect : event->region()) painter.drawImage(rect.topLeft(), view, rect);
    return;
  }
  // A fractional ratio has no whole block per pixel: the picture fills the box, smoothed.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(QRectF(rect()), view);
}

}  // namespace orvelan
