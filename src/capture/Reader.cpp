#include "Reader.h"

#include <fitsio.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <stdexcept>
#include <utility>
#include <vector>

#include "files/AtomicFile.h"
#include "ReaderParts.h"

namespace orvelan::capture {

namespace {

using detail::kMaxFrameBytes;
using detail::kMaxSide;
using detail::SamplesPerPixel;
using detail::TSingleFrameReader;
using detail::WordsFor;

// ---------------------------------------------------------------------------------------------
// SER

// Where the bytes of a SER video come from: memory, or a file read one frame at a time.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual int64_t Size() const = 0;
  // `size` bytes from `offset`, valid until the next call; the range lies inside Size().
  virtual const std::byte* Fetch(int64_t offset, int64_t size) = 0;
};

class TMemorySource final : public TByteSource {
 public:
  explicit TMemorySource(std::span<const std::byte> bytes) : Bytes_(bytes) {}
  int64_t Size() const override { return static_cast<int64_t>(Bytes_.size()); }
  const std::byte* Fetch(int64_t offset, int64_t) override {
    return Bytes_.data() + offset;
  }

 private:
  std::span<const std::byte> Bytes_;
};

class TFileSource final : public TByteSource {
 public:
  explicit TFileSource(std::unique_ptr<QFile> file) : File_(std::move(file)) {}
  int64_t Size() const override { return File_->size(); }
  const std::byte* Fetch(int64_t offset, int64_t size) override {
    // 64-bit words keep 16-bit samples aligned.
    Buffer_.resize(static_cast<std::size_t>((size + 7) / 8));
    auto* into = reinterpret_cast<char*>(Buffer_.data());
    if (!File_->seek(offset) || File_->read(into, size) != size)
      throw TCaptureError("cannot read the file: " + File_->errorString().toStdString());
    return reinterpret_cast<const std::byte*>(into);
  }

