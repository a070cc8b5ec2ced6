// The capture check window: a synthetic capture measured and weighed, cancelling a long one,
// files that cannot be measured, and a file dropped on the main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numbers>

#include "capture/Synthetic.h"
#include "files/Curves.h"
#include "files/Setup.h"
#include "sky/Sky.h"
#include "model/AltitudeTable.h"
#include "model/CaptureCheck.h"
#include "model/Solver.h"
#include "model/TwoPrism.h"
#include "ui/CaptureCheckWindow.h"
#include "ui/Language.h"
#include "ui/Main.h"

namespace orvelan {
namespace {

using capture::testing::TScene;

// What the window reads of the setup: a fresh window's settings and the planner's defaults
// (a pair of 2° prisms 100 mm from the sensor, pixels of 2.9 um).
TCheckSetupSource FreshSetup() {
  return [] { return TCheckSetup{TSettings{}, TPlannerInputs{}, TSetupSky{}}; };
}

bool WaitUntilMeasured(const TCaptureCheckWindow& window) {
  const QDeadlineTimer deadline(60000);
  while (window.Measuring() && !deadline.hasExpired()) QTest::qWait(20);
  return !window.Measuring();
}

// The measured and predicted cells of a row of the copied table.
std::pair<double, double> Row(const QString& table, const char* name) {
  for (const QString& line : table.split(QLatin1Char('\n'))) {
    const QStringList cells = line.split(QLatin1Char('\t'));
    if (cells.size() == 3 && cells[0] == QString::fromUtf8(name))
      return {cells[1].toDouble(), cells[2].toDouble()};
  }
  ADD_FAILURE() << "no row " << name << " in\n" << table.toStdString();
  return {};
}

// A capture made from the model: altitude 30°, the pair at a lever of 20°, the zenith at 35°
// in the frame; what it should show along the vertical, and its SER file.
struct TModelCapture {
  static constexpr double kAltitude = 30;
  static constexpr double kZenith = 35;
  static constexpr double kLever = 20;
  TCorrectorSetting Pair{TCorrectorKind::TwoPrism, kAdcPrism.Default, kAdcPosition.Default,
                         kLever};
  TPredictedOffsets Expected = PredictOffsets(TSettings{}, kAltitude, kPixelSize.Default, Pair);
  TScene Scene;

