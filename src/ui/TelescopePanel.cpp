#include "ui/TelescopePanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>

#include <exception>

#include "files/Sites.h"
#include "framework/HandlerGuard.h"
#include "framework/NightVision.h"
#include "framework/Text.h"
#include "model/Bodies.h"
#include "ui/Language.h"
#include "ui/Menus.h"
#include "ui/Preferences.h"
#include "ui/ScheduleWords.h"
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

// A control of the bottom row, named for tests and the screen reader, in the row's type.
template <class TControl>
TControl* AddControl(QWidget* owner, const char* name, const QFont& font) {
  auto* control = new TControl(owner);
  control->setObjectName(QLatin1String(name));
  control->setFont(font);
  return control;
}

// "レバー 20.3°" or "プリズム角度 3.8°".
QString SettingText(bool lever, const std::string& degrees) {
  return Tr(lever ? QT_TRANSLATE_NOOP("TTelescopePanel", "レバー %1°")
                  : QT_TRANSLATE_NOOP("TTelescopePanel", "プリズム角度 %1°"))
      .arg(Text(degrees));
}

// The setting and the corrector's direction, as the planner's schedule writes them: the turn
// about the optical axis, or (a planet's first setting, an alt-az mount) its thick side.
QString AdjustmentText(bool lever, const std::string& degrees, const std::string& turn,
                       TMount mount) {
  return Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "%1 に設定")).arg(SettingText(lever, degrees)) +
         DirectionWords(turn, mount);
}

// A countdown as a length of time, not a clock: "21分42秒", from an hour "1時間4分5秒".
QString CountdownText(std::int64_t seconds) {
  const TCountdown left = Countdown(seconds);
  if (left.Hours == 0)
    return Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "%1分%2秒")).arg(left.Minutes).arg(left.Seconds);
  return Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "%1時間%2分%3秒"))
      .arg(left.Hours)
      .arg(left.Minutes)
      .arg(left.Seconds);
}

// The planet's name in the current language, as the main window's menu writes it.
QString PlanetText(sky::TBody body) { return WindowText(BodyFacts(body).Caption); }

}  // namespace

TTelescopePanel::TTelescopePanel(TSharedSetup* setup, TCheckSetupSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), FSetup(setup), FSource(std::move(source)) {
  setObjectName(QStringLiteral("TelescopePanel"));
  setFont(WindowFont());
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(10);
  MakeLines(layout);
  layout->addStretch(1);
  layout->addLayout(MakeBottomRow());
  Connect();
  resize(820, 540);

  if (setup != nullptr) setup->Listen(this, [this](TSetupPart) { Follow(); });
  FTimer = new QTimer(this);
  FTimer->setInterval(1000);
  connect(FTimer, &QTimer::timeout, this, Guarded([this] { Tick(); }));
  FTimer->start();
  Follow();
}

void TTelescopePanel::MakeLines(QVBoxLayout* layout) {
  FClockLabel = AddLabel(this, layout, "PanelClock", kClockPixels, true);
  FPlanetLabel = AddLabel(this, layout, "PanelPlanet", kLinePixels, false);
  FSettingLabel = AddLabel(this, layout, "PanelSetting", kSettingPixels, true);
  FDueLabel = AddLabel(this, layout, "PanelDue", kLinePixels, true);
  FDueLabel->setAutoFillBackground(true);
  FNextLabel = AddLabel(this, layout, "PanelNext", kLinePixels, false);
  FLimitLabel = AddLabel(this, layout, "PanelLimit", kLinePixels, true);
  FRotationLabel = AddLabel(this, layout, "PanelRotation", kLinePixels, false);
  FMessageLabel = AddLabel(this, layout, "PanelMessage", kMessagePixels, false);
  FTurnSenseLabel = AddLabel(this, layout, "PanelTurnSense", kMessagePixels, false);
}

QHBoxLayout* TTelescopePanel::MakeBottomRow() {
  // Made in the keyboard's order; laid out with the switches on the left, the start on the right.
  QFont small = font();
  small.setPixelSize(kMessagePixels);
  FSound = AddControl<QCheckBox>(this, "PanelSound", small);
  FSound->setChecked(RememberedPanelSound());
  FStartLabel = AddControl<QLabel>(this, "PanelStart", small);
  FStartNow = AddControl<QPushButton>(this, "PanelStartNow", small);
  FWholeNight = AddControl<QPushButton>(this, "PanelWholeNight", small);
  FNextEvening = AddControl<QPushButton>(this, "PanelNextEvening", small);
  FNightVision = AddControl<QPushButton>(this, "PanelNightVision", small);
  FNightVision->setCheckable(true);
  FNightVision->setChecked(NightVision());
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FSound);
  bottom->addWidget(FNightVision);
  bottom->addStretch(1);
  bottom->addWidget(FStartLabel);
  bottom->addWidget(FStartNow);
  bottom->addWidget(FWholeNight);
  bottom->addWidget(FNextEvening);
  return bottom;
}

