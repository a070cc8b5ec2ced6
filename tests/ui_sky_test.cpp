// The window's tools for the sky: the sites dialog, the planet submenu and Ctrl+K, which sets
// the altitude, elevation and size spins from where the planet stands.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "files/Sites.h"
#include "model/Settings.h"
#include "night/NightTable.h"
#include "night/SiteClock.h"
#include "sky/Sky.h"
#include "ui/Main.h"
#include "ui/Preferences.h"
#include "ui/SitesDialog.h"
#include "ui_test_support.h"

using namespace orvelan;
using namespace orvelan::testing_support;

namespace {

const TSavedSite kTokyo{QStringLiteral("東京"), 35.68, 139.77, 1234, "Asia/Tokyo"};
const TSavedSite kParis{QStringLiteral("Paris"), 48.85, 2.35, 35, "Europe/Paris"};

// Starts each test with no site kept and Jupiter chosen.
class Sky : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings store = Preferences();
    SaveSites(store, {});
    SetLastSiteName(store, {});
    store.remove(QStringLiteral("Sky/Planet"));
  }
  static QSettings Store() { return Preferences(); }
};

// Runs `act` on the next modal window once it is open (inside the caller's exec()).
void OnNextModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr) << "no modal window opened";
    act(modal);
  });
}

// Closes the next message box with `button`, keeping its text.
void AnswerNextBox(QString* text, QMessageBox::StandardButton button = QMessageBox::Ok) {
  OnNextModal([text, button](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << "the modal window is no message box";
    *text = box->text();
    QTest::mouseClick(box->button(button), Qt::LeftButton);
  });
}

// Types over a box's text as a user does: the keys for plain ASCII, otherwise as an input
// method commits the text (Japanese names).
void TypeOver(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
  if (ascii) {
    QTest::keyClicks(edit, text);
    return;
  }
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(edit, &event);
}

void ClickOk(TSitesDialog* dialog) {
  QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// --- The sites dialog --------------------------------------------------------------------

TEST_F(Sky, SitesDialogAddsASiteThatIsKeptAndBecomesTheLastUsed) {
  QSettings store = Store();
  SaveSites(store, {kParis});
  OnNextModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<TSitesDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    TypeOver(dialog->NameEdit, kTokyo.Name);
    TypeOver(dialog->LatitudeEdit, QStringLiteral("35.68"));
    TypeOver(dialog->LongitudeEdit, QStringLiteral("139.77"));
    TypeOver(dialog->HeightEdit, QStringLiteral("1234"));
    dialog->ZoneBox->setCurrentText(QStringLiteral("Asia/Tokyo"));
    ClickOk(dialog);
  });
  EXPECT_TRUE(EditSites(store, nullptr));
  EXPECT_EQ(LoadSites(store), (QList<TSavedSite>{kParis, kTokyo}));
  EXPECT_EQ(LastSiteName(store), kTokyo.Name);
}

TEST_F(Sky, SitesDialogRefusesABadLatitudeAtOkAndLosesNothing) {
  QSettings store = Store();
  SaveSites(store, {kTokyo});
  QString said;
  bool stayedOpen = false;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TSitesDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    TypeOver(dialog->LatitudeEdit, QStringLiteral("95"));
    AnswerNextBox(&said);
    ClickOk(dialog);  // refused: the box says why, the dialog stays with the text typed
    stayedOpen = dialog->isVisible() && dialog->LatitudeEdit->text() == QStringLiteral("95");
    // Nothing is kept until OK succeeds.
    QSettings during = Preferences();
    EXPECT_EQ(LoadSites(during), QList<TSavedSite>{kTokyo});
    TypeOver(dialog->LatitudeEdit, QStringLiteral("-33.87"));
    ClickOk(dialog);
  });
  EXPECT_TRUE(EditSites(store, nullptr));
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(said.contains(kTokyo.Name)) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("緯度"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("-90 から 90"))) << said.toStdString();
  TSavedSite moved = kTokyo;
  moved.LatitudeDeg = -33.87;
  EXPECT_EQ(LoadSites(store), QList<TSavedSite>{moved});
}

// Each bad field, typed into a kept site: OK refuses it, naming what is wrong.
struct TBadField {
  const char* Name;
  QLineEdit* TSitesDialog::*Field;
  const char* Typed;
  const char* Says;
};

