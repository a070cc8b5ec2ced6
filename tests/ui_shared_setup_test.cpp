// One setup for the main window and the planner: a change in either window (the spins, the
// planet menu, the sites dialog, a setup file; the planner's planet, site, mount, tolerance and
// inputs) reaches the other at once, the planner's line says the setup its numbers are for,
// and after a restart both windows show one setup again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "files/Setup.h"
#include "files/Sites.h"
#include "night/NightTable.h"
#include "planner/Planner.h"
#include "planner_test_support.h"
#include "ui/Main.h"
#include "ui/Preferences.h"
#include "ui/SitesDialog.h"
#include "ui_test_support.h"

using namespace orvelan;
using namespace orvelan::testing_support;

namespace {

const TSavedSite kTokyo{QStringLiteral("東京"), 35.68, 139.77, 40, "Asia/Tokyo"};
const TSavedSite kSapporo{QStringLiteral("札幌"), 43.06, 141.35, 20, "Asia/Tokyo"};
const int kSaturn = PlanetIndex("saturn");
const int kMars = PlanetIndex("mars");
const int kJupiter = PlanetIndex("jupiter");

// Runs `act` on the next modal window once it is open (inside the caller's exec()).
void OnNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr) << "no modal window opened";
    act(modal);
  });
}

class SharedSetup : public PlannerFixture {
 protected:
  void SetUp() override {
    PlannerFixture::SetUp();
    QSettings store = Preferences();
    SaveSites(store, {kSapporo, kTokyo});
    SetLastSiteName(store, kTokyo.Name);
    SetLastPlanet(store, kSaturn);
  }
  // The planner, shown over tonight.
  static TPlanner& OpenTonight(TForm1& form) {
    form.show();
    TPlanner& planner = OpenPlanner(form);
    Pick(planner.ModeBox(), 1);
    return planner;
  }
  static int CheckedPlanet(const TForm1& form) {
    for (std::size_t i = 0; i < form.PlanetItems.size(); ++i)
      if (form.PlanetItems[i]->isChecked()) return static_cast<int>(i);
    return -1;
  }
  static bool Says(const TPlanner& planner, const QString& text) {
    return planner.SetupLine()->text().contains(text);
  }
};

TEST_F(SharedSetup, TheMainWindowsChangesReachTheOpenPlannerAtOnce) {
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  ASSERT_TRUE(planner.NightRequest().has_value());
  EXPECT_EQ(planner.NightRequest()->Body, PlanetBody(kSaturn));

  // The planet menu.
  form.PlanetItems[kJupiter]->trigger();
  Settle();
  EXPECT_EQ(planner.PlanetBox()->currentIndex(), kJupiter);
  EXPECT_EQ(planner.NightRequest()->Body, PlanetBody(kJupiter));

  // The sites dialog: Sapporo chosen there is the planner's site.
  OnNextModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<TSitesDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->List->setCurrentRow(0);
    QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  form.Sites1->trigger();
  Settle();
  EXPECT_EQ(planner.SiteBox()->currentText(), kSapporo.Name);
  EXPECT_EQ(planner.NightRequest()->Site.LatitudeDeg, kSapporo.LatitudeDeg);
  EXPECT_TRUE(Says(planner, QStringLiteral("札幌 (20 m)")));

  // A spin: the planner computes with the new focal length and says so.
  ClickArrow(form.UpDown7, TUDBtnType::btPrev, 10);
  Settle();
  EXPECT_EQ(form.ReadSettings().FocalLength, 5000);
  EXPECT_EQ(planner.NightRequest()->Table.Settings.FocalLength, 5000);
  EXPECT_TRUE(Says(planner, QStringLiteral("5000 mm")));

  // A setup file: the planet, the site, the mount, the tolerance and the corrector.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("setup.json"));
  TPlannerInputs inputs{3.75, 2.5, 80.0, TPlannerMode::Tonight};
  SaveSetup(path, form.ReadSettings(), inputs, {kMars, kTokyo}, {TMount::Equatorial, 1.5});
  form.OpenSetup(path);
  Settle();
  EXPECT_EQ(CheckedPlanet(form), kMars);
  EXPECT_EQ(planner.PlanetBox()->currentIndex(), kMars);
  EXPECT_EQ(planner.SiteBox()->currentText(), kTokyo.Name);
  EXPECT_EQ(planner.Mount(), TMount::Equatorial);
  EXPECT_EQ(planner.ToleranceBox()->value(), 1.5);
  EXPECT_EQ(planner.Inputs(), inputs);
  EXPECT_EQ(planner.NightRequest()->Table.AdcPrismDeg, 2.5);
  EXPECT_TRUE(Says(planner, QStringLiteral("2.5°, 80 mm")));
  EXPECT_TRUE(Says(planner, QStringLiteral("3.75 μm")));
}

