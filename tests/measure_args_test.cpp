// orvelan-measure's options and the columns they add: the optics read as orvelan-table reads
// them, the rules between the options, the capture's altitude from its time, and the
// prediction and the suggestion on captures made from the model.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "capture/Reader.h"
#include "capture/Synthetic.h"
#include "measure/MeasureArguments.h"
#include "measure/MeasureRow.h"
#include "model/Atmosphere.h"
#include "model/Solver.h"
#include "model/TwoPrism.h"
#include "table/TableArguments.h"

namespace orvelan {
namespace {

QStringList Args(const QString& line, const QString& program) {
  QStringList args{program};
  for (const QString& a : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) args << a;
  return args;
}

TMeasureCommand Measure(const QString& line) {
  return ParseMeasureArguments(Args(line, QStringLiteral("orvelan-measure")));
}

TMeasureJob Job(const QString& line) {
  const TMeasureCommand command = Measure(line + QStringLiteral(" f.ser"));
  if (const auto* error = std::get_if<TMeasureUsageError>(&command))
    ADD_FAILURE() << line.toStdString() << ": " << error->Message.toStdString();
  return std::get<TMeasureJob>(command);
}

// The optics are read as orvelan-table reads them: the same settings and the same refusals.
TEST(MeasureArguments, OpticsAreTheTableProgramsOptions) {
  // The options both take, and what orvelan-measure needs besides.
  for (const auto& [line, besides] : std::vector<std::pair<QString, QString>>{
           {QStringLiteral("--focal-length 4000 --wavelengths 650,540,450 --glass sf2 "
                           "--position 80 --elevation 1200 --pixel-size 3.75"),
            {}},
           {QStringLiteral("--glass hybrid --adc-prism 1.5 --adc-position 60 --pixel-size 2.4"),
            QStringLiteral("--lever 10")},
           {QStringLiteral("--filters rgb --camera colour-cmos --pixel-size 2.9"), {}},
           {QStringLiteral("--bands 610-700,500-580,400-500 --camera mono-bsi"), {}}}) {
    const TMeasureCommand measure = Measure(line + QLatin1Char(' ') + besides + " f.ser");
    const TTableCommand table = ParseTableArguments(Args(line, QStringLiteral("orvelan-table")));
    ASSERT_TRUE(std::holds_alternative<TMeasureJob>(measure)) << line.toStdString();
    ASSERT_TRUE(std::holds_alternative<TTableJob>(table)) << line.toStdString();
    const TTableRequest& m = std::get<TMeasureJob>(measure).Optics;
    const TTableRequest& t = std::get<TTableJob>(table).Request;
    EXPECT_EQ(m.Settings, t.Settings) << line.toStdString();
    EXPECT_EQ(m.PixelSizeUm, t.PixelSizeUm);
    EXPECT_EQ(m.AdcPrismDeg, t.AdcPrismDeg);
    EXPECT_EQ(m.Bands.has_value(), t.Bands.has_value());
    if (m.Bands && t.Bands) {
      for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*m.Bands)[i].MeanNm, (*t.Bands)[i].MeanNm);
    }
  }
  for (const QString& bad : {QStringLiteral("--focal-length 999"),
                             QStringLiteral("--wavelengths 650,540"),
                             QStringLiteral("--glass crown"), QStringLiteral("--pixel-size 0.1"),
                             QStringLiteral("--adc-position 50.5 --adc-prism 2"),
                             QStringLiteral("--site 91,0 --planet mars"),
                             QStringLiteral("--filters nothing"),
                             QStringLiteral("--filters luminance --camera mono-bsi"),
                             QStringLiteral("--filters rgb --wavelengths 650,550,450")}) {
    // --pixel-size first: the last value given counts.
    const TMeasureCommand measure = Measure("--pixel-size 3 " + bad + " f.ser");
    const TTableCommand table = ParseTableArguments(Args(bad, QStringLiteral("orvelan-table")));
    ASSERT_TRUE(std::holds_alternative<TMeasureUsageError>(measure)) << bad.toStdString();
    ASSERT_TRUE(std::holds_alternative<TTableUsageError>(table)) << bad.toStdString();
    EXPECT_EQ(std::get<TMeasureUsageError>(measure).Message.section(QLatin1Char(' '), 1),
              std::get<TTableUsageError>(table).Message.section(QLatin1Char(' '), 1));
  }
}

