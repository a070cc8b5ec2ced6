// Setup files: the JSON document, the refusal of bad files with the window left as it was,
// a good file through the real dialogs, and saving that never leaves a broken file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ui/Main.h"
#include "files/AtomicFile.h"
#include "files/SettingsLog.h"
#include "files/Setup.h"
#include "files/Sites.h"
#include "framework/NightVision.h"
#include "framework/Text.h"
#include "ui/Preferences.h"
#include "ui_test_support.h"

namespace fs = std::filesystem;
using namespace orvelan;
using namespace orvelan::testing_support;

namespace {

void WriteBytes(const QString& file, const std::string& bytes) {
  std::ofstream(file.toStdString(), std::ios::binary) << bytes;
}

// Settings away from the start values in every field.
TSettings SomeSettings() {
  TSettings s;
  s.Altitude = 25;
  s.Elevation = 1200;
  s.PlanetSize = 18;
  s.WavelengthR = 650;
  s.WavelengthG = 530;
  s.WavelengthB = 450;
  s.FocalLength = 4000;
  s.PrismAngle = -37;
  s.PrismPosition = 42;
  s.ImageShift = -3;
  s.Glass = TGlass::SF2;
  return s;
}

// Planner inputs away from none in every field.
TPlannerInputs SomeInputs() { return {3.75, 2.0, 120.0}; }

// The document of SomeSettings and SomeInputs with one member replaced (an undefined value
// removes it).
std::string Edited(const char* member, const QJsonValue& value) {
  QJsonObject doc = QJsonDocument::fromJson(SetupJson(SomeSettings(), SomeInputs())).object();
  if (value.isUndefined())
    doc.remove(QLatin1String(member));
  else
    doc.insert(QLatin1String(member), value);
  return QJsonDocument(doc).toJson().toStdString();
}

// The members versions 3, 4 and 5 added.
const char* const kVersion3Members[] = {"PlannerMode", "Planet", "Site"};
const char* const kVersion4Members[] = {"Mount", "TolerancePx"};
const char* const kVersion5Members[] = {"Filters", "Camera"};
const char* const kVersion6Members[] = {"NightPlan"};

// The document of SomeSettings and SomeInputs as a file of `version` wrote it: without the
// members of later versions, unless `extra` names one to keep.
std::string OfVersion(int version, const char* extra) {
  QJsonObject doc = QJsonDocument::fromJson(SetupJson(SomeSettings(), SomeInputs())).object();
  doc.insert(QStringLiteral("version"), version);
  std::vector<std::string_view> later;
  if (version < 2)
    for (const TPlannerInput& p : kPlannerInputs) later.push_back(p.Setting->Name);
  if (version < 3)
    for (const char* member : kVersion3Members) later.push_back(member);
  if (version < 4)
    for (const char* member : kVersion4Members) later.push_back(member);
  if (version < 5)
    for (const char* member : kVersion5Members) later.push_back(member);
  if (version < 6)
    for (const char* member : kVersion6Members) later.push_back(member);
  for (std::string_view member : later)
    if (extra == nullptr || member != extra) doc.remove(Text(member));
  return QJsonDocument(doc).toJson().toStdString();
}
std::string Version1(const char* extra = nullptr) { return OfVersion(1, extra); }
std::string Version2(const char* extra = nullptr) { return OfVersion(2, extra); }
std::string Version3(const char* extra = nullptr) { return OfVersion(3, extra); }
std::string Version4(const char* extra = nullptr) { return OfVersion(4, extra); }
std::string Version5(const char* extra = nullptr) { return OfVersion(5, extra); }

// A night plan's step as a file writes it, with one member replaced (an undefined value removes
// it).
QJsonArray PlanEdited(const char* member, const QJsonValue& value) {
  QJsonObject step{{QStringLiteral("Planet"), QStringLiteral("saturn")},
                   {QStringLiteral("From"), QStringLiteral("17:00")},
                   {QStringLiteral("Until"), QStringLiteral("20:00")}};
  if (value.isUndefined())
    step.remove(QLatin1String(member));
  else
    step.insert(QLatin1String(member), value);
  return QJsonArray{step};
}
QJsonObject PlanStep(const char* planet, const char* from, const char* until) {
  return {{QStringLiteral("Planet"), QLatin1String(planet)},
          {QStringLiteral("From"), QLatin1String(from)},
          {QStringLiteral("Until"), QLatin1String(until)}};
}

const TSavedSite kSite{QStringLiteral("東京"), 35.68, 139.77, 40, "Asia/Tokyo"};

// The document of SomeSettings with kSite, with one member of the site replaced (an undefined
// value removes it).
std::string SiteEdited(const char* member, const QJsonValue& value) {
  QJsonObject doc =
      QJsonDocument::fromJson(SetupJson(SomeSettings(), SomeInputs(), {5, kSite})).object();
  QJsonObject site = doc.value(QStringLiteral("Site")).toObject();
  if (value.isUndefined())
    site.remove(QLatin1String(member));
  else
    site.insert(QLatin1String(member), value);
  doc.insert(QStringLiteral("Site"), site);
  return QJsonDocument(doc).toJson().toStdString();
}

// The document of SomeSettings with kSite and `text` put in front of the first member of the
// object that `after` opens (the first '{' of it): a member given twice.
std::string Twice(const std::string& after, const std::string& text) {
  std::string doc = SetupJson(SomeSettings(), SomeInputs(), {5, kSite}).toStdString();
  const std::size_t at = doc.find('{', doc.find(after)) + 1;
  return doc.insert(at, text);
}

// Accepts the next file dialog with `path` once it is open; `folder`, when given, receives
// the folder the dialog started in.
void AnswerNextFileDialog(const QString& path, bool* seen, QString* folder = nullptr) {
  QTimer::singleShot(0, [path, seen, folder] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    *seen = true;
    if (folder != nullptr) *folder = dialog->directory().absolutePath();
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // as the dialog's Save or Open button does
  });
}

// --- The document ------------------------------------------------------------------------

TEST(SetupJson, EveryMemberOfTheFormatAndBack) {
  const QJsonObject doc = QJsonDocument::fromJson(SetupJson(SomeSettings(), SomeInputs())).object();
  EXPECT_EQ(doc.value("format").toString(), QStringLiteral("orvelan-setup"));
  EXPECT_EQ(doc.value("version").toInt(), 6);
  EXPECT_EQ(doc.value("Elevation").toInt(), 1200);
  EXPECT_EQ(doc.value("PrismAngle").toInt(), -37);
  EXPECT_EQ(doc.value("Glass").toString(), QStringLiteral("SF2"));
  EXPECT_EQ(doc.value("PrismType").toString(), QStringLiteral("Single"));
  EXPECT_EQ(doc.value("PixelSizeUm").toDouble(), 3.75);
  EXPECT_EQ(doc.value("AdcPrismDeg").toDouble(), 2.0);
  EXPECT_EQ(doc.value("AdcPositionMm").toDouble(), 120.0);
  EXPECT_EQ(doc.value("PlannerMode").toString(), QStringLiteral("altitude"));
  EXPECT_EQ(doc.value("Planet").toString(), QStringLiteral("jupiter"));
  EXPECT_TRUE(doc.value("Site").isNull());  // no site kept
  EXPECT_EQ(doc.value("Mount").toString(), QStringLiteral("altaz"));
  EXPECT_EQ(doc.value("TolerancePx").toDouble(), kScheduleTolerance.Default);
  EXPECT_TRUE(doc.value("Filters").isNull());  // the window's wavelengths
  EXPECT_TRUE(doc.value("Camera").isNull());
  EXPECT_EQ(doc.value("NightPlan"), QJsonArray{});  // no plan
  EXPECT_EQ(doc.size(), 25);
  // None is written as null, not left out.
  const QJsonObject none = QJsonDocument::fromJson(SetupJson(SomeSettings())).object();
  for (const TPlannerInput& p : kPlannerInputs)
    EXPECT_TRUE(none.value(Text(p.Setting->Name)).isNull()) << p.Setting->Name;

  TSettings hybrid = SomeSettings();
  hybrid.PrismType = TPrismType::Hybrid;
  for (const TSettings& s : {TSettings{}, SomeSettings(), hybrid})
    EXPECT_EQ(ParseSetup(SetupJson(s)),
              (TSetup{s, TPlannerInputs{}, TSetupSky{}, TSetupPlan{}, TSetupBands{}, TNightPlan{}}));
  // Every end of every range reads back.
  for (const TNumericSetting& n : kNumericSettings) {
    for (int16_t v : {n.Minimum, n.Maximum}) {
      TSettings s;
      s.*n.Field = v;
      EXPECT_EQ(ParseSetup(SetupJson(s)).Settings, s) << n.Name << " " << v;
    }
  }
}

TEST(SetupJson, ThePlannersInputsAndBack) {
  std::vector<TPlannerInputs> cases{TPlannerInputs{}, SomeInputs(),
                                    {kPixelSize.Minimum, kAdcPrism.Minimum, kAdcPosition.Minimum},
                                    {kPixelSize.Maximum, kAdcPrism.Maximum, kAdcPosition.Maximum}};
  for (const TPlannerInput& p : kPlannerInputs) {  // each one alone
    TPlannerInputs alone;
    alone.*p.Field = SomeInputs().*p.Field;
    cases.push_back(alone);
  }
  for (const TPlannerInputs& inputs : cases) {
    const TSetup setup = ParseSetup(SetupJson(SomeSettings(), inputs));
    EXPECT_EQ(setup.Settings, SomeSettings());
    ASSERT_TRUE(setup.Planner.has_value());
    EXPECT_EQ(*setup.Planner, inputs) << SetupJson(SomeSettings(), inputs).toStdString();
  }
}

