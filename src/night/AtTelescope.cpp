#include "night/AtTelescope.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cstdio>

#include "model/FormatNumber.h"

namespace orvelan {

TTelescopeNight ComputeTelescopeNight(const TNightTableRequest& request, double tolerancePx,
                                      TMount mount) {
  TTelescopeNight night{request, ComputeNightTable(request), {}, {}};
  if (request.Table.PixelSizeUm) {
    night.Schedule = NightSchedule(request, night.Rows, tolerancePx, mount);
    night.Entries = NightScheduleEntries(request, night.Rows, night.Schedule);
  }
  return night;
}

std::string Countdown(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(seconds, 0);
  const auto hours = static_cast<long long>(seconds / 3600);
  const auto minutes = static_cast<long long>(seconds / 60 % 60);
  const auto rest = static_cast<long long>(seconds % 60);
  std::array<char, 32> text{};
  if (hours > 0)
    std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld", hours, minutes, rest);
  else
    std::snprintf(text.data(), text.size(), "%lld:%02lld", minutes, rest);
  return text.data();
}

TAtTelescope AtTelescope(const TTelescopeNight& night, sky::TUtcSeconds now) {
  const std::vector<TNightTableRow>& rows = night.Rows;
  TAtTelescope at;
  at.Clock = QDateTime::fromSecsSinceEpoch(now, night.Request.Zone)
                 .toString(QStringLiteral("HH:mm:ss"))
                 .toStdString();
  at.Lever = night.Request.Table.AdcPrismDeg.has_value();
  if (rows.empty()) return at;
  // The rows at or before now.
  const auto past = std::upper_bound(rows.begin(), rows.end(), now,
                                     [](sky::TUtcSeconds t, const TNightTableRow& r) {
                                       return t < r.Sky.Utc;
                                     }) - rows.begin();
  // A row stands for its step of the clock; the night ends a step after its last row.
  const sky::TUtcSeconds end = rows.back().Sky.Utc + std::int64_t{night.Request.StepMinutes} * 60;
  at.Phase = past == 0    ? TAtTelescope::TPhase::Before
             : now >= end ? TAtTelescope::TPhase::After
                          : TAtTelescope::TPhase::During;
  const std::vector<TScheduleEntry>& entries = night.Entries;
  // The next adjustment after now.
  const auto next = std::find_if(entries.begin(), entries.end(), [&](const TScheduleEntry& e) {
    return e.Adjusted && rows[e.Row].Sky.Utc > now;
  });
  if (next != entries.end()) {
    const TScheduleLine line = ScheduleLine(night.Request, rows, entries,
                                            static_cast<std::size_t>(next - entries.begin()));
    at.HasNext = true;
    at.NextTime = line.Time;
    at.SecondsToNext = rows[next->Row].Sky.Utc - now;
    at.NextSettingDeg = line.SettingDeg;
    at.NextTurnDeg = line.TurnDeg;
  }
  if (at.Phase != TAtTelescope::TPhase::During) return at;

  at.Row = static_cast<std::size_t>(past - 1);
  const TNightTableRow& row = rows[at.Row];
  at.AltitudeDeg = FormatNumber("0.0", row.Sky.AltitudeDeg);
  at.AtLimit = at.Lever ? row.Row.AdcLimited : row.Row.BestLimited;
  if (const std::optional<double> limit = NightRotationLimit(night.Request, row))
    at.RotationS = FormatNumber(kRotationColumn.Pattern, *limit);
  if (entries.empty()) {  // no schedule: the row's best
    at.Setting = at.Lever ? row.Row.AdcLeverDeg : row.Row.BestAngleDeg;
    at.SettingDeg = FormatNumber("0.0", at.Setting);
    return at;
  }
  // The schedule's line in force: the last at or before the row.
  const auto inForce = std::find_if(entries.rbegin(), entries.rend(),
                                    [&](const TScheduleEntry& e) { return e.Row <= at.Row; });
  const auto index = static_cast<std::size_t>(entries.rend() - inForce - 1);
  const TScheduleLine line = ScheduleLine(night.Request, rows, entries, index);
  at.Setting = inForce->SettingDeg;
  at.SettingDeg = line.SettingDeg;
  if (at.AtLimit) at.LeftPx = FormatNumber("0.00", night.Schedule.ResidualPx[at.Row]);
  // The last adjustment at or before now, due while it is recent.
  const auto made = std::find_if(entries.rbegin(), entries.rend(), [&](const TScheduleEntry& e) {
    return e.Adjusted && e.Row <= at.Row;
  });
  if (made != entries.rend() && now - rows[made->Row].Sky.Utc < kAdjustmentDueSeconds) {
    at.Due = true;
    at.DueRow = made->Row;
    at.DueTurnDeg =
        ScheduleLine(night.Request, rows, entries, static_cast<std::size_t>(entries.rend() - made - 1))
            .TurnDeg;
  }
  return at;
}

}  // namespace orvelan
