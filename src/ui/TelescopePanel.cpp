#include "ui/TelescopePanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QVBoxLayout>

#include <exception>

#include "files/Sites.h"
#include "framework/HandlerGuard.h"
#include "framework/Text.h"
#include "model/Bodies.h"
#include "ui/Language.h"
#include "ui/Preferences.h"
#include "ui/SetupRequests.h"
#include "ui/Style.h"

namespace orvelan {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TTelescopePanel", text); }

// The type's heights in pixels: read at arm's length.
constexpr int kClockPixels = 48;
constexpr int kSettingPixels = 72;
constexpr int kLinePixels = 28;
constexpr int kMessagePixels = 20;

QLabel* AddLabel(QWidget* owner, QVBoxLayout* layout, const char* name, int pixels, bool bold) {
  auto* label = new QLabel(owner);
  label->setObjectName(QLatin1String(name));
  QFont font = owner->font();
  font.setPixelSize(pixels);
  font.setBold(bold);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  layout->addWidget(label);
  return label;
}

// "レバー 20.3°" or "プリズム角度 3.8°".
QString SettingText(bool lever, const std::string& degrees) {
  return Tr(lever ? QT_TRANSLATE_NOOP("TTelescopePanel", "レバー %1°")
                  : QT_TRANSLATE_NOOP("TTelescopePanel", "プリズム角度 %1°"))
      .arg(Text(degrees));
}

// The setting and, on an equatorial mount, the turn about the optical axis.
QString AdjustmentText(bool lever, const std::string& degrees, const std::string& turn,
                       TMount mount) {
  QString text = Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "%1 に設定")).arg(SettingText(lever, degrees));
  // The turn as the planner's schedule writes it.
  if (mount == TMount::Equatorial)
    text += QCoreApplication::translate("TPlanner", QT_TRANSLATE_NOOP("TPlanner", ", %1° 回す"))
                .arg(Text(turn));
  return text;
}

}  // namespace

TTelescopePanel::TTelescopePanel(TSharedSetup* setup, TCheckSetupSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), FSource(std::move(source)) {
  setObjectName(QStringLiteral("TelescopePanel"));
  setFont(WindowFont());
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(10);
  FClockLabel = AddLabel(this, layout, "PanelClock", kClockPixels, true);
  FPlanetLabel = AddLabel(this, layout, "PanelPlanet", kLinePixels, false);
  FSettingLabel = AddLabel(this, layout, "PanelSetting", kSettingPixels, true);
  FDueLabel = AddLabel(this, layout, "PanelDue", kLinePixels, true);
  FDueLabel->setAutoFillBackground(true);
  FNextLabel = AddLabel(this, layout, "PanelNext", kLinePixels, false);
  FLimitLabel = AddLabel(this, layout, "PanelLimit", kLinePixels, true);
  FRotationLabel = AddLabel(this, layout, "PanelRotation", kLinePixels, false);
  FMessageLabel = AddLabel(this, layout, "PanelMessage", kMessagePixels, false);
  layout->addStretch(1);
  FSound = new QCheckBox(this);
  FSound->setObjectName(QStringLiteral("PanelSound"));
  QFont soundFont = font();
  soundFont.setPixelSize(kMessagePixels);
  FSound->setFont(soundFont);
  FSound->setChecked(RememberedPanelSound());
  layout->addWidget(FSound, 0, Qt::AlignLeft);
  connect(FSound, &QCheckBox::toggled, this, Guarded([this] { RememberPanelSound(FSound->isChecked()); }));
  resize(820, 540);

  if (setup != nullptr) setup->Listen(this, [this](TSetupPart) { Follow(); });
  FTimer = new QTimer(this);
  FTimer->setInterval(1000);
  connect(FTimer, &QTimer::timeout, this, Guarded([this] { Tick(); }));
  FTimer->start();
  Follow();
}

void TTelescopePanel::SetClock(TClock clock) {
  FClock = std::move(clock);
  Follow();
}

QDateTime TTelescopePanel::Now() const {
  return FClock ? FClock().toUTC() : QDateTime::currentDateTimeUtc();
}

void TTelescopePanel::Follow() {
  QSettings store = Preferences();
  FSite = LastSite(store);
  const TNightChoices choices = RememberedNightChoices();
  FPlanet = choices.Planet;
  FError.clear();
  if (!FSite) {
    FNight.reset();
    Tick();
    return;
  }
  const TCheckSetup setup = FSource();
  try {
    const TNightTableRequest request = SetupNightRequest(
        SetupTableRequest(setup.Settings, setup.Planner, RememberedPreparedBands()), FPlanet,
        *FSite, SiteEvening(Now(), FSite));
    if (!FNight || !SameNight(FNight->Request, request) || FTolerancePx != choices.TolerancePx ||
        FMount != choices.Mount) {
      FNight = ComputeTelescopeNight(request, choices.TolerancePx, choices.Mount);
      FTolerancePx = choices.TolerancePx;
      FMount = choices.Mount;
    }
  } catch (const std::exception& e) {  // shown in the night's place, not every second in a box
    FNight.reset();
    FError = QString::fromUtf8(e.what());
  }
  Tick();
}

