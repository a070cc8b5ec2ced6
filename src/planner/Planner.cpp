#include "planner/Planner.h"

#include <QBuffer>
#include <QDateTime>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "framework/HandlerGuard.h"
#include "model/Solver.h"
#include "files/AtomicFile.h"
#include "model/FormatNumber.h"
#include "night/SiteClock.h"
#include "framework/Text.h"
#include "ui/Preferences.h"
#include "ui/Style.h"

namespace orvelan {

namespace {

// The lever's axis: the lever angle runs from 0 to 90 degrees.
constexpr TAxisRange kLeverRange{0, 90, 15};

// Captions, in the words and units of the main window.
constexpr std::string_view kPlannerTitle = QT_TRANSLATE_NOOP("TPlanner", "プランナー - Orvelan");
constexpr std::string_view kPixelSizeCaption = QT_TRANSLATE_NOOP("TPlanner", "ピクセルサイズ");
constexpr std::string_view kAdcPrismCaption = QT_TRANSLATE_NOOP("TPlanner", "2枚式補正プリズムの角度");
constexpr std::string_view kAdcPositionCaption = QT_TRANSLATE_NOOP("TPlanner", "位置");
// What the two-prism corrector is, what its lever angle means and how it is mounted.
constexpr std::string_view kAdcPrismTip = QT_TRANSLATE_NOOP(
    "TPlanner",
    "2枚式補正プリズム: 同じ頂角 α の楔プリズム2枚を重ねた補正器です。"
    "α を入れると、高度ごとに最適なレバー角度 φ と残る色ずれを求めます。\n"
    "レバー角度 φ: 2枚の厚い側が正反対を向いて互いに打ち消し合う中立の位置から、"
    "2枚をそれぞれ φ だけ、互いに逆向きに回した角度です (0°: 補正なし、90°: 最大)。\n"
    "取り付け: 2枚を合わせた厚い側 (2枚の厚い側の向きの真ん中) を、空の上で地平線の側、"
    "惑星の赤い縁の側に向けます。");
constexpr std::string_view kAdcPositionTip = QT_TRANSLATE_NOOP(
    "TPlanner",
    "2枚式補正プリズムからセンサーまでの距離 (mm)。単板プリズムの位置 (プリズム位置) とは"
    "別に、補正器を置く所を入れます。");
constexpr std::string_view kNoneText = QT_TRANSLATE_NOOP("TPlanner", "なし");
constexpr std::string_view kCsvButton = QT_TRANSLATE_NOOP("TPlanner", "表を CSV で保存(&C)...");
constexpr std::string_view kPngButton = QT_TRANSLATE_NOOP("TPlanner", "グラフを PNG で保存(&G)...");
constexpr std::string_view kAltitudeAxis = QT_TRANSLATE_NOOP("TPlanner", "天体高度 (°)");
constexpr std::string_view kArcsecAxis = QT_TRANSLATE_NOOP("TPlanner", "色ずれ ('')");
constexpr std::string_view kDegreesAxis = QT_TRANSLATE_NOOP("TPlanner", "プリズム角度 (°)");
constexpr std::string_view kLeverAxis = QT_TRANSLATE_NOOP("TPlanner", QT_TRANSLATE_NOOP("TPlanner", "2枚式のレバー角度 (°)"));

// Posted to the planner when it has something new to show; one at most is pending.
const QEvent::Type kUpdateEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Where the planner's own inputs are remembered between runs.
QSettings Store() { return QSettings(QStringLiteral("Orvelan"), QStringLiteral("orvelan")); }
const QString kPixelSizeKey = QStringLiteral("Planner/PixelSizeUm");
const QString kAdcPrismKey = QStringLiteral("Planner/AdcPrismDeg");
const QString kAdcPositionKey = QStringLiteral("Planner/AdcPositionMm");
const QString kModeKey = QStringLiteral("Planner/Mode");  // "altitude" or "tonight"
const QString kMountKey = QStringLiteral("Planner/Mount");  // "altaz" or "equatorial"
const QString kToleranceKey = QStringLiteral("Planner/TolerancePx");

// The twilight shaded on the night's chart: the Sun's centre below sunset (-0.833 degrees, where
// the rows begin) and above astronomical night.
constexpr double kNightSunDeg = -18.0;

// The night's x axis: QDateTimeAxis labels its values on this computer's clock, so a row is
// placed at the computer's clock time that reads what the site's clock reads then; the axis
// then shows the site's local time wherever the planner runs.
qreal AxisX(sky::TUtcSeconds utc, const QTimeZone& zone) {
  const QDateTime there = QDateTime::fromSecsSinceEpoch(utc, zone);
  return static_cast<qreal>(QDateTime(there.date(), there.time()).toMSecsSinceEpoch());
}

// The evening a night belongs to: before local noon, the night began the day before.
QDate EveningOf(const QDateTime& now, const QTimeZone& zone) {
  return now.toTimeZone(zone).addSecs(qint64{-12} * 3600).date();
}

// Whether two requests give the same night's rows: everything but the altitude and the planet
// size of the main window, and its elevation, which the site's height replaces.
bool SameNight(const TNightTableRequest& a, const TNightTableRequest& b) {
  const auto rowInputs = [](TSettings s) {
    s.Altitude = 0;
    s.PlanetSize = 0;
    s.Elevation = 0;
    return s;
  };
  return rowInputs(a.Table.Settings) == rowInputs(b.Table.Settings) &&
         a.Table.AngleDeg == b.Table.AngleDeg && a.Table.PixelSizeUm == b.Table.PixelSizeUm &&
         a.Table.AdcPrismDeg == b.Table.AdcPrismDeg &&
         a.Table.AdcPositionMm == b.Table.AdcPositionMm && a.Body == b.Body &&
         a.Site.LatitudeDeg == b.Site.LatitudeDeg && a.Site.LongitudeDeg == b.Site.LongitudeDeg &&
         a.Site.HeightM == b.Site.HeightM && a.Air.TemperatureC == b.Air.TemperatureC &&
         a.Air.PressureHPa == b.Air.PressureHPa && a.Date == b.Date && a.Zone == b.Zone &&
         a.StepMinutes == b.StepMinutes && a.AllDay == b.AllDay;
}

// What the traces depend on: neither the altitude (every altitude is traced) nor the planet
// size.
auto AtmosphereInputs(const TSettings& s) {
  return std::tuple(s.Elevation, s.WavelengthR, s.WavelengthG, s.WavelengthB, s.FocalLength);
}
// What the rows depend on besides the traces: everything but the altitude and planet size.
TSettings RowInputs(TSettings s) {
  s.Altitude = 0;
  s.PlanetSize = 0;
  return s;
}

// A box for an optional input: 0 is "none" (the columns are left out, and 0 is what the
// preferences keep for it), every other value lies in the setting's range. The arrows step
// from none to the minimum and back; a typed value between them is not taken.
class TOptionalInput : public QDoubleSpinBox {
 public:
  TOptionalInput(QWidget* parent, const TRealSetting& setting)
      : QDoubleSpinBox(parent), FSetting(setting) {
    setDecimals(setting.Decimals);
    setRange(0, setting.Maximum);
    setSingleStep(setting.Step);
    setKeyboardTracking(false);  // one recomputation per entered value
  }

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

