/*
 * Builds the capture check dialog and runs one measurement at a time on a worker thread. It then
 * weighs the finished measurement against the current setup whenever an input, the language or the
 * window's activation changes. Open creates a job and starts its thread, and a 100 ms timer copies
 * the job's counts into the progress bar. The thread's finished signal calls Finished only while
 * that job is still the current one, so the result of an abandoned job is dropped. Finished keeps
 * the measurement, the capture info and the path, and Weigh rebuilds the table and the words from
 * them. The status line is kept as an untranslated text plus its arguments, so ShowStatus can
 * translate it again after a language change.
 */
#include "ui/CaptureCheckWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "framework/HandlerGuard.h"
#include "model/CaptureCheck.h"
#include "ui/CaptureCheckRows.h"
#include "ui/CapturePicture.h"

namespace orvelan {

namespace {

// A text of this window in the current language; each is marked where it stands.
QString Tr(const char* text) { return QCoreApplication::translate("TCaptureCheckWindow", text); }

}  // namespace

TCaptureCheckWindow::TCaptureCheckWindow(TCheckSetupSource setup, QWidget* parent)
    : QDialog(parent), FSetup(std::move(setup)) {
  // Closing only hides the window, so the measured capture and the inputs remain for the next
  // showing.
  setAttribute(Qt::WA_DeleteOnClose, false);
  OpenButton = new QPushButton(this);
  FileLabel = new QLabel(this);
  FileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The widgets must exist before they are named, laid out and connected. Retranslate runs last
  // because it fills the blank form labels that LayOut creates.
  MakeInputs();
  MakeResults();
  // Names by which tests and accessibility tools find the controls.
  for (const auto& [widget, name] : {std::pair<QWidget*, const char*>{OpenButton, "OpenButton"},
                                     {CorrectorBox, "CorrectorBox"},
                                     {LeverSpin, "LeverSpin"},
                                     {ZenithCheck, "ZenithCheck"},
                                     {ZenithSpin, "ZenithSpin"},
                                     {AltitudeSpin, "AltitudeSpin"},
                                     {CopyButton, "CopyButton"},
                                     {CancelButton, "CancelButton"}})
    widget->setObjectName(QLatin1String(name));
  LayOut();
  Connect();
  Retranslate();
}

void TCaptureCheckWindow::MakeInputs() {
  CorrectorBox = new QComboBox(this);
  // Index 0 is the two-prism corrector and index 1 the wedge; CorrectorAsSet and the lever's
  // enabling both rely on this order.
  CorrectorBox->addItem(QString());  // the two-prism corrector
  CorrectorBox->addItem(QString());  // the wedge
  LeverSpin = new QDoubleSpinBox(this);
  ZenithCheck = new QCheckBox(this);
  ZenithSpin = new QDoubleSpinBox(this);
  for (const auto& [spin, setting] :
       {std::pair{LeverSpin, &kCaptureLever}, std::pair{ZenithSpin, &kZenithAngle}}) {
    spin->setRange(setting->Minimum, setting->Maximum);
    spin->setSingleStep(setting->Step);
    spin->setDecimals(setting->Decimals);
    spin->setValue(setting->Default);
    // The unit is built from its data and its length, so it need not be null-terminated.
    spin->setSuffix(QString::fromUtf8(setting->Unit.data(), std::ssize(setting->Unit)));
  }
  // Wrapping lets the zenith angle step from the maximum round to the minimum. The box stays
  // disabled until the zenith check is ticked.
  ZenithSpin->setWrapping(true);
  ZenithSpin->setEnabled(false);
  const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
  AltitudeSpin = new QSpinBox(this);
  AltitudeSpin->setRange(altitude.Minimum, altitude.Maximum);
  AltitudeSpin->setSingleStep(altitude.Step);
  // The box starts at the setup's altitude as read at construction; later changes to the setup do
  // not move it.
  AltitudeSpin->setValue(FSetup().Settings.Altitude);
  AltitudeSpin->setSuffix(QString::fromUtf8(altitude.Unit.data(), std::ssize(altitude.Unit)));
  SkyAltitude = new QLabel(this);
  SkyAltitude->setWordWrap(true);
  SkyAltitude->setObjectName(QStringLiteral("SkyAltitude"));
}

void TCaptureCheckWindow::MakeResults() {
  Picture = new TCapturePicture(this);
  Table = new QLabel(this);
  Table->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Table->setTextFormat(Qt::RichText);
  Suggestion = new QLabel(this);
  Suggestion->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Suggestion->setWordWrap(true);
  CopyButton = new QPushButton(this);
  // Copy stays disabled until a measurement exists; Weigh enables it.
  CopyButton->setEnabled(false);
  Status = new QLabel(this);
  Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Status->setWordWrap(true);
  Progress = new QProgressBar(this);
  CancelButton = new QPushButton(this);
  // The progress bar and the cancel button appear only while a job runs.
  Progress->hide();
  CancelButton->hide();
}

void TCaptureCheckWindow::LayOut() {
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(OpenButton);
  fileRow->addWidget(FileLabel, 1);
  auto* inputs = new QFormLayout;
  for (QWidget* box : std::initializer_list<QWidget*>{CorrectorBox, LeverSpin})
    inputs->addRow(new QLabel(this), box);
  inputs->addRow(ZenithCheck, ZenithSpin);
  inputs->addRow(new QLabel(this), AltitudeSpin);
  inputs->addRow(SkyAltitude);
  // Inputs is kept so that Retranslate can reach the form's labels.
  Inputs = inputs;
  auto* right = new QVBoxLayout;
  right->addLayout(inputs);
  right->addWidget(Table);
  right->addWidget(Suggestion);
  right->addStretch(1);
  right->addWidget(CopyButton, 0, Qt::AlignRight);
  auto* body = new QHBoxLayout;
  body->addWidget(Picture, 1);
  body->addLayout(right);
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(Progress, 1);
  progressRow->addWidget(CancelButton);
  auto* all = new QVBoxLayout(this);
  all->addLayout(fileRow);
  all->addLayout(body, 1);
  all->addWidget(Status);
  all->addLayout(progressRow);
}

void TCaptureCheckWindow::Connect() {
  connect(OpenButton, &QPushButton::clicked, this, Guarded([this] {
            const QString path = QFileDialog::getOpenFileName(
                this, Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "キャプチャを開く")), QFileInfo(FFile).absolutePath(),
                Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "キャプチャ (*.ser *.fit *.fits *.fts *.png *.tif *.tiff);;すべてのファイル (*)")));
            // A cancelled file dialog returns an empty path, and then nothing happens.
            if (!path.isEmpty()) Open(path);
          }));
  connect(CancelButton, &QPushButton::clicked, this, Guarded([this] { Cancel(); }));
  connect(CopyButton, &QPushButton::clicked, this,
          Guarded([this] { QApplication::clipboard()->setText(ResultText()); }));
  // The zenith box is enabled from the check directly, alongside the connection that weighs again.
  connect(ZenithCheck, &QCheckBox::toggled, ZenithSpin, &QWidget::setEnabled);
  connect(ZenithCheck, &QCheckBox::toggled, this, Guarded([this] { Weigh(); }));
  connect(CorrectorBox, &QComboBox::currentIndexChanged, this, Guarded([this] {
            // Only the two-prism corrector has a lever, so the lever box is enabled only for index
            // 0.
            LeverSpin->setEnabled(CorrectorBox->currentIndex() == 0);
            Weigh();
          }));
  for (QDoubleSpinBox* spin : {LeverSpin, ZenithSpin})
    connect(spin, &QDoubleSpinBox::valueChanged, this, Guarded([this] { Weigh(); }));
  connect(AltitudeSpin, &QSpinBox::valueChanged, this, Guarded([this] { Weigh(); }));
  Poll.setInterval(100);
  connect(&Poll, &QTimer::timeout, this, [this] {
    if (!FJob) return;
    // Both counts are capped at 2^30 so they fit the bar's int.
    Progress->setMaximum(static_cast<int>(std::min<int64_t>(FJob->Total, 1 << 30)));
    Progress->setValue(static_cast<int>(std::min<int64_t>(FJob->Read, 1 << 30)));
  });
}

