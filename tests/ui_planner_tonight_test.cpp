// The planner's "tonight" mode on the offscreen platform: the switch between the modes, the
// night's rows and CSV against orvelan-table's, the schedule against NightSchedule for both
// mounts and both correctors, what recomputes the rows, the line at now, the mode in the
// planner's inputs and the planner without a kept site.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "files/Setup.h"
#include "files/Sites.h"
#include "model/FormatNumber.h"
#include "night/NightTable.h"
#include "planner/Planner.h"
#include "table/TableArguments.h"
#include "ui/Main.h"
#include "ui/Preferences.h"
#include "planner_test_support.h"
#include "ui_test_support.h"

using namespace orvelan;
using namespace orvelan::testing_support;

namespace {

const TSavedSite kTokyo{QStringLiteral("東京"), 35.68, 139.77, 40, "Asia/Tokyo"};
const QStringList kTokyoNight = {"--planet", "saturn", "--site", "35.68,139.77,40", "--date",
                                 "2026-12-12", "--time-zone", "Asia/Tokyo", "--step", "10"};
const QDate kEvening(2026, 12, 12);

// Every test gets its own preferences, with Tokyo kept and Saturn chosen unless it says not.
class TonightTest : public PlannerFixture {
 protected:
  static void KeepTokyo() {
    QSettings store = Preferences();
    SaveSites(store, {TSavedSite{QStringLiteral("札幌"), 43.06, 141.35, 20, "Asia/Tokyo"}, kTokyo});
    SetLastSiteName(store, kTokyo.Name);
    SetLastPlanet(store, PlanetIndex("saturn"));
  }
  // As the user picks an item of a drop-down list.
  static void Pick(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
    Settle();
  }
  // The planner in "tonight" on kEvening, with the window's prism angle at 2.1 degrees.
  static TPlanner& OpenTonight(TForm1& form) {
    form.show();
    ClickArrow(form.UpDown8, TUDBtnType::btNext, 21);
    TPlanner& planner = OpenPlanner(form);
    planner.DateBox()->setDate(kEvening);
    Pick(planner.ModeBox(), 1);
    return planner;
  }
};

// What orvelan-table computes for these options.
TTableJob TableJob(const QStringList& options) {
  const TTableCommand command = ParseTableArguments(QStringList{QStringLiteral("orvelan-table")} + options);
  const auto* job = std::get_if<TTableJob>(&command);
  if (job == nullptr || !job->Night) {
    ADD_FAILURE() << "orvelan-table takes no night from " << options.join(' ').toStdString();
    return {};
  }
  return *job;
}

TEST_F(TonightTest, TheModeSwitchesTheChartTheTableAndTheTitleAndIsRemembered) {
  KeepTokyo();
  {
    TForm1 form;
    form.show();
    TPlanner& planner = OpenPlanner(form);
    EXPECT_EQ(planner.Mode(), TPlannerMode::ByAltitude);
    EXPECT_TRUE(planner.ChartView()->isVisible());
    EXPECT_FALSE(planner.NightChartView()->isVisible());
    EXPECT_FALSE(planner.PlanetBox()->isVisible());
    const QString altitudeTitle = planner.windowTitle();
    EXPECT_EQ(planner.NightRuns(), 0);  // nothing computed for a mode not shown

    planner.DateBox()->setDate(kEvening);
    Pick(planner.ModeBox(), 1);
    EXPECT_EQ(planner.Mode(), TPlannerMode::Tonight);
    EXPECT_TRUE(planner.NightChartView()->isVisible());
    EXPECT_TRUE(planner.NightTable()->isVisible());
    EXPECT_FALSE(planner.Table()->isVisible());
    EXPECT_TRUE(planner.PlanetBox()->isVisible());
    EXPECT_EQ(planner.PlanetBox()->currentText(), QStringLiteral("土星"));
    EXPECT_EQ(planner.SiteBox()->currentText(), kTokyo.Name);
    EXPECT_NE(planner.windowTitle(), altitudeTitle);
    EXPECT_EQ(planner.NightRuns(), 1);
    EXPECT_GT(planner.NightModel()->rowCount(), 10);
    EXPECT_EQ(planner.NightAltitude()->count(), planner.NightModel()->rowCount());

    Pick(planner.ModeBox(), 0);
    EXPECT_TRUE(planner.ChartView()->isVisible());
    EXPECT_EQ(planner.windowTitle(), altitudeTitle);
    Pick(planner.ModeBox(), 1);
  }
  TForm1 form;
  form.show();
  EXPECT_EQ(OpenPlanner(form).Mode(), TPlannerMode::Tonight);
}

// The planner's inputs and the options that give orvelan-table the same night.
struct TNightCase {
  const char* Name;
  int Planet;  // index of kPlanetNames
  double PixelSize, AdcPrism;
  QStringList Options;
};

class TonightRows : public TonightTest, public ::testing::WithParamInterface<TNightCase> {};

TEST_P(TonightRows, EqualTheTableProgramsNightAndExportItsCsv) {
  KeepTokyo();
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  Pick(planner.PlanetBox(), GetParam().Planet);
  planner.PixelSize()->setValue(GetParam().PixelSize);
  planner.AdcPrism()->setValue(GetParam().AdcPrism);
  planner.AdcPosition()->setValue(100);
  Settle();

  QStringList options = kTokyoNight + QStringList{"--angle", "2.1"} + GetParam().Options;
  options[1] = QString::fromUtf8(kPlanetNames[static_cast<std::size_t>(GetParam().Planet)]);
  const TTableJob job = TableJob(options);
  ASSERT_TRUE(job.Night);
  const std::vector<TNightTableRow> expected = ComputeNightTable(*job.Night);
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(planner.NightRows().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(planner.NightRows()[i].Sky, expected[i].Sky) << i;
    EXPECT_EQ(planner.NightRows()[i].Row, expected[i].Row) << i;
  }
  // The table: the file's columns, the local clock first.
  const TNightModel& model = *planner.NightModel();
  EXPECT_EQ(model.rowCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(model.HeaderText(1), QStringLiteral("time_local"));
  EXPECT_EQ(model.CellText(0, 1), QDateTime::fromSecsSinceEpoch(expected[0].Sky.Utc, job.Night->Zone)
                                      .toString(QStringLiteral("HH:mm")));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("tonight.csv"));
  planner.ExportCsv(path);
  const std::string csv = NightCsv(*job.Night, expected);
  EXPECT_EQ(ReadBytes(path), csv);
  EXPECT_EQ(csv.substr(0, csv.find('\n')).rfind("time_utc,time_local,sun_altitude_deg", 0), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Corrector, TonightRows,
    ::testing::Values(
        TNightCase{"SaturnWedge", 5, 0, 0, {}},
        TNightCase{"SaturnPixels", 5, 2.9, 0, {"--pixel-size", "2.9"}},
        TNightCase{"SaturnTwoPrism", 5, 2.9, 2,
                   {"--pixel-size", "2.9", "--adc-prism", "2", "--adc-position", "100"}},
        TNightCase{"MoonTwoPrism", 2, 0, 1.5, {"--adc-prism", "1.5", "--adc-position", "100"}}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TScheduleCase {
  const char* Name;
  TMount Mount;
  double AdcPrism;  // 0: the wedge
  double Tolerance;
};

class TonightSchedule : public TonightTest, public ::testing::WithParamInterface<TScheduleCase> {};

TEST_P(TonightSchedule, ListsNightSchedulesAdjustmentsWithMarksAndTheSawTooth) {
  KeepTokyo();
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  planner.PixelSize()->setValue(2.9);
  planner.AdcPrism()->setValue(GetParam().AdcPrism);
  planner.AdcPosition()->setValue(100);
  planner.ToleranceBox()->setValue(GetParam().Tolerance);
  Pick(planner.MountBox(), GetParam().Mount == TMount::Equatorial ? 1 : 0);
  Settle();
  ASSERT_EQ(planner.Mount(), GetParam().Mount);

  QStringList options = kTokyoNight + QStringList{"--angle", "2.1", "--pixel-size", "2.9"};
  if (GetParam().AdcPrism > 0)
    options << "--adc-prism" << QString::number(GetParam().AdcPrism) << "--adc-position" << "100";
  const TTableJob job = TableJob(options);
  const std::vector<TNightTableRow> rows = ComputeNightTable(*job.Night);
  const TSchedule expected = NightSchedule(*job.Night, rows, GetParam().Tolerance, GetParam().Mount);
  ASSERT_GT(expected.Adjustments.size(), 1U);
  EXPECT_EQ(planner.Schedule(), expected);

  ASSERT_EQ(planner.ScheduleList()->count(), static_cast<int>(expected.Adjustments.size()));
  const QString what = GetParam().AdcPrism > 0 ? QStringLiteral("レバー") : QStringLiteral("プリズム角度");
  for (std::size_t i = 0; i < expected.Adjustments.size(); ++i) {
    const TAdjustment& a = expected.Adjustments[i];
    const QString line = planner.ScheduleList()->item(static_cast<int>(i))->text();
    const QString time = QDateTime::fromSecsSinceEpoch(rows[a.Row].Sky.Utc, job.Night->Zone)
                             .toString(QStringLiteral("HH:mm"));
    const QString setting = QString::fromStdString(FormatNumber("0.0", a.SettingDeg));
    EXPECT_TRUE(line.startsWith(time + QStringLiteral("  ") + what + QLatin1Char(' ') + setting + QStringLiteral("° に設定")))
        << line.toStdString();
    // Only an equatorial mount turns the corrector, from the second adjustment on.
    EXPECT_EQ(line.contains(QStringLiteral("回す")), GetParam().Mount == TMount::Equatorial && i > 0)
        << line.toStdString();
  }
  ASSERT_EQ(planner.AdjustmentMarks()->count(), static_cast<int>(expected.Adjustments.size()));
  ASSERT_EQ(planner.NightResidual()->count(), static_cast<int>(rows.size()));
  for (int i = 0; i < planner.NightResidual()->count(); ++i)
    EXPECT_EQ(planner.NightResidual()->at(i).y(), expected.ResidualPx[static_cast<std::size_t>(i)]) << i;

  // A change of tolerance is a new schedule from the same rows.
  const int runs = planner.NightRuns();
  planner.ToleranceBox()->setValue(GetParam().Tolerance * 4);
  Settle();
  EXPECT_EQ(planner.NightRuns(), runs);
  EXPECT_EQ(planner.Schedule(), NightSchedule(*job.Night, rows, GetParam().Tolerance * 4, GetParam().Mount));
}

INSTANTIATE_TEST_SUITE_P(
    Mount, TonightSchedule,
    ::testing::Values(TScheduleCase{"AltAzWedge", TMount::AltAz, 0, 0.05},
                      TScheduleCase{"EquatorialWedge", TMount::Equatorial, 0, 0.05},
                      TScheduleCase{"AltAzTwoPrism", TMount::AltAz, 2, 0.1},
                      TScheduleCase{"EquatorialTwoPrism", TMount::Equatorial, 2, 0.1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TonightTest, OnlyTheNightsInputsComputeItsRowsAgain) {
  KeepTokyo();
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  int runs = planner.NightRuns();
  ASSERT_EQ(runs, 1);
  // The altitude, the planet size and the elevation (the site's height replaces it): nothing.
  ClickArrow(form.UpDown1, TUDBtnType::btPrev, 3);
  ClickArrow(form.UpDown3, TUDBtnType::btNext, 4);
  ClickArrow(form.UpDown2, TUDBtnType::btNext, 2);
  Settle();
  EXPECT_EQ(planner.NightRuns(), runs);
  // The prism angle, a wavelength, the planet, the site, the date, the planner's own inputs.
  ClickArrow(form.UpDown8, TUDBtnType::btNext);
  Settle();
  EXPECT_EQ(planner.NightRuns(), ++runs);
  ClickArrow(form.UpDown4, TUDBtnType::btNext);
  Settle();
  EXPECT_EQ(planner.NightRuns(), ++runs);
  Pick(planner.PlanetBox(), PlanetIndex("jupiter"));
  EXPECT_EQ(planner.NightRuns(), ++runs);
  EXPECT_EQ(planner.NightRequest()->Body, sky::TBody::Jupiter);
  Pick(planner.SiteBox(), 0);
  EXPECT_EQ(planner.NightRuns(), ++runs);
  EXPECT_EQ(planner.NightRequest()->Site.LatitudeDeg, 43.06);
  planner.DateBox()->setDate(kEvening.addDays(1));
  Settle();
  EXPECT_EQ(planner.NightRuns(), ++runs);
  planner.PixelSize()->setValue(3.75);
  Settle();
  EXPECT_EQ(planner.NightRuns(), ++runs);
  // The planet and the site are remembered as the last used.
  QSettings store = Preferences();
  EXPECT_EQ(LastPlanet(store), PlanetIndex("jupiter"));
  EXPECT_EQ(LastSiteName(store), QStringLiteral("札幌"));
  // Back in the altitude view, its rows catch up with the changes made meanwhile.
  Pick(planner.ModeBox(), 0);
  EXPECT_EQ(planner.Request().AngleDeg, form.ReadSettings().PrismAngle / 10.0);
  EXPECT_EQ(planner.Request().PixelSizeUm, 3.75);
}

TEST_F(TonightTest, ALineAtNowAndTheNextAdjustmentOnlyTonight) {
  KeepTokyo();
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  planner.PixelSize()->setValue(2.9);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const QDate tonight = now.toTimeZone(QTimeZone("Asia/Tokyo")).addSecs(-12 * 3600).date();
  for (const QDate date : {tonight, tonight.addDays(-3)}) {
    SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
    planner.DateBox()->setDate(date);
    Settle();
    const bool isTonight = date == tonight;
    // The line stands at now on the axis's clock, when now lies within the axis.
    const auto* time = static_cast<QDateTimeAxis*>(planner.NightChart()->axes(Qt::Horizontal).constFirst());
    const QDateTime there = now.toTimeZone(QTimeZone("Asia/Tokyo"));
    const qreal x = static_cast<qreal>(QDateTime(there.date(), there.time()).toMSecsSinceEpoch());
    const bool within = x >= static_cast<qreal>(time->min().toMSecsSinceEpoch()) &&
                        x <= static_cast<qreal>(time->max().toMSecsSinceEpoch());
    EXPECT_EQ(planner.NowLine()->isVisible(), isTonight && within);
    EXPECT_EQ(planner.NowLine()->count(), isTonight && within ? 2 : 0);
    if (planner.NowLine()->count() == 2) {
      EXPECT_NEAR(planner.NowLine()->at(0).x(), x, 60 * 1000.0);
    }
    // The ticks of the clock fall on whole hours.
    EXPECT_EQ(time->min().time().minute(), 0);
    EXPECT_EQ(time->max().time().minute(), 0);
    // After its last adjustment a night says so; before it, it names the time.
    EXPECT_EQ(planner.NextAdjustmentLabel()->isVisibleTo(&planner),
              isTonight && !planner.Schedule().Adjustments.empty());
    if (planner.NextAdjustmentLabel()->isVisibleTo(&planner)) {
      EXPECT_TRUE(planner.NextAdjustmentLabel()->text().startsWith(QStringLiteral("次の再調整 ")));
    }
  }
  // The twilight band lies within the chart's angle axis.
  for (const QPointF& p : planner.Twilight()->upperSeries()->points()) {
    EXPECT_GE(p.y(), planner.NightChart()->axes(Qt::Vertical, planner.Twilight()).constFirst()->property("min").toDouble());
  }
}

TEST_F(TonightTest, TheInputsCarryTheMode) {
  KeepTokyo();
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  for (const TPlannerMode mode : {TPlannerMode::Tonight, TPlannerMode::ByAltitude, TPlannerMode::Tonight}) {
    TPlannerInputs inputs;
    inputs.PixelSizeUm = 3.75;
    inputs.AdcPositionMm = 120;
    inputs.Mode = mode;
    planner.SetInputs(inputs);
    Settle();
    EXPECT_EQ(planner.Mode(), mode);
    EXPECT_EQ(planner.Inputs(), inputs);
    EXPECT_EQ(planner.NightChartView()->isVisible(), mode == TPlannerMode::Tonight);
  }
  EXPECT_GT(planner.NightRuns(), 0);
}

TEST_F(TonightTest, WithoutASiteItSaysWhereToAddOne) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  Pick(planner.ModeBox(), 1);
  EXPECT_TRUE(planner.NoSiteLabel()->isVisible());
  EXPECT_EQ(planner.NoSiteLabel()->text(),
            QStringLiteral("観測地がありません: ツール > 観測地 で追加してください"));
  EXPECT_FALSE(planner.SiteBox()->isVisible());
  EXPECT_FALSE(planner.NightRequest().has_value());
  EXPECT_EQ(planner.NightModel()->rowCount(), 0);
  QTemporaryDir dir;
  EXPECT_THROW(planner.ExportCsv(dir.filePath(QStringLiteral("none.csv"))), std::runtime_error);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.csv"))));

  // A site kept meanwhile appears when the planner is activated again.
  KeepTokyo();
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&planner, &activate);
  Settle();
  EXPECT_FALSE(planner.NoSiteLabel()->isVisible());
  EXPECT_TRUE(planner.NightRequest().has_value());
}

}  // namespace
