// The night as rows: the span of an evening in local time, which instants become rows, the
// columns of the file, and the figures of each row against the sky and the altitude table.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "model/Atmosphere.h"
#include "model/FormatNumber.h"
#include "model/Prism.h"
#include "model/Rotation.h"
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

// The night is the Sun's at the site: from the longitude's mean solar noon (on the nearest
// whole hour of UTC) to the next day's, 24 hours whatever the clocks do, and whichever zone
// labels it.
TEST(NightSpan, RunsFromTheSunsNoonAtTheSiteToTheNext) {
  const struct {
    const char* zone;
    QDate date;
    double longitude;
    const char* startUtc;
  } cases[] = {
      {"Asia/Tokyo", QDate(2026, 12, 12), 139.77, "2026-12-12T03:00:00Z"},  // 12:00 in Tokyo
      {"UTC", QDate(2026, 12, 12), 139.77, "2026-12-12T03:00:00Z"},
      {"America/New_York", QDate(2026, 12, 12), 139.77, "2026-12-12T03:00:00Z"},
      {"Europe/Paris", QDate(2026, 3, 28), 2.35, "2026-03-28T12:00:00Z"},  // clocks go forward
      {"Europe/Paris", QDate(2026, 10, 24), 2.35, "2026-10-24T12:00:00Z"},  // and back
      {"Pacific/Apia", QDate(2011, 12, 29), -171.76, "2011-12-29T23:00:00Z"},  // before a skip
      {"Pacific/Kiritimati", QDate(1994, 12, 30), -157.4, "1994-12-30T22:00:00Z"},
  };
  for (const auto& c : cases) {
    const QTimeZone zone(c.zone);
    const auto [start, end] = NightSpan(c.date, zone, c.longitude);
    EXPECT_EQ(end - start, 24 * 3600) << c.zone;
    EXPECT_EQ(start, QDateTime::fromString(QString::fromLatin1(c.startUtc), Qt::ISODate)
                         .toSecsSinceEpoch())
        << c.zone;
  }
}

// A site whose zone is far from its longitude has the same night, row for row, as with the
// zone that fits: Tokyo's evening labelled in UTC is not two halves of two evenings.
TEST(NightTable, AZoneFarFromTheLongitudeLabelsTheSameNight) {
  TNightTableRequest fitting = Tokyo(sky::TBody::Saturn, QDate(2026, 12, 12));
  const std::vector<TNightTableRow> rows = ComputeNightTable(fitting);
  ASSERT_GT(rows.size(), 10u);
  // The evening from dusk: Saturn is up at sunset in December 2026.
  const QTime first = QDateTime::fromSecsSinceEpoch(rows.front().Sky.Utc, fitting.Zone).time();
  EXPECT_GE(first, QTime(16, 20));
  EXPECT_LE(first, QTime(17, 30));
  EXPECT_EQ(FarZoneWarning(fitting), "");
  for (const char* zone : {"UTC", "America/New_York", "Asia/Kolkata"}) {
    TNightTableRequest far = fitting;
    far.Zone = QTimeZone(zone);
    EXPECT_EQ(ComputeNightTable(far), rows) << zone;
    EXPECT_EQ(NightSpan(far), NightSpan(fitting)) << zone;
    EXPECT_NE(FarZoneWarning(far).find(std::string("time zone ") + zone), std::string::npos)
        << FarZoneWarning(far);
  }
}

TEST(NightSpan, RefusesADayTheClocksSkipped) {
  for (const auto& [zone, date] : {std::pair("Pacific/Apia", QDate(2011, 12, 30)),
                                   std::pair("Pacific/Kiritimati", QDate(1994, 12, 31))}) {
    EXPECT_THROW(NightSpan(date, QTimeZone(zone), 0), sky::TSkyError) << zone;
    TNightTableRequest request = Tokyo(sky::TBody::Jupiter, date);
    request.Zone = QTimeZone(zone);
    EXPECT_THROW(ComputeNightTable(request), sky::TSkyError) << zone;
  }
}