  explicit TModelCapture(int frames) {
    const double t = kZenith * std::numbers::pi / 180;
    Scene.Frames = frames;
    Scene.Jitter = frames > 1 ? 3 : 0;
    Scene.RedOffset = {-Expected.GRPx * std::sin(t), -Expected.GRPx * std::cos(t)};
    Scene.BlueOffset = {Expected.BGPx * std::sin(t), Expected.BGPx * std::cos(t)};
  }
  std::vector<std::byte> Ser() const {
    return capture::testing::SerBytes(capture::testing::Render(Scene), {capture::TColor::Rggb, 8, {}, 0});
  }
};

void Write(const QString& path, const std::vector<std::byte>& bytes) {
  capture::testing::WriteFile(path.toStdString(), bytes);
}

// The boxes as the capture was taken.
void SetCaptureBoxes(TCaptureCheckWindow& window) {
  window.findChild<QDoubleSpinBox*>(QStringLiteral("LeverSpin"))->setValue(TModelCapture::kLever);
  window.findChild<QCheckBox*>(QStringLiteral("ZenithCheck"))->setChecked(true);
  window.findChild<QDoubleSpinBox*>(QStringLiteral("ZenithSpin"))->setValue(TModelCapture::kZenith);
  window.findChild<QSpinBox*>(QStringLiteral("AltitudeSpin"))->setValue(TModelCapture::kAltitude);
}

TEST(CaptureCheck, ShowsTheOffsetsBesideThePredictionAndTheLeverToSet) {
  const QTemporaryDir dir;
  const TModelCapture model(8);
  const QString path = dir.filePath(QStringLiteral("jupiter.ser"));
  Write(path, model.Ser());
  TCaptureCheckWindow window(FreshSetup(), nullptr);
  SetCaptureBoxes(window);
  window.Open(path);
  ASSERT_TRUE(WaitUntilMeasured(window));
  EXPECT_EQ(window.StatusText(), QString());
  EXPECT_EQ(window.CaptureFile(), path);

  const QString table = window.ResultText();
  const auto [grMeasured, grPredicted] = Row(table, "G−R 天頂方向 px");
  const auto [bgMeasured, bgPredicted] = Row(table, "B−G 天頂方向 px");
  EXPECT_NEAR(grMeasured, model.Expected.GRPx, 0.1);
  EXPECT_NEAR(bgMeasured, model.Expected.BGPx, 0.1);
  EXPECT_NEAR(grPredicted, model.Expected.GRPx, 0.006);
  EXPECT_NEAR(bgPredicted, model.Expected.BGPx, 0.006);
  EXPECT_NEAR(Row(table, "B−R 横方向 px").first, 0, 0.1);

  // The lever: from the one set to the model's best at the capture's altitude, within what
  // a tenth of a pixel moves it.
  TSettings at;
  at.PrismPosition = static_cast<int16_t>(kAdcPosition.Default);
  const double best =
      BestLeverAngle(at, ComputeAtmosphereAt(TSettings{}, TModelCapture::kAltitude), kAdcPrism.Default).Value;
  const double perTenth = std::abs(SuggestCorrection(TSettings{}, model.Pair, model.Expected.GRPx,
                                                     model.Expected.BGPx + 0.1, kPixelSize.Default)
                                       .Value -
                                   best);
  const QString words = window.SuggestionText();
  const QString from = QString::fromUtf8("レバーを 20.0° から ");
  ASSERT_TRUE(words.startsWith(from)) << words.toStdString();
  const double suggested = words.mid(from.size()).section(QString::fromUtf8("°"), 0, 0).toDouble();
  EXPECT_NEAR(suggested, best, perTenth + 0.1) << words.toStdString();
  EXPECT_TRUE(table.endsWith(words + QLatin1Char('\n')));  // the copy holds the words too

  // The corrector given as a wedge: the wedge's words, the same measurement.
  window.findChild<QComboBox*>(QStringLiteral("CorrectorBox"))->setCurrentIndex(1);
  EXPECT_TRUE(window.SuggestionText().startsWith(QString::fromUtf8("ウェッジの角度を 0.0° から ")))
      << window.SuggestionText().toStdString();
  EXPECT_NEAR(Row(window.ResultText(), "G−R 天頂方向 px").first, grMeasured, 1e-9);

  // In English at once, words and table alike.
  ASSERT_TRUE(ApplyLanguage(TLanguage::English));
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.SuggestionText().startsWith(QStringLiteral("change the wedge angle from 0.0° to ")))
      << window.SuggestionText().toStdString();
  EXPECT_NEAR(Row(window.ResultText(), "G−R toward the zenith px").first, grMeasured, 1e-9);
  ASSERT_TRUE(ApplyLanguage(TLanguage::Japanese));
}

// --- The altitude from the planet, the site and the capture's time -------------------------

constexpr std::size_t kJupiter = 4;  // in kPlanetChoices
const TSavedSite kEquator{QStringLiteral("Equator"), 0, 0, 0, "UTC"};

// An instant (POSIX seconds) of 2026-03-01 on the hour when Jupiter, seen from kEquator at the
// green filter's wavelength, stands 20 to 70 degrees up, or below the horizon (`low`).
sky::TUtcSeconds JupiterInstant(bool low) {
  sky::TAir air;
  air.WavelengthNm = TSettings{}.WavelengthG;
  for (sky::TUtcSeconds t = 1772323200; t < 1772323200 + 86400; t += 3600) {
    const double altitude =
        sky::ComputeSkyPosition(sky::TBody::Jupiter, {0, 0, 0}, air, t).AltitudeDeg;
    if (low ? altitude < 0 : altitude > 20 && altitude < 70) return t;
  }
  ADD_FAILURE() << "Jupiter never stands so on 2026-03-01";
  return 0;
}

// The model's capture with frames from 7 s before `middle` to 7 s after it (none: no times).
std::vector<std::byte> TimedSer(std::optional<sky::TUtcSeconds> middle) {
  const TModelCapture model(8);
  capture::testing::TSerOptions options{capture::TColor::Rggb, 8, {}, 0};
  constexpr capture::TTicks kSerTicksAtUnixEpoch = 621355968000000000;  // 1970 in SER's count
  if (middle)
    for (int i = 0; i < 8; ++i)
      options.FrameTimes.push_back(kSerTicksAtUnixEpoch + (*middle + 2 * i - 7) * 10000000);
  return capture::testing::SerBytes(capture::testing::Render(model.Scene), options);
}

TEST(CaptureCheck, TheAltitudeComesFromThePlanetTheSiteAndTheCapturesTime) {
  const QTemporaryDir dir;
  const sky::TUtcSeconds up = JupiterInstant(false);
  const sky::TUtcSeconds down = JupiterInstant(true);
  sky::TAir air;
  air.WavelengthNm = TSettings{}.WavelengthG;
  const double upAltitude =
      sky::ComputeSkyPosition(sky::TBody::Jupiter, {0, 0, 0}, air, up).AltitudeDeg;
  constexpr int kBox = 80;  // the altitude box, far from the sky's
  const struct {
    const char* Name;
    std::optional<sky::TUtcSeconds> Middle;
    std::optional<TSavedSite> Site;
    std::optional<double> FromSky;  // the altitude weighed at; none: the box's
    const char* Says;               // in the line under the box; "": nothing
  } cases[] = {
      {"TimesAndASite", up, kEquator, upAltitude, "撮影時の高度: 木星 の "},
      {"NoSite", up, std::nullopt, std::nullopt, ""},
      {"NoTimes", std::nullopt, kEquator, std::nullopt, "キャプチャに時刻がない"},
      {"BelowTheHorizon", down, kEquator, std::nullopt, "計算の範囲外です"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = dir.filePath(QString::fromUtf8(c.Name) + QStringLiteral(".ser"));
    Write(path, TimedSer(c.Middle));
    TCaptureCheckWindow window(
        [&] { return TCheckSetup{TSettings{}, TPlannerInputs{}, TSetupSky{int{kJupiter}, c.Site}}; },
        nullptr);
    SetCaptureBoxes(window);
    auto* box = window.findChild<QSpinBox*>(QStringLiteral("AltitudeSpin"));
    box->setValue(kBox);
    window.Open(path);
    ASSERT_TRUE(WaitUntilMeasured(window));
    const double altitude = c.FromSky.value_or(kBox);
    const TPredictedOffsets expected =
        PredictOffsets(TSettings{}, altitude, kPixelSize.Default, TModelCapture(1).Pair);
    EXPECT_NEAR(Row(window.ResultText(), "G−R 天頂方向 px").second, expected.GRPx, 0.006);
    EXPECT_NEAR(Row(window.ResultText(), "B−G 天頂方向 px").second, expected.BGPx, 0.006);
    EXPECT_EQ(box->isEnabled(), !c.FromSky);
    const QString says = window.SkyAltitudeText();
    EXPECT_EQ(says.isEmpty(), std::string_view(c.Says).empty()) << says.toStdString();
    EXPECT_TRUE(says.contains(QString::fromUtf8(c.Says))) << says.toStdString();
    if (c.FromSky) {
      EXPECT_TRUE(says.contains(QString::number(upAltitude, 'f', 2) + QStringLiteral("°")))
          << says.toStdString();
      EXPECT_TRUE(says.contains(
          QDateTime::fromSecsSinceEpoch(up, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))))
          << says.toStdString();
    }
  }
}

// --- The words and the status line -----------------------------------------------------------

// The corrector turned off the vertical: the pair at the lever of the capture leaves blue minus
// red across the vertical, and the words say by how much, in whole degrees.
TEST(CaptureCheck, SaysHowFarTheCorrectorIsOffTheVertical) {
  const QTemporaryDir dir;
  const TModelCapture model(1);
  // What the pair as set moves blue from red, in pixels, turned by the angle off the vertical.
  const TCorrectorDispersion pair = CorrectorDispersion(TSettings{}, model.Pair);
  const double pairBR = (pair.GR + pair.BG) / kPixelSize.Default;
  const QString lead = QString::fromUtf8("補正器は鉛直から ");
  const QString tail = QString::fromUtf8("° ずれています");
  for (const double off : {0.0, 12.0, -25.0}) {
    SCOPED_TRACE(off);
    // The across part the turned corrector leaves: -sin(off) of its blue minus red, split
    // between the two offsets as the pair splits it, across the zenith's direction.
    const double across = -std::sin(off * std::numbers::pi / 180) * pairBR;
    const double t = TModelCapture::kZenith * std::numbers::pi / 180;
    TScene scene = model.Scene;
    const double share = pair.GR / (pair.GR + pair.BG);
    scene.RedOffset[0] -= share * across * std::cos(t);
    scene.RedOffset[1] += share * across * std::sin(t);
    scene.BlueOffset[0] += (1 - share) * across * std::cos(t);
    scene.BlueOffset[1] -= (1 - share) * across * std::sin(t);
    const QString path = dir.filePath(QStringLiteral("off%1.ser").arg(off));
    Write(path, capture::testing::SerBytes(capture::testing::Render(scene),
                                           {capture::TColor::Rggb, 8, {}, 0}));
    TCaptureCheckWindow window(FreshSetup(), nullptr);
    SetCaptureBoxes(window);
    window.Open(path);
    ASSERT_TRUE(WaitUntilMeasured(window));
    // The last line, in whole degrees either way round (within what the measuring leaves).
    const QString words = window.SuggestionText();
    const qsizetype at = words.indexOf(lead);
    ASSERT_EQ(at >= 0, off != 0) << words.toStdString();
    if (at < 0) continue;
    const QString rest = words.mid(at + lead.size());
    ASSERT_TRUE(rest.contains(tail)) << words.toStdString();
    EXPECT_NEAR(rest.left(rest.indexOf(tail)).toDouble(), std::abs(off), 1) << words.toStdString();
  }
}

// With filters and a camera in the setup, the prediction is at their bands' effective
// wavelengths, as orvelan-measure --filters --camera predicts; a name that is known nowhere
// says so in the words instead of predicting at the window's wavelengths.
TEST(CaptureCheck, ThePredictionFollowsTheSetupsFiltersAndCamera) {
  const QTemporaryDir dir;
  const TModelCapture model(1);
  const QString path = dir.filePath(QStringLiteral("jupiter.ser"));
  Write(path, model.Ser());
  const struct {
    const char* Filters;
    const char* Camera;
  } cases[] = {{"rgb", nullptr}, {"rgb", "colour-cmos"}, {nullptr, "colour-cmos"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Filters ? c.Filters : "-") + " " + (c.Camera ? c.Camera : "-"));
    TSetupBands names;
    if (c.Filters) names.Filters = QString::fromUtf8(c.Filters);
    if (c.Camera) names.Camera = QString::fromUtf8(c.Camera);
    const auto bands = NamedBands(LoadCurveLibrary(UserCurveFolder()), names.Filters, names.Camera);
    ASSERT_TRUE(bands.has_value());
    const TSettings at = AtBandWavelengths(TSettings{}, *bands);
    ASSERT_NE(at, TSettings{});  // the bands move at least one wavelength
    const TPredictedOffsets expected =
        PredictOffsets(at, TModelCapture::kAltitude, kPixelSize.Default, model.Pair);
    TCaptureCheckWindow window(
        [names] { return TCheckSetup{TSettings{}, TPlannerInputs{}, TSetupSky{}, names}; }, nullptr);
    SetCaptureBoxes(window);
    window.Open(path);
    ASSERT_TRUE(WaitUntilMeasured(window));
    const QString table = window.ResultText();
    EXPECT_NEAR(Row(table, "G−R 天頂方向 px").second, expected.GRPx, 0.006);
    EXPECT_NEAR(Row(table, "B−G 天頂方向 px").second, expected.BGPx, 0.006);
  }
  TCaptureCheckWindow window(
      [] {
        return TCheckSetup{TSettings{}, TPlannerInputs{}, TSetupSky{},
                           TSetupBands{QStringLiteral("no-such-filter"), std::nullopt}};
      },
      nullptr);
  SetCaptureBoxes(window);
  window.Open(path);
  ASSERT_TRUE(WaitUntilMeasured(window));
  const QString words = window.SuggestionText();
  EXPECT_TRUE(words.startsWith(QString::fromUtf8("予測できません: "))) << words.toStdString();
  EXPECT_TRUE(words.contains(QStringLiteral("no-such-filter"))) << words.toStdString();
}

