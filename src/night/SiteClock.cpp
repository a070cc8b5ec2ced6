/*
 * Decides which zone names and dates the program accepts, whether a date or clock time exists on a
 * zone's clock, and which evening a moment belongs to, all measured against the mean Sun at the
 * site's longitude. SolarNightSpan is the base: a noon-to-noon window in UTC, rounded to whole
 * hours. DefaultEvening picks the night that holds a moment from three candidate days.
 * ZoneOffsetFromSun compares a zone's offset at the start of that window with the longitude's own
 * offset, and ZoneFarFromSun, FarZoneNote and ZonesForLongitude build on that comparison.
 * KnownZone screens names before a QTimeZone is built from them.
 */
#include "night/SiteClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "sky/Night.h"

namespace orvelan {

namespace {

// Whether the IANA database on this system has a zone file of that name, looked
// for where QTimeZone's backend reads it: $TZDIR, then the system's folders.
bool InZoneDatabase(const QByteArray& name) {
  const QString relative = QString::fromUtf8(name);
  // A name of the database: parts of letters, digits and - + _ joined by '/';
  // never a path that leaves the folder.
  static const QRegularExpression shape(
      QStringLiteral("^[A-Za-z][A-Za-z0-9_+-]*(/[A-Za-z0-9_+-]+)*$"));
  if (!shape.match(relative).hasMatch()) return false;
  QStringList folders;
  // TZDIR is searched first when it is set and not empty; the two system folders are always
  // searched after it.
  if (const QString tzdir = qEnvironmentVariable("TZDIR"); !tzdir.isEmpty()) folders << tzdir;
  folders << QStringLiteral("/usr/share/zoneinfo") << QStringLiteral("/usr/lib/zoneinfo");
  for (const QString& folder : folders)
    if (QFileInfo(QDir(folder).filePath(relative)).isFile()) return true;
  return false;
}

}  // namespace

std::optional<QTimeZone> KnownZone(const QByteArray& name) {
  static const QRegularExpression offset(QStringLiteral("^UTC[+-]\\d\\d:\\d\\d$"));
  // A name can pass in three ways: Qt lists it, its zone file is found on disk, or it is written
  // as UTC±HH:MM.
  const bool named = QTimeZone::isTimeZoneIdAvailable(name) || InZoneDatabase(name) ||
                     offset.match(QString::fromUtf8(name)).hasMatch();
  if (!named) return std::nullopt;
  QTimeZone zone(name);
  if (!zone.isValid()) return std::nullopt;
  // Zones with transitions come from the database and are returned as they are; only fixed-offset
  // zones are range-checked.
  if (zone.hasTransitions()) return zone;
  // A zone without transitions has one offset, so any instant will do. UTC+23:59 gives 86340 s,
  // which is over 50400, so it is refused.
  const int fixed = zone.standardTimeOffset(QDateTime::currentDateTimeUtc());
  if (fixed > kWidestZoneOffsetSeconds || fixed < -kWidestZoneOffsetSeconds) return std::nullopt;
  return zone;
}

std::optional<QDate> ParsedDate(const QString& text) {
  static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  if (!shape.match(text).hasMatch()) return std::nullopt;
  // The shape check lets through dates that cannot exist, such as 2026-02-30; fromString gives an
  // invalid date for those, and the next line refuses them.
  const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) return std::nullopt;
  return date;
}

bool DateExists(QDate date, const QTimeZone& zone) {
  const QDateTime start = date.startOfDay(zone);
  // If the start of the day falls on another date, or is invalid, the clock never showed that
  // date.
  return start.isValid() && start.date() == date;
}

std::pair<sky::TUtcSeconds, sky::TUtcSeconds> SolarNightSpan(QDate date, double longitudeDeg) {
  constexpr double kHour = 3600;
  const auto noon = [longitudeDeg](QDate day) {
    const double utc = static_cast<double>(QDateTime(day, QTime(12, 0), QTimeZone::utc())
                                               .toSecsSinceEpoch()) -
                       SunOffsetSeconds(longitudeDeg);
    // Example at 139° E: 12:00 UTC minus 33360 s is 02:44 UTC, which rounds to 03:00 UTC.
    return static_cast<sky::TUtcSeconds>(std::round(utc / kHour) * kHour);
  };
  return {noon(date), noon(date.addDays(1))};
}

bool ClockShows(QDate date, QTime time, const QTimeZone& zone) {
  const QDateTime at(date, time, zone);
  // Both the date and the time must come back unchanged; a time inside a skipped hour does not.
  return at.isValid() && at.date() == date && at.time() == time;
}

