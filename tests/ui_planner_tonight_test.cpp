// The planner's "tonight" mode on the offscreen platform: the switch between the modes, the
// night's rows and CSV against orvelan-table's, the schedule against NightSchedule for both
// mounts and both correctors, what recomputes the rows, the line at now, the mode in the
// planner's inputs and the planner without a kept site.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QCategoryAxis>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QListWidgetItem>
#include <QDir>
#include <QFontMetrics>
#include <QListWidget>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "files/Setup.h"
#include "files/Sites.h"
#include "model/FormatNumber.h"
#include "night/NightPart.h"
#include "night/NightTable.h"
#include "planner/PlanDialog.h"
#include "planner/Planner.h"
#include "night/SiteClock.h"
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
// Saturn in the evening, then Jupiter after midnight.
const TNightPlan kTwoPlanets{{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
                              {sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}};

// Every test gets its own preferences, with Tokyo kept and Saturn chosen unless it says not.
class TonightTest : public PlannerFixture {
 protected:
  static void KeepTokyo() {
    QSettings store = Preferences();
    SaveSites(store, {TSavedSite{QStringLiteral("札幌"), 43.06, 141.35, 20, "Asia/Tokyo"}, kTokyo});
    SetLastSiteName(store, kTokyo.Name);
    SetLastPlanet(store, PlanetIndex("saturn"));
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
  // The same with 2.9 µm pixels and two 2° prisms 100 mm from the sensor.
  static TPlanner& OpenTonightWithPrisms(TForm1& form) {
    TPlanner& planner = OpenTonight(form);
    planner.PixelSize()->setValue(2.9);
    planner.AdcPrism()->setValue(2);
    planner.AdcPosition()->setValue(100);
    Settle();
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

// kTwoPlanets set in a planner opened by OpenTonightWithPrisms, and the night and the plan's
// parts that orvelan-table computes for the same setup.
struct TTwoPlanetPlan {
  TTableJob Job;
  std::vector<TPlanPart> Parts;
};
TTwoPlanetPlan PlanTwoPlanets(TPlanner& planner) {
  planner.SetPlan(kTwoPlanets);
  Settle();
  TTwoPlanetPlan plan{TableJob(kTokyoNight + QStringList{"--angle", "2.1", "--pixel-size", "2.9",
                                                         "--adc-prism", "2", "--adc-position",
                                                         "100"}),
                      {}};
  plan.Parts = PlanSchedule(*plan.Job.Night, kTwoPlanets, 0.5, TMount::AltAz);
  return plan;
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
  // The file's columns in its order, the corrector's limits last.
  const std::string header = NightCsv(*job.Night, {}).substr(0, NightCsv(*job.Night, {}).find('\n'));
  QStringList names;
  for (int c = 0; c < model.columnCount(); ++c) names << model.HeaderText(c).section(QLatin1Char(' '), 0, 0);
  EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), header);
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

  // One line per entry: the adjustments, the corrector's limit and the night's last row.
  const std::vector<TScheduleEntry> entries = NightScheduleEntries(*job.Night, rows, expected);
  ASSERT_EQ(planner.ScheduleList()->count(), static_cast<int>(entries.size()));
  const QString what = GetParam().AdcPrism > 0 ? QStringLiteral("レバー") : QStringLiteral("プリズム角度");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TScheduleEntry& e = entries[i];
    const QListWidgetItem* item = planner.ScheduleList()->item(static_cast<int>(i));
    const QString line = item->text();
    const QString setting = QString::fromStdString(FormatNumber("0.0", e.SettingDeg));
    EXPECT_TRUE(line.startsWith(NightClockTime(*job.Night, rows[e.Row].Sky.Utc) + QStringLiteral("  ") + what +
                                QLatin1Char(' ') + setting + (e.Adjusted ? QStringLiteral("° に設定") : QStringLiteral("° のまま"))))
        << line.toStdString();
    // Only an equatorial mount turns the corrector, from the second adjustment on.
    EXPECT_EQ(line.contains(QStringLiteral("回す")), GetParam().Mount == TMount::Equatorial && e.Adjusted && i > 0)
        << line.toStdString();
    // Every other setting says how to put the corrector: thick side toward the horizon.
    EXPECT_EQ(line.contains(QStringLiteral(", 厚い側を地平線へ")),
              e.Adjusted && (GetParam().Mount == TMount::AltAz || i == 0))
        << line.toStdString();
    EXPECT_EQ(line.contains(QStringLiteral("限界: ")), e.AtLimit) << line.toStdString();
    EXPECT_EQ(item->foreground().color() == QColor(255, 0, 0), e.AtLimit) << line.toStdString();
  }
  EXPECT_EQ(planner.TurnSense()->isVisibleTo(&planner), GetParam().Mount == TMount::Equatorial);
  ASSERT_EQ(planner.AdjustmentMarks()->count(), static_cast<int>(expected.Adjustments.size()));
  ASSERT_EQ(planner.NightResidual()->count(), static_cast<int>(rows.size()));
  // The residual as far as its axis goes: beyond it, along its top.
  const auto* pxAxis = qobject_cast<QValueAxis*>(
      planner.NightChart()->axes(Qt::Vertical, planner.NightResidual()).constFirst());
  ASSERT_NE(pxAxis, nullptr);
  for (int i = 0; i < planner.NightResidual()->count(); ++i)
    EXPECT_EQ(planner.NightResidual()->at(i).y(),
              std::min(expected.ResidualPx[static_cast<std::size_t>(i)], pxAxis->max()))
        << i;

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

// The night from a chosen time: the rows, the chart and the schedule start there, the schedule's
// first line with the setting at that instant, as orvelan-table --from gives them; the whole
// night again without it, with no new computation of the night's rows. "From now" starts at
// the site's clock now.
TEST_F(TonightTest, TheScheduleStartsWithTheSettingAtTheChosenTime) {
  KeepTokyo();
  TForm1 form;
  TPlanner& planner = OpenTonightWithPrisms(form);
  const std::vector<TNightTableRow> whole = planner.NightRows();
  const int runs = planner.NightRuns();
  const QStringList options = kTokyoNight + QStringList{"--angle", "2.1", "--pixel-size", "2.9",
                                                        "--adc-prism", "2", "--adc-position",
                                                        "100", "--schedule", "0.5"};
  for (const char* start : {"21:07", "19:00", "23:41"}) {
    SCOPED_TRACE(start);
    planner.StartBox()->click();  // on, at the time shown
    planner.StartTime()->setTime(QTime::fromString(QString::fromLatin1(start), "HH:mm"));
    Settle();
    ASSERT_TRUE(planner.StartBox()->isChecked());
    const TTableJob job = TableJob(options + QStringList{"--from", start});
    const std::vector<TNightTableRow> rows =
        RowsInSpan(*job.Night, ComputeNightTable(*job.Night), *job.Part);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().Sky.Utc, job.Part->From);
    EXPECT_EQ(planner.NightRows(), rows);
    const TSchedule expected = NightSchedule(*job.Night, rows, 0.5, TMount::AltAz);
    EXPECT_EQ(planner.Schedule(), expected);
    EXPECT_EQ(planner.Schedule().Adjustments.front().SettingDeg, rows.front().Row.AdcLeverDeg);
    EXPECT_TRUE(planner.ScheduleList()->item(0)->text().startsWith(
        QString::fromLatin1(start) + QStringLiteral("  レバー ") +
        QString::fromStdString(FormatNumber("0.0", rows.front().Row.AdcLeverDeg))))
        << planner.ScheduleList()->item(0)->text().toStdString();
    // The curve runs on from the start's own row, less than a step before the next.
    EXPECT_EQ(planner.NightAltitude()->at(0).x(), static_cast<qreal>(job.Part->From) * 1000);
    EXPECT_EQ(planner.NightAltitude()->count(), static_cast<int>(rows.size()));
    planner.StartBox()->click();  // off: the whole night
    Settle();
    EXPECT_EQ(planner.NightRows(), whole);
  }
  EXPECT_EQ(planner.NightRuns(), runs);
  // After the planet has set there is nothing to schedule, and the list says when there was.
  planner.StartTime()->setTime(QTime(3, 0));
  planner.StartBox()->click();
  Settle();
  EXPECT_TRUE(planner.NightRows().empty());
  ASSERT_EQ(planner.ScheduleList()->count(), 1);
  EXPECT_TRUE(planner.ScheduleList()->item(0)->text().contains(
      QString::fromStdString(RowsSpanText(*planner.NightRequest(), whole))));

  const QTime before = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Tokyo")).time();
  planner.StartNowButton()->click();
  Settle();
  const QTime after = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Tokyo")).time();
  EXPECT_TRUE(planner.StartBox()->isChecked());
  const QTime shown = planner.StartTime()->time();
  EXPECT_TRUE(shown == QTime(before.hour(), before.minute()) ||
              shown == QTime(after.hour(), after.minute()))
      << shown.toString().toStdString();
}

// An evening that is over at the start (from 03:00, after Saturn has set) says why in full, on
// as many lines as it takes, and offers the next evening: one click moves the date on and
// follows that night from its start.
TEST_F(TonightTest, AnEveningOverAtTheStartOffersTheNextInOneClick) {
  KeepTokyo();
  TForm1 form;
  TPlanner& planner = OpenTonightWithPrisms(form);
  EXPECT_TRUE(planner.NextEveningButton()->isHidden());
  planner.StartTime()->setTime(QTime(3, 0));
  planner.StartBox()->click();
  Settle();
  ASSERT_TRUE(planner.NightRows().empty());
  EXPECT_FALSE(planner.NextEveningButton()->isHidden());
  QListWidget* list = planner.ScheduleList();
  ASSERT_EQ(list->count(), 1);
  const QFontMetrics metrics(list->font());
  ASSERT_GT(metrics.horizontalAdvance(list->item(0)->text()), list->viewport()->width());
  EXPECT_GT(list->visualItemRect(list->item(0)).height(), metrics.height() * 3 / 2)
      << list->item(0)->text().toStdString();

  planner.NextEveningButton()->click();
  Settle();
  EXPECT_EQ(planner.DateBox()->date(), kEvening.addDays(1));
  EXPECT_FALSE(planner.StartBox()->isChecked());
  EXPECT_FALSE(RememberedNightStart().has_value());
  EXPECT_FALSE(planner.NightRows().empty());
  EXPECT_EQ(planner.NightRequest()->Date, kEvening.addDays(1));
  EXPECT_TRUE(planner.NextEveningButton()->isHidden());
}

// A site kept with a zone far from its longitude (Tokyo on UTC, as a server's zone would leave
// it) has Tokyo's night all the same, and the schedule says the zone is far from the Sun there.
TEST_F(TonightTest, AZoneFarFromTheLongitudeIsSaidAndTheNightStaysTheSuns) {
  KeepTokyo();
  {
    QSettings store = Preferences();
    TSavedSite utc = kTokyo;
    utc.ZoneId = "UTC";
    SaveSites(store, {utc});
    SetLastSiteName(store, utc.Name);
  }
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  ASSERT_TRUE(planner.NightRequest().has_value());
  ASSERT_EQ(planner.NightRequest()->Zone, QTimeZone::utc());
  TNightTableRequest onTokyoClock = *planner.NightRequest();
  onTokyoClock.Zone = QTimeZone("Asia/Tokyo");
  EXPECT_EQ(planner.NightRows(), ComputeNightTable(onTokyoClock));
  const QString note = FarZoneNote(kEvening, QTimeZone::utc(), kTokyo.LongitudeDeg);
  ASSERT_FALSE(note.isEmpty());
  bool said = false;
  for (int i = 0; i < planner.ScheduleList()->count(); ++i)
    said = said || planner.ScheduleList()->item(i)->text() == note;
  EXPECT_TRUE(said);
}

// A plan's file names each row's planet in a first column, each planet's rows as
// orvelan-table writes them for that planet; rows copied from the night's table carry their
// date, as the file's times do.
TEST_F(TonightTest, APlansFileNamesThePlanetAndCopiedRowsTheirDate) {
  KeepTokyo();
  TForm1 form;
  TPlanner& planner = OpenTonightWithPrisms(form);
  const auto [job, parts] = PlanTwoPlanets(planner);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plan.csv"));
  planner.ExportCsv(path);
  const QStringList lines = QString::fromStdString(ReadBytes(path)).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(parts[0].Rows.size() + parts[1].Rows.size() + 1));
  const std::string night = NightCsv(*job.Night, {});
  EXPECT_EQ(lines[0].toStdString(), "planet," + night.substr(0, night.find('\n')));
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const std::string rows = NightCsv(parts[p].Request, parts[p].Rows);
    const QString first = QString::fromStdString(rows.substr(rows.find('\n') + 1)).section('\n', 0, 0);
    const qsizetype at = p == 0 ? 1 : static_cast<qsizetype>(parts[0].Rows.size()) + 1;
    EXPECT_EQ(lines[at], (p == 0 ? QStringLiteral("saturn,") : QStringLiteral("jupiter,")) + first);
  }

  TPlannerTable* table = planner.NightTable();
  table->selectionModel()->select(planner.NightModel()->index(2, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QApplication::clipboard()->clear();
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  const QStringList copied = QApplication::clipboard()->text().split('\n');
  ASSERT_GE(copied.size(), 2);
  const sky::TUtcSeconds utc = planner.NightRows()[2].Sky.Utc;
  EXPECT_TRUE(copied[1].startsWith(
      QDateTime::fromSecsSinceEpoch(utc, QTimeZone::utc()).toString(Qt::ISODate) + '\t' +
      QDateTime::fromSecsSinceEpoch(utc, job.Night->Zone).toString(Qt::ISODate) + '\t'))
      << copied[1].toStdString();
}

// A plan of two planets: the rows, the chart and the schedule follow it, each planet from the
// setting at its start and a line where the planet changes; the curves break between them; the
// plan is remembered and shown in a new planner. Without a plan the night is as before.
TEST_F(TonightTest, APlanOfTwoPlanetsIsFollowedAndSaysWhenToChange) {
  KeepTokyo();
  TForm1 form;
  TPlanner& planner = OpenTonightWithPrisms(form);
  const std::vector<TNightTableRow> whole = planner.NightRows();
  const TSchedule wholeSchedule = planner.Schedule();
  const int lines = planner.ScheduleList()->count();
  EXPECT_FALSE(planner.PlanSummaryLabel()->isVisible());

  const auto [job, parts] = PlanTwoPlanets(planner);
  EXPECT_EQ(planner.NightRows(), PlanRows(parts));
  EXPECT_EQ(planner.Schedule(), PlanScheduleOfRows(parts));
  const std::vector<TPlanLine> planLines = PlanLines(parts);
  ASSERT_EQ(planner.ScheduleList()->count(), static_cast<int>(planLines.size()));
  const auto change = std::find(planLines.begin(), planLines.end(), TPlanLine{1, std::nullopt});
  ASSERT_NE(change, planLines.end());
  EXPECT_EQ(planner.ScheduleList()->item(static_cast<int>(change - planLines.begin()))->text(),
            QStringLiteral("22:00  木星 に切り替え"));
  EXPECT_TRUE(planner.ScheduleList()->item(static_cast<int>(change - planLines.begin()) + 1)
                  ->text()
                  .startsWith(QStringLiteral("22:00  レバー ")));
  // Two pieces of the altitude curve, one per planet, and the plan in a few words.
  const QList<QLineSeries*> pieces = planner.NightPieces(planner.NightAltitude());
  ASSERT_EQ(pieces.size(), 2);
  EXPECT_EQ(pieces[0]->count(), static_cast<int>(parts[0].Rows.size()));
  EXPECT_EQ(pieces[1]->at(0).y(), parts[1].Rows.front().Sky.AltitudeDeg);
  EXPECT_TRUE(planner.PlanSummaryLabel()->isVisible());
  EXPECT_EQ(planner.PlanSummaryLabel()->text(),
            QStringLiteral("計画: 土星 17:00–20:00, 木星 22:00–04:00"));
  EXPECT_FALSE(planner.PlanetBox()->isEnabled());
  {
    TForm1 other;
    other.show();
    EXPECT_EQ(OpenPlanner(other).Plan(), kTwoPlanets);
  }

  // A date on which a span keeps none of its planet's rows: the list says which, no rows.
  planner.SetPlan({{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
                    {sky::TBody::Saturn, QTime(3, 0), QTime(5, 0)}}});
  Settle();
  EXPECT_TRUE(planner.NightRows().empty());
  ASSERT_EQ(planner.ScheduleList()->count(), 1);
  EXPECT_TRUE(planner.ScheduleList()->item(0)->text().startsWith(QStringLiteral("2 番目: ")))
      << planner.ScheduleList()->item(0)->text().toStdString();

  planner.SetPlan({});
  Settle();
  EXPECT_EQ(planner.NightRows(), whole);
  EXPECT_EQ(planner.Schedule(), wholeSchedule);
  EXPECT_EQ(planner.ScheduleList()->count(), lines);
  EXPECT_TRUE(planner.PlanetBox()->isEnabled());
  EXPECT_FALSE(planner.PlanSummaryLabel()->isVisible());
}

// The plan's dialog puts the lines in the order of the night and refuses a plan that cannot be
// followed, saying why, with the line at fault selected.
TEST_F(TonightTest, ThePlansDialogOrdersTheLinesAndRefusesABadPlan) {
  const TTableJob job = TableJob(kTokyoNight);
  const struct {
    const char* Name;
    TNightPlan Plan;
    const char* Problem;  // none: taken
    TNightPlan Taken;
  } cases[] = {
      {"in order",
       {{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
         {sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}},
       nullptr,
       {{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
         {sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}}},
      {"morning first",
       {{{sky::TBody::Jupiter, QTime(1, 0), QTime(4, 0)},
         {sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)}}},
       nullptr,
       {{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
         {sky::TBody::Jupiter, QTime(1, 0), QTime(4, 0)}}}},
      {"overlap",
       {{{sky::TBody::Saturn, QTime(17, 0), QTime(22, 30)},
         {sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}},
       "1 番目と 2 番目の時間が重なっています。",
       {}},
      {"backwards", {{{sky::TBody::Saturn, QTime(4, 0), QTime(20, 0)}}},
       "1 番目: 終わりが始まりの後ではありません。", {}},
      {"after setting", {{{sky::TBody::Saturn, QTime(2, 0), QTime(4, 0)}}},
       "1 番目: この時間、土星 は太陽が沈んでいる間に 5° より高くなりません。", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlanDialog dialog(c.Plan, *job.Night, PlanetIndex("saturn"));
    dialog.show();
    dialog.Buttons->button(QDialogButtonBox::Ok)->click();
    if (c.Problem == nullptr) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialog.Plan(), c.Taken);
      EXPECT_TRUE(dialog.Problem->text().isEmpty());
    } else {
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(dialog.Problem->text(), QString::fromUtf8(c.Problem));
      EXPECT_EQ(dialog.Plan(), c.Plan);  // nothing lost
    }
  }
  // A line added starts where the last ends, two hours long, with the planet given.
  TPlanDialog dialog({{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)}}}, std::nullopt,
                     PlanetIndex("jupiter"));
  dialog.AddButton->click();
  ASSERT_EQ(dialog.Plan().Steps.size(), 2u);
  EXPECT_EQ(dialog.Plan().Steps[1], (TPlanStep{sky::TBody::Jupiter, QTime(20, 0), QTime(22, 0)}));
  dialog.RemoveButton->click();
  EXPECT_EQ(dialog.Plan().Steps.size(), 1u);
}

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
    // The line stands at now, on real time, when now lies within the axis.
    QCategoryAxis* time = planner.NightTimeAxis();
    const auto x = static_cast<qreal>(now.toMSecsSinceEpoch());
    const bool within = x >= time->min() && x <= time->max();
    EXPECT_EQ(planner.NowLine()->isVisible(), isTonight && within);
    EXPECT_EQ(planner.NowLine()->count(), isTonight && within ? 2 : 0);
    if (planner.NowLine()->count() == 2) {
      EXPECT_NEAR(planner.NowLine()->at(0).x(), x, 60 * 1000.0);
    }
    // The ticks fall on whole hours of the site's clock.
    for (const QString& label : time->categoriesLabels()) EXPECT_TRUE(label.endsWith(QStringLiteral(":00"))) << label.toStdString();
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

