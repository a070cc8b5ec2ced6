#include "files/Sites.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <algorithm>

#include "framework/Text.h"
#include "model/Settings.h"

namespace orvelan {

namespace {

const QString kSitesGroup = QStringLiteral("Sites");
const QString kLastSiteKey = QStringLiteral("Sky/LastSite");
const QString kPlanetKey = QStringLiteral("Sky/Planet");

}  // namespace

QString SiteProblem(const TSavedSite& site) {
  if (site.Name.trimmed().isEmpty()) return QCoreApplication::translate("Sites", "観測地の名前を入力してください。");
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
  if (!QTimeZone::isTimeZoneIdAvailable(site.ZoneId)) {
    return QCoreApplication::translate("Sites", "タイムゾーン「%1」はこのシステムにありません。").arg(QString::fromUtf8(site.ZoneId));
  }
  return {};
}

QList<TSavedSite> LoadSites(QSettings& store) {
  QList<TSavedSite> sites;
  const int count = store.beginReadArray(kSitesGroup);
  for (int i = 0; i < count; ++i) {
    store.setArrayIndex(i);
    TSavedSite site{store.value(QStringLiteral("Name")).toString(),
                    store.value(QStringLiteral("Latitude")).toDouble(),
                    store.value(QStringLiteral("Longitude")).toDouble(),
                    store.value(QStringLiteral("Height")).toDouble(),
                    store.value(QStringLiteral("TimeZone")).toByteArray()};
    if (SiteProblem(site).isEmpty()) sites << site;
  }
  store.endArray();
  return sites;
}

void SaveSites(QSettings& store, const QList<TSavedSite>& sites) {
  store.remove(kSitesGroup);
  store.beginWriteArray(kSitesGroup, static_cast<int>(sites.size()));
  for (int i = 0; i < sites.size(); ++i) {
    const TSavedSite& site = sites[i];
    store.setArrayIndex(i);
    store.setValue(QStringLiteral("Name"), site.Name);
    store.setValue(QStringLiteral("Latitude"), site.LatitudeDeg);
    store.setValue(QStringLiteral("Longitude"), site.LongitudeDeg);
    store.setValue(QStringLiteral("Height"), site.HeightM);
    store.setValue(QStringLiteral("TimeZone"), site.ZoneId);
  }
  store.endArray();
}

QString LastSiteName(QSettings& store) { return store.value(kLastSiteKey).toString(); }

void SetLastSiteName(QSettings& store, const QString& name) { store.setValue(kLastSiteKey, name); }

std::optional<TSavedSite> LastSite(QSettings& store) {
  const QList<TSavedSite> sites = LoadSites(store);
  if (sites.isEmpty()) return std::nullopt;
  const QString last = LastSiteName(store);
  const auto it = std::find_if(sites.begin(), sites.end(),
                               [&](const TSavedSite& s) { return s.Name == last; });
  return it != sites.end() ? *it : sites.front();
}

int LastPlanet(QSettings& store) {
  bool ok = false;
  const int index = store.value(kPlanetKey).toInt(&ok);
  return ok && index >= 0 && index < static_cast<int>(kPlanetNames.size()) ? index
                                                                          : kDefaultPlanetIndex;
}

void SetLastPlanet(QSettings& store, int index) { store.setValue(kPlanetKey, index); }

}  // namespace orvelan
