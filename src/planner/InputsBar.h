// The planner's inputs bar: the mode (over the altitudes or tonight), tonight's planet, kept site,
// evening, mount and tolerance (shown in the "tonight" mode only), the inputs the main window does
// not have (pixel size, the two-prism corrector's prism angle and its own distance from the sensor,
// the filters and the camera by name) and the export buttons. It starts with the choices as last used and remembers each change
// (Preferences.h).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QTimeEdit>
#include <QWidget>

#include <array>
#include <optional>

#include "files/Setup.h"
#include "model/Bands.h"
#include "files/Sites.h"
#include "model/Schedule.h"
#include "night/NightPlan.h"
#include "planner/PlannerText.h"

namespace orvelan {

class TPlannerInputsBar : public QWidget {
  Q_OBJECT

 public:
  TPlannerInputsBar(QWidget* parent, TRetranslations& texts);

  // The pixel size, the corrector's prism angle and distance (none where a box shows none), and the
  // mode.
  TPlannerInputs Inputs() const;
  // Shows the inputs of a setup, and remembers them as a change by the user is.
  void SetInputs(const TPlannerInputs& inputs);
  TPlannerMode Mode() const;
  TMount Mount() const;
  double TolerancePx() const { return FTolerance->value(); }
  int Planet() const { return FPlanet->currentIndex(); }
  QDate Evening() const { return FDate->date(); }
  // Where the night's rows and schedule start on the site's clock: none for the whole night.
  std::optional<QTime> Start() const;
  // Starts the night at `time` (none: the whole night), as the user does: remembers it
  // (RememberNightStart) and tells StartChanged.
  void SetStart(std::optional<QTime> time);
  // Shows a start without telling anyone (another window, or the last run, chose it).
  void ShowStart(std::optional<QTime> time);
  // The night plan (no steps: none); a plan leaves the planet and the start aside, and their
  // boxes disabled.
  const TNightPlan& Plan() const { return FPlan; }
  void ShowPlan(const TNightPlan& plan);
  // The site chosen, if any is kept.
  std::optional<TSavedSite> Site() const;
  // The kept sites into the site box, keeping the choice; whether they changed.
  bool LoadSiteList();
  // Shows tonight's choices as remembered (another window changed them): the planet, the kept
  // sites with the one last used, the mount and the tolerance. Remembers and tells nothing.
  void ShowRememberedNight();
  // Remembers tonight's choices and tells of them (NightInputsChanged).
  void RememberNightChoices();
  // The filters and the camera chosen, by name (none: the window's wavelengths, a flat
  // response), and their bands; none when neither is chosen or they cannot be used (the bar
  // then says why).
  TSetupBands BandNames() const;
  const std::optional<std::array<TPreparedBand, 3>>& Bands() const { return FBands; }
  // Shows the filters and the camera as remembered (a setup was opened) and their bands.
  void ShowRememberedBands();
  void RetranslateBandLists();  // "none" in the language now in use
  // The presets and the user's curves into the boxes again, keeping the choices; whether the
  // bands changed.
  bool LoadBandLists();

 signals:
  void InputsChanged();       // pixel size, corrector: remembered
  void NightInputsChanged();  // planet, site, date, mount, tolerance: remembered
  void StartChanged();        // the start of the night: for this session only
  void EditPlan();            // the plan's button
  void ModeChosen();          // remembered; the tonight inputs shown or hidden
  void ExportCsv();
  void ExportPng();

 private:
  friend class TPlanner;  // which shows the parts to tests and the screen reader

  void BuildNightInputs(TRetranslations& texts);
  void LayOut(TRetranslations& texts);
  void LayOutNightInputs(TRetranslations& texts);
  void Connect();
  void ShowMode();
  bool LoadSiteList(const QString& chosen);  // the kept sites, `chosen` chosen where kept
  void LoadBandLists(const TSetupBands& chosen);  // the names known, `chosen` chosen
  bool ResolveBands();  // FBands from the names chosen; whether they changed

  QDoubleSpinBox* FPixelSize = nullptr;
  QDoubleSpinBox* FAdcPrism = nullptr;
  QDoubleSpinBox* FAdcPosition = nullptr;  // the corrector's distance from the sensor
  QWidget* FCsv = nullptr;
  QWidget* FPng = nullptr;
  QComboBox* FMode = nullptr;
  QWidget* FNightInputs = nullptr;
  QComboBox* FPlanet = nullptr;
  QComboBox* FSite = nullptr;
  QDateEdit* FDate = nullptr;
  QComboBox* FMount = nullptr;
  QDoubleSpinBox* FTolerance = nullptr;
  QCheckBox* FStartOn = nullptr;  // the night from a time rather than whole
  QTimeEdit* FStart = nullptr;
  QWidget* FStartNow = nullptr;  // "From now": the time edit at now on the site's clock
  QWidget* FPlanButton = nullptr;
  QWidget* FNightStart = nullptr;  // the start and the plan, beside the planner's inputs
  TNightPlan FPlan;
  QLabel* FNoSite = nullptr;
  QLabel* FNextAdjustment = nullptr;
  QList<TSavedSite> FSites;
  QComboBox* FFilters = nullptr;  // "none", then the filters by name
  QComboBox* FCamera = nullptr;   // "none", then the cameras by name
  QLabel* FBandProblem = nullptr;
  QStringList FCurveProblems;  // the user's curve files left out, and why
  std::optional<std::array<TPreparedBand, 3>> FBands;
};

}  // namespace orvelan
