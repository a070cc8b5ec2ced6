// Night vision in every window: red on black, the pictures and the charts included, and off
// again every pixel as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "files/Sites.h"
#include "framework/NightVision.h"
#include "night/NightTable.h"
#include "planner_test_support.h"
#include "ui/CaptureCheckWindow.h"
#include "ui/Preferences.h"
#include "ui/SitesDialog.h"
#include "ui/TelescopePanel.h"

namespace orvelan {
namespace {

using testing_support::PlannerFixture;
using testing_support::Settle;

// The pixels of a picture with more green or blue than a third of their red, as "x,y (r,g,b)"
// for the first few, and how many there are.
std::string NotRedOnBlack(const QImage& grabbed) {
  const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  std::string first;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (3 * qGreen(p) <= qRed(p) && 3 * qBlue(p) <= qRed(p)) continue;
      if (++count <= 4)
        first += std::to_string(x) + "," + std::to_string(y) + " (" + std::to_string(qRed(p)) +
                 "," + std::to_string(qGreen(p)) + "," + std::to_string(qBlue(p)) + ") ";
    }
  return count == 0 ? std::string() : std::to_string(count) + " pixels: " + first;
}

// A menu as it pops up, grabbed.
QImage GrabMenu(QMenu* menu) {
  menu->popup(QPoint(0, 0));
  Settle();
  const QImage image = menu->grab().toImage();
  menu->hide();
  return image;
}

class NightVisionWindows : public PlannerFixture {
 protected:
  void SetUp() override {
    PlannerFixture::SetUp();
    QSettings store = Preferences();
    SaveSites(store, {TSavedSite{QStringLiteral("Tokyo"), 35.68, 139.77, 40, "Asia/Tokyo"}});
    SetLastSiteName(store, QStringLiteral("Tokyo"));
    SetLastPlanet(store, PlanetIndex("saturn"));
  }
  void TearDown() override {
    SetNightVision(false);
    PlannerFixture::TearDown();
  }

