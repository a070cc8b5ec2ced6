// A night plan: its checks on the clock, each planet's rows and schedule within its span, the
// change of planet, and a plan of one planet over the whole night as the night itself.
#include <gtest/gtest.h>

#include <QTimeZone>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/FormatNumber.h"
#include "night/NightPlan.h"

namespace orvelan {
namespace {

using sky::TBody;
using TKind = TPlanProblem::TKind;

TNightTableRequest Tokyo() {
  TNightTableRequest r;
  r.Site = {35.68, 139.77, 40};
  r.Date = QDate(2026, 12, 12);
  r.Zone = QTimeZone("Asia/Tokyo");
  r.Table.PixelSizeUm = 2.9;
  r.Table.AdcPrismDeg = 2.0;
  r.Table.AdcPositionMm = 100;
  return r;
}

TPlanStep Step(TBody body, int fromH, int fromM, int untilH, int untilM) {
  return {body, QTime(fromH, fromM), QTime(untilH, untilM)};
}

TEST(NightPlan, SpansRunForwardInOrderWithoutOverlapping) {
  const struct {
    const char* Name;
    TNightPlan Plan;
    std::optional<TPlanProblem> Problem;
  } cases[] = {
      {"empty plan", {}, std::nullopt},
      {"two apart",
       {{Step(TBody::Saturn, 17, 0, 20, 0), Step(TBody::Jupiter, 22, 0, 4, 0)}},
       std::nullopt},
      {"one ends where the next begins",
       {{Step(TBody::Saturn, 17, 0, 22, 0), Step(TBody::Jupiter, 22, 0, 4, 0)}},
       std::nullopt},
      {"across midnight then the morning",
       {{Step(TBody::Jupiter, 23, 0, 1, 0), Step(TBody::Mars, 1, 0, 5, 30)}},
       std::nullopt},
      {"backwards", {{Step(TBody::Saturn, 4, 0, 22, 0)}}, TPlanProblem{TKind::Empty, 0, 0}},
      {"no length", {{Step(TBody::Saturn, 20, 0, 20, 0)}}, TPlanProblem{TKind::Empty, 0, 0}},
      {"overlap",
       {{Step(TBody::Saturn, 17, 0, 22, 10), Step(TBody::Jupiter, 22, 0, 4, 0)}},
       TPlanProblem{TKind::Overlap, 1, 0}},
      {"overlap after midnight",
       {{Step(TBody::Saturn, 17, 0, 18, 0), Step(TBody::Jupiter, 22, 0, 2, 0),
         Step(TBody::Mars, 1, 0, 5, 0)}},
       TPlanProblem{TKind::Overlap, 2, 1}},
      {"out of order",
       {{Step(TBody::Jupiter, 22, 0, 4, 0), Step(TBody::Saturn, 17, 0, 20, 0)}},
       TPlanProblem{TKind::Order, 1, 0}},
      {"second empty",
       {{Step(TBody::Saturn, 17, 0, 20, 0), Step(TBody::Jupiter, 1, 0, 23, 0)}},
       TPlanProblem{TKind::Empty, 1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlanProblem(Tokyo(), c.Plan), c.Problem) << c.Name;
    if (c.Problem) {
      try {
        PlanParts(Tokyo(), c.Plan);
        ADD_FAILURE() << c.Name << ": not refused";
      } catch (const TPlanError& e) {
        EXPECT_EQ(e.Problem, *c.Problem) << c.Name;
      }
    }
  }
}

// Each part is its planet's night within its span, with its own schedule from the setting at
// its start; the whole is the parts one after the other, with a change of planet between them.
TEST(NightPlan, EachPlanetIsScheduledWithinItsSpanAndTheChangeIsALine) {
  const TNightPlan plan{{Step(TBody::Saturn, 17, 0, 20, 0), Step(TBody::Jupiter, 22, 0, 4, 0)}};
  for (const TMount mount : {TMount::AltAz, TMount::Equatorial}) {
    const std::vector<TPlanPart> parts = PlanSchedule(Tokyo(), plan, 0.25, mount);
    ASSERT_EQ(parts.size(), 2u);
    std::size_t rowCount = 0;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const TPlanPart& part = parts[p];
      TNightTableRequest own = Tokyo();
      own.Body = plan.Steps[p].Body;
      EXPECT_EQ(part.Request.Body, own.Body);
      const TNightSpan span = *ClockSpan(own, plan.Steps[p].From, plan.Steps[p].Until);
      EXPECT_EQ(part.Span, span);
      EXPECT_EQ(part.Rows, RowsInSpan(own, ComputeNightTable(own), span));
      EXPECT_EQ(part.Schedule, NightSchedule(own, part.Rows, 0.25, mount));
      EXPECT_EQ(part.Schedule.Adjustments.front().SettingDeg, part.Rows.front().Row.AdcLeverDeg);
      rowCount += part.Rows.size();
    }
    // Jupiter is up at 22:00: its schedule begins there.
    EXPECT_EQ(parts[1].Rows.front().Sky.Utc, parts[1].Span.From);

    const std::vector<TNightTableRow> rows = PlanRows(parts);
    ASSERT_EQ(rows.size(), rowCount);
    EXPECT_EQ(rows[parts[0].Rows.size()], parts[1].Rows.front());
    const TSchedule whole = PlanScheduleOfRows(parts);
    ASSERT_EQ(whole.ResidualPx.size(), rows.size());
    ASSERT_EQ(whole.Adjustments.size(),
              parts[0].Schedule.Adjustments.size() + parts[1].Schedule.Adjustments.size());
    const TAdjustment& jupiterFirst = whole.Adjustments[parts[0].Schedule.Adjustments.size()];
    EXPECT_EQ(jupiterFirst.Row, parts[0].Rows.size());
    EXPECT_EQ(jupiterFirst.SettingDeg, parts[1].Schedule.Adjustments.front().SettingDeg);
    EXPECT_EQ(whole.ResidualPx.back(), parts[1].Schedule.ResidualPx.back());

    const std::vector<TPlanLine> lines = PlanLines(parts);
    ASSERT_EQ(lines.size(), parts[0].Entries.size() + 1 + parts[1].Entries.size());
    EXPECT_EQ(lines[0], (TPlanLine{0, 0}));
    EXPECT_EQ(lines[parts[0].Entries.size()], (TPlanLine{1, std::nullopt}));
    EXPECT_EQ(lines.back(), (TPlanLine{1, parts[1].Entries.size() - 1}));
  }
}

// A plan's rows written out as the planner saves them (with the night's request, whose planet is
// the first one's): every figure of a row is its own planet's, the rotation budget included
// (Jupiter turns in 9 h 55 min, Saturn in 10 h 33 min).
TEST(NightPlan, EachRowKeepsItsOwnPlanetsFiguresInTheFile) {
  TNightTableRequest request = Tokyo();
  request.Body = TBody::Saturn;
  const TNightPlan plan{{Step(TBody::Saturn, 17, 0, 20, 0), Step(TBody::Jupiter, 22, 0, 4, 0)}};
  const std::vector<TPlanPart> parts = PlanParts(request, plan);
  ASSERT_EQ(parts.size(), 2u);
  std::vector<std::string> lines;
  std::stringstream csv(NightCsv(request, PlanRows(parts)));
  for (std::string line; std::getline(csv, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1 + parts[0].Rows.size() + parts[1].Rows.size());
  ASSERT_EQ(lines[0].substr(lines[0].rfind(',') + 1), "rotation_limit_s");
  std::size_t line = 1;
  for (const TPlanPart& part : parts) {
    TNightTableRequest own = request;
    own.Body = part.Request.Body;
    for (const TNightTableRow& row : part.Rows) {
      const std::string field = lines[line].substr(lines[line].rfind(',') + 1);
      EXPECT_EQ(field, FormatShortest(*NightRotationLimit(own, row))) << lines[line];
      ++line;
    }
  }
}

// One planet over the whole night is the night: the same rows and the same schedule.
TEST(NightPlan, OnePlanetOverTheWholeNightIsTheNight) {
  TNightTableRequest request = Tokyo();
  request.Body = TBody::Saturn;
  const std::vector<TNightTableRow> night = ComputeNightTable(request);
  const TNightPlan plan{{{TBody::Saturn, QTime(12, 0), QTime(11, 59)}}};
  const std::vector<TPlanPart> parts = PlanSchedule(request, plan, 0.5, TMount::AltAz);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(PlanRows(parts), night);
  EXPECT_EQ(PlanScheduleOfRows(parts), NightSchedule(request, night, 0.5, TMount::AltAz));
  EXPECT_EQ(PlanLines(parts).size(), parts[0].Entries.size());
}

TEST(NightPlan, ReadsBackAsTheTextItIsKeptIn) {
  const TNightPlan plan{{Step(TBody::Saturn, 17, 0, 20, 0), Step(TBody::Jupiter, 22, 0, 4, 5)}};
  EXPECT_EQ(PlanText(plan), "saturn 17:00-20:00, jupiter 22:00-04:05");
  EXPECT_EQ(ParsedPlan(QString::fromStdString(PlanText(plan))), plan);
  EXPECT_EQ(ParsedPlan(QStringLiteral(" Saturn  17:00-20:00 ,jupiter 22:00-4:05")), plan);
  EXPECT_EQ(ParsedPlan(QString()), TNightPlan{});
  for (const char* bad : {"pluto 17:00-20:00", "saturn 17:00", "saturn 17:00-24:00",
                          "saturn 17:00-20:00,", "saturn17:00-20:00", "saturn 17:00 - 20:00"}) {
    EXPECT_FALSE(ParsedPlan(QString::fromLatin1(bad)).has_value()) << bad;
  }
}

// A span after its planet has set keeps no rows: the plan is refused there.
TEST(NightPlan, ASpanOutsideItsPlanetsRowsIsRefused) {
  const TNightPlan plan{{Step(TBody::Saturn, 17, 0, 20, 0), Step(TBody::Saturn, 3, 0, 5, 0)}};
  try {
    PlanParts(Tokyo(), plan);
    ADD_FAILURE() << "not refused";
  } catch (const TPlanError& e) {
    EXPECT_EQ(e.Problem, (TPlanProblem{TKind::NoRows, 1, 1}));
    EXPECT_STREQ(e.what(), "night plan: step 2 keeps none of the night's rows");
  }
}

}  // namespace
}  // namespace orvelan