// The columns after br_direction_deg that the options add, and the corrector they describe.
TEST(MeasureArguments, ColumnsFollowTheOptions) {
  struct TCase {
    const char* Line;
    const char* Added;
    TCorrectorSetting Corrector;
  };
  const char* const predicted = ",altitude_deg,predicted_gr_px,predicted_bg_px";
  for (const TCase& c : std::vector<TCase>{
           {"", "", {}},
           {"--zenith 10", ",gr_along_px,bg_along_px,br_across_px", {}},
           {"--altitude 30.5 --pixel-size 2.9", predicted, {}},
           {"--planet saturn --site 35,139 --pixel-size 2.9", predicted, {}},
           // The corrector without the zenith changes the prediction, and adds no suggestion.
           {"--adc-prism 2 --lever 20 --pixel-size 2.9", "",
            {TCorrectorKind::TwoPrism, 2, 100, 20}},
           {"--zenith 5 --adc-prism 2.5 --lever 40 --adc-position 80 --pixel-size 2.9",
            ",gr_along_px,bg_along_px,br_across_px,suggested_lever_deg",
            {TCorrectorKind::TwoPrism, 2.5, 80, 40}},
           {"--zenith 5 --angle -0.5 --position 30 --pixel-size 2.9 --altitude 20",
            ",gr_along_px,bg_along_px,br_across_px,altitude_deg,predicted_gr_px,predicted_bg_px,"
            "suggested_angle_deg",
            {TCorrectorKind::Wedge, -0.5, 30, 0}}}) {
    const TMeasureJob job = Job(QString::fromUtf8(c.Line));
    const std::string header = MeasureHeader(job);
    const std::string base = "br_direction_deg";
    EXPECT_EQ(header.substr(header.find(base) + base.size()), std::string(c.Added) + '\n')
        << c.Line;
    EXPECT_EQ(job.Corrector.Kind, c.Corrector.Kind) << c.Line;
    EXPECT_EQ(job.Corrector.AngleDeg, c.Corrector.AngleDeg) << c.Line;
    EXPECT_EQ(job.Corrector.PositionMm, c.Corrector.PositionMm) << c.Line;
    EXPECT_EQ(job.Corrector.LeverDeg, c.Corrector.LeverDeg) << c.Line;
  }
}

TEST(MeasureArguments, BadOptionsAreOneLineNamingTheOption) {
  for (const auto& [line, message] : std::vector<std::pair<const char*, const char*>>{
           {"--altitude 30", "--altitude needs --pixel-size."},
           {"--altitude 4 --pixel-size 3", "--altitude '4': a number of degrees from 5 to 90"},
           {"--planet pluto --site 1,2 --pixel-size 3",
            "--planet 'pluto': one of mercury, venus, moon, mars, jupiter, saturn, uranus, "
            "neptune"},
           {"--planet mars --pixel-size 3", "--planet needs --site LAT,LON[,HEIGHT]."},
           {"--planet mars --site 1,2 --pixel-size 3 --altitude 30",
            "--altitude does not go with --planet, which takes the altitude from the sky and the "
            "elevation from --site."},
           {"--site 1,2", "--site needs --planet."},
           {"--time 2026-12-12T20:00", "--time needs --planet."},
           {"--time-zone Asia/Tokyo --time 2026-12-12T20:00 --planet mars --site 1,2",
            "--planet needs --pixel-size."},
           {"--time 2026-12-12 --planet mars --site 1,2 --pixel-size 3",
            "--time '2026-12-12': a date and time YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM] from 1900-01-01 "
            "to 2100-12-31"},
           {"--time 2101-01-01T12:00Z --planet mars --site 1,2 --pixel-size 3",
            "--time '2101-01-01T12:00Z': a date and time YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM] from "
            "1900-01-01 to 2100-12-31"},
           {"--time-zone Mars/Base --time 2026-12-12T20:00 --planet mars --site 1,2",
            "--time-zone 'Mars/Base': an IANA time zone such as Asia/Tokyo, or an offset from "
            "UTC-14:00 to UTC+14:00 such as UTC+09:00 (not an abbreviation such as JST)"},
           // The hour the clocks skip in London when they go forward.
           {"--time-zone Europe/London --time 2026-03-29T01:30 --planet mars --site 51.5,0 "
            "--pixel-size 3",
            "--time '2026-03-29T01:30': a time the clock shows: 01:30 does not exist on "
            "2026-03-29 in Europe/London, whose clocks skipped it"},
           {"--time-zone Asia/Tokyo", "--time-zone needs --time."},
           {"--lever 20", "--lever needs --adc-prism (the corrector's prism angle)."},
           {"--adc-prism 2 --pixel-size 3", "--adc-prism needs --lever."},
           {"--adc-prism 2 --lever 20", "--adc-prism needs --pixel-size."},
           {"--adc-prism 2 --lever 91 --pixel-size 3", "--lever '91': a number of degrees from 0 to 90"},
           {"--adc-prism 2 --lever 20 --angle 1 --pixel-size 3",
            "--angle does not go with --adc-prism, which takes the two-prism corrector instead "
            "of the wedge."},
           {"--angle 1 --zenith 10", "--angle needs --pixel-size."},
           {"--angle 11 --pixel-size 3", "--angle '11': a number of degrees from -10 to 10"},
           {"--zenith -1", "--zenith '-1': a number of degrees from 0 to 360"}}) {
    const TMeasureCommand command = Measure(QString::fromUtf8(line) + QStringLiteral(" f.ser"));
    ASSERT_TRUE(std::holds_alternative<TMeasureUsageError>(command)) << line;
    EXPECT_EQ(std::get<TMeasureUsageError>(command).Message.toStdString(),
              std::string("orvelan-measure: ") + message);
  }
}

