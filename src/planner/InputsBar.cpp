/*
 * Builds the planner's bar of inputs and keeps it in step with the preferences. The bar holds
 * optional pixel-size and corrector boxes, export buttons, a mode box and filter and camera lists;
 * the planet, site, date, mount, tolerance, start and plan inputs are shown in the tonight mode
 * only. The constructor builds the boxes from the remembered inputs, then runs LayOut (which
 * builds the night inputs too), Connect and ShowMode, each using widgets the step before made. A
 * user's edit is written to the preferences at once and then announced by InputsChanged,
 * ModeChosen, NightInputsChanged or StartChanged. The setters block box signals that would
 * otherwise write the loaded values back.
 */
#include "planner/InputsBar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QDateTime>
#include <QVBoxLayout>

#include <tuple>

#include "files/Curves.h"
#include "framework/HandlerGuard.h"
#include "framework/Text.h"
#include "model/Bodies.h"
#include "model/Settings.h"
#include "night/SiteClock.h"
#include "planner/NightPage.h"
#include "planner/PlanDialog.h"
#include "ui/Preferences.h"
#include "ui/SetupRequests.h"

namespace orvelan {

namespace {

// What the two-prism corrector is, what its lever angle means and how it is mounted.
constexpr const char* kAdcPrismTip = QT_TRANSLATE_NOOP(
    "TPlanner",
    "2枚式補正プリズム: 同じ頂角 α の楔プリズム2枚を重ねた補正器です。"
    "α を入れると、高度ごとに最適なレバー角度 φ と残る色ずれを求めます。\n"
    "レバー角度 φ: 2枚の厚い側が正反対を向いて互いに打ち消し合う中立の位置から、"
    "2枚をそれぞれ φ だけ、互いに逆向きに回した角度です (0°: 補正なし、90°: 最大)。\n"
    "取り付け: 2枚を合わせた厚い側 (2枚の厚い側の向きの真ん中) を、空の上で地平線の側、"
    "惑星の赤い縁の側に向けます。");
// QT_TRANSLATE_NOOP leaves each string as written and only marks it for translation under the
// TPlanner context.
constexpr const char* kAdcPositionTip = QT_TRANSLATE_NOOP(
    "TPlanner",
    "2枚式補正プリズムからセンサーまでの距離 (mm)。単板プリズムの位置 (プリズム位置) とは"
    "別に、補正器を置く所を入れます。");
// What the mount changes, and what the tolerance trades.
constexpr const char* kMountTip = QT_TRANSLATE_NOOP(
    "TPlanner",
    "経緯台: カメラは地平線に対する向きを保ち、色ずれはセンサー上で向きを変えません。\n"
    "赤道儀: カメラは天の極に対する向きを保ち、色ずれはパララクティック角とともにセンサー上で"
    "回ります。再調整のたびに補正器を光軸のまわりに回す角度を予定に示します。");
// Set on the tolerance box only, not on its caption.
constexpr const char* kToleranceTip = QT_TRANSLATE_NOOP(
    "TPlanner",
    "その時の最適な設定より何ピクセル多く色ずれが残ったら再調整するか。"
    "小さいほど残る色ずれは少なく、再調整は多くなります。");

// Where the night starts: the rows, the chart and the schedule from that time on.
constexpr const char* kStartTip = QT_TRANSLATE_NOOP(
    "TPlanner",
    "観測を始める時刻 (観測地の時計)。表、グラフ、再調整の予定はその時刻から始まり、"
    "予定の最初の行はその時刻の設定です。夜は夕方から朝まで: 12:00 から 23:59 はその日の夕方、"
    "00:00 から 11:59 は翌朝です。「今から」は今の時刻にします。");

// A box for an optional input: 0 is "none" (the columns are left out, and 0 is what the preferences
// keep for it), every other value lies in the setting's range. The arrows step from none to the
// minimum and back; a typed value between them is not taken.
class TOptionalInput : public QDoubleSpinBox {
 public:
  // The range starts at 0 so that none can be chosen; the special value text the bar sets shows at
  // that minimum instead of the number.
  TOptionalInput(QWidget* parent, const TRealSetting& setting)
      : QDoubleSpinBox(parent), FSetting(setting) {
    setDecimals(setting.Decimals);
    setRange(0, setting.Maximum);
    setSingleStep(setting.Step);
    setKeyboardTracking(false);  // one recomputation per entered value
  }