// Values are written and read as the planner's boxes show them: rounded to their decimals.
struct TRounding {
  const char* Name;
  const TRealSetting* Setting;
  std::optional<double> TPlannerInputs::*Field;
  double Value;        // as a box may hold it after steps of its arrows
  const char* Written;  // the number in the document
  double Read;
  friend void PrintTo(const TRounding& c, std::ostream* os) { *os << c.Name; }
};

class SetupRounding : public ::testing::TestWithParam<TRounding> {};

TEST_P(SetupRounding, AsTheBoxShowsIt) {
  const TRounding& c = GetParam();
  TPlannerInputs inputs;
  inputs.*c.Field = c.Value;
  const QString json = QString::fromUtf8(SetupJson(SomeSettings(), inputs));
  const QRegularExpressionMatch written =
      QRegularExpression(QStringLiteral("\"%1\": ([^,\n]*)").arg(Text(c.Setting->Name))).match(json);
  ASSERT_TRUE(written.hasMatch()) << json.toStdString();
  EXPECT_EQ(written.captured(1).toStdString(), c.Written);
  EXPECT_EQ(ParseSetup(json.toUtf8()).Planner.value().*c.Field, c.Read);
  // A file written by hand with more decimals reads rounded too.
  const std::string typed = Edited(c.Setting->Name.data(), c.Value);
  EXPECT_EQ(ParseSetup(QByteArray::fromStdString(typed)).Planner.value().*c.Field, c.Read);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SetupRounding,
    ::testing::Values(
        TRounding{"AdcPrismStepsUpToFive", &kAdcPrism, &TPlannerInputs::AdcPrismDeg,
                  4.999999999999998, "5", 5.0},
        TRounding{"AdcPrismTenths", &kAdcPrism, &TPlannerInputs::AdcPrismDeg, 2.3000000000000003,
                  "2.3", 2.3},
        TRounding{"PixelSizeHundredths", &kPixelSize, &TPlannerInputs::PixelSizeUm,
                  3.7500000000000004, "3.75", 3.75},
        TRounding{"PixelSizeThirdDecimal", &kPixelSize, &TPlannerInputs::PixelSizeUm, 2.906,
                  "2.91", 2.91}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SetupJson, AFileOfVersion1StillOpensAndHoldsNoPlannerInputs) {
  const TSetup setup = ParseSetup(QByteArray::fromStdString(Version1()));
  EXPECT_EQ(setup.Settings, SomeSettings());
  EXPECT_FALSE(setup.Planner.has_value());
}

TEST(SetupJson, AFileOfVersion2StillOpensWithThePlannerByAltitudeAndNoSky) {
  const TSetup setup = ParseSetup(QByteArray::fromStdString(Version2()));
  EXPECT_EQ(setup.Settings, SomeSettings());
  EXPECT_EQ(setup.Planner, SomeInputs());
  EXPECT_FALSE(setup.Sky.has_value());
}

TEST(SetupJson, AFileOfVersion3StillOpensWithTheSkyAndNoPlan) {
  const TSetup setup = ParseSetup(QByteArray::fromStdString(Version3()));
  EXPECT_EQ(setup.Planner, SomeInputs());
  EXPECT_EQ(setup.Sky, TSetupSky{});
  EXPECT_FALSE(setup.Plan.has_value());
}

TEST(SetupJson, AFileOfVersion5StillOpensWithTheBandsAndNoNightPlan) {
  const TSetup setup = ParseSetup(QByteArray::fromStdString(Version5()));
  EXPECT_EQ(setup.Bands, TSetupBands{});
  EXPECT_FALSE(setup.NightPlan.has_value());
}

// The night plan as an array of its steps, in order; none is an empty array.
TEST(SetupJson, TheNightPlanAndBack) {
  using sky::TBody;
  for (const TNightPlan& plan :
       {TNightPlan{},
        TNightPlan{{{TBody::Saturn, QTime(17, 0), QTime(20, 0)},
                    {TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}},
        TNightPlan{{{TBody::Moon, QTime(23, 59), QTime(0, 1)},
                    {TBody::Mars, QTime(0, 1), QTime(11, 59)}}}}) {
    const QByteArray json = SetupJson(SomeSettings(), SomeInputs(), {}, {}, {}, plan);
    EXPECT_EQ(ParseSetup(json).NightPlan, plan) << json.toStdString();
  }
  const QJsonObject doc = QJsonDocument::fromJson(SetupJson(
      SomeSettings(), {}, {}, {}, {}, {{{TBody::Jupiter, QTime(22, 0), QTime(4, 5)}}})).object();
  EXPECT_EQ(doc.value("NightPlan").toArray(), (QJsonArray{PlanStep("jupiter", "22:00", "04:05")}));
  EXPECT_EQ(QJsonDocument::fromJson(SetupJson(SomeSettings())).object().value("NightPlan"),
            QJsonArray{});
}

TEST(SetupJson, AFileOfVersion4StillOpensWithThePlanAndNoBands) {
  const TSetup setup = ParseSetup(QByteArray::fromStdString(Version4()));
  EXPECT_EQ(setup.Plan, TSetupPlan{});
  EXPECT_FALSE(setup.Bands.has_value());
}

// The filters and the camera by name, or none; a name unknown here is kept as written (a
// user's curve of another machine).
TEST(SetupJson, TheFiltersAndTheCameraAndBack) {
  for (const TSetupBands& bands :
       {TSetupBands{}, TSetupBands{QStringLiteral("rgb"), QStringLiteral("mono-bsi")},
        TSetupBands{QStringLiteral("ir-pass-685,methane-889,uv-320-380"), std::nullopt},
        TSetupBands{std::nullopt, QStringLiteral("colour-cmos")},
        TSetupBands{QStringLiteral("私のフィルター"), QStringLiteral("not-here")}}) {
    const QByteArray json = SetupJson(SomeSettings(), SomeInputs(), {}, {}, bands);
    EXPECT_EQ(ParseSetup(json).Bands, bands) << json.toStdString();
  }
  const QJsonObject doc = QJsonDocument::fromJson(
      SetupJson(SomeSettings(), {}, {}, {}, {QStringLiteral("rgb"), QStringLiteral("mono-bsi")})).object();
  EXPECT_EQ(doc.value("Filters").toString(), QStringLiteral("rgb"));
  EXPECT_EQ(doc.value("Camera").toString(), QStringLiteral("mono-bsi"));
}

TEST(SetupJson, TheMountAndTheToleranceAndBack) {
  const struct {
    TSetupPlan Plan;
    TSetupPlan Read;  // the tolerance rounded as its box shows it
  } cases[] = {
      {{TMount::AltAz, kScheduleTolerance.Default}, {TMount::AltAz, kScheduleTolerance.Default}},
      {{TMount::Equatorial, 2.25}, {TMount::Equatorial, 2.25}},
      {{TMount::Equatorial, kScheduleTolerance.Minimum},
       {TMount::Equatorial, kScheduleTolerance.Minimum}},
      {{TMount::AltAz, kScheduleTolerance.Maximum}, {TMount::AltAz, kScheduleTolerance.Maximum}},
      {{TMount::AltAz, 0.30000000000000004}, {TMount::AltAz, 0.3}},
  };
  for (const auto& c : cases) {
    const QByteArray json = SetupJson(SomeSettings(), SomeInputs(), {}, c.Plan);
    EXPECT_EQ(ParseSetup(json).Plan, c.Read) << json.toStdString();
  }
  const QJsonObject doc =
      QJsonDocument::fromJson(SetupJson(SomeSettings(), {}, {}, {TMount::Equatorial, 1.5})).object();
  EXPECT_EQ(doc.value("Mount").toString(), QStringLiteral("equatorial"));
  EXPECT_EQ(doc.value("TolerancePx").toDouble(), 1.5);
}

TEST(SetupJson, ThePlannersModeThePlanetAndTheSiteAndBack) {
  TPlannerInputs tonight = SomeInputs();
  tonight.Mode = TPlannerMode::Tonight;
  const TSavedSite south{QStringLiteral("Siding Spring"), -31.2733, 149.0617, 1165, "Australia/Sydney"};
  const TSavedSite edges{QStringLiteral("x"), kSiteLatitude.Minimum, kSiteLongitude.Maximum,
                         kSiteHeight.Minimum, "UTC"};
  for (std::size_t planet = 0; planet < kPlanetNames.size(); ++planet) {
    for (const std::optional<TSavedSite>& site : {std::optional<TSavedSite>{}, std::optional(kSite),
                                                  std::optional(south), std::optional(edges)}) {
      const TSetupSky sky{static_cast<int>(planet), site};
      const QByteArray json = SetupJson(SomeSettings(), tonight, sky);
      EXPECT_EQ(ParseSetup(json), (TSetup{SomeSettings(), tonight, sky, TSetupPlan{}, TSetupBands{}, TNightPlan{}}))
          << json.toStdString();
    }
  }
  const QJsonObject doc = QJsonDocument::fromJson(SetupJson(SomeSettings(), tonight, {5, kSite})).object();
  EXPECT_EQ(doc.value("PlannerMode").toString(), QStringLiteral("tonight"));
  EXPECT_EQ(doc.value("Planet").toString(), QStringLiteral("saturn"));
  const QJsonObject site = doc.value("Site").toObject();
  EXPECT_EQ(site.value("Name").toString(), kSite.Name);
  EXPECT_EQ(site.value("LatitudeDeg").toDouble(), 35.68);
  EXPECT_EQ(site.value("LongitudeDeg").toDouble(), 139.77);
  EXPECT_EQ(site.value("HeightM").toDouble(), 40);
  EXPECT_EQ(site.value("TimeZone").toString(), QStringLiteral("Asia/Tokyo"));
  EXPECT_EQ(site.size(), 5);
}

// --- Bad files ---------------------------------------------------------------------------

struct TBadFile {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Says;  // parts the message must hold besides the file's path
  friend void PrintTo(const TBadFile& c, std::ostream* os) { *os << c.Name; }
};

std::vector<TBadFile> BadFiles() {
  std::string huge = SetupJson(SomeSettings()).toStdString();
  huge.insert(1, std::size_t(kSetupMaxBytes), ' ');  // still valid JSON, but too long
  return {
      {"Empty", "", {"空"}},
      {"OnlySpace", "  \n\t\n", {"空"}},
      {"NotJson", "Altitude = 45\n", {"JSON"}},
      {"CutShort", SetupJson(SomeSettings()).left(60).toStdString(), {"JSON"}},
      {"AnArray", "[45, 0, 30]", {"オブジェクト"}},
      {"AnotherFormat", Edited("format", "something-else"), {"\"format\"", "orvelan-setup"}},
      {"NoVersion", Edited("version", QJsonValue::Undefined), {"\"version\""}},
      {"NewerVersion", Edited("version", 7), {"バージョン 7", "バージョン 6"}},
      {"MissingField", Edited("FocalLength", QJsonValue::Undefined),
       {"\"FocalLength\"", "1000 から 30000 まで 100 刻み"}},
      {"StringForNumber", Edited("Altitude", "45"), {"\"Altitude\"", "\"45\"", "5 から 90 まで 1 刻み"}},
      {"NullForNumber", Edited("ImageShift", QJsonValue::Null), {"\"ImageShift\"", "-10 から 10"}},
      {"Fraction", Edited("PrismAngle", 2.5), {"\"PrismAngle\"", "2.5", "-100 から 100 まで 1 刻み"}},
      {"BelowRange", Edited("PlanetSize", 0), {"\"PlanetSize\"", "1 から 100 まで 1 刻み"}},
      {"AboveRange", Edited("Elevation", 10100), {"\"Elevation\"", "10100", "0 から 10000 まで 100 刻み"}},
      {"BeyondShort", Edited("FocalLength", 70000), {"\"FocalLength\"", "70000"}},
      {"OffStep", Edited("WavelengthG", 535), {"\"WavelengthG\"", "535", "10 刻み"}},
      {"OffStepElevation", Edited("Elevation", 150), {"\"Elevation\"", "100 刻み"}},
      {"UnknownGlass", Edited("Glass", "BK8"), {"\"Glass\"", "\"BK8\"", "\"BK7\"、\"SF2\""}},
      {"GlassAsNumber", Edited("Glass", 1), {"\"Glass\"", "\"BK7\"、\"SF2\""}},
      {"UnknownPrismType", Edited("PrismType", "Triple"), {"\"PrismType\"", "\"Single\"、\"Hybrid\""}},
      {"UnknownMember", Edited("Altitdue", 45), {"\"Altitdue\"", "Altitude"}},
      {"Huge", huge, {"大きすぎ", "65536"}},
      // The planner's inputs: the ranges of orvelan-table and the planner, or null.
      {"PixelSizeBelowRange", Edited("PixelSizeUm", 0.4),
       {"\"PixelSizeUm\"", "0.4", "範囲外", "0.5 から 30 までの数 (μm)", "null"}},
      {"AdcPrismAboveRange", Edited("AdcPrismDeg", 10.5), {"\"AdcPrismDeg\"", "10.5", "0.1 から 10 まで"}},
      {"AdcPositionZero", Edited("AdcPositionMm", 0), {"\"AdcPositionMm\"", "1 から 500 までの整数"}},
      {"AdcPositionFraction", Edited("AdcPositionMm", 120.5), {"\"AdcPositionMm\"", "120.5", "整数ではありません"}},
      {"PixelSizeAsText", Edited("PixelSizeUm", "3.75"), {"\"PixelSizeUm\"", "\"3.75\"", "数ではありません"}},
      {"AdcPrismAsFalse", Edited("AdcPrismDeg", false), {"\"AdcPrismDeg\"", "false"}},
      {"MissingPixelSize", Edited("PixelSizeUm", QJsonValue::Undefined), {"\"PixelSizeUm\"", "がありません", "null"}},
      {"PlannerInputInVersion1", Version1("AdcPrismDeg"), {"\"AdcPrismDeg\"", "知らない項目"}},
      // Version 3: the planner's mode, the planet and the site.
      {"UnknownMode", Edited("PlannerMode", "clock"), {"\"PlannerMode\"", "\"clock\"", "\"altitude\"、\"tonight\""}},
      {"MissingMode", Edited("PlannerMode", QJsonValue::Undefined), {"\"PlannerMode\"", "がありません"}},
      {"UnknownPlanet", Edited("Planet", "pluto"), {"\"Planet\"", "\"pluto\"", "\"jupiter\""}},
      {"PlanetAsNumber", Edited("Planet", 4), {"\"Planet\"", "\"mercury\""}},
      {"MissingPlanet", Edited("Planet", QJsonValue::Undefined), {"\"Planet\"", "がありません"}},
      {"MissingSite", Edited("Site", QJsonValue::Undefined), {"\"Site\"", "がありません"}},
      {"SiteAsText", Edited("Site", "東京"), {"\"Site\"", "\"東京\"", "null か"}},
      {"SiteLatitude", SiteEdited("LatitudeDeg", 91), {"\"Site\"", "緯度", "-90 から 90"}},
      {"SiteLongitude", SiteEdited("LongitudeDeg", -180.5), {"\"Site\"", "経度", "-180 から 180"}},
      {"SiteHeight", SiteEdited("HeightM", 10001), {"\"Site\"", "標高", "-500 から 10000"}},
      {"SiteZone", SiteEdited("TimeZone", "Nowhere/City"), {"\"Site\"", "Nowhere/City"}},
      {"SiteNoName", SiteEdited("Name", " "), {"\"Site\"", "名前"}},
      {"SiteNameAsNumber", SiteEdited("Name", 7), {"\"Site\"", "\"Name\"", "文字列ではありません"}},
      {"SiteLatitudeAsText", SiteEdited("LatitudeDeg", "35.68"), {"\"Site\"", "\"LatitudeDeg\"", "数ではありません"}},
      {"SiteUnknownMember", SiteEdited("Elevation", 40), {"\"Site\"", "\"Elevation\"", "知らない項目"}},
      {"SiteMissingMember", SiteEdited("TimeZone", QJsonValue::Undefined), {"\"Site\"", "\"TimeZone\"", "がありません"}},
      {"SiteInVersion2", Version2("Site"), {"\"Site\"", "知らない項目"}},
      {"PlanetInVersion2", Version2("Planet"), {"\"Planet\"", "知らない項目"}},
      // Version 4: the mount and the tolerance.
      {"UnknownMount", Edited("Mount", "dobsonian"), {"\"Mount\"", "\"dobsonian\"", "\"altaz\"、\"equatorial\""}},
      {"MissingMount", Edited("Mount", QJsonValue::Undefined), {"\"Mount\"", "がありません"}},
      {"ToleranceAboveRange", Edited("TolerancePx", 100.5), {"\"TolerancePx\"", "100.5", "範囲外", "0 から 100 までの数 (px)"}},
      {"ToleranceBelowRange", Edited("TolerancePx", -0.1), {"\"TolerancePx\"", "-0.1", "範囲外"}},
      {"ToleranceNull", Edited("TolerancePx", QJsonValue::Null), {"\"TolerancePx\"", "null", "数ではありません"}},
      {"ToleranceAsText", Edited("TolerancePx", "0.5"), {"\"TolerancePx\"", "\"0.5\"", "数ではありません"}},
      {"MissingTolerance", Edited("TolerancePx", QJsonValue::Undefined), {"\"TolerancePx\"", "がありません"}},
      {"MountInVersion3", Version3("Mount"), {"\"Mount\"", "知らない項目"}},
      // Version 5: the filters and the camera by name.
      {"FiltersTwo", Edited("Filters", "rgb,luminance"), {"\"Filters\"", "\"rgb,luminance\"", "コンマで区切った 3 つ"}},
      {"FiltersEmptyName", Edited("Filters", "rgb,,luminance"), {"\"Filters\"", "使えません"}},
      {"FiltersEmpty", Edited("Filters", ""), {"\"Filters\"", "使えません"}},
      {"FiltersAsNumber", Edited("Filters", 3), {"\"Filters\"", "3", "使えません"}},
      {"FiltersControl", Edited("Filters", "rgb\n"), {"\"Filters\"", "\"rgb\\n\"", "制御文字なし"}},
      {"FiltersTooLong", Edited("Filters", QString(kBandNameMaxChars + 1, QLatin1Char('f'))), {"\"Filters\"", "300 文字まで"}},
      {"CameraThree", Edited("Camera", "a,b,c"), {"\"Camera\"", "カメラ名 1 つ"}},
      {"MissingCamera", Edited("Camera", QJsonValue::Undefined), {"\"Camera\"", "がありません"}},
      {"FiltersInVersion4", Version4("Filters"), {"\"Filters\"", "知らない項目"}},
      // Version 6: the night plan.
      {"MissingNightPlan", Edited("NightPlan", QJsonValue::Undefined), {"\"NightPlan\"", "がありません", "[]"}},
      {"NightPlanNull", Edited("NightPlan", QJsonValue::Null), {"\"NightPlan\"", "null", "配列ではありません"}},
      {"NightPlanAsText", Edited("NightPlan", "saturn 17:00-20:00"), {"\"NightPlan\"", "配列ではありません"}},
      {"NightPlanStepAsText", Edited("NightPlan", QJsonArray{"saturn"}), {"\"NightPlan\" の 1 番目", "\"saturn\"", "使えません"}},
      {"NightPlanStepWithoutEnd", Edited("NightPlan", PlanEdited("Until", QJsonValue::Undefined)), {"\"NightPlan\" の 1 番目", "使えません"}},
      {"NightPlanStepWithMore", Edited("NightPlan", PlanEdited("Mount", "altaz")), {"\"NightPlan\" の 1 番目", "使えません"}},
      {"NightPlanUnknownPlanet", Edited("NightPlan", PlanEdited("Planet", "pluto")), {"\"NightPlan\" の 1 番目", "\"pluto\"", "\"jupiter\""}},
      {"NightPlanHour24", Edited("NightPlan", PlanEdited("Until", "24:00")), {"\"NightPlan\" の 1 番目", "\"Until\"", "\"24:00\"", "時刻ではありません"}},
      {"NightPlanTimeAsNumber", Edited("NightPlan", PlanEdited("From", 17)), {"\"NightPlan\" の 1 番目", "\"From\"", "時刻ではありません"}},
      {"NightPlanBackwards", Edited("NightPlan", PlanEdited("From", "04:00")), {"\"NightPlan\"", "1 番目: 終わりが始まりの後ではありません"}},
      {"NightPlanOverlap", Edited("NightPlan", QJsonArray{PlanStep("saturn", "17:00", "22:30"), PlanStep("jupiter", "22:00", "04:00")}), {"\"NightPlan\"", "1 番目と 2 番目の時間が重なっています"}},
      {"NightPlanOutOfOrder", Edited("NightPlan", QJsonArray{PlanStep("jupiter", "22:00", "04:00"), PlanStep("saturn", "17:00", "20:00")}), {"\"NightPlan\"", "2 番目が 1 番目より前に始まります"}},
      {"NightPlanInVersion5", Version5("NightPlan"), {"\"NightPlan\"", "知らない項目"}},
      // A member given twice is refused, not the last one taken; also when written with escapes.
      {"GlassTwice", Twice("{", "\"Glass\": \"SF2\","), {"\"Glass\"", "2 回以上"}},
      {"GlassTwiceEscaped", Twice("{", "\"\\u0047lass\": \"SF2\","), {"\"Glass\"", "2 回以上"}},
      {"SiteNameTwice", Twice("\"Site\"", "\"Name\": \"大阪\","), {"\"Site/Name\"", "2 回以上"}},
      {"SiteTwice", Twice("{", "\"Site\": null,"), {"\"Site\"", "2 回以上"}},
      // Site names: no control characters, at most 100 characters; quoted short and escaped.
      {"SiteNameWithLineEnds", SiteEdited("Name", "a\nb\nc"), {"\"Site\"", "「a\\nb\\nc」", "制御文字"}},
      {"SiteNameOfEscape", SiteEdited("Name", "\x1b]0;x\x07"), {"\"Site\"", "「\\x1B]0;x\\x07」"}},
      {"SiteNameTooLong", SiteEdited("Name", QString(10000, QLatin1Char('n'))), {"\"Site\"", "100 文字まで"}},
  };
}

class BadSetup : public ::testing::TestWithParam<TBadFile> {};

TEST_P(BadSetup, IsRefusedNamingTheFieldAndTheWindowStaysAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bad.json"));
  WriteBytes(path, GetParam().Bytes);
  TForm1 form;
  form.show();
  ClickArrow(form.UpDown1, TUDBtnType::btPrev, 3);  // away from the start values
  ClickArrow(form.UpDown8, TUDBtnType::btNext, 12);
  const TSettings settings = form.ReadSettings();
  const TReadouts readouts = ShownReadouts(form);
  const auto pictures = ShownPictures(form);
  const QString angleText = form.Edit5->text();
  const TPlannerInputs remembered{2.9, {}, 150.0};
  RememberPlannerInputs(remembered);
  const TSetupSky sky = RememberedSky();

  TStepLog steps(form);
  TMessageLog messages;
  THandlerGuard::Run([&] { form.OpenSetup(path); });  // as the menu command runs it

  ASSERT_EQ(messages.Messages.size(), 1u);
  const std::string& message = messages.Messages[0];
  EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
  for (const std::string& part : GetParam().Says)
    EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' missing from: " << message;
  EXPECT_TRUE(steps.Steps.empty());
  EXPECT_EQ(form.ReadSettings(), settings);
  EXPECT_EQ(ShownReadouts(form), readouts);
  EXPECT_EQ(ShownPictures(form), pictures);
  EXPECT_EQ(form.Edit5->text(), angleText);
  EXPECT_EQ(RememberedPlannerInputs(), remembered);
  EXPECT_EQ(RememberedSky(), sky);
}

INSTANTIATE_TEST_SUITE_P(Files, BadSetup, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(BadSetup, AMissingFileAndADirectoryAreRefusedToo) {
  QTemporaryDir dir;
  TForm1 form;
  TMessageLog messages;
  TStepLog steps(form);
  for (const QString& path : {dir.filePath(QStringLiteral("none.json")), dir.path()})
    THandlerGuard::Run([&] { form.OpenSetup(path); });
  EXPECT_EQ(messages.Messages.size(), 2u);
  EXPECT_TRUE(steps.Steps.empty());
  EXPECT_EQ(form.ReadSettings(), TSettings{});
}

// --- Good files --------------------------------------------------------------------------

TEST(GoodSetup, SavedAndOpenedThroughTheMenusGivesTheSameWindow) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("saturn.json"));
  TForm1 first;
  first.show();
  ClickArrow(first.UpDown1, TUDBtnType::btPrev, 20);
  ClickArrow(first.UpDown2, TUDBtnType::btNext, 7);
  ClickArrow(first.UpDown3, TUDBtnType::btPrev, 9);
  ClickArrow(first.UpDown7, TUDBtnType::btPrev, 20);
  ClickArrow(first.UpDown8, TUDBtnType::btPrev, 25);
  ClickArrow(first.UpDown9, TUDBtnType::btPrev, 8);
  ClickArrow(first.UpDown10, TUDBtnType::btNext, 2);
  PickGlass(first.ComboBox1, TGlass::SF2);
  bool saveDialog = false;
  AnswerNextFileDialog(path, &saveDialog);
  first.SaveAs1->trigger();
  ASSERT_TRUE(saveDialog);
  ASSERT_EQ(ParseSetup(QByteArray::fromStdString(ReadBytes(path))).Settings, first.ReadSettings());

  TForm1 second;
  second.show();
  TStepLog steps(second);
  TMessageLog messages;
  bool openDialog = false;
  AnswerNextFileDialog(path, &openDialog);
  second.Open1->trigger();
  ASSERT_TRUE(openDialog);
  EXPECT_TRUE(messages.Messages.empty());
  EXPECT_EQ(steps.Steps, BothPasses());  // the atmosphere pass and the prism pass, once each
  EXPECT_EQ(second.ReadSettings(), first.ReadSettings());
  EXPECT_EQ(ShownReadouts(second), ShownReadouts(first));
  EXPECT_EQ(ShownPictures(second), ShownPictures(first));
  for (std::size_t i = 0; i < second.SettingRows().size(); ++i)
    EXPECT_EQ(second.SettingRows()[i].Edit->text(), first.SettingRows()[i].Edit->text()) << i;
  EXPECT_EQ(second.ComboBox1->currentText(), QStringLiteral("SF2"));
  // The log written at close is the usual one, of the opened settings.
  EXPECT_EQ(SettingsLogText(second.ReadSettings()), SettingsLogText(first.ReadSettings()));
}

// Save (Ctrl+S) writes to the setup in use, the file opened or last saved, without asking;
// with none yet it asks for a name as Save As does, and that file is then the one in use.
TEST(GoodSetup, SaveWritesToTheSetupInUse) {
  QTemporaryDir dir;
  const QString first = dir.filePath(QStringLiteral("first.orvelan"));
  const QString second = dir.filePath(QStringLiteral("second.orvelan"));
  TForm1 form;
  form.show();
  TMessageLog messages;
  bool asked = false;
  AnswerNextFileDialog(first, &asked);
  form.Save1->trigger();  // Ctrl+S (ui_menus_test)
  ASSERT_TRUE(asked);  // none in use yet: Save As
  EXPECT_EQ(form.SetupPath(), first);
  ClickArrow(form.UpDown7, TUDBtnType::btPrev, 5);
  form.Save1->trigger();  // no dialog: into the same file
  EXPECT_EQ(ParseSetup(QByteArray::fromStdString(ReadBytes(first))).Settings, form.ReadSettings());

  WriteBytes(second, ReadBytes(first));
  ClickArrow(form.UpDown7, TUDBtnType::btNext, 3);
  form.OpenSetupFile(second);  // the opened one is now in use
  ClickArrow(form.UpDown8, TUDBtnType::btNext, 4);
  form.Save1->trigger();
  EXPECT_EQ(ParseSetup(QByteArray::fromStdString(ReadBytes(second))).Settings, form.ReadSettings());
  EXPECT_NE(ParseSetup(QByteArray::fromStdString(ReadBytes(first))).Settings, form.ReadSettings());
  EXPECT_TRUE(messages.Messages.empty());
}

// The prism angle's box reads as at start ("0") where a setup leaves the angle as it is, and
// in degrees with one decimal where the setup changes it.
TEST(GoodSetup, ThePrismAngleBoxReadsAsAtStartUntilTheAngleChanges) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("angle.orvelan"));
  TForm1 form;
  const QString start = form.Edit5->text();
  ASSERT_EQ(start, QStringLiteral("0"));
  for (const auto& [tenths, shown] : {std::pair{0, start}, std::pair{38, QStringLiteral("3.8")},
                                      std::pair{0, QStringLiteral("0.0")}}) {
    WriteBytes(path, Edited("PrismAngle", tenths));
    form.OpenSetup(path);
    EXPECT_EQ(form.Edit5->text(), shown) << tenths;
  }
}