  QValidator::State validate(QString& text, int& position) const override {
    const QValidator::State state = QDoubleSpinBox::validate(text, position);
    if (state != QValidator::Acceptable) return state;
    const double typed = valueFromText(text);
    return typed == 0 || FSetting.Accepts(typed) ? state : QValidator::Intermediate;
  }

 private:
  const TRealSetting& FSetting;
};

// A box for an input that always has a value, in the setting's range.
QDoubleSpinBox* SettingInput(QWidget* parent, const TRealSetting& setting) {
  auto* box = new QDoubleSpinBox(parent);
  box->setDecimals(setting.Decimals);
  box->setRange(setting.Minimum, setting.Maximum);
  box->setSingleStep(setting.Step);
  box->setKeyboardTracking(false);  // one recomputation per entered value
  return box;
}

QLineSeries* AddSeries(QChart* chart, QColor colour, Qt::PenStyle style, QAbstractAxis* x,
                       QAbstractAxis* y) {
  auto* series = new QLineSeries(chart);
  series->setPen(QPen(colour, 2, style));
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
  return series;
}

// The widest text a column shows in practice: a sign and four digits before the point, and
// the decimals of its pattern ("-8888.888" for "0.000").
QString WidestValue(std::string_view pattern) {
  const std::size_t point = pattern.find('.');
  const qsizetype decimals =
      point == std::string_view::npos ? 0 : static_cast<qsizetype>(pattern.size() - point - 1);
  return decimals == 0 ? QStringLiteral("-8888") : QStringLiteral("-8888.") + QString(decimals, u'8');
}

// Shows a range on an axis, its ticks at the multiples of the range's interval. An axis lays out
// its labels anew on every change, so only a change is passed on.
void ShowRange(QValueAxis* axis, const TAxisRange& range) {
  if (axis->min() != range.Low || axis->max() != range.High) axis->setRange(range.Low, range.High);
  if (axis->tickInterval() != range.Tick) {
    axis->setTickInterval(range.Tick);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(TickDecimals(range.Tick)));
  }
}

// An axis in the colour of its curve, ticks from zero.
void Colour(QValueAxis* axis, QColor colour) {
  axis->setLinePenColor(colour);
  axis->setLabelsColor(colour);
  axis->setTitleBrush(colour);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
}

// A text of the planner in the current language: `japanese` as the sources write it, marked
// QT_TRANSLATE_NOOP("TPlanner", ...).
QString PlannerText(std::string_view japanese) {
  return QCoreApplication::translate("TPlanner", japanese.data());  // a literal: null-ended
}

}  // namespace

template <typename TObject, typename TClass>
void TPlanner::Translate(TObject* object, void (TClass::*set)(const QString&),
                         std::string_view japanese) {
  auto apply = [object, set, japanese] { (object->*set)(PlannerText(japanese)); };
  apply();
  FRetranslations.push_back(apply);
}

void TPlanner::TranslateItems(QComboBox* box, std::initializer_list<const char*> japanese) {
  const std::vector<const char*> items(japanese);
  for (const char* item : items) box->addItem(PlannerText(item));
  FRetranslations.push_back([box, items] {
    for (std::size_t i = 0; i < items.size(); ++i) {
      box->setItemText(static_cast<int>(i), PlannerText(items[i]));
    }
  });
}

void TPlanner::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    for (const std::function<void()>& apply : FRetranslations) apply();
    // The texts made from the night's figures: the title, the schedule and the next time.
    ShowTitle();
    if (FNightFor) {
      ShowSchedule();
      ShowNow();
    }
    // A night table that has had its rows (and widths) gets the new captions and widths; one
    // that has not takes them as it first lays out.
    if (FNightModel->columnCount() > 0 && FNightSettledColumns == FNightModel->columnCount()) {
      emit FNightModel->headerDataChanged(Qt::Horizontal, 0, FNightModel->columnCount() - 1);
      SettleNightColumnWidths();
    }
    if (FModel->columnCount() > 0) {
      emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
      SettleColumnWidths();
    }
  }
  TPlannerWindow::changeEvent(event);
}

void TPlannerTable::CopySelectedRows() {
  const auto* table = static_cast<const TCopyableModel*>(model());
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows << index.row();
  QGuiApplication::clipboard()->setText(table->RowsText(rows));
}

void TPlannerTable::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    CopySelectedRows();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

TPlanner::TPlanner(QWidget* parent)
    : TPlannerWindow(parent, Qt::Window),
      FAltitudes([] {
        const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
        return AltitudeRange(altitude.Minimum, altitude.Maximum, altitude.Step);
      }()) {
  setObjectName(QStringLiteral("Planner"));
  Translate(this, &QWidget::setWindowTitle, kPlannerTitle);
  setFont(WindowFont());

  auto* bar = new QWidget(this);
  BuildInputs(bar);
  BuildChart();
  BuildNightChart();
  FModel = new TPlannerModel(this);
  FNightModel = new TNightModel(this);
  for (TPlannerTable** table : {&FTable, &FNightTable}) {
    auto* view = new TPlannerTable(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Neither the chart nor the table can be dragged away: each keeps its minimum height, the
    // table its header and three rows.
    view->setMinimumHeight(view->horizontalHeader()->sizeHint().height() +
                           3 * view->verticalHeader()->defaultSectionSize() + 2 * view->frameWidth());
    *table = view;
  }
  FTable->setObjectName(QStringLiteral("PlannerTable"));
  FTable->setModel(FModel);
  Translate(FTable, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "高度ごとの表"));
  FNightTable->setObjectName(QStringLiteral("PlannerNightTable"));
  FNightTable->setModel(FNightModel);
  Translate(FNightTable, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "今夜の表"));

  // The schedule beside the night's chart.
  auto* nightPage = new QWidget(this);
  auto* scheduleBox = new QWidget(nightPage);
  auto* scheduleCaption = new QLabel(scheduleBox);
  Translate(scheduleCaption, &QLabel::setText, QT_TRANSLATE_NOOP("TPlanner", "再調整の予定"));
  FScheduleList = new QListWidget(scheduleBox);
  FScheduleList->setObjectName(QStringLiteral("PlannerSchedule"));
  Translate(FScheduleList, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "再調整の予定"));
  scheduleCaption->setBuddy(FScheduleList);
  auto* scheduleLayout = new QVBoxLayout(scheduleBox);
  scheduleLayout->setContentsMargins(0, 0, 0, 0);
  scheduleLayout->addWidget(scheduleCaption);
  scheduleLayout->addWidget(FScheduleList, 1);
  scheduleBox->setFixedWidth(QFontMetrics(font()).horizontalAdvance(
                                 tr("22:30  レバー 73.1° に設定, +14.2° 回す")) + 40);
  auto* nightLayout = new QHBoxLayout(nightPage);
  nightLayout->setContentsMargins(0, 0, 0, 0);
  nightLayout->addWidget(FNightChartView, 1);
  nightLayout->addWidget(scheduleBox);

  FChartPages = new QStackedWidget(this);
  FChartPages->addWidget(FChartView);
  FChartPages->addWidget(nightPage);
  FTablePages = new QStackedWidget(this);
  FTablePages->addWidget(FTable);
  FTablePages->addWidget(FNightTable);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(FChartPages);
  split->addWidget(FTablePages);
  split->setChildrenCollapsible(false);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar);
  layout->addWidget(split, 1);
  resize(1100, 820);

  // The line at now moves on with the clock, without computing anything again.
  FClock = new QTimer(this);
  FClock->setInterval(30 * 1000);
  connect(FClock, &QTimer::timeout, this, Guarded([this] { ShowNow(); }));
  FClock->start();
  ShowMode();
}