  // Say the minimum is 2 and the step 0.5. One step up from none gives 2, and three steps give 3.
  // One step down from 2.5 would give 1.5, below the minimum, so the box goes back to none; from
  // none, a step down stays at 0.
  void stepBy(int steps) override {
    const double next = value() + steps * singleStep();
    if (value() == 0 && steps > 0) {
      setValue(FSetting.Minimum + (steps - 1) * singleStep());
    } else if (next < FSetting.Minimum) {
      setValue(0);
    } else {
      QDoubleSpinBox::stepBy(steps);
    }
  }

  // Acceptable text whose nonzero value FSetting.Accepts refuses is turned into Intermediate:
  // typing may go on, but the value is not taken.
  QValidator::State validate(QString& text, int& position) const override {
    const QValidator::State state = QDoubleSpinBox::validate(text, position);
    if (state != QValidator::Acceptable) return state;
    const double typed = valueFromText(text);
    return typed == 0 || FSetting.Accepts(typed) ? state : QValidator::Intermediate;
  }

 private:
  // A reference: the setting must outlive the box.
  const TRealSetting& FSetting;
};

// A box for an input that always has a value, in the setting's range.
QDoubleSpinBox* SettingInput(QWidget* parent, const TRealSetting& setting) {
  // Unlike TOptionalInput, the range starts at the setting's minimum, so there is no none value.
  auto* box = new QDoubleSpinBox(parent);
  box->setDecimals(setting.Decimals);
  box->setRange(setting.Minimum, setting.Maximum);
  box->setSingleStep(setting.Step);
  box->setKeyboardTracking(false);  // one recomputation per entered value
  return box;
}

// The QDate is invalid when the fields do not form a date.
QDate DateOf(const TCalendarDate& date) { return QDate(date.Year, date.Month, date.Day); }

}  // namespace

TPlannerInputsBar::TPlannerInputsBar(QWidget* parent, TRetranslations& texts) : QWidget(parent) {
  // Read once here. An absent optional value is 0 in its box.
  const TPlannerInputs remembered = RememberedPlannerInputs();
  FPixelSize = new TOptionalInput(this, kPixelSize);
  texts.Set(FPixelSize, &QWidget::setAccessibleName,
            QT_TRANSLATE_NOOP("TPlanner", "ピクセルサイズ (μm)"));
  FPixelSize->setValue(remembered.PixelSizeUm.value_or(0));
  FAdcPrism = new TOptionalInput(this, kAdcPrism);
  texts.Set(FAdcPrism, &QWidget::setAccessibleName,
            QT_TRANSLATE_NOOP("TPlanner", "2枚式補正プリズムの角度 (°)"));
  for (QDoubleSpinBox* box : {FPixelSize, FAdcPrism})
    texts.Set(box, &QAbstractSpinBox::setSpecialValueText, kNoneText);
  FAdcPrism->setValue(remembered.AdcPrismDeg.value_or(0));
  FAdcPosition = SettingInput(this, kAdcPosition);
  texts.Set(FAdcPosition, &QWidget::setAccessibleName,
            QT_TRANSLATE_NOOP("TPlanner", "2枚式補正プリズムの位置 (mm)"));
  // None remembered (0, from a setup without a distance) is the box's first value.
  FAdcPosition->setValue(remembered.AdcPositionMm.value_or(kAdcPosition.Default));
  // The position box is usable only with a corrector angle that the setting accepts; Connect and
  // SetInputs repeat this after each change.
  FAdcPosition->setEnabled(kAdcPrism.Accepts(FAdcPrism->value()));
  auto* csv = new QPushButton(this);
  auto* png = new QPushButton(this);
  csv->setObjectName(QStringLiteral("ExportCsv"));
  png->setObjectName(QStringLiteral("ExportPng"));
  texts.Set(csv, &QAbstractButton::setText,
            QT_TRANSLATE_NOOP("TPlanner", "表を CSV で保存(&C)..."));
  texts.Set(png, &QAbstractButton::setText,
            QT_TRANSLATE_NOOP("TPlanner", "グラフを PNG で保存(&G)..."));
  FCsv = csv;
  FPng = png;
  FMode = new QComboBox(this);
  texts.Items(FMode,
              {QT_TRANSLATE_NOOP("TPlanner", "高度ごと"), QT_TRANSLATE_NOOP("TPlanner", "今夜")});
  texts.Set(FMode, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "表示"));
  // Item 0 is the by-altitude mode and item 1 tonight, the mapping Mode() reads back.
  FMode->setCurrentIndex(remembered.Mode == TPlannerMode::Tonight ? 1 : 0);
  // Made before LayOut, which places its filter, camera and problem widgets.
  FBandLists = std::make_unique<TBandLists>(this, texts);
  // LayOut builds the night inputs and ShowMode hides widgets that LayOut made, so these three run
  // in this order.
  LayOut(texts);
  Connect();
  ShowMode();
}

