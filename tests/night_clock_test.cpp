// The site's clock: the zone names and dates taken, the days a zone skipped,
// and the evening a night defaults to.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "night/SiteClock.h"

namespace orvelan {
namespace {

TEST(SiteClock, TakesIanaNamesLinksAndOffsetsButNotAbbreviations) {
  for (const char* name : {"Asia/Tokyo", "Etc/UTC", "Asia/Calcutta", "US/Pacific", "UTC",
                           "UTC+09:00", "UTC-09:30", "America/Argentina/Buenos_Aires"}) {
    const std::optional<QTimeZone> zone = KnownZone(name);
    ASSERT_TRUE(zone) << name;
    EXPECT_TRUE(zone->isValid()) << name;
  }
  EXPECT_EQ(
      KnownZone("Asia/Calcutta")->offsetFromUtc(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)),
      19800);
  for (const char* name :
       {"JST", "PST", "AEST", "", " ", "Foo/Bar", "asia/tokyo", "Asia/Tokyo ",
        "../zoneinfo/Asia/Tokyo", "/usr/share/zoneinfo/Asia/Tokyo", "<+09>-9", "JST-9", "UTC+9"})
    EXPECT_FALSE(KnownZone(name)) << '"' << name << '"';
}

TEST(SiteClock, DatesAreYearMonthDayAndNothingElse) {
  EXPECT_EQ(ParsedDate(QStringLiteral("2026-06-01")), QDate(2026, 6, 1));
  EXPECT_EQ(ParsedDate(QStringLiteral("1900-01-01")), QDate(1900, 1, 1));
  for (const char* text :
       {"2026-06-01garbage", "2026/06/01", "2026-06-01T99:99", "2026-06-01T20:00", " 2026-06-01",
        "2026-6-1", "2026-02-30", "2026-13-01", "", "20260601", "+2026-06-01", "２０２６-06-01"})
    EXPECT_FALSE(ParsedDate(QString::fromUtf8(text))) << text;
}

TEST(SiteClock, KnowsTheDaysAZoneSkipped) {
  EXPECT_FALSE(DateExists(QDate(2011, 12, 30), QTimeZone("Pacific/Apia")));
  EXPECT_FALSE(DateExists(QDate(1994, 12, 31), QTimeZone("Pacific/Kiritimati")));
  for (const auto& [zone, date] : {std::pair("Pacific/Apia", QDate(2011, 12, 29)),
                                   std::pair("Pacific/Apia", QDate(2011, 12, 31)),
                                   std::pair("Europe/London", QDate(2026, 3, 29)),  // an hour only
                                   std::pair("Asia/Tokyo", QDate(2026, 6, 1))})
    EXPECT_TRUE(DateExists(date, QTimeZone(zone))) << zone;
}

// The night of the evening before lasts until the Sun is up; then the coming
// evening is the one to plan. Tokyo in June: the Sun rises about 04:25 and sets
// about 19:00.
TEST(SiteClock, DefaultsToTheNightThatIsNotOverYet) {
  const QTimeZone tokyo("Asia/Tokyo");
  const sky::TSite site{35.68, 139.77, 40};
  const struct {
    QTime local;
    QDate evening;
  } cases[] = {
      {QTime(2, 0), QDate(2026, 6, 9)},   // still the night of the 9th
      {QTime(8, 0), QDate(2026, 6, 10)},  // morning: tonight
      {QTime(11, 59), QDate(2026, 6, 10)}, {QTime(15, 0), QDate(2026, 6, 10)},
      {QTime(23, 30), QDate(2026, 6, 10)},
  };
  for (const auto& c : cases) {
    const QDateTime now(QDate(2026, 6, 10), c.local, tokyo);
    EXPECT_EQ(DefaultEvening(now.toUTC(), site), c.evening)
        << c.local.toString().toStdString();
  }
  // Polar night at noon's eve: the Sun stays down, the night that began
  // yesterday goes on.
  const QTimeZone oslo("Europe/Oslo");
  const QDateTime svalbard(QDate(2026, 12, 21), QTime(10, 0), oslo);
  EXPECT_EQ(DefaultEvening(svalbard, {78.22, 15.65, 0}), QDate(2026, 12, 20));
  // The evening is the Sun's at the site, whatever clock a computer keeps: 18:00 in Tokyo is
  // 09:00 UTC, on the evening of the 10th there.
  const QDateTime tokyoEvening(QDate(2026, 6, 10), QTime(18, 0), tokyo);
  EXPECT_EQ(DefaultEvening(tokyoEvening.toTimeZone(QTimeZone::utc()), site), QDate(2026, 6, 10));
  EXPECT_EQ(DefaultEvening(QDateTime(QDate(2026, 6, 10), QTime(1, 0), QTimeZone::utc()), site),
            QDate(2026, 6, 10));  // 10:00 in Tokyo: tonight there
}

// A zone is far from the Sun at a site when its offset that night is more than three hours
// from the longitude's own, counted round the clock.
TEST(SiteClock, SaysAZoneFarFromTheSunAtTheSite) {
  const struct {
    const char* Zone;
    QDate Date;
    double Longitude;
    int Minutes;  // the zone's offset minus the longitude's
    bool Far;
  } cases[] = {
      {"Asia/Tokyo", {2026, 12, 12}, 139.77, -19, false},
      {"UTC", {2026, 12, 12}, 139.77, -559, true},
      {"Asia/Kolkata", {2026, 12, 12}, 139.77, -229, true},
      {"Europe/Madrid", {2026, 7, 1}, -8.0, 152, false},    // summer time in Galicia
      {"Pacific/Kiritimati", {2026, 1, 10}, -157.4, 30, false},  // +14:00 at 157.4 W
      {"Pacific/Auckland", {2026, 1, 10}, -179.0, 56, false},  // across the date line
      {"America/New_York", {2026, 1, 10}, 139.77, 581, true},
  };
  for (const auto& c : cases) {
    const int difference = ZoneOffsetFromSun(c.Date, QTimeZone(c.Zone), c.Longitude);
    EXPECT_NEAR(difference / 60.0, c.Minutes, 1.0) << c.Zone;
    EXPECT_EQ(ZoneFarFromSun(c.Date, QTimeZone(c.Zone), c.Longitude), c.Far) << c.Zone;
  }
}

}  // namespace
}  // namespace orvelan