void TCaptureCheckWindow::Retranslate() {
  setWindowTitle(Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "キャプチャの確認")));
  OpenButton->setText(Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "開く(&O)...")));
  CorrectorBox->setItemText(0, Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "2 枚プリズムの補正器")));
  CorrectorBox->setItemText(1, Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "ウェッジ (主ウィンドウのプリズム角度)")));
  ZenithCheck->setText(Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "天頂の方向 (上端から右回り)(&Z):")));
  CopyButton->setText(Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "コピー(&C)")));
  CancelButton->setText(Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "中止")));
  for (const auto& [box, caption] :
       {std::pair<QWidget*, const char*>{CorrectorBox, QT_TRANSLATE_NOOP("TCaptureCheckWindow", "撮影時の補正器(&R):")},
        {LeverSpin, QT_TRANSLATE_NOOP("TCaptureCheckWindow", "撮影時のレバー(&L):")},
        {AltitudeSpin, QT_TRANSLATE_NOOP("TCaptureCheckWindow", "撮影時の高度(&A):")}}) {
    // The cast holds because LayOut gave each of these fields a QLabel.
    auto* label = static_cast<QLabel*>(Inputs->labelForField(box));
    label->setText(Tr(caption));
    label->setBuddy(box);
  }
  ShowStatus();
  Weigh();  // the table and the words
}