TEST(NightTable, RowsAreTheDarkInstantsWithThePlanetHighEnoughOnTheStep) {
  TNightTableRequest request = Tokyo(sky::TBody::Saturn, QDate(2026, 12, 12));
  request.StepMinutes = 15;
  const auto [start, end] = NightSpan(request);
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
            "best_residual_bg_px,best_angle_at_limit,rotation_limit_s");
  EXPECT_EQ(csv[1].substr(0, 47), "2026-12-12T13:00:00Z,2026-12-12T22:00:00+09:00,");
  const std::vector<std::string> text = Lines(NightText(request, rows));
  // Panels that fit 100 columns, each led by the two times.
  ASSERT_GT(text.size(), 2 * rows.size() + 2);
  EXPECT_EQ(text[rows.size() + 2], "");
  EXPECT_EQ(text[rows.size() + 3].rfind("time_utc  time_local  ", 0), 0u) << text[rows.size() + 3];
  for (const std::string& line : text)
    EXPECT_LE(QString::fromStdString(line).size(), static_cast<qsizetype>(kTextWidth)) << line;
  EXPECT_EQ(text[0], "time zone: Asia/Tokyo (UTC+09:00)");
  EXPECT_NE(text[2].find("13:00       22:00"), std::string::npos) << text[2];
}

// Fields of a CSV line.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// The rotation budget per body: its period, and that in the seconds it gives a feature at the
// disc's centre, turning with the planet, moves one pixel across the sky.
TEST(RotationLimit, AFeatureAtTheCentreMovesOnePixel) {
  const struct {
    sky::TBody body;
    double hours, minutes, seconds;
  } periods[] = {
      {sky::TBody::Jupiter, 9, 55, 29.7}, {sky::TBody::Saturn, 10, 33, 38},
      {sky::TBody::Mars, 24, 37, 22.7},   {sky::TBody::Uranus, 17, 14, 24},
      {sky::TBody::Neptune, 16, 6, 36},   {sky::TBody::Venus, 96, 0, 0},
      {sky::TBody::Mercury, 58.646 * 24, 0, 0},
  };
  const double scale = 0.12;  // arcseconds per pixel
  for (const auto& p : periods) {
    const double periodS = p.hours * 3600 + p.minutes * 60 + p.seconds;
    EXPECT_NEAR(BodyFacts(p.body).RotationHours * 3600, periodS, 1e-9) << BodyFacts(p.body).Name;
    for (const double diameter : {3.5, 17.0, 46.8}) {
      const std::optional<double> limit = RotationLimitSeconds(p.body, scale, diameter);
      ASSERT_TRUE(limit.has_value());
      // The point that faced us turns by 2 pi t / P about the axis in the sky's plane (the
      // budget is the small-angle one: Mercury's small disc turns 4° in it, sin 4° / 4° - 1
      // = -8e-4).
      const double moved = diameter / 2 * std::sin(2 * std::numbers::pi * *limit / periodS);
      EXPECT_NEAR(moved / scale, 1.0, 1e-3) << BodyFacts(p.body).Name << " " << diameter;
    }
  }
  EXPECT_FALSE(RotationLimitSeconds(sky::TBody::Moon, scale, 1900).has_value());
}

// With a pixel size each night row ends with its rotation budget at its diameter; the Moon's is
// empty.
TEST(NightCsv, EndsWithTheRotationBudget) {
  for (const sky::TBody body : {sky::TBody::Jupiter, sky::TBody::Moon}) {
    TNightTableRequest request = Tokyo(body, QDate(2026, 12, 12));
    request.StepMinutes = 60;
    request.AllDay = true;
    request.Table.PixelSizeUm = 2.9;
    const std::vector<TNightTableRow> rows = ComputeNightTable(request);
    ASSERT_FALSE(rows.empty());
    const std::vector<std::string> csv = Lines(NightCsv(request, rows));
    const double scale = SensorToSkyArcsec(request.Table.Settings, 2.9);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string last = Fields(csv[i + 1]).back();
      if (body == sky::TBody::Moon) {
        EXPECT_EQ(last, "");
        continue;
      }
      const double expected =
          scale * BodyFacts(body).RotationHours * 3600 /
          (std::numbers::pi * rows[i].Sky.DiameterArcsec);
      EXPECT_DOUBLE_EQ(std::stod(last), expected);
    }
    request.Table.PixelSizeUm.reset();
    EXPECT_EQ(NightCsv(request, rows).find("rotation"), std::string::npos);
  }
}

