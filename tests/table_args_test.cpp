#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "files/Curves.h"
#include "table/TableArguments.h"

namespace orvelan {
namespace {

TTableCommand Parse(const QStringList& args) {
  return ParseTableArguments(QStringList{QStringLiteral("orvelan-table")} + args);
}

TEST(TableArguments, DefaultsAreTheWindowsStartValuesOverTheWholeRange) {
  const TTableCommand jobCommand = Parse({});
  const auto* job = std::get_if<TTableJob>(&jobCommand);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->Request.Settings, TSettings{});
  EXPECT_EQ(job->Request.AngleDeg, 0.0);
  EXPECT_FALSE(job->Request.PixelSizeUm.has_value());
  EXPECT_FALSE(job->Request.AdcPrismDeg.has_value());
  EXPECT_EQ(job->Altitudes, AltitudeRange(5, 90, 1));
  EXPECT_EQ(job->Format, TTableFormat::Csv);
}

TEST(TableArguments, EveryOptionReachesTheRequest) {
  const TTableCommand jobCommand = Parse(
      {"--altitude", "20:60:10", "--elevation", "2300", "--focal-length", "4000",
       "--wavelengths", "650,530,450", "--glass", "SF2", "--angle", "-3.85", "--position", "0",
       "--shift", "-10", "--pixel-size", "2.9", "--adc-prism", "2", "--format", "text"});
  const auto* job = std::get_if<TTableJob>(&jobCommand);
  ASSERT_NE(job, nullptr);
  const TSettings& s = job->Request.Settings;
  EXPECT_EQ(job->Altitudes, (std::vector<int16_t>{20, 30, 40, 50, 60}));
  EXPECT_EQ(s.Elevation, 2300);
  EXPECT_EQ(s.FocalLength, 4000);
  EXPECT_EQ(s.WavelengthR, 650);
  EXPECT_EQ(s.WavelengthG, 530);
  EXPECT_EQ(s.WavelengthB, 450);
  EXPECT_EQ(s.Glass, TGlass::SF2);
  EXPECT_EQ(s.PrismType, TPrismType::Single);
  EXPECT_EQ(job->Request.AngleDeg, -3.85);
  EXPECT_EQ(s.PrismPosition, 0);
  EXPECT_EQ(s.ImageShift, -10);
  EXPECT_EQ(job->Request.PixelSizeUm, 2.9);
  EXPECT_EQ(job->Request.AdcPrismDeg, 2.0);
  EXPECT_EQ(job->Format, TTableFormat::Text);

  const TTableCommand oneCommand = Parse({"--altitude=45", "--glass=hybrid"});
  const auto* one = std::get_if<TTableJob>(&oneCommand);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->Altitudes, std::vector<int16_t>{45});
  EXPECT_EQ(one->Request.Settings.PrismType, TPrismType::Hybrid);
  // The window's angle spin steps by tenths; the table takes any angle, and a tenth typed here
  // is the same double as the spin's.
  const TTableCommand tenthCommand = Parse({"--angle", "3.8"});
  const auto* tenth = std::get_if<TTableJob>(&tenthCommand);
  ASSERT_NE(tenth, nullptr);
  EXPECT_EQ(tenth->Request.AngleDeg, int16_t{38} / 10.0);
}

