// What the panel at the telescope shows at an instant of the night: the setting of the
// corrector in force, the next re-adjustment and how long until it, the corrector's limit and
// the rotation budget. It reads the night's rows and schedule as the planner and orvelan-table
// compute them (NightTable.h), and rounds as their schedule's lines do (ScheduleLine), so that
// the three never disagree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Schedule.h"
#include "night/NightTable.h"

namespace orvelan {

// The night the panel follows: the rows of a request and, with a pixel size, the schedule of
// a tolerance and a mount and its lines (both empty without a pixel size).
struct TTelescopeNight {
  TNightTableRequest Request;
  std::vector<TNightTableRow> Rows;
  TSchedule Schedule;
  std::vector<TScheduleEntry> Entries;
};

// Computes the rows (ComputeNightTable) and, with the request's pixel size, the schedule
// (NightSchedule) and its lines (NightScheduleEntries). Throws as those do.
TTelescopeNight ComputeTelescopeNight(const TNightTableRequest& request, double tolerancePx,
                                      TMount mount);

// How long a re-adjustment stays due after its instant: the panel says so, and flashes, for
// this long.
inline constexpr std::int64_t kAdjustmentDueSeconds = 120;

// The panel at an instant.
struct TAtTelescope {
  enum class TPhase {
    NoRows,  // the night has no rows (the planet never high enough in the dark)
    Before,  // before the night's first row
    During,  // from the first row to a step after the last
    After,   // from a step after the last row: the night is over
  };
  std::string Clock;  // the site's clock, "22:31:07"

  // During the night: the row in force (the last at or before the instant), the planet's
  // altitude there (one decimal) and the setting in force, as the schedule's line in force
  // writes it (one decimal); without a schedule, the row's best setting.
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
  // turn ("+4.2", the equatorial mount's).
  std::string NextTime;
  std::int64_t SecondsToNext = 0;
  std::string NextSettingDeg;
  std::string NextTurnDeg;

  // The re-adjustment due (Due): its row and its turn, as the next one's.
  std::size_t DueRow = 0;
  std::string DueTurnDeg;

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

// A countdown: "4:05" below an hour, "1:04:05" from an hour; 0 and less read "0:00".
std::string Countdown(std::int64_t seconds);

}  // namespace orvelan
