/*
 * Checks observing sites and moves them between the "Sites" array of a QSettings store and
 * in-memory lists, plus two single values under "Sky/". LoadKeptSites reads each entry the store
 * really holds, puts NaN where a number cannot be read, and asks SiteProblem whether the result is
 * usable. An unusable entry keeps its raw keys so that SaveKeptSites can write it back unchanged.
 * LoadSites and SaveSites work with usable sites only, and LastSite picks among them by the name
 * SetLastSiteName stored.
 */
#include "files/Sites.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

#include "files/StoredValues.h"
#include "framework/Text.h"
#include "night/SiteClock.h"
#include "model/Settings.h"

namespace orvelan {

namespace {

const QString kSitesGroup = QStringLiteral("Sites");
const QString kLastSiteKey = QStringLiteral("Sky/LastSite");
const QString kPlanetKey = QStringLiteral("Sky/Planet");

}  // namespace

// The checks run in a fixed order and only the first failure is reported: the name, then latitude,
// longitude and height, then the zone.
QString SiteProblem(const TSavedSite& site) {
  if (site.Name.trimmed().isEmpty()) return QCoreApplication::translate("Sites", "観測地の名前を入力してください。");
  if (std::any_of(site.Name.begin(), site.Name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
    return QCoreApplication::translate("Sites", "観測地の名前「%1」に改行などの制御文字は使えません。").arg(Quoted(site.Name));
  // Counts code points, so a character outside the basic plane, held as two UTF-16 units, counts
  // once.
  if (site.Name.toUcs4().size() > kSiteNameMaxChars)
    return QCoreApplication::translate("Sites", "観測地の名前「%1」が長すぎます。%2 文字までです。")
        .arg(Quoted(site.Name))
        .arg(kSiteNameMaxChars);
  // One table lets the three range checks share a message; What is only marked for translation
  // here and is translated when the message is built.
  const struct {
    const TRealSetting& Setting;
    double Value;
    const char* What;
  } numbers[] = {{kSiteLatitude, site.LatitudeDeg, QT_TRANSLATE_NOOP("Sites", "緯度")},
                 {kSiteLongitude, site.LongitudeDeg, QT_TRANSLATE_NOOP("Sites", "経度")},
                 {kSiteHeight, site.HeightM, QT_TRANSLATE_NOOP("Sites", "標高")}};
  for (const auto& n : numbers) {
    if (!n.Setting.Accepts(n.Value)) {
      return QCoreApplication::translate("Sites", "%1 は %2 から %3 までです。")
          .arg(QCoreApplication::translate("Sites", n.What))
          .arg(n.Setting.Minimum)
          .arg(n.Setting.Maximum);
    }
  }
  if (!KnownZone(site.ZoneId)) {
    return QCoreApplication::translate("Sites", "タイムゾーン「%1」は使えません。IANA の名前 (例: %2) か UTC+09:00 の形で指定してください "
                                                "(JST などの略称は使えません)。")
        .arg(Quoted(QString::fromUtf8(site.ZoneId)), Text(kExampleZone));
  }
  return {};
}

QList<TKeptSite> LoadKeptSites(QSettings& store) {
  QList<TKeptSite> sites;
  const int count = store.beginReadArray(kSitesGroup);
  // Walks only the entry groups present, so a size larger than the entries held never yields empty
  // sites.
  for (const int i : StoredListEntries(store, count)) {
    store.setArrayIndex(i);
    // QSettings numbers array groups from 1, so index 2 is reported as "Sites/3".
    const QString where = QStringLiteral("%1/%2").arg(kSitesGroup).arg(i + 1);
    // A number that is missing or not one is NaN, which SiteProblem refuses: 0 is never guessed.
    const auto number = [&](const char* key, const TRealSetting& setting) {
      const QString name = QLatin1String(key);
      std::optional<double> value;
      // StoredNumber leaves out a value that is not a number or is out of range, with its own
      // note.
      if (store.contains(name))
        value = StoredNumber(store, name, setting);
      else
        NotePreference(where + QLatin1Char('/') + name + QStringLiteral(" is missing"));
      return value.value_or(std::numeric_limits<double>::quiet_NaN());
    };
    TKeptSite kept;
    kept.Site = {store.value(QStringLiteral("Name")).toString(), number("Latitude", kSiteLatitude),
                 number("Longitude", kSiteLongitude), number("Height", kSiteHeight),
                 store.value(QStringLiteral("TimeZone")).toString().toUtf8()};
    kept.Problem = SiteProblem(kept.Site);
    if (!kept.Usable()) {
      // Inside the array index, allKeys lists the entry's own keys, so keys this code does not
      // know also survive a save.
      for (const QString& key : store.allKeys()) kept.Stored.insert(key, store.value(key));
      NotePreference(where + QStringLiteral(" left out, kept as it is: ") + kept.Problem);
    }
    sites << kept;
  }
  store.endArray();
  return sites;
}

void SaveKeptSites(QSettings& store, const QList<TKeptSite>& sites) {
  // Removing the group first drops entries past the new size: a list shrinking from 5 to 3 would
  // otherwise leave groups 4 and 5 in the file.
  store.remove(kSitesGroup);
  store.beginWriteArray(kSitesGroup, static_cast<int>(sites.size()));
  for (int i = 0; i < sites.size(); ++i) {
    const TKeptSite& kept = sites[i];
    store.setArrayIndex(i);
    if (!kept.Usable()) {
      // An unusable entry is written at its position in `sites`, with every key it was read with.
      for (auto it = kept.Stored.begin(); it != kept.Stored.end(); ++it) store.setValue(it.key(), it.value());
      continue;
    }
    const TSavedSite& site = kept.Site;
    store.setValue(QStringLiteral("Name"), site.Name);
    // Numbers are stored as doubles; StoredNumber reads them back whether the store returns them
    // as doubles or as text.
    store.setValue(QStringLiteral("Latitude"), site.LatitudeDeg);
    store.setValue(QStringLiteral("Longitude"), site.LongitudeDeg);
    store.setValue(QStringLiteral("Height"), site.HeightM);
    store.setValue(QStringLiteral("TimeZone"), site.ZoneId);
  }
  store.endArray();
}

QList<TSavedSite> LoadSites(QSettings& store) {
  QList<TSavedSite> sites;
  for (const TKeptSite& kept : LoadKeptSites(store))
    if (kept.Usable()) sites << kept.Site;
  return sites;
}

void SaveSites(QSettings& store, const QList<TSavedSite>& sites) {
  QList<TKeptSite> kept;
  // An empty Problem makes every site usable, so only these sites are written and any unusable
  // entry the store held is removed.
  for (const TSavedSite& site : sites) kept << TKeptSite{site, {}, {}};
  SaveKeptSites(store, kept);
}

QString LastSiteName(QSettings& store) { return store.value(kLastSiteKey).toString(); }

void SetLastSiteName(QSettings& store, const QString& name) { store.setValue(kLastSiteKey, name); }

std::optional<TSavedSite> LastSite(QSettings& store) {
  const QList<TSavedSite> sites = LoadSites(store);
  if (sites.isEmpty()) return std::nullopt;
  const QString last = LastSiteName(store);
  const auto it = std::find_if(sites.begin(), sites.end(),
                               [&](const TSavedSite& s) { return s.Name == last; });
  // A stored name that matches no usable site, or no stored name at all, falls back to the first
  // site.
  return it != sites.end() ? *it : sites.front();
}

int LastPlanet(QSettings& store) {
  const std::optional<double> index =
      StoredNumber(store, kPlanetKey, 0, static_cast<double>(kPlanetNames.size() - 1));
  // A fractional value such as 2.5 is treated like a missing one and gives kDefaultPlanetIndex.
  return index && std::trunc(*index) == *index ? static_cast<int>(*index) : kDefaultPlanetIndex;
}

void SetLastPlanet(QSettings& store, int index) { store.setValue(kPlanetKey, index); }

}  // namespace orvelan