class SitesDialogRefuses : public Sky, public ::testing::WithParamInterface<TBadField> {};

TEST_P(SitesDialogRefuses, TheFieldAndCancelKeepsTheOldSites) {
  QSettings store = Store();
  SaveSites(store, {kTokyo, kParis});
  QString said;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TSitesDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->List->setCurrentRow(1);
    TypeOver(dialog->*GetParam().Field, QString::fromUtf8(GetParam().Typed));
    AnswerNextBox(&said);
    ClickOk(dialog);
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();  // Cancel
  });
  EXPECT_FALSE(EditSites(store, nullptr));
  EXPECT_TRUE(said.contains(QString::fromUtf8(GetParam().Says))) << said.toStdString();
  EXPECT_EQ(LoadSites(store), (QList<TSavedSite>{kTokyo, kParis}));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SitesDialogRefuses,
    ::testing::Values(TBadField{"LatitudeAbove", &TSitesDialog::LatitudeEdit, "90.5", "緯度"},
                      TBadField{"LatitudeText", &TSitesDialog::LatitudeEdit, "north", "緯度"},
                      TBadField{"Longitude", &TSitesDialog::LongitudeEdit, "-181", "経度"},
                      TBadField{"Height", &TSitesDialog::HeightEdit, "10001", "標高"},
                      TBadField{"NoName", &TSitesDialog::NameEdit, "  ", "名前"},
                      TBadField{"SameName", &TSitesDialog::NameEdit, "東京", "重なって"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The zone box takes what the site's clock knows (IANA names and links, UTC offsets) and
// refuses the rest with an example of a name.
TEST_F(Sky, SitesDialogTakesKnownZonesAndRefusesOthersWithAnExample) {
  for (const char* zone : {"Mars/Olympus", "JST", "PST", "AEST", ""}) {
    QSettings store = Store();
    SaveSites(store, {kTokyo});
    QString said;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = dynamic_cast<TSitesDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      dialog->ZoneBox->setCurrentText(QString::fromUtf8(zone));
      AnswerNextBox(&said);
      ClickOk(dialog);
      dialog->reject();
    });
    EXPECT_FALSE(EditSites(store, nullptr)) << zone;
    EXPECT_TRUE(said.contains(QStringLiteral("「%1」").arg(QString::fromUtf8(zone)))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Asia/Tokyo"))) << said.toStdString();
    EXPECT_EQ(LoadSites(store), QList<TSavedSite>{kTokyo});
  }
  for (const char* zone : {"Etc/UTC", "Asia/Calcutta", "US/Pacific", "UTC+09:00"}) {
    QSettings store = Store();
    SaveSites(store, {kTokyo});
    OnNextModal([&](QWidget* modal) {
      auto* dialog = dynamic_cast<TSitesDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      dialog->ZoneBox->setCurrentText(QString::fromUtf8(zone));
      ClickOk(dialog);
    });
    EXPECT_TRUE(EditSites(store, nullptr)) << zone;
    ASSERT_EQ(LoadSites(store).size(), 1);
    EXPECT_EQ(LoadSites(store).front().ZoneId, QByteArray(zone));
  }
}

// A long name is shown elided in the list, whole in its tip, and no longer than the name box
// takes.
TEST_F(Sky, SitesDialogShowsLongNamesElided) {
  TSavedSite longName = kTokyo;
  longName.Name = QString(kSiteNameMaxChars, QLatin1Char('L'));
  TSitesDialog dialog({longName, kParis}, kParis.Name);
  EXPECT_LE(dialog.List->item(0)->text().size(), kSiteNameShownChars);
  EXPECT_TRUE(dialog.List->item(0)->text().contains(QStringLiteral("…")));
  EXPECT_EQ(dialog.List->item(0)->toolTip(), longName.Name);
  EXPECT_EQ(dialog.List->item(1)->text(), kParis.Name);
  EXPECT_EQ(dialog.NameEdit->maxLength(), kSiteNameMaxChars);
}

// A new site starts in a zone that fits its longitude, not in this computer's whatever the
// longitude; the zones that fit come first in the list; a zone far from the Sun at the site is
// said beside it.
TEST_F(Sky, SitesDialogOffersZonesThatFitTheLongitudeAndSaysAFarOne) {
  const QByteArray oldTz = qgetenv("TZ");
  qputenv("TZ", "UTC");  // a computer on UTC, as a fresh server or container is
  TSitesDialog dialog({kParis}, kParis.Name);
  EXPECT_TRUE(dialog.ZoneNote->isHidden()) << dialog.ZoneNote->text().toStdString();
  QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
  const QDate today = QDate::currentDate();
  const QString added = dialog.ZoneBox->currentText();
  EXPECT_FALSE(ZoneFarFromSun(today, QTimeZone(added.toUtf8()), kSiteLongitude.Default))
      << added.toStdString();
  EXPECT_EQ(dialog.Sites().back().Site.ZoneId, added.toUtf8());
  EXPECT_TRUE(dialog.ZoneNote->isHidden());
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(ZoneFarFromSun(today, QTimeZone(dialog.ZoneBox->itemText(i).toUtf8()),
                                kSiteLongitude.Default))
        << dialog.ZoneBox->itemText(i).toStdString();
  dialog.ZoneBox->setCurrentText(QStringLiteral("UTC"));
  EXPECT_FALSE(dialog.ZoneNote->isHidden());
  EXPECT_TRUE(dialog.ZoneNote->text().contains(QStringLiteral("3"))) << dialog.ZoneNote->text().toStdString();
  TypeOver(dialog.LongitudeEdit, QStringLiteral("-0.13"));  // London keeps UTC in winter
  emit dialog.LongitudeEdit->editingFinished();
  EXPECT_EQ(dialog.ZoneBox->currentText(), QStringLiteral("UTC"));
  EXPECT_TRUE(dialog.ZoneNote->isHidden());
  if (oldTz.isNull()) {
    qunsetenv("TZ");
  } else {
    qputenv("TZ", oldTz);
  }
}

TEST_F(Sky, SitesDialogRemovesASite) {
  QSettings store = Store();
  SaveSites(store, {kTokyo, kParis});
  SetLastSiteName(store, kParis.Name);
  OnNextModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<TSitesDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->NameEdit->text(), kParis.Name);  // the last used is selected
    dialog->List->setCurrentRow(0);
    QTest::mouseClick(dialog->RemoveButton, Qt::LeftButton);
    EXPECT_EQ(dialog->NameEdit->text(), kParis.Name);
    ClickOk(dialog);
  });
  EXPECT_TRUE(EditSites(store, nullptr));
  EXPECT_EQ(LoadSites(store), QList<TSavedSite>{kParis});
  EXPECT_EQ(LastSiteName(store), kParis.Name);
}

