// The observing sites the user keeps (name, place, time zone) and the planet last chosen,
// remembered between runs in the program's preferences (QSettings).
#pragma once

#include <QByteArray>
#include <QList>
#include <QSettings>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvelan {

struct TSavedSite {
  QString Name;
  double LatitudeDeg = 0;   // degrees north, kSiteLatitude's range
  double LongitudeDeg = 0;  // degrees east, kSiteLongitude's range
  double HeightM = 0;       // metres above sea level, kSiteHeight's range
  QByteArray ZoneId;        // IANA time zone, e.g. "Asia/Tokyo"

  friend bool operator==(const TSavedSite&, const TSavedSite&) = default;
};

// Why a site cannot be kept, in words for the user (Japanese, as the window's messages), or
// empty when it can: a name of at most kSiteNameMaxChars characters without control
// characters, numbers in their ranges, a time zone KnownZone takes.
QString SiteProblem(const TSavedSite& site);

// An entry of the kept sites as the preferences hold it. One that cannot be used (a number
// missing, not one or out of range, a zone not known, a name SiteProblem refuses) is never
// dropped: it keeps every key and value it holds, to be written back as it was, and says why
// it cannot be used.
struct TKeptSite {
  TSavedSite Site;     // the site; for an unusable entry, what of it could be read (NaN: no number)
  QString Problem;     // SiteProblem's words for an unusable entry; empty when the site can be used
  QVariantMap Stored;  // an unusable entry's keys and values as read

  bool Usable() const { return Problem.isEmpty(); }
};

// Every entry kept in `store`, in their order: the entries the file holds, however many its
// size claims. An unusable one gets a note on standard error (StoredValues.h).
QList<TKeptSite> LoadKeptSites(QSettings& store);
// Replaces the kept entries: a usable one as its site, an unusable one as it was read.
void SaveKeptSites(QSettings& store, const QList<TKeptSite>& sites);

// The sites of LoadKeptSites that can be used, in their order.
QList<TSavedSite> LoadSites(QSettings& store);
// Replaces the kept sites, the unusable entries with them.
void SaveSites(QSettings& store, const QList<TSavedSite>& sites);

// The name of the site last used, if any.
QString LastSiteName(QSettings& store);
void SetLastSiteName(QSettings& store, const QString& name);
// The last used site among `sites`, or the first one, or none.
std::optional<TSavedSite> LastSite(QSettings& store);

// The planet last chosen, as an index of kPlanetNames (kDefaultBody when none was chosen).
int LastPlanet(QSettings& store);
void SetLastPlanet(QSettings& store, int index);

}  // namespace orvelan