 private:
  std::unique_ptr<QFile> File_;
  std::vector<uint64_t> Buffer_;
};

constexpr int64_t kSerHeaderBytes = 178;
constexpr std::string_view kSerSignature = "LUCAM-RECORDER";

int32_t LittleInt32(const std::byte* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | std::to_integer<uint32_t>(p[i]);
  return static_cast<int32_t>(v);
}
int64_t LittleInt64(const std::byte* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | std::to_integer<uint64_t>(p[i]);
  return static_cast<int64_t>(v);
}

// The header's 178 bytes: the signature, LuID, ColorID, LittleEndian, width, height, bits per
// sample, frame count, observer, instrument and telescope (40 bytes each), and the local and
// UTC start times. Frames follow, then optionally one UTC time per frame.
//
// The LittleEndian field is not read. Early writers set it the wrong way round, so the flag of
// a file says nothing reliable; the readers in wide use take samples of more than 8 bits as
// little-endian whatever it says, and so does this one: every 16-bit SER is read little-endian.
class TSerReader final : public TCaptureReader {
 public:
  explicit TSerReader(std::unique_ptr<TByteSource> source) : Source_(std::move(source)) {
    const int64_t size = Source_->Size();
    if (size < kSerHeaderBytes) throw TCaptureError("too short for a SER header");
    const std::byte* h = Source_->Fetch(0, kSerHeaderBytes);
    if (std::memcmp(h, kSerSignature.data(), kSerSignature.size()) != 0)
      throw TCaptureError("not a SER file (no LUCAM-RECORDER signature)");
    const int32_t colorId = LittleInt32(h + 18);
    const int32_t width = LittleInt32(h + 26);
    const int32_t height = LittleInt32(h + 30);
    const int32_t bits = LittleInt32(h + 34);
    const int32_t count = LittleInt32(h + 38);
    const int64_t startUtc = LittleInt64(h + 170);
    switch (colorId) {
      case 0: Info_.Color = TColor::Mono; break;
      case 8: Info_.Color = TColor::Rggb; break;
      case 9: Info_.Color = TColor::Grbg; break;
      case 10: Info_.Color = TColor::Gbrg; break;
      case 11: Info_.Color = TColor::Bggr; break;
      case 100: Info_.Color = TColor::Rgb; break;
      case 101: Info_.Color = TColor::Bgr; break;
      default:
        throw TCaptureError("SER colour code " + std::to_string(colorId) + " is not supported");
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
      throw TCaptureError("SER frame size " + std::to_string(width) + " x " +
                          std::to_string(height) + " is not valid");
    if (bits < 1 || bits > 16)
      throw TCaptureError("SER sample depth of " + std::to_string(bits) + " bits is not valid");
    if (count < 0) throw TCaptureError("SER frame count is negative");
    Info_.Format = TFormat::Ser;
    Info_.Width = width;
    Info_.Height = height;
    Info_.Bits = bits;
    Info_.Sample = bits > 8 ? TSample::U16 : TSample::U8;
    FrameBytes_ = FrameBytes(Info_);
    if (FrameBytes_ > kMaxFrameBytes) throw TCaptureError("SER frames are too large");
    const int64_t whole = (size - kSerHeaderBytes) / FrameBytes_;
    // A count of 0 is a video still being written (the count is set when it is closed): the
    // whole frames present are read, and none announced is missing.
    Info_.Frames = count == 0 ? whole : std::min<int64_t>(whole, count);
    Info_.MissingFrames = count == 0 ? 0 : count - Info_.Frames;
    const int64_t trailer = kSerHeaderBytes + FrameBytes_ * count;
    if (count > 0 && Info_.MissingFrames == 0) ReadTrailer(trailer, count);
    // Without frame times, the header's UTC start time stands for the whole capture.
    if (!Info_.FirstTime && IsPlausibleTime(startUtc)) Info_.FirstTime = Info_.LastTime = startUtc;
  }

  std::optional<TFrame> Next() override {
    if (Next_ >= Info_.Frames) return std::nullopt;
    TFrame frame;
    frame.Index = Next_;
    frame.Data = Source_->Fetch(kSerHeaderBytes + Next_ * FrameBytes_, FrameBytes_);
    ++Next_;
    return frame;
  }

 private:
  // The trailer of `count` frame times from `start`, taken only where it starts after all the
  // frames the file holds (a header counting fewer frames than written would otherwise read
  // pixels as times) and only when every time is plausible and none runs backward.
  void ReadTrailer(int64_t start, int64_t count) {
    const int64_t rest = Source_->Size() - start;
    if (rest < 8 * count || rest - 8 * count >= FrameBytes_) return;
    constexpr int64_t kChunk = 8192;
    TTicks previous = 0;
    std::optional<TTicks> first;
    for (int64_t done = 0; done < count; done += kChunk) {
      const int64_t n = std::min(kChunk, count - done);
      const std::byte* p = Source_->Fetch(start + 8 * done, 8 * n);
      for (int64_t i = 0; i < n; ++i) {
        const TTicks t = LittleInt64(p + 8 * i);
        if (!IsPlausibleTime(t) || (first && t < previous)) return;
        if (!first) first = t;
        previous = t;
      }
    }
    Info_.FirstTime = first;
    Info_.LastTime = previous;
  }

  std::unique_ptr<TByteSource> Source_;
  int64_t FrameBytes_ = 0;
  int64_t Next_ = 0;
};

// ---------------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------------
// FITS

std::string FitsMessage(int status) {
  std::array<char, FLEN_STATUS> text{};
  fits_get_errstatus(status, text.data());
  return text.data();
}

// The pattern named by BAYERPAT, moved by the pattern's offsets XBAYROFF and YBAYROFF (an odd
// offset swaps the cell's columns or rows).
std::optional<TColor> BayerPattern(std::string name, long xOffset, long yOffset) {
  if (name.size() != 4) return std::nullopt;
  if (xOffset % 2 != 0) {
    std::swap(name[0], name[1]);
    std::swap(name[2], name[3]);
  }
  if (yOffset % 2 != 0) {
    std::swap(name[0], name[2]);
    std::swap(name[1], name[3]);
  }
  for (TColor c : {TColor::Rggb, TColor::Grbg, TColor::Gbrg, TColor::Bggr})
    if (ColorName(c) == name) return c;
  return std::nullopt;
}

class TFitsFile {
 public:
  explicit TFitsFile(const std::string& path) {
    int status = 0;
    // The disk-file opener takes the name as it is (no extended file-name syntax).
    if (fits_open_diskfile(&File_, path.c_str(), READONLY, &status) != 0)
      throw TCaptureError("not a readable FITS file: " + FitsMessage(status));
  }
  ~TFitsFile() {
    int status = 0;
    fits_close_file(File_, &status);
  }
  TFitsFile(const TFitsFile&) = delete;
  TFitsFile& operator=(const TFitsFile&) = delete;
  fitsfile* operator*() const { return File_; }

