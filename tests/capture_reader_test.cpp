// Reading captures: every format and layout gives back the samples written, bad and cut files
// are refused or read as far as they go.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include "capture/Reader.h"
#include "capture/Synthetic.h"

namespace orvelan::capture {
namespace {

using testing::TFitsOptions;
using testing::TPicture;
using testing::TScene;
using testing::TSerOptions;

// A small picture: the reading is about layout, not about the planet.
const std::vector<TPicture>& Pictures() {
  static const std::vector<TPicture> pictures = [] {
    TScene s;
    s.Width = 37;  // odd sides: a half Bayer cell at the right and bottom edges
    s.Height = 23;
    s.CenterX = 18;
    s.CenterY = 11;
    s.Radius = 8;
    s.Frames = 3;
    return testing::Render(s);
  }();
  return pictures;
}

// The samples of a frame as the reader hands them out, widened to 16 bits.
std::vector<uint16_t> Samples(const TCaptureInfo& info, const TFrame& frame) {
  const auto n = static_cast<std::size_t>(FrameBytes(info) / static_cast<int64_t>(SampleBytes(info.Sample)));
  std::vector<uint16_t> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (info.Sample == TSample::U8) {
      out[i] = std::to_integer<uint16_t>(frame.Data[i]);
    } else if (info.Sample == TSample::U16) {
      std::memcpy(&out[i], frame.Data + 2 * i, 2);
    } else {
      float v = 0;
      std::memcpy(&v, frame.Data + 4 * i, 4);
      out[i] = static_cast<uint16_t>(v);
    }
  }
  return out;
}

struct TFormatCase {
  std::string File;
  TFormat Format;
  TColor Color;
  int Bits;       // SER bits, FITS BITPIX, image bits
  bool TopDown;   // FITS only
  TSample Sample;
};

class ReadsFormat : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(ReadsFormat, GivesBackTheStoredSamples) {
  const TFormatCase& c = GetParam();
  QTemporaryDir dir;
  const std::string path = dir.filePath(QString::fromStdString(c.File)).toStdString();
  const auto& pictures = Pictures();
  int frames = 1;
  bool bottomUp = false;
  if (c.Format == TFormat::Ser) {
    testing::WriteFile(path, testing::SerBytes(pictures, TSerOptions{c.Color, c.Bits, {}, 0}));
    frames = static_cast<int>(pictures.size());
  } else if (c.Format == TFormat::Fits) {
    testing::WriteFits(path, pictures[0], TFitsOptions{.Color = c.Color,
                                                   .Bitpix = c.Bits,
                                                   .TopDown = c.TopDown,
                                                   .DateObs = "2024-03-05T21:14:07.25"});
    bottomUp = !c.TopDown;
  } else {
    testing::WriteImage(path, pictures[0], c.Bits);
  }
  const auto reader = OpenCapture(path);
  const TCaptureInfo& info = reader->Info();
  EXPECT_EQ(info.Format, c.Format);
  EXPECT_EQ(info.Color, c.Color);
  EXPECT_EQ(info.Width, 37);
  EXPECT_EQ(info.Height, 23);
  EXPECT_EQ(info.Sample, c.Sample);
  EXPECT_EQ(info.BottomUp, bottomUp);
  EXPECT_EQ(info.Frames, frames);
  EXPECT_EQ(info.MissingFrames, 0);
  if (c.Format == TFormat::Fits) {
    ASSERT_TRUE(info.FirstTime);
    EXPECT_EQ(FormatTicksUtc(*info.FirstTime), "2024-03-05T21:14:07.250Z");
  }
  const int storedBits = c.Format == TFormat::Fits ? (c.Bits == 8 ? 8 : 16) : c.Bits;
  for (int f = 0; f < frames; ++f) {
    const std::optional<TFrame> frame = reader->Next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Index, f);
    EXPECT_EQ(Samples(info, *frame), testing::Stored(pictures[f], c.Color, bottomUp, storedBits))
        << "frame " << f;
  }
  EXPECT_FALSE(reader->Next());
}