// Where a corrector stops at the end of its range, each row says so in its own column, 1 or
// 0, after the altitude table's columns: the two-prism corrector's right after its columns,
// then the wedge's.
TEST(NightCsv, SaysWhereEachCorrectorIsAtItsLimit) {
  const struct {
    const char* name;
    std::optional<double> prismDeg;
    int16_t wedgePositionMm;
    const char* column;
    bool TAltitudeRow::*limited;
  } cases[] = {
      {"two-prism", 2.0, 50, "adc_at_limit", &TAltitudeRow::AdcLimited},
      {"wedge", std::nullopt, 15, "best_angle_at_limit", &TAltitudeRow::BestLimited},
  };
  for (const auto& c : cases) {
    TNightTableRequest request = Tokyo(sky::TBody::Saturn, QDate(2026, 12, 12));
    request.Table.AdcPrismDeg = c.prismDeg;
    request.Table.AdcPositionMm = c.prismDeg ? std::optional<double>(50) : std::nullopt;
    request.Table.Settings.PrismPosition = c.wedgePositionMm;
    const std::vector<TNightTableRow> rows = ComputeNightTable(request);
    const std::vector<std::string> csv = Lines(NightCsv(request, rows));
    ASSERT_EQ(csv.size(), rows.size() + 1) << c.name;
    const std::vector<std::string> header = Fields(csv[0]);
    if (c.prismDeg) {
      const auto lever = std::find(header.begin(), header.end(), "adc_residual_bg_um");
      ASSERT_NE(lever, header.end());
      EXPECT_EQ(*(lever + 1), "adc_at_limit");
    }
    EXPECT_EQ(header.back(), "best_angle_at_limit") << c.name;
    const auto at = static_cast<std::size_t>(
        std::find(header.begin(), header.end(), c.column) - header.begin());
    ASSERT_LT(at, header.size()) << c.name;
    int atLimit = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const bool limited = rows[i].Row.*c.limited;
      EXPECT_EQ(Fields(csv[i + 1]).at(at), limited ? "1" : "0") << c.name << ", row " << i;
      atLimit += limited ? 1 : 0;
    }
    // Saturn sinks through the evening: free at first, at the limit by the end.
    EXPECT_FALSE(rows.front().Row.*c.limited) << c.name;
    EXPECT_TRUE(rows.back().Row.*c.limited) << c.name;
    EXPECT_GT(atLimit, 0) << c.name;
  }
}

// The schedule's file: a line per adjustment, at the adjustment's row, with its setting, and
// the lines of the night's end; its text begins with the zone.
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
    const std::vector<TScheduleEntry> entries = NightScheduleEntries(request, rows, schedule);
    const std::vector<std::string> csv = Lines(ScheduleCsv(request, rows, schedule));
    ASSERT_EQ(csv.size(), entries.size() + 1);
    EXPECT_EQ(csv[0],
              "time_utc,time_local,altitude_deg,parallactic_angle_deg,setting_deg,turn_deg,"
              "worst_residual_px,at_limit");
    const TAdjustment& second = schedule.Adjustments[1];
    EXPECT_EQ(second.SettingDeg, rows[second.Row].Row.AdcLeverDeg);
    ASSERT_EQ(entries[1].Row, second.Row);
    EXPECT_NE(csv[2].find("," + FormatShortest(second.SettingDeg) + ","), std::string::npos);
    const std::vector<std::string> text = Lines(ScheduleText(request, rows, schedule, mount));
    EXPECT_EQ(text[0], "time zone: Asia/Tokyo (UTC+09:00)");
    const std::size_t head = mount == TMount::Equatorial ? 2 : 1;
    const std::string& line = text[head + 1];
    EXPECT_NE(line.find("set lever " + FormatNumber("0.0", second.SettingDeg) + "°,"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(mount == TMount::Equatorial ? "turn " : "thick side toward the horizon"),
              std::string::npos)
        << line;
  }
}

