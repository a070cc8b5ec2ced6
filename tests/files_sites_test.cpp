// The kept observing sites and the planet last chosen, in a private preferences file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "files/Sites.h"
#include "model/Settings.h"

namespace orvelan {
namespace {

class SitesStore : public ::testing::Test {
 protected:
  QTemporaryDir FDir;
  QSettings FStore{FDir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
};

TEST_F(SitesStore, KeepsTheSitesInOrderAndSkipsOnesThatCannotBeUsed) {
  const QList<TSavedSite> sites{{QStringLiteral("自宅"), 35.68, 139.77, 40, "Asia/Tokyo"},
                                {QStringLiteral("Pic du Midi"), 42.9364, 0.1425, 2877, "Europe/Paris"}};
  SaveSites(FStore, sites);
  EXPECT_EQ(LoadSites(FStore), sites);

  // A file edited by hand: a latitude out of range and an unknown zone are left out.
  SaveSites(FStore, {sites[0], {QStringLiteral("bad"), 91, 0, 0, "Asia/Tokyo"},
                     {QStringLiteral("nowhere"), 0, 0, 0, "Mars/Olympus"}, sites[1]});
  EXPECT_EQ(LoadSites(FStore), sites);
  SaveSites(FStore, {sites[1]});  // replaces, not appends
  EXPECT_EQ(LoadSites(FStore), QList<TSavedSite>{sites[1]});
}

TEST_F(SitesStore, SaysWhatIsWrongWithASite) {
  const struct {
    TSavedSite Site;
    const char* Says;  // empty: nothing wrong
  } cases[] = {
      {{QStringLiteral("a"), 35, 139, 40, "Asia/Tokyo"}, ""},
      {{QStringLiteral(" "), 35, 139, 40, "Asia/Tokyo"}, "名前"},
      {{QStringLiteral("a"), -90.5, 139, 40, "Asia/Tokyo"}, "緯度 は -90 から 90"},
      {{QStringLiteral("a"), 35, 181, 40, "Asia/Tokyo"}, "経度 は -180 から 180"},
      {{QStringLiteral("a"), 35, 139, 10001, "Asia/Tokyo"}, "標高 は -500 から 10000"},
      {{QStringLiteral("a"), 35, 139, 40, "Asia/Nowhere"}, "Asia/Nowhere"},
  };
  for (const auto& c : cases) {
    const QString problem = SiteProblem(c.Site);
    if (*c.Says == '\0') {
      EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    } else {
      EXPECT_TRUE(problem.contains(QString::fromUtf8(c.Says))) << problem.toStdString();
    }
  }
}

TEST_F(SitesStore, RemembersTheLastSiteAndPlanet) {
  EXPECT_FALSE(LastSite(FStore).has_value());
  EXPECT_EQ(kPlanetNames[LastPlanet(FStore)], "jupiter");  // nothing chosen yet
  const QList<TSavedSite> sites{{QStringLiteral("A"), 1, 2, 3, "UTC"},
                                {QStringLiteral("B"), 4, 5, 6, "UTC"}};
  SaveSites(FStore, sites);
  EXPECT_EQ(LastSite(FStore), sites[0]);
  SetLastSiteName(FStore, QStringLiteral("B"));
  EXPECT_EQ(LastSite(FStore), sites[1]);
  SetLastSiteName(FStore, QStringLiteral("gone"));
  EXPECT_EQ(LastSite(FStore), sites[0]);
  SetLastPlanet(FStore, 5);
  EXPECT_EQ(LastPlanet(FStore), 5);
  SetLastPlanet(FStore, 99);
  EXPECT_EQ(kPlanetNames[LastPlanet(FStore)], "jupiter");
}

}  // namespace
}  // namespace orvelan
