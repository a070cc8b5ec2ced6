// The bodies whose places are computed: the planets, the Moon and the Sun. The one table of
// what each is called and what the sky computation needs of it; the sky, the night, the
// windows, the setup files and the table program all read it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "TranslationMark.h"

// The captions are the window's Japanese; the windows translate them in the context "TForm1".

namespace orvelan {

// The bodies, in the order of kBodies.
enum class TBody { Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Moon, Sun };

struct TBodyFacts {
  TBody Body;
  std::string_view Key;  // as the command line and setup files spell it
  const char* Caption;   // as the windows show it (Japanese; "TForm1"); none for the Sun
  const char* Name;      // in English, as messages write it
  int Plan94;            // eraPlan94's number (1 Mercury ... 8 Neptune); 0: the Moon, the Sun
  double RadiusKm;       // for the apparent diameter (Sky.h, ComputeSkyPosition Note 5)
  double RotationHours;  // rotation period of what an image shows, hours; 0: none (the Moon
                         // shows one face, the Sun is not imaged)
};

// Hours of a period written in hours, minutes and seconds.
constexpr double Hours(double h, double m, double s) noexcept { return h + m / 60.0 + s / 3600.0; }

inline constexpr std::array<TBodyFacts, 9> kBodies{{
    {TBody::Mercury, "mercury", QT_TRANSLATE_NOOP("TForm1", "水星"), "Mercury", 1, 2440.53, 58.646 * 24},
    {TBody::Venus, "venus", QT_TRANSLATE_NOOP("TForm1", "金星"), "Venus", 2, 6051.8, 4 * 24},  // the cloud tops, about 4 days
    {TBody::Mars, "mars", QT_TRANSLATE_NOOP("TForm1", "火星"), "Mars", 4, 3396.19, Hours(24, 37, 22.7)},
    {TBody::Jupiter, "jupiter", QT_TRANSLATE_NOOP("TForm1", "木星"), "Jupiter", 5, 71492.0, Hours(9, 55, 29.7)},  // System III
    {TBody::Saturn, "saturn", QT_TRANSLATE_NOOP("TForm1", "土星"), "Saturn", 6, 60268.0, Hours(10, 33, 38)},
    {TBody::Uranus, "uranus", QT_TRANSLATE_NOOP("TForm1", "天王星"), "Uranus", 7, 25559.0, Hours(17, 14, 24)},
    {TBody::Neptune, "neptune", QT_TRANSLATE_NOOP("TForm1", "海王星"), "Neptune", 8, 24764.0, Hours(16, 6, 36)},
    {TBody::Moon, "moon", QT_TRANSLATE_NOOP("TForm1", "月"), "Moon", 0, 1737.4, 0},
    {TBody::Sun, "sun", "", "Sun", 0, 695700.0, 0},
}};

constexpr const TBodyFacts& BodyFacts(TBody body) noexcept {
  return kBodies[static_cast<std::size_t>(body)];
}

// The bodies that can be chosen, in the order of the choice lists: a stored choice (a
// setting, a setup's planet) is an index into this list, so it only ever grows at its end.
inline constexpr std::array<TBody, 8> kPlanetChoices{
    TBody::Mercury, TBody::Venus,  TBody::Moon,   TBody::Mars,
    TBody::Jupiter, TBody::Saturn, TBody::Uranus, TBody::Neptune};

// The body chosen when none was, and its index in kPlanetChoices.
inline constexpr TBody kDefaultBody = TBody::Jupiter;
inline constexpr int kDefaultPlanetIndex = [] {
  int i = 0;
  while (kPlanetChoices[static_cast<std::size_t>(i)] != kDefaultBody) ++i;
  return i;
}();

// The keys of the bodies that can be chosen, by index of kPlanetChoices.
inline constexpr std::array<std::string_view, kPlanetChoices.size()> kPlanetNames = [] {
  std::array<std::string_view, kPlanetChoices.size()> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = BodyFacts(kPlanetChoices[i]).Key;
  return names;
}();

namespace detail {
consteval bool BodiesAreInOrder() {
  for (std::size_t i = 0; i < kBodies.size(); ++i)
    if (static_cast<std::size_t>(kBodies[i].Body) != i) return false;
  return true;
}
}  // namespace detail
static_assert(detail::BodiesAreInOrder());

}  // namespace orvelan
