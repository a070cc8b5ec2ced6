/*
 * Reads numbers and array entries from a QSettings store without trusting them. Each refused value
 * is reported through NotePreference on standard error, with its full key. Callers get nullopt or
 * a shorter index list instead of a guess.
 */
#include "files/StoredValues.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>

#include "framework/Text.h"

namespace orvelan {

void NotePreference(const QString& what) {
  std::fprintf(stderr, "orvelan: preferences: %s\n", what.toLocal8Bit().constData());
}

std::optional<double> StoredNumber(const QSettings& store, const QString& key, double minimum,
                                   double maximum) {
  const QVariant stored = store.value(key);
  // An absent key gives no note here; callers decide whether a missing value matters.
  if (!stored.isValid()) return std::nullopt;
  // The full key used in notes, e.g. "Sites/2/Latitude" inside an array entry.
  const QString where = store.group().isEmpty() ? key : store.group() + QLatin1Char('/') + key;
  // A file keeps numbers as text, read in C notation; a list ("35,5" reads as
  // two words) and any other type are no numbers.
  bool number = false;
  double value = 0;
  switch (stored.typeId()) {
    case QMetaType::QString:
      value = stored.toString().trimmed().toDouble(&number);
      break;
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
      value = stored.toDouble(&number);
      break;
    // Anything else, including the QStringList an INI file yields for "35,5", is not a number.
    default:
      break;
  }
  if (!number) {
    const QString shown = stored.typeId() == QMetaType::QStringList
                              ? stored.toStringList().join(QLatin1Char(','))
                              : stored.toString();
    NotePreference(QStringLiteral("%1 = '%2' is not a number; left out").arg(where, Quoted(shown)));
    return std::nullopt;
  }
  // Written as a negated range test so that a NaN, which fails every comparison, is refused too.
  if (!(value >= minimum && value <= maximum)) {
    NotePreference(QStringLiteral("%1 = %2 is outside %3 ... %4; left out")
                       .arg(where, Quoted(stored.toString()))
                       .arg(minimum)
                       .arg(maximum));
    return std::nullopt;
  }
  return value;
}

QList<int> StoredListEntries(QSettings& store, int claimedSize) {
  QList<int> indexes;
  for (const QString& group : store.childGroups()) {
    bool whole = false;
    const int n = group.toInt(&whole);  // entries are written as groups 1, 2, ...
    // With a claimed size of 3 and groups "1", "3", "7" and "x", the result is 0 and 2.
    if (whole && n >= 1 && n <= claimedSize) indexes << n - 1;
  }
  // Sorting gives numeric order whatever order childGroups lists the groups in.
  std::sort(indexes.begin(), indexes.end());
  if (indexes.size() < claimedSize) {
    NotePreference(QStringLiteral("%1 claims %2 entries but holds %3; reading those")
                       .arg(store.group())
                       .arg(claimedSize)
                       .arg(indexes.size()));
  }
  return indexes;
}

}  // namespace orvelan
