// Checking a capture: its colour offsets measured (off the window's thread, with a progress bar
// and a cancel button), its mean frame with the three colours' outlines and the offsets drawn
// enlarged, the offsets set beside what the model predicts, and what to change in words. The
// measuring is CaptureJob's, the table's rows and words CaptureCheckRows'.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "capture/Measure.h"
#include "files/Setup.h"
#include "model/CaptureCheck.h"
#include "model/Settings.h"
#include "ui/CaptureJob.h"

namespace orvelan {

// What the check reads of the setup in use: the optics, the wedge and the elevation (the main
// window's settings), the pixel size and the two-prism corrector (the planner's inputs), and
// the planet and the site in use, from which a capture with times has its altitude.
struct TCheckSetup {
  TSettings Settings;
  TPlannerInputs Planner;
  TSetupSky Sky;
  TSetupBands Bands = {};  // the planner's filters and camera: the prediction at their bands
};
using TCheckSetupSource = std::function<TCheckSetup()>;

class TCapturePicture;

class TCaptureCheckWindow : public QDialog {
 public:
  // `setup` is read each time the offsets are weighed, so that the window follows the setup.
  TCaptureCheckWindow(TCheckSetupSource setup, QWidget* parent);
  ~TCaptureCheckWindow() override;
  TCaptureCheckWindow(const TCaptureCheckWindow&) = delete;
  TCaptureCheckWindow& operator=(const TCaptureCheckWindow&) = delete;

  // Starts measuring the capture at `path` (a measurement under way is cancelled first). What
  // was shown stays until the new capture is measured; a file that cannot be measured leaves
  // it and says why.
  void Open(const QString& path);
  bool Measuring() const { return FJob != nullptr; }
  // Stops the measurement under way at once; what was shown before it stays. The window never
  // waits for the worker: one still reading finishes on its own and its result is dropped.
  void Cancel();
  // Where captures are opened (TCaptureOpener): capture::OpenCapture with the name's bytes
  // unless set (the tests hold a reader back with it).
  void SetCaptureOpener(TCaptureOpener opener) { FOpener = std::move(opener); }

  // The numbers as Copy puts them on the clipboard: tab-separated lines, then the suggestion.
  QString ResultText() const;
  QString SuggestionText() const { return Suggestion->text(); }
  // Why the last capture could not be measured, or that it was cancelled; empty otherwise.
  QString StatusText() const { return Status->text(); }
  QString CaptureFile() const { return FFile; }
  // Where the altitude the offsets are weighed at comes from, when the planet, the site and
  // the capture's time give it (the altitude box is then not used), or why they do not; empty
  // without a site in the setup.
  QString SkyAltitudeText() const { return SkyAltitude->text(); }

 protected:
  // Activation: the setup may have changed; a language change: every caption and the table.
  void changeEvent(QEvent* event) override;

 private:
  // The steps of building the window: the boxes of how the capture was taken, the picture and
  // the results with the status line, the layout, and what each control does.
  void MakeInputs();
  void MakeResults();
  void LayOut();
  void Connect();
  void Finished();
  // Lets the measurement under way go: it is told to stop and its result will be dropped.
  void Abandon();
  void Weigh();  // the offsets against the setup and the boxes
  // The corrector during the capture: the planner's two-prism corrector at the lever's box, or
  // the main window's wedge.
  TCorrectorSetting CorrectorAsSet(const TCheckSetup& setup) const;
  void Retranslate();
  // The capture's altitude from the planet and the site at its middle time, shown in
  // SkyAltitude; empty where the altitude box is to be used.
  std::optional<double> AltitudeFromSky(const TCheckSetup& setup);
  // The status line, in the current language.
  void ShowStatus();

  TCheckSetupSource FSetup;
  TCaptureOpener FOpener;
  QPushButton* OpenButton = nullptr;
  QLabel* FileLabel = nullptr;
  QComboBox* CorrectorBox = nullptr;
  QDoubleSpinBox* LeverSpin = nullptr;
  QCheckBox* ZenithCheck = nullptr;
  QDoubleSpinBox* ZenithSpin = nullptr;
  QSpinBox* AltitudeSpin = nullptr;
  QLabel* SkyAltitude = nullptr;
  QFormLayout* Inputs = nullptr;
  TCapturePicture* Picture = nullptr;
  QLabel* Table = nullptr;
  QLabel* Suggestion = nullptr;
  QPushButton* CopyButton = nullptr;
  QLabel* Status = nullptr;
  QProgressBar* Progress = nullptr;
  QPushButton* CancelButton = nullptr;
  QTimer Poll;

  std::shared_ptr<TCaptureJob> FJob;  // the measurement under way
  QString FFile;               // the capture shown
  std::optional<capture::TMeasurement> FMeasurement;
  std::optional<capture::TCaptureInfo> FInfo;  // of the capture shown
  // The status line: its text as marked for translation (empty: none) and the file it names,
  // with the reason a file could not be measured.
  const char* FStatus = nullptr;
  QString FStatusFile, FStatusReason;
  QString FPlainTable;
};

}  // namespace orvelan
