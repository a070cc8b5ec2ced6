// Night vision: every window red on black, so that eyes used to the dark stay so at the
// telescope. The widgets take the application's night palette; the pictures, the charts and
// whatever a window paints itself map each of their colours through NightVisionColor
// (Color.h), the one rule of which shade of red a colour becomes.
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>

namespace orvelan {

// Whether night vision is on (off until SetNightVision turns it on).
bool NightVision();

// Turns night vision on or off in every window at once: on, the application takes
// NightVisionPalette(); off, the palette it had before night vision, so that every pixel is
// as it was. Every widget then gets its PaletteChange event, on which a widget that paints
// pictures or charts of its own shows them again. Needs the application object.
void SetNightVision(bool on);

// The palette of night vision: every colour of every role NightVisionColor of a grey, dark
// grounds and bright text.
QPalette NightVisionPalette();

// A colour or a picture as night vision shows it; the alpha stays.
QColor NightVisionColor(const QColor& colour);
QImage NightVisionImage(const QImage& image);

// `colour` as the window shows it now: mapped while night vision is on.
QColor Shown(const QColor& colour);

}  // namespace orvelan