TEST_F(Sky, SitesDialogCancelChangesNothing) {
  QSettings store = Store();
  SaveSites(store, {kTokyo});
  SetLastSiteName(store, kTokyo.Name);
  OnNextModal([](QWidget* modal) {
    auto* dialog = dynamic_cast<TSitesDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->AddButton, Qt::LeftButton);
    TypeOver(dialog->NameEdit, QStringLiteral("New"));
    QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  EXPECT_FALSE(EditSites(store, nullptr));
  EXPECT_EQ(LoadSites(store), QList<TSavedSite>{kTokyo});
  EXPECT_EQ(LastSiteName(store), kTokyo.Name);
}

// Kept sites that the program cannot read, as a hand-edited preferences file holds them: each
// entry's group and what makes it unusable.
struct TUnusableEntry {
  const char* Group;
  const char* Text;
};
const TUnusableEntry kUnusableEntries[] = {
    {"2", "2\\Name=Mars\n2\\Latitude=35\n2\\Longitude=139\n2\\Height=40\n2\\TimeZone=Mars/Olympus\n"},
    {"3", "3\\Name=Comma\n3\\Latitude=35,68\n3\\Longitude=139.77\n3\\Height=40\n3\\TimeZone=Asia/Tokyo\n"},
    {"4", "4\\Name=Pole\n4\\Latitude=95\n4\\Longitude=0\n4\\Height=0\n4\\TimeZone=UTC\n"},
};

// What the unusable entries hold now, a line per key as QSettings reads it.
std::string UnusableEntriesNow() {
  QSettings store = Preferences();
  std::string lines;
  for (const TUnusableEntry& e : kUnusableEntries) {
    store.beginGroup(QStringLiteral("Sites/") + QLatin1String(e.Group));
    for (const QString& key : store.allKeys()) {
      const QVariant value = store.value(key);
      lines += (store.group() + QLatin1Char('/') + key + QStringLiteral(" = ") +
                value.toStringList().join(QStringLiteral(" | ")) + QStringLiteral(" (") +
                QLatin1String(value.typeName()) + QStringLiteral(")\n"))
                   .toStdString();
    }
    store.endGroup();
  }
  return lines;
}

// Writes the preferences' sites as a file edited by hand: Paris, then the unusable entries.
// Returns what each entry holds, as QSettings reads it.
std::string WriteHandEditedSites() {
  QString path;
  {
    QSettings store = Preferences();
    store.sync();
    path = store.fileName();
  }
  std::string text = "[Sites]\nsize=4\n1\\Name=Paris\n1\\Latitude=48.85\n1\\Longitude=2.35\n"
                     "1\\Height=35\n1\\TimeZone=Europe/Paris\n";
  for (const TUnusableEntry& e : kUnusableEntries) text += e.Text;
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  return UnusableEntriesNow();
}

// Opening a setup whose site is kept never loses the entries that cannot be read: they stay
// as they are, after the usable ones the setup's site joins.
TEST_F(Sky, TakingASetupsSiteKeepsTheEntriesThatCannotBeRead) {
  const std::string before = WriteHandEditedSites();
  ASSERT_EQ(std::count(before.begin(), before.end(), '\n'), 15) << before;
  RememberSky({5, kTokyo});
  EXPECT_EQ(UnusableEntriesNow(), before);
  QSettings store = Store();
  EXPECT_EQ(store.value(QStringLiteral("Sites/5/Name")).toString(), kTokyo.Name);
  EXPECT_EQ(LoadSites(store), (QList<TSavedSite>{kParis, kTokyo}));
  EXPECT_EQ(LastSiteName(store), kTokyo.Name);
}

// The sites dialog shows them as unusable, with the reason in their tip, and keeps them on
// OK; removing one is the user's choice, and one edited into shape is used.
TEST_F(Sky, SitesDialogShowsEntriesThatCannotBeReadAndKeepsThem) {
  const std::string before = WriteHandEditedSites();
  QStringList shown, tips;
  QString pole;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TSitesDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    for (int row = 0; row < dialog->List->count(); ++row) {
      shown << dialog->List->item(row)->text();
      tips << dialog->List->item(row)->toolTip();
    }
    dialog->List->setCurrentRow(3);
    pole = dialog->LatitudeEdit->text();
    ClickOk(dialog);
  });
  QSettings store = Store();
  EXPECT_TRUE(EditSites(store, nullptr));
  ASSERT_EQ(shown.size(), 4) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(shown[0], kParis.Name);
  const char* const reasons[] = {"Mars/Olympus", "緯度", "緯度"};
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(shown[i].contains(QStringLiteral("使えません"))) << shown[i].toStdString();
    EXPECT_TRUE(tips[i].contains(QString::fromUtf8(reasons[i - 1]))) << tips[i].toStdString();
  }
  EXPECT_EQ(pole, QStringLiteral("95"));  // the entry's own text
  EXPECT_EQ(UnusableEntriesNow(), before);
  EXPECT_EQ(LoadSites(store), QList<TSavedSite>{kParis});

  OnNextModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<TSitesDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->List->setCurrentRow(1);
    QTest::mouseClick(dialog->RemoveButton, Qt::LeftButton);  // Mars
    dialog->List->setCurrentRow(1);
    TypeOver(dialog->LatitudeEdit, QStringLiteral("35.68"));  // Comma, mended
    ClickOk(dialog);
  });
  EXPECT_TRUE(EditSites(store, nullptr));
  EXPECT_EQ(LoadSites(store), (QList<TSavedSite>{kParis, {QStringLiteral("Comma"), 35.68, 139.77, 40, "Asia/Tokyo"}}));
  EXPECT_EQ(store.value(QStringLiteral("Sites/3/Latitude")).toString(), QStringLiteral("95"));
}