void TPlanner::BuildInputs(QWidget* bar) {
  QSettings store = Store();
  FPixelSize = new TOptionalInput(bar, kPixelSize);
  Translate(FPixelSize, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "ピクセルサイズ (μm)"));
  FPixelSize->setValue(store.value(kPixelSizeKey, 0.0).toDouble());
  FAdcPrism = new TOptionalInput(bar, kAdcPrism);
  Translate(FAdcPrism, &QWidget::setAccessibleName,
            QT_TRANSLATE_NOOP("TPlanner", "2枚式補正プリズムの角度 (°)"));
  for (QDoubleSpinBox* box : {FPixelSize, FAdcPrism})
    Translate(box, &QAbstractSpinBox::setSpecialValueText, kNoneText);
  FAdcPrism->setValue(store.value(kAdcPrismKey, 0.0).toDouble());
  FAdcPosition = SettingInput(bar, kAdcPosition);
  Translate(FAdcPosition, &QWidget::setAccessibleName,
            QT_TRANSLATE_NOOP("TPlanner", "2枚式補正プリズムの位置 (mm)"));
  // None remembered (0, from a setup without a distance) is the box's first value.
  const double position = store.value(kAdcPositionKey, kAdcPosition.Default).toDouble();
  FAdcPosition->setValue(kAdcPosition.Accepts(position) ? position : kAdcPosition.Default);
  FAdcPosition->setEnabled(kAdcPrism.Accepts(FAdcPrism->value()));
  auto* csv = new QPushButton(bar);
  auto* png = new QPushButton(bar);
  csv->setObjectName(QStringLiteral("ExportCsv"));
  png->setObjectName(QStringLiteral("ExportPng"));
  Translate(csv, &QAbstractButton::setText, kCsvButton);
  Translate(png, &QAbstractButton::setText, kPngButton);

  auto* rows = new QVBoxLayout(bar);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* modeRow = new QHBoxLayout;
  rows->addLayout(modeRow);
  FMode = new QComboBox(bar);
  TranslateItems(FMode, {QT_TRANSLATE_NOOP("TPlanner", "高度ごと"),
                         QT_TRANSLATE_NOOP("TPlanner", "今夜")});
  Translate(FMode, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "表示"));
  FMode->setCurrentIndex(store.value(kModeKey).toString() == QStringLiteral("tonight") ? 1 : 0);
  auto* modeCaption = new QLabel(bar);  // Alt+V: the mode
  Translate(modeCaption, &QLabel::setText, QT_TRANSLATE_NOOP("TPlanner", "表示(&V)"));
  modeCaption->setBuddy(FMode);
  modeRow->addWidget(modeCaption);
  modeRow->addWidget(FMode);
  modeRow->addSpacing(16);
  FNightInputs = BuildNightInputs(bar);
  modeRow->addWidget(FNightInputs, 1);
  modeRow->addStretch();  // the mode box keeps its size when the night inputs are hidden
  auto* row = new QHBoxLayout;
  rows->addLayout(row);
  auto* pixelSize = new QLabel(bar);
  Translate(pixelSize, &QLabel::setText, kPixelSizeCaption);
  row->addWidget(pixelSize);
  row->addWidget(FPixelSize);
  row->addWidget(new QLabel(Text("μm"), bar));
  row->addSpacing(16);
  auto* adcPrism = new QLabel(bar);
  Translate(adcPrism, &QLabel::setText, kAdcPrismCaption);
  row->addWidget(adcPrism);
  row->addWidget(FAdcPrism);
  row->addWidget(new QLabel(Text("°"), bar));
  row->addSpacing(8);
  auto* adcPosition = new QLabel(bar);
  Translate(adcPosition, &QLabel::setText, kAdcPositionCaption);
  row->addWidget(adcPosition);
  row->addWidget(FAdcPosition);
  row->addWidget(new QLabel(Text("mm"), bar));
  for (const auto& [caption, box, tip] : {std::tuple{adcPrism, FAdcPrism, kAdcPrismTip},
                                          std::tuple{adcPosition, FAdcPosition, kAdcPositionTip}}) {
    caption->setBuddy(box);
    Translate(caption, &QWidget::setToolTip, tip);
    Translate(box, &QWidget::setToolTip, tip);
  }
  row->addStretch(1);
  row->addWidget(csv);
  row->addWidget(png);

  for (QDoubleSpinBox* spin : {FPixelSize, FAdcPrism, FAdcPosition})
    connect(spin, &QDoubleSpinBox::valueChanged, this, Guarded([this] { InputsChanged(); }));
  connect(FMode, &QComboBox::activated, this, Guarded([this] {
    Store().setValue(kModeKey, Mode() == TPlannerMode::Tonight ? QStringLiteral("tonight")
                                                                 : QStringLiteral("altitude"));
    ShowMode();
    FInputsChanged = true;
    ScheduleUpdate();
  }));
  connect(csv, &QPushButton::clicked, this, Guarded([this] { ExportCsvWithDialog(); }));
  connect(png, &QPushButton::clicked, this, Guarded([this] { ExportPngWithDialog(); }));
}