TEST(GoodSetup, AHybridPrismDisablesTheGlassListAsItsButtonWould) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hybrid.json"));
  WriteBytes(path, Edited("PrismType", "Hybrid"));
  TForm1 form;
  TMessageLog messages;
  form.OpenSetup(path);
  EXPECT_TRUE(form.RadioButton2->isChecked());
  EXPECT_FALSE(form.RadioButton1->isChecked());
  EXPECT_FALSE(form.ComboBox1->isEnabled());
  EXPECT_EQ(form.ReadSettings().PrismType, TPrismType::Hybrid);
  EXPECT_EQ(ShownReadouts(form), ModelReadouts(form.ReadSettings()));
  WriteBytes(path, Edited("PrismType", "Single"));
  form.OpenSetup(path);
  EXPECT_TRUE(form.ComboBox1->isEnabled());
  EXPECT_EQ(form.ReadSettings(), SomeSettings());
}

// --- The planner's inputs without a planner ----------------------------------------------
// Before the planner is first opened, a setup saves the inputs it would start with and an
// opened setup leaves its inputs for it to start with.

TEST(GoodSetup, WithoutAPlannerTheRememberedInputsGoBothWays) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("camera.json"));
  RememberPlannerInputs(SomeInputs());
  TForm1 first;
  first.SaveSetupAs(path);
  const TSetup saved = ParseSetup(QByteArray::fromStdString(ReadBytes(path)));
  ASSERT_TRUE(saved.Planner.has_value());
  EXPECT_EQ(*saved.Planner, SomeInputs());

  RememberPlannerInputs({});
  TForm1 second;
  second.OpenSetup(path);
  EXPECT_EQ(RememberedPlannerInputs(), SomeInputs());
  EXPECT_EQ(second.PlannerInputs(), SomeInputs());

  // A file of version 1 has no say in them.
  const QString old = dir.filePath(QStringLiteral("old.json"));
  WriteBytes(old, Version1());
  RememberPlannerInputs({2.9, {}, {}});
  second.OpenSetup(old);
  EXPECT_EQ(second.ReadSettings(), SomeSettings());
  EXPECT_EQ(RememberedPlannerInputs(), (TPlannerInputs{2.9, {}, {}}));
}