INSTANTIATE_TEST_SUITE_P(
    Captures, ReadsFormat,
    ::testing::Values(
        TFormatCase{"rggb8.ser", TFormat::Ser, TColor::Rggb, 8, false, TSample::U8},
        TFormatCase{"gbrg12.ser", TFormat::Ser, TColor::Gbrg, 12, false, TSample::U16},
        TFormatCase{"rgb16.ser", TFormat::Ser, TColor::Rgb, 16, false, TSample::U16},
        TFormatCase{"bgr8.ser", TFormat::Ser, TColor::Bgr, 8, false, TSample::U8},
        TFormatCase{"mono8.ser", TFormat::Ser, TColor::Mono, 8, false, TSample::U8},
        TFormatCase{"grbg8.fits", TFormat::Fits, TColor::Grbg, 8, false, TSample::U8},
        TFormatCase{"bggr16.fits", TFormat::Fits, TColor::Bggr, 16, true, TSample::U16},
        TFormatCase{"cube32.fits", TFormat::Fits, TColor::Planes, 32, false, TSample::F32},
        TFormatCase{"cubefloat.fit", TFormat::Fits, TColor::Planes, -32, true, TSample::F32},
        TFormatCase{"rgb8.png", TFormat::Png, TColor::Rgb, 8, false, TSample::U8},
        TFormatCase{"rgb16.png", TFormat::Png, TColor::Rgb, 16, false, TSample::U16},
        TFormatCase{"rgb8.tif", TFormat::Tiff, TColor::Rgb, 8, false, TSample::U8},
        TFormatCase{"rgb16.tiff", TFormat::Tiff, TColor::Rgb, 16, false, TSample::U16}),
    [](const ::testing::TestParamInfo<TFormatCase>& info) {
      std::string name = info.param.File;
      std::replace(name.begin(), name.end(), '.', '_');
      return name;
    });

TEST(SerTimes, FromTheTrailerOrTheHeader) {
  const TTicks t0 = 638452000000000000;  // 2024-03-05 01:46:40 UTC (date -d @1709603200)
  const auto& pictures = Pictures();
  {
    const auto bytes = testing::SerBytes(pictures, TSerOptions{TColor::Rggb, 8, {t0, t0 + 10000, t0 + 20000}, 0});
    const auto reader = OpenSerBytes(bytes);
    EXPECT_EQ(reader->Info().FirstTime, t0);
    EXPECT_EQ(reader->Info().LastTime, t0 + 20000);
  }
  {
    // The trailer cut short: the header's start time stands for the capture.
    const auto bytes = testing::SerBytes(pictures, TSerOptions{TColor::Rggb, 8, {t0, t0 + 10000, t0 + 20000}, 4});
    const auto reader = OpenSerBytes(bytes);
    EXPECT_EQ(reader->Info().FirstTime, t0);
    EXPECT_EQ(reader->Info().LastTime, t0);
    EXPECT_EQ(reader->Info().Frames, 3);
  }
  EXPECT_EQ(FormatTicksUtc(t0 + 5'000), "2024-03-05T01:46:40.001Z");
  EXPECT_EQ(ParseIsoUtc("2024-03-05T01:46:40Z"), t0);
  EXPECT_EQ(ParseIsoUtc("2024-03-05"), t0 - (1 * 3600 + 46 * 60 + 40) * TTicks{10'000'000});
  EXPECT_FALSE(ParseIsoUtc("yesterday"));
}

// A trailer is taken only after all the frames the file holds, and only with plausible times in
// order; otherwise the header's start time, when plausible, or no time.
TEST(SerTimes, OnlyATrailerAfterAllFramesWithPlausibleTimes) {
  const TTicks t0 = 638452000000000000;  // 2024-03-05 01:46:40 UTC
  struct TCase {
    const char* Name;
    std::vector<TTicks> Times;  // the trailer; the header's start time is its first
    int32_t Count;              // the header's frame count
    std::optional<TTicks> First, Last;
  };
  const std::vector<TCase> cases{
      {"header counts one of three frames", {t0, t0 + 10000, t0 + 20000}, 1, t0, t0},
      {"a time running backward", {t0, t0 + 20000, t0 + 10000}, 3, t0, t0},
      {"times before 1900", {1000, 2000, 3000}, 3, std::nullopt, std::nullopt},
      {"times after 2100", {t0 * 2, t0 * 2 + 1, t0 * 2 + 2}, 3, std::nullopt, std::nullopt},
  };
  for (const TCase& c : cases) {
    auto bytes = testing::SerBytes(Pictures(), TSerOptions{TColor::Rggb, 8, c.Times, 0});
    std::memcpy(bytes.data() + 38, &c.Count, 4);
    const auto reader = OpenSerBytes(bytes);
    EXPECT_EQ(reader->Info().FirstTime, c.First) << c.Name;
    EXPECT_EQ(reader->Info().LastTime, c.Last) << c.Name;
  }
}

// DATE-OBS: an offset applied, a leap second read as the next second (POSIX time has none),
// and a time that is no date or out of 1900 ... 2100 taken as none, the frame still measured.
TEST(FitsTimes, OffsetsLeapSecondsAndImplausibleTimes) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"2024-03-05T10:46:40+09:00", "2024-03-05T01:46:40.000Z"},
      {"2024-03-05T01:46:40.5-03:30", "2024-03-05T05:16:40.500Z"},
      {"2016-12-31T23:59:60.25", "2017-01-01T00:00:00.250Z"},
      {"2016-12-31T23:59:60Z", "2017-01-01T00:00:00.000Z"},
      {"1850-06-01T00:00:00", std::nullopt},
      {"29228-01-01T00:00:00", std::nullopt},
      {"yesterday", std::nullopt},
  };
  QTemporaryDir dir;
  const std::string path = dir.filePath("t.fits").toStdString();
  for (const auto& [dateObs, expected] : cases) {
    testing::WriteFits(path, Pictures()[0], TFitsOptions{.Bitpix = 16, .DateObs = dateObs});
    try {
      const auto reader = OpenCapture(path);
      const auto& info = reader->Info();
      EXPECT_EQ(info.FirstTime ? std::optional(FormatTicksUtc(*info.FirstTime)) : std::nullopt,
                expected)
          << dateObs;
      EXPECT_EQ(info.LastTime, info.FirstTime) << dateObs;
      EXPECT_EQ(info.Frames, 1) << dateObs;
    } catch (const TCaptureError& e) {
      ADD_FAILURE() << dateObs << " refused: " << e.what();
    }
  }
}