// A night the clocks change: the table's and the list's times all differ, the curves run
// forward in time, and the ticks read the site's clock.
struct TClockCase {
  const char* Name;
  const char* Planet;
  QDate Evening;
};

class TonightClocks : public TonightTest, public ::testing::WithParamInterface<TClockCase> {};

TEST_P(TonightClocks, NoTwoTimesReadAlikeAndTheChartRunsOnRealTime) {
  QSettings store = Preferences();
  SaveSites(store, {TSavedSite{QStringLiteral("London"), 51.48, 0.0, 20, "Europe/London"}});
  SetLastSiteName(store, QStringLiteral("London"));
  SetLastPlanet(store, PlanetIndex(GetParam().Planet));
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  planner.DateBox()->setDate(GetParam().Evening);
  planner.PixelSize()->setValue(2.9);
  planner.ToleranceBox()->setValue(0.05);
  Settle();
  const TNightTableRequest& night = *planner.NightRequest();
  ASSERT_EQ(NightOffsets(night).size(), 2U);
  const std::vector<TNightTableRow>& rows = planner.NightRows();
  // The rows span the change.
  ASSERT_GT(rows.size(), 2U);
  ASSERT_NE(night.Zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(rows.front().Sky.Utc)),
            night.Zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(rows.back().Sky.Utc)));

  QSet<QString> times;
  for (int r = 0; r < planner.NightModel()->rowCount(); ++r) {
    const QString time = planner.NightModel()->CellText(r, 1);
    EXPECT_EQ(time, NightClockTime(night, rows[static_cast<std::size_t>(r)].Sky.Utc));
    EXPECT_FALSE(times.contains(time)) << time.toStdString();
    times << time;
  }
  QSet<QString> lines;
  for (int i = 0; i < planner.ScheduleList()->count(); ++i) {
    const QString time = planner.ScheduleList()->item(i)->text().section(QStringLiteral("  "), 0, 0);
    EXPECT_TRUE(times.contains(time)) << time.toStdString();
    EXPECT_FALSE(lines.contains(time)) << time.toStdString();
    lines << time;
  }
  ASSERT_GT(lines.size(), 1);
  // Every curve runs forward in time.
  for (QLineSeries* curve : {planner.NightAltitude(), planner.NightResidual()}) {
    for (QLineSeries* piece : planner.NightPieces(curve)) {
      for (int i = 1; i < piece->count(); ++i) EXPECT_GT(piece->at(i).x(), piece->at(i - 1).x()) << i;
    }
  }
  ASSERT_EQ(planner.NightAltitude()->count(), static_cast<int>(rows.size()));
  EXPECT_EQ(planner.NightAltitude()->at(0).x(), static_cast<qreal>(rows.front().Sky.Utc) * 1000);
  // Each tick reads the site's clock at its instant, the ticks whole hours apart in real time.
  QCategoryAxis* axis = planner.NightTimeAxis();
  const QStringList labels = axis->categoriesLabels();
  ASSERT_GT(labels.size(), 2);
  for (qsizetype k = 0; k < labels.size(); ++k) {
    const qreal x = axis->endValue(labels[k]);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x), night.Zone);
    EXPECT_EQ(QString(labels[k]).remove(QChar(0x200B)), at.toString(QStringLiteral("HH:mm")));
    EXPECT_EQ(at.time().minute(), 0);
    if (k > 0) {
      EXPECT_EQ(std::fmod(x - axis->endValue(labels[k - 1]), 3600 * 1000.0), 0.0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    London, TonightClocks,
    ::testing::Values(TClockCase{"ClocksGoBack", "saturn", QDate(2026, 10, 24)},
                      TClockCase{"ClocksGoForward", "jupiter", QDate(2026, 3, 28)}),
    [](const auto& info) { return std::string(info.param.Name); });

// In the polar night the planet sinks below the lowest altitude in mid-night: the curves leave a
// gap there rather than join the rows either side.
TEST_F(TonightTest, TheCurvesLeaveAGapWhereThereAreNoRows) {
  QSettings store = Preferences();
  SaveSites(store, {TSavedSite{QStringLiteral("Longyearbyen"), 78.22, 15.65, 10, "Arctic/Longyearbyen"}});
  SetLastSiteName(store, QStringLiteral("Longyearbyen"));
  SetLastPlanet(store, PlanetIndex("saturn"));
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  planner.DateBox()->setDate(QDate(2026, 2, 8));
  planner.PixelSize()->setValue(2.9);
  Settle();
  const std::vector<TNightTableRow>& rows = planner.NightRows();
  std::size_t gaps = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) gaps += rows[i].Sky.Utc - rows[i - 1].Sky.Utc != 600 ? 1 : 0;
  ASSERT_EQ(gaps, 1U);
  for (QLineSeries* curve : {planner.NightAltitude(), planner.NightResidual()}) {
    const QList<QLineSeries*> pieces = planner.NightPieces(curve);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0]->count() + pieces[1]->count(), static_cast<int>(rows.size()));
    EXPECT_TRUE(pieces[1]->isVisible());
    // The first piece ends before the gap and the second starts after it.
    EXPECT_LT(pieces[0]->at(pieces[0]->count() - 1).x() + 600 * 1000, pieces[1]->at(0).x());
  }
  // Another night without a gap hides the second piece.
  planner.DateBox()->setDate(QDate(2026, 10, 24));
  Settle();
  EXPECT_EQ(planner.NightPieces(planner.NightAltitude()).size(), 1);
}