TEST(GoodSetup, Version3SavesThePreferencesSkyAndOpeningKeepsItsSiteAndPlanet) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tonight.json"));
  TPlannerInputs tonight = SomeInputs();
  tonight.Mode = TPlannerMode::Tonight;
  RememberPlannerInputs(tonight);
  const TSavedSite other{QStringLiteral("Paris"), 48.85, 2.35, 35, "Europe/Paris"};
  const TSavedSite oldTokyo{kSite.Name, 35.0, 139.0, 0, "Asia/Tokyo"};
  {
    QSettings store = Preferences();
    SaveSites(store, {other, kSite});
    SetLastSiteName(store, kSite.Name);
    SetLastPlanet(store, 5);
  }
  TForm1 first;
  first.SaveSetupAs(path);
  const TSetup saved = ParseSetup(QByteArray::fromStdString(ReadBytes(path)));
  EXPECT_EQ(saved.Sky, (TSetupSky{5, kSite}));
  EXPECT_EQ(saved.Planner, tonight);

  // Elsewhere: another planet, the planner by altitude, and an older Tokyo last used.
  RememberPlannerInputs({});
  {
    QSettings store = Preferences();
    SaveSites(store, {oldTokyo, other});
    SetLastSiteName(store, other.Name);
    SetLastPlanet(store, 1);
  }
  TForm1 second;
  EXPECT_TRUE(second.PlanetItems[1]->isChecked());
  second.OpenSetup(path);
  EXPECT_EQ(second.ReadSettings(), first.ReadSettings());
  EXPECT_EQ(RememberedPlannerInputs(), tonight);  // the mode under Planner/Mode
  QSettings store = Preferences();
  EXPECT_EQ(store.value(QStringLiteral("Planner/Mode")).toString(), QStringLiteral("tonight"));
  EXPECT_EQ(LoadSites(store), (QList<TSavedSite>{kSite, other}));  // replaced by its name
  EXPECT_EQ(LastSiteName(store), kSite.Name);
  EXPECT_EQ(LastPlanet(store), 5);
  EXPECT_TRUE(second.PlanetItems[5]->isChecked());
  EXPECT_FALSE(second.PlanetItems[1]->isChecked());

  // A site of a new name is added after the others; a file of version 2 leaves the sky alone.
  const TSavedSite added{QStringLiteral("Hilo"), 19.72, -155.08, 10, "Pacific/Honolulu"};
  const QString third = dir.filePath(QStringLiteral("hilo.json"));
  WriteBytes(third, SetupJson(SomeSettings(), {}, {2, added}).toStdString());
  second.OpenSetup(third);
  EXPECT_EQ(LoadSites(store), (QList<TSavedSite>{kSite, other, added}));
  EXPECT_EQ(LastSiteName(store), added.Name);
  const QString old = dir.filePath(QStringLiteral("v2.json"));
  WriteBytes(old, Version2());
  second.OpenSetup(old);
  EXPECT_EQ(LoadSites(store), (QList<TSavedSite>{kSite, other, added}));
  EXPECT_EQ(LastSiteName(store), added.Name);
  EXPECT_EQ(LastPlanet(store), 2);
  EXPECT_EQ(RememberedPlannerInputs(), SomeInputs());  // version 2: by altitude
}

