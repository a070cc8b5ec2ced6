#include "planner/Planner.h"

#include <QBuffer>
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
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "framework/HandlerGuard.h"
#include "model/Solver.h"
#include "files/AtomicFile.h"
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

void TPlanner::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    for (const std::function<void()>& apply : FRetranslations) apply();
    if (FModel->columnCount() > 0) {
      emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
      SettleColumnWidths();
    }
  }
  TPlannerWindow::changeEvent(event);
}

void TPlannerTable::CopySelectedRows() {
  const auto* table = static_cast<const TPlannerModel*>(model());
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
  FModel = new TPlannerModel(this);
  FTable = new TPlannerTable(this);
  FTable->setObjectName(QStringLiteral("PlannerTable"));
  FTable->setModel(FModel);
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->verticalHeader()->setVisible(false);
  FTable->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
  FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Translate(FTable, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "高度ごとの表"));

  // Neither the chart nor the table can be dragged away: each keeps its minimum height, the
  // table its header and three rows.
  FTable->setMinimumHeight(FTable->horizontalHeader()->sizeHint().height() +
                           3 * FTable->verticalHeader()->defaultSectionSize() + 2 * FTable->frameWidth());
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(FChartView);
  split->addWidget(FTable);
  split->setChildrenCollapsible(false);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar);
  layout->addWidget(split, 1);
  resize(1000, 820);
}

void TPlanner::BuildInputs(QWidget* bar) {
  const QSettings store = Store();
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

  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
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
  connect(csv, &QPushButton::clicked, this, Guarded([this] { ExportCsvWithDialog(); }));
  connect(png, &QPushButton::clicked, this, Guarded([this] { ExportPngWithDialog(); }));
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
  return TPlannerWindow::event(event);
}

void TPlanner::Update() {
  FUpdatePosted = false;
  const bool inputsChanged = std::exchange(FInputsChanged, false);
  if (!FPending && !(inputsChanged && FFollowed)) return;  // nothing to show yet
  const TSettings settings = FPending.value_or(FSettings);
  FPending.reset();
  const bool retrace = !FFollowed || AtmosphereInputs(settings) != AtmosphereInputs(FSettings);
  const bool recompute = retrace || inputsChanged || RowInputs(settings) != RowInputs(FSettings);
  std::vector<TAtmosphereResult> traces;
  if (retrace) traces = ComputeAtmosphereOverAltitudes(settings, FAltitudes);  // may throw
  FSettings = settings;
  FFollowed = true;
  if (retrace) {
    FTraces = std::move(traces);
    ++FTraceRuns;
  }
  if (recompute)
    Recompute();
  else
    ShowAltitude();
}

TPlannerInputs TPlanner::Inputs() const {
  TPlannerInputs inputs;
  if (kPixelSize.Accepts(FPixelSize->value())) inputs.PixelSizeUm = FPixelSize->value();
  if (kAdcPrism.Accepts(FAdcPrism->value())) inputs.AdcPrismDeg = FAdcPrism->value();
  if (kAdcPosition.Accepts(FAdcPosition->value())) inputs.AdcPositionMm = FAdcPosition->value();
  return inputs;
}

void TPlanner::SetInputs(const TPlannerInputs& inputs) {
  {
    const QSignalBlocker pixelSize(FPixelSize), adcPrism(FAdcPrism), adcPosition(FAdcPosition);
    FPixelSize->setValue(inputs.PixelSizeUm.value_or(0));
    FAdcPrism->setValue(inputs.AdcPrismDeg.value_or(0));
    FAdcPosition->setValue(inputs.AdcPositionMm.value_or(kAdcPosition.Default));
  }
  InputsChanged();  // remembered, and one recomputation on the next turn of the loop
}

void TPlanner::Recompute() {
  TTableRequest request{FSettings, FSettings.PrismAngle / 10.0, {}, {}};
  if (kPixelSize.Accepts(FPixelSize->value())) request.PixelSizeUm = FPixelSize->value();
  if (kAdcPrism.Accepts(FAdcPrism->value())) {
    request.AdcPrismDeg = FAdcPrism->value();
    request.AdcPositionMm = FAdcPosition->value();  // the corrector sits where it is set
  }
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

void TPlanner::showEvent(QShowEvent* event) {
  TPlannerWindow::showEvent(event);
  ShowAltitude();  // the table has its size only now: centre the row again
}

void TPlanner::ExportCsv(const QString& path) const {
  WriteFileAtomically(path, QByteArray::fromStdString(TableCsv(Request(), Rows())));
}

void TPlanner::ExportChartPng(const QString& path) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!FChartView->grab().save(&buffer, "PNG"))
    throw std::runtime_error(PlannerText(QT_TRANSLATE_NOOP("TPlanner", "グラフを PNG にできません: %1"))
                                 .arg(path)
                                 .toStdString());
  WriteFileAtomically(path, bytes);
}

void TPlanner::ExportCsvWithDialog() {
  const QString path = QFileDialog::getSaveFileName(
      this, PlannerText(QT_TRANSLATE_NOOP("TPlanner", "表を CSV で保存")),
      QStringLiteral("orvelan-table.csv"), Text("CSV (*.csv)"));
  if (!path.isEmpty()) ExportCsv(path);
}

void TPlanner::ExportPngWithDialog() {
  const QString path = QFileDialog::getSaveFileName(
      this, PlannerText(QT_TRANSLATE_NOOP("TPlanner", "グラフを PNG で保存")),
      QStringLiteral("orvelan-planner.png"), Text("PNG (*.png)"));
  if (!path.isEmpty()) ExportChartPng(path);
}

}  // namespace orvelan
