#include "night/AtTelescope.h"

#include <QDateTime>

#include <algorithm>

#include "model/FormatNumber.h"

namespace orvelan {

TTelescopeNight ComputeTelescopeNight(const TNightTableRequest& request,
                                      std::optional<QTime> start, const TNightPlan& plan,
                                      double tolerancePx, TMount mount) {
  TTelescopeNight night{request, plan.Steps.empty() ? start : std::nullopt, plan,
                        FollowedParts(request, start, plan, tolerancePx, mount), {}};
  if (night.Start && night.Parts.front().Rows.empty())
    night.RowsBeforeStart = RowsSpanText(request, ComputeNightTable(request));
  return night;
}

TTelescopeNight ComputeTelescopeNight(const TNightTableRequest& request, double tolerancePx,
                                      TMount mount) {
  return ComputeTelescopeNight(request, std::nullopt, {}, tolerancePx, mount);
}

TCountdown Countdown(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(seconds, 0);
  return {seconds / 3600, static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

namespace {

// A row stands for its step of the clock: a part ends a step after its last row, or at the end
// of its span where that comes first.
sky::TUtcSeconds PartEnd(const TPlanPart& part) {
  return std::min(part.Rows.back().Sky.Utc + std::int64_t{part.Request.StepMinutes} * 60,
                  part.Span.Until);
}

// The next re-adjustment after now, as the schedule's line writes it.
void ShowNext(const TPlanPart& part, sky::TUtcSeconds now, TAtTelescope& at) {
  const std::vector<TScheduleEntry>& entries = part.Entries;
  const auto next = std::find_if(entries.begin(), entries.end(), [&](const TScheduleEntry& e) {
    return e.Adjusted && part.Rows[e.Row].Sky.Utc > now;
  });
  if (next == entries.end()) return;
  const TScheduleLine line = ScheduleLine(part.Request, part.Rows, entries,
                                          static_cast<std::size_t>(next - entries.begin()));
  at.HasNext = true;
  at.NextTime = line.Time;
  at.SecondsToNext = part.Rows[next->Row].Sky.Utc - now;
  at.NextSettingDeg = line.SettingDeg;
  at.NextTurnDeg = line.TurnDeg;
}

// At the row in force: the setting of the schedule's line in force (the row's best without a
// schedule), what it leaves at the corrector's limit, and the re-adjustment due.
void ShowInForce(const TPlanPart& part, sky::TUtcSeconds now, TAtTelescope& at) {
  const std::vector<TNightTableRow>& rows = part.Rows;
  const std::vector<TScheduleEntry>& entries = part.Entries;
  const TNightTableRow& row = rows[at.Row];
  if (entries.empty()) {
    at.Setting = at.Lever ? row.Row.AdcLeverDeg : row.Row.BestAngleDeg;
    at.SettingDeg = FormatNumber("0.0", at.Setting);
    return;
  }
  // The schedule's line in force: the last at or before the row.
  const auto inForce = std::find_if(entries.rbegin(), entries.rend(),
                                    [&](const TScheduleEntry& e) { return e.Row <= at.Row; });
  const auto lineOf = [&](auto entry) {
    return ScheduleLine(part.Request, rows, entries,
                        static_cast<std::size_t>(entries.rend() - entry - 1));
  };
  at.Setting = inForce->SettingDeg;
  at.SettingDeg = lineOf(inForce).SettingDeg;
  if (at.AtLimit) at.LeftPx = FormatNumber("0.00", part.Schedule.ResidualPx[at.Row]);
  // The last adjustment at or before now, due while it is recent.
  const auto made = std::find_if(entries.rbegin(), entries.rend(), [&](const TScheduleEntry& e) {
    return e.Adjusted && e.Row <= at.Row;
  });
  if (made != entries.rend() && now - rows[made->Row].Sky.Utc < kAdjustmentDueSeconds) {
    at.Due = true;
    at.DueRow = made->Row;
    at.DueTurnDeg = lineOf(made).TurnDeg;
  }
}

TAtTelescope AtPart(const TPlanPart& part, sky::TUtcSeconds now) {
  const std::vector<TNightTableRow>& rows = part.Rows;
  TAtTelescope at;
  at.Clock = QDateTime::fromSecsSinceEpoch(now, part.Request.Zone)
                 .toString(QStringLiteral("HH:mm:ss"))
                 .toStdString();
  at.Lever = part.Request.Table.AdcPrismDeg.has_value();
  at.Body = part.Request.Body;
  if (rows.empty()) return at;
  // The rows at or before now.
  const auto past = std::upper_bound(rows.begin(), rows.end(), now,
                                     [](sky::TUtcSeconds t, const TNightTableRow& r) {
                                       return t < r.Sky.Utc;
                                     }) - rows.begin();
  at.Phase = past == 0             ? TAtTelescope::TPhase::Before
             : now >= PartEnd(part) ? TAtTelescope::TPhase::After
                                    : TAtTelescope::TPhase::During;
  ShowNext(part, now, at);
  if (at.Phase != TAtTelescope::TPhase::During) return at;

  at.Row = static_cast<std::size_t>(past - 1);
  const TNightTableRow& row = rows[at.Row];
  at.AltitudeDeg = FormatNumber("0.0", row.Sky.AltitudeDeg);
  at.AtLimit = at.Lever ? row.Row.AdcLimited : row.Row.BestLimited;
  if (const std::optional<double> limit = NightRotationLimit(part.Request, row))
    at.RotationS = FormatNumber(kRotationColumn.Pattern, *limit);
  ShowInForce(part, now, at);
  return at;
}

}  // namespace

TAtTelescope AtTelescope(const TTelescopeNight& night, sky::TUtcSeconds now) {
  const std::vector<TPlanPart>& parts = night.Parts;
  if (parts.empty()) return AtPart({night.Request, {}, {}, {}, {}}, now);
  // The part in force, or the next to come: the first not over; the last once all are.
  const auto open = std::find_if(parts.begin(), parts.end(), [now](const TPlanPart& part) {
    return part.Rows.empty() || now < PartEnd(part);
  });
  const std::size_t p =
      open == parts.end() ? parts.size() - 1 : static_cast<std::size_t>(open - parts.begin());
  TAtTelescope at = AtPart(parts[p], now);
  at.Part = p;
  at.DuePart = p;
  at.DueChange = at.Due && p > 0 && at.DueRow == 0;
  // The change to a planet: to this part's before it begins, to the next one's past this
  // part's last re-adjustment.
  std::size_t to = p;
  if (at.Phase == TAtTelescope::TPhase::Before && p > 0)
    at.Phase = TAtTelescope::TPhase::Between;
  else if (at.Phase == TAtTelescope::TPhase::During && !at.HasNext && p + 1 < parts.size())
    to = p + 1;
  else
    return at;
  const TPlanPart& next = parts[to];
  at.HasNext = true;
  at.NextChange = true;
  at.NextBody = next.Request.Body;
  at.NextTime = NightClockTime(next.Request, next.Rows.front().Sky.Utc).toStdString();
  at.SecondsToNext = next.Rows.front().Sky.Utc - now;
  at.NextTurnDeg.clear();
  const TNightTableRow& first = next.Rows.front();
  at.NextSettingDeg =
      next.Entries.empty()
          ? FormatNumber("0.0", at.Lever ? first.Row.AdcLeverDeg : first.Row.BestAngleDeg)
          : ScheduleLine(next.Request, next.Rows, next.Entries, 0).SettingDeg;
  return at;
}

}  // namespace orvelan
