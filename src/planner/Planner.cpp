#include "planner/Planner.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimeZone>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

#include "files/AtomicFile.h"
#include "framework/HandlerGuard.h"
#include "framework/Text.h"
#include "framework/Window.h"
#include "planner/PlanDialog.h"
#include "planner/SetupLine.h"
#include "ui/Preferences.h"
#include "ui/SetupRequests.h"
#include "ui/SitesDialog.h"
#include "ui/Style.h"

namespace orvelan {

namespace {

constexpr const char* kTitle = QT_TRANSLATE_NOOP("TPlanner", "プランナー - Orvelan");
constexpr const char* kTonightTitle = QT_TRANSLATE_NOOP("TPlanner", "プランナー (今夜) - Orvelan");

// Posted to the planner when it has something new to show; one at most is pending.
const QEvent::Type kUpdateEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// What the rows depend on besides the traces: everything but the altitude and planet size.
TSettings RowInputs(TSettings s) {
  s.Altitude = 0;
  s.PlanetSize = 0;
  return s;
}

// The inputs bar in a strip as tall as the bar that scrolls sideways where the window is
// narrower than the bar (a small screen, the longer English captions), rather than widening
// the window beyond the screen.
class TInputsStrip : public QScrollArea {
 public:
  TInputsStrip(QWidget* bar, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(bar);
    bar->installEventFilter(this);  // the bar's rows change with the mode
  }
  QSize sizeHint() const override { return {widget()->sizeHint().width(), Height()}; }
  QSize minimumSizeHint() const override { return {0, Height()}; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
  }

 private:
  // The bar, and room for the scroll bar whenever it may show.
  int Height() const {
    return widget()->minimumSizeHint().height() + horizontalScrollBar()->sizeHint().height();
  }
};

}  // namespace

TPlanner::TPlanner(QWidget* parent) : TPlannerWindow(parent, Qt::Window) {
  setObjectName(QStringLiteral("Planner"));
  FTexts.Set(this, &QWidget::setWindowTitle, kTitle);
  setFont(WindowFont());

  // The window never widens for it: a long setup (an English one, a long site name) wraps.
  FSetupLine = new TSetupLineLabel(this);
  FSetupLine->setObjectName(QStringLiteral("PlannerSetupLine"));
  FSetupLine->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(FSetupLine, &QLabel::linkActivated, this, [this](const QString& link) {
    THandlerGuard::Run([this, link] { SetupLinkActivated(link); });
  });
  FBar = new TPlannerInputsBar(this, FTexts);
  FAltitude = std::make_unique<TAltitudePage>(this, FTexts);
  FNight = std::make_unique<TNightPage>(this, FTexts, FBar->FNextAdjustment);
  LayOut();

  connect(FBar, &TPlannerInputsBar::InputsChanged, this, Guarded([this] {
            InputsChanged();
            TellSetupChanged(TSetupPart::PlannerInputs);
          }));
  connect(FBar, &TPlannerInputsBar::NightInputsChanged, this, Guarded([this] {
            InputsChanged();
            TellSetupChanged(TSetupPart::Sky);
          }));
  connect(FBar, &TPlannerInputsBar::StartChanged, this, Guarded([this] {
            InputsChanged();
            TellSetupChanged(TSetupPart::Sky);
          }));
  connect(FBar, &TPlannerInputsBar::EditPlan, this, Guarded([this] { EditPlan(); }));
  // The next evening, from its start: the date moves on and the start is the night's own.
  connect(FNight->FScheduleBox->NextEvening(), &QPushButton::clicked, this, Guarded([this] {
            FBar->FDate->setDate(FBar->FDate->date().addDays(1));
            FBar->SetStart(std::nullopt);
          }));
  connect(FBar, &TPlannerInputsBar::ModeChosen, this, Guarded([this] {
            ShowMode();
            InputsChanged();
            TellSetupChanged(TSetupPart::PlannerInputs);
          }));
  connect(FBar, &TPlannerInputsBar::ExportCsv, this, Guarded([this] { ExportCsvWithDialog(); }));
  connect(FBar, &TPlannerInputsBar::ExportPng, this, Guarded([this] { ExportPngWithDialog(); }));
  // The line at now moves on with the clock, without computing anything again.
  FClock = new QTimer(this);
  FClock->setInterval(30 * 1000);
  connect(FClock, &QTimer::timeout, this, Guarded([this] { ShowNow(); }));
  FClock->start();
  ShowMode();
  ShowColours();
}

TPlanner::~TPlanner() = default;

void TPlanner::LayOut() {
  FChartPages = new QStackedWidget(this);
  FChartPages->addWidget(FAltitude->FChartView);
  FChartPages->addWidget(FNight->FChartPage);
  FTablePages = new QStackedWidget(this);
  FTablePages->addWidget(FAltitude->FTable);
  FTablePages->addWidget(FNight->FTable);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(FChartPages);
  split->addWidget(FTablePages);
  split->setChildrenCollapsible(false);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FSetupLine);
  layout->addWidget(new TInputsStrip(FBar, this));
  layout->addWidget(split, 1);
  // As large as suits the chart and the table, but never beyond a small laptop's screen; a
  // larger screen leaves the window its size.
  resize(SizeOnScreen(*this, {1100, 820}));
}