TEST(GoodSetup, TheMountAndTheToleranceAreSavedAndOpenedAndAnOlderFileLeavesThem) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plan.json"));
  const TSetupPlan plan{TMount::Equatorial, 1.25};
  RememberPlan(plan);
  TForm1 form;
  form.SaveSetupAs(path);
  EXPECT_EQ(ParseSetup(QByteArray::fromStdString(ReadBytes(path))).Plan, plan);
  RememberPlan({});
  form.OpenSetup(path);
  EXPECT_EQ(RememberedPlan(), plan);
  EXPECT_EQ(RememberedNightChoices().Mount, TMount::Equatorial);  // where the planner starts

  const TSetupPlan kept{TMount::AltAz, 3.0};
  RememberPlan(kept);
  const QString old = dir.filePath(QStringLiteral("v3.json"));
  WriteBytes(old, Version3());
  form.OpenSetup(old);
  EXPECT_EQ(form.ReadSettings(), SomeSettings());  // the file was taken
  EXPECT_EQ(RememberedPlan(), kept);
}

TEST(GoodSetup, TheFiltersAndTheCameraAreSavedAndOpenedAndAnOlderFileLeavesThem) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bands.json"));
  const TSetupBands bands{QStringLiteral("rgb"), QStringLiteral("colour-cmos")};
  RememberBands(bands);
  TForm1 form;
  form.SaveSetupAs(path);
  EXPECT_EQ(ParseSetup(QByteArray::fromStdString(ReadBytes(path))).Bands, bands);
  RememberBands({});
  EXPECT_EQ(RememberedBands(), TSetupBands{});
  form.OpenSetup(path);
  EXPECT_EQ(RememberedBands(), bands);

  const QString old = dir.filePath(QStringLiteral("v4.json"));
  WriteBytes(old, Version4());
  form.OpenSetup(old);
  EXPECT_EQ(form.ReadSettings(), SomeSettings());  // the file was taken
  EXPECT_EQ(RememberedBands(), bands);
}