TEST_F(SharedSetup, ThePlannersChangesReachTheMainWindowAtOnce) {
  QTemporaryDir dir;
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  Pick(planner.PlanetBox(), kMars);
  EXPECT_EQ(CheckedPlanet(form), kMars);
  // The site through the line's link to the sites dialog.
  OnNextModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<TSitesDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->List->setCurrentRow(0);
    QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  emit planner.SetupLine()->linkActivated(QStringLiteral("sites"));
  Settle();
  EXPECT_EQ(planner.SiteBox()->currentText(), kSapporo.Name);
  Pick(planner.MountBox(), 1);
  planner.ToleranceBox()->setValue(2.0);
  planner.PixelSize()->setValue(2.9);
  planner.AdcPrism()->setValue(1.5);
  Settle();
  EXPECT_EQ(form.PlannerInputs(), planner.Inputs());
  // What the main window saves is what the planner shows.
  const QString path = dir.filePath(QStringLiteral("saved.json"));
  form.SaveSetupAs(path);
  const TSetup saved = LoadSetup(path);
  EXPECT_EQ(saved.Sky, (TSetupSky{kMars, kSapporo}));
  EXPECT_EQ(saved.Plan, (TSetupPlan{TMount::Equatorial, 2.0}));
  EXPECT_EQ(saved.Planner, planner.Inputs());
  // Set from the sky takes the planner's site.
  QSettings store = Preferences();
  EXPECT_EQ(LastSite(store), kSapporo);
}

TEST_F(SharedSetup, AfterARestartBothWindowsShowOneSetup) {
  {
    TForm1 form;
    TPlanner& planner = OpenTonight(form);
    ClickArrow(form.UpDown7, TUDBtnType::btPrev, 10);  // 5000 mm
    Pick(planner.PlanetBox(), kMars);
    Pick(planner.SiteBox(), 0);
    Pick(planner.MountBox(), 1);
    planner.ToleranceBox()->setValue(1.0);
    planner.AdcPrism()->setValue(2.0);
    Settle();
    EXPECT_TRUE(Says(planner, QStringLiteral("5000 mm")));
    form.close();
  }
  TForm1 form;
  // The window starts from its layout values, as every start does ...
  EXPECT_EQ(form.ReadSettings(), TSettings{});
  EXPECT_EQ(CheckedPlanet(form), kMars);
  TPlanner& planner = OpenPlanner(form);
  Settle();
  // ... and the planner computes with them and says so; the rest is as it was left.
  EXPECT_EQ(planner.Mode(), TPlannerMode::Tonight);
  ASSERT_TRUE(planner.NightRequest().has_value());
  EXPECT_EQ(planner.NightRequest()->Table.Settings.FocalLength, TSettings{}.FocalLength);
  EXPECT_TRUE(Says(planner, QStringLiteral("焦点距離 6000 mm")));
  EXPECT_FALSE(Says(planner, QStringLiteral("5000")));
  EXPECT_EQ(planner.PlanetBox()->currentIndex(), kMars);
  EXPECT_EQ(planner.SiteBox()->currentText(), kSapporo.Name);
  EXPECT_EQ(planner.Mount(), TMount::Equatorial);
  EXPECT_EQ(planner.ToleranceBox()->value(), 1.0);
  EXPECT_EQ(planner.Inputs().AdcPrismDeg, 2.0);
}

TEST_F(SharedSetup, TheLineSaysEveryPartOfTheSetupAndItsLinksLeadToWhereTheyChange) {
  {
    QSettings store = Preferences();
    SaveSites(store, {TSavedSite{QStringLiteral("<b>") + QString(40, QLatin1Char('x')), 35, 139,
                                 1234, "Asia/Tokyo"}});
  }
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  const QString byAltitude = planner.SetupLine()->text();
  for (const char* part : {"焦点距離 6000 mm", "R 660 / G 550 / B 440 nm", "硝材 BK7", "標高 0 m",
                           "ピクセル なし", "2枚式補正プリズム なし", "href=\"window\""})
    EXPECT_TRUE(byAltitude.contains(QString::fromUtf8(part)))
        << part << " in " << byAltitude.toStdString();
  EXPECT_FALSE(byAltitude.contains(QStringLiteral("href=\"sites\"")));
  form.RadioButton2->setChecked(true);
  form.RadioButton2Click();
  Settle();
  EXPECT_TRUE(Says(planner, QStringLiteral("硝材 ハイブリッド")));

  // Tonight: the site in the elevation's place, its name shown as text and shortened.
  Pick(planner.ModeBox(), 1);
  const QString tonight = planner.SetupLine()->text();
  EXPECT_TRUE(tonight.contains(QStringLiteral("&lt;b&gt;"))) << tonight.toStdString();
  EXPECT_FALSE(tonight.contains(QString(40, QLatin1Char('x'))));
  EXPECT_TRUE(tonight.contains(QStringLiteral("(1234 m)")));
  EXPECT_FALSE(tonight.contains(QStringLiteral("標高")));
  EXPECT_TRUE(tonight.contains(QStringLiteral("href=\"sites\"")));

  // The main window's link brings it forward.
  planner.activateWindow();
  Settle();
  emit planner.SetupLine()->linkActivated(QStringLiteral("window"));
  Settle();
  EXPECT_EQ(QApplication::activeWindow(), &form);
}

}  // namespace