void TPlannerInputsBar::BuildNightInputs(TRetranslations& texts) {
  const TNightChoices remembered = RememberedNightChoices();
  FNightInputs = new QWidget(this);
  FPlanet = new QComboBox(FNightInputs);
  std::vector<std::function<QString()>> planets;
  planets.reserve(kPlanetChoices.size());
  for (const TBody body : kPlanetChoices)  // the window's captions, as the main window shows them
    planets.emplace_back(
        [body] { return QCoreApplication::translate("TForm1", BodyFacts(body).Caption); });
  // Each caption is a function that translates under TForm1 when it is called. An item's index is
  // its index in kPlanetChoices, which remembered.Planet also uses.
  texts.Items(FPlanet, std::move(planets));
  FPlanet->setCurrentIndex(remembered.Planet);
  texts.Set(FPlanet, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "惑星"));
  FSite = new QComboBox(FNightInputs);
  texts.Set(FSite, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "観測地"));
  FSite->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // A long name is elided, not a window as wide as the name.
  FSite->setMaximumWidth(FSite->fontMetrics().averageCharWidth() * kSiteNameShownChars);
  FDate = new QDateEdit(FNightInputs);
  FDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  FDate->setCalendarPopup(true);
  // The date box cannot leave the evenings from kFirstEvening to kLastEvening.
  FDate->setDateRange(DateOf(kFirstEvening), DateOf(kLastEvening));
  FDate->setKeyboardTracking(false);
  texts.Set(FDate, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "日付"));
  FMount = new QComboBox(FNightInputs);
  texts.Items(FMount,
              {QT_TRANSLATE_NOOP("TPlanner", "経緯台"), QT_TRANSLATE_NOOP("TPlanner", "赤道儀")});
  // Item 0 is alt-azimuth and item 1 equatorial, as Mount() reads them.
  FMount->setCurrentIndex(static_cast<int>(remembered.Mount));
  texts.Set(FMount, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "架台"));
  texts.Set(FMount, &QWidget::setToolTip, kMountTip);
  FTolerance = new QDoubleSpinBox(FNightInputs);
  FTolerance->setRange(kScheduleTolerance.Minimum, kScheduleTolerance.Maximum);
  FTolerance->setDecimals(kScheduleTolerance.Decimals);
  FTolerance->setSingleStep(kScheduleTolerance.Step);
  FTolerance->setKeyboardTracking(false);
  FTolerance->setValue(remembered.TolerancePx);
  texts.Set(FTolerance, &QWidget::setAccessibleName,
            QT_TRANSLATE_NOOP("TPlanner", "再調整の許容 (px)"));
  texts.Set(FTolerance, &QWidget::setToolTip, kToleranceTip);
  // Before ShowStart and ShowPlan below, which set the widgets it makes.
  BuildNightStart(texts);
  FNoSite = new QLabel(FNightInputs);
  texts.Set(
      FNoSite, &QLabel::setText,
      QT_TRANSLATE_NOOP("TPlanner", "観測地がありません: ツール > 観測地 で追加してください"));
  FNoSite->setStyleSheet(QStringLiteral("color: #b00000"));
  FNextAdjustment = new QLabel(FNightInputs);
  FNextAdjustment->setObjectName(QStringLiteral("PlannerNextAdjustment"));
  ShowStart(RememberedNightStart());
  // After ShowStart, so the time box's enabled state takes both the check and the plan into
  // account.
  ShowPlan(RememberedNightPlan());
  // FSite is still empty, so this looks for the remembered site name; it must run before Site()
  // below.
  LoadSiteList();
  // The night not over yet at the site (with none, on this computer's clock at 0° 0°), or the
  // later one chosen at the panel.
  const std::optional<TSavedSite> site = Site();
  // Connect has not run yet, so this setDate reaches no handler.
  FDate->setDate(FollowedEvening(SiteEvening(QDateTime::currentDateTimeUtc(), site),
                                 RememberedEvening()));
  RememberEvening(FDate->date());  // what the other windows follow from now on
}