void TTelescopePanel::Connect() {
  connect(FSound, &QCheckBox::toggled, this, Guarded([this] { RememberPanelSound(FSound->isChecked()); }));
  connect(FStartNow, &QPushButton::clicked, this,
          Guarded([this] { StartAt(SiteMinute(Now(), FSite)); }));
  connect(FWholeNight, &QPushButton::clicked, this, Guarded([this] { StartAt(std::nullopt); }));
  connect(FNextEvening, &QPushButton::clicked, this, Guarded([this] {
            RememberEvening(Evening().addDays(1));  // the planner moves on with it
            StartAt(std::nullopt);
          }));
}

void TTelescopePanel::SetClock(TClock clock) {
  FClock = std::move(clock);
  Follow();
}

QDateTime TTelescopePanel::Now() const {
  return FClock ? FClock().toUTC() : QDateTime::currentDateTimeUtc();
}

QDate TTelescopePanel::Evening() const {
  return FollowedEvening(SiteEvening(Now(), FSite), FChosenEvening);
}

void TTelescopePanel::StartAt(std::optional<QTime> start) {
  RememberNightStart(start);
  Follow();
  if (FSetup != nullptr) FSetup->Changed(this, TSetupPart::Sky);
}

void TTelescopePanel::Follow() {
  QSettings store = Preferences();
  FSite = LastSite(store);
  FChosenEvening = RememberedEvening();
  const TNightChoices choices = RememberedNightChoices();
  const std::optional<QTime> start = RememberedNightStart();
  const TNightPlan plan = RememberedNightPlan();
  const bool newChoices = FStart != start || FPlan != plan ||
                          FTolerancePx != choices.TolerancePx || FMount != choices.Mount;
  FPlanet = choices.Planet;
  FStart = start;
  FPlan = plan;
  FTolerancePx = choices.TolerancePx;
  FMount = choices.Mount;
  FError.clear();
  FPlanProblem.reset();
  if (!FSite) {
    FNight.reset();
    Tick();
    return;
  }
  const TCheckSetup setup = FSource();
  try {
    const TNightTableRequest request = SetupNightRequest(
        SetupTableRequest(setup.Settings, setup.Planner, RememberedPreparedBands()), FPlanet,
        *FSite, Evening());
    if (!FNight || newChoices || !SameNight(FNight->Request, request))
      FNight = ComputeTelescopeNight(request, FStart, FPlan, FTolerancePx, FMount);
  } catch (const TPlanError& e) {  // said in the night's place, in the current language
    FNight.reset();
    FPlanProblem = e.Problem;
  } catch (const std::exception& e) {  // shown in the night's place, not every second in a box
    FNight.reset();
    FError = QString::fromUtf8(e.what());
  }
  Tick();
}

void TTelescopePanel::Tick() {
  const QDateTime now = Now();
  // At the turn of the evening (in the morning, once the Sun is up) the next night.
  if (FNight && Evening() != FNight->Request.Date) {
    FNight.reset();
    Follow();
    return;
  }
  FShown = FNight ? AtTelescope(*FNight, now.toSecsSinceEpoch()) : TAtTelescope{};
  if (FShown.Due && FRungFor != std::pair(FShown.DuePart, FShown.DueRow)) {
    FRungFor = std::pair(FShown.DuePart, FShown.DueRow);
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
  if (event->type() == QEvent::PaletteChange) FNightVision->setChecked(NightVision());
  QWidget::changeEvent(event);
}

void TTelescopePanel::ShowMissing() {
  for (QLabel* label : {FPlanetLabel, FSettingLabel, FDueLabel, FNextLabel, FLimitLabel,
                        FRotationLabel, FTurnSenseLabel})
    label->hide();
  FClockLabel->setText(Now().toLocalTime().toString(QStringLiteral("HH:mm:ss")));
  FMessageLabel->setText(
      FPlanProblem       ? PlanProblemText(*FPlanProblem, FPlan)
      : !FError.isEmpty() ? FError
          : Tr(QT_TRANSLATE_NOOP("TTelescopePanel",
                                 "観測地がありません。ツール > 観測地... で観測地を追加して選ぶと、"
                                 "ここに今の設定と次の再調整が出ます。")));
  FMessageLabel->show();
}

void TTelescopePanel::ShowStart() {
  FStartNow->setText(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "今から始める(&N)")));
  FWholeNight->setText(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "夜の始めから(&W)")));
  const bool planned = !FPlan.Steps.empty();
  FStartLabel->setText(
      planned  ? Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "夜の計画に従う"))
      : FStart ? Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "開始 %1"))
                     .arg(FStart->toString(QStringLiteral("HH:mm")))
               : QString());
  FStartLabel->setVisible(!FStartLabel->text().isEmpty());
  // A plan's spans say when each planet starts.
  FStartNow->setEnabled(!planned);
  FWholeNight->setEnabled(!planned && FStart.has_value());
  FNextEvening->setText(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "次の夕方へ(&E)")));
  // The night followed is over (or the start leaves nothing of it): the next, in one click.
  using TPhase = TAtTelescope::TPhase;
  FNextEvening->setVisible(FNight && (FShown.Phase == TPhase::After ||
                                      (FShown.Phase == TPhase::NoRows && FStart.has_value())));
}

