#include "Capture.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QTimeZone>

#include "model/Settings.h"

namespace orvelan::capture {

namespace {
// 100 ns counts from 0001-01-01 to 1970-01-01 (719,162 days), and per millisecond.
constexpr TTicks kTicksAtUnixEpoch = 621355968000000000;
constexpr TTicks kTicksPerMs = 10000;
}  // namespace

int64_t UnixSecondsOfTicks(TTicks ticks) {
  constexpr TTicks kTicksPerSecond = 1000 * kTicksPerMs;
  const TTicks fromEpoch = ticks - kTicksAtUnixEpoch + kTicksPerSecond / 2;
  // Floor division, so that instants before 1970 round the same way.
  return fromEpoch / kTicksPerSecond - (fromEpoch % kTicksPerSecond < 0 ? 1 : 0);
}

bool IsPlausibleTime(TTicks ticks) {
  const auto ticksAt = [](QDate date) {
    return kTicksAtUnixEpoch +
           QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() * kTicksPerMs;
  };
  static const TTicks first =
      ticksAt(QDate(kFirstEvening.Year, kFirstEvening.Month, kFirstEvening.Day));
  // The whole of the last evening's night, into the next morning.
  static const TTicks last =
      ticksAt(QDate(kLastEvening.Year, kLastEvening.Month, kLastEvening.Day).addDays(2));
  return ticks >= first && ticks < last;
}

std::string FormatTicksUtc(TTicks ticks) {
  // Rounded to the nearest millisecond, halves away from the epoch's side toward later.
  const TTicks fromEpoch = ticks - kTicksAtUnixEpoch;
  const TTicks ms = (fromEpoch >= 0 ? fromEpoch + kTicksPerMs / 2 : fromEpoch - kTicksPerMs / 2 + 1) /
                    kTicksPerMs;
  return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
             .toString(u"yyyy-MM-ddTHH:mm:ss.zzz")
             .toStdString() +
         'Z';
}

std::optional<TTicks> ParseIsoUtc(std::string_view text) {
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
  if (s.size() == 10) {
    const QDateTime t(QDate::fromString(s, Qt::ISODate), QTime(0, 0), QTimeZone::utc());
    if (!t.isValid()) return std::nullopt;
    return kTicksAtUnixEpoch + t.toMSecsSinceEpoch() * kTicksPerMs;
  }
  // A leap second (23:59:60) is read as the second after 23:59:59: POSIX time counts none.
  static const QRegularExpression kLeapSecond(QStringLiteral("T\\d\\d:\\d\\d:(60)"));
  const QRegularExpressionMatch leap = kLeapSecond.match(s);
  if (leap.hasMatch()) s.replace(leap.capturedStart(1), 2, QStringLiteral("59"));
  // Qt reads at most milliseconds; longer fractions are cut to them.
  if (const qsizetype dot = s.indexOf(u'.'); dot >= 0) {
    qsizetype end = dot + 1;
    while (end < s.size() && s[end].isDigit()) ++end;
    if (end - dot > 4) s.remove(dot + 4, end - dot - 4);
  }
  QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
  if (!t.isValid()) return std::nullopt;
  // Without a Z or an offset the time is UTC; an offset is applied.
  if (t.timeSpec() == Qt::LocalTime) t.setTimeZone(QTimeZone::utc());
  return kTicksAtUnixEpoch + (t.toMSecsSinceEpoch() + (leap.hasMatch() ? 1000 : 0)) * kTicksPerMs;
}

}  // namespace orvelan::capture