// --- The planet submenu ------------------------------------------------------------------

TEST_F(Sky, PlanetMenuHasTheEightPlanetsOneCheckedAndRemembersTheChoice) {
  const char* const names[] = {"水星", "金星", "月", "火星", "木星", "土星", "天王星", "海王星"};
  {
    TForm1 form;
    ASSERT_EQ(form.Planet1->actions().size(), 8);
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(form.PlanetItems[i]->text(), QString::fromUtf8(names[i]));
      EXPECT_TRUE(form.PlanetItems[i]->isCheckable());
      EXPECT_EQ(form.PlanetItems[i]->isChecked(), kPlanetNames[i] == "jupiter");
    }
    form.PlanetItems[5]->trigger();  // Saturn
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(form.PlanetItems[i]->isChecked(), i == 5);
  }
  QSettings store = Store();
  EXPECT_EQ(LastPlanet(store), 5);
  TForm1 again;  // the next window starts with it
  EXPECT_TRUE(again.PlanetItems[5]->isChecked());
  EXPECT_FALSE(again.PlanetItems[4]->isChecked());
}

TEST_F(Sky, ToolsMenuOffersTheSkyCommandsWithCtrlK) {
  TForm1 form;
  const QList<QAction*> tools = form.Tools1->actions();
  ASSERT_TRUE(tools.contains(form.Sites1));
  ASSERT_TRUE(tools.contains(form.Planet1->menuAction()));
  ASSERT_TRUE(tools.contains(form.SetFromSky1));
  EXPECT_EQ(form.Sites1->text(), QString::fromUtf8("観測地(&S)..."));
  EXPECT_EQ(form.Planet1->title(), QString::fromUtf8("惑星(&N)"));
  EXPECT_EQ(form.SetFromSky1->text(), QString::fromUtf8("空から設定(&K)"));
  EXPECT_EQ(form.SetFromSky1->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
}

// --- Set from the sky --------------------------------------------------------------------

// An instant of 2026-12-12 (whole hours UTC) where the planet's observed altitude at the site
// satisfies `wanted`, found with the sky computation itself.
std::optional<QDateTime> InstantWhere(std::size_t planet, const TSavedSite& site, int16_t green,
                                      const std::function<bool(double)>& wanted) {
  sky::TAir air;
  air.WavelengthNm = green;
  for (int hour = 0; hour < 48; ++hour) {
    const QDateTime t = QDateTime(QDate(2026, 12, 12), QTime(0, 0), Qt::UTC).addSecs(hour * 3600);
    const double altitude =
        sky::ComputeSkyPosition(PlanetBody(planet), {site.LatitudeDeg, site.LongitudeDeg, site.HeightM},
                                air, t.toSecsSinceEpoch())
            .AltitudeDeg;
    if (wanted(altitude)) return t;
  }
  return std::nullopt;
}

struct TSkyCase {
  const char* Planet;
  TSavedSite Site;
};

class SetFromSky : public Sky, public ::testing::WithParamInterface<TSkyCase> {};

TEST_P(SetFromSky, SetsTheThreeSpinsThroughTheirHandlers) {
  const auto planet = static_cast<std::size_t>(PlanetIndex(GetParam().Planet));
  const TSavedSite& site = GetParam().Site;
  QSettings store = Store();
  SaveSites(store, {kParis, site});
  SetLastSiteName(store, site.Name);
  SetLastPlanet(store, static_cast<int>(planet));

  TForm1 form;
  form.show();
  ClickArrow(form.SettingRows()[4].Spin, TUDBtnType::btNext, 3);  // green 580 nm, the refraction's colour
  ASSERT_EQ(form.ReadSettings().WavelengthG, 580);
  const std::optional<QDateTime> when = InstantWhere(
      planet, site, 580, [](double a) { return a > 12 && std::lround(a) != 45; });
  ASSERT_TRUE(when.has_value());
  form.SetClock([&] { return *when; });

  sky::TAir air;
  air.WavelengthNm = 580;
  const sky::TSkyPosition place = sky::ComputeSkyPosition(
      PlanetBody(planet), {site.LatitudeDeg, site.LongitudeDeg, site.HeightM}, air, when->toSecsSinceEpoch());
  const auto altitude = static_cast<int16_t>(std::lround(place.AltitudeDeg));
  const auto elevation = static_cast<int16_t>(std::clamp(std::lround(site.HeightM / 100) * 100, 0L, 10000L));
  const auto size = static_cast<int16_t>(std::clamp(std::lround(place.DiameterArcsec), 1L, 100L));

  TStepLog steps(form);
  form.SetFromSky1->trigger();
  EXPECT_EQ(form.UpDown1->Position(), altitude);
  EXPECT_EQ(form.UpDown2->Position(), elevation);
  EXPECT_EQ(form.UpDown3->Position(), size);
  for (std::size_t i : {0u, 1u, 2u})
    EXPECT_EQ(form.SettingRows()[i].Edit->text().toStdString(),
              PositionText(form.SettingRows()[i], form.SettingRows()[i].Spin->Position()));
  // One click's passes per spin that moved, and read-outs as the model gives them.
  std::vector<TPassStep> expected;
  const int moved = int{altitude != 45} + int{elevation != 0} + int{size != 30};
  for (int i = 0; i < moved; ++i) {
    const std::vector<TPassStep> both = BothPasses();
    expected.insert(expected.end(), both.begin(), both.end());
  }
  EXPECT_EQ(steps.Steps, expected);
  EXPECT_EQ(ShownReadouts(form), ModelReadouts(form.ReadSettings()));

  // Again at the same instant: nothing moves, no handler runs.
  steps.Steps.clear();
  form.SetFromSky1->trigger();
  EXPECT_TRUE(steps.Steps.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Planets, SetFromSky,
    ::testing::Values(TSkyCase{"jupiter", kTokyo},
                      // The Moon is 30' across: the size spin stops at its maximum.
                      TSkyCase{"moon", kTokyo},
                      // Below sea level: the elevation spin stops at 0.
                      TSkyCase{"saturn", {QStringLiteral("Dead Sea"), 31.5, 35.5, -430, "Asia/Jerusalem"}},
                      TSkyCase{"venus", {QStringLiteral("Mauna Kea"), 19.82, -155.47, 4205, "Pacific/Honolulu"}}),
    [](const auto& info) { return std::string(info.param.Planet); });

TEST_F(Sky, SetFromSkyBelowFiveDegreesChangesNothingAndSaysSo) {
  QSettings store = Store();
  SaveSites(store, {kTokyo});
  SetLastPlanet(store, PlanetIndex("mars"));
  TForm1 form;
  const std::optional<QDateTime> when =
      InstantWhere(static_cast<std::size_t>(PlanetIndex("mars")), kTokyo, 550, [](double a) { return a < 5; });
  ASSERT_TRUE(when.has_value());
  form.SetClock([&] { return *when; });
  sky::TAir air;
  const double altitude = sky::ComputeSkyPosition(sky::TBody::Mars, {kTokyo.LatitudeDeg, kTokyo.LongitudeDeg, kTokyo.HeightM},
                                                  air, when->toSecsSinceEpoch())
                              .AltitudeDeg;
  const TSettings before = form.ReadSettings();
  TStepLog steps(form);
  QString said;
  AnswerNextBox(&said);
  form.SetFromSky1->trigger();
  EXPECT_TRUE(said.contains(QStringLiteral("火星"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QString::number(altitude, 'f', 1))) << said.toStdString();
  EXPECT_TRUE(steps.Steps.empty());
  EXPECT_EQ(form.ReadSettings(), before);
}

TEST_F(Sky, SetFromSkyWithoutASiteSaysSoAndOffersTheSitesDialog) {
  TForm1 form;
  TStepLog steps(form);
  QString said;
  AnswerNextBox(&said, QMessageBox::No);
  form.SetFromSky1->trigger();
  EXPECT_TRUE(said.contains(QStringLiteral("観測地"))) << said.toStdString();
  EXPECT_TRUE(steps.Steps.empty());

  // Yes opens the sites dialog; cancelled, nothing changes either.
  bool dialogOpened = false;
  OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    OnNextModal([&](QWidget* next) {
      auto* dialog = dynamic_cast<TSitesDialog*>(next);
      dialogOpened = dialog != nullptr;
      if (next != nullptr) static_cast<QDialog*>(next)->reject();
    });
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  });
  form.SetFromSky1->trigger();
  EXPECT_TRUE(dialogOpened);
  EXPECT_TRUE(steps.Steps.empty());
  EXPECT_EQ(form.ReadSettings(), TSettings{});
}

}  // namespace