// The first setting is a setting up, not a turn of nothing: its line, and every setting on an
// alt-az mount (where the horizon stays put on the sensor), says to put the corrector's thick
// side toward the horizon; on an equatorial mount the later ones say the turn, and the text
// says once which way a positive turn goes.
TEST(ScheduleText, OrientsTheFirstSettingAndEveryAltAzOne) {
  TNightTableRequest request = Tokyo(sky::TBody::Saturn, QDate(2026, 12, 12));
  request.Table.PixelSizeUm = 2.9;
  request.Table.AdcPrismDeg = 2.0;
  const std::vector<TNightTableRow> rows = ComputeNightTable(request);
  for (const TMount mount : {TMount::AltAz, TMount::Equatorial}) {
    const TSchedule schedule = NightSchedule(request, rows, 0.25, mount);
    const std::vector<TScheduleEntry> entries = NightScheduleEntries(request, rows, schedule);
    const std::vector<std::string> text = Lines(ScheduleText(request, rows, schedule, mount));
    const bool equatorial = mount == TMount::Equatorial;
    const std::size_t head = equatorial ? 2 : 1;
    ASSERT_EQ(text.size(), entries.size() + head);
    const auto sense = std::count_if(text.begin(), text.end(), [](const std::string& line) {
      return line.find("counterclockwise") != std::string::npos;
    });
    EXPECT_EQ(sense, equatorial ? 1 : 0);
    ASSERT_GT(schedule.Adjustments.size(), 3u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string& line = text[head + i];
      const bool orient = entries[i].Adjusted && (i == 0 || !equatorial);
      EXPECT_EQ(line.find("thick side toward the horizon") != std::string::npos, orient) << line;
      EXPECT_EQ(line.find(" turn ") != std::string::npos, entries[i].Adjusted && !orient)
          << line;
      EXPECT_EQ(ScheduleLine(request, rows, entries, i).TurnDeg.empty(), i == 0) << i;
    }
  }
}

// Saturn from Tokyo sinks below what 2° prisms at 50 mm can correct: the schedule says where
// the lever reaches its limit and runs to the night's last row, at the limit, with what is
// left growing; the text says so and what would help. A wedge 15 mm from the sensor meets
// the end of its angle the same way; a larger prism is not in its reach.
TNightTableRequest SaturnAtLimit(std::optional<double> prismDeg, int16_t wedgePositionMm) {
  TNightTableRequest request = Tokyo(sky::TBody::Saturn, QDate(2026, 12, 12));
  request.Table.PixelSizeUm = 2.9;
  request.Table.AdcPrismDeg = prismDeg;
  request.Table.AdcPositionMm = prismDeg ? std::optional<double>(50) : std::nullopt;
  request.Table.Settings.PrismPosition = wedgePositionMm;
  return request;
}

