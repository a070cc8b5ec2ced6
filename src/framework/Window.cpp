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

}  // namespace orvelan
