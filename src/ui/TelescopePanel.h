// The panel at the telescope: one window, readable at arm's length, that follows the clock
// through the night of the one setup (the main window's settings, the planner's inputs, the
// planet, the site in use, the mount and the tolerance): the site's clock, the planet and its
// altitude, the setting of the corrector to make now, a countdown to the next re-adjustment with
// its setting (and its turn on an equatorial mount), the corrector's limit when it is reached and
// the rotation budget. When a re-adjustment falls due it says so in a flashing line and rings the
// desktop's bell (unless its sound is off, which is remembered). It follows the planner's night
// plan, saying when to change planet, and its start: "from now" here starts the night at the
// site's clock for the planner too, and "from the night's start" follows the whole night again.
// What it shows is AtTelescope's (AtTelescope.h) of the night the planner computes for the same
// setup (SetupRequests.h).
#pragma once

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include "night/AtTelescope.h"
#include "ui/CaptureCheckWindow.h"
#include "ui/SharedSetup.h"

class QHBoxLayout;
class QVBoxLayout;

namespace orvelan {

class TTelescopePanel : public QWidget {
 public:
  using TClock = std::function<QDateTime()>;

  // A window of its own, a child window of `parent`, reading the main window's settings and the
  // planner's inputs from `source` and hearing of the other windows' changes through `setup`.
  TTelescopePanel(TSharedSetup* setup, TCheckSetupSource source, QWidget* parent = nullptr);

  // Test seam: the clock it follows (the system's when none is set); shows its instant at once.
  void SetClock(TClock clock);

  // The setup changed: reads it again, computes the night anew where its rows change, and shows
  // the clock's instant.
  void Follow();
  // Shows the clock's instant: the timer calls it once a second.
  void Tick();

  // What it shows, and how often it has rung (test seams).
  const TAtTelescope& Shown() const { return FShown; }
  const std::optional<TTelescopeNight>& Night() const { return FNight; }
  int Rings() const { return FRings; }

  // Its parts, for tests and the screen reader.
  QLabel* ClockLabel() const { return FClockLabel; }
  QLabel* PlanetLabel() const { return FPlanetLabel; }
  QLabel* SettingLabel() const { return FSettingLabel; }
  QLabel* DueLabel() const { return FDueLabel; }
  QLabel* NextLabel() const { return FNextLabel; }
  QLabel* LimitLabel() const { return FLimitLabel; }
  QLabel* RotationLabel() const { return FRotationLabel; }
  QLabel* MessageLabel() const { return FMessageLabel; }
  QLabel* TurnSenseLabel() const { return FTurnSenseLabel; }
  QCheckBox* SoundBox() const { return FSound; }
  QPushButton* StartNowButton() const { return FStartNow; }
  QPushButton* WholeNightButton() const { return FWholeNight; }
  // "Next evening": shown once the night followed is over; follows the next evening from its
  // start.
  QPushButton* NextEveningButton() const { return FNextEvening; }
  // Night vision's own switch, checked while it is on: the main window turns it on or off.
  QPushButton* NightVisionButton() const { return FNightVision; }
  QLabel* StartLabel() const { return FStartLabel; }

 protected:
  // LanguageChange: every text again; PaletteChange: the night vision switch as it is.
  void changeEvent(QEvent* event) override;

 private:
  // The steps of building the panel: the lines of the night, top to bottom; the row of its
  // switches and start buttons; what those do.
  void MakeLines(QVBoxLayout* layout);
  QHBoxLayout* MakeBottomRow();
  void Connect();
  void Show();            // FShown in the labels, in the current language
  void ShowMissing();     // without a night: what is missing and how to set it
  void ShowNext();        // the countdown to the next re-adjustment or change of planet
  QString Message() const;  // what the night's phase and the setup leave to say, or nothing
  void Ring();            // the bell for a re-adjustment now due
  void ShowStart();       // the start followed, and the buttons that change it
  void StartAt(std::optional<QTime> start);  // the start chosen here: remembered and told
  QDateTime Now() const;  // the clock's instant, in UTC
  QDate Evening() const;  // the evening followed: the site's (SiteEvening), or one chosen ahead

  TSharedSetup* FSetup = nullptr;
  TCheckSetupSource FSource;
  TClock FClock;
  std::optional<TTelescopeNight> FNight;
  std::optional<TSavedSite> FSite;
  int FPlanet = 0;
  double FTolerancePx = 0;  // the schedule's choices the night was computed for
  TMount FMount = TMount::AltAz;
  std::optional<QTime> FStart;  // the start and the plan the night was computed for
  TNightPlan FPlan;
  QString FError;  // why the night could not be computed, shown in its place
  std::optional<TPlanProblem> FPlanProblem;  // or why the plan cannot be followed
  TAtTelescope FShown;
  // The part and the row of the re-adjustment the bell rang for.
  std::optional<std::pair<std::size_t, std::size_t>> FRungFor;
  int FRings = 0;
  bool FFlash = false;  // the due line's colours swapped, on every other second

  QLabel* FClockLabel = nullptr;
  QLabel* FPlanetLabel = nullptr;
  QLabel* FSettingLabel = nullptr;
  QLabel* FDueLabel = nullptr;
  QLabel* FNextLabel = nullptr;
  QLabel* FLimitLabel = nullptr;
  QLabel* FRotationLabel = nullptr;
  QLabel* FMessageLabel = nullptr;
  QLabel* FTurnSenseLabel = nullptr;  // which way a positive turn goes (equatorial mount)
  QCheckBox* FSound = nullptr;
  QLabel* FStartLabel = nullptr;
  QPushButton* FStartNow = nullptr;
  QPushButton* FWholeNight = nullptr;
  QPushButton* FNextEvening = nullptr;
  std::optional<QDate> FChosenEvening;  // as last chosen in a window (RememberedEvening)
  QPushButton* FNightVision = nullptr;
  QTimer* FTimer = nullptr;
};

}  // namespace orvelan