TEST(CaptureCheck, TheStatusLineFollowsALanguageSwitch) {
  const QTemporaryDir dir;
  const QString text = dir.filePath(QStringLiteral("notes.ser"));
  Write(text, std::vector<std::byte>(300, std::byte{'x'}));
  TCaptureCheckWindow window(FreshSetup(), nullptr);
  window.Open(text);
  ASSERT_TRUE(WaitUntilMeasured(window));
  const QString japanese = window.StatusText();
  ASSERT_TRUE(japanese.startsWith(QString::fromUtf8("notes.ser は測れません: "))) << japanese.toStdString();
  const QString reason = japanese.mid(japanese.indexOf(QStringLiteral(": ")) + 2);
  ASSERT_TRUE(ApplyLanguage(TLanguage::English));
  QCoreApplication::processEvents();
  const QString english = window.StatusText();
  ASSERT_TRUE(ApplyLanguage(TLanguage::Japanese));
  QCoreApplication::processEvents();
  EXPECT_TRUE(english.startsWith(QStringLiteral("notes.ser cannot be measured: "))) << english.toStdString();
  EXPECT_TRUE(english.endsWith(reason)) << english.toStdString();
  EXPECT_EQ(window.StatusText(), japanese);
}

// A SER of `frames` copies of one frame of the model's capture.
std::vector<std::byte> LongSer(int frames) {
  const std::vector<std::byte> one = TModelCapture(1).Ser();
  constexpr std::size_t kHeader = 178;
  std::vector<std::byte> bytes(one.begin(), one.begin() + kHeader);
  const int32_t count = frames;
  std::memcpy(bytes.data() + 38, &count, sizeof count);  // FrameCount
  for (int i = 0; i < frames; ++i) bytes.insert(bytes.end(), one.begin() + kHeader, one.end());
  return bytes;
}