QWidget* TPlanner::BuildNightInputs(QWidget* bar) {
  QSettings store = Store();
  auto* inputs = new QWidget(bar);
  FPlanet = new QComboBox(inputs);
  TranslateItems(FPlanet, {QT_TRANSLATE_NOOP("TPlanner", "水星"), QT_TRANSLATE_NOOP("TPlanner", "金星"),
                           QT_TRANSLATE_NOOP("TPlanner", "月"), QT_TRANSLATE_NOOP("TPlanner", "火星"),
                           QT_TRANSLATE_NOOP("TPlanner", "木星"), QT_TRANSLATE_NOOP("TPlanner", "土星"),
                           QT_TRANSLATE_NOOP("TPlanner", "天王星"),
                           QT_TRANSLATE_NOOP("TPlanner", "海王星")});
  FPlanet->setCurrentIndex(LastPlanet(store));
  Translate(FPlanet, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "惑星"));
  FSite = new QComboBox(inputs);
  Translate(FSite, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "観測地"));
  FSite->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // A long name is elided, not a window as wide as the name.
  FSite->setMaximumWidth(FSite->fontMetrics().averageCharWidth() * kSiteNameShownChars);
  FDate = new QDateEdit(inputs);
  FDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  FDate->setCalendarPopup(true);
  FDate->setDateRange(QDate(1001, 1, 1), QDate(2998, 12, 31));  // the sky's span
  FDate->setKeyboardTracking(false);
  Translate(FDate, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "日付"));
  FMount = new QComboBox(inputs);
  TranslateItems(FMount, {QT_TRANSLATE_NOOP("TPlanner", "経緯台"),
                          QT_TRANSLATE_NOOP("TPlanner", "赤道儀")});
  FMount->setCurrentIndex(store.value(kMountKey).toString() == QStringLiteral("equatorial") ? 1 : 0);
  Translate(FMount, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "架台"));
  FTolerance = new QDoubleSpinBox(inputs);
  FTolerance->setRange(0, 100);  // as orvelan-table's --schedule
  FTolerance->setDecimals(2);
  FTolerance->setSingleStep(0.1);
  FTolerance->setKeyboardTracking(false);
  bool number = false;
  const double tolerance = store.value(kToleranceKey).toDouble(&number);
  FTolerance->setValue(number && tolerance >= 0 && tolerance <= 100 ? tolerance : kDefaultTolerancePx);
  Translate(FTolerance, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "再調整の許容 (px)"));
  FNoSite = new QLabel(inputs);
  Translate(FNoSite, &QLabel::setText,
            QT_TRANSLATE_NOOP("TPlanner", "観測地がありません: ツール > 観測地 で追加してください"));
  FNoSite->setStyleSheet(QStringLiteral("color: #b00000"));
  FNextAdjustment = new QLabel(inputs);
  FNextAdjustment->setObjectName(QStringLiteral("PlannerNextAdjustment"));
  LoadSiteList();
  // The night not over yet at the site (with none, on this computer's clock at 0° 0°).
  const TSavedSite* saved = FSites.isEmpty() ? nullptr : &FSites[FSite->currentIndex()];
  const QTimeZone zone = saved ? QTimeZone(saved->ZoneId) : QTimeZone::systemTimeZone();
  const sky::TSite site = saved ? sky::TSite{saved->LatitudeDeg, saved->LongitudeDeg, saved->HeightM}
                                : sky::TSite{};
  FDate->setDate(DefaultEvening(QDateTime::currentDateTimeUtc(), site, zone));

  auto* row = new QHBoxLayout(inputs);
  row->setContentsMargins(0, 0, 0, 0);
  const auto caption = [&](const char* japanese, QWidget* box) {
    auto* label = new QLabel(inputs);
    Translate(label, &QLabel::setText, japanese);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
    row->addSpacing(8);
  };
  caption(QT_TRANSLATE_NOOP("TPlanner", "惑星"), FPlanet);
  caption(QT_TRANSLATE_NOOP("TPlanner", "観測地"), FSite);
  row->addWidget(FNoSite);
  caption(QT_TRANSLATE_NOOP("TPlanner", "日付"), FDate);
  caption(QT_TRANSLATE_NOOP("TPlanner", "架台"), FMount);
  caption(QT_TRANSLATE_NOOP("TPlanner", "許容"), FTolerance);
  row->addWidget(new QLabel(Text("px"), inputs));
  row->addSpacing(16);
  row->addWidget(FNextAdjustment);
  row->addStretch(1);

  for (QComboBox* box : {FPlanet, FSite, FMount})
    connect(box, &QComboBox::activated, this, Guarded([this] { NightInputsChanged(); }));
  connect(FDate, &QDateEdit::dateChanged, this, Guarded([this] { NightInputsChanged(); }));
  connect(FTolerance, &QDoubleSpinBox::valueChanged, this, Guarded([this] { NightInputsChanged(); }));
  return inputs;
}

void TPlanner::LoadSiteList() {
  QSettings store = Store();
  const QString chosen = FSite->count() > 0 ? FSite->currentText() : LastSiteName(store);
  FSites = LoadSites(store);
  const QSignalBlocker blocker(FSite);
  FSite->clear();
  for (const TSavedSite& site : FSites) FSite->addItem(site.Name);
  const int index = FSite->findText(chosen);
  FSite->setCurrentIndex(index >= 0 ? index : (FSites.isEmpty() ? -1 : 0));
  FSite->setVisible(!FSites.isEmpty());
  FNoSite->setVisible(FSites.isEmpty());
}

void TPlanner::NightInputsChanged() {
  QSettings store = Store();
  SetLastPlanet(store, FPlanet->currentIndex());
  if (FSite->currentIndex() >= 0) SetLastSiteName(store, FSite->currentText());
  store.setValue(kMountKey, Mount() == TMount::Equatorial ? QStringLiteral("equatorial")
                                                          : QStringLiteral("altaz"));
  store.setValue(kToleranceKey, FTolerance->value());
  FInputsChanged = true;
  ScheduleUpdate();
}

TPlannerMode TPlanner::Mode() const {
  return FMode->currentIndex() == 1 ? TPlannerMode::Tonight : TPlannerMode::ByAltitude;
}

TMount TPlanner::Mount() const {
  return FMount->currentIndex() == 1 ? TMount::Equatorial : TMount::AltAz;
}

void TPlanner::ShowMode() {
  const bool tonight = Mode() == TPlannerMode::Tonight;
  FNightInputs->setVisible(tonight);
  if (FChartPages == nullptr) return;  // still building
  FChartPages->setCurrentIndex(tonight ? 1 : 0);
  FTablePages->setCurrentIndex(tonight ? 1 : 0);
  ShowTitle();
}

void TPlanner::ShowTitle() {
  setWindowTitle(Mode() == TPlannerMode::Tonight ? tr("プランナー (今夜) - Orvelan")
                                                 : PlannerText(kPlannerTitle));
}

void TPlanner::BuildChart() {
  FChart = new QChart;
  FChart->legend()->setAlignment(Qt::AlignBottom);
  FChart->legend()->setFont(font());
  FChart->setMargins(QMargins(4, 4, 4, 4));
  FAxisAltitude = new QValueAxis(FChart);
  FAxisAltitude->setRange(FAltitudes.front(), FAltitudes.back());
  FAxisAltitude->setTickType(QValueAxis::TicksDynamic);
  FAxisAltitude->setTickAnchor(0);
  FAxisAltitude->setTickInterval(10);
  FAxisAltitude->setLabelFormat(QStringLiteral("%d"));
  Translate(FAxisAltitude, &QAbstractAxis::setTitleText, kAltitudeAxis);
  // Each quantity on an axis of its own, with the zeros of the three at one height (Recompute):
  // the arcseconds on the left with the grid, the wedge angle and the lever on the right, each
  // in the colour of its curve. The lever runs from 0 to 90 degrees: its axis is labelled
  // there only, also when it reaches below zero to keep its zero level with the others.
  const QColor wedgeColour(0, 128, 0), leverColour(128, 0, 128);
  FAxisArcsec = new QValueAxis(FChart);
  Translate(FAxisArcsec, &QAbstractAxis::setTitleText, kArcsecAxis);
  Colour(FAxisArcsec, Qt::black);
  FAxisDegrees = new QValueAxis(FChart);
  Translate(FAxisDegrees, &QAbstractAxis::setTitleText, kDegreesAxis);
  Colour(FAxisDegrees, wedgeColour);
  FAxisLever = new QCategoryAxis(FChart);
  Translate(FAxisLever, &QAbstractAxis::setTitleText, kLeverAxis);
  Colour(FAxisLever, leverColour);
  FAxisLever->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  for (int degrees = 0; degrees <= kLeverRange.High; degrees += static_cast<int>(kLeverRange.Tick))
    FAxisLever->append(QString::number(degrees), degrees);
  for (QValueAxis* axis : {FAxisDegrees, static_cast<QValueAxis*>(FAxisLever)}) {
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
  }
  for (QValueAxis* axis : {FAxisAltitude, FAxisArcsec, FAxisDegrees, static_cast<QValueAxis*>(FAxisLever)}) {
    axis->setTitleFont(font());
    axis->setLabelsFont(font());
  }
  FChart->addAxis(FAxisAltitude, Qt::AlignBottom);
  FChart->addAxis(FAxisArcsec, Qt::AlignLeft);
  FChart->addAxis(FAxisDegrees, Qt::AlignRight);
  FChart->addAxis(FAxisLever, Qt::AlignRight);

  // Blue for B - G and red for G - R, as the main window's colour-correction bars.
  const QColor blue(0, 0, 255), red(255, 0, 0);
  FSeriesBG = AddSeries(FChart, blue, Qt::SolidLine, FAxisAltitude, FAxisArcsec);
  Translate(FSeriesBG, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "大気 B - G ('')"));
  FSeriesGR = AddSeries(FChart, red, Qt::SolidLine, FAxisAltitude, FAxisArcsec);
  Translate(FSeriesGR, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "大気 G - R ('')"));
  FResidualBG = AddSeries(FChart, blue, Qt::DashLine, FAxisAltitude, FAxisArcsec);
  Translate(FResidualBG, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "補正後 dBG ('')"));
  FResidualGR = AddSeries(FChart, red, Qt::DashLine, FAxisAltitude, FAxisArcsec);
  Translate(FResidualGR, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "補正後 dGR ('')"));
  FBestAngle = AddSeries(FChart, wedgeColour, Qt::SolidLine,
                         FAxisAltitude, FAxisDegrees);
  Translate(FBestAngle, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "最適プリズム角度 (°)"));
  FLever = AddSeries(FChart, leverColour, Qt::SolidLine,
                     FAxisAltitude, FAxisLever);
  Translate(FLever, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "2枚式のレバー角度 (°)"));
  FMarker = AddSeries(FChart, Qt::black, Qt::DotLine, FAxisAltitude, FAxisArcsec);
  Translate(FMarker, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "現在の高度"));
  FMarker->setPen(QPen(Qt::black, 1, Qt::DotLine));

  FChartView = new QChartView(FChart, this);
  FChartView->setRenderHint(QPainter::Antialiasing, false);
  FChartView->setMinimumSize(640, 360);
  Translate(FChartView, &QWidget::setAccessibleName,
            QT_TRANSLATE_NOOP("TPlanner", "高度ごとのグラフ"));
}

