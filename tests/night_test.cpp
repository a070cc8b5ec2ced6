// The night as rows: the span of an evening in local time, which instants become rows, the
// columns of the file, and the figures of each row against the sky and the altitude table.
#include <gtest/gtest.h>

#include <QDate>
#include <QTimeZone>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/Atmosphere.h"
#include "model/FormatNumber.h"
#include "night/NightTable.h"
#include "sky/Sky.h"
#include "sky/SkyError.h"

namespace orvelan {
namespace {

TNightTableRequest Tokyo(sky::TBody body, QDate date) {
  TNightTableRequest r;
  r.Body = body;
  r.Site = {35.68, 139.77, 40};
  r.Date = date;
  r.Zone = QTimeZone("Asia/Tokyo");
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(NightSpan, RunsFromLocalNoonToTheNextLocalNoonAcrossAClockChange) {
  const struct {
    const char* zone;
    QDate date;
    int hours;
  } cases[] = {
      {"Asia/Tokyo", QDate(2026, 12, 12), 24},
      {"Europe/Paris", QDate(2026, 3, 28), 23},   // clocks go forward that night
      {"Europe/Paris", QDate(2026, 10, 24), 25},  // and back
      // The evening before a day the clocks skipped runs to the noon after it: 24 real hours.
      {"Pacific/Apia", QDate(2011, 12, 29), 24},
      {"Pacific/Kiritimati", QDate(1994, 12, 30), 24},
  };
  for (const auto& c : cases) {
    const QTimeZone zone(c.zone);
    const auto [start, end] = NightSpan(c.date, zone);
    EXPECT_EQ(end - start, c.hours * 3600) << c.zone;
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(start, zone).time(), QTime(12, 0)) << c.zone;
  }
}

TEST(NightSpan, RefusesADayTheClocksSkipped) {
  for (const auto& [zone, date] : {std::pair("Pacific/Apia", QDate(2011, 12, 30)),
                                   std::pair("Pacific/Kiritimati", QDate(1994, 12, 31))}) {
    EXPECT_THROW(NightSpan(date, QTimeZone(zone)), sky::TSkyError) << zone;
    TNightTableRequest request = Tokyo(sky::TBody::Jupiter, date);
    request.Zone = QTimeZone(zone);
    EXPECT_THROW(ComputeNightTable(request), sky::TSkyError) << zone;
  }
}

TEST(NightTable, RowsAreTheDarkInstantsWithThePlanetHighEnoughOnTheStep) {
  TNightTableRequest request = Tokyo(sky::TBody::Saturn, QDate(2026, 12, 12));
  request.StepMinutes = 15;
  const auto [start, end] = NightSpan(request.Date, request.Zone);
  const std::vector<TNightTableRow> rows = ComputeNightTable(request);
  ASSERT_GT(rows.size(), 10u);
  for (const TNightTableRow& row : rows) {
    EXPECT_GE(row.Sky.Utc, start);
    EXPECT_LT(row.Sky.Utc, end);
    EXPECT_EQ((row.Sky.Utc - start) % (15 * 60), 0);
    EXPECT_LT(row.Sky.SunAltitudeDeg, -0.833);
    EXPECT_GE(row.Sky.AltitudeDeg, 5.0);
    EXPECT_EQ(row.Row.Altitude, row.Sky.AltitudeDeg);
  }
  // All day keeps the daytime rows too, and more of them.
  request.AllDay = true;
  const std::vector<TNightTableRow> allDay = ComputeNightTable(request);
  EXPECT_GT(allDay.size(), rows.size());
  EXPECT_GT(allDay.front().Sky.SunAltitudeDeg, 0);
}

// Each row is the sky's place at its instant and the altitude table's row there, traced at
// the site's height with refraction for the green filter.
TEST(NightTable, EachRowIsTheSkysPlaceAndTheTablesRowThere) {
  TNightTableRequest request = Tokyo(sky::TBody::Jupiter, QDate(2026, 12, 12));
  request.Site.HeightM = 1234.6;
  request.Table.Settings.WavelengthG = 530;
  request.Table.AdcPrismDeg = 2.0;
  const std::vector<TNightTableRow> rows = ComputeNightTable(request);
  ASSERT_FALSE(rows.empty());
  sky::TAir air;
  air.WavelengthNm = 530;
  TTableRequest table = request.Table;
  table.Settings.Elevation = 1235;
  for (const std::size_t i : {std::size_t{0}, rows.size() / 2, rows.size() - 1}) {
    const TNightTableRow& row = rows[i];
    const sky::TSkyPosition place =
        sky::ComputeSkyPosition(sky::TBody::Jupiter, request.Site, air, row.Sky.Utc);
    EXPECT_NEAR(row.Sky.AltitudeDeg, place.AltitudeDeg, 1e-5);
    EXPECT_NEAR(row.Sky.ParallacticDeg, place.ParallacticDeg, 1e-4);
    const double a = row.Sky.AltitudeDeg;
    EXPECT_EQ(row.Row, ComputeAltitudeRow(table, a, ComputeAtmosphereAt(table.Settings, a)));
  }
}

TEST(ModelElevation, IsTheHeightInWholeMetresAndNoneBelowTheSea) {
  EXPECT_EQ(ModelElevation(1234.6), 1235);
  EXPECT_EQ(ModelElevation(-430), 0);
  EXPECT_EQ(ModelElevation(10000), 10000);
}

TEST(NightCsv, HasTheSkysColumnsThenTheTablesWithTimesInUtcAndOnTheLocalClock) {
  TNightTableRequest request = Tokyo(sky::TBody::Jupiter, QDate(2026, 12, 12));
  request.StepMinutes = 60;
  request.Table.PixelSizeUm = 3.75;
  const std::vector<TNightTableRow> rows = ComputeNightTable(request);
  const std::vector<std::string> csv = Lines(NightCsv(request, rows));
  ASSERT_EQ(csv.size(), rows.size() + 1);
  EXPECT_EQ(csv[0],
            "time_utc,time_local,sun_altitude_deg,planet_azimuth_deg,parallactic_angle_deg,"
            "planet_diameter_arcsec,altitude_deg,true_altitude_deg,lift_arcmin,bg_arcsec,"
            "gr_arcsec,focal_gr_um,focal_bg_um,residual_gr_um,residual_bg_um,"
            "residual_gr_arcsec,residual_bg_arcsec,best_angle_deg,best_residual_gr_um,"
            "best_residual_bg_um,residual_gr_px,residual_bg_px,best_residual_gr_px,"
            "best_residual_bg_px");
  EXPECT_EQ(csv[1].substr(0, 47), "2026-12-12T13:00:00Z,2026-12-12T22:00:00+09:00,");
  const std::vector<std::string> text = Lines(NightText(request, rows));
  ASSERT_EQ(text.size(), rows.size() + 1);
  EXPECT_NE(text[1].find("13:00       22:00"), std::string::npos) << text[1];
}

// The schedule's file: one line per adjustment, at the adjustment's row, with its setting.
TEST(ScheduleCsv, OneLinePerAdjustmentAtItsRow) {
  TNightTableRequest request = Tokyo(sky::TBody::Saturn, QDate(2026, 12, 12));
  request.StepMinutes = 5;
  request.Table.PixelSizeUm = 2.9;
  request.Table.AdcPrismDeg = 2.0;
  const std::vector<TNightTableRow> rows = ComputeNightTable(request);
  EXPECT_THROW(NightSchedule(Tokyo(sky::TBody::Saturn, request.Date), rows, 0.5, TMount::AltAz),
               std::invalid_argument);  // no pixel size
  for (const TMount mount : {TMount::AltAz, TMount::Equatorial}) {
    const TSchedule schedule = NightSchedule(request, rows, 0.5, mount);
    ASSERT_GE(schedule.Adjustments.size(), 2u);
    const std::vector<std::string> csv = Lines(ScheduleCsv(request, rows, schedule));
    ASSERT_EQ(csv.size(), schedule.Adjustments.size() + 1);
    EXPECT_EQ(csv[0],
              "time_utc,time_local,altitude_deg,parallactic_angle_deg,setting_deg,turn_deg,"
              "worst_residual_px");
    const TAdjustment& second = schedule.Adjustments[1];
    EXPECT_EQ(second.SettingDeg, rows[second.Row].Row.AdcLeverDeg);
    EXPECT_NE(csv[2].find("," + FormatShortest(second.SettingDeg) + ","), std::string::npos);
    const std::vector<std::string> text = Lines(ScheduleText(request, rows, schedule));
    EXPECT_NE(text[1].find("set lever " + FormatNumber("0.0", second.SettingDeg) + "°, turn "),
              std::string::npos)
        << text[1];
  }
}

TEST(WhyNoRows, SaysWhetherTheSunOrTheHorizonStoodInTheWay) {
  TNightTableRequest midnightSun = Tokyo(sky::TBody::Saturn, QDate(2026, 6, 21));
  midnightSun.Site = {78.2, 15.6, 0};
  midnightSun.Zone = QTimeZone("Europe/Oslo");
  EXPECT_TRUE(ComputeNightTable(midnightSun).empty());
  EXPECT_NE(WhyNoRows(midnightSun).find("only while the Sun is up"), std::string::npos);

  TNightTableRequest low = Tokyo(sky::TBody::Saturn, QDate(2026, 12, 12));
  low.Site = {-89.9, 0, 0};  // Saturn north of the equator never climbs above a pole's horizon
  low.Zone = QTimeZone("UTC");
  low.AllDay = true;
  EXPECT_TRUE(ComputeNightTable(low).empty());
  EXPECT_NE(WhyNoRows(low).find("does not rise 5 degrees"), std::string::npos);
}

}  // namespace
}  // namespace orvelan