TEST(TableArguments, BadInputIsOneLineNamingOptionValueAndRange) {
  const struct {
    QStringList Args;
    const char* Names;  // what the message must contain
  } cases[] = {
      {{"--colour", "red"}, "'colour'"},
      {{"stray"}, "'stray'"},
      {{"--elevation"}, "--elevation"},
      {{"--elevation", "abc"}, "--elevation 'abc': a whole number from 0 to 10000 in steps of 100"},
      {{"--elevation", "150"}, "--elevation '150'"},
      {{"--elevation", "10100"}, "--elevation '10100'"},
      {{"--focal-length", "999"}, "--focal-length '999': a whole number from 1000 to 30000"},
      {{"--focal-length", "1e4"}, "--focal-length '1e4'"},
      {{"--altitude", "4"}, "--altitude '4': FROM[:TO[:STEP]], whole degrees from 5 to 90"},
      {{"--altitude", "60:50"}, "--altitude '60:50'"},
      {{"--altitude", "5:90:0"}, "--altitude '5:90:0'"},
      {{"--altitude", "5:91"}, "--altitude '5:91'"},
      {{"--altitude", "5::2"}, "--altitude '5::2'"},
      {{"--altitude", "5:10:2:1"}, "--altitude '5:10:2:1'"},
      {{"--wavelengths", "650,530"}, "--wavelengths '650,530': three wavelengths R,G,B"},
      {{"--wavelengths", "650,530,455"}, "--wavelengths '650,530,455': three wavelengths R,G,B"},
      {{"--wavelengths", "650,530,290"}, "--wavelengths '650,530,290': three wavelengths R,G,B, each a whole number from 300 to 900"},
      {{"--wavelengths", ",,"}, "--wavelengths ',,': three wavelengths R,G,B"},
      {{"--glass", "flint"}, "--glass 'flint': one of bk7, sf2, hybrid"},
      {{"--angle", "10.01"}, "--angle '10.01': a number of degrees from -10 to 10"},
      {{"--angle", "nan"}, "--angle 'nan'"},
      {{"--angle", "1,5"}, "--angle '1,5'"},
      {{"--position", "101"}, "--position '101': a whole number from 0 to 100"},
      {{"--position", "2.5"}, "--position '2.5'"},
      {{"--shift", "-11"}, "--shift '-11': a whole number from -10 to 10"},
      {{"--pixel-size", "0"}, "--pixel-size '0': a number of micrometres from 0.5 to 30"},
      {{"--pixel-size", "-3"}, "--pixel-size '-3'"},
      {{"--adc-prism", "inf"}, "--adc-prism 'inf'"},
      {{"--pixel-size", "1e-320"}, "--pixel-size '1e-320': a number of micrometres from 0.5 to 30"},
      {{"--pixel-size", "30.5"}, "--pixel-size '30.5'"},
      {{"--adc-prism", "0.05"}, "--adc-prism '0.05': a number of degrees from 0.1 to 10"},
      {{"--adc-prism", "2", "--adc-position", "120.5"},
       "--adc-position '120.5': a whole number of millimetres from 1 to 500"},
      {{"--adc-prism", "2", "--adc-position", "0"}, "--adc-position '0'"},
      {{"--adc-position", "120"}, "--adc-position needs --adc-prism"},
      {{"--planet", "pluto", "--site", "35,139"}, "--planet 'pluto': one of mercury, venus, moon"},
      {{"--planet", "saturn"}, "--planet needs --site LAT,LON[,HEIGHT]"},
      {{"--site", "35,139"}, "--site needs --planet"},
      {{"--all-day"}, "--all-day needs --planet"},
      {{"--planet", "saturn", "--site", "35,139", "--elevation", "100"},
       "--elevation does not go with --planet"},
      {{"--planet", "saturn", "--site", "35,139", "--altitude", "30"},
       "--altitude does not go with --planet"},
      {{"--planet", "saturn", "--site", "91,139"}, "--site '91': LAT,LON[,HEIGHT]: latitude -90 to 90"},
      {{"--planet", "saturn", "--site", "35"}, "--site '35'"},
      {{"--planet", "saturn", "--site", "35,139,10001"}, "--site '10001'"},
      {{"--planet", "saturn", "--site", "35,139", "--date", "2026-02-30"},
       "--date '2026-02-30': a date YYYY-MM-DD"},
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", "Mars/Olympus"},
       "--time-zone 'Mars/Olympus': an IANA time zone"},
      {{"--planet", "saturn", "--site", "35,139", "--step", "7"}, "--step '7': one of 1, 2, 3"},
      {{"--planet", "saturn", "--site", "35,139", "--temperature", "41"},
       "--temperature '41': a number of °C from -40 to 40"},
      {{"--planet", "saturn", "--site", "35,139", "--pressure", "499"},
       "--pressure '499': a number of hPa from 500 to 1100"},
      {{"--temperature", "-41"}, "--temperature '-41': a number of °C from -40 to 40"},
      {{"--pressure", "1100.5"}, "--pressure '1100.5': a number of hPa from 500 to 1100"},
      {{"--humidity", "1.01"}, "--humidity '1.01': a number from 0 to 1"},
      {{"--planet", "saturn", "--site", "35,139", "--humidity", "-0.1"}, "--humidity '-0.1'"},
      {{"--bands", "600-700,500-600"}, "--bands '600-700,500-600': three bands"},
      {{"--bands", "700-600,500-600,400-500"}, "does not run from the shorter wavelength"},
      {{"--bands", "600-700,500-600,290-400"}, "a band 290-400 nm reaches outside 300 ... 1000 nm"},
      {{"--bands", "600-1001,500-600,400-500"}, "reaches outside"},
      {{"--bands", "600-700,500-600,400-500", "--wavelengths", "650,550,450"},
       "--wavelengths does not go with --bands"},
      {{"--filters", "foo"}, "--filters 'foo': 'foo' is none of ir-pass-685, luminance, methane-889, rgb"},
      {{"--filters", "rgb", "--camera", "nikon"}, "--camera 'nikon': 'nikon' is none of colour-cmos, mono-bsi"},
      {{"--filters", "rgb,luminance"}, "--filters 'rgb,luminance': a set or a filter, or three filters R,G,B"},
      {{"--filters", "luminance", "--camera", "mono-bsi"}, "--filters 'luminance': the three channels would see the same band"},
      {{"--camera", "mono-bsi"}, "--camera 'mono-bsi': the three channels would see the same band"},
      {{"--filters", "rgb,luminance,luminance"}, "'rgb' is a set of three filters: give it alone"},
      {{"--filters", "rgb", "--bands", "600-700,500-600,400-500"}, "--bands does not go with --filters"},
      {{"--camera", "mono-bsi", "--wavelengths", "650,550,450"}, "--wavelengths does not go with --camera"},
      {{"--schedule", "0.5"}, "--schedule needs --planet"},
      {{"--planet", "saturn", "--site", "35,139", "--schedule", "0.5"},
       "--schedule needs --pixel-size"},
      {{"--planet", "saturn", "--site", "35,139", "--pixel-size", "3", "--schedule", "-1"},
       "--schedule '-1': a number of pixels from 0 to 100"},
      {{"--planet", "saturn", "--site", "35,139", "--mount", "altaz"}, "--mount needs --schedule"},
      {{"--planet", "saturn", "--site", "35,139", "--pixel-size", "3", "--schedule", "1",
        "--mount", "dob"},
       "--mount 'dob': altaz or equatorial"},
      // A part of the night: times of one day on the site's clock, running forward.
      {{"--from", "22:00"}, "--from needs --planet"},
      {{"--until", "04:00"}, "--until needs --planet"},
      {{"--planet", "saturn", "--site", "35,139", "--from", "24:00"},
       "--from '24:00': a time HH:MM from 00:00 to 23:59"},
      {{"--planet", "saturn", "--site", "35,139", "--from", "22"}, "--from '22'"},
      {{"--planet", "saturn", "--site", "35,139", "--from", "10pm"}, "--from '10pm'"},
      {{"--planet", "saturn", "--site", "35,139", "--until", "12:60"}, "--until '12:60'"},
      {{"--planet", "saturn", "--site", "35,139", "--from", "22:00:00"}, "--from '22:00:00'"},
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", "Asia/Tokyo", "--from", "04:00",
        "--until", "22:00"},
       "--until '22:00': a time after --from 04:00 in the night; the night runs from 12:00 to "
       "12:00 the next day"},
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", "Asia/Tokyo", "--from", "22:00",
        "--until", "22:00"},
       "--until '22:00': a time after --from 22:00"},
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", "Asia/Tokyo", "--until", "12:00"},
       "--until '12:00': a time after --from 12:00"},
      // A time the clocks skipped that morning (London goes forward at 01:00 on 2026-03-29) is
      // refused under the option that gave it.
      {{"--planet", "saturn", "--site", "51.48,0", "--time-zone", "Europe/London", "--date",
        "2026-03-28", "--from", "01:30"},
       "--from '01:30': a time the clock shows: 01:30 does not exist on 2026-03-29 in "
       "Europe/London"},
      {{"--planet", "saturn", "--site", "51.48,0", "--time-zone", "Europe/London", "--date",
        "2026-03-28", "--from", "22:00", "--until", "01:15"},
       "--until '01:15': a time the clock shows: 01:15 does not exist on 2026-03-29"},
      // An offset beyond those clocks keep is no zone.
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", "UTC+23:59"},
       "--time-zone 'UTC+23:59': an IANA time zone such as Asia/Tokyo, or an offset from "
       "UTC-14:00 to UTC+14:00"},
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", "UTC-14:30"},
       "--time-zone 'UTC-14:30'"},
      {{"--format", "xml"}, "--format 'xml': csv or text"},
      {{"--planet", "m a r s", "--site", "35,139"}, "--planet 'm a r s'"},
      // A zone: an IANA name or an offset, never an abbreviation nor nothing.
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", "JST"}, "--time-zone 'JST': an IANA time zone such as Asia/Tokyo"},
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", "PST"}, "--time-zone 'PST'"},
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", "AEST"}, "--time-zone 'AEST'"},
      {{"--planet", "saturn", "--site", "35,139", "--time-zone", ""}, "--time-zone ''"},
      // A date: YYYY-MM-DD and nothing else, on a day the zone's clocks showed.
      {{"--planet", "saturn", "--site", "35,139", "--date", "2026-06-01garbage"}, "--date '2026-06-01garbage'"},
      {{"--planet", "saturn", "--site", "35,139", "--date", "2026/06/01"}, "--date '2026/06/01'"},
      {{"--planet", "saturn", "--site", "35,139", "--date", "2026-06-01T99:99"}, "--date '2026-06-01T99:99'"},
      {{"--planet", "jupiter", "--site", "1.9,-157.4", "--time-zone", "Pacific/Kiritimati", "--date", "1994-12-31"},
       "--date '1994-12-31': the clocks of Pacific/Kiritimati skipped that day"},
      {{"--planet", "jupiter", "--site", "-13.8,-171.8", "--time-zone", "Pacific/Apia", "--date", "2011-12-30"},
       "--date '2011-12-30': the clocks of Pacific/Apia skipped that day"},
      // The value is quoted short and with its control characters escaped.
      {{"--glass", QString(100000, QLatin1Char('x'))}, "--glass 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx': one of"},
      {{"--glass", "bk7\x1b[2J\nsf2"}, "--glass 'bk7\\x1B[2J\\nsf2'"},
      {{"--elevation", "99999999999999999999999"}, "--elevation '99999999999999999999999'"},
  };
  for (const auto& c : cases) {
    const TTableCommand errorCommand = Parse(c.Args);
  const auto* error = std::get_if<TTableUsageError>(&errorCommand);
    ASSERT_NE(error, nullptr) << c.Args.join(' ').toStdString();
    EXPECT_TRUE(error->Message.startsWith("orvelan-table: ")) << error->Message.toStdString();
    EXPECT_TRUE(error->Message.contains(QString::fromUtf8(c.Names)))
        << error->Message.toStdString() << " lacks " << c.Names;
    EXPECT_FALSE(error->Message.contains('\n')) << error->Message.toStdString();
    EXPECT_LT(error->Message.size(), 400) << error->Message.toStdString();
  }
}