QDate DefaultEvening(const QDateTime& now, const sky::TSite& site) {
  const sky::TUtcSeconds utc = now.toSecsSinceEpoch();
  const sky::TUtcSeconds solar = utc + std::llround(SunOffsetSeconds(site.LongitudeDeg));
  const QDate solarDay = QDateTime::fromSecsSinceEpoch(solar, QTimeZone::utc()).date();
  // The day before holds the solar morning and the day itself holds its afternoon; the day after
  // is also checked in case hour rounding moved an edge.
  for (const QDate day : {solarDay.addDays(-1), solarDay, solarDay.addDays(1)}) {
    const auto [start, end] = SolarNightSpan(day, site.LongitudeDeg);
    if (utc < start || utc >= end) continue;
    // In the first half of the span, now belongs to that day's evening.
    if (utc < start + (end - start) / 2) return day;
    const double sun = sky::ComputeSkyPosition(sky::TBody::Sun, site, {}, utc).SunAltitudeDeg;
    // After the middle, a Sun still below the sunset altitude means the night goes on; otherwise
    // now counts toward the next evening.
    return sun < sky::kSunsetAltitudeDeg ? day : day.addDays(1);
  }
  return solarDay;
}

int ZoneOffsetFromSun(QDate date, const QTimeZone& zone, double longitudeDeg) {
  const sky::TUtcSeconds start = SolarNightSpan(date, longitudeDeg).first;
  // The offset is taken at the night's start, so daylight time in force that evening counts.
  const int offset = zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(start, QTimeZone::utc()));
  constexpr int kDay = 24 * 3600;
  const auto sun = static_cast<int>(std::lround(SunOffsetSeconds(longitudeDeg)));
  // In C++ the remainder keeps the sign of the dividend, so the result lies strictly between
  // -86400 and 86400 before the two shifts. Example: +09:00 (32400) at 139° (33360) gives -960 s.
  int difference = (offset - sun) % kDay;
  if (difference > kDay / 2) difference -= kDay;
  if (difference <= -kDay / 2) difference += kDay;
  return difference;
}

bool ZoneFarFromSun(QDate date, const QTimeZone& zone, double longitudeDeg) {
  const int difference = ZoneOffsetFromSun(date, zone, longitudeDeg);
  // Strictly more than 3 h, so a zone exactly 3 h away is not far.
  return difference > kFarZoneSeconds || difference < -kFarZoneSeconds;
}

QString FarZoneNote(QDate date, const QTimeZone& zone, double longitudeDeg) {
  // An invalid zone gives an empty note and is never compared.
  if (!zone.isValid() || !ZoneFarFromSun(date, zone, longitudeDeg)) return {};
  return QCoreApplication::translate(
             "TSitesDialog",
             "このタイムゾーンは経度 %1° の太陽の時刻から %2 時間より大きくずれています。"
             "夜は観測地の太陽の夜のままで、時刻をこのゾーンの時計で表示します。")
      .arg(longitudeDeg)
      .arg(kFarZoneSeconds / 3600);
}

QList<QByteArray> ZonesForLongitude(double longitudeDeg, QDate date) {
  QList<QByteArray> zones;
  const QByteArray own = QTimeZone::systemTimeZoneId();
  if (const std::optional<QTimeZone> zone = KnownZone(own);
      zone && !ZoneFarFromSun(date, *zone, longitudeDeg))
    zones << own;
  // The longitude's nearest whole hour: 139/15 = 9.27 gives "UTC+09:00"; a zero hour is written
  // with '+'.
  const int hours = static_cast<int>(std::lround(longitudeDeg / 15.0));
  zones << QStringLiteral("UTC%1%2:00")
               .arg(hours < 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(std::abs(hours), 2, 10, QLatin1Char('0'))
               .toUtf8();
  std::vector<std::pair<int, QByteArray>> near;
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
    const int difference = ZoneOffsetFromSun(date, QTimeZone(id), longitudeDeg);
    // The bound is inclusive, matching ZoneFarFromSun, so every zone kept here is not far.
    if (std::abs(difference) <= kFarZoneSeconds) near.emplace_back(std::abs(difference), id);
  }
  // Pairs sort by the size of the difference first, then by the id's bytes.
  std::sort(near.begin(), near.end());
  for (const auto& [difference, id] : near)
    if (!zones.contains(id)) zones << id;
  return zones;
}

}  // namespace orvelan