// A video that ends inside a frame gives its whole frames and counts the rest as missing.
TEST(SerCut, GivesTheWholeFramesAndCountsTheMissing) {
  const auto& pictures = Pictures();
  const int64_t frameBytes = 37 * 23 * 2;
  for (const auto& [cut, whole] : std::vector<std::pair<int64_t, int>>{
           {1, 2}, {frameBytes, 2}, {frameBytes + 1, 1}, {3 * frameBytes, 0}}) {
    const auto bytes = testing::SerBytes(pictures, TSerOptions{TColor::Bggr, 16, {}, cut});
    const auto reader = OpenSerBytes(bytes);
    EXPECT_EQ(reader->Info().Frames, whole) << cut;
    EXPECT_EQ(reader->Info().MissingFrames, 3 - whole) << cut;
    int read = 0;
    while (reader->Next()) ++read;
    EXPECT_EQ(read, whole);
  }
}

// A video still being written has a frame count of 0 in its header: the whole frames present
// are read, the one being written left out, and none counted missing (none was announced).
TEST(SerBeingWritten, CountOfZeroGivesTheWholeFramesPresent) {
  const int64_t frameBytes = 37 * 23;
  const int32_t zero = 0;
  for (const auto& [cut, whole] : std::vector<std::pair<int64_t, int>>{
           {0, 3}, {1, 2}, {2 * frameBytes, 1}, {3 * frameBytes, 0}}) {
    auto bytes = testing::SerBytes(Pictures(), TSerOptions{TColor::Rggb, 8, {}, cut});
    std::memcpy(bytes.data() + 38, &zero, 4);
    const auto reader = OpenSerBytes(bytes);
    EXPECT_EQ(reader->Info().Frames, whole) << cut;
    EXPECT_EQ(reader->Info().MissingFrames, 0) << cut;
    int read = 0;
    while (const auto frame = reader->Next()) {
      const auto samples = Samples(reader->Info(), *frame);
      EXPECT_EQ(samples, testing::Stored(Pictures()[static_cast<std::size_t>(read)], TColor::Rggb,
                                         false, 8))
          << cut << " frame " << read;
      ++read;
    }
    EXPECT_EQ(read, whole) << cut;
  }
}

