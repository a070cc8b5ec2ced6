// A capture measured off the window's thread: the worker reads it once, measuring its colour
// offsets and keeping its mean frame, while the window polls how far it has read and may tell
// it to stop.
#pragma once

#include <QImage>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "capture/Measure.h"
#include "capture/Reader.h"

namespace orvelan {

// Where captures are opened: capture::OpenCapture with the name's bytes unless another is given
// (the tests hold a reader back with one).
using TCaptureOpener = std::function<std::unique_ptr<capture::TCaptureReader>(const std::string&)>;

// A measurement under way: the worker thread writes the result, the window reads it once the
// thread has finished. The worker holds the job itself, so a job the window has let go of
// lives until its worker ends; the thread then deletes itself.
struct TCaptureJob {
  QString Path;
  std::atomic<bool> Stop{false};
  std::atomic<int64_t> Total{0};
  std::atomic<int64_t> Read{0};
  QThread* Thread = nullptr;
  std::optional<capture::TMeasurement> Measurement;
  QImage Picture;
  std::optional<capture::TMeanFrame::TDisc> Disc;
  std::optional<capture::TCaptureInfo> Info;
  QString Error;  // why the capture could not be measured
};

// The job of measuring the capture at `path`, opened by `opener` (OpenCapture when empty), with
// its thread made but not started; the thread deletes itself once it has finished. A job told
// to stop leaves no measurement.
std::shared_ptr<TCaptureJob> NewCaptureJob(const QString& path, const TCaptureOpener& opener);

}  // namespace orvelan