// The site's air reaches the altitude table as a refractivity scale: none without the air's
// options, exactly none for the model's own air given in full, and the site's otherwise.
TEST(TableArguments, TheSitesAirScalesTheRefractivity) {
  const auto scale = [](const QStringList& args) {
    const TTableCommand command = Parse(args);
    const auto* job = std::get_if<TTableJob>(&command);
    return job == nullptr ? -1.0 : job->Request.RefractivityScale;
  };
  EXPECT_EQ(scale({}), 1.0);
  EXPECT_EQ(scale({"--temperature", "15", "--pressure", "1013.25", "--humidity", "0"}), 1.0);
  // Colder and denser than standard air by 25 K and 5 %.
  EXPECT_NEAR(scale({"--temperature", "-10", "--pressure", "1063.9"}), 1.05 * 288.15 / 263.15,
              0.003);
  EXPECT_LT(scale({"--temperature", "15", "--pressure", "1013.25", "--humidity", "1"}), 1.0);
  // At a height the model's air already thins: its own air there scales by about 1.
  EXPECT_NEAR(scale({"--elevation", "3000", "--temperature", "15", "--pressure", "675.9"}), 1.0,
              0.003);
}

// Bands take the place of the three wavelengths: the rows are traced at their effective
// wavelengths at the zenith, to the whole nanometre.
TEST(TableArguments, BandsSetTheWavelengths) {
  const TTableCommand command = Parse({"--bands", "610-700, 500-580,400.5-500"});
  const auto* job = std::get_if<TTableJob>(&command);
  ASSERT_NE(job, nullptr);
  ASSERT_TRUE(job->Request.Bands.has_value());
  const TSettings& s = job->Request.Settings;
  const std::array<int16_t, 3> wavelengths{s.WavelengthR, s.WavelengthG, s.WavelengthB};
  const std::array<std::pair<double, double>, 3> edges{{{610, 700}, {500, 580}, {400.5, 500}}};
  for (std::size_t i = 0; i < 3; ++i) {
    const TPreparedBand& band = (*job->Request.Bands)[i];
    EXPECT_EQ(band.LowEdgeNm, edges[i].first);
    EXPECT_EQ(band.HighEdgeNm, edges[i].second);
    EXPECT_EQ(wavelengths[i], std::lround(band.MeanNm));
    EXPECT_GT(band.MeanNm, edges[i].first);
    EXPECT_LT(band.MeanNm, (edges[i].first + edges[i].second) / 2);
  }
}