// --time without an offset is the site's clock time at --time-zone; the planet's altitude is
// then taken at that instant for every file, and otherwise at the middle of the capture.
TEST(MeasureArguments, TheCapturesAltitudeAtItsTimeOrTheOneGiven) {
  const QString sky = QStringLiteral("--planet saturn --site 35.68,139.77,2400 --pixel-size 3 ");
  const sky::TUtcSeconds utc = QDateTime(QDate(2026, 12, 12), QTime(9, 30), QTimeZone::utc())
                                   .toSecsSinceEpoch();
  for (const QString& time :
       {QStringLiteral("--time 2026-12-12T18:30 --time-zone Asia/Tokyo"),
        QStringLiteral("--time 2026-12-12T09:30:00Z"),
        QStringLiteral("--time 2026-12-12T10:30+01:00")}) {
    const TMeasureJob job = Job(sky + time);
    ASSERT_TRUE(job.Sky && job.Sky->Time) << time.toStdString();
    EXPECT_EQ(*job.Sky->Time, utc) << time.toStdString();
    EXPECT_EQ(job.Optics.Settings.Elevation, 2400);  // the site's height
  }

  TMeasureJob job = Job(sky);
  capture::TCaptureInfo info;
  // A minute of frames whose middle is the instant above.
  const capture::TTicks atUtc = *capture::ParseIsoUtc("2026-12-12T09:30:00Z");
  info.FirstTime = atUtc - 300'000'000;
  info.LastTime = atUtc + 300'000'000;
  const double fromFile = CaptureAltitudeDeg(job, info);
  job.Sky->Time = utc;
  EXPECT_EQ(CaptureAltitudeDeg(job, {}), fromFile);  // --time wins over no time at all
  job.Sky->Time = utc + 3 * 3600;  // and over the file's own: Saturn has set lower by then
  EXPECT_LT(CaptureAltitudeDeg(job, info), fromFile - 10);
  EXPECT_GT(fromFile, 10);

  // Without a time, or with the planet below the model's lowest altitude: no row, and why.
  job.Sky->Time.reset();
  EXPECT_THROW(CaptureAltitudeDeg(job, {}), TRowError);
  job.Sky->Time = utc - 8 * 3600;  // Saturn under the horizon in Tokyo at 10:30 local
  EXPECT_THROW(CaptureAltitudeDeg(job, info), TRowError);
}

// The columns of a CSV line by the header's names (no quoted fields).
std::map<std::string, std::string> Fields(const std::string& header, const std::string& row) {
  std::map<std::string, std::string> fields;
  std::stringstream names(header), values(row);
  std::string name, value;
  while (std::getline(names, name, ',') && std::getline(values, value, ',')) {
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (!value.empty() && value.back() == '\n') value.pop_back();
    fields[name] = value;
  }
  return fields;
}

// With bands, the prediction is the model's at their effective wavelengths (those of the
// table's other columns), not at the wavelengths of the window.
TEST(MeasureRow, PredictsAtTheBandsEffectiveWavelengths) {
  for (const QString& bands : {QStringLiteral("--filters rgb"),
                               QStringLiteral("--filters ir-pass-685,methane-889,uv-320-380 "
                                              "--camera mono-bsi"),
                               QStringLiteral("--bands 600-700,500-600,400-500")}) {
    const TMeasureJob job = Job(bands + QStringLiteral(" --altitude 30 --pixel-size 2.9"));
    ASSERT_TRUE(job.Optics.Bands.has_value()) << bands.toStdString();
    TSettings at;
    const std::array<int16_t TSettings::*, 3> fields{
        &TSettings::WavelengthR, &TSettings::WavelengthG, &TSettings::WavelengthB};
    for (std::size_t i = 0; i < 3; ++i)
      at.*fields[i] = static_cast<int16_t>(std::lround((*job.Optics.Bands)[i].MeanNm));
    ASSERT_NE(at, TSettings{});
    const TPredictedOffsets expected = PredictOffsets(at, 30, 2.9, {});
    auto row = Fields(MeasureHeader(job), MeasureRow("f.ser", {}, {}, job));
    EXPECT_NEAR(std::stod(row["predicted_gr_px"]), expected.GRPx, 0.0005) << bands.toStdString();
    EXPECT_NEAR(std::stod(row["predicted_bg_px"]), expected.BGPx, 0.0005) << bands.toStdString();
  }
}