void TPlannerInputsBar::BuildNightStart(TRetranslations& texts) {
  FStartOn = new QCheckBox(FNightInputs);
  FStartOn->setObjectName(QStringLiteral("PlannerStartOn"));
  texts.Set(FStartOn, &QAbstractButton::setText, QT_TRANSLATE_NOOP("TPlanner", "開始"));
  texts.Set(FStartOn, &QWidget::setToolTip, kStartTip);
  FStart = new QTimeEdit(FNightInputs);
  FStart->setDisplayFormat(QStringLiteral("HH:mm"));
  FStart->setButtonSymbols(QAbstractSpinBox::NoButtons);  // keys and the wheel set it
  FStart->setKeyboardTracking(false);
  // 20:00 is only what the box shows until a start is set; the box stays disabled until then.
  FStart->setTime(QTime(20, 0));
  FStart->setEnabled(false);
  texts.Set(FStart, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "開始時刻"));
  texts.Set(FStart, &QWidget::setToolTip, kStartTip);
  auto* startNow = new QPushButton(FNightInputs);
  startNow->setObjectName(QStringLiteral("PlannerStartNow"));
  texts.Set(startNow, &QAbstractButton::setText, QT_TRANSLATE_NOOP("TPlanner", "今から"));
  texts.Set(startNow, &QWidget::setToolTip, kStartTip);
  FStartNow = startNow;
  auto* planButton = new QPushButton(FNightInputs);
  planButton->setObjectName(QStringLiteral("PlannerPlan"));
  texts.Set(planButton, &QAbstractButton::setText, QT_TRANSLATE_NOOP("TPlanner", "計画(&L)..."));
  texts.Set(planButton, &QWidget::setToolTip,
            QT_TRANSLATE_NOOP("TPlanner", "一晩に観測する惑星とそれぞれの時間を決めます。"));
  FPlanButton = planButton;
}

