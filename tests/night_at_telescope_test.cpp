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
      std::stringstream csv(ScheduleCsv(night.Request, night.Rows, night.Schedule));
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
  const std::vector<TAdjustment>& made = night.Schedule.Adjustments;
  ASSERT_GE(made.size(), 4u);
  const auto utc = [&](std::size_t k) { return night.Rows[made[k].Row].Sky.Utc; };
  const auto entry = [&](std::size_t k) {
    std::size_t i = 0;
    while (night.Entries[i].Row != made[k].Row) ++i;
    return ScheduleLine(night.Request, night.Rows, night.Entries, i);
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
  EXPECT_EQ(Countdown(AtTelescope(night, utc(2) - 125).SecondsToNext), "2:05");
  // The clock: the site's, to the second.
  EXPECT_EQ(AtTelescope(night, utc(2) + 7).Clock,
            QDateTime::fromSecsSinceEpoch(utc(2) + 7, QTimeZone("Asia/Tokyo"))
                .toString(QStringLiteral("HH:mm:ss"))
                .toStdString());
}

TEST(AtTelescope, BeforeAndAfterTheNightAndWithoutASchedule) {
  const TTelescopeNight night = ComputeTelescopeNight(SaturnFromTokyo(2.0), 0.25, TMount::AltAz);
  const sky::TUtcSeconds first = night.Rows.front().Sky.Utc, last = night.Rows.back().Sky.Utc;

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
  const std::size_t middle = noSchedule.Rows.size() / 2;
  const TAtTelescope at = AtTelescope(noSchedule, noSchedule.Rows[middle].Sky.Utc + 30);
  EXPECT_EQ(at.Row, middle);
  EXPECT_EQ(at.Setting, noSchedule.Rows[middle].Row.AdcLeverDeg);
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
  const std::size_t last = night.Rows.size() - 1;
  const TAtTelescope end = AtTelescope(night, night.Rows[last].Sky.Utc);
  EXPECT_TRUE(end.AtLimit);
  EXPECT_EQ(end.LeftPx, FormatNumber("0.00", night.Schedule.ResidualPx[last]));
  EXPECT_EQ(end.AltitudeDeg, FormatNumber("0.0", night.Rows[last].Sky.AltitudeDeg));
  ASSERT_TRUE(end.RotationS.has_value());
  EXPECT_EQ(*end.RotationS,
            FormatNumber(kRotationColumn.Pattern, *NightRotationLimit(request, night.Rows[last])));
  const TAtTelescope start = AtTelescope(night, night.Rows[0].Sky.Utc);
  EXPECT_FALSE(start.AtLimit);
  EXPECT_EQ(start.LeftPx, "");
}

TEST(Countdown, MinutesAndSecondsThenHours) {
  const struct {
    std::int64_t Seconds;
    const char* Text;
  } cases[] = {{-3, "0:00"}, {0, "0:00"},       {5, "0:05"},       {245, "4:05"},
               {3599, "59:59"}, {3600, "1:00:00"}, {3845, "1:04:05"}, {36000, "10:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(Countdown(c.Seconds), c.Text) << c.Seconds;
}

}  // namespace
}  // namespace orvelan