// Filters and a camera by name give the bands their curves make, as --bands gives flat ones;
// the wavelengths follow the bands.
TEST(TableArguments, FiltersAndACameraByNameGiveTheirBands) {
  const TCurveLibrary& presets = PresetCurves();
  const auto filter = [&](const char* name, std::size_t i) {
    const std::vector<TCurve>& curves = presets.Find(TCurveKind::Filter, name)->Curves;
    return TBand{kBandRange.Minimum, kBandRange.Maximum, curves[curves.size() == 3 ? i : 0]};
  };
  const auto camera = [&](const char* name, std::size_t i) {
    const std::vector<TCurve>& curves = presets.Find(TCurveKind::Camera, name)->Curves;
    return curves[curves.size() == 3 ? i : 0];
  };
  const std::array<const char*, 3> threeFilters{"ir-pass-685", "methane-889", "uv-320-380"};
  struct TCase {
    QStringList Args;
    std::function<TChannelBand(std::size_t)> Channel;
  };
  const std::vector<TCase> cases{
      {{"--filters", "rgb"}, [&](std::size_t i) { return TChannelBand{filter("rgb", i), {}}; }},
      {{"--filters", " RGB ", "--camera", "colour-cmos"},
       [&](std::size_t i) { return TChannelBand{filter("rgb", i), camera("colour-cmos", i)}; }},
      {{"--filters", "ir-pass-685,methane-889,uv-320-380", "--camera", "mono-bsi"},
       [&](std::size_t i) {
         return TChannelBand{filter(threeFilters[i], i), camera("mono-bsi", i)};
       }},
      {{"--filters", "luminance", "--camera", "colour-cmos"},
       [&](std::size_t i) { return TChannelBand{filter("luminance", i), camera("colour-cmos", i)}; }},
      {{"--camera", "colour-cmos"},
       [&](std::size_t i) {
         return TChannelBand{{kBandRange.Minimum, kBandRange.Maximum, {}}, camera("colour-cmos", i)};
       }},
      {{"--bands", "600-700,500-600,400-500", "--camera", "mono-bsi"},
       [&](std::size_t i) {
         const double from = 600 - 100 * static_cast<double>(i);
         return TChannelBand{{from, from + 100, {}}, camera("mono-bsi", i)};
       }},
  };
  for (const TCase& c : cases) {
    const TTableCommand command = Parse(c.Args);
    const auto* job = std::get_if<TTableJob>(&command);
    ASSERT_NE(job, nullptr) << c.Args.join(' ').toStdString();
    ASSERT_TRUE(job->Request.Bands.has_value());
    const TSettings& s = job->Request.Settings;
    const std::array<int16_t, 3> wavelengths{s.WavelengthR, s.WavelengthG, s.WavelengthB};
    for (std::size_t i = 0; i < 3; ++i) {
      const TChannelBand expected = c.Channel(i);
      const TPreparedBand band = PrepareBand(expected.Band, expected.Response);
      EXPECT_EQ((*job->Request.Bands)[i].MeanNm, band.MeanNm) << c.Args.join(' ').toStdString();
      EXPECT_EQ((*job->Request.Bands)[i].HighEdgeNm, band.HighEdgeNm);
      EXPECT_EQ(wavelengths[i], std::lround(band.MeanNm));
    }
  }
}

