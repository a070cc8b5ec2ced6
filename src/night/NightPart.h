// A part of the night: the rows and the schedule from the instant the observer starts (a time
// on the site's clock, or now) to when they stop. A night runs from evening to morning, so a
// clock time names one instant of it: 22:00 the evening's, 04:00 the next morning's.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "night/NightTable.h"

namespace orvelan {

// A span of a night in UTC seconds: from From (kept) up to Until (not kept).
struct TNightSpan {
  sky::TUtcSeconds From = 0;
  sky::TUtcSeconds Until = 0;

  friend bool operator==(const TNightSpan&, const TNightSpan&) = default;
};

// A time of day written H:MM or HH:MM, 00:00 to 23:59 (spaces around allowed), or none.
std::optional<QTime> ParsedClockTime(const QString& text);

// The instant of the request's night at which the zone's clock shows `time`: the first at or
// after the night's start (NightSpan, the Sun's noon at the site), so that the night's times
// run in order from its start to its end: at a site whose zone fits its longitude, from 12:00
// on the evening's date, before it the next morning's. A time the clocks skip or show twice
// (the hour they go forward or back) is taken as QDateTime takes it. Throws sky::TSkyError
// for a date the clocks skipped (as NightSpan).
sky::TUtcSeconds NightInstant(const TNightTableRequest& request, QTime time);
// The day on the site's clock that NightInstant takes `time` on: the day the clock shows at
// the night's start, for a time from that clock time on; otherwise the next day it shows.
QDate NightDay(const TNightTableRequest& request, QTime time);

// The span from `from` until `until` on the night's clock, either one the night's end when
// not given (its start and end, NightSpan), or none when it would not run forward: an empty span, as
// 04:00 to 22:00 (the morning before the evening) or 22:00 to 22:00.
std::optional<TNightSpan> ClockSpan(const TNightTableRequest& request, std::optional<QTime> from,
                                    std::optional<QTime> until);

// The rows of a span: the night's rows (ComputeNightTable of `request`) at or after From and
// before Until, led by a row at From itself where From falls between two of the night's
// instants and the Sun is down (unless the request is AllDay) and the planet high enough
// there, as for any row. Its schedule (NightSchedule) then begins with the setting at From.
// Throws as ComputeNightTable.
std::vector<TNightTableRow> RowsInSpan(const TNightTableRequest& request,
                                       std::span<const TNightTableRow> night, TNightSpan span);

// The night's rows from `start` on the site's clock (none: all of them), as RowsInSpan keeps
// them; a start the night's clock cannot place leaves them all. Throws as RowsInSpan.
std::vector<TNightTableRow> RowsFrom(const TNightTableRequest& request,
                                     std::span<const TNightTableRow> night,
                                     std::optional<QTime> start);

// The rows' first and last clock times, "17:40 to 00:20" (NightClockTime), for a message;
// empty without rows.
std::string RowsSpanText(const TNightTableRequest& request,
                         std::span<const TNightTableRow> rows);

// Why a night followed has no rows, in the current language, as the planner and the panel at
// the telescope say it: where a start left none, the whole night's rows' span
// (`wholeNightSpan`, RowsSpanText); without it, the planet never high enough in the dark.
QString NoRowsText(const std::string& wholeNightSpan);

}  // namespace orvelan