void TPlanner::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    FTexts.Apply();
    ShowTitle();
    FNight->Retranslate(Mode() == TPlannerMode::Tonight);
    FAltitude->FTable->Retranslate();
    FBar->BandLists().Retranslate();
    if (FFollowed) ShowSetupLine();
  }
  if (event->type() == QEvent::PaletteChange) ShowColours();
  TPlannerWindow::changeEvent(event);
}

void TPlanner::ShowColours() {
  ShowChartColours(Chart());
  ShowChartColours(NightChart());
  // A link takes its colour from the palette when its text is read: the setup line anew.
  FSetupLine->clear();
  if (FFollowed) ShowSetupLine();
}

void TPlanner::ShowMode() {
  const int page = Mode() == TPlannerMode::Tonight ? 1 : 0;
  FChartPages->setCurrentIndex(page);
  FTablePages->setCurrentIndex(page);
  ShowTitle();
}

void TPlanner::ShowTitle() {
  setWindowTitle(PlannerText(Mode() == TPlannerMode::Tonight ? kTonightTitle : kTitle));
}

void TPlanner::ShowNow() {
  if (Mode() == TPlannerMode::Tonight) FNight->ShowNow();
}

void TPlanner::Follow(const TSettings& settings) {
  FPending = settings;
  ScheduleUpdate();
}

void TPlanner::InputsChanged() {
  FInputsChanged = true;
  ScheduleUpdate();
}

void TPlanner::SetInputs(const TPlannerInputs& inputs) {
  FBar->SetInputs(inputs);  // remembered
  ShowMode();
  InputsChanged();  // one recomputation on the next turn of the loop
}

void TPlanner::SetupChanged(TSetupPart part) {
  switch (part) {
    case TSetupPart::PlannerInputs:
      FBar->BandLists().ShowRemembered();  // a setup of version 5 brings its filters and camera
      SetInputs(RememberedPlannerInputs());
      break;
    case TSetupPart::Sky:
      FBar->ShowRememberedNight();
      InputsChanged();
      break;
  }
}

void TPlanner::ScheduleUpdate() {
  if (FUpdatePosted) return;
  FUpdatePosted = true;
  // Queued behind the events already posted (the rest of a PageUp's steps, the repaints of the main
  // window); dropped with the window.
  QCoreApplication::postEvent(this, new QEvent(kUpdateEvent));
}

bool TPlanner::event(QEvent* event) {
  if (event->type() == kUpdateEvent) {
    THandlerGuard::Run([this] { Update(); });
    return true;
  }
  // Sites added in the main window's dialog appear when the planner is activated again.
  if (event->type() == QEvent::WindowActivate && FBar->LoadSiteList()) FBar->RememberNightChoices();
  // So do curve files the user added or changed meanwhile.
  if (event->type() == QEvent::WindowActivate && FBar->BandLists().Load()) InputsChanged();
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
    FNight->Show(NightTableRequest(), FBar->Start(), FBar->Plan(), FBar->TolerancePx(),
                 FBar->Mount());
    ShowSetupLine();
    return;
  }
  UpdateAltitudes(settings, inputsChanged);
  ShowSetupLine();
}

