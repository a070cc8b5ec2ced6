// What every top-level window of the program shares.
#pragma once

class QWidget;

namespace orvelan {

// Moves a shown window so that its frame is centred on the available area of its screen.
// A window without a screen stays where it is.
void CentreOnScreen(QWidget& window);

}  // namespace orvelan