TEST(ScheduleCsv, SaysTheCorrectorsLimitAndRunsToTheNightsEnd) {
  const struct {
    const char* name;
    std::optional<double> prismDeg;
    const char* helps;
  } cases[] = {
      {"two-prism", 2.0, "; a larger prism angle or a longer distance would help"},
      {"wedge", std::nullopt, "; a longer distance would help"},
  };
  for (const auto& c : cases) {
    const TNightTableRequest request = SaturnAtLimit(c.prismDeg, 15);
    const std::vector<TNightTableRow> rows = ComputeNightTable(request);
    const TSchedule schedule = NightSchedule(request, rows, 0.5, TMount::AltAz);
    const std::vector<TScheduleEntry> entries = NightScheduleEntries(request, rows, schedule);
    const std::vector<std::string> csv = Lines(ScheduleCsv(request, rows, schedule));
    ASSERT_EQ(csv.size(), entries.size() + 1) << c.name;

    // The first row at the limit has a line of its own, saying so; the lines before it do not.
    std::size_t first = 0;
    while (!(c.prismDeg ? rows[first].Row.AdcLimited : rows[first].Row.BestLimited)) ++first;
    const auto enters = std::find_if(entries.begin(), entries.end(),
                                     [](const TScheduleEntry& e) { return e.AtLimit; });
    ASSERT_NE(enters, entries.end()) << c.name;
    EXPECT_EQ(enters->Row, first) << c.name;
    const std::size_t line = static_cast<std::size_t>(enters - entries.begin()) + 1;
    EXPECT_EQ(Fields(csv[line]).back(), "1") << c.name;
    EXPECT_EQ(Fields(csv[line - 1]).back(), "0") << c.name;

    // The last line is the night's last row, still at the limit, leaving far more than the
    // line where the limit was reached.
    const std::vector<std::string> last = Fields(csv.back());
    EXPECT_EQ(last.front(), QDateTime::fromSecsSinceEpoch(rows.back().Sky.Utc, Qt::UTC)
                                .toString(Qt::ISODate)
                                .toStdString())
        << c.name;
    EXPECT_EQ(last.back(), "1") << c.name;
    EXPECT_GT(std::stod(last[6]), 10 * std::stod(Fields(csv[line])[6]) + 1) << c.name;

    const std::vector<std::string> text =
        Lines(ScheduleText(request, rows, schedule, TMount::AltAz));
    ASSERT_EQ(text.size(), entries.size() + 1) << c.name;
    const std::string said = "corrector at its limit: " +
                             FormatNumber("0.00", schedule.ResidualPx.back()) + " px left" +
                             c.helps;
    EXPECT_NE(text.back().find(said), std::string::npos) << text.back();
    EXPECT_EQ(text[line].find("corrector at its limit"), text[line].rfind("corrector"))
        << text[line];
    EXPECT_EQ(text[line - 1].find("corrector"), std::string::npos) << text[line - 1];
  }
}

// A wedge 10 mm from the sensor is at its limit while Saturn is low in the evening, leaves
// it near the meridian and meets it again as Saturn sinks: a line where it leaves, saying so.
TEST(ScheduleCsv, SaysWhereTheCorrectorLeavesItsLimit) {
  const TNightTableRequest request = SaturnAtLimit(std::nullopt, 10);
  const std::vector<TNightTableRow> rows = ComputeNightTable(request);
  const TSchedule schedule = NightSchedule(request, rows, 0.5, TMount::Equatorial);
  const std::vector<TScheduleEntry> entries = NightScheduleEntries(request, rows, schedule);
  ASSERT_TRUE(rows.front().Row.BestLimited);
  std::size_t leaves = 0;
  while (rows[leaves].Row.BestLimited) ++leaves;
  const auto line = std::find_if(entries.begin(), entries.end(),
                                 [](const TScheduleEntry& e) { return !e.AtLimit; });
  ASSERT_NE(line, entries.end());
  EXPECT_EQ(line->Row, leaves);
  const std::size_t at = static_cast<std::size_t>(line - entries.begin()) + 1;
  EXPECT_EQ(Fields(Lines(ScheduleCsv(request, rows, schedule))[at]).back(), "0");
  // Below the zone's line, the sense of a turn on the equatorial mount.
  const std::vector<std::string> text =
      Lines(ScheduleText(request, rows, schedule, TMount::Equatorial));
  EXPECT_NE(text[at + 1].find("corrector off its limit"), std::string::npos) << text[at + 1];
  EXPECT_NE(text[at].find("corrector at its limit"), std::string::npos) << text[at];
  EXPECT_NE(text.back().find("corrector at its limit"), std::string::npos) << text.back();
}