TEST(TableArguments, APlanetAndASiteMakeANightWithTheRestOfTheRequest) {
  const TTableCommand command =
      Parse({"--planet", " Saturn ", "--site", "-33.5,-70.25,2400", "--date", "2026-12-12",
             "--time-zone", "America/Santiago", "--step", "15", "--all-day", "--temperature",
             "-5", "--pressure", "760", "--adc-prism", "2", "--format", "text"});
  const auto* job = std::get_if<TTableJob>(&command);
  ASSERT_NE(job, nullptr);
  ASSERT_TRUE(job->Night.has_value());
  const TNightTableRequest& night = *job->Night;
  EXPECT_EQ(night.Body, sky::TBody::Saturn);
  EXPECT_EQ(night.Site.LatitudeDeg, -33.5);
  EXPECT_EQ(night.Site.LongitudeDeg, -70.25);
  EXPECT_EQ(night.Site.HeightM, 2400);
  EXPECT_EQ(night.Date, QDate(2026, 12, 12));
  EXPECT_EQ(night.Zone.id(), QByteArray("America/Santiago"));
  EXPECT_EQ(night.StepMinutes, 15);
  EXPECT_TRUE(night.AllDay);
  EXPECT_EQ(night.Air.TemperatureC, -5);
  EXPECT_EQ(night.Air.PressureHPa, 760);
  // The model's air follows: -5 °C and 760 hPa at 2400 m refract more than the model's air
  // there (about 736 hPa at 15 °C).
  EXPECT_NEAR(night.Table.RefractivityScale, 1.11, 0.01);
  EXPECT_EQ(night.Table.AdcPrismDeg, 2.0);
  EXPECT_EQ(job->Format, TTableFormat::Text);

  EXPECT_FALSE(job->Schedule.has_value());

  const TTableCommand scheduled =
      Parse({"--planet", "saturn", "--site", "35,139", "--pixel-size", "2.9", "--schedule",
             "0.25", "--mount", "equatorial"});
  const auto* schedule = std::get_if<TTableJob>(&scheduled);
  ASSERT_NE(schedule, nullptr);
  ASSERT_TRUE(schedule->Schedule.has_value());
  EXPECT_EQ(schedule->Schedule->TolerancePx, 0.25);
  EXPECT_EQ(schedule->Schedule->Mount, TMount::Equatorial);

  // The defaults: no height, ten minutes, the night alone, the air from the height.
  const TTableCommand plain = Parse({"--planet", "moon", "--site", "35,139"});
  const auto* moon = std::get_if<TTableJob>(&plain);
  ASSERT_NE(moon, nullptr);
  ASSERT_TRUE(moon->Night.has_value());
  EXPECT_EQ(moon->Night->Body, sky::TBody::Moon);
  EXPECT_EQ(moon->Night->Site.HeightM, 0);
  EXPECT_EQ(moon->Night->StepMinutes, 10);
  EXPECT_FALSE(moon->Night->AllDay);
  EXPECT_FALSE(moon->Night->Air.PressureHPa.has_value());
  EXPECT_TRUE(moon->Night->Date.isValid());
  EXPECT_TRUE(moon->Night->Zone.isValid());
}

