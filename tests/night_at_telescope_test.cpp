// The panel at the telescope at chosen instants: the setting it shows is the schedule's line in
// force, as orvelan-table's schedule file writes it; the countdown, the due state, the phases of
// the night, the corrector's limit and the rotation budget.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <sstream>
#include <string>
#include <vector>

#include "model/FormatNumber.h"
#include "night/AtTelescope.h"
#include "night_test_support.h"

namespace orvelan {
namespace {

using testing_support::SaturnFromTokyo;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

sky::TUtcSeconds Utc(const std::string& iso) {
  return QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate).toSecsSinceEpoch();
}

// At every line of the schedule's file and a minute after it, and just before the next line,
// the panel shows the setting_deg of the line in force, rounded as the schedule's text rounds.
TEST(AtTelescope, ShowsTheSettingOfTheScheduleFilesLineInForce) {
  for (const std::optional<double> prism : {std::optional<double>(2.0), std::optional<double>()}) {
    for (const TMount mount : {TMount::AltAz, TMount::Equatorial}) {
      const TTelescopeNight night = ComputeTelescopeNight(SaturnFromTokyo(prism), 0.25, mount);
      const TPlanPart& whole = night.Parts.front();
      std::stringstream csv(ScheduleCsv(night.Request, whole.Rows, whole.Schedule));
      std::string line;
      std::getline(csv, line);  // the header
      std::vector<std::pair<sky::TUtcSeconds, double>> lines;
      while (std::getline(csv, line)) {
        const std::vector<std::string> f = Fields(line);
        lines.emplace_back(Utc(f[0]), std::stod(f[4]));
      }
      ASSERT_GT(lines.size(), 3u);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto [utc, setting] = lines[i];
        std::vector<sky::TUtcSeconds> instants{utc, utc + 60};
        if (i + 1 < lines.size()) instants.push_back(lines[i + 1].first - 1);
        for (const sky::TUtcSeconds now : instants) {
          const TAtTelescope at = AtTelescope(night, now);
          ASSERT_EQ(at.Phase, TAtTelescope::TPhase::During) << now;
          EXPECT_EQ(at.Setting, setting) << line << " at " << now;
          EXPECT_EQ(at.SettingDeg, FormatNumber("0.0", setting)) << now;
          EXPECT_EQ(at.Lever, prism.has_value());
        }
      }
    }
  }
}

// Around the second and third re-adjustments: the countdown to the next, its setting and turn
// as the schedule's line writes them, and the due state for two minutes after each.
TEST(AtTelescope, CountsDownToTheNextAdjustmentAndSaysWhenItIsDue) {
  const TTelescopeNight night =
      ComputeTelescopeNight(SaturnFromTokyo(2.0), 0.25, TMount::Equatorial);
  const TPlanPart& whole = night.Parts.front();
  const std::vector<TAdjustment>& made = whole.Schedule.Adjustments;
  ASSERT_GE(made.size(), 4u);
  const auto utc = [&](std::size_t k) { return whole.Rows[made[k].Row].Sky.Utc; };
  const auto entry = [&](std::size_t k) {
    std::size_t i = 0;
    while (whole.Entries[i].Row != made[k].Row) ++i;
    return ScheduleLine(night.Request, whole.Rows, whole.Entries, i);
  };
  const struct {
    sky::TUtcSeconds Now;
    std::size_t Next;  // the adjustment counted down to
    bool Due;
    std::size_t DueOf;  // the adjustment due
  } cases[] = {
      {utc(2) - 125, 2, false, 0},
      {utc(2) - 1, 2, false, 0},
      {utc(2), 3, true, 2},
      {utc(2) + kAdjustmentDueSeconds - 1, 3, true, 2},
      {utc(2) + kAdjustmentDueSeconds, 3, false, 0},
  };
  ASSERT_GT(utc(2) - 125, utc(1) + kAdjustmentDueSeconds);
  for (const auto& c : cases) {
    const TAtTelescope at = AtTelescope(night, c.Now);
    const TScheduleLine next = entry(c.Next);
    ASSERT_TRUE(at.HasNext) << c.Now;
    EXPECT_EQ(at.SecondsToNext, utc(c.Next) - c.Now);
    EXPECT_EQ(at.NextTime, next.Time);
    EXPECT_EQ(at.NextSettingDeg, next.SettingDeg);
    EXPECT_EQ(at.NextTurnDeg, next.TurnDeg);
    EXPECT_EQ(at.Due, c.Due) << c.Now - utc(2);
    if (c.Due) {
      EXPECT_EQ(at.DueRow, made[c.DueOf].Row);
      EXPECT_EQ(at.SettingDeg, entry(c.DueOf).SettingDeg);
      EXPECT_EQ(at.DueTurnDeg, entry(c.DueOf).TurnDeg);
    }
  }
  EXPECT_EQ(AtTelescope(night, utc(2) - 125).SecondsToNext, 125);
  // The clock: the site's, to the second.
  EXPECT_EQ(AtTelescope(night, utc(2) + 7).Clock,
            QDateTime::fromSecsSinceEpoch(utc(2) + 7, QTimeZone("Asia/Tokyo"))
                .toString(QStringLiteral("HH:mm:ss"))
                .toStdString());
}