void TPlannerInputsBar::LayOut(TRetranslations& texts) {
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* modeRow = new QHBoxLayout;
  rows->addLayout(modeRow);
  auto* modeCaption = new QLabel(this);  // Alt+V: the mode
  texts.Set(modeCaption, &QLabel::setText, QT_TRANSLATE_NOOP("TPlanner", "表示(&V)"));
  modeCaption->setBuddy(FMode);
  modeRow->addWidget(modeCaption);
  modeRow->addWidget(FMode);
  modeRow->addSpacing(16);
  BuildNightInputs(texts);
  LayOutNightInputs(texts);
  // Stretch 1 lets the night inputs take the free width of the mode row.
  modeRow->addWidget(FNightInputs, 1);
  modeRow->addStretch();  // the mode box keeps its size when the night inputs
                          // are hidden
  auto* row = new QHBoxLayout;
  rows->addLayout(row);
  // The filters and the camera on a row of their own, with what cannot be used beside them: the
  // row above is full in the tonight mode.
  auto* bandRow = new QHBoxLayout;
  rows->addLayout(bandRow);
  // caption adds to the row that into points at. It captures into by reference, so switching it to
  // bandRow below moves the later captions there.
  QHBoxLayout* into = row;
  const auto caption = [&](const char* japanese, QWidget* box, const char* unit) {
    auto* label = new QLabel(this);
    texts.Set(label, &QLabel::setText, japanese);
    into->addWidget(label);
    into->addWidget(box);
    // An empty unit adds no label.
    if (*unit != '\0') into->addWidget(new QLabel(Text(unit), this));
    return label;
  };
  caption(QT_TRANSLATE_NOOP("TPlanner", "ピクセルサイズ"), FPixelSize, "μm");
  row->addSpacing(16);
  QLabel* adcPrism =
      caption(QT_TRANSLATE_NOOP("TPlanner", "2枚式補正プリズムの角度"), FAdcPrism, "°");
  row->addSpacing(8);
  QLabel* adcPosition = caption(QT_TRANSLATE_NOOP("TPlanner", "位置"), FAdcPosition, "mm");
  // The caption becomes the box's buddy, and both get the tooltip.
  for (const auto& [label, box, tip] : {std::tuple{adcPrism, FAdcPrism, kAdcPrismTip},
                                        std::tuple{adcPosition, FAdcPosition, kAdcPositionTip}}) {
    label->setBuddy(box);
    texts.Set(label, &QWidget::setToolTip, tip);
    texts.Set(box, &QWidget::setToolTip, tip);
  }
  row->addSpacing(8);
  // FNightStart was built by LayOutNightInputs, and sits in this row rather than in the night
  // inputs.
  row->addWidget(FNightStart);
  row->addStretch(1);
  row->addWidget(FCsv);
  row->addWidget(FPng);
  into = bandRow;
  caption(kFiltersCaption, FBandLists->Filters(), "")->setBuddy(FBandLists->Filters());
  bandRow->addSpacing(8);
  caption(kCameraCaption, FBandLists->Camera(), "")->setBuddy(FBandLists->Camera());
  bandRow->addSpacing(16);
  // Stretch 1: the problem text takes the free width of the band row.
  bandRow->addWidget(FBandLists->Problem(), 1);
  bandRow->addStretch();  // the boxes keep their size while nothing is said
}

void TPlannerInputsBar::LayOutNightInputs(TRetranslations& texts) {
  auto* row = new QHBoxLayout(FNightInputs);
  row->setContentsMargins(0, 0, 0, 0);
  const auto caption = [&](const char* japanese, QWidget* box) {
    auto* label = new QLabel(FNightInputs);
    texts.Set(label, &QLabel::setText, japanese);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
    row->addSpacing(8);
  };
  caption(QT_TRANSLATE_NOOP("TPlanner", "惑星"), FPlanet);
  caption(QT_TRANSLATE_NOOP("TPlanner", "観測地"), FSite);
  // FNoSite sits where the site box is; LoadSiteList shows one of the two.
  row->addWidget(FNoSite);
  caption(QT_TRANSLATE_NOOP("TPlanner", "日付"), FDate);
  caption(QT_TRANSLATE_NOOP("TPlanner", "架台"), FMount);
  caption(QT_TRANSLATE_NOOP("TPlanner", "許容"), FTolerance);
  row->addWidget(new QLabel(Text("px"), FNightInputs));
  row->addSpacing(8);

  row->addSpacing(16);
  row->addWidget(FNextAdjustment);
  row->addStretch(1);
  // The start and the plan go beside the planner's own inputs, where the bar has room.
  FNightStart = new QWidget(this);
  auto* start = new QHBoxLayout(FNightStart);
  start->setContentsMargins(0, 0, 0, 0);
  start->setSpacing(3);
  start->addWidget(FStartOn);
  start->addWidget(FStart);
  start->addWidget(FStartNow);
  start->addWidget(FPlanButton);
}