void TTelescopePanel::Tick() {
  const QDateTime now = Now();
  // At the turn of the evening (in the morning, once the Sun is up) the next night.
  if (FNight && SiteEvening(now, FSite) != FNight->Request.Date) {
    FNight.reset();
    Follow();
    return;
  }
  FShown = FNight ? AtTelescope(*FNight, now.toSecsSinceEpoch()) : TAtTelescope{};
  if (FShown.Due && FRungFor != FShown.DueRow) {
    FRungFor = FShown.DueRow;
    Ring();
  }
  FFlash = FShown.Due && now.toSecsSinceEpoch() % 2 != 0;
  Show();
}

void TTelescopePanel::Ring() {
  if (!FSound->isChecked()) return;
  QApplication::beep();
  ++FRings;
}

void TTelescopePanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Show();
  QWidget::changeEvent(event);
}

void TTelescopePanel::ShowMissing() {
  for (QLabel* label : {FPlanetLabel, FSettingLabel, FDueLabel, FNextLabel, FLimitLabel,
                        FRotationLabel})
    label->hide();
  FClockLabel->setText(Now().toLocalTime().toString(QStringLiteral("HH:mm:ss")));
  FMessageLabel->setText(
      !FError.isEmpty()
          ? FError
          : Tr(QT_TRANSLATE_NOOP("TTelescopePanel",
                                 "観測地がありません。ツール > 観測地... で観測地を追加して選ぶと、"
                                 "ここに今の設定と次の再調整が出ます。")));
  FMessageLabel->show();
}

void TTelescopePanel::Show() {
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "望遠鏡パネル - Orvelan")));
  FSound->setText(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "再調整を音で知らせる(&S)")));
  if (!FNight) {
    ShowMissing();
    return;
  }
  using TPhase = TAtTelescope::TPhase;
  const TAtTelescope& at = FShown;
  const bool during = at.Phase == TPhase::During;
  const bool schedule = !FNight->Entries.empty();
  FClockLabel->setText(Text(at.Clock));
  const QString planet = WindowText(BodyFacts(FNight->Request.Body).Caption);
  FPlanetLabel->setText(
      during ? Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "%1  高度 %2°")).arg(planet, Text(at.AltitudeDeg))
             : planet);
  FPlanetLabel->show();
  FSettingLabel->setText(SettingText(at.Lever, at.SettingDeg));
  FSettingLabel->setVisible(during);
  FDueLabel->setText(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "再調整の時刻です: %1"))
                         .arg(AdjustmentText(at.Lever, at.SettingDeg, at.DueTurnDeg, FMount)));
  FDueLabel->setVisible(at.Due);
  FDueLabel->setBackgroundRole(FFlash ? QPalette::WindowText : QPalette::Window);
  FDueLabel->setForegroundRole(FFlash ? QPalette::Window : QPalette::WindowText);
  const char* next = at.Phase == TPhase::Before
                         ? QT_TRANSLATE_NOOP("TTelescopePanel", "最初の設定 %2 (あと %1)\n%3")
                         : QT_TRANSLATE_NOOP("TTelescopePanel", "次の再調整 %2 (あと %1)\n%3");
  FNextLabel->setText(Tr(next).arg(Text(Countdown(at.SecondsToNext)), Text(at.NextTime),
                                   AdjustmentText(at.Lever, at.NextSettingDeg, at.NextTurnDeg,
                                                  at.Phase == TPhase::Before ? TMount::AltAz : FMount)));
  FNextLabel->setVisible(at.HasNext);
  FLimitLabel->setText(at.LeftPx.empty()
                           ? Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "補正プリズムの限界"))
                           : Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "補正プリズムの限界: %1 px 残る"))
                                 .arg(Text(at.LeftPx)));
  FLimitLabel->setVisible(during && at.AtLimit);
  FRotationLabel->setText(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "動画は最長 %1 秒"))
                              .arg(Text(at.RotationS.value_or(""))));
  FRotationLabel->setVisible(during && at.RotationS.has_value());
  QString message;
  if (at.Phase == TPhase::NoRows) {
    // As the planner says it.
    const char* low = QT_TRANSLATE_NOOP(
        "TPlanner", "この夜、惑星は太陽が沈んでいる間に %1° より高くなりません。");
    message = QCoreApplication::translate("TPlanner", low).arg(kLowestAltitudeDeg);
  } else if (at.Phase == TPhase::After) {
    message = Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "この夜の観測の時間は終わりました。"));
  } else if (!schedule) {
    message = Tr(QT_TRANSLATE_NOOP("TTelescopePanel",
                                   "ピクセルサイズがないので、再調整の予定はありません。"
                                   "プランナーでピクセルサイズを入れてください。"));
  } else if (during && !at.HasNext) {
    message = Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "この夜、これ以上の再調整はありません。"));
  }
  FMessageLabel->setText(message);
  FMessageLabel->setVisible(!message.isEmpty());
}

}  // namespace orvelan