// A video made from the model (altitude 30, the corrector as set, the zenith at 35 or 200
// degrees in the frame), written as a SER file and measured as the program measures it: the
// prediction is the model's, the capture shows it, and the suggestion is the model's best
// lever (or wedge angle) for that altitude, within what 0.05 px of measuring allows.
TEST(MeasureRow, OnACaptureMadeFromTheModel) {
  constexpr double kPixelUm = 2.9;
  constexpr double kAltitude = 30;
  struct TCase {
    QString Options;
    TCorrectorSetting Set;
    double ZenithDeg;
    const char* Column;
  };
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "orvelan-measure-model-capture.ser";
  for (const TCase& c : std::vector<TCase>{
           {QStringLiteral("--adc-prism 2 --lever 20"),
            {TCorrectorKind::TwoPrism, 2, 100, 20},
            35,
            "suggested_lever_deg"},
           {QStringLiteral("--angle 0.4 --position 30"),
            {TCorrectorKind::Wedge, 0.4, 30, 0},
            200,
            "suggested_angle_deg"}}) {
    const TSettings s;
    const TPredictedOffsets expected = PredictOffsets(s, kAltitude, kPixelUm, c.Set);
    const double t = c.ZenithDeg * std::numbers::pi / 180;
    capture::testing::TScene scene;
    scene.Frames = 30;
    scene.Jitter = 3;
    scene.RedOffset = {-expected.GRPx * std::sin(t), -expected.GRPx * std::cos(t)};
    scene.BlueOffset = {expected.BGPx * std::sin(t), expected.BGPx * std::cos(t)};
    capture::testing::WriteFile(
        file.string(), capture::testing::SerBytes(capture::testing::Render(scene),
                                                  {capture::TColor::Rggb, 8, {}, 0}));

    const TMeasureJob job = Job(c.Options + QStringLiteral(" --pixel-size 2.9 --altitude 30 "
                                                           "--zenith %1")
                                                .arg(c.ZenithDeg));
    const auto reader = capture::OpenCapture(file.string());
    const capture::TMeasurement m = capture::MeasureCapture(*reader);
    auto row = Fields(MeasureHeader(job), MeasureRow(file.string(), reader->Info(), m, job));
    const auto number = [&](const std::string& name) {
      EXPECT_TRUE(row.count(name)) << name;
      return std::stod(row[name]);
    };
    EXPECT_EQ(number("altitude_deg"), kAltitude);
    EXPECT_NEAR(number("predicted_gr_px"), expected.GRPx, 0.0005);
    EXPECT_NEAR(number("predicted_bg_px"), expected.BGPx, 0.0005);
    EXPECT_NEAR(number("gr_along_px"), expected.GRPx, 0.05);
    EXPECT_NEAR(number("bg_along_px"), expected.BGPx, 0.05);
    EXPECT_NEAR(number("br_across_px"), 0, 0.05);

    TSettings at = s;
    at.PrismPosition = static_cast<int16_t>(c.Set.PositionMm);
    const TAtmosphereResult air = ComputeAtmosphereAt(s, kAltitude);
    const double best = c.Set.Kind == TCorrectorKind::TwoPrism
                            ? BestLeverAngle(at, air, c.Set.AngleDeg).Value
                            : BestWedgeAngle(at, air).Value;
    // How far the setting moves for 0.05 px more blue minus green, and the column's rounding.
    const double perTwentieth = std::abs(
        SuggestCorrection(s, c.Set, expected.GRPx, expected.BGPx + 0.05, kPixelUm).Value - best);
    EXPECT_GT(std::abs(best - (c.Set.Kind == TCorrectorKind::TwoPrism ? c.Set.LeverDeg
                                                                        : c.Set.AngleDeg)),
              0.3);  // the setting was well off
    EXPECT_NEAR(number(c.Column), best, 2 * perTwentieth + 0.05) << c.Column;
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace orvelan
