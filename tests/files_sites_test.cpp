// The kept observing sites and the planet last chosen, in a private preferences file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <string>

#include "files/Sites.h"
#include "model/Settings.h"

namespace orvelan {
namespace {

// Each test gets a new INI file in its own temporary folder. FDir is declared first so it exists
// when FStore's initialiser asks it for a path.
class SitesStore : public ::testing::Test {
 protected:
  QTemporaryDir FDir;
  QSettings FStore{FDir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
};

TEST_F(SitesStore, KeepsTheSitesInOrderAndSkipsOnesThatCannotBeUsed) {
  // The non-ASCII name checks that names survive the INI round trip. Each entry holds name,
  // latitude, longitude, height and zone.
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

// A file edited by hand or by another program: a list claiming more than it holds is read
// for what it holds, at once; a site whose number is not one, is missing or is out of range,
// or whose name or zone cannot be used, is left out with a note, never read as 0.
TEST(HostileSites, AreLeftOutWithANoteNeverReadAsZero) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("prefs.ini"));
  // Builds one entry in QSettings' array form, "n\Key=value", with longitude and height fixed so
  // that only name, latitude and zone vary.
  const auto site = [](int n, const std::string& name, const std::string& latitude, const std::string& zone) {
    const std::string k = std::to_string(n) + "\\";
    return k + "Name=" + name + "\n" + k + "Latitude=" + latitude + "\n" + k + "Longitude=139\n" +
           k + "Height=40\n" + k + "TimeZone=" + zone + "\n";
  };
  // The claimed size is far above the ten entries written. Only entry 1 and entry 9 should
  // survive. Entry 9's name is exactly 100 characters, and its latitude and "UTC+09:00" zone are
  // valid. Entry 10 has no latitude.
  const std::string text = "[Sites]\nsize=2147483647\n" + site(1, "Good", "35.5", "Asia/Calcutta") +
                           site(2, "Abc", "abc", "Asia/Tokyo") + site(3, "Comma", "35,5", "Asia/Tokyo") +
                           site(4, "Huge", "1e308", "Asia/Tokyo") + site(5, "Abbreviated", "35", "JST") +
                           site(6, "Two\\nlines", "35", "Asia/Tokyo") + site(7, std::string(101, 'x'), "35", "Asia/Tokyo") +
                           site(8, std::string(10000, 'y'), "35", "Asia/Tokyo") +
                           site(9, std::string(100, 'z'), "-35", "UTC+09:00") +
                           "10\\Name=NoNumbers\n10\\TimeZone=UTC\n";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  QSettings store(path, QSettings::IniFormat);
  // The loader's notes go to stderr, so it is captured to check them.
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  const QList<TSavedSite> sites = LoadSites(store);
  const auto took = std::chrono::steady_clock::now() - start;
  const std::string notes = testing::internal::GetCapturedStderr();
  // The time bound shows the loader reads only the entries present, not the claimed count.
  EXPECT_LT(took, std::chrono::seconds(5));  // not 2,147,483,647 lookups
  ASSERT_EQ(sites.size(), 2) << notes;
  EXPECT_EQ(sites[0], (TSavedSite{QStringLiteral("Good"), 35.5, 139, 40, "Asia/Calcutta"}));
  EXPECT_EQ(sites[1].Name, QString(100, QLatin1Char('z')));
  for (const char* said : {"claims 2147483647 entries but holds 10", "Sites/2/Latitude = 'abc' is not a number",
                           "Sites/3/Latitude = '35,5' is not a number", "Sites/4/Latitude = 1e308 is outside",
                           "Sites/5 left out", "JST", "Sites/6 left out", "Two\\nlines", "Sites/7 left out",
                           "Sites/8 left out", "Sites/10/Latitude is missing"})
    EXPECT_NE(notes.find(said), std::string::npos) << said << " not in:\n" << notes;
  // The 10000-character name may only be quoted in part, so no run of 81 of its characters
  // appears.
  EXPECT_EQ(notes.find(std::string(81, 'y')), std::string::npos) << "a name quoted whole";
}

TEST_F(SitesStore, SaysWhatIsWrongWithASite) {
  // Messages are checked by fragment. The cases probe each range just past its edge. IANA names
  // and aliases are accepted, and so is the UTC+09:00 form. Abbreviations and the empty zone are
  // refused. Control characters are shown escaped, and the name length is tested at its limit and
  // one past it.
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
      {{QStringLiteral("a"), 35, 139, 40, "Etc/UTC"}, ""},
      {{QStringLiteral("a"), 35, 139, 40, "US/Pacific"}, ""},
      {{QStringLiteral("a"), 35, 139, 40, "UTC+09:00"}, ""},
      {{QStringLiteral("a"), 35, 139, 40, "JST"}, "タイムゾーン「JST」は使えません。IANA の名前 (例: Asia/Tokyo)"},
      {{QStringLiteral("a"), 35, 139, 40, "AEST"}, "(例: Asia/Tokyo)"},
      {{QStringLiteral("a"), 35, 139, 40, ""}, "(例: Asia/Tokyo)"},
      {{QStringLiteral("a\tb"), 35, 139, 40, "Asia/Tokyo"}, "「a\\tb」に改行などの制御文字"},
      {{QStringLiteral("a\x1b[31m"), 35, 139, 40, "Asia/Tokyo"}, "「a\\x1B[31m」"},
      {{QString(kSiteNameMaxChars, QLatin1Char('n')), 35, 139, 40, "Asia/Tokyo"}, ""},
      {{QString(kSiteNameMaxChars + 1, QLatin1Char('n')), 35, 139, 40, "Asia/Tokyo"}, "100 文字まで"},
  };
  for (const auto& c : cases) {
    const QString problem = SiteProblem(c.Site);
    // An empty expectation means the site must get no message at all.
    if (*c.Says == '\0') {
      EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    } else {
      EXPECT_TRUE(problem.contains(QString::fromUtf8(c.Says))) << problem.toStdString();
    }
  }
}

TEST_F(SitesStore, RemembersTheLastSiteAndPlanet) {
  // With nothing stored, there is no last site, and the planet defaults to the index of "jupiter".
  EXPECT_FALSE(LastSite(FStore).has_value());
  EXPECT_EQ(kPlanetNames[LastPlanet(FStore)], "jupiter");  // nothing chosen yet
  const QList<TSavedSite> sites{{QStringLiteral("A"), 1, 2, 3, "UTC"},
                                {QStringLiteral("B"), 4, 5, 6, "UTC"}};
  SaveSites(FStore, sites);
  // With no name remembered, the first saved site is the last site.
  EXPECT_EQ(LastSite(FStore), sites[0]);
  SetLastSiteName(FStore, QStringLiteral("B"));
  EXPECT_EQ(LastSite(FStore), sites[1]);
  SetLastSiteName(FStore, QStringLiteral("gone"));
  // A remembered name that matches no saved site falls back to the first site.
  EXPECT_EQ(LastSite(FStore), sites[0]);
  SetLastPlanet(FStore, 5);
  EXPECT_EQ(LastPlanet(FStore), 5);
  SetLastPlanet(FStore, 99);
  // An index past the planet list falls back to the default rather than being stored or returned
  // as 99.
  EXPECT_EQ(kPlanetNames[LastPlanet(FStore)], "jupiter");
}

}  // namespace
}  // namespace orvelan
