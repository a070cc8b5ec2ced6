// The capture check window: a synthetic capture measured and weighed, cancelling a long one,
// files that cannot be measured, and a file dropped on the main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <numbers>

#include "capture/Synthetic.h"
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
  return [] { return TCheckSetup{TSettings{}, TPlannerInputs{}}; };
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
