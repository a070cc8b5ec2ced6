// The planner's filters and camera by name: two lists of the names known (the presets and the
// user's curve files, "none" first; a name chosen elsewhere and not known here stays as
// written), a line beside them saying what cannot be used and why, and the bands of the names
// chosen. The names are remembered by the bar (Preferences.h: RememberedBands).
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

#include "files/Setup.h"
#include "model/Bands.h"
#include "planner/PlannerText.h"

namespace orvelan {

// The lists' captions, as the bar lays them out and the screen reader names them.
inline constexpr const char* kFiltersCaption = QT_TRANSLATE_NOOP("TPlanner", "フィルター");
inline constexpr const char* kCameraCaption = QT_TRANSLATE_NOOP("TPlanner", "カメラ");

class TBandLists {
 public:
  // The lists and the line, children of `parent`, with the names remembered chosen.
  TBandLists(QWidget* parent, TRetranslations& texts);

  // The names chosen (none: the window's wavelengths, a flat response) and their bands; none
  // when neither is chosen or they cannot be used (the line then says why).
  TSetupBands Names() const;
  const std::optional<std::array<TPreparedBand, 3>>& Bands() const { return FBands; }
  // Shows the names as remembered (a setup was opened) and their bands.
  void ShowRemembered();
  // "none" and what cannot be used, in the language now in use.
  void Retranslate();
  // The presets and the user's curves into the lists again, keeping the choices; whether the
  // bands changed.
  bool Load();
  // The bands of the names chosen; whether they changed.
  bool Resolve();

  QComboBox* Filters() const { return FFilters; }
  QComboBox* Camera() const { return FCamera; }
  QLabel* Problem() const { return FProblem; }

 private:
  void Load(const TSetupBands& chosen);  // the names known, `chosen` chosen

  QComboBox* FFilters = nullptr;  // "none", then the filters by name
  QComboBox* FCamera = nullptr;   // "none", then the cameras by name
  QLabel* FProblem = nullptr;
  QStringList FCurveProblems;  // the user's curve files left out, and why
  std::optional<std::array<TPreparedBand, 3>> FBands;
};

}  // namespace orvelan