// The corrector's limit: Saturn from Tokyo with 2° prisms at 50 mm runs out late in the night.
TEST_F(TonightTest, TheCorrectorsLimitIsMarkedOnTheChartAndInRed) {
  KeepTokyo();
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  planner.PixelSize()->setValue(2.9);
  // At 50 mm the lever runs out; prisms of 5° at 150 mm reach further.
  for (const double distance : {50.0, 150.0}) {
    SCOPED_TRACE(distance);
    planner.AdcPrism()->setValue(distance == 50 ? 2 : 5);
    planner.AdcPosition()->setValue(distance);
    Settle();
    const std::vector<TNightTableRow>& rows = planner.NightRows();
    int lever = 0, wedge = 0;
    for (const TNightTableRow& r : rows) {
      lever += r.Row.AdcLimited ? 1 : 0;
      wedge += r.Row.BestLimited ? 1 : 0;
    }
    EXPECT_EQ(lever > 0, distance == 50);
    // Each marked point is a row at the limit, on the curve of the corrector at it.
    int marked = 0;
    for (QLineSeries* piece : planner.NightPieces(planner.LimitMarks())) {
      for (const QPointF& p : piece->points()) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const TNightTableRow& r) {
          return static_cast<qreal>(r.Sky.Utc) * 1000 == p.x();
        });
        ASSERT_NE(row, rows.end());
        EXPECT_TRUE((row->Row.AdcLimited && p.y() == row->Row.AdcLeverDeg) ||
                    (row->Row.BestLimited && p.y() == row->Row.BestAngleDeg));
        ++marked;
      }
    }
    EXPECT_EQ(marked, lever + wedge);
    EXPECT_EQ(planner.LimitMarks()->isVisible(), lever + wedge > 0);
    // The schedule is the lever's: its lines at the limit in red.
    int red = 0;
    for (int i = 0; i < planner.ScheduleList()->count(); ++i)
      red += planner.ScheduleList()->item(i)->foreground().color() == QColor(255, 0, 0) ? 1 : 0;
    EXPECT_EQ(red > 0, lever > 0);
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