// Bad files: one clear sentence each, never a crash or a hang.
TEST(BadFiles, AreRefusedWithAReason) {
  QTemporaryDir dir;
  const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
  const auto serWith = [&](int offset, int32_t value) {
    auto bytes = testing::SerBytes({Pictures()[0]}, TSerOptions{});
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  const auto text = [](std::string_view s) {
    std::vector<std::byte> b(s.size());
    std::memcpy(b.data(), s.data(), s.size());
    return b;
  };
  auto fitsCut = text("SIMPLE  =                    T");
  fitsCut.resize(2880, std::byte{' '});
  // A file of two blocks, a header declaring 16000 x 11000 x 3 floats (2 GB) and one block of
  // data: refused from the sizes alone, before anything that large is allocated.
  std::string hugeHeader;
  for (const char* card : {"SIMPLE  =                    T", "BITPIX  =                  -32",
                           "NAXIS   =                    3", "NAXIS1  =                16000",
                           "NAXIS2  =                11000", "NAXIS3  =                    3",
                           "END"})
    hugeHeader += std::string(card).append(80 - std::strlen(card), ' ');
  hugeHeader.resize(5760, ' ');
  const std::vector<std::pair<std::vector<std::byte>, std::string>> cases{
      {{}, "not a SER, FITS, PNG or TIFF"},
      {text("hello, this is no picture"), "not a SER, FITS, PNG or TIFF"},
      {text("LUCAM-RECORDER"), "too short for a SER header"},
      {serWith(18, 7), "SER colour code 7"},
      {serWith(26, 0), "frame size"},
      {serWith(30, 1 << 30), "frame size"},
      {serWith(34, 17), "sample depth"},
      {serWith(38, -2), "frame count"},
      {fitsCut, "FITS"},
      {text(hugeHeader), "FITS image of 16000 x 11000 x 3 samples needs 2112000000 bytes; the "
                         "file holds 2880 after its header"},
      {text(std::string("\x89PNG\r\n\x1a\n", 8) + "broken"), "cannot read the image"},
  };
  int i = 0;
  // Our own sentence is the only word on a bad file: nothing of the libraries' reaches stderr.
  ::testing::internal::CaptureStderr();
  for (const auto& [bytes, reason] : cases) {
    const std::string file = path(("bad" + std::to_string(i++)).c_str());
    testing::WriteFile(file, bytes);
    try {
      const auto reader = OpenCapture(file);
      while (reader->Next()) {
      }
      ADD_FAILURE() << "accepted case " << i - 1;
    } catch (const TCaptureError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos)
          << "case " << i - 1 << ": " << e.what();
    }
  }
  EXPECT_THROW(OpenCapture(path("missing.ser")), TCaptureError);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The CRC-32 of PNG chunks, to patch a header.
uint32_t Crc32(const char* data, std::size_t size) {
  uint32_t crc = 0xffffffffU;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<unsigned char>(data[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
  }
  return ~crc;
}

// Large 16-bit images are read like any other frame below the one size limit of every format,
// and an image declared beyond it is refused in one sentence of our own; nothing of Qt's or the
// image libraries' reaches standard error.
TEST(LargeImages, OneLimitForEveryFormatAndNoLibraryMessages) {
  QTemporaryDir dir;
  QImage big(5000, 4000, QImage::Format_RGBX64);
  big.fill(QColor(200, 120, 40));
  for (const char* name : {"big16.png", "big16.tif"}) {
    const QString file = dir.filePath(QString::fromLatin1(name));
    ASSERT_TRUE(big.save(file)) << name;
    ::testing::internal::CaptureStderr();
    try {
      const auto reader = OpenCapture(file.toStdString());
      EXPECT_EQ(reader->Info().Width, 5000) << name;
      EXPECT_EQ(reader->Info().Height, 4000) << name;
      EXPECT_EQ(reader->Info().Sample, TSample::U16) << name;
      EXPECT_TRUE(reader->Next()) << name;
    } catch (const TCaptureError& e) {
      ADD_FAILURE() << name << " refused: " << e.what();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
    QFile::remove(file);
  }
  // A 16-bit PNG whose header declares 40000 x 40000 pixels (9.6 GB as a frame).
  const QString small = dir.filePath("small.png");
  ASSERT_TRUE(big.copy(0, 0, 8, 8).save(small));
  QFile in(small);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray png = in.readAll();
  const uint32_t side = qToBigEndian<uint32_t>(40000);
  std::memcpy(png.data() + 16, &side, 4);
  std::memcpy(png.data() + 20, &side, 4);
  const uint32_t crc = qToBigEndian(Crc32(png.constData() + 12, 17));
  std::memcpy(png.data() + 29, &crc, 4);
  const std::string huge = dir.filePath("huge.png").toStdString();
  testing::WriteFile(huge, std::vector<std::byte>(reinterpret_cast<const std::byte*>(png.data()),
                                                  reinterpret_cast<const std::byte*>(png.data()) + png.size()));
  ::testing::internal::CaptureStderr();
  try {
    OpenCapture(huge);
    ADD_FAILURE() << "a 40000 x 40000 image accepted";
  } catch (const TCaptureError& e) {
    EXPECT_NE(std::string(e.what()).find("image of 40000 x 40000 pixels is too large"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace orvelan::capture