void TTelescopePanel::Show() {
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "望遠鏡パネル - Orvelan")));
  FSound->setText(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "再調整を音で知らせる(&S)")));
  FNightVision->setText(WindowText(kNightVisionCaption));  // as the menu item says
  ShowStart();
  if (!FNight) {
    ShowMissing();
    return;
  }
  using TPhase = TAtTelescope::TPhase;
  const TAtTelescope& at = FShown;
  const bool during = at.Phase == TPhase::During;
  FClockLabel->setText(Text(at.Clock));
  const QString planet = PlanetText(at.Body);
  FPlanetLabel->setText(
      during ? Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "%1  高度 %2°")).arg(planet, Text(at.AltitudeDeg))
             : planet);
  FPlanetLabel->show();
  FSettingLabel->setText(SettingText(at.Lever, at.SettingDeg));
  FSettingLabel->setVisible(during);
  FDueLabel->setText(
      at.DueChange
          ? Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "%1 に切り替える時刻です: %2"))
                .arg(planet, AdjustmentText(at.Lever, at.SettingDeg, {}, FMount))
          : Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "再調整の時刻です: %1"))
                .arg(AdjustmentText(at.Lever, at.SettingDeg, at.DueTurnDeg, FMount)));
  FDueLabel->setVisible(at.Due);
  FDueLabel->setBackgroundRole(FFlash ? QPalette::WindowText : QPalette::Window);
  FDueLabel->setForegroundRole(FFlash ? QPalette::Window : QPalette::WindowText);
  ShowNext();
  FNextLabel->setVisible(at.HasNext);
  FLimitLabel->setText(at.LeftPx.empty()
                           ? Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "補正プリズムの限界"))
                           : Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "補正プリズムの限界: %1 px 残る"))
                                 .arg(Text(at.LeftPx)));
  FLimitLabel->setVisible(during && at.AtLimit);
  FRotationLabel->setText(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "動画は最長 %1 秒"))
                              .arg(Text(at.RotationS.value_or(""))));
  FRotationLabel->setVisible(during && at.RotationS.has_value());
  const QString message = Message();
  FMessageLabel->setText(message);
  FMessageLabel->setVisible(!message.isEmpty());
  // Which way the turns go, once, where there are turns to make.
  FTurnSenseLabel->setText(TurnSenseWords());
  FTurnSenseLabel->setVisible(FMount == TMount::Equatorial && FNight->Request.Table.PixelSizeUm &&
                              at.Phase != TPhase::After && at.Phase != TPhase::NoRows);
}

void TTelescopePanel::ShowNext() {
  using TPhase = TAtTelescope::TPhase;
  const TAtTelescope& at = FShown;
  // A planet's first setting has no turn (NextTurnDeg empty): the turns run from it.
  const QString setting = AdjustmentText(at.Lever, at.NextSettingDeg, at.NextTurnDeg, FMount);
  const QString countdown = CountdownText(at.SecondsToNext);
  if (at.NextChange)
    FNextLabel->setText(Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "%3 に切り替え %2 (あと %1)\n%4"))
                            .arg(countdown, Text(at.NextTime), PlanetText(at.NextBody), setting));
  else
    FNextLabel->setText(Tr(at.Phase == TPhase::Before
                               ? QT_TRANSLATE_NOOP("TTelescopePanel", "最初の設定 %2 (あと %1)\n%3")
                               : QT_TRANSLATE_NOOP("TTelescopePanel", "次の再調整 %2 (あと %1)\n%3"))
                            .arg(countdown, Text(at.NextTime), setting));
}

QString TTelescopePanel::Message() const {
  using TPhase = TAtTelescope::TPhase;
  const TAtTelescope& at = FShown;
  if (at.Phase == TPhase::NoRows) return NoRowsText(FNight->RowsBeforeStart);
  if (at.Phase == TPhase::After)
    return Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "この夜の観測の時間は終わりました。"));
  if (!FNight->Request.Table.PixelSizeUm)
    return Tr(QT_TRANSLATE_NOOP("TTelescopePanel",
                                "ピクセルサイズがないので、再調整の予定はありません。"
                                "プランナーでピクセルサイズを入れてください。"));
  if (at.Phase == TPhase::During && !at.HasNext)
    return Tr(QT_TRANSLATE_NOOP("TTelescopePanel", "この夜、これ以上の再調整はありません。"));
  return {};
}

}  // namespace orvelan