TEST(AtTelescope, BeforeAndAfterTheNightAndWithoutASchedule) {
  const TTelescopeNight night = ComputeTelescopeNight(SaturnFromTokyo(2.0), 0.25, TMount::AltAz);
  const sky::TUtcSeconds first = night.Parts[0].Rows.front().Sky.Utc;
  const sky::TUtcSeconds last = night.Parts[0].Rows.back().Sky.Utc;

  const TAtTelescope before = AtTelescope(night, first - 3600);
  EXPECT_EQ(before.Phase, TAtTelescope::TPhase::Before);
  EXPECT_TRUE(before.HasNext);  // the first setting, at the first row
  EXPECT_EQ(before.SecondsToNext, 3600);
  EXPECT_FALSE(before.Due);

  const sky::TUtcSeconds step = std::int64_t{night.Request.StepMinutes} * 60;
  EXPECT_EQ(AtTelescope(night, last + step - 1).Phase, TAtTelescope::TPhase::During);
  const TAtTelescope after = AtTelescope(night, last + step);
  EXPECT_EQ(after.Phase, TAtTelescope::TPhase::After);
  EXPECT_FALSE(after.HasNext);

  // Without a pixel size there is no schedule: the row's best lever, and no next.
  TNightTableRequest plain = SaturnFromTokyo(2.0);
  plain.Table.PixelSizeUm.reset();
  const TTelescopeNight noSchedule = ComputeTelescopeNight(plain, 0.25, TMount::AltAz);
  const std::vector<TNightTableRow>& rows = noSchedule.Parts.front().Rows;
  const std::size_t middle = rows.size() / 2;
  const TAtTelescope at = AtTelescope(noSchedule, rows[middle].Sky.Utc + 30);
  EXPECT_EQ(at.Row, middle);
  EXPECT_EQ(at.Setting, rows[middle].Row.AdcLeverDeg);
  EXPECT_FALSE(at.HasNext);
  EXPECT_FALSE(at.Due);
  EXPECT_FALSE(at.RotationS.has_value());

  TNightTableRequest low = SaturnFromTokyo(2.0);
  low.Site = {-89.9, 0, 0};  // Saturn never climbs above a pole's horizon
  EXPECT_EQ(AtTelescope(ComputeTelescopeNight(low, 0.25, TMount::AltAz), first).Phase,
            TAtTelescope::TPhase::NoRows);
}

