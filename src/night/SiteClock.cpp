#include "night/SiteClock.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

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
  if (const QString tzdir = qEnvironmentVariable("TZDIR"); !tzdir.isEmpty()) folders << tzdir;
  folders << QStringLiteral("/usr/share/zoneinfo") << QStringLiteral("/usr/lib/zoneinfo");
  for (const QString& folder : folders)
    if (QFileInfo(QDir(folder).filePath(relative)).isFile()) return true;
  return false;
}

}  // namespace

std::optional<QTimeZone> KnownZone(const QByteArray& name) {
  static const QRegularExpression offset(QStringLiteral("^UTC[+-]\\d\\d:\\d\\d$"));
  const bool named = QTimeZone::isTimeZoneIdAvailable(name) || InZoneDatabase(name) ||
                     offset.match(QString::fromUtf8(name)).hasMatch();
  if (!named) return std::nullopt;
  QTimeZone zone(name);
  if (!zone.isValid()) return std::nullopt;
  return zone;
}

std::optional<QDate> ParsedDate(const QString& text) {
  static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  if (!shape.match(text).hasMatch()) return std::nullopt;
  const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) return std::nullopt;
  return date;
}

bool DateExists(QDate date, const QTimeZone& zone) {
  const QDateTime start = date.startOfDay(zone);
  return start.isValid() && start.date() == date;
}

QDate DefaultEvening(const QDateTime& now, const sky::TSite& site, const QTimeZone& zone) {
  const QDateTime local = now.toTimeZone(zone);
  const QDate today = local.date();
  if (local.time() >= QTime(12, 0)) return today;
  const double sun =
      sky::ComputeSkyPosition(sky::TBody::Sun, site, {}, now.toSecsSinceEpoch()).SunAltitudeDeg;
  return sun < sky::kSunsetAltitudeDeg ? today.addDays(-1) : today;
}

}  // namespace orvelan