void TPlanner::BuildNightChart() {
  FNightChart = new QChart;
  FNightChart->legend()->setAlignment(Qt::AlignBottom);
  FNightChart->legend()->setFont(font());
  FNightChart->setMargins(QMargins(4, 4, 4, 4));
  FAxisTime = new QDateTimeAxis(FNightChart);
  FAxisTime->setFormat(QStringLiteral("HH:mm"));
  FAxisTime->setTickCount(9);
  Translate(FAxisTime, &QAbstractAxis::setTitleText, QT_TRANSLATE_NOOP("TPlanner", "時刻 (観測地の時計)"));
  // The dispersion on the left with the grid; the angles (altitude, wedge, lever) on one axis on
  // the right; the residual of the schedule in pixels on the left beside the arcseconds.
  const QColor wedgeColour(0, 128, 0), leverColour(128, 0, 128), altitudeColour(0, 0, 0);
  const QColor residualColour(200, 120, 0);
  FNightArcsec = new QValueAxis(FNightChart);
  FNightArcsec->setTitleText(Text(kArcsecAxis));
  Colour(FNightArcsec, Qt::black);
  FNightDegrees = new QValueAxis(FNightChart);
  Translate(FNightDegrees, &QAbstractAxis::setTitleText, QT_TRANSLATE_NOOP("TPlanner", "高度・角度 (°)"));
  Colour(FNightDegrees, Qt::black);
  FNightDegrees->setGridLineVisible(false);
  FNightPx = new QValueAxis(FNightChart);
  Translate(FNightPx, &QAbstractAxis::setTitleText, QT_TRANSLATE_NOOP("TPlanner", "残り (px)"));
  Colour(FNightPx, residualColour);
  FNightPx->setGridLineVisible(false);
  for (QAbstractAxis* axis : std::initializer_list<QAbstractAxis*>{FAxisTime, FNightArcsec, FNightDegrees, FNightPx}) {
    axis->setTitleFont(font());
    axis->setLabelsFont(font());
  }
  FNightChart->addAxis(FAxisTime, Qt::AlignBottom);
  FNightChart->addAxis(FNightArcsec, Qt::AlignLeft);
  FNightChart->addAxis(FNightPx, Qt::AlignLeft);
  FNightChart->addAxis(FNightDegrees, Qt::AlignRight);

  // Twilight first, so that the curves are drawn over it.
  FTwilightUpper = new QLineSeries(FNightChart);
  FTwilightLower = new QLineSeries(FNightChart);
  FTwilight = new QAreaSeries(FTwilightUpper, FTwilightLower);
  Translate(FTwilight, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "薄明"));
  FTwilight->setBrush(QColor(120, 140, 200, 60));
  FTwilight->setPen(Qt::NoPen);
  FNightChart->addSeries(FTwilight);
  FTwilight->attachAxis(FAxisTime);
  FTwilight->attachAxis(FNightDegrees);

  const QColor blue(0, 0, 255), red(255, 0, 0);
  // Short names: nine curves share the legend under a chart narrowed by the schedule.
  FNightBG = AddSeries(FNightChart, blue, Qt::SolidLine, FAxisTime, FNightArcsec);
  Translate(FNightBG, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "B - G ('')"));
  FNightGR = AddSeries(FNightChart, red, Qt::SolidLine, FAxisTime, FNightArcsec);
  Translate(FNightGR, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "G - R ('')"));
  FNightAltitude = AddSeries(FNightChart, altitudeColour, Qt::SolidLine, FAxisTime, FNightDegrees);
  Translate(FNightAltitude, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "高度"));
  FNightBest = AddSeries(FNightChart, wedgeColour, Qt::SolidLine, FAxisTime, FNightDegrees);
  Translate(FNightBest, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "最適角度"));
  FNightLever = AddSeries(FNightChart, leverColour, Qt::SolidLine, FAxisTime, FNightDegrees);
  Translate(FNightLever, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "レバー"));
  FNightResidual = AddSeries(FNightChart, residualColour, Qt::SolidLine, FAxisTime, FNightPx);
  Translate(FNightResidual, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "残り (px)"));
  FMarks = new QScatterSeries(FNightChart);
  Translate(FMarks, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "再調整"));
  FMarks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
  FMarks->setMarkerSize(9);
  FMarks->setColor(residualColour);
  FMarks->setBorderColor(Qt::black);
  FNightChart->addSeries(FMarks);
  FMarks->attachAxis(FAxisTime);
  FMarks->attachAxis(FNightDegrees);
  FNow = AddSeries(FNightChart, Qt::black, Qt::DotLine, FAxisTime, FNightDegrees);
  Translate(FNow, &QAbstractSeries::setName, QT_TRANSLATE_NOOP("TPlanner", "現在"));
  FNow->setPen(QPen(Qt::black, 1, Qt::DashDotLine));

  FNightChartView = new QChartView(FNightChart, this);
  FNightChartView->setRenderHint(QPainter::Antialiasing, false);
  FNightChartView->setMinimumSize(600, 360);
  Translate(FNightChartView, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "今夜のグラフ"));
}

void TPlanner::Follow(const TSettings& settings) {
  FPending = settings;
  ScheduleUpdate();
}

