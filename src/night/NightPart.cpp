/*
 * Turns times on the site's clock into instants of one night and cuts the night's rows to the span
 * they bound. ParsedClockTime reads a typed time, NightDay picks the date it falls on counted from
 * the night's start, NightInstant joins the two, and ClockSpan pairs two such instants, taking the
 * night's own start and end for a missing one. RowsInSpan and RowsFrom keep the rows of a span,
 * and RowsSpanText and NoRowsText word the outcome for messages.
 */
#include "night/NightPart.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

#include "night/SiteClock.h"

namespace orvelan {

std::optional<QTime> ParsedClockTime(const QString& text) {
  // Example: " 7:05" matches with hour 7, while "7:5" and "07:05:00" do not; the check below
  // rejects 24:00 and 12:60.
  static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
  const QRegularExpressionMatch match = pattern.match(text.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  const int hour = match.captured(1).toInt();
  const int minute = match.captured(2).toInt();
  if (hour > 23 || minute > 59) return std::nullopt;
  return QTime(hour, minute);
}

QDate NightDay(const TNightTableRequest& request, QTime time) {
  const QDateTime start =
      QDateTime::fromSecsSinceEpoch(NightSpan(request).first, request.Zone);  // refuses a skipped date
  QDate day = start.date();
  // The start's seconds are dropped, so with a start at 12:03:40 a time of 12:03 stays on the
  // start's day and 12:02 goes to the next.
  if (time >= QTime(start.time().hour(), start.time().minute())) return day;
  // The next day the clock shows, past a skipped one (a zone has never skipped more than one).
  day = day.addDays(1);
  for (int skipped = 0; skipped < 2 && !DateExists(day, request.Zone); ++skipped)
    day = day.addDays(1);
  return day;
}

sky::TUtcSeconds NightInstant(const TNightTableRequest& request, QTime time) {
  return QDateTime(NightDay(request, time), time, request.Zone).toSecsSinceEpoch();
}

std::optional<TNightSpan> ClockSpan(const TNightTableRequest& request, std::optional<QTime> from,
                                    std::optional<QTime> until) {
  const auto [start, end] = NightSpan(request);
  const TNightSpan span{from ? NightInstant(request, *from) : start,
                        until ? NightInstant(request, *until) : end};
  // Equal ends also count as empty, so 22:00 to 22:00 gives none.
  if (span.Until <= span.From) return std::nullopt;
  return span;
}

std::vector<TNightTableRow> RowsInSpan(const TNightTableRequest& request,
                                       std::span<const TNightTableRow> night, TNightSpan span) {
  const auto at = [](sky::TUtcSeconds utc) {
    return [utc](const TNightTableRow& row) { return row.Sky.Utc >= utc; };
  };
  const auto first = std::find_if(night.begin(), night.end(), at(span.From));
  const auto last = std::find_if(first, night.end(), at(span.Until));
  std::vector<TNightTableRow> rows;
  // A span starting between two rows, or after the last one, asks the table for the single instant
  // From; that call can return no row, and the span then starts at its first kept row.
  if (span.From < span.Until && (first == night.end() || first->Sky.Utc != span.From)) {
    rows = ComputeNightTableBetween(request, span.From, span.From + 1, 1);
  }
  rows.insert(rows.end(), first, last);
  return rows;
}

std::vector<TNightTableRow> RowsFrom(const TNightTableRequest& request,
                                     std::span<const TNightTableRow> night,
                                     std::optional<QTime> start) {
  const std::optional<TNightSpan> span =
      start ? ClockSpan(request, start, std::nullopt) : std::nullopt;
  // A start that ClockSpan cannot make into a forward span, such as one after the night's end,
  // keeps every row, as no start does.
  if (!span) return {night.begin(), night.end()};
  return RowsInSpan(request, night, *span);
}

std::string RowsSpanText(const TNightTableRequest& request,
                         std::span<const TNightTableRow> rows) {
  if (rows.empty()) return {};
  return (NightClockTime(request, rows.front().Sky.Utc) + QStringLiteral(" to ") +
          NightClockTime(request, rows.back().Sky.Utc))
      .toStdString();
}

QString NoRowsText(const std::string& wholeNightSpan) {
  const auto text = [](const char* japanese) {
    return QCoreApplication::translate("TPlanner", japanese);
  };
  if (!wholeNightSpan.empty())
    return text(QT_TRANSLATE_NOOP("TPlanner", "開始時刻の後には、この夜の行がありません (%1)。"))
        .arg(QString::fromStdString(wholeNightSpan));
  return text(QT_TRANSLATE_NOOP("TPlanner",
                                "この夜、惑星は太陽が沈んでいる間に %1° より高くなりません。"))
      .arg(kLowestAltitudeDeg);
}

}  // namespace orvelan
