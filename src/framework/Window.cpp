#include "framework/Window.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace orvelan {

void CentreOnScreen(QWidget& window) {
  if (const QScreen* screen = window.screen()) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
  }
}

QSize SizeOnScreen(const QWidget& window, QSize preferred) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return preferred;
  const QSize frame(2 * kBorderPixels, kTitleBarPixels + kBorderPixels);
  return preferred.boundedTo(screen->availableSize() - frame);
}

}  // namespace orvelan
