// The Tools menu's commands for the sky: the sites dialog, the choice of planet, and the
// altitude, elevation and planet size set from where the planet stands now.
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <optional>

#include "files/Sites.h"
#include "framework/HandlerGuard.h"
#include "framework/MessageText.h"
#include "framework/Text.h"
#include "night/NightTable.h"
#include "sky/Sky.h"
#include "ui/Main.h"
#include "ui/Preferences.h"
#include "ui/SitesDialog.h"

namespace orvelan {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TForm1", text); }

// `value` rounded to whole `step`s, within the spin's range.
int16_t OnSpin(const TUpDown& spin, double value, int step = 1) {
  const double steps = std::round(value / step) * step;
  return static_cast<int16_t>(std::clamp(steps, static_cast<double>(spin.Min()), static_cast<double>(spin.Max())));
}

void Say(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, parent);
  FitMessageText(box);
  box.exec();
}

}  // namespace

void TForm1::BuildSkyMenu() {
  Tools1->addSeparator();
  Sites1 = Tools1->addAction(QCoreApplication::translate("TForm1", "観測地(&S)..."));
  Sites1->setObjectName(QStringLiteral("Sites1"));
  Planet1 = Tools1->addMenu(QCoreApplication::translate("TForm1", "惑星(&N)"));
  Planet1->setObjectName(QStringLiteral("Planet1"));
  Planet1->setFont(font());
  auto* planets = new QActionGroup(this);
  planets->setExclusive(true);
  QSettings store = Preferences();
  const auto chosen = static_cast<std::size_t>(LastPlanet(store));
  for (std::size_t i = 0; i < PlanetItems.size(); ++i) {
    QAction* item = Planet1->addAction(Tr(BodyFacts(kPlanetChoices[i]).Caption));
    item->setObjectName(QStringLiteral("Planet_") + Text(kPlanetNames[i]));
    item->setCheckable(true);
    item->setChecked(i == chosen);
    planets->addAction(item);
    PlanetItems[i] = item;
    connect(item, &QAction::triggered, this, Guarded([this, i] { PlanetClick(i); }));
  }
  SetFromSky1 = Tools1->addAction(QCoreApplication::translate("TForm1", "空から設定(&K)"));
  SetFromSky1->setObjectName(QStringLiteral("SetFromSky1"));
  SetFromSky1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  connect(Sites1, &QAction::triggered, this, Guarded([this] { Sites1Click(); }));
  connect(SetFromSky1, &QAction::triggered, this, Guarded([this] { SetFromSky1Click(); }));
}

void TForm1::RetranslateSkyMenu() {
  if (Sites1 == nullptr) return;  // not built yet
  Sites1->setText(QCoreApplication::translate("TForm1", "観測地(&S)..."));
  Planet1->setTitle(QCoreApplication::translate("TForm1", "惑星(&N)"));
  for (std::size_t i = 0; i < PlanetItems.size(); ++i) {
    PlanetItems[i]->setText(Tr(BodyFacts(kPlanetChoices[i]).Caption));
  }
  SetFromSky1->setText(QCoreApplication::translate("TForm1", "空から設定(&K)"));
}

void TForm1::ShowPlanet() {
  QSettings store = Preferences();
  PlanetItems.at(static_cast<std::size_t>(LastPlanet(store)))->setChecked(true);
}

void TForm1::SkyChanged() {
  ShowPlanet();
  FSetup->Changed(this, TSetupPart::Sky);
}

void TForm1::Sites1Click() {
  QSettings store = Preferences();
  if (EditSites(store, this)) SkyChanged();
}

void TForm1::PlanetClick(std::size_t index) {
  PlanetItems.at(index)->setChecked(true);
  QSettings store = Preferences();
  SetLastPlanet(store, static_cast<int>(index));
  SkyChanged();
}

void TForm1::SetFromSky1Click() {
  QSettings store = Preferences();
  std::optional<TSavedSite> site = LastSite(store);
  if (!site) {
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                    QCoreApplication::translate("TForm1", "観測地がまだありません。観測地を登録しますか?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    FitMessageText(box);
    if (box.exec() != QMessageBox::Yes || !EditSites(store, this)) return;
    SkyChanged();
    site = LastSite(store);
    if (!site) return;  // the dialog was left with no site
  }
  const auto planet = static_cast<std::size_t>(LastPlanet(store));
  const TSettings settings = ReadSettings();
  sky::TAir air;
  air.WavelengthNm = settings.WavelengthG;
  const QDateTime now = FClock ? FClock() : QDateTime::currentDateTimeUtc();
  const sky::TSkyPosition place =
      sky::ComputeSkyPosition(PlanetBody(planet), {site->LatitudeDeg, site->LongitudeDeg, site->HeightM},
                              air, now.toSecsSinceEpoch());
  if (place.AltitudeDeg < kLowestAltitudeDeg) {
    Say(this, QCoreApplication::translate("TForm1", "%1 は観測地「%2」で高度 %3° にあり、%4° より低いため、何も変えません。")
                  .arg(Tr(BodyFacts(kPlanetChoices[planet]).Caption), Quoted(site->Name))
                  .arg(place.AltitudeDeg, 0, 'f', 1)
                  .arg(kLowestAltitudeDeg));
    return;
  }
  // Each spin as a click on it would leave it: its own handler, only for a new position.
  const struct {
    TUpDown* Spin;
    int16_t Position;
    void (TForm1::*Click)();
  } changes[] = {
      {UpDown1, OnSpin(*UpDown1, place.AltitudeDeg), &TForm1::UpDown1Click},
      {UpDown2, OnSpin(*UpDown2, site->HeightM, UpDown2->Increment()), &TForm1::UpDown2Click},
      {UpDown3, OnSpin(*UpDown3, place.DiameterArcsec), &TForm1::UpDown3Click},
  };
  for (const auto& c : changes) {
    if (c.Spin->Position() == c.Position) continue;
    c.Spin->SetPosition(c.Position);
    (this->*c.Click)();
  }
}

}  // namespace orvelan
