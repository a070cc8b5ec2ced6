// The panel at the telescope at chosen instants of Saturn's night from Tokyo: the setting it
// shows is that of orvelan-table's schedule for the same setup, and the planner's; the
// countdown, the due line and its bell; what it says without a site or a pixel size; and how it
// follows the setup the windows share.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSettings>
#include <QTimeZone>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/Sites.h"
#include "model/FormatNumber.h"
#include "planner_test_support.h"
#include "table/TableArguments.h"
#include "ui_test_support.h"
#include "ui/Preferences.h"
#include "ui/TelescopePanel.h"

namespace orvelan {
namespace {

using testing_support::PlannerFixture;
using testing_support::Settle;

const QStringList kSaturnNight = {"--planet", "saturn", "--site", "35.68,139.77,40",
                                  "--date", "2026-12-12", "--time-zone", "Asia/Tokyo",
                                  "--pixel-size", "2.9", "--adc-prism", "2",
                                  "--adc-position", "100"};

class TelescopePanelTest : public PlannerFixture {
 protected:
  // Tokyo in use, Saturn, an equatorial mount at 0.25 px, 2.9 µm pixels and two 2° prisms at
  // 100 mm, unless the test says otherwise.
  static void KeepSetup(bool site = true, bool pixels = true) {
    QSettings store = Preferences();
    if (site) {
      SaveSites(store, {TSavedSite{QStringLiteral("東京"), 35.68, 139.77, 40, "Asia/Tokyo"}});
      SetLastSiteName(store, QStringLiteral("東京"));
    }
    SetLastPlanet(store, PlanetIndex("saturn"));
    RememberPlan({TMount::Equatorial, 0.25});
    TPlannerInputs inputs;
    if (pixels) inputs.PixelSizeUm = 2.9;
    inputs.AdcPrismDeg = 2;
    inputs.AdcPositionMm = 100;
    RememberPlannerInputs(inputs);
  }

  // `form` shown, and its panel following a clock the test moves.
  TTelescopePanel& OpenPanel(TForm1& form) {
    form.show();
    TTelescopePanel* panel = form.AtTelescope1Click();
    panel->SetClock([this] { return QDateTime::fromSecsSinceEpoch(FNow, QTimeZone::utc()); });
    return *panel;
  }
  // The planner of `form` tonight, on the panel's evening.
  static TPlanner& OpenPlannerTonight(TForm1& form) {
    TPlanner& planner = OpenPlanner(form);
    planner.DateBox()->setDate(QDate(2026, 12, 12));
    Pick(planner.ModeBox(), 1);
    return planner;
  }
  // Both windows of `form` that share the evening: the panel (OpenPanel), then the planner.
  std::pair<TTelescopePanel&, TPlanner&> OpenPanelAndPlanner(TForm1& form) {
    TTelescopePanel& panel = OpenPanel(form);
    return {panel, OpenPlannerTonight(form)};
  }
  void At(TTelescopePanel& panel, sky::TUtcSeconds now) {
    FNow = now;
    panel.Tick();
  }