void TPlannerInputsBar::Connect() {
  for (QDoubleSpinBox* spin : {FPixelSize, FAdcPrism, FAdcPosition}) {
    // The inputs are remembered first, then the position box is enabled for the new angle, then
    // the change is announced.
    connect(spin, &QDoubleSpinBox::valueChanged, this, Guarded([this] {
              RememberPlannerInputs(Inputs());
              FAdcPosition->setEnabled(kAdcPrism.Accepts(FAdcPrism->value()));
              emit InputsChanged();
            }));
  }
  for (QComboBox* box : {FBandLists->Filters(), FBandLists->Camera()}) {
    // activated comes only from the user, so an index set in code does not reach this.
    connect(box, &QComboBox::activated, this, Guarded([this] {
              RememberBands(FBandLists->Names());
              // Resolve runs after the names are stored and before listeners are told.
              FBandLists->Resolve();
              emit InputsChanged();
            }));
  }
  connect(FMode, &QComboBox::activated, this, Guarded([this] {
            RememberPlannerMode(Mode());
            ShowMode();
            emit ModeChosen();
          }));
  // These reach the member RememberNightChoices, which also emits NightInputsChanged.
  for (QComboBox* box : {FPlanet, FSite, FMount})
    connect(box, &QComboBox::activated, this, Guarded([this] { RememberNightChoices(); }));
  // dateChanged also fires when code sets the date, unless the box's signals are blocked, as in
  // ShowRememberedNight.
  connect(FDate, &QDateEdit::dateChanged, this, Guarded([this] {
            RememberEvening(FDate->date());  // the panel follows it
            RememberNightChoices();
          }));
  connect(FTolerance, &QDoubleSpinBox::valueChanged, this,
          Guarded([this] { RememberNightChoices(); }));
  // clicked comes only from the user. Checking makes the time in the box the start; unchecking
  // removes the start.
  connect(FStartOn, &QCheckBox::clicked, this, Guarded([this] {
            SetStart(FStartOn->isChecked() ? std::optional<QTime>(FStart->time()) : std::nullopt);
          }));
  connect(FStart, &QTimeEdit::timeChanged, this, Guarded([this] {
            // Only while a start is on. ShowStart blocks this box, so a time set through SetStart
            // does not come back here.
            if (FStartOn->isChecked()) SetStart(FStart->time());
          }));
  connect(static_cast<QPushButton*>(FStartNow), &QPushButton::clicked, this, Guarded([this] {
            // With no site chosen, SiteMinute gets nullopt.
            SetStart(SiteMinute(QDateTime::currentDateTimeUtc(), Site()));
          }));
  connect(static_cast<QPushButton*>(FPlanButton), &QPushButton::clicked, this,
          &TPlannerInputsBar::EditPlan);
  connect(static_cast<QPushButton*>(FCsv), &QPushButton::clicked, this,
          &TPlannerInputsBar::ExportCsv);
  connect(static_cast<QPushButton*>(FPng), &QPushButton::clicked, this,
          &TPlannerInputsBar::ExportPng);
}

void TPlannerInputsBar::RememberNightChoices() {
  // Qualified so that the free function of the same name is called, not this member. With no site
  // chosen the name is empty.
  orvelan::RememberNightChoices({Planet(),
                                 FSite->currentIndex() >= 0 ? FSite->currentText() : QString(),
                                 Mount(), TolerancePx()});
  emit NightInputsChanged();
}

void TPlannerInputsBar::ShowMode() {
  FNightInputs->setVisible(Mode() == TPlannerMode::Tonight);
  FNightStart->setVisible(Mode() == TPlannerMode::Tonight);
}

TPlannerInputs TPlannerInputsBar::Inputs() const {
  // Only values the settings accept are kept; 0 and refused values stay unset.
  TPlannerInputs inputs;
  if (kPixelSize.Accepts(FPixelSize->value())) inputs.PixelSizeUm = FPixelSize->value();
  if (kAdcPrism.Accepts(FAdcPrism->value())) inputs.AdcPrismDeg = FAdcPrism->value();
  if (kAdcPosition.Accepts(FAdcPosition->value())) inputs.AdcPositionMm = FAdcPosition->value();
  inputs.Mode = Mode();
  return inputs;
}

void TPlannerInputsBar::SetInputs(const TPlannerInputs& inputs) {
  {
    // Blocked so that the three setValue calls do not remember and announce the inputs one box at
    // a time. The inputs are remembered once below, and no signal is emitted.
    const QSignalBlocker pixelSize(FPixelSize), adcPrism(FAdcPrism), adcPosition(FAdcPosition);
    FPixelSize->setValue(inputs.PixelSizeUm.value_or(0));
    FAdcPrism->setValue(inputs.AdcPrismDeg.value_or(0));
    FAdcPosition->setValue(inputs.AdcPositionMm.value_or(kAdcPosition.Default));
  }
  // setCurrentIndex does not emit activated, so ModeChosen is not emitted either.
  FMode->setCurrentIndex(inputs.Mode == TPlannerMode::Tonight ? 1 : 0);
  ShowMode();
  RememberPlannerInputs(Inputs());
  FAdcPosition->setEnabled(kAdcPrism.Accepts(FAdcPrism->value()));
}