TEST(CaptureCheck, CancelStopsALongCaptureAndKeepsWhatWasShown) {
  const QTemporaryDir dir;
  const QString first = dir.filePath(QStringLiteral("first.ser"));
  const QString longer = dir.filePath(QStringLiteral("long.ser"));
  Write(first, TModelCapture(1).Ser());
  Write(longer, LongSer(2000));
  TCaptureCheckWindow window(FreshSetup(), nullptr);
  window.Open(first);
  ASSERT_TRUE(WaitUntilMeasured(window));
  const QString shown = window.ResultText();
  ASSERT_FALSE(shown.isEmpty());

  window.Open(longer);
  EXPECT_TRUE(window.Measuring());
  QTest::qWait(20);
  window.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
  EXPECT_FALSE(window.Measuring());
  EXPECT_TRUE(window.StatusText().contains(QString::fromUtf8("中止"))) << window.StatusText().toStdString();
  EXPECT_EQ(window.CaptureFile(), first);
  EXPECT_EQ(window.ResultText(), shown);

  // Still usable: the next capture is measured.
  window.Open(first);
  ASSERT_TRUE(WaitUntilMeasured(window));
  EXPECT_EQ(window.StatusText(), QString());
  EXPECT_EQ(window.ResultText(), shown);
}

// A worker held back in opening its capture (as by a file that does not answer): Cancel and a
// new capture let it go at once and the window's thread runs on; its late answer is dropped.
TEST(CaptureCheck, CancelNeverWaitsForAWorkerHeldBack) {
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::atomic<int> entered{0};
  std::atomic<int> answered{0};
  TCaptureCheckWindow window(FreshSetup(), nullptr);
  window.SetCaptureOpener([&](const std::string&) -> std::unique_ptr<capture::TCaptureReader> {
    ++entered;
    {
      std::unique_lock lock(mutex);
      // Not for ever: a window that waits would otherwise hang the test instead of failing it.
      released.wait_for(lock, std::chrono::seconds(15), [&] { return release; });
    }
    ++answered;
    throw capture::TCaptureError("a late answer");
  });
  window.Open(QStringLiteral("first.ser"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return entered == 1; }, 10000));
  window.Open(QStringLiteral("second.ser"));  // replaces the first, held back
  ASSERT_TRUE(QTest::qWaitFor([&] { return entered == 2; }, 10000));
  EXPECT_TRUE(window.Measuring());
  window.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
  EXPECT_EQ(answered, 0) << "the window waited for a worker";
  EXPECT_FALSE(window.Measuring());
  EXPECT_TRUE(window.StatusText().contains(QString::fromUtf8("中止"))) << window.StatusText().toStdString();
  bool ticked = false;
  QTimer::singleShot(0, &window, [&] { ticked = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticked; }, 10000));
  EXPECT_EQ(answered, 0);

  {
    const std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered == 2; }, 20000));
  QTest::qWait(50);  // the workers' ends reach the window's thread
  EXPECT_TRUE(window.StatusText().contains(QString::fromUtf8("中止"))) << window.StatusText().toStdString();
  EXPECT_FALSE(window.StatusText().contains(QStringLiteral("late"))) << window.StatusText().toStdString();
}