void TPlanner::InputsChanged() {
  QSettings store = Store();
  store.setValue(kPixelSizeKey, FPixelSize->value());
  store.setValue(kAdcPrismKey, FAdcPrism->value());
  store.setValue(kAdcPositionKey, FAdcPosition->value());
  FAdcPosition->setEnabled(kAdcPrism.Accepts(FAdcPrism->value()));
  FInputsChanged = true;
  ScheduleUpdate();
}

void TPlanner::ScheduleUpdate() {
  if (FUpdatePosted) return;
  FUpdatePosted = true;
  // Queued behind the events already posted (the rest of a PageUp's steps, the repaints of the
  // main window); dropped with the window.
  QCoreApplication::postEvent(this, new QEvent(kUpdateEvent));
}

bool TPlanner::event(QEvent* event) {
  if (event->type() == kUpdateEvent) {
    THandlerGuard::Run([this] { Update(); });
    return true;
  }
  // Sites added in the main window's dialog appear when the planner is activated again.
  if (event->type() == QEvent::WindowActivate) {
    const QList<TSavedSite> before = FSites;
    LoadSiteList();
    if (FSites != before) NightInputsChanged();
  }
  return TPlannerWindow::event(event);
}

void TPlanner::Update() {
  FUpdatePosted = false;
  const bool inputsChanged = std::exchange(FInputsChanged, false);
  if (!FPending && !(inputsChanged && FFollowed)) return;  // nothing to show yet
  const TSettings settings = FPending.value_or(FSettings);
  FPending.reset();
  if (Mode() == TPlannerMode::Tonight) {
    // The altitude rows catch up when that view is shown again.
    FAltitudeStale = FAltitudeStale || !FFollowed || settings != FSettings || inputsChanged;
    FSettings = settings;
    FFollowed = true;
    UpdateNight();
    return;
  }
  const bool retrace = !FTracedFor || *FTracedFor != AtmosphereInputs(settings);
  const bool recompute = retrace || inputsChanged || FAltitudeStale ||
                         RowInputs(settings) != RowInputs(FSettings);
  std::vector<TAtmosphereResult> traces;
  if (retrace) traces = ComputeAtmosphereOverAltitudes(settings, FAltitudes);  // may throw
  FSettings = settings;
  FFollowed = true;
  if (retrace) {
    FTraces = std::move(traces);
    FTracedFor = AtmosphereInputs(settings);
    ++FTraceRuns;
  }
  if (recompute) {
    Recompute();
    FAltitudeStale = false;
  } else {
    ShowAltitude();
  }
}

TPlannerInputs TPlanner::Inputs() const {
  TPlannerInputs inputs;
  if (kPixelSize.Accepts(FPixelSize->value())) inputs.PixelSizeUm = FPixelSize->value();
  if (kAdcPrism.Accepts(FAdcPrism->value())) inputs.AdcPrismDeg = FAdcPrism->value();
  if (kAdcPosition.Accepts(FAdcPosition->value())) inputs.AdcPositionMm = FAdcPosition->value();
  inputs.Mode = Mode();
  return inputs;
}

void TPlanner::SetInputs(const TPlannerInputs& inputs) {
  {
    const QSignalBlocker pixelSize(FPixelSize), adcPrism(FAdcPrism), adcPosition(FAdcPosition);
    FPixelSize->setValue(inputs.PixelSizeUm.value_or(0));
    FAdcPrism->setValue(inputs.AdcPrismDeg.value_or(0));
    FAdcPosition->setValue(inputs.AdcPositionMm.value_or(kAdcPosition.Default));
  }
  FMode->setCurrentIndex(inputs.Mode == TPlannerMode::Tonight ? 1 : 0);
  Store().setValue(kModeKey, inputs.Mode == TPlannerMode::Tonight ? QStringLiteral("tonight")
                                                                  : QStringLiteral("altitude"));
  ShowMode();
  InputsChanged();  // remembered, and one recomputation on the next turn of the loop
}

TTableRequest TPlanner::TableRequest() const {
  TTableRequest request{FSettings, FSettings.PrismAngle / 10.0, {}, {}};
  if (kPixelSize.Accepts(FPixelSize->value())) request.PixelSizeUm = FPixelSize->value();
  if (kAdcPrism.Accepts(FAdcPrism->value())) {
    request.AdcPrismDeg = FAdcPrism->value();
    request.AdcPositionMm = FAdcPosition->value();  // the corrector sits where it is set
  }
  return request;
}

void TPlanner::Recompute() {
  const TTableRequest request = TableRequest();
  std::vector<TAltitudeRow> rows = ComputeAltitudeRows(request, FAltitudes, FTraces);
  ++FRowRuns;

  QList<QPointF> bg, gr, residualBG, residualGR, best, lever;
  double arcsecLow = 0, arcsecHigh = 0, degLow = 0, degHigh = 0;
  const bool twoPrism = request.AdcPrismDeg.has_value();
  for (const TAltitudeRow& r : rows) {
    const double x = r.Altitude;
    bg << QPointF(x, r.BGArcsec);
    gr << QPointF(x, r.GRArcsec);
    residualBG << QPointF(x, r.ResidualBGArcsec);
    residualGR << QPointF(x, r.ResidualGRArcsec);
    best << QPointF(x, r.BestAngleDeg);
    if (twoPrism) lever << QPointF(x, r.AdcLeverDeg);
    for (double v : {r.BGArcsec, r.GRArcsec, r.ResidualBGArcsec, r.ResidualGRArcsec}) {
      arcsecLow = std::min(arcsecLow, v);
      arcsecHigh = std::max(arcsecHigh, v);
    }
    degLow = std::min(degLow, r.BestAngleDeg);
    degHigh = std::max(degHigh, r.BestAngleDeg);
  }
  FModel->SetRows(request, std::move(rows));
  if (FModel->columnCount() != FSettledColumns) SettleColumnWidths();
  // A curve that did not change is left alone: the chart lays out and paints only what did.
  for (const auto& [series, points] : {std::pair{FSeriesBG, &bg}, std::pair{FSeriesGR, &gr},
                                       std::pair{FResidualBG, &residualBG},
                                       std::pair{FResidualGR, &residualGR},
                                       std::pair{FBestAngle, &best}, std::pair{FLever, &lever}}) {
    if (series->points() != *points) series->replace(*points);
  }
  FLever->setVisible(twoPrism);
  FAxisLever->setVisible(twoPrism);
  for (QLegendMarker* marker : FChart->legend()->markers(FLever)) marker->setVisible(twoPrism);

  // The axes stay while the curves stay within them.
  FArcsecRange = HoldRange(FArcsecRange, arcsecLow, arcsecHigh);
  FDegreesRange = HoldRange(FDegreesRange, degLow, degHigh);
  std::vector<TAxisRange> held{*FArcsecRange, *FDegreesRange};
  if (twoPrism) held.push_back(kLeverRange);
  const std::vector<TAxisRange> shown = AlignZeros(held);
  ShowRange(FAxisArcsec, shown[0]);
  ShowRange(FAxisDegrees, shown[1]);
  if (twoPrism) ShowRange(FAxisLever, shown[2]);
  ShowAltitude();
}