// Prisms 50 mm from the sensor run out as Saturn sinks: at the last row the panel says so, with
// what the schedule leaves there; the rotation budget is the night's rotation_limit_s.
TEST(AtTelescope, SaysTheCorrectorsLimitAndTheRotationBudget) {
  TNightTableRequest request = SaturnFromTokyo(2.0);
  request.Table.AdcPositionMm = 50;
  const TTelescopeNight night = ComputeTelescopeNight(request, 0.5, TMount::AltAz);
  const TPlanPart& whole = night.Parts.front();
  const std::size_t last = whole.Rows.size() - 1;
  const TAtTelescope end = AtTelescope(night, whole.Rows[last].Sky.Utc);
  EXPECT_TRUE(end.AtLimit);
  EXPECT_EQ(end.LeftPx, FormatNumber("0.00", whole.Schedule.ResidualPx[last]));
  EXPECT_EQ(end.AltitudeDeg, FormatNumber("0.0", whole.Rows[last].Sky.AltitudeDeg));
  ASSERT_TRUE(end.RotationS.has_value());
  EXPECT_EQ(*end.RotationS,
            FormatNumber(kRotationColumn.Pattern, *NightRotationLimit(request, whole.Rows[last])));
  const TAtTelescope start = AtTelescope(night, whole.Rows[0].Sky.Utc);
  EXPECT_FALSE(start.AtLimit);
  EXPECT_EQ(start.LeftPx, "");
}

