// What the program remembers between runs (QSettings, ~/.config/Orvelan/orvelan.conf): the
// planner's inputs as last used, and the folder of the last setup file opened or saved.
#pragma once

#include <QDate>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstddef>
#include <optional>

#include "files/Setup.h"
#include "model/Schedule.h"
#include "night/NightPlan.h"

namespace orvelan {

// The one preferences file of the program. When it (or a system-wide one QSettings would
// read) exists but is not a regular file (a FIFO, a device, a folder), it is left alone, with
// a note on standard error: the store is then in memory only.
QSettings Preferences();

// The planner's inputs as last used: the values a planner starts with, and what a setup saved
// without an open planner holds. Kept under "Planner/<setting's Name>" (Planner/PixelSizeUm,
// Planner/AdcPrismDeg, Planner/AdcPositionMm), 0 for none; a value that is missing, not a
// number or out of its setting's range (1e308) reads as none, the last two with a note on
// standard error (StoredNumber), and a number reads rounded as its box shows it.
TPlannerInputs RememberedPlannerInputs();
void RememberPlannerInputs(const TPlannerInputs& inputs);
// The planner's mode alone, under Planner/Mode.
void RememberPlannerMode(TPlannerMode mode);

// The planner's choices for tonight as last used: the planet and the site's name (Sites.h:
// LastPlanet, LastSiteName), the mount (Planner/Mount, as kMountNames spells it; alt-az
// unless it says "equatorial") and the schedule's tolerance (Planner/TolerancePx; a value
// that is missing, not a number or out of kScheduleTolerance's range reads as its default).
struct TNightChoices {
  int Planet = kDefaultPlanetIndex;
  QString SiteName;  // none: the site remembered stays
  TMount Mount = TMount::AltAz;
  double TolerancePx = kScheduleTolerance.Default;
};
TNightChoices RememberedNightChoices();
void RememberNightChoices(const TNightChoices& choices);
// The mount and the tolerance alone, as setups keep them.
TSetupPlan RememberedPlan();
void RememberPlan(const TSetupPlan& plan);

// The planner's filters and camera by name (Planner/Filters, Planner/Camera; empty or missing:
// none), as setups keep them; a value a setup could not hold (BandNamesFit) reads as none,
// with a note on standard error.
TSetupBands RememberedBands();
void RememberBands(const TSetupBands& bands);

// The night plan as last made (NightPlan.h), under Planner/NightPlan as PlanText writes it; a
// text that ParsedPlan does not read is the empty plan, with a note on standard error.
TNightPlan RememberedNightPlan();
void RememberNightPlan(const TNightPlan& plan);

// Where the night is followed from on the site's clock, as the planner's start last was
// (Planner/Start, HH:MM; empty or missing: the whole night); a text that is no time reads as
// the whole night, with a note on standard error. A plan of some steps leaves it aside.
std::optional<QTime> RememberedNightStart();
void RememberNightStart(std::optional<QTime> start);

// The evening last chosen in a window, the planner's date or the panel's "next evening"
// (Planner/Evening, yyyy-MM-dd; missing: none); a text that is no date reads as none, with a
// note on standard error.
std::optional<QDate> RememberedEvening();
void RememberEvening(QDate evening);
// The evening the panel follows: the one chosen while it is still to come, the site's own
// (`siteEvening`, SiteEvening) once that has reached it or when none was chosen.
QDate FollowedEvening(QDate siteEvening, const std::optional<QDate>& chosen);

// The planet chosen and the site in use (Sites.h: LastPlanet, LastSite), as setups keep them.
TSetupSky RememberedSky();
// Takes the sky of a setup: the planet becomes the last chosen, the site is kept (replacing a
// usable kept site of the same name, or added after the others; the entries that cannot be
// used stay as they are) and becomes the last used.
void RememberSky(const TSetupSky& sky);

// Whether the windows were last in night vision (View/NightVision; off unless it says true).
bool RememberedNightVision();
void RememberNightVision(bool on);

// The brightness level of night vision (View/NightBrightness, the level's key of
// kNightBrightnessLevels; missing or no level's key: the default, with a note on standard error).
std::size_t RememberedNightBrightness();
void RememberNightBrightness(std::size_t level);

// Whether the panel at the telescope rings at a re-adjustment (Panel/Sound; on unless it says
// false).
bool RememberedPanelSound();
void RememberPanelSound(bool on);

// The folder where the file dialogs of setups start: that of the last setup opened or saved,
// or empty (the current folder) when there is none or it is gone.
QString RememberedSetupFolder();
void RememberSetupFolder(const QString& folder);

// The setups opened or saved last (File > recent setups), the latest first: at most
// kRecentSetupsKept absolute paths, each once, under Files/RecentSetups.
inline constexpr int kRecentSetupsKept = 6;
QStringList RememberedRecentSetups();
// `path` (made absolute) goes first; the oldest beyond kRecentSetupsKept goes.
void RememberRecentSetup(const QString& path);
void ForgetRecentSetup(const QString& path);
void ForgetRecentSetups();

}  // namespace orvelan