// --from and --until bound the night on its clock, from evening to morning; either alone runs
// from the night's start or to its end.
TEST(TableArguments, FromAndUntilNameAPartOfTheNight) {
  const struct {
    QStringList Part;
    const char *From, *Until;  // on the Tokyo clock
    const char* Options;
  } cases[] = {
      {{"--from", "22:00", "--until", "04:00"}, "2026-12-12T22:00", "2026-12-13T04:00",
       "--from 22:00 --until 04:00"},
      {{"--from", "9:30"}, "2026-12-13T09:30", "2026-12-13T12:00", "--from 09:30"},
      {{"--until", "20:15"}, "2026-12-12T12:00", "2026-12-12T20:15", "--until 20:15"},
      {{"--from", "17:00", "--until", "20:00"}, "2026-12-12T17:00", "2026-12-12T20:00",
       "--from 17:00 --until 20:00"},
  };
  const QTimeZone tokyo("Asia/Tokyo");
  for (const auto& c : cases) {
    const TTableCommand command = Parse(QStringList{"--planet", "saturn", "--site", "35,139",
                                                    "--date", "2026-12-12", "--time-zone",
                                                    "Asia/Tokyo"} +
                                        c.Part);
    const auto* job = std::get_if<TTableJob>(&command);
    ASSERT_NE(job, nullptr) << c.Options;
    ASSERT_TRUE(job->Part.has_value()) << c.Options;
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(job->Part->From, tokyo).toString(Qt::ISODate),
              QString::fromLatin1(c.From) + ":00+09:00");
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(job->Part->Until, tokyo).toString(Qt::ISODate),
              QString::fromLatin1(c.Until) + ":00+09:00");
    EXPECT_EQ(job->PartOptions, QString::fromLatin1(c.Options));
  }
  const TTableCommand whole = Parse({"--planet", "saturn", "--site", "35,139"});
  EXPECT_FALSE(std::get<TTableJob>(whole).Part.has_value());
}