void TPlanner::ShowSetupLine() {
  FSetupLine->SetPieces(
      SetupLinePieces(TableRequest(), Mode() == TPlannerMode::Tonight, FBar->Site()));
}

void TPlanner::SetupLinkActivated(const QString& link) {
  if (link == Text(kSetupLinkWindow)) {
    if (QWidget* window = parentWidget()) {
      window->raise();
      window->activateWindow();
    }
  } else if (link == Text(kSetupLinkSites)) {
    QSettings store = Preferences();
    if (!EditSites(store, this)) return;
    SetupChanged(TSetupPart::Sky);
    TellSetupChanged(TSetupPart::Sky);
  }
}

void TPlanner::UpdateAltitudes(const TSettings& settings, bool inputsChanged) {
  // With bands the rows are traced at their effective wavelengths, as orvelan-table's are.
  const std::optional<std::array<TPreparedBand, 3>>& bands = FBar->BandLists().Bands();
  const TSettings traced = bands ? AtBandWavelengths(settings, *bands) : settings;
  const bool retrace = FAltitude->NeedsTrace(traced);
  const bool recompute =
      retrace || inputsChanged || FAltitudeStale || RowInputs(settings) != RowInputs(FSettings);
  if (retrace) FAltitude->Trace(traced);  // may throw; nothing has changed then
  FSettings = settings;
  FFollowed = true;
  if (recompute) {
    FAltitude->Recompute(TableRequest());
    FAltitudeStale = false;
  } else {
    FAltitude->ShowAltitude(FSettings.Altitude);
  }
}

TTableRequest TPlanner::TableRequest() const {
  return SetupTableRequest(FSettings, FBar->Inputs(), FBar->BandLists().Bands());
}

std::optional<TNightTableRequest> TPlanner::NightTableRequest() const {
  const std::optional<TSavedSite> site = FBar->Site();
  if (!site) return std::nullopt;
  return SetupNightRequest(TableRequest(), FBar->Planet(), *site, FBar->Evening());
}

void TPlanner::showEvent(QShowEvent* event) {
  TPlannerWindow::showEvent(event);
  FAltitude->ShowAltitude(
      FSettings.Altitude);  // the table has its size only now: centre the row again
}

void TPlanner::ExportCsv(const QString& path) const {
  if (Mode() == TPlannerMode::Tonight) {
    if (!NightRequest())
      throw std::runtime_error(
          PlannerText(QT_TRANSLATE_NOOP("TPlanner", "観測地がないので、今夜の表はありません。"))
              .toStdString());
    // A plan's rows, each with its planet's name and its own figures.
    const bool planned = !FNight->FPlan.Steps.empty() && !FNight->FPlanParts.empty();
    WriteFileAtomically(path, QByteArray::fromStdString(
                                  planned ? PlanCsv(FNight->FPlanParts)
                                          : NightCsv(*NightRequest(), NightRows())));
    return;
  }
  WriteFileAtomically(path, QByteArray::fromStdString(TableCsv(Request(), Rows())));
}

void TPlanner::ExportChartPng(const QString& path) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QChartView* view = Mode() == TPlannerMode::Tonight ? NightChartView() : ChartView();
  if (!view->grab().save(&buffer, "PNG"))
    throw std::runtime_error(
        PlannerText(QT_TRANSLATE_NOOP("TPlanner", "グラフを PNG にできません: %1"))
            .arg(Quoted(path))
            .toStdString());
  WriteFileAtomically(path, bytes);
}

void TPlanner::SetPlan(const TNightPlan& plan) {
  RememberNightPlan(plan);
  FBar->ShowPlan(plan);
  InputsChanged();
  TellSetupChanged(TSetupPart::Sky);
}

void TPlanner::EditPlan() {
  TPlanDialog dialog(FBar->Plan(), NightTableRequest(), FBar->Planet(), this);
  if (dialog.exec() == QDialog::Accepted) SetPlan(dialog.Plan());
}

void TPlanner::ExportCsvWithDialog() {
  const QString path = QFileDialog::getSaveFileName(
      this, PlannerText(QT_TRANSLATE_NOOP("TPlanner", "表を CSV で保存")),
      Mode() == TPlannerMode::Tonight ? QStringLiteral("orvelan-tonight.csv")
                                      : QStringLiteral("orvelan-table.csv"),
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
