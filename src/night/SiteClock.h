// The site's clock: which time zone names and which dates the program takes,
// whether a date exists on a zone's clock, and which evening a night is for.
// The one check behind the sites dialog, the setup files, the table program and
// the planner.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

#include "sky/Sky.h"

namespace orvelan {

// The zone `name` names, when it is a zone of the IANA database that QTimeZone
// reads (a canonical name such as Asia/Tokyo, or a link such as Asia/Calcutta,
// US/Pacific, Etc/UTC) or a fixed offset from UTC written UTC+09:00. None for
// an empty or unknown name and for an abbreviation (JST, PST, AEST), which
// QTimeZone would otherwise take as a rule of offset 0.
std::optional<QTimeZone> KnownZone(const QByteArray& name);

// A date written YYYY-MM-DD (exactly: no time, no other separator, nothing
// around it), or none.
std::optional<QDate> ParsedDate(const QString& text);

// Whether the zone's clock shows `date` at all: false for a day the clocks
// skipped whole (Pacific/Apia 2011-12-30, Pacific/Kiritimati 1994-12-31).
bool DateExists(QDate date, const QTimeZone& zone);

// The evening whose night is not over at `now` at `site`: before local noon
// while the Sun is still down (airless centre below the conventional sunset's
// altitude), the night that began the day before; otherwise, in the morning
// once the Sun is up and all afternoon, this day's coming evening.
QDate DefaultEvening(const QDateTime& now, const sky::TSite& site, const QTimeZone& zone);

}  // namespace orvelan
