// What the panel at the telescope shows at an instant of the night: the planet of the plan in
// force, the setting of the corrector in force, the next re-adjustment (or change of planet) and
// how long until it, the corrector's limit and the rotation budget. It reads the night's rows
// and schedule as the planner and orvelan-table compute them (NightTable.h, NightPlan.h), and
// rounds as their schedule's lines do (ScheduleLine), so that the three never disagree.
#pragma once

#include <QTime>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Schedule.h"
#include "night/NightPlan.h"
#include "night/NightTable.h"

namespace orvelan {

// The night the panel follows: its parts as the planner follows them (FollowedParts), each a
// planet over a span with its rows and, with a pixel size, its schedule and the schedule's
// lines; one part without a plan.
struct TTelescopeNight {
  TNightTableRequest Request;  // the night's; its planet the one chosen
  std::optional<QTime> Start;  // where the night is followed from (none: its start)
  TNightPlan Plan;             // the plan followed (no steps: none)
  std::vector<TPlanPart> Parts;
  // Where the whole night's rows run (RowsSpanText) when the start leaves none of them.
  std::string RowsBeforeStart;
};

// FollowedParts, with the whole night's span where the start leaves no rows. Throws as
// FollowedParts.
TTelescopeNight ComputeTelescopeNight(const TNightTableRequest& request,
                                      std::optional<QTime> start, const TNightPlan& plan,
                                      double tolerancePx, TMount mount);
// The whole night of the request's planet.
TTelescopeNight ComputeTelescopeNight(const TNightTableRequest& request, double tolerancePx,
                                      TMount mount);

// How long a re-adjustment stays due after its instant: the panel says so, and flashes, for
// this long.
inline constexpr std::int64_t kAdjustmentDueSeconds = 120;

// The panel at an instant.
struct TAtTelescope {
  enum class TPhase {
    NoRows,   // the night has no rows (the planet never high enough in the dark)
    Before,   // before the night's first row
    During,   // from a part's first row to a step after its last (or its span's end)
    Between,  // between two planets of a plan: the last one's part over, the next not begun
    After,    // from a step after the last row: the night is over
  };
  std::string Clock;  // the site's clock, "22:31:07"

  // The part in force, or the next to come (Before, Between), and its planet.
  std::size_t Part = 0;
  sky::TBody Body = kDefaultBody;

  // During the night: the row in force in its part (the last at or before the instant), the
  // planet's altitude there (one decimal) and the setting in force, as the schedule's line in
  // force writes it (one decimal); without a schedule, the row's best setting.
  std::size_t Row = 0;
  std::string AltitudeDeg;
  std::string SettingDeg;
  double Setting = 0;
  // With a schedule, where the row's best setting is at the corrector's limit (AtLimit): the
  // worse residual the setting leaves there (pixels, two decimals).
  std::string LeftPx;
  // The rotation budget of the row: seconds a video may run (rotation_limit_s, one decimal);
  // none without a pixel size or for the Moon.
  std::optional<std::string> RotationS;

  // The next re-adjustment after the instant (HasNext; with a schedule, and the first one
  // before the night): its time on the site's clock, the seconds until it, its setting and its
  // turn ("+4.2", the equatorial mount's). Where the next is the change to the plan's next
  // planet (NextChange: Between, or past the last re-adjustment of a part), that planet's first
  // row and its first setting (the row's best without a schedule), with no turn.
  std::string NextTime;
  std::int64_t SecondsToNext = 0;
  std::string NextSettingDeg;
  std::string NextTurnDeg;
  bool NextChange = false;
  sky::TBody NextBody = kDefaultBody;

  // The re-adjustment due (Due): its part, its row and its turn, as the next one's; the first
  // setting of a planet the plan has just changed to (DueChange).
  std::size_t DuePart = 0;
  std::size_t DueRow = 0;
  std::string DueTurnDeg;
  bool DueChange = false;

  TPhase Phase = TPhase::NoRows;
  bool Lever = false;    // the two-prism corrector's lever; the wedge's angle otherwise
  bool AtLimit = false;  // the row's best setting is at the corrector's limit
  bool HasNext = false;
  // A re-adjustment's instant passed less than kAdjustmentDueSeconds ago: its setting (the
  // one in force) is to be made now.
  bool Due = false;
};

// The panel at UTC second `now`.
TAtTelescope AtTelescope(const TTelescopeNight& night, sky::TUtcSeconds now);

// A countdown in hours, minutes and seconds (the hours 0 below an hour); 0 and less are 0.
struct TCountdown {
  std::int64_t Hours = 0;
  int Minutes = 0;
  int Seconds = 0;
  friend bool operator==(const TCountdown&, const TCountdown&) = default;
};
TCountdown Countdown(std::int64_t seconds);

}  // namespace orvelan
