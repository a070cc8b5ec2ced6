// PNG and TIFF frames through Qt's image readers, held to the frame limit of every format, with
// what Qt and the image libraries say folded into one error line of our own.
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <unistd.h>

#include "ReaderParts.h"

namespace orvelan::capture::detail {

namespace {

// Standard error diverted to a temporary file while an image is read: libpng reports its errors
// there itself, past Qt. What it caught is handed back.
class TStderrCatch {
 public:
  TStderrCatch() : File_(std::tmpfile()) {
    if (File_ == nullptr) return;
    std::fflush(stderr);
    Saved_ = dup(STDERR_FILENO);
    if (Saved_ >= 0) dup2(fileno(File_), STDERR_FILENO);
  }
  ~TStderrCatch() {
    const std::string rest = Release();
    if (!rest.empty()) std::fputs(rest.c_str(), stderr);  // nothing read: nothing lost
    if (File_ != nullptr) std::fclose(File_);
  }
  TStderrCatch(const TStderrCatch&) = delete;
  TStderrCatch& operator=(const TStderrCatch&) = delete;

  // What reached standard error so far; standard error is back in place afterwards.
  std::string Release() {
    if (Saved_ < 0) return {};
    std::fflush(stderr);
    dup2(Saved_, STDERR_FILENO);
    close(Saved_);
    Saved_ = -1;
    std::string text;
    std::rewind(File_);
    for (int c = std::fgetc(File_); c != EOF; c = std::fgetc(File_)) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* File_;
  int Saved_ = -1;
};

// One image read at a time, within the frame limit of every format. Qt's image readers and the
// libraries under them (libpng, libtiff) speak through Qt's message handler: while this thread
// reads, their messages are kept for our own error line; other threads' messages pass on.
class TImageReadScope {
 public:
  TImageReadScope() : Lock_(Mutex_), Limit_(QImageReader::allocationLimit()) {
    // A decoded image takes at most 4 bytes for every 3 samples of the frame (RGB as RGB32,
    // 16-bit RGB as RGBX64); frames are held to kMaxFrameBytes before decoding.
    QImageReader::setAllocationLimit(static_cast<int>(kMaxFrameBytes / 3 * 4 >> 20));
    Kept_ = &Messages_;
    Thread_ = QThread::currentThreadId();
    Previous_ = qInstallMessageHandler(&Keep);
  }
  ~TImageReadScope() {
    qInstallMessageHandler(Previous_.load());
    Thread_ = nullptr;
    Kept_ = nullptr;
    QImageReader::setAllocationLimit(Limit_);
  }
  TImageReadScope(const TImageReadScope&) = delete;
  TImageReadScope& operator=(const TImageReadScope&) = delete;

  // An error line: `what`, then what the libraries said, if anything.
  [[noreturn]] void Fail(const std::string& what) {
    std::string text = what;
    for (const QString& line : QString::fromLocal8Bit(Stderr_.Release()).split(u'\n'))
      if (!line.trimmed().isEmpty()) Messages_.append(line);
    if (!Messages_.isEmpty())
      text += " (" + Messages_.join(QStringLiteral("; ")).simplified().toStdString() + ")";
    throw TCaptureError(text);
  }

 private:
  static void Keep(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (QThread::currentThreadId() == Thread_.load() && Kept_ != nullptr)
      Kept_->append(text);
    else
      Previous_.load()(type, context, text);
  }

  static inline std::mutex Mutex_;
  static inline std::atomic<QtMessageHandler> Previous_ = nullptr;
  static inline std::atomic<Qt::HANDLE> Thread_ = nullptr;
  static inline QStringList* Kept_ = nullptr;  // touched by the reading thread only
  std::lock_guard<std::mutex> Lock_;
  int Limit_;
  QStringList Messages_;
  TStderrCatch Stderr_;
};

// The image at `path`, its format and size checked before it is decoded.
QImage ReadImage(QIODevice& file, TCaptureInfo& info) {
  TImageReadScope scope;
  QImageReader reader(&file);
  const QByteArray format = reader.format().toLower();
  if (format == "png") {
    info.Format = TFormat::Png;
  } else if (format == "tif" || format == "tiff") {
    info.Format = TFormat::Tiff;
  } else {
    throw TCaptureError("not a SER, FITS, PNG or TIFF capture");
  }
  const QSize size = reader.size();
  if (!size.isValid()) scope.Fail("cannot read the image: " + reader.errorString().toStdString());
  // Held as three colours until it shows itself grey: the largest frame it can make.
  const QImage::Format decoded = reader.imageFormat();
  const int64_t sampleBytes =
      decoded == QImage::Format_Grayscale16 || QImage::toPixelFormat(decoded).bitsPerPixel() > 32
          ? 2 : 1;
  if (size.width() > kMaxSide || size.height() > kMaxSide ||
      int64_t{size.width()} * size.height() * 3 * sampleBytes > kMaxFrameBytes)
    scope.Fail("the image of " + std::to_string(size.width()) + " x " +
               std::to_string(size.height()) + " pixels is too large");
  QImage image = reader.read();
  if (image.isNull())
    scope.Fail("cannot read the image: " + reader.errorString().toStdString());
  return image;
}

}  // namespace

std::unique_ptr<TCaptureReader> OpenImage(QIODevice& file) {
  TCaptureInfo info;
  const QImage image = ReadImage(file, info);
  info.Width = image.width();
  info.Height = image.height();
  info.Frames = 1;
  const bool deep = image.depth() > 32 || image.format() == QImage::Format_Grayscale16;
  info.Bits = deep ? 16 : 8;
  info.Sample = deep ? TSample::U16 : TSample::U8;
  info.Color = image.allGray() ? TColor::Mono : TColor::Rgb;
  std::vector<uint64_t> data = WordsFor(FrameBytes(info));
  const auto w = static_cast<std::size_t>(info.Width);
  if (info.Color == TColor::Mono) {
    const QImage gray = image.convertToFormat(deep ? QImage::Format_Grayscale16
                                                   : QImage::Format_Grayscale8);
    const std::size_t rowBytes = w * SampleBytes(info.Sample);
    for (int y = 0; y < info.Height; ++y)
      std::memcpy(reinterpret_cast<char*>(data.data()) + rowBytes * y, gray.constScanLine(y),
                  rowBytes);
  } else if (deep) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGBX64);
    auto* out = reinterpret_cast<uint16_t*>(data.data());
    for (int y = 0; y < info.Height; ++y) {
      const auto* in = reinterpret_cast<const uint16_t*>(rgb.constScanLine(y));
      for (std::size_t x = 0; x < w; ++x)
        for (std::size_t c = 0; c < 3; ++c) *out++ = in[4 * x + c];
    }
  } else {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < info.Height; ++y)
      std::memcpy(reinterpret_cast<char*>(data.data()) + 3 * w * y, rgb.constScanLine(y), 3 * w);
  }
  return std::make_unique<TSingleFrameReader>(info, std::move(data));
}

}  // namespace orvelan::capture::detail
