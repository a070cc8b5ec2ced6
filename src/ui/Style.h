// The look every window of the program shares: the window font.
#pragma once

#include <QFont>

#include <string_view>

#include "framework/Text.h"

namespace orvelan {

// The window's font: the face that stands in for the designed Japanese system face, and its
// character height in pixels.
inline constexpr std::string_view kWindowFontFamily = "IPAPGothic";
inline constexpr int kWindowFontPixels = 12;
// Horizontal stretch of the text boxes' font, in per cent, so that the widest texts
// ("10000", "30000", "-10.0") fit the boxes' designed widths.
inline constexpr int kTextBoxFontStretch = 80;

inline QFont WindowFont() {
  QFont font(Text(kWindowFontFamily));
  font.setPixelSize(kWindowFontPixels);
  return font;
}

}  // namespace orvelan