TEST(CaptureCheck, AFileThatCannotBeMeasuredSaysWhyAndLosesNothing) {
  const QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("good.ser"));
  Write(good, TModelCapture(1).Ser());
  const QString text = dir.filePath(QStringLiteral("notes.ser"));
  Write(text, std::vector<std::byte>(300, std::byte{'x'}));
  TCaptureCheckWindow window(FreshSetup(), nullptr);
  window.Open(good);
  ASSERT_TRUE(WaitUntilMeasured(window));
  const QString shown = window.ResultText();
  for (const QString& bad : {text, dir.filePath(QStringLiteral("missing.ser"))}) {
    window.Open(bad);
    ASSERT_TRUE(WaitUntilMeasured(window));
    const QString status = window.StatusText();
    EXPECT_TRUE(status.startsWith(QFileInfo(bad).fileName() + QString::fromUtf8(" は測れません: ")))
        << status.toStdString();
    EXPECT_GT(status.size(), QFileInfo(bad).fileName().size() + 12);  // the reason follows
    EXPECT_EQ(window.CaptureFile(), good);
    EXPECT_EQ(window.ResultText(), shown);
  }
}

TEST(CaptureCheck, AFileDroppedOnTheMainWindowIsChecked) {
  const QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dropped.ser"));
  Write(path, TModelCapture(1).Ser());
  TForm1 form;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.setAccepted(false);
  QCoreApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  ASSERT_NE(form.CaptureCheck(), nullptr);
  ASSERT_TRUE(WaitUntilMeasured(*form.CaptureCheck()));
  EXPECT_EQ(form.CaptureCheck()->CaptureFile(), path);
  EXPECT_FALSE(form.CaptureCheck()->ResultText().isEmpty());

  // Something that is no file is refused at the door.
  QMimeData words;
  words.setText(QStringLiteral("Jupiter"));
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
  refused.setAccepted(false);
  QCoreApplication::sendEvent(&form, &refused);
  EXPECT_FALSE(refused.isAccepted());
}

}  // namespace
}  // namespace orvelan
