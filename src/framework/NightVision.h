// Night vision: every window red on black, so that eyes used to the dark stay so at the
// telescope. The widgets take the application's night palette; the pictures, the charts and
// whatever a window paints itself map each of their colours through NightVisionColor
// (Color.h), the one rule of which shade of red a colour becomes.
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <string_view>

namespace orvelan {

// The brightness levels of night vision, from dimmest: white's shade of red at each (the
// brightest any pixel of any window gets, so that no area dazzles an eye used to the dark),
// the word the preferences keep and the caption of the level's menu item.
struct TNightBrightness {
  std::string_view Key;
  std::string_view Caption;  // translated where it is shown
  int Peak;                  // of 255
};
inline constexpr std::array<TNightBrightness, 3> kNightBrightnessLevels{{
    {"dim", QT_TRANSLATE_NOOP("TForm1", "暗い(&1)"), 72},
    {"medium", QT_TRANSLATE_NOOP("TForm1", "中間(&2)"), 112},
    {"bright", QT_TRANSLATE_NOOP("TForm1", "明るい(&3)"), 160},
}};
// The level of a fresh start: dim enough for eyes used to the dark, bright enough to read.
inline constexpr std::size_t kDefaultNightBrightness = 1;

// Whether night vision is on (off until SetNightVision turns it on).
bool NightVision();

// Turns night vision on or off in every window at once: on, the application takes
// NightVisionPalette(); off, the palette it had before night vision, so that every pixel is
// as it was. Every widget then gets its PaletteChange event, on which a widget that paints
// pictures or charts of its own shows them again. Needs the application object.
void SetNightVision(bool on);

// The brightness level (an index of kNightBrightnessLevels; kDefaultNightBrightness until set)
// and its peak. Setting another level while night vision is on shows every window again.
std::size_t NightVisionBrightness();
void SetNightVisionBrightness(std::size_t level);
int NightVisionPeak();

// The palette of night vision: every colour of every role NightVisionColor of a grey, dark
// grounds and bright text.
QPalette NightVisionPalette();

// A colour or a picture as night vision shows it at the level in use; the alpha stays.
QColor NightVisionColor(const QColor& colour);
// `inverse`: a picture drawn dark on light (a chart, a diagram) shown light on dark, each
// pixel's complement as NightVisionColor shows it: its ground the darkest, its lines brightest.
QImage NightVisionImage(const QImage& image, bool inverse = false);

// `colour` as the window shows it now: mapped while night vision is on.
QColor Shown(const QColor& colour);
// A colour of a chart drawn dark on light as the window shows it now: while night vision is on,
// its complement mapped, so that the chart is light on a dark ground.
QColor ShownOnDark(const QColor& colour);

}  // namespace orvelan