// The widths follow the columns, not the values: measured once for the header and for a value
// with four digits before the point and a sign, they stay while the values change, and the
// table does not measure its cells on every update.
void TPlanner::SettleColumnWidths() {
  QHeaderView* header = FTable->horizontalHeader();
  const QFontMetrics metrics(FTable->font());
  const int padding = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
  for (int c = 0; c < FModel->columnCount(); ++c) {
    const QString widest = WidestValue(FModel->Columns()[static_cast<std::size_t>(c)].Pattern);
    header->resizeSection(c, std::max(header->sectionSizeHint(c),
                                      metrics.horizontalAdvance(widest) + padding));
  }
  FSettledColumns = FModel->columnCount();
}

void TPlanner::SettleNightColumnWidths() {
  QHeaderView* header = FNightTable->horizontalHeader();
  const QFontMetrics metrics(FNightTable->font());
  const int width = metrics.horizontalAdvance(QStringLiteral("-8888.888")) +
                    2 * metrics.horizontalAdvance(QLatin1Char(' '));
  for (int c = 0; c < FNightModel->columnCount(); ++c)
    header->resizeSection(c, std::max(header->sectionSizeHint(c), width));
  FNightSettledColumns = FNightModel->columnCount();
}

void TPlanner::ShowAltitude() {
  const double x = FSettings.Altitude;
  FMarker->replace(QList<QPointF>{{x, FAxisArcsec->min()}, {x, FAxisArcsec->max()}});
  if (const std::optional<int> row = FModel->RowOfAltitude(FSettings.Altitude)) {
    const QModelIndex index = FModel->index(*row, 0);
    FTable->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FTable->scrollTo(index, QAbstractItemView::PositionAtCenter);
  }
}

std::optional<TNightTableRequest> TPlanner::CurrentNightRequest() const {
  const int site = FSite->currentIndex();
  if (site < 0 || site >= FSites.size()) return std::nullopt;
  const TSavedSite& saved = FSites[site];
  TNightTableRequest request;
  request.Table = TableRequest();
  request.Body = PlanetBody(static_cast<std::size_t>(FPlanet->currentIndex()));
  request.Site = {saved.LatitudeDeg, saved.LongitudeDeg, saved.HeightM};
  request.Date = FDate->date();
  request.Zone = QTimeZone(saved.ZoneId);
  request.StepMinutes = kDefaultStepMinutes;
  return request;
}

void TPlanner::UpdateNight() {
  const std::optional<TNightTableRequest> request = CurrentNightRequest();
  if (!request) {
    FNightFor.reset();
    FNightModel->SetRows({}, {});
  } else if (!FNightFor || !SameNight(*FNightFor, *request)) {
    std::vector<TNightTableRow> rows = ComputeNightTable(*request);  // may throw
    ++FNightRuns;
    FNightFor = request;
    FNightModel->SetRows(*request, std::move(rows));
    if (FNightModel->columnCount() != FNightSettledColumns) SettleNightColumnWidths();
  }
  ShowNightSeries();
  ShowSchedule();
  ShowNightAxes();
}

void TPlanner::ShowNightSeries() {
  QList<QPointF> altitude, bg, gr, best, lever;
  const bool twoPrism = FNightFor && FNightFor->Table.AdcPrismDeg.has_value();
  for (const TNightTableRow& r : FNightModel->Rows()) {
    const qreal x = AxisX(r.Sky.Utc, FNightFor->Zone);
    altitude << QPointF(x, r.Sky.AltitudeDeg);
    bg << QPointF(x, r.Row.BGArcsec);
    gr << QPointF(x, r.Row.GRArcsec);
    best << QPointF(x, r.Row.BestAngleDeg);
    if (twoPrism) lever << QPointF(x, r.Row.AdcLeverDeg);
  }
  for (const auto& [series, points] :
       {std::pair{FNightAltitude, &altitude}, std::pair{FNightBG, &bg}, std::pair{FNightGR, &gr},
        std::pair{FNightBest, &best}, std::pair{FNightLever, &lever}}) {
    if (series->points() != *points) series->replace(*points);
  }
  FNightLever->setVisible(twoPrism);
  for (QLegendMarker* marker : FNightChart->legend()->markers(FNightLever)) marker->setVisible(twoPrism);
}

QString TPlanner::AdjustmentText(const TAdjustment& adjustment) const {
  const TNightTableRow& row = FNightModel->Rows().at(adjustment.Row);
  const QString time =
      QDateTime::fromSecsSinceEpoch(row.Sky.Utc, FNightFor->Zone).toString(QStringLiteral("HH:mm"));
  const QString setting = QString::fromStdString(FormatNumber("0.0", adjustment.SettingDeg));
  QString text = FNightFor->Table.AdcPrismDeg ? tr("%1  レバー %2° に設定").arg(time, setting)
                                              : tr("%1  プリズム角度 %2° に設定").arg(time, setting);
  if (Mount() == TMount::Equatorial && adjustment.Row > 0) {
    const std::string turn = FormatNumber("0.0", adjustment.TurnDeg);
    text += tr(", %1° 回す").arg(QString::fromStdString((turn.front() == '-' ? "" : "+") + turn));
  }
  return text;
}

void TPlanner::ShowSchedule() {
  FSchedule = {};
  FScheduleList->clear();
  const bool withPixels = FNightFor && FNightFor->Table.PixelSizeUm.has_value();
  if (withPixels) {
    FSchedule = NightSchedule(*FNightFor, FNightModel->Rows(), FTolerance->value(), Mount());
    for (const TAdjustment& a : FSchedule.Adjustments) FScheduleList->addItem(AdjustmentText(a));
  } else if (FNightFor) {
    FScheduleList->addItem(tr("ピクセルサイズを入れると、ここに再調整の予定が出ます。"));
  }
  if (FNightFor && FNightModel->Rows().empty())
    FScheduleList->addItem(tr("この夜、惑星は太陽が沈んでいる間に 5° より高くなりません。"));
  QList<QPointF> residual, marks;
  const std::vector<TNightTableRow>& rows = FNightModel->Rows();
  for (std::size_t i = 0; i < FSchedule.ResidualPx.size(); ++i)
    residual << QPointF(AxisX(rows[i].Sky.Utc, FNightFor->Zone), FSchedule.ResidualPx[i]);
  for (const TAdjustment& a : FSchedule.Adjustments)
    marks << QPointF(AxisX(rows[a.Row].Sky.Utc, FNightFor->Zone), a.SettingDeg);
  if (FNightResidual->points() != residual) FNightResidual->replace(residual);
  if (FMarks->points() != marks) FMarks->replace(marks);
  FNightResidual->setVisible(withPixels);
  FMarks->setVisible(withPixels);
  FNightPx->setVisible(withPixels);
  for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(FNightResidual), static_cast<QAbstractSeries*>(FMarks)})
    for (QLegendMarker* marker : FNightChart->legend()->markers(series)) marker->setVisible(withPixels);
}

