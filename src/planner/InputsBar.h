// The planner's inputs bar: the mode (over the altitudes or tonight), tonight's planet, kept site,
// evening, mount and tolerance (shown in the "tonight" mode only), the night's start and its plan,
// the inputs the main window does not have (pixel size, the two-prism corrector's prism angle and
// its own distance from the sensor, the filters and the camera by name: BandLists.h) and the
// export buttons. It starts with the choices as last used and remembers each change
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

#include <memory>
#include <optional>

#include "files/Setup.h"
#include "model/Bands.h"
#include "files/Sites.h"
#include "model/Schedule.h"
#include "night/NightPlan.h"
#include "planner/BandLists.h"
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
  // The filters and the camera by name, and their bands.
  TBandLists& BandLists() const { return *FBandLists; }

 signals:
  void InputsChanged();       // pixel size, corrector: remembered
  void NightInputsChanged();  // planet, site, date, mount, tolerance: remembered
  void StartChanged();        // the start of the night: remembered
  void EditPlan();            // the plan's button
  void ModeChosen();          // remembered; the tonight inputs shown or hidden
  void ExportCsv();
  void ExportPng();

 private:
  friend class TPlanner;  // which shows the parts to tests and the screen reader

  void BuildNightInputs(TRetranslations& texts);
  void BuildNightStart(TRetranslations& texts);  // the start, "from now" and the plan's button
  void LayOut(TRetranslations& texts);
  void LayOutNightInputs(TRetranslations& texts);
  void Connect();
  void ShowMode();
  bool LoadSiteList(const QString& chosen);  // the kept sites, `chosen` chosen where kept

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
  std::unique_ptr<TBandLists> FBandLists;  // made where it falls in the order of the keys
};

}  // namespace orvelan