  // A keyword's text, empty when the header lacks it.
  std::string Text(const char* key) const {
    std::array<char, FLEN_VALUE> value{};
    int status = 0;
    if (fits_read_key(File_, TSTRING, key, value.data(), nullptr, &status) != 0) return {};
    std::string s = value.data();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::optional<double> Number(const char* key) const {
    double value = 0;
    int status = 0;
    if (fits_read_key(File_, TDOUBLE, key, &value, nullptr, &status) != 0) return std::nullopt;
    return value;
  }

 private:
  fitsfile* File_ = nullptr;
};

// The colour layout of a FITS image of `naxis` axes, the third `planes` long: one frame (mono,
// or a colour-filter mosaic named by BAYERPAT and its offsets) or a cube of three planes.
TColor FitsColor(const TFitsFile& file, int naxis, long planes) {
  if (naxis == 3 && planes == 3) return TColor::Planes;
  if (naxis != 2)
    throw TCaptureError("the FITS image is neither one frame nor a cube of three planes");
  const std::string pattern = file.Text("BAYERPAT");
  if (pattern.empty()) return TColor::Mono;
  const std::optional<TColor> c =
      BayerPattern(pattern, static_cast<long>(file.Number("XBAYROFF").value_or(0)),
                   static_cast<long>(file.Number("YBAYROFF").value_or(0)));
  if (!c) throw TCaptureError("FITS Bayer pattern '" + pattern + "' is not supported");
  return *c;
}

// How the samples are read: 8 bits as they are; 16 bits as unsigned when BZERO makes them so;
// everything else scaled to floats by cfitsio. The cfitsio type code and the sample kind.
std::pair<int, TSample> FitsSampleType(const TFitsFile& file, int bitpix) {
  const double zero = file.Number("BZERO").value_or(0);
  const double scale = file.Number("BSCALE").value_or(1);
  if (bitpix == BYTE_IMG && zero == 0 && scale == 1) return {TBYTE, TSample::U8};
  if (bitpix == SHORT_IMG && zero == 32768 && scale == 1) return {TUSHORT, TSample::U16};
  return {TFLOAT, TSample::F32};
}

// The image's declared size held against the file's before anything is allocated: a header
// declaring more than the file holds is refused with both sizes.
void CheckFitsDataSize(const TFitsFile& file, const std::string& path, const TCaptureInfo& info,
                       int bitpix) {
  LONGLONG headStart = 0;
  LONGLONG dataStart = 0;
  LONGLONG dataEnd = 0;
  int status = 0;
  if (fits_get_hduaddrll(*file, &headStart, &dataStart, &dataEnd, &status) != 0)
    throw TCaptureError("cannot read the FITS header: " + FitsMessage(status));
  std::error_code error;
  const auto size = static_cast<int64_t>(std::filesystem::file_size(path, error));
  if (error) throw TCaptureError("cannot read the FITS file: " + error.message());
  const int planes = SamplesPerPixel(info.Color);
  const int64_t needed = int64_t{info.Width} * info.Height * planes * (std::abs(bitpix) / 8);
  const int64_t held = std::max<int64_t>(0, size - dataStart);
  if (needed > held)
    throw TCaptureError("the FITS image of " + std::to_string(info.Width) + " x " +
                        std::to_string(info.Height) +
                        (planes > 1 ? " x " + std::to_string(planes) : std::string()) +
                        " samples needs " + std::to_string(needed) + " bytes; the file holds " +
                        std::to_string(held) + " after its header");
}

std::unique_ptr<TCaptureReader> OpenFits(const std::string& path) {
  const TFitsFile file(path);
  int status = 0;
  int bitpix = 0;
  int naxis = 0;
  std::array<long, 3> axes{1, 1, 1};
  if (fits_get_img_param(*file, 3, &bitpix, &naxis, axes.data(), &status) != 0)
    throw TCaptureError("no image in the FITS file: " + FitsMessage(status));
  TCaptureInfo info;
  info.Format = TFormat::Fits;
  info.Color = FitsColor(file, naxis, axes[2]);
  if (axes[0] <= 0 || axes[1] <= 0 || axes[0] > kMaxSide || axes[1] > kMaxSide)
    throw TCaptureError("FITS image size is not valid");
  info.Width = static_cast<int>(axes[0]);
  info.Height = static_cast<int>(axes[1]);
  info.Bits = bitpix;
  const auto [type, sample] = FitsSampleType(file, bitpix);
  info.Sample = sample;
  // The first stored row is the bottom one unless the header says otherwise.
  info.BottomUp = file.Text("ROWORDER") != "TOP-DOWN";
  if (const std::string date = file.Text("DATE-OBS"); !date.empty()) {
    // A time that is no date, or none the sky is computed for, is taken as no time: the
    // offsets are measured all the same.
    const std::optional<TTicks> time = ParseIsoUtc(date);
    if (time && IsPlausibleTime(*time)) info.FirstTime = info.LastTime = time;
  }
  const int64_t bytes = FrameBytes(info);
  if (bytes > kMaxFrameBytes) throw TCaptureError("the FITS image is too large");
  CheckFitsDataSize(file, path, info, bitpix);
  std::vector<uint64_t> data = WordsFor(bytes);
  const auto samples = static_cast<LONGLONG>(info.Width) * info.Height * SamplesPerPixel(info.Color);
  int anyNull = 0;
  info.Frames = 1;
  if (fits_read_img(*file, type, 1, samples, nullptr, data.data(), &anyNull, &status) != 0) {
    // A file cut short has no whole frame; anything else is a fault of the file.
    if (status != END_OF_FILE) throw TCaptureError("cannot read the FITS image: " + FitsMessage(status));
    info.Frames = 0;
    info.MissingFrames = 1;
  }
  return std::make_unique<TSingleFrameReader>(info, std::move(data));
}

}  // namespace

int64_t FrameBytes(const TCaptureInfo& info) {
  return int64_t{info.Width} * info.Height * SamplesPerPixel(info.Color) *
         static_cast<int64_t>(SampleBytes(info.Sample));
}

std::unique_ptr<TCaptureReader> OpenCapture(const std::string& path) {
  // Only a regular file is read: a FIFO is refused at once rather than waited on, as is a
  // device or a folder.
  std::unique_ptr<QFile> file;
  try {
    file = OpenRegularFile(QByteArray::fromStdString(path));
  } catch (const std::runtime_error& e) {
    throw TCaptureError(std::string("cannot open: ") + e.what());
  }
  const QByteArray start = file->peek(16);
  if (start.startsWith(QByteArray(kSerSignature.data(), kSerSignature.size())))
    return std::make_unique<TSerReader>(std::make_unique<TFileSource>(std::move(file)));
  if (start.startsWith("SIMPLE  =")) {
    file.reset();
    return OpenFits(path);
  }
  return detail::OpenImage(*file);
}

std::unique_ptr<TCaptureReader> OpenSerBytes(std::span<const std::byte> bytes) {
  return std::make_unique<TSerReader>(std::make_unique<TMemorySource>(bytes));
}

}  // namespace orvelan::capture