// The preferences hold the names to the limits of a setup file: a name too long (it would
// stretch the planner's boxes), of control characters or of the wrong count reads as none.
TEST(RememberedNames, AreHeldToTheLimitsOfASetupFile) {
  const QString longest(kBandNameMaxChars, QLatin1Char('x'));
  const struct {
    QString Filters, Camera;
    TSetupBands Read;
  } cases[] = {
      {QStringLiteral("rgb"), QStringLiteral("colour-cmos"), {QStringLiteral("rgb"), QStringLiteral("colour-cmos")}},
      {longest, longest, {longest, longest}},
      {longest + QLatin1Char('x'), QString(100000, QLatin1Char('c')), {}},
      {QStringLiteral("a,b"), QStringLiteral("a,b,c"), {}},
      {QStringLiteral("a,b,c"), QStringLiteral("two\nlines"), {QStringLiteral("a,b,c"), std::nullopt}},
      {QStringLiteral("a,,c"), QStringLiteral(" "), {}},
  };
  for (const auto& c : cases) {
    {
      QSettings store = Preferences();
      store.setValue(QStringLiteral("Planner/Filters"), c.Filters);
      store.setValue(QStringLiteral("Planner/Camera"), c.Camera);
    }
    EXPECT_EQ(RememberedBands(), c.Read) << c.Filters.left(20).toStdString() << " " << c.Camera.left(20).toStdString();
  }
  RememberBands({});
}