  sky::TUtcSeconds FNow = QDateTime(QDate(2026, 12, 12), QTime(12, 0), QTimeZone::utc())
                              .toSecsSinceEpoch();
};

// What orvelan-table writes for the schedule: (instant, setting_deg) per line.
std::vector<std::pair<sky::TUtcSeconds, double>> TableSchedule(const QStringList& options) {
  const TTableCommand command =
      ParseTableArguments(QStringList{QStringLiteral("orvelan-table")} + options);
  const auto& job = std::get<TTableJob>(command);
  const std::vector<TNightTableRow> rows = ComputeNightTable(*job.Night);
  std::stringstream csv(
      ScheduleCsv(*job.Night, rows, NightSchedule(*job.Night, rows, 0.25, TMount::Equatorial)));
  std::vector<std::pair<sky::TUtcSeconds, double>> lines;
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    const auto comma = [&](int n) {
      std::size_t at = 0;
      for (int i = 0; i < n; ++i) at = line.find(',', at) + 1;
      return at;
    };
    lines.emplace_back(QDateTime::fromString(QString::fromStdString(line.substr(0, comma(1) - 1)),
                                             Qt::ISODate)
                           .toSecsSinceEpoch(),
                       std::stod(line.substr(comma(4), comma(5) - comma(4) - 1)));
  }
  return lines;
}

TEST_F(TelescopePanelTest, ShowsTheSettingOfTheTablesAndThePlannersSchedule) {
  KeepSetup();
  TForm1 form;
  TTelescopePanel& panel = OpenPanel(form);
  const auto lines = TableSchedule(kSaturnNight);
  ASSERT_GT(lines.size(), 5u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (const sky::TUtcSeconds now : {lines[i].first + 30, lines[i].first + 9 * 60}) {
      At(panel, now);
      EXPECT_EQ(panel.Shown().Setting, lines[i].second) << i;
      EXPECT_EQ(panel.SettingLabel()->text(),
                QStringLiteral("レバー ") + QString::fromStdString(FormatNumber("0.0", lines[i].second)) +
                    QStringLiteral("°"));
      EXPECT_TRUE(panel.SettingLabel()->isVisible());
    }
  }
  // The planner tonight, on the same evening: the same schedule.
  TPlanner& planner = OpenPlannerTonight(form);
  ASSERT_TRUE(panel.Night().has_value());
  EXPECT_EQ(planner.Schedule(), PlanScheduleOfRows(panel.Night()->Parts));
  EXPECT_EQ(planner.NightRows(), PlanRows(panel.Night()->Parts));
  form.close();
}

TEST_F(TelescopePanelTest, CountsDownAndRingsOnceWhenAReAdjustmentIsDue) {
  KeepSetup();
  TForm1 form;
  TTelescopePanel& panel = OpenPanel(form);
  ASSERT_TRUE(panel.SoundBox()->isChecked());
  const TTelescopeNight night = *panel.Night();
  const std::vector<TAdjustment>& made = night.Parts[0].Schedule.Adjustments;
  ASSERT_GT(made.size(), 4u);
  const auto utc = [&](std::size_t k) { return night.Parts[0].Rows[made[k].Row].Sky.Utc; };

  At(panel, utc(2) - 65);
  EXPECT_TRUE(panel.NextLabel()->isVisible());
  EXPECT_TRUE(panel.NextLabel()->text().startsWith(QStringLiteral("次の再調整 ") +
                                                   QString::fromStdString(panel.Shown().NextTime) +
                                                   QStringLiteral(" (あと 1分5秒)\nレバー ")))
      << panel.NextLabel()->text().toStdString();
  EXPECT_TRUE(panel.NextLabel()->text().contains(QStringLiteral("° 回す")));
  EXPECT_FALSE(panel.DueLabel()->isVisible());
  const int rings = panel.Rings();

  At(panel, utc(2) + 1);
  EXPECT_TRUE(panel.DueLabel()->isVisible());
  EXPECT_TRUE(panel.DueLabel()->text().startsWith(QStringLiteral("再調整の時刻です: レバー ")));
  EXPECT_EQ(panel.Rings(), rings + 1);
  const QPalette::ColorRole flash = panel.DueLabel()->backgroundRole();
  At(panel, utc(2) + 2);
  EXPECT_EQ(panel.Rings(), rings + 1);  // once for each re-adjustment
  EXPECT_NE(panel.DueLabel()->backgroundRole(), flash);  // the line flashes
  At(panel, utc(2) + kAdjustmentDueSeconds);
  EXPECT_FALSE(panel.DueLabel()->isVisible());

  // The sound off, remembered: the next one is due without the bell.
  panel.SoundBox()->click();
  EXPECT_FALSE(RememberedPanelSound());
  At(panel, utc(3));
  EXPECT_TRUE(panel.DueLabel()->isVisible());
  EXPECT_EQ(panel.Rings(), rings + 1);
  form.close();
}

// The first setting of the night sets the corrector up, thick side toward the horizon, and is
// not a turn of nothing; on an alt-az mount so is every setting. On an equatorial mount the
// panel says which way a positive turn goes. A countdown reads as minutes and seconds, not as
// a clock, in either language.
TEST_F(TelescopePanelTest, OrientsTheFirstSettingAndCountsInMinutes) {
  KeepSetup();
  TForm1 form;
  TTelescopePanel& panel = OpenPanel(form);
  const TTelescopeNight night = *panel.Night();
  const std::vector<TAdjustment>& made = night.Parts[0].Schedule.Adjustments;
  ASSERT_GT(made.size(), 2u);
  const auto utc = [&](std::size_t k) { return night.Parts[0].Rows[made[k].Row].Sky.Utc; };
  const QString orient = QStringLiteral(", 厚い側を地平線へ");

  At(panel, utc(0) - 21 * 60 - 42);  // before the night: its first setting
  EXPECT_TRUE(panel.NextLabel()->text().contains(QStringLiteral("(あと 21分42秒)")))
      << panel.NextLabel()->text().toStdString();
  EXPECT_TRUE(panel.NextLabel()->text().endsWith(orient)) << panel.NextLabel()->text().toStdString();
  EXPECT_TRUE(panel.TurnSenseLabel()->isVisible());
  EXPECT_TRUE(panel.TurnSenseLabel()->text().contains(QStringLiteral("反時計回り")));
  At(panel, utc(0) + 3);  // due: the first setting
  EXPECT_TRUE(panel.DueLabel()->isVisible());
  EXPECT_TRUE(panel.DueLabel()->text().endsWith(orient)) << panel.DueLabel()->text().toStdString();
  At(panel, utc(1) - 30);  // the second: a turn
  EXPECT_TRUE(panel.NextLabel()->text().contains(QStringLiteral("° 回す")));

  ASSERT_TRUE(ApplyLanguage(TLanguage::English));
  At(panel, utc(0) - 21 * 60 - 42);
  const QString english = panel.NextLabel()->text();
  ApplyLanguage(TLanguage::Japanese);
  EXPECT_TRUE(english.contains(QStringLiteral(", in 21 min 42 s"))) << english.toStdString();

  RememberPlan({TMount::AltAz, 0.25});
  form.SharedSetup()->Changed(&form, TSetupPart::Sky);
  const TTelescopeNight altaz = *panel.Night();
  ASSERT_GT(altaz.Parts[0].Schedule.Adjustments.size(), 2u);
  At(panel, altaz.Parts[0].Rows[altaz.Parts[0].Schedule.Adjustments[2].Row].Sky.Utc - 30);
  EXPECT_TRUE(panel.NextLabel()->text().endsWith(orient)) << panel.NextLabel()->text().toStdString();
  EXPECT_FALSE(panel.TurnSenseLabel()->isVisible());
  form.close();
}

TEST_F(TelescopePanelTest, SaysWhatIsMissingAndHowToSetIt) {
  KeepSetup(false);
  TForm1 form;
  TTelescopePanel& panel = OpenPanel(form);
  EXPECT_FALSE(panel.Night().has_value());
  EXPECT_TRUE(panel.MessageLabel()->isVisible());
  EXPECT_TRUE(panel.MessageLabel()->text().contains(QStringLiteral("ツール > 観測地...")));
  EXPECT_FALSE(panel.SettingLabel()->isVisible());
  EXPECT_FALSE(panel.ClockLabel()->text().isEmpty());

  // A site, without a pixel size: the best lever of the row, and why there is no schedule.
  KeepSetup(true, false);
  form.SharedSetup()->Changed(&form, TSetupPart::Sky);
  ASSERT_TRUE(panel.Night().has_value());
  const TNightTableRow& row = panel.Night()->Parts[0].Rows[3];
  At(panel, row.Sky.Utc + 5);
  EXPECT_EQ(panel.Shown().Setting, row.Row.AdcLeverDeg);
  EXPECT_TRUE(panel.SettingLabel()->isVisible());
  EXPECT_FALSE(panel.NextLabel()->isVisible());
  EXPECT_TRUE(panel.MessageLabel()->text().contains(QStringLiteral("ピクセルサイズ")));
  form.close();
}

// The planet chosen in the menu, a change of focal length in the main window: the night anew.
TEST_F(TelescopePanelTest, FollowsTheSharedSetup) {
  KeepSetup();
  TForm1 form;
  TTelescopePanel& panel = OpenPanel(form);
  ASSERT_EQ(panel.Night()->Request.Body, sky::TBody::Saturn);
  form.PlanetClick(static_cast<std::size_t>(PlanetIndex("jupiter")));
  EXPECT_EQ(panel.Night()->Request.Body, sky::TBody::Jupiter);
  const int16_t focal = form.UpDown7->Position();
  testing_support::ClickArrow(form.UpDown7, TUDBtnType::btNext);
  EXPECT_EQ(panel.Night()->Request.Table.Settings.FocalLength, focal + 100);
  form.close();
}

// The planner's plan: the panel follows it as the planner schedules it, counts down to the change
// of planet, says it and rings when it is due; a plan that cannot be followed says why.
TEST_F(TelescopePanelTest, FollowsThePlannersNightPlan) {
  using sky::TBody;
  KeepSetup();
  TForm1 form;
  auto [panel, planner] = OpenPanelAndPlanner(form);
  planner.SetPlan({{{TBody::Saturn, QTime(17, 0), QTime(20, 0)},
                    {TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}});
  Settle();
  ASSERT_TRUE(panel.Night().has_value());
  ASSERT_EQ(panel.Night()->Parts.size(), 2u);
  EXPECT_EQ(planner.NightRows(), PlanRows(panel.Night()->Parts));
  EXPECT_EQ(planner.Schedule(), PlanScheduleOfRows(panel.Night()->Parts));
  EXPECT_EQ(panel.StartLabel()->text(), QStringLiteral("夜の計画に従う"));
  EXPECT_FALSE(panel.StartNowButton()->isEnabled());
  EXPECT_FALSE(panel.WholeNightButton()->isEnabled());

  const sky::TUtcSeconds change = panel.Night()->Parts[1].Rows.front().Sky.Utc;
  At(panel, change - 3600);  // Saturn's span over at 20:00
  EXPECT_EQ(panel.PlanetLabel()->text(), QStringLiteral("木星"));
  EXPECT_FALSE(panel.SettingLabel()->isVisible());
  EXPECT_TRUE(panel.NextLabel()->text().startsWith(
      QStringLiteral("木星 に切り替え 22:00 (あと 1時間0分0秒)\nレバー ")))
      << panel.NextLabel()->text().toStdString();
  const int rings = panel.Rings();
  At(panel, change + 5);
  EXPECT_TRUE(panel.PlanetLabel()->text().startsWith(QStringLiteral("木星  高度 ")));
  EXPECT_TRUE(panel.DueLabel()->isVisible());
  EXPECT_TRUE(panel.DueLabel()->text().startsWith(QStringLiteral("木星 に切り替える時刻です: レバー ")))
      << panel.DueLabel()->text().toStdString();
  EXPECT_FALSE(panel.DueLabel()->text().contains(QStringLiteral("回す")));  // no turn yet
  EXPECT_TRUE(panel.DueLabel()->text().endsWith(QStringLiteral(", 厚い側を地平線へ")));
  EXPECT_EQ(panel.Rings(), rings + 1);
  At(panel, change + 6);
  EXPECT_EQ(panel.Rings(), rings + 1);

  planner.SetPlan({{{TBody::Saturn, QTime(17, 0), QTime(22, 10)},
                    {TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}});
  EXPECT_FALSE(panel.Night().has_value());
  EXPECT_EQ(panel.MessageLabel()->text(), QStringLiteral("1 番目と 2 番目の時間が重なっています。"));
  form.close();
}

// "From now" on the panel starts the night at the site's minute for the planner too, a start
// chosen in the planner moves the panel's, and "from the night's start" follows the whole
// night again in both.
TEST_F(TelescopePanelTest, StartsFromNowForThePlannerToo) {
  KeepSetup();
  TForm1 form;
  auto [panel, planner] = OpenPanelAndPlanner(form);
  EXPECT_FALSE(panel.WholeNightButton()->isEnabled());
  EXPECT_FALSE(panel.StartLabel()->isVisible());

  const QTimeZone tokyo("Asia/Tokyo");
  FNow = QDateTime(QDate(2026, 12, 12), QTime(19, 5, 40), tokyo).toSecsSinceEpoch();
  panel.StartNowButton()->click();
  Settle();
  EXPECT_EQ(RememberedNightStart(), QTime(19, 5));
  ASSERT_TRUE(panel.Night().has_value());
  EXPECT_EQ(panel.Night()->Start, QTime(19, 5));
  EXPECT_EQ(panel.StartLabel()->text(), QStringLiteral("開始 19:05"));
  EXPECT_TRUE(panel.WholeNightButton()->isEnabled());
  EXPECT_TRUE(planner.StartBox()->isChecked());
  EXPECT_EQ(planner.StartTime()->time(), QTime(19, 5));
  EXPECT_EQ(planner.NightRows(), PlanRows(panel.Night()->Parts));
  EXPECT_EQ(planner.Schedule(), PlanScheduleOfRows(panel.Night()->Parts));
  EXPECT_EQ(panel.Night()->Parts[0].Rows.front().Sky.Utc,
            QDateTime(QDate(2026, 12, 12), QTime(19, 5), tokyo).toSecsSinceEpoch());
  EXPECT_TRUE(panel.Shown().Due);  // the first setting, made at the start

  planner.StartTime()->setTime(QTime(21, 0));
  Settle();
  EXPECT_EQ(panel.Night()->Start, QTime(21, 0));
  EXPECT_EQ(panel.StartLabel()->text(), QStringLiteral("開始 21:00"));

  panel.WholeNightButton()->click();
  Settle();
  EXPECT_FALSE(planner.StartBox()->isChecked());
  EXPECT_FALSE(panel.Night()->Start.has_value());
  EXPECT_FALSE(RememberedNightStart().has_value());
  EXPECT_EQ(planner.NightRows(), PlanRows(panel.Night()->Parts));
  form.close();
}

// Once the night followed is over (02:00 in Tokyo, Saturn long set, the Sun still down), the
// panel says so and offers the next evening: one click follows it, counting down to its first
// setting, from its start.
TEST_F(TelescopePanelTest, OffersTheNextEveningOnceTheNightIsOver) {
  KeepSetup();
  TForm1 form;
  TTelescopePanel& panel = OpenPanel(form);
  const QTimeZone tokyo("Asia/Tokyo");
  At(panel, QDateTime(QDate(2026, 12, 13), QTime(2, 0), tokyo).toSecsSinceEpoch());
  ASSERT_TRUE(panel.Night().has_value());
  EXPECT_EQ(panel.Night()->Request.Date, QDate(2026, 12, 12));
  ASSERT_EQ(panel.Shown().Phase, TAtTelescope::TPhase::After);
  EXPECT_TRUE(panel.MessageLabel()->isVisible());
  EXPECT_TRUE(panel.NextEveningButton()->isVisible());

  panel.NextEveningButton()->click();
  Settle();
  ASSERT_TRUE(panel.Night().has_value());
  EXPECT_EQ(panel.Night()->Request.Date, QDate(2026, 12, 13));
  EXPECT_EQ(panel.Shown().Phase, TAtTelescope::TPhase::Before);
  EXPECT_TRUE(panel.NextLabel()->isVisible());
  EXPECT_FALSE(panel.NextEveningButton()->isVisible());
  EXPECT_FALSE(RememberedNightStart().has_value());
  // The clock runs on into that evening: still the one followed.
  At(panel, QDateTime(QDate(2026, 12, 13), QTime(18, 0), tokyo).toSecsSinceEpoch());
  EXPECT_EQ(panel.Night()->Request.Date, QDate(2026, 12, 13));
  form.close();
}

// The evening is one for both windows: the panel's "next evening" moves the planner's date, and
// an evening chosen ahead in the planner is the one the panel follows (one gone by is not: the
// panel stays on the site's).
TEST_F(TelescopePanelTest, FollowsTheEveningChosenInThePlannerAndMovesIt) {
  KeepSetup();
  TForm1 form;
  auto [panel, planner] = OpenPanelAndPlanner(form);
  const QTimeZone tokyo("Asia/Tokyo");
  At(panel, QDateTime(QDate(2026, 12, 13), QTime(2, 0), tokyo).toSecsSinceEpoch());
  Settle();
  ASSERT_TRUE(panel.NextEveningButton()->isVisible());

  panel.NextEveningButton()->click();
  Settle();
  EXPECT_EQ(planner.DateBox()->date(), QDate(2026, 12, 13));
  ASSERT_TRUE(planner.NightRequest().has_value());
  EXPECT_EQ(planner.NightRequest()->Date, QDate(2026, 12, 13));
  EXPECT_EQ(panel.Night()->Request.Date, QDate(2026, 12, 13));

  planner.DateBox()->setDate(QDate(2026, 12, 15));
  Settle();
  ASSERT_TRUE(panel.Night().has_value());
  EXPECT_EQ(panel.Night()->Request.Date, QDate(2026, 12, 15));
  EXPECT_EQ(planner.NightRows(), PlanRows(panel.Night()->Parts));

  planner.DateBox()->setDate(QDate(2026, 12, 10));
  Settle();
  EXPECT_EQ(panel.Night()->Request.Date, QDate(2026, 12, 12));
  form.close();
}

}  // namespace
}  // namespace orvelan