void TPlannerInputsBar::ShowPlan(const TNightPlan& plan) {
  FPlan = plan;
  // A plan fixes the planet and the start: with any step in it, their inputs are disabled.
  const bool none = plan.Steps.empty();
  FPlanet->setEnabled(none);
  FStartOn->setEnabled(none);
  // The time box also needs the start to be on.
  FStart->setEnabled(none && FStartOn->isChecked());
  FStartNow->setEnabled(none);
}

std::optional<QTime> TPlannerInputsBar::Start() const {
  if (!FStartOn->isChecked()) return std::nullopt;
  return FStart->time();
}

void TPlannerInputsBar::SetStart(std::optional<QTime> time) {
  // Shown first, then remembered, then announced, so listeners find the new start in the box and
  // in the preferences.
  ShowStart(time);
  RememberNightStart(time);
  emit StartChanged();
}

void TPlannerInputsBar::ShowStart(std::optional<QTime> time) {
  {
    // Blocked so that setting the time does not reach the timeChanged handler and call SetStart
    // again. A nullopt leaves the time as it was and only unchecks the box.
    const QSignalBlocker blocker(FStart);
    if (time) FStart->setTime(*time);
  }
  FStartOn->setChecked(time.has_value());
  FStart->setEnabled(time.has_value() && FPlan.Steps.empty());
}

TPlannerMode TPlannerInputsBar::Mode() const {
  // Must match the items' order set in the constructor.
  return FMode->currentIndex() == 1 ? TPlannerMode::Tonight : TPlannerMode::ByAltitude;
}

TMount TPlannerInputsBar::Mount() const {
  return FMount->currentIndex() == 1 ? TMount::Equatorial : TMount::AltAz;
}

std::optional<TSavedSite> TPlannerInputsBar::Site() const {
  const int site = FSite->currentIndex();
  // FSites and FSite's items are in the same order, as LoadSiteList fills both; index -1 means no
  // site.
  if (site < 0 || site >= FSites.size()) return std::nullopt;
  return FSites[site];
}

bool TPlannerInputsBar::LoadSiteList() {
  // With sites listed, the current one is kept; before the first load, the remembered name is
  // looked for.
  return LoadSiteList(FSite->count() > 0 ? FSite->currentText()
                                         : RememberedNightChoices().SiteName);
}

void TPlannerInputsBar::ShowRememberedNight() {
  const TNightChoices remembered = RememberedNightChoices();
  // Blocked so that the loaded values are not remembered again or announced; LoadSiteList blocks
  // the site box itself.
  const QSignalBlocker planet(FPlanet), mount(FMount), tolerance(FTolerance);
  FPlanet->setCurrentIndex(remembered.Planet);
  FMount->setCurrentIndex(static_cast<int>(remembered.Mount));
  FTolerance->setValue(remembered.TolerancePx);
  LoadSiteList(remembered.SiteName);
  // The date is left as it is when no evening is remembered.
  if (const std::optional<QDate> evening = RememberedEvening()) {
    const QSignalBlocker date(FDate);
    FDate->setDate(*evening);
  }
  ShowStart(RememberedNightStart());
  ShowPlan(RememberedNightPlan());
}

bool TPlannerInputsBar::LoadSiteList(const QString& chosen) {
  QSettings store = Preferences();
  const QList<TSavedSite> before = FSites;
  FSites = LoadSites(store);
  const QSignalBlocker blocker(FSite);
  FSite->clear();
  for (const TSavedSite& site : FSites) FSite->addItem(site.Name);
  // findText matches the exact name. A site no longer listed falls back to the first one, and an
  // empty list leaves no choice (-1).
  const int index = FSite->findText(chosen);
  FSite->setCurrentIndex(index >= 0 ? index : (FSites.isEmpty() ? -1 : 0));
  FSite->setVisible(!FSites.isEmpty());
  FNoSite->setVisible(FSites.isEmpty());
  // True when the saved list differs, element by element, from the one shown before.
  return FSites != before;
}

}  // namespace orvelan
