#include "ui/CaptureJob.h"

#include <QFile>

#include <exception>

namespace orvelan {

namespace {

// Reads the frames of another reader and adds each to a mean frame as it passes.
class TMeanKeepingReader : public capture::TCaptureReader {
 public:
  TMeanKeepingReader(capture::TCaptureReader& source, capture::TMeanFrame& mean)
      : FSource(source), FMean(mean) {
    Info_ = source.Info();
  }
  std::optional<capture::TFrame> Next() override {
    std::optional<capture::TFrame> frame = FSource.Next();
    if (frame) FMean.Add(Info_, *frame);
    return frame;
  }

 private:
  capture::TCaptureReader& FSource;
  capture::TMeanFrame& FMean;
};

// The worker's whole work: the capture read once, its offsets and its mean frame into `job`.
void Measure(TCaptureJob& job, const TCaptureOpener& opener) {
  try {
    const std::unique_ptr<capture::TCaptureReader> reader =
        opener(QFile::encodeName(job.Path).toStdString());
    job.Total = reader->Info().Frames;
    job.Info = reader->Info();
    capture::TMeanFrame mean;
    TMeanKeepingReader keeping(*reader, mean);
    const capture::TMeasurement m =
        capture::MeasureCapture(keeping, capture::TMethod::Outline, [&job](int64_t read) {
          job.Read = read;
          return !job.Stop;
        });
    if (job.Stop) return;
    job.Measurement = m;
    job.Picture = mean.Picture();
    job.Disc = mean.Disc();
  } catch (const std::exception& e) {
    job.Error = QString::fromStdString(e.what());
  }
}

}  // namespace

std::shared_ptr<TCaptureJob> NewCaptureJob(const QString& path, const TCaptureOpener& opener) {
  auto job = std::make_shared<TCaptureJob>();
  job->Path = path;
  const TCaptureOpener open =
      opener ? opener : [](const std::string& name) { return capture::OpenCapture(name); };
  job->Thread = QThread::create([job, open] { Measure(*job, open); });
  // No parent: the thread outlives a window closed while it reads, and deletes itself.
  QObject::connect(job->Thread, &QThread::finished, job->Thread, &QObject::deleteLater);
  return job;
}

}  // namespace orvelan