// The clocks go back (London, Santiago) or forward (London) during the night: every clock
// time of the text carries its offset, so that no two rows and no two schedule lines read
// alike; the files' local times carry theirs anyway. A night with one offset keeps plain
// clock times (NightCsv's test above). The zone's line names the zone and its offsets.
TEST(NightClockTime, CarriesTheOffsetOnANightWithTwo) {
  const struct {
    const char* zone;
    QDate date;
    sky::TBody body;
    sky::TSite site;
    std::vector<int> offsets;
    const char* zoneLine;
    std::vector<std::string> times;  // clock times the night's rows must show
  } cases[] = {
      {"Europe/London", QDate(2026, 10, 24), sky::TBody::Saturn, {51.48, 0, 0}, {3600, 0},
       "time zone: Europe/London (UTC+01:00, then UTC+00:00)", {"01:30+01:00", "01:30+00:00"}},
      {"America/Santiago", QDate(2026, 4, 4), sky::TBody::Moon, {-33.45, -70.67, 500},
       {-3 * 3600, -4 * 3600}, "time zone: America/Santiago (UTC-03:00, then UTC-04:00)",
       {"23:30-03:00", "23:30-04:00"}},
      {"Europe/London", QDate(2026, 3, 28), sky::TBody::Jupiter, {51.48, 0, 0}, {0, 3600},
       "time zone: Europe/London (UTC+00:00, then UTC+01:00)", {"00:30+00:00", "02:00+01:00"}},
  };
  for (const auto& c : cases) {
    TNightTableRequest request = Tokyo(c.body, c.date);
    request.Site = c.site;
    request.Zone = QTimeZone(c.zone);
    request.StepMinutes = 30;
    request.Table.PixelSizeUm = 2.9;
    const std::vector<TNightTableRow> rows = ComputeNightTable(request);
    ASSERT_GT(rows.size(), 4u) << c.zone;
    EXPECT_EQ(NightOffsets(request), c.offsets) << c.zone;
    EXPECT_EQ(ZoneLine(request), c.zoneLine);

    const std::vector<std::string> text = Lines(NightText(request, rows));
    const std::vector<std::string> csv = Lines(NightCsv(request, rows));
    ASSERT_GT(text.size(), rows.size() + 2) << c.zone;
    EXPECT_EQ(text[0], c.zoneLine);
    std::set<std::string> times, locals;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string time = NightClockTime(request, rows[i].Sky.Utc).toStdString();
      std::stringstream cells(text[i + 2]);
      std::string utc, local;
      cells >> utc >> local;
      EXPECT_EQ(local, time) << text[i + 2];
      times.insert(time);
      locals.insert(Fields(csv[i + 1]).at(1));
    }
    EXPECT_EQ(times.size(), rows.size()) << c.zone << ": two rows read alike";
    EXPECT_EQ(locals.size(), rows.size()) << c.zone << ": two CSV rows read alike";
    for (const std::string& time : c.times) EXPECT_EQ(times.count(time), 1u) << time;

    // Re-adjusted at every row whose best setting changes: the lines' times differ too.
    const TSchedule schedule = NightSchedule(request, rows, 0.0, TMount::AltAz);
    const std::vector<std::string> lines =
        Lines(ScheduleText(request, rows, schedule, TMount::AltAz));
    EXPECT_EQ(lines[0], c.zoneLine);
    std::set<std::string> lineTimes;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::string time = lines[i].substr(0, lines[i].find(' '));
      EXPECT_EQ(times.count(time), 1u) << lines[i];
      lineTimes.insert(time);
    }
    EXPECT_EQ(lineTimes.size(), lines.size() - 1) << c.zone;
    EXPECT_GT(lines.size(), rows.size() / 2) << c.zone;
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