// A part that keeps none of the night's rows is refused with the rows' span; a night without
// rows is not (it is answered with the header alone and why).
TEST(TableArguments, APartOutsideTheNightsRowsIsRefused) {
  const TTableCommand command =
      Parse({"--planet", "saturn", "--site", "35.68,139.77,40", "--date", "2026-12-12",
             "--time-zone", "Asia/Tokyo", "--from", "03:00", "--until", "04:00"});
  const TTableJob& job = std::get<TTableJob>(command);
  const std::vector<TNightTableRow> night = ComputeNightTable(*job.Night);
  ASSERT_FALSE(night.empty());
  const std::vector<TNightTableRow> kept = RowsInSpan(*job.Night, night, *job.Part);
  const std::optional<QString> refusal = PartRefusal(job, night, kept);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(*refusal, QStringLiteral("orvelan-table: --from 03:00 --until 04:00: outside the "
                                     "night's rows, ") +
                          QString::fromStdString(RowsSpanText(*job.Night, night)));
  EXPECT_FALSE(PartRefusal(job, night, night).has_value());
  EXPECT_FALSE(PartRefusal(job, {}, {}).has_value());
}

TEST(TableArguments, TakesEveryZoneNameTheClockKnows) {
  for (const char* zone : {"Etc/UTC", "Asia/Calcutta", "US/Pacific", "UTC+09:00", "Asia/Tokyo",
                           "UTC+14:00", "UTC-12:00"}) {
    const TTableCommand command =
        Parse({"--planet", "saturn", "--site", "35,139", "--time-zone", zone, "--date", "2026-06-01"});
    const auto* job = std::get_if<TTableJob>(&command);
    ASSERT_NE(job, nullptr) << zone;
    EXPECT_EQ(job->Night->Zone.id(), QByteArray(zone));
  }
}

TEST(TableArguments, HelpAndVersion) {
  const TTableCommand helpCommand = Parse({"--help"});
  const auto* help = std::get_if<TTableInfo>(&helpCommand);
  ASSERT_NE(help, nullptr);
  for (const char* option : {"--altitude <FROM[:TO[:STEP]]>", "--wavelengths <R,G,B>",
                             "--adc-prism <DEG>", "--format <csv|text>", "--version"}) {
    EXPECT_TRUE(help->Text.contains(option)) << option;
  }
  const TTableCommand versionCommand = Parse({"--version"});
  const auto* version = std::get_if<TTableInfo>(&versionCommand);
  ASSERT_NE(version, nullptr);
  EXPECT_TRUE(version->Text.startsWith("orvelan-table ")) << version->Text.toStdString();
}

}  // namespace
}  // namespace orvelan
