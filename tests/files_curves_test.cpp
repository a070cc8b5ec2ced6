// The filter and camera presets, the user's curve files beside them, and the three channels'
// bands made of them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>

#include "files/Curves.h"
#include "model/Bands.h"

namespace orvelan {
namespace {

// Every test below that does not pass its own library works on these presets, through this helper
// and the default argument of Bands.
const TCurveLibrary& Presets() { return PresetCurves(); }

// Finds each filter name in the library and hands the list to ChannelBands, together with the
// camera's curves or nullptr when no camera is named. A name the library lacks goes in as whatever
// Find returns for it, which is nullptr as the lookups further down show.
std::array<TChannelBand, 3> Bands(const QStringList& filters, const QString& camera,
                                  const TCurveLibrary& library = Presets()) {
  std::vector<const TNamedCurves*> chosen;
  // The order is kept because ChannelBands gives the filters to red, green and blue in turn:
  // ir-pass-685, methane-889, uv-320-380 in that order land at 760-800, 887-891 and 345-355 nm.
  for (const QString& f : filters) chosen.push_back(library.Find(TCurveKind::Filter, f));
  // An empty camera name stands for no camera at all, never for a lookup of the empty name.
  return ChannelBands(chosen, camera.isEmpty() ? nullptr : library.Find(TCurveKind::Camera, camera));
}

// Every preset is there, and each channel's effective wavelength at the zenith lands where
// the filter and the sensor put it.
TEST(CurvePresets, GiveEachChannelTheBandItsNameSays) {
  // The expected lists are alphabetical, so this also fixes the order in which Names returns the
  // presets.
  EXPECT_EQ(Presets().Names(TCurveKind::Filter),
            (QStringList{"ir-pass-685", "luminance", "methane-889", "rgb", "uv-320-380"}));
  EXPECT_EQ(Presets().Names(TCurveKind::Camera), (QStringList{"colour-cmos", "mono-bsi"}));
  // The built-in presets must parse with no problem recorded.
  EXPECT_TRUE(Presets().Problems.empty());
  struct TCase {
    QStringList Filters;
    QString Camera;
    // Each pair is an open range: the mean must lie strictly between the two numbers.
    std::array<std::pair<double, double>, 3> Nm;  // red, green, blue: from, to
  };
  // The cases cover one set filter standing alone, with and without a camera. "RGB" is found as
  // "rgb", so lookups ignore case. With no filter, the colour camera alone gives three bands.
  // Three single filters stand with no camera, and one luminance filter can serve both green and
  // blue.
  const std::vector<TCase> cases{
      {{"rgb"}, "", {{{630, 645}, {525, 535}, {440, 450}}}},
      {{"rgb"}, "mono-bsi", {{{630, 645}, {525, 535}, {440, 450}}}},
      {{"RGB"}, "colour-cmos", {{{625, 645}, {520, 535}, {440, 455}}}},
      {{"luminance"}, "colour-cmos", {{{610, 640}, {515, 545}, {440, 470}}}},
      {{}, "colour-cmos", {{{680, 760}, {560, 660}, {480, 600}}}},
      {{"ir-pass-685", "methane-889", "uv-320-380"}, "mono-bsi",
       {{{760, 800}, {887, 891}, {345, 355}}}},
      {{"ir-pass-685", "luminance", "luminance"}, "", {{{820, 860}, {515, 530}, {515, 530}}}},
  };
  for (const TCase& c : cases) {
    const std::array<TChannelBand, 3> bands = Bands(c.Filters, c.Camera);
    for (std::size_t i = 0; i < 3; ++i) {
      // Only the prepared band's mean wavelength is checked, and only against a range, so small
      // changes to the preset curves do not break the test.
      const double mean = PrepareBand(bands[i].Band, bands[i].Response).MeanNm;
      // The filter names and the channel index identify which case and which channel failed.
      EXPECT_GT(mean, c.Nm[i].first) << c.Filters.join(',').toStdString() << " " << i;
      EXPECT_LT(mean, c.Nm[i].second) << c.Filters.join(',').toStdString() << " " << i;
    }
  }
}

// What cannot make three channels is refused with the reason.
TEST(CurvePresets, RefuseChannelsThatCannotDisperse) {
  // Each case leaves two or more channels with one band, except the last. That one mixes the
  // three-filter set "rgb" with further filters, which is refused for that reason alone.
  const std::vector<std::pair<std::pair<QStringList, QString>, std::string>> cases{
      {{{"luminance"}, "mono-bsi"}, "the same band"},
      {{{}, "mono-bsi"}, "the same band"},
      {{{"methane-889"}, ""}, "the same band"},
      {{{"uv-320-380", "uv-320-380", "uv-320-380"}, ""}, "the same band"},
      {{{"rgb", "luminance", "luminance"}, ""}, "'rgb' is a set of three filters"},
  };
  for (const auto& [args, message] : cases) {
    try {
      // Returning at all means the combination was accepted, which is the failure here.
      Bands(args.first, args.second);
      ADD_FAILURE() << args.first.join(',').toStdString() << " taken";
    } catch (const TCurveError& e) {
      // Only a fragment of the message is required, so the wording around it may change freely.
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// The presets' own file is checked as the user's are: a broken document is refused whole.
TEST(CurvePresets, ABrokenPresetFileIsRefused) {
  // Each document fails at a different stage: not an object, wrong version, an empty filter list,
  // wavelengths going backwards, a three-curve entry lacking green, and "a" beside "A". The last
  // shows that names clash regardless of case, and the errors name the path inside the document.
  const std::vector<std::pair<QByteArray, std::string>> cases{
      {"[1]", "not a JSON object"},
      {R"({"format": "orvelan-curves", "version": 2})", "version 1"},
      {R"({"format": "orvelan-curves", "version": 1, "filters": [], "cameras": []})",
       "filters: none"},
      {R"({"format": "orvelan-curves", "version": 1, "filters": [{"name": "a", "about": "x",
          "curve": [[500, 1], [400, 1]]}], "cameras": []})",
       "filters/a: 400 nm does not follow 500 nm"},
      {R"({"format": "orvelan-curves", "version": 1, "filters": [{"name": "a", "about": "x",
          "red": [[500, 1], [600, 1]]}], "cameras": []})",
       "filters/a/green: not a list of points"},
      {R"({"format": "orvelan-curves", "version": 1, "filters": [{"name": "a", "about": "x",
          "curve": [[500, 1], [600, 1]]}, {"name": "A", "about": "y", "curve": [[500, 1],
          [600, 1]]}], "cameras": [{"name": "c", "about": "z", "curve": [[500, 1], [600, 1]]}]})",
       "name 'a' twice"},
  };
  for (const auto& [json, message] : cases) {
    try {
      ParsePresetCurves(json);
      ADD_FAILURE() << json.toStdString() << " taken";
    } catch (const TCurveError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// A curve file: one curve or three, a line of column names, comments and blank lines, any
// scale; each wrong line is named with its number.
TEST(CurveFiles, ReadCurvesAndNameTheLineThatIsWrong) {
  // Traced: "# mine" is a comment, "nm,T %" is the column-name line, the blank line is skipped,
  // and spaces and CRLF are tolerated. That leaves one curve of three points with values kept as
  // written, not rescaled.
  const std::vector<TCurve> one =
      ParseCurveCsv("# mine\nnm,T %\n\n500, 10\n 550 ,90\r\n600,10\n", "mine.csv");
  EXPECT_EQ(one, (std::vector<TCurve>{{{500, 10}, {550, 90}, {600, 10}}}));
  // Four columns give three curves that share the first column's wavelengths.
  const std::vector<TCurve> three = ParseCurveCsv("400,0.1,0.2,0.3\n700,0.4,0.5,0\n", "osc.csv");
  EXPECT_EQ(three, (std::vector<TCurve>{{{400, 0.1}, {700, 0.4}},
                                        {{400, 0.2}, {700, 0.5}},
                                        {{400, 0.3}, {700, 0}}}));
  const std::vector<std::pair<QByteArray, std::string>> cases{
      {"500,1\n600,x\n", "'f.csv' line 2: '600,x' is not numbers"},
      {"nm,t\n500,1\nnm,t\n", "line 3: 'nm,t' is not numbers"},
      {"500,1,2\n", "line 1: 3 columns"},
      {"500,1\n600,1,2,3\n", "line 2: 4 columns where the lines before have 2"},
      {"500,1\n450,1\n", "line 2: 450 nm does not follow 500 nm"},
      {"500,1\n500,1\n", "line 2: 500 nm does not follow"},
      {"250,1\n600,1\n", "line 1: 250 nm lies outside 300 ... 1000 nm"},
      {"500,1\n1100,1\n", "line 2: 1100 nm lies outside"},
      {"500,1\n600,-0.1\n", "line 2: the value -0.1 is not a number of 0 or more"},
      {"500,1\n600,nan\n", "line 2: the value nan"},
      {"500,1\n600,1e308\n700,1\n", "line 2: the value 1e+308 is above 1000000"},
      {"590,O\n600,1\n700,1\n", "line 1: '590,O' is not numbers"},  // a typo, not column names
      {"nm,1\n600,1\n700,1\n", "line 1: 'nm,1' is not numbers"},
      {"500,1\n", "at least two points"},
      {"500,0\n600,0\n", "zero everywhere"},
      {"# nothing\n", "no points"},
      {QByteArray(kCurveFileMaxBytes + 1, '#'), "longer than 1024 KiB"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseCurveCsv(text, "f.csv");
      ADD_FAILURE() << text.left(40).toStdString() << " taken";
    } catch (const TCurveError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      // Every message names the file by the name the caller passed in, whatever the error.
      EXPECT_NE(std::string(e.what()).find("'f.csv'"), std::string::npos) << e.what();
    }
  }
}

// The user's folder: good files join the presets by their names; a bad one is left out and
// named with its reason, and loses no other.
TEST(CurveFiles, TheUsersCurvesJoinThePresetsAndABadOneIsNamed) {
  QTemporaryDir folder;
  // The loader looks in the filters and cameras subfolders, one per kind.
  ASSERT_TRUE(QDir(folder.path()).mkpath("filters") && QDir(folder.path()).mkpath("cameras"));
  // A failed ASSERT in this lambda ends only the lambda, so the test carries on and fails at the
  // library checks further down.
  const auto write = [&](const QString& name, const QByteArray& text) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  write("filters/my-red.csv", "nm,T\n600,0\n620,1\n680,1\n700,0\n");
  write("filters/broken.csv", "600,0\n620,x\n");
  // "RGB" clashes with the preset "rgb" because names are compared regardless of case.
  write("filters/RGB.csv", "600,0\n620,1\n");
  write("filters/a,b.csv", "600,0\n620,1\n");
  // Files not ending in .csv are ignored without a problem being recorded, as the exact count
  // below requires.
  write("filters/notes.txt", "not a curve");
  write("filters/CaseA.csv", "600,0\n620,1\n");  // one name for two files
  write("filters/casea.csv", "600,1\n620,0\n");
  write("cameras/my-osc.csv", "400,0.2,0.5,1\n600,0.5,1,0.5\n800,1,0.5,0.2\n");
  // Opening a FIFO to read waits for a writer, so the test finishes only if the loader recognises
  // it and reports it as a FIFO.
  ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("cameras/pipe.csv")).constData(), 0600), 0);

  const TCurveLibrary library = LoadCurveLibrary(folder.path());
  // Good user files follow the presets, and each refused file is missing from Names.
  EXPECT_EQ(library.Names(TCurveKind::Filter),
            Presets().Names(TCurveKind::Filter) + QStringList{"my-red"});
  EXPECT_EQ(library.Names(TCurveKind::Camera),
            Presets().Names(TCurveKind::Camera) + QStringList{"my-osc"});
  // Lookup ignores case here too, and the entry keeps the path of the file it came from.
  const TNamedCurves* mine = library.Find(TCurveKind::Filter, "MY-RED");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Path, folder.filePath("filters/my-red.csv"));
  EXPECT_EQ(mine->Curves.size(), 1u);
  EXPECT_EQ(library.Find(TCurveKind::Camera, "my-osc")->Curves.size(), 3u);
  // Filters and cameras are separate namespaces: a filter's name finds no camera.
  EXPECT_EQ(library.Find(TCurveKind::Camera, "my-red"), nullptr);

  // Problems are keyed by kind and by file name without extension, and their messages quote the
  // file's path.
  const std::vector<std::tuple<TCurveKind, QString, QString>> problems{
      {TCurveKind::Filter, "broken", "broken.csv' line 2"},
      {TCurveKind::Filter, "RGB", "the name of a preset already"},
      {TCurveKind::Filter, "a,b", "a name with a comma"},
      {TCurveKind::Filter, "CaseA", "/filters/CaseA.csv'"},
      {TCurveKind::Filter, "casea", "/filters/casea.csv'"},
      {TCurveKind::Camera, "pipe", "FIFO"},
  };
  // The exact count shows that notes.txt added no problem and that nothing was recorded twice.
  EXPECT_EQ(library.Problems.size(), problems.size());
  for (const auto& [kind, name, message] : problems) {
    const TCurveProblem* problem = library.ProblemOf(kind, name);
    ASSERT_NE(problem, nullptr) << name.toStdString();
    EXPECT_TRUE(problem->Message.contains(message)) << problem->Message.toStdString();
  }
  // The user's own filter and camera make bands as the presets do.
  const std::array<TChannelBand, 3> bands = Bands({"my-red", "luminance", "luminance"}, "my-osc", library);
  // A user filter's curve passes into the band unchanged, and the blue channel takes the camera's
  // third curve.
  EXPECT_EQ(bands[0].Band.Transmission, mine->Curves[0]);
  EXPECT_EQ(bands[2].Response, library.Find(TCurveKind::Camera, "my-osc")->Curves[2]);

  // By the names a setup keeps: the same bands, prepared; or what is wrong with them.
  const auto named = NamedBands(library, QStringLiteral("my-red,luminance,luminance"),
                                QStringLiteral("my-osc"));
  ASSERT_TRUE(named.has_value());
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ((*named)[i].MeanNm, PrepareBand(bands[i].Band, bands[i].Response).MeanNm);
  // Naming no filter and no camera gives no bands rather than an error.
  EXPECT_FALSE(NamedBands(library, std::nullopt, std::nullopt).has_value());
  // The unknown-name message lists the presets, then the user's names. Naming a refused file
  // repeats its problem, and names that differ only in case are refused together. Two filters are
  // refused because one filter or three are required.
  const std::vector<std::tuple<std::optional<QString>, std::optional<QString>, std::string>> refused{
      {"nope", std::nullopt, "'nope' is none of ir-pass-685, luminance, methane-889, rgb, uv-320-380, my-red (your own: NAME.csv in '"},
      {"rgb", "pipe", "FIFO"},
      {"broken", std::nullopt, "broken.csv' line 2"},
      {"CASEA", std::nullopt, "differ only in case, which one name would reach: rename all but one"},
      {"rgb,luminance", std::nullopt, "a set or a filter, or three filters"},
      {"luminance", "mono-bsi", "the same band"},
      {"uv-320-380", "my-osc", "transmit nothing together"},
  };
  for (const auto& [filters, camera, message] : refused) {
    try {
      NamedBands(library, filters, camera);
      ADD_FAILURE() << filters.value_or("-").toStdString() << " taken";
    } catch (const TCurveError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace orvelan
