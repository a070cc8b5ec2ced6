// What every top-level window of the program shares.
#pragma once

#include <QSize>

class QWidget;

namespace orvelan {

// Moves a shown window so that its frame is centred on the available area of its screen.
// A window without a screen stays where it is.
void CentreOnScreen(QWidget& window);

// What a window manager adds around a window: a title bar and a border on every side.
inline constexpr int kTitleBarPixels = 32;
inline constexpr int kBorderPixels = 4;

// `preferred`, made smaller where the available area of the window's screen (below or beside
// the desktop's panels) is smaller, with room for the title bar and the borders; `preferred`
// for a window without a screen.
QSize SizeOnScreen(const QWidget& window, QSize preferred);

}  // namespace orvelan