// Saturn from 17:00 to 19:55 (off the rows' step: its last row's step is cut short), then
// Jupiter from 22:00 to 04:00: the planet in force and its setting, the change to Jupiter
// counted down from Saturn's last re-adjustment and between the two, and due at Jupiter's first
// row with its first setting.
TEST(AtTelescope, FollowsANightPlanAndSaysWhenToChangePlanet) {
  using sky::TBody;
  using TPhase = TAtTelescope::TPhase;
  const TNightTableRequest request = SaturnFromTokyo(2.0);
  const TNightPlan plan{{{TBody::Saturn, QTime(17, 0), QTime(19, 55)},
                         {TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}};
  const TTelescopeNight night =
      ComputeTelescopeNight(request, QTime(18, 30), plan, 0.25, TMount::AltAz);
  EXPECT_FALSE(night.Start.has_value());  // the plan's spans say when each planet starts
  const std::vector<TPlanPart> planned = PlanSchedule(request, plan, 0.25, TMount::AltAz);
  ASSERT_EQ(night.Parts.size(), 2u);
  EXPECT_EQ(PlanRows(night.Parts), PlanRows(planned));
  EXPECT_EQ(PlanScheduleOfRows(night.Parts), PlanScheduleOfRows(planned));

  const TPlanPart& saturn = night.Parts[0];
  const TPlanPart& jupiter = night.Parts[1];
  const sky::TUtcSeconds lastSaturn = saturn.Rows[saturn.Schedule.Adjustments.back().Row].Sky.Utc;
  const sky::TUtcSeconds jupiterFirst = jupiter.Rows.front().Sky.Utc;
  const sky::TUtcSeconds jupiterSecond = jupiter.Rows[jupiter.Schedule.Adjustments[1].Row].Sky.Utc;
  const TScheduleLine firstLine = ScheduleLine(jupiter.Request, jupiter.Rows, jupiter.Entries, 0);
  ASSERT_LT(lastSaturn + kAdjustmentDueSeconds, saturn.Span.Until);
  const struct {
    const char* Name;
    sky::TUtcSeconds Now;
    TPhase Phase;
    std::size_t Part;
    bool NextChange;
    bool Due;
    bool DueChange;
  } cases[] = {
      {"Saturn's first row", saturn.Rows.front().Sky.Utc, TPhase::During, 0, false, true, false},
      {"past Saturn's last re-adjustment", lastSaturn + kAdjustmentDueSeconds, TPhase::During, 0,
       true, false, false},
      {"Saturn's last second", saturn.Span.Until - 1, TPhase::During, 0, true, false, false},
      {"Saturn's span over", saturn.Span.Until, TPhase::Between, 1, true, false, false},
      {"Jupiter's first row", jupiterFirst + 30, TPhase::During, 1, false, true, true},
      {"Jupiter's second re-adjustment", jupiterSecond + 30, TPhase::During, 1, false, true, false},
      {"Jupiter's span over", jupiter.Span.Until, TPhase::After, 1, false, false, false},
  };
  for (const auto& c : cases) {
    const TAtTelescope at = AtTelescope(night, c.Now);
    EXPECT_EQ(at.Phase, c.Phase) << c.Name;
    EXPECT_EQ(at.Part, c.Part) << c.Name;
    EXPECT_EQ(at.Body, night.Parts[c.Part].Request.Body) << c.Name;
    EXPECT_EQ(at.NextChange, c.NextChange) << c.Name;
    EXPECT_EQ(at.Due, c.Due) << c.Name;
    EXPECT_EQ(at.DueChange, c.DueChange) << c.Name;
    if (c.NextChange) {  // to Jupiter, at its first row, with its first setting and no turn
      EXPECT_TRUE(at.HasNext) << c.Name;
      EXPECT_EQ(at.NextBody, TBody::Jupiter) << c.Name;
      EXPECT_EQ(at.NextTime, "22:00") << c.Name;
      EXPECT_EQ(at.SecondsToNext, jupiterFirst - c.Now) << c.Name;
      EXPECT_EQ(at.NextSettingDeg, firstLine.SettingDeg) << c.Name;
      EXPECT_EQ(at.NextTurnDeg, "") << c.Name;
    }
    if (c.DueChange) {
      EXPECT_EQ(at.DuePart, 1u);
      EXPECT_EQ(at.DueRow, 0u);
      EXPECT_EQ(at.SettingDeg, firstLine.SettingDeg);
    }
  }
}

// From a start on the site's clock: the night's rows from there, the first setting made there;
// a start after the night's rows leaves none, and says where they were.
TEST(AtTelescope, FollowsTheNightFromItsStart) {
  const TNightTableRequest request = SaturnFromTokyo(2.0);
  const std::vector<TNightTableRow> whole = ComputeNightTable(request);
  const TTelescopeNight night =
      ComputeTelescopeNight(request, QTime(19, 5), {}, 0.25, TMount::AltAz);
  ASSERT_EQ(night.Parts.size(), 1u);
  const TPlanPart& part = night.Parts.front();
  const TNightSpan span = *ClockSpan(request, QTime(19, 5), std::nullopt);
  EXPECT_EQ(part.Rows, RowsInSpan(request, whole, span));
  ASSERT_EQ(part.Rows.front().Sky.Utc, span.From);
  EXPECT_EQ(part.Schedule, NightSchedule(request, part.Rows, 0.25, TMount::AltAz));

  const TAtTelescope before = AtTelescope(night, span.From - 600);
  EXPECT_EQ(before.Phase, TAtTelescope::TPhase::Before);
  EXPECT_EQ(before.SecondsToNext, 600);
  const TAtTelescope started = AtTelescope(night, span.From + 30);
  EXPECT_TRUE(started.Due);
  EXPECT_EQ(started.Setting, part.Schedule.Adjustments.front().SettingDeg);
  EXPECT_EQ(started.Setting, part.Rows.front().Row.AdcLeverDeg);

  const TTelescopeNight late =
      ComputeTelescopeNight(request, QTime(11, 0), {}, 0.25, TMount::AltAz);
  EXPECT_TRUE(late.Parts.front().Rows.empty());
  EXPECT_EQ(AtTelescope(late, span.From).Phase, TAtTelescope::TPhase::NoRows);
  EXPECT_EQ(late.RowsBeforeStart, RowsSpanText(request, whole));
  EXPECT_NE(late.RowsBeforeStart, "");
  EXPECT_EQ(night.RowsBeforeStart, "");
}

TEST(Countdown, MinutesAndSecondsThenHours) {
  const struct {
    std::int64_t Seconds;
    TCountdown Left;
  } cases[] = {{-3, {0, 0, 0}},      {0, {0, 0, 0}},      {5, {0, 0, 5}},
               {245, {0, 4, 5}},     {3599, {0, 59, 59}}, {3600, {1, 0, 0}},
               {3845, {1, 4, 5}},    {36000, {10, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(Countdown(c.Seconds), c.Left) << c.Seconds;
}

}  // namespace
}  // namespace orvelan