  // Opens the planner, tonight with an equatorial schedule at the corrector's limit, the capture
  // check and the panel at the telescope.
  static TPlanner& OpenEveryWindow(TForm1& form) {
    form.show();
    TPlanner& planner = OpenPlanner(form);
    planner.PixelSize()->setValue(2.9);
    planner.AdcPrism()->setValue(2);
    planner.AdcPosition()->setValue(50);
    planner.DateBox()->setDate(QDate(2026, 12, 12));
    for (QComboBox* box : {planner.ModeBox(), planner.MountBox()}) {
      box->setCurrentIndex(1);
      emit box->activated(1);
    }
    Settle();
    EXPECT_TRUE(planner.LimitMarks()->isVisible());
    form.CheckCapture1Click();
    // The panel at a re-adjustment due, Saturn sinking towards the corrector's limit.
    TTelescopePanel* panel = form.AtTelescope1Click();
    const sky::TUtcSeconds evening =
        QDateTime(QDate(2026, 12, 12), QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch();
    panel->SetClock([evening] { return QDateTime::fromSecsSinceEpoch(evening, QTimeZone::utc()); });
    const TTelescopeNight& night = *panel->Night();
    const TPlanPart& whole = night.Parts.front();
    const sky::TUtcSeconds due = whole.Rows[whole.Schedule.Adjustments.back().Row].Sky.Utc;
    panel->SetClock([due] { return QDateTime::fromSecsSinceEpoch(due, QTimeZone::utc()); });
    EXPECT_TRUE(panel->Shown().Due);
    EXPECT_TRUE(panel->Shown().RotationS.has_value());
    return planner;
  }

  static void ShowPlannerMode(TPlanner& planner, int mode) {
    planner.ModeBox()->setCurrentIndex(mode);
    emit planner.ModeBox()->activated(mode);
    for (int turn = 0; turn < 3; ++turn) Settle();  // the chart lays itself out in the loop
  }

  // Every window of the program, grabbed by name: the main window with a text box's cursor and
  // its menus, the planner tonight and over the altitudes, the capture check, the panel at the
  // telescope, the sites dialog and a message box with an icon.
  static std::vector<std::pair<std::string, QImage>> GrabEveryWindow(TForm1& form) {
    std::vector<std::pair<std::string, QImage>> grabs;
    Settle();  // the windows take a new palette in the event loop
    QApplication::setActiveWindow(&form);
    form.Edit1->setFocus();
    grabs.emplace_back("main window", form.grab().toImage());
    for (QMenu* menu : {form.File1, form.Tools1, form.V1})
      grabs.emplace_back("menu " + menu->objectName().toStdString(), GrabMenu(menu));
    auto& planner = static_cast<TPlanner&>(*form.Planner());
    grabs.emplace_back("planner tonight", planner.grab().toImage());
    ShowPlannerMode(planner, 0);
    grabs.emplace_back("planner", planner.grab().toImage());
    ShowPlannerMode(planner, 1);
    grabs.emplace_back("capture check", form.CaptureCheck()->grab().toImage());
    // The due line's two colours, and the sound box with the keyboard's focus frame.
    QApplication::setActiveWindow(form.TelescopePanel());
    form.TelescopePanel()->SoundBox()->setFocus(Qt::TabFocusReason);
    TTelescopePanel* panel = form.TelescopePanel();
    EXPECT_TRUE(panel->Shown().Due);
    const sky::TUtcSeconds due = panel->Night()->Parts[0].Rows[panel->Shown().DueRow].Sky.Utc;
    for (const sky::TUtcSeconds second : {due, due + 1}) {
      panel->SetClock([second] { return QDateTime::fromSecsSinceEpoch(second, QTimeZone::utc()); });
      grabs.emplace_back(second == due ? "panel" : "panel flashing", panel->grab().toImage());
    }
    QSettings store = Preferences();
    TSitesDialog sites(LoadSites(store), QStringLiteral("Tokyo"), &form);
    grabs.emplace_back("sites dialog", sites.grab().toImage());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvelan"), QStringLiteral("Orvelan"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    grabs.emplace_back("message box", box.grab().toImage());
    return grabs;
  }
};

TEST_F(NightVisionWindows, EveryPixelOfEveryWindowIsRedOnBlack) {
  TForm1 form;
  OpenEveryWindow(form);
  form.ChooseNightVision(true);
  for (const auto& [name, image] : GrabEveryWindow(form)) {
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(NotRedOnBlack(image), "") << name;
  }
  form.close();
}

// The largest difference of one colour channel between two pictures of the same size (-1 for
// pictures of different sizes).
int LargestDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int largest = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int column = 0; column < x.width(); ++column) {
      const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

TEST_F(NightVisionWindows, OffAgainEveryPixelIsAsBefore) {
  TForm1 form;
  OpenEveryWindow(form);
  const auto before = GrabEveryWindow(form);
  form.ChooseNightVision(true);
  GrabEveryWindow(form);
  form.ChooseNightVision(false);
  const auto after = GrabEveryWindow(form);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    const std::string& name = after[i].first;
    if (name.rfind("panel", 0) == 0) {
      // The panel's large type is rasterised with edges that vary slightly from one drawing to
      // the next (up to 24 of 255 on some edge pixels, night vision or not): the same picture
      // within that, where a colour left over from the night would differ by far more.
      EXPECT_GE(LargestDifference(after[i].second, before[i].second), 0) << name;
      EXPECT_LE(LargestDifference(after[i].second, before[i].second), 32) << name;
    } else {
      EXPECT_TRUE(after[i].second == before[i].second) << name;
    }
  }
  form.close();
}

TEST_F(NightVisionWindows, TheMenuItemTurnsItOnAndOffAndIsRemembered) {
  TForm1 form;
  ASSERT_FALSE(RememberedNightVision());
  EXPECT_FALSE(form.NightVision1->isChecked());
  EXPECT_EQ(form.NightVision1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  form.NightVision1->trigger();
  EXPECT_TRUE(NightVision());
  EXPECT_TRUE(RememberedNightVision());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), NightVisionPalette().color(QPalette::Window));
  TForm1 second;  // a window made in night vision shows its item checked
  EXPECT_TRUE(second.NightVision1->isChecked());
  form.NightVision1->trigger();
  EXPECT_FALSE(NightVision());
  EXPECT_FALSE(RememberedNightVision());
}

TEST(NightVisionOption, IsForOneRun) {
  const struct {
    QStringList Args;
    bool NightVision;
  } cases[] = {
      {{"orvelan"}, false},
      {{"orvelan", "--night-vision"}, true},
      {{"orvelan", "--language", "en", "--night-vision"}, true},
  };
  for (const auto& c : cases) {
    const TProgramCommand command = ParseProgramArguments(c.Args);
    EXPECT_EQ(command.Action, TProgramCommand::TAction::Run) << c.Args.join(' ').toStdString();
    EXPECT_EQ(command.NightVision, c.NightVision) << c.Args.join(' ').toStdString();
  }
  EXPECT_EQ(ParseProgramArguments({"orvelan", "--night-vision=yes"}).Action,
            TProgramCommand::TAction::Refuse);
}

TEST(NightVisionPicture, MapsEveryPixelAndKeepsItsAlpha) {
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 255, 255, 255));
  image.setPixel(1, 0, qRgba(0, 0, 255, 128));
  image.setPixel(2, 0, qRgba(10, 200, 30, 0));
  const QImage night = NightVisionImage(image);
  for (int x = 0; x < 3; ++x) {
    const QColor want = NightVisionColor(QColor::fromRgba(image.pixel(x, 0)));
    EXPECT_EQ(night.pixelColor(x, 0), want) << x;
  }
}

}  // namespace
}  // namespace orvelan