void TCaptureCheckWindow::ShowStatus() {
  if (FStatus == nullptr) {
    Status->clear();
    return;
  }
  // FStatus is translated here rather than when it is set, so a language change retranslates it. A
  // second argument is passed only when there is a reason.
  const QString text = Tr(FStatus);
  Status->setText(FStatusReason.isEmpty() ? text.arg(FStatusFile)
                                          : text.arg(FStatusFile, FStatusReason));
}

TCaptureCheckWindow::~TCaptureCheckWindow() {
  // Only the stop flag is set. The worker shares the job, finishes on its own, and its thread
  // deletes itself.
  if (FJob) FJob->Stop = true;
}

void TCaptureCheckWindow::Open(const QString& path) {
  Abandon();  // the new capture replaces the one under way
  // The lambda holds the job, so it stays alive until its thread finishes. Comparing it with FJob
  // drops the result of a job that was abandoned or replaced in the meantime.
  const std::shared_ptr<TCaptureJob> job = NewCaptureJob(path, FOpener);
  connect(job->Thread, &QThread::finished, this, [this, job] {
    if (FJob == job) Finished();
  });
  FJob = job;
  FStatus = QT_TRANSLATE_NOOP("TCaptureCheckWindow", "%1 を測っています...");
  FStatusFile = QFileInfo(path).fileName();
  FStatusReason.clear();
  ShowStatus();
  // A range of 0 to 0 shows a busy bar until the timer sets the totals.
  Progress->setRange(0, 0);
  Progress->show();
  CancelButton->show();
  Poll.start();
  // The thread starts only after FJob and the connection are in place, so a job that finishes at
  // once still finds itself current.
  job->Thread->start();
}

void TCaptureCheckWindow::Cancel() {
  if (!FJob) return;
  // The file name is read before Abandon clears FJob.
  FStatusFile = QFileInfo(FJob->Path).fileName();
  Abandon();
  FStatus = QT_TRANSLATE_NOOP("TCaptureCheckWindow", "%1 の測定を中止しました。");
  FStatusReason.clear();
  ShowStatus();
}

void TCaptureCheckWindow::Abandon() {
  if (!FJob) return;
  FJob->Stop = true;
  FJob = nullptr;
  Poll.stop();
  Progress->hide();
  CancelButton->hide();
}

void TCaptureCheckWindow::Finished() {
  // FJob is cleared first, so Measuring reports false from here on.
  const std::shared_ptr<TCaptureJob> job = std::exchange(FJob, nullptr);
  Poll.stop();
  Progress->hide();
  CancelButton->hide();
  FStatusFile = QFileInfo(job->Path).fileName();
  FStatusReason = job->Error;
  // An error gives its reason. A job with no measurement and no error was stopped, and a good one
  // clears the status line.
  if (!job->Error.isEmpty())
    FStatus = QT_TRANSLATE_NOOP("TCaptureCheckWindow", "%1 は測れません: %2");
  else if (!job->Measurement)
    FStatus = QT_TRANSLATE_NOOP("TCaptureCheckWindow", "%1 の測定を中止しました。");
  else
    FStatus = nullptr;
  ShowStatus();
  // A failed or stopped job leaves the previous capture, its info and its table in place.
  if (!job->Measurement) return;
  FFile = job->Path;
  FInfo = job->Info;
  FileLabel->setText(QFileInfo(FFile).fileName());
  FMeasurement = job->Measurement;
  Picture->Show(job->Picture, job->Disc);
  Weigh();
}

void TCaptureCheckWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) Retranslate();
  // Weighing again on activation picks up changes made in the main window while this one was in
  // the background.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Weigh();
}

std::optional<double> TCaptureCheckWindow::AltitudeFromSky(const TCheckSetup& setup) {
  // The label is cleared and the box enabled first, so that if check::SkyAltitude throws, no stale
  // words stay and the box stays usable.
  SkyAltitude->clear();
  AltitudeSpin->setEnabled(true);
  const check::TSkyAltitude sky = check::SkyAltitude(setup, FInfo);
  SkyAltitude->setText(sky.Words);
  AltitudeSpin->setEnabled(!sky.AltitudeDeg);
  return sky.AltitudeDeg;
}

QString TCaptureCheckWindow::ResultText() const {
  // The text is empty until a table exists; otherwise it is the plain table, the suggestion and a
  // final newline.
  return FPlainTable.isEmpty() ? QString() : FPlainTable + Suggestion->text() + QLatin1Char('\n');
}

TCorrectorSetting TCaptureCheckWindow::CorrectorAsSet(const TCheckSetup& setup) const {
  TCorrectorSetting corrector;
  if (CorrectorBox->currentIndex() == 0) {
    corrector.Kind = TCorrectorKind::TwoPrism;
    // Planner values missing from the setup fall back to the settings' defaults.
    corrector.AngleDeg = setup.Planner.AdcPrismDeg.value_or(kAdcPrism.Default);
    corrector.PositionMm = setup.Planner.AdcPositionMm.value_or(kAdcPosition.Default);
    corrector.LeverDeg = LeverSpin->value();
  } else {
    const TNumericSetting& angle = SettingOf(&TSettings::PrismAngle);
    corrector.Kind = TCorrectorKind::Wedge;
    // The prism angle is stored scaled in the settings; dividing by Scale gives the angle, so 150
    // with a scale of 100 gives 1.5.
    corrector.AngleDeg = static_cast<double>(setup.Settings.PrismAngle) / angle.Scale;
    corrector.PositionMm = setup.Settings.PrismPosition;
  }
  return corrector;
}

void TCaptureCheckWindow::Weigh() {
  CopyButton->setEnabled(FMeasurement.has_value());
  // Clearing FPlainTable as well makes ResultText return empty when there is no measurement.
  if (!FMeasurement) {
    Table->clear();
    FPlainTable.clear();
    Suggestion->setText(Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "キャプチャ (SER、FITS、PNG、TIFF) を開くか、主ウィンドウにドロップしてください。")));
    SkyAltitude->clear();
    return;
  }
  const TCheckSetup setup = FSetup();
  const capture::TMeasurement& m = *FMeasurement;
  const TFrameOffsets frame{m.Offsets.GR.X, m.Offsets.GR.Y, m.Offsets.BG.X, m.Offsets.BG.Y};
  const double pixel = setup.Planner.PixelSizeUm.value_or(kPixelSize.Default);
  const TCorrectorSetting corrector = CorrectorAsSet(setup);
  const std::optional<double> zenith =
      ZenithCheck->isChecked() ? std::optional(ZenithSpin->value()) : std::nullopt;
  // The picture's offsets are set before the prediction, so they are drawn even when the
  // prediction throws.
  Picture->SetOffsets(TDrawnOffsets{m.Offsets, zenith});

  std::vector<check::TRow> rows = check::MeasuredRows(m.Offsets, frame);
  QString words;
  try {
    // The sky's altitude takes precedence; the box's value is used only when the sky gives none.
    const double altitude = AltitudeFromSky(setup).value_or(AltitudeSpin->value());
    const TSettings settings = check::WeighedSettings(setup);
    const check::TWeighing weighing{settings, corrector, pixel,
                                    PredictOffsets(settings, altitude, pixel, corrector)};
    words = zenith ? check::SuggestionAlongZenith(weighing, AlongAcross(frame, *zenith), rows)
                   : check::SuggestionWithoutZenith(weighing, frame, rows);
  } catch (const std::exception& e) {
    words = Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "予測できません: %1")).arg(QString::fromStdString(e.what()));
  }
  // The frame rows come last in the table, after the measured and vertical rows.
  check::AddFrameRows(m, rows);
  const check::TTable table = check::Tabled(rows);
  FPlainTable = table.Plain;
  Table->setText(table.Html);
  Suggestion->setText(words);
}

}  // namespace orvelan
