// The site's clock: which time zone names and which dates the program takes,
// whether a date exists on a zone's clock, and which evening a night is for.
// The one check behind the sites dialog, the setup files, the table program and
// the planner.
#pragma once

#include <QByteArray>
#include <QList>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <utility>

#include "sky/Sky.h"

namespace orvelan {

// The widest offset from UTC a clock keeps (Pacific/Kiritimati, UTC+14:00).
inline constexpr int kWidestZoneOffsetSeconds = 14 * 3600;

// The zone `name` names, when it is a zone of the IANA database that QTimeZone
// reads (a canonical name such as Asia/Tokyo, or a link such as Asia/Calcutta,
// US/Pacific, Etc/UTC) or a fixed offset from UTC written UTC+09:00, within
// kWidestZoneOffsetSeconds either way. None for an empty or unknown name, for
// an offset beyond that (UTC+23:59) and for an abbreviation (JST, PST, AEST),
// which QTimeZone would otherwise take as a rule of offset 0.
std::optional<QTimeZone> KnownZone(const QByteArray& name);

// A date written YYYY-MM-DD (exactly: no time, no other separator, nothing
// around it), or none.
std::optional<QDate> ParsedDate(const QString& text);

// Whether the zone's clock shows `date` at all: false for a day the clocks
// skipped whole (Pacific/Apia 2011-12-30, Pacific/Kiritimati 1994-12-31).
bool DateExists(QDate date, const QTimeZone& zone);

// Whether the zone's clock shows `time` on `date`: false in the hour the clocks
// skip when they go forward (01:30 in London on 2026-03-29).
bool ClockShows(QDate date, QTime time, const QTimeZone& zone);

// The Sun's own offset from UTC at a longitude (degrees, east positive), in seconds: a turn
// of 360 degrees a day, 240 s a degree.
constexpr double SunOffsetSeconds(double longitudeDeg) { return longitudeDeg * 240.0; }

// The Sun's night of the evening `date` at a longitude (degrees, east positive),
// as UTC seconds: from the mean solar noon of `date` there to the next day's,
// each taken to the nearest whole hour of UTC. The Sun's sunset and the next
// sunrise lie inside whatever clock the site keeps, and every zone labels the
// same instants.
std::pair<sky::TUtcSeconds, sky::TUtcSeconds> SolarNightSpan(QDate date, double longitudeDeg);

// The evening whose night is not over at `now` at `site`: the evening whose
// Sun's night (SolarNightSpan) holds `now`, or the next one once the Sun is up
// after that night's middle (its morning).
QDate DefaultEvening(const QDateTime& now, const sky::TSite& site);

// A clock zone whose offset from UTC differs from the longitude's own (longitude
// / 15 hours) by more than this, at the night's start, is far from the Sun at
// the site: its clock times are said to be so wherever a night uses it.
inline constexpr int kFarZoneSeconds = 3 * 3600;

// The zone's offset from UTC at the start of the evening's night minus the
// longitude's own, in seconds, taken round the clock into -12 h ... +12 h.
int ZoneOffsetFromSun(QDate date, const QTimeZone& zone, double longitudeDeg);
// Whether that difference is more than kFarZoneSeconds either way.
bool ZoneFarFromSun(QDate date, const QTimeZone& zone, double longitudeDeg);

// Where the zone is far from the Sun at the longitude (ZoneFarFromSun) on `date`, a note in
// the current language that says so and what the night then is; empty otherwise.
QString FarZoneNote(QDate date, const QTimeZone& zone, double longitudeDeg);

// The zones to offer a site at a longitude on `date`, the first the one to start with: this
// computer's where it is not far from the Sun there, then the longitude's whole hour as an
// offset ("UTC+09:00" at 139° E), then every zone of the database that is not far, nearest
// first (then by name).
QList<QByteArray> ZonesForLongitude(double longitudeDeg, QDate date);

}  // namespace orvelan