TEST(GoodSetup, TheNightPlanIsSavedAndOpenedAndAnOlderFileLeavesIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plan.json"));
  const TNightPlan plan{{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
                         {sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}};
  RememberNightPlan(plan);
  TForm1 form;
  form.SaveSetupAs(path);
  EXPECT_EQ(ParseSetup(QByteArray::fromStdString(ReadBytes(path))).NightPlan, plan);
  RememberNightPlan({});
  form.OpenSetup(path);
  EXPECT_EQ(RememberedNightPlan(), plan);

  const QString old = dir.filePath(QStringLiteral("v5.json"));
  WriteBytes(old, Version5());
  RememberNightPlan({{{sky::TBody::Mars, QTime(1, 0), QTime(3, 0)}}});
  form.OpenSetup(old);
  EXPECT_EQ(form.ReadSettings(), SomeSettings());  // the file was taken
  EXPECT_EQ(RememberedNightPlan(), (TNightPlan{{{sky::TBody::Mars, QTime(1, 0), QTime(3, 0)}}}));
}

// The night's start as the preferences keep it: HH:MM, and anything else the whole night.
TEST(Preferences, TheNightsStartReadsBackAndAnythingElseIsTheWholeNight) {
  RememberNightStart(QTime(21, 5));
  EXPECT_EQ(Preferences().value(QStringLiteral("Planner/Start")).toString(), "21:05");
  EXPECT_EQ(RememberedNightStart(), QTime(21, 5));
  RememberNightStart(std::nullopt);
  EXPECT_FALSE(RememberedNightStart().has_value());
  for (const char* stored : {"25:00", "9 pm", "21:5"}) {
    Preferences().setValue(QStringLiteral("Planner/Start"), QString::fromLatin1(stored));
    EXPECT_FALSE(RememberedNightStart().has_value()) << stored;
  }
  Preferences().setValue(QStringLiteral("Planner/Start"), QStringLiteral(" 4:30 "));
  EXPECT_EQ(RememberedNightStart(), QTime(4, 30));
}

// A value of the night's keys that cannot be read is said on standard error, with its key, its
// text and what is taken instead, and is not taken.
TEST(Preferences, AnUnreadableNightValueIsNotedWithWhatIsTakenInstead) {
  struct TCase {
    const char* Key;
    const char* Stored;
    const char* Note;
    std::function<bool()> TakenInstead;
  };
  const TCase cases[] = {
      {"Planner/NightPlan", "saturn at dusk", "Planner/NightPlan is no night plan, none is taken: ",
       [] { return RememberedNightPlan() == TNightPlan{}; }},
      {"Planner/Start", "9 pm", "Planner/Start is no time, the whole night is taken: ",
       [] { return !RememberedNightStart().has_value(); }},
      {"Planner/Evening", "tomorrow", "Planner/Evening is no date, the site's evening is taken: ",
       [] { return !RememberedEvening().has_value(); }},
      {"View/NightBrightness", "blinding", "View/NightBrightness is no brightness, medium is taken: ",
       [] { return RememberedNightBrightness() == kDefaultNightBrightness; }},
  };
  for (const TCase& c : cases) {
    Preferences().setValue(QLatin1String(c.Key), QLatin1String(c.Stored));
    testing::internal::CaptureStderr();
    const bool taken = c.TakenInstead();
    const std::string said = testing::internal::GetCapturedStderr();
    Preferences().remove(QLatin1String(c.Key));
    EXPECT_TRUE(taken) << c.Key;
    EXPECT_NE(said.find(std::string("orvelan: preferences: ") + c.Note), std::string::npos) << said;
    EXPECT_NE(said.find(c.Stored), std::string::npos) << said;
  }
}

// What the preferences hold for an input, and what it reads as: 0 (or nothing usable) is none.
struct TRemembered {
  const char* Name;
  QVariant Stored;
  std::optional<double> Read;
  friend void PrintTo(const TRemembered& c, std::ostream* os) { *os << c.Name; }
};

class RememberedInput : public ::testing::TestWithParam<TRemembered> {};

TEST_P(RememberedInput, ReadsAsTheBoxWouldShowIt) {
  Preferences().setValue(QStringLiteral("Planner/AdcPrismDeg"), GetParam().Stored);
  EXPECT_EQ(RememberedPlannerInputs().AdcPrismDeg, GetParam().Read);
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, RememberedInput,
    ::testing::Values(TRemembered{"Zero", 0.0, std::nullopt},
                      TRemembered{"Nothing", QVariant(), std::nullopt},
                      TRemembered{"Text", QStringLiteral("two"), std::nullopt},
                      TRemembered{"OutOfRange", 12.5, std::nullopt},
                      TRemembered{"Negative", -2.0, std::nullopt},
                      TRemembered{"Usual", 2.0, 2.0},
                      TRemembered{"AfterSteps", 4.999999999999998, 5.0},
                      TRemembered{"AsTextInTheFile", QStringLiteral("1.5"), 1.5},
                      // Numbers far out of range are none, never clamped to the nearest end.
                      TRemembered{"Huge", QStringLiteral("1e308"), std::nullopt},
                      TRemembered{"Infinite", QStringLiteral("inf"), std::nullopt},
                      TRemembered{"NotANumber", QStringLiteral("nan"), std::nullopt},
                      TRemembered{"DecimalComma", QStringList{QStringLiteral("1"), QStringLiteral("5")}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Preferences, AToleranceOutOfRangeReadsAsTheDefault) {
  for (const QVariant& stored : {QVariant(QStringLiteral("1e308")), QVariant(QStringLiteral("abc")), QVariant(-1.0)}) {
    Preferences().setValue(QStringLiteral("Planner/TolerancePx"), stored);
    EXPECT_EQ(RememberedNightChoices().TolerancePx, kScheduleTolerance.Default) << stored.toString().toStdString();
  }
  Preferences().setValue(QStringLiteral("Planner/TolerancePx"), 2.5);
  EXPECT_EQ(RememberedNightChoices().TolerancePx, 2.5);
}

// --- The file dialogs --------------------------------------------------------------------

TEST(SetupDialogs, StartInTheFolderOfTheLastSetupOpenedOrSaved) {
  QTemporaryDir first, second;
  const QString inSecond = second.filePath(QStringLiteral("setup.json"));
  SaveSetup(inSecond, SomeSettings(), {});
  RememberSetupFolder(first.path());

  TForm1 form;
  form.show();
  bool seen = false;
  QString folder;
  AnswerNextFileDialog(inSecond, &seen, &folder);
  form.Open1->trigger();
  ASSERT_TRUE(seen);
  EXPECT_EQ(folder.toStdString(), first.path().toStdString());
  EXPECT_EQ(form.ReadSettings(), SomeSettings());

  // The folder of the file opened, in this window and in a new one.
  for (const bool newWindow : {false, true}) {
    TForm1 other;
    TForm1& saving = newWindow ? other : form;
    seen = false;
    const QString name = newWindow ? QStringLiteral("again.json") : QStringLiteral("saved.json");
    AnswerNextFileDialog(second.filePath(name), &seen, &folder);  // new: no overwrite question
    saving.SaveAs1->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(folder.toStdString(), second.path().toStdString()) << "new window: " << newWindow;
  }
  // A folder that is gone is not offered.
  RememberSetupFolder(first.filePath(QStringLiteral("gone")));
  EXPECT_EQ(RememberedSetupFolder(), QString());
}

// --- Recent setups -----------------------------------------------------------------------

// The items of File > recent setups as the menu shows them when it opens.
QStringList RecentItems(TForm1& form) {
  emit form.Recent1->aboutToShow();
  QStringList texts;
  for (const QAction* item : form.Recent1->actions())
    texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
  return texts;
}

TEST(RecentSetups, OpenedAndSavedComeFirstOnceAndTheOldestGo) {
  ForgetRecentSetups();
  QTemporaryDir dir;
  TForm1 form;
  form.show();
  EXPECT_EQ(RecentItems(form), (QStringList{QStringLiteral("(なし)"), QStringLiteral("-"),
                                            QStringLiteral("一覧を消去(&C)")}));
  EXPECT_FALSE(form.ClearRecent1->isEnabled());

  QStringList files;
  for (int i = 0; i <= kRecentSetupsKept; ++i) {
    files << dir.filePath(QStringLiteral("setup%1.orvelan").arg(i));
    SaveSetup(files.back(), SomeSettings(), {});
    form.OpenSetupFile(files.back());
  }
  QStringList latestFirst(files.rbegin(), files.rend());
  EXPECT_EQ(RememberedRecentSetups(), latestFirst.mid(0, kRecentSetupsKept));
  // Opened again, it moves to the front, once; a file saved as comes first too.
  form.OpenSetupFile(files[3]);
  const QString saved = dir.filePath(QStringLiteral("saved.orvelan"));
  bool seen = false;
  AnswerNextFileDialog(saved, &seen);
  form.SaveAs1->trigger();
  ASSERT_TRUE(seen);
  const QStringList expected{saved, files[3], files[6], files[5], files[4], files[2]};
  EXPECT_EQ(RememberedRecentSetups(), expected);
  // A bad file is not added.
  WriteBytes(dir.filePath(QStringLiteral("bad.orvelan")), "{}");
  TMessageLog messages;
  THandlerGuard::Run([&] { form.OpenSetupFile(dir.filePath(QStringLiteral("bad.orvelan"))); });
  EXPECT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(RememberedRecentSetups(), expected);

  const QStringList items = RecentItems(form);
  ASSERT_EQ(items.size(), kRecentSetupsKept + 2);
  EXPECT_EQ(items[0], QStringLiteral("&1 ") + Quoted(saved));
  EXPECT_EQ(items[kRecentSetupsKept - 1], QStringLiteral("&%1 ").arg(kRecentSetupsKept) + Quoted(files[2]));
  EXPECT_EQ(items.back(), QStringLiteral("一覧を消去(&C)"));
  // A name relative to the current folder is kept whole.
  const QString current = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  RememberRecentSetup(QStringLiteral("setup0.orvelan"));
  QDir::setCurrent(current);
  EXPECT_EQ(RememberedRecentSetups().front(), files[0]);
}

TEST(RecentSetups, AnItemOpensItsFileAndOneThatIsGoneIsTakenOffWithAMessage) {
  ForgetRecentSetups();
  QTemporaryDir dir;
  // An "&" in a folder's name is shown, not taken as an access key.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("R&D")));
  const QString kept = dir.filePath(QStringLiteral("R&D/kept.orvelan"));
  const QString gone = dir.filePath(QStringLiteral("gone.orvelan"));
  SaveSetup(kept, SomeSettings(), {});
  SaveSetup(gone, TSettings{}, {});
  RememberRecentSetup(kept);
  RememberRecentSetup(gone);
  ASSERT_TRUE(QFile::remove(gone));

  TForm1 form;
  form.show();
  const QStringList items = RecentItems(form);
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items[1], QStringLiteral("&2 ") + Quoted(kept).replace(QStringLiteral("&"), QStringLiteral("&&")));
  TMessageLog messages;
  TStepLog steps(form);
  form.Recent1->actions()[0]->trigger();  // gone
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_NE(messages.Messages[0].find("gone.orvelan"), std::string::npos) << messages.Messages[0];
  EXPECT_NE(messages.Messages[0].find("一覧から外しました"), std::string::npos) << messages.Messages[0];
  EXPECT_TRUE(steps.Steps.empty());
  EXPECT_EQ(form.ReadSettings(), TSettings{});
  EXPECT_EQ(RememberedRecentSetups(), QStringList{kept});
  QApplication::processEvents();  // the old items go

  ASSERT_EQ(RecentItems(form).size(), 3);  // kept, separator, Clear
  form.Recent1->actions()[0]->trigger();
  EXPECT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(form.ReadSettings(), SomeSettings());

  EXPECT_TRUE(form.ClearRecent1->isEnabled());
  form.ClearRecent1->trigger();
  EXPECT_TRUE(RememberedRecentSetups().isEmpty());
  EXPECT_EQ(RecentItems(form).front(), QStringLiteral("(なし)"));
}

// --- Saving ------------------------------------------------------------------------------

TEST(SaveSetup, AFailedSaveSaysSoAndLeavesTheOldFileWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kept.json"));
  const std::string old = SetupJson(TSettings{}).toStdString();
  WriteBytes(path, old);
  // A file size limit below the document's size makes the write fail part-way, as a full
  // disk would; the limit binds root as well. The child sends what SaveSetup threw through a
  // pipe, which the limit does not bind.
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{40, 40};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(71);
    try {
      SaveSetup(path, SomeSettings(), SomeInputs());
    } catch (const TSetupError& e) {
      const std::string message = e.what();
      const bool sent = write(channel[1], message.data(), message.size()) ==
                        static_cast<ssize_t>(message.size());
      _exit(sent ? 0 : 72);
    }
    _exit(1);
  }
  close(channel[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) message.append(buffer, std::size_t(n));
  close(channel[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "SaveSetup did not throw under the size limit";
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
  // No temporary file is left beside it.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path().toStdString()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, std::vector<std::string>{"kept.json"});
}

TEST(SaveSetup, APlannerInputOutOfItsRangeIsNotWritten) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("wide.json"));
  try {
    SaveSetup(path, SomeSettings(), {kPixelSize.Maximum * 2, std::nullopt, std::nullopt});
    ADD_FAILURE() << "saved";
  } catch (const TSetupError& e) {
    EXPECT_NE(std::string(e.what()).find("\"PixelSizeUm\""), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(path.toStdString()));
}

TEST(SaveSetup, SavingOntoADirectoryShowsTheReason) {
  QTemporaryDir dir;
  TForm1 form;
  TMessageLog messages;
  THandlerGuard::Run([&] { form.SaveSetupAs(dir.path()); });
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_NE(messages.Messages[0].find(dir.path().toStdString()), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir.path().toStdString()));
}

// --- Long texts in messages --------------------------------------------------------------
// A message quotes at most kQuotedChars characters of what the user gave: the beginning and
// the end, with "…" in the middle.

struct TElideCase {
  const char* Name;
  QString Text;
  QString Expected;
  friend void PrintTo(const TElideCase& c, std::ostream* os) { *os << c.Name; }
};

QString Repeated(const QString& piece, int times) { return piece.repeated(times); }

std::vector<TElideCase> ElideCases() {
  const QString digits = QStringLiteral("0123456789");
  const QString smile = QString::fromUcs4(U"\U0001F600");  // two UTF-16 units
  return {
      {"Empty", QString(), QString()},
      {"AtTheLimit", Repeated(digits, 8), Repeated(digits, 8)},
      {"OneOver", Repeated(digits, 8) + QLatin1Char('X'),
       Repeated(digits, 3) + digits.left(9) + QStringLiteral("…") + digits.right(9) +
           Repeated(digits, 3) + QLatin1Char('X')},
      {"Japanese", Repeated(QStringLiteral("あ"), 60) + Repeated(QStringLiteral("い"), 60),
       Repeated(QStringLiteral("あ"), 39) + QStringLiteral("…") + Repeated(QStringLiteral("い"), 40)},
      // Counted in characters, and never cut inside one.
      {"BeyondTheBasicPlane", Repeated(smile, 81),
       Repeated(smile, 39) + QStringLiteral("…") + Repeated(smile, 40)},
      // Control characters are written as escapes: no line break, no terminal sequence.
      {"LineEnds", QStringLiteral("a\nb\rc\td"), QStringLiteral("a\\nb\\rc\\td")},
      {"TerminalSequences", QString::fromUtf8("\x1b[2J\x7f\u0085\x07"), QStringLiteral("\\x1B[2J\\x7F\\x85\\x07")},
      {"LongWithControls", Repeated(QStringLiteral("\n"), 100),
       Repeated(QStringLiteral("\\n"), 39) + QStringLiteral("…") + Repeated(QStringLiteral("\\n"), 40)},
  };
}

class Elide : public ::testing::TestWithParam<TElideCase> {};

TEST_P(Elide, KeepsBothEndsAroundAnEllipsis) {
  const QString elided = Quoted(GetParam().Text);
  EXPECT_EQ(elided.toStdString(), GetParam().Expected.toStdString());
  if (!elided.contains(QLatin1Char('\\'))) {  // escapes lengthen what is quoted, not what is kept
    EXPECT_LE(elided.toUcs4().size(), kQuotedChars);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, Elide, ::testing::ValuesIn(ElideCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(BadSetup, LongPathsValuesAndNamesAreQuotedShortened) {
  QTemporaryDir dir;
  const QString longFolder = dir.filePath(QString(200, QLatin1Char('d')));
  ASSERT_TRUE(QDir().mkpath(longFolder));
  struct TLong {
    QString Path;
    std::string Bytes;
    QString Long;  // the long text the message must not quote whole
    QString Quoted;  // ... but shortened
  };
  const QString value(300, QLatin1Char('v'));
  const std::string member(300, 'm');
  const TLong cases[] = {
      {longFolder + QStringLiteral("/none.json"), {}, longFolder,
       Quoted(longFolder + QStringLiteral("/none.json"))},
      {dir.filePath(QStringLiteral("value.json")), Edited("Glass", value), value,
       QLatin1Char('"') + Quoted(value) + QLatin1Char('"')},
      {dir.filePath(QStringLiteral("member.json")), Edited(member.c_str(), 1),
       QString::fromStdString(member), QLatin1Char('"') + Quoted(QString::fromStdString(member)) + QLatin1Char('"')},
  };
  for (const TLong& c : cases) {
    if (!c.Bytes.empty()) WriteBytes(c.Path, c.Bytes);
    TMessageLog messages;
    TForm1 form;
    THandlerGuard::Run([&] { form.OpenSetup(c.Path); });
    ASSERT_EQ(messages.Messages.size(), 1u);
    const QString message = QString::fromStdString(messages.Messages[0]);
    EXPECT_FALSE(message.contains(c.Long)) << messages.Messages[0];
    EXPECT_TRUE(message.contains(c.Quoted)) << messages.Messages[0];
  }
}

// --- Preferences -------------------------------------------------------------------------

TEST(Preferences, LiveInAFolderOfTheTestProgramsOwn) {
  const QString user = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
  const QString file = QSettings(QStringLiteral("Orvelan"), QStringLiteral("orvelan")).fileName();
  EXPECT_FALSE(file.startsWith(user + QLatin1Char('/'))) << file.toStdString();
}

// --- What is not a regular file ----------------------------------------------------------
// A FIFO, a device or a folder is never read as a setup nor replaced by one: opening one could
// wait for a writer forever, and saving over one would put a regular file in its place.

// How a call ended in a child process: what it threw, or that it returned, or the signal that
// ended it (a call still running after kChildSeconds is killed by SIGALRM).
struct TChildEnd {
  bool Threw = false;
  std::string Message;  // of the exception
  int Signal = 0;       // 0: the child ended on its own
};

TChildEnd EndOfCallInChild(const std::function<void()>& call) {
  constexpr unsigned kChildSeconds = 10;
  int channel[2];
  if (pipe(channel) != 0) return {false, "pipe failed", -1};
  const pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    alarm(kChildSeconds);
    int code = 0;
    try {
      call();
    } catch (const std::exception& e) {
      const std::string message = e.what();
      code = write(channel[1], message.data(), message.size()) ==
                     static_cast<ssize_t>(message.size())
                 ? 1
                 : 72;
    }
    _exit(code);
  }
  close(channel[1]);
  TChildEnd end;
  char buffer[512];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
    end.Message.append(buffer, std::size_t(n));
  close(channel[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return {false, "no child", -1};
  if (WIFSIGNALED(status)) end.Signal = WTERMSIG(status);
  end.Threw = WIFEXITED(status) && WEXITSTATUS(status) == 1;
  return end;
}

// What identifies a directory entry's object: replacing it changes the inode.
struct TNode {
  dev_t Device = 0;
  ino_t Inode = 0;
  mode_t Mode = 0;
  dev_t Rdev = 0;
  friend bool operator==(const TNode&, const TNode&) = default;
};

TNode NodeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  return {st.st_dev, st.st_ino, st.st_mode, st.st_rdev};
}

std::vector<std::string> Entries(const QTemporaryDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path().toStdString()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct TNotRegular {
  const char* Name;
  // Makes the object in `dir` and returns its path; may open file descriptors into `held`
  // (closed by the test), which the child inherits.
  QString (*Make)(const QTemporaryDir& dir, std::vector<int>& held);
  const char* Kind;  // what the message calls it
  friend void PrintTo(const TNotRegular& c, std::ostream* os) { *os << c.Name; }
};

QString Fifo(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("setup.json"));
  return mkfifo(path.toLocal8Bit().constData(), 0600) == 0 ? path : QString();
}

// A character device that may be replaced without harm: as root, a node of our own for the
// null device made in the test's folder; otherwise /dev/null itself, whose folder an ordinary
// user cannot change.
QString CharacterDevice(const QTemporaryDir& dir) {
  if (geteuid() != 0) return QStringLiteral("/dev/null");
  const QString path = dir.filePath(QStringLiteral("setup.json"));
  return mknod(path.toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 ? path
                                                                                    : QString();
}

std::vector<TNotRegular> NotRegularForOpening() {
  return {
      {"FifoWithoutWriter", [](const QTemporaryDir& dir, std::vector<int>&) { return Fifo(dir); },
       "FIFO"},
      // A writer that never writes: the read would wait for it.
      {"FifoWithSilentWriter",
       [](const QTemporaryDir& dir, std::vector<int>& held) {
         const QString path = Fifo(dir);
         held.push_back(open(path.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK));
         return path;
       },
       "FIFO"},
      // Endless zeros: read only, so the real one does.
      {"EndlessDevice", [](const QTemporaryDir&, std::vector<int>&) { return QStringLiteral("/dev/zero"); },
       "デバイス"},
      {"Folder", [](const QTemporaryDir& dir, std::vector<int>&) { return dir.path(); }, "フォルダ"},
  };
}

std::vector<TNotRegular> NotRegularForSaving() {
  return {
      {"FifoWithoutReader", [](const QTemporaryDir& dir, std::vector<int>&) { return Fifo(dir); },
       "FIFO"},
      {"FifoWithReader",
       [](const QTemporaryDir& dir, std::vector<int>& held) {
         const QString path = Fifo(dir);
         held.push_back(open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK));
         return path;
       },
       "FIFO"},
      {"CharacterDevice",
       [](const QTemporaryDir& dir, std::vector<int>&) { return CharacterDevice(dir); }, "デバイス"},
      {"Folder", [](const QTemporaryDir& dir, std::vector<int>&) { return dir.path(); }, "フォルダ"},
  };
}

class OpenNotRegular : public ::testing::TestWithParam<TNotRegular> {};

TEST_P(OpenNotRegular, IsRefusedAtOnceAndLeftAsItWas) {
  QTemporaryDir dir;
  std::vector<int> held;
  const QString path = GetParam().Make(dir, held);
  ASSERT_FALSE(path.isEmpty()) << "could not make the " << GetParam().Name;
  const TNode before = NodeOf(path.toStdString());
  const TChildEnd end = EndOfCallInChild([&] { LoadSetup(path); });
  for (int fd : held) close(fd);
  EXPECT_EQ(end.Signal, 0) << "the open hung or crashed (signal " << end.Signal << ")";
  ASSERT_TRUE(end.Threw) << "a setup was read from it";
  EXPECT_NE(end.Message.find(path.toStdString()), std::string::npos) << end.Message;
  EXPECT_NE(end.Message.find("通常のファイルではありません"), std::string::npos) << end.Message;
  EXPECT_NE(end.Message.find(GetParam().Kind), std::string::npos) << end.Message;
  EXPECT_EQ(NodeOf(path.toStdString()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenNotRegular, ::testing::ValuesIn(NotRegularForOpening()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Both writers: setups, and the planner's CSV and PNG exports.
struct TWriter {
  const char* Name;
  void (*Write)(const QString& path);
};
const TWriter kWriters[] = {
    {"SaveSetup", [](const QString& path) { SaveSetup(path, SomeSettings(), {}); }},
    {"WriteFileAtomically",
     [](const QString& path) { WriteFileAtomically(path, QByteArrayLiteral("a,b\n1,2\n")); }},
};

class SaveNotRegular : public ::testing::TestWithParam<TNotRegular> {};

TEST_P(SaveNotRegular, IsRefusedBeforeAnythingIsTouched) {
  for (const TWriter& writer : kWriters) {
    SCOPED_TRACE(writer.Name);
    QTemporaryDir dir;
    std::vector<int> held;
    const QString path = GetParam().Make(dir, held);
    ASSERT_FALSE(path.isEmpty()) << "could not make the " << GetParam().Name;
    const TNode before = NodeOf(path.toStdString());
    const std::vector<std::string> entries = Entries(dir);
    const TChildEnd end = EndOfCallInChild([&] { writer.Write(path); });
    for (int fd : held) close(fd);
    EXPECT_EQ(end.Signal, 0) << "the save hung or crashed (signal " << end.Signal << ")";
    EXPECT_TRUE(end.Threw) << "the save went ahead";
    EXPECT_NE(end.Message.find(path.toStdString()), std::string::npos) << end.Message;
    EXPECT_NE(end.Message.find("通常のファイルではありません"), std::string::npos) << end.Message;
    EXPECT_NE(end.Message.find(GetParam().Kind), std::string::npos) << end.Message;
    EXPECT_EQ(NodeOf(path.toStdString()), before) << "it was replaced";
    EXPECT_EQ(Entries(dir), entries) << "something was left beside it";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveNotRegular, ::testing::ValuesIn(NotRegularForSaving()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SaveSetup, ALinkToARegularFileIsFollowedAndTheFileReplaced) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("target.json"));
  const QString link = dir.filePath(QStringLiteral("link.json"));
  WriteBytes(target, "old");
  fs::create_symlink(target.toStdString(), link.toStdString());
  SaveSetup(link, SomeSettings(), {});
  EXPECT_TRUE(fs::is_symlink(link.toStdString()));
  EXPECT_EQ(ParseSetup(QByteArray::fromStdString(ReadBytes(target))).Settings, SomeSettings());
}

}  // namespace