void TPlanner::ShowNightAxes() {
  const std::vector<TNightTableRow>& rows = FNightModel->Rows();
  double arcsecLow = 0, arcsecHigh = 0, degLow = 0, degHigh = 0, pxHigh = 0;
  for (const TNightTableRow& r : rows) {
    for (double v : {r.Row.BGArcsec, r.Row.GRArcsec}) {
      arcsecLow = std::min(arcsecLow, v);
      arcsecHigh = std::max(arcsecHigh, v);
    }
    for (double v : {r.Sky.AltitudeDeg, r.Row.BestAngleDeg, r.Row.AdcLeverDeg}) {
      degLow = std::min(degLow, v);
      degHigh = std::max(degHigh, v);
    }
  }
  for (double v : FSchedule.ResidualPx) pxHigh = std::max(pxHigh, v);
  std::vector<TAxisRange> held{HoldRange(std::nullopt, arcsecLow, arcsecHigh),
                               HoldRange(std::nullopt, degLow, degHigh)};
  if (!FSchedule.ResidualPx.empty()) held.push_back(HoldRange(std::nullopt, 0, pxHigh));
  const std::vector<TAxisRange> shown = AlignZeros(held);
  ShowRange(FNightArcsec, shown[0]);
  ShowRange(FNightDegrees, shown[1]);
  if (shown.size() > 2) ShowRange(FNightPx, shown[2]);

  // The time axis: the rows' span, or the evening's when there are none.
  const QTimeZone zone = FNightFor ? FNightFor->Zone : QTimeZone::systemTimeZone();
  const std::int64_t step = FNightFor ? std::int64_t{FNightFor->StepMinutes} * 60 : 600;
  sky::TUtcSeconds first = 0, last = 0;
  if (!rows.empty()) {
    first = rows.front().Sky.Utc;
    last = rows.back().Sky.Utc;
  } else if (FNightFor) {
    std::tie(first, last) = NightSpan(FNightFor->Date, FNightFor->Zone);
  }
  // Whole hours at the ticks: the span rounded out to a tick interval of one to four hours,
  // on the clock the axis labels with (whatever this computer's offset from UTC).
  constexpr qint64 kHourMs = qint64{3600} * 1000;
  const qreal start = AxisX(first, zone), end = AxisX(std::max(last, first + step), zone);
  const qreal hours = (end - start) / static_cast<qreal>(kHourMs);
  const qint64 tickMs = (hours <= 12 ? 1 : (hours <= 24 ? 2 : 4)) * kHourMs;
  const auto onTick = [tickMs](qreal x, bool up) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x));
    const qint64 offsetMs = qint64{at.offsetFromUtc()} * 1000;
    const qreal wall = x + static_cast<qreal>(offsetMs), tick = static_cast<qreal>(tickMs);
    return (up ? std::ceil(wall / tick) : std::floor(wall / tick)) * tick - static_cast<qreal>(offsetMs);
  };
  const qreal left = onTick(start, false);
  const qreal right = std::max(left + static_cast<qreal>(tickMs), onTick(end, true));
  FAxisTime->setTickCount(static_cast<int>(std::lround((right - left) / static_cast<qreal>(tickMs))) + 1);
  FAxisTime->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(left)),
                      QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(right)));

  // Twilight: each run of rows with the Sun above -18 degrees, half a step either side.
  QList<QPointF> upper, lower;
  const double low = FNightDegrees->min(), high = FNightDegrees->max();
  for (std::size_t i = 0; i < rows.size();) {
    if (rows[i].Sky.SunAltitudeDeg <= kNightSunDeg) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1].Sky.SunAltitudeDeg > kNightSunDeg &&
           rows[j + 1].Sky.Utc - rows[j].Sky.Utc == step)
      ++j;
    const qreal x0 = std::max(left, AxisX(rows[i].Sky.Utc - step / 2, zone));
    const qreal x1 = std::min(right, AxisX(rows[j].Sky.Utc + step / 2, zone));
    upper << QPointF(x0, low) << QPointF(x0, high) << QPointF(x1, high) << QPointF(x1, low);
    lower << QPointF(x0, low) << QPointF(x0, low) << QPointF(x1, low) << QPointF(x1, low);
    i = j + 1;
  }
  if (FTwilightUpper->points() != upper) {
    FTwilightUpper->replace(upper);
    FTwilightLower->replace(lower);
  }
  ShowNow();
}

void TPlanner::ShowNow() {
  if (Mode() != TPlannerMode::Tonight) return;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const sky::TUtcSeconds utc = now.toSecsSinceEpoch();
  const bool tonight = FNightFor && EveningOf(now, FNightFor->Zone) == FNightFor->Date;
  QList<QPointF> line;
  const qreal x = tonight ? AxisX(utc, FNightFor->Zone) : 0;
  if (tonight && x >= static_cast<qreal>(FAxisTime->min().toMSecsSinceEpoch()) &&
      x <= static_cast<qreal>(FAxisTime->max().toMSecsSinceEpoch())) {
    line << QPointF(x, FNightDegrees->min()) << QPointF(x, FNightDegrees->max());
  }
  if (FNow->points() != line) FNow->replace(line);
  FNow->setVisible(!line.isEmpty());
  for (QLegendMarker* marker : FNightChart->legend()->markers(FNow)) marker->setVisible(!line.isEmpty());

  // The next re-adjustment after now, on the site's clock.
  QString next;
  if (tonight && !FSchedule.Adjustments.empty()) {
    const std::vector<TNightTableRow>& rows = FNightModel->Rows();
    const auto it = std::find_if(FSchedule.Adjustments.begin(), FSchedule.Adjustments.end(),
                                 [&](const TAdjustment& a) { return rows[a.Row].Sky.Utc > utc; });
    next = it == FSchedule.Adjustments.end()
               ? tr("次の再調整 なし")
               : tr("次の再調整 %1").arg(QDateTime::fromSecsSinceEpoch(rows[it->Row].Sky.Utc, FNightFor->Zone)
                                             .toString(QStringLiteral("HH:mm")));
  }
  FNextAdjustment->setText(next);
  FNextAdjustment->setVisible(!next.isEmpty());
}

void TPlanner::showEvent(QShowEvent* event) {
  TPlannerWindow::showEvent(event);
  ShowAltitude();  // the table has its size only now: centre the row again
}

void TPlanner::ExportCsv(const QString& path) const {
  if (Mode() == TPlannerMode::Tonight) {
    if (!FNightFor) throw std::runtime_error(tr("観測地がないので、今夜の表はありません。").toStdString());
    WriteFileAtomically(path, QByteArray::fromStdString(NightCsv(*FNightFor, NightRows())));
    return;
  }
  WriteFileAtomically(path, QByteArray::fromStdString(TableCsv(Request(), Rows())));
}

void TPlanner::ExportChartPng(const QString& path) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QChartView* view = Mode() == TPlannerMode::Tonight ? FNightChartView : FChartView;
  if (!view->grab().save(&buffer, "PNG"))
    throw std::runtime_error(PlannerText(QT_TRANSLATE_NOOP("TPlanner", "グラフを PNG にできません: %1"))
                                 .arg(Quoted(path))
                                 .toStdString());
  WriteFileAtomically(path, bytes);
}

void TPlanner::ExportCsvWithDialog() {
  const QString path = QFileDialog::getSaveFileName(
      this, PlannerText(QT_TRANSLATE_NOOP("TPlanner", "表を CSV で保存")),
      Mode() == TPlannerMode::Tonight ? QStringLiteral("orvelan-tonight.csv") : QStringLiteral("orvelan-table.csv"),
      Text("CSV (*.csv)"));
  if (!path.isEmpty()) ExportCsv(path);
}

void TPlanner::ExportPngWithDialog() {
  const QString path = QFileDialog::getSaveFileName(
      this, PlannerText(QT_TRANSLATE_NOOP("TPlanner", "グラフを PNG で保存")),
      QStringLiteral("orvelan-planner.png"), Text("PNG (*.png)"));
  if (!path.isEmpty()) ExportChartPng(path);
}

}  // namespace orvelan
