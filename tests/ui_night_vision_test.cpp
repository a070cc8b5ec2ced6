// Night vision in every window: red on black, the pictures and the charts included, and off
// again every pixel as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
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
#include "ui/Language.h"
#include "ui/Preferences.h"
#include "ui/SitesDialog.h"
#include "ui/Style.h"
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

// Where a picture has a large area brighter than `peak` (in any channel): more than one pixel in
// a hundred so bright, or a block of 20 × 20 pixels all so bright; empty when it has none.
std::string BrightArea(const QImage& grabbed, int peak) {
  constexpr int kBlock = 20;
  const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
  const int width = image.width(), height = image.height();
  // bright[y][x]: how many pixels above and to the left of (x, y) are too bright.
  std::vector<std::vector<int>> bright(static_cast<std::size_t>(height) + 1,
                                       std::vector<int>(static_cast<std::size_t>(width) + 1, 0));
  const auto at = [&](int x, int y) -> int& {
    return bright[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const QRgb p = image.pixel(x, y);
      const int over = std::max({qRed(p), qGreen(p), qBlue(p)}) > peak ? 1 : 0;
      at(x + 1, y + 1) = over + at(x, y + 1) + at(x + 1, y) - at(x, y);
    }
  const int count = at(width, height);
  if (count * 100 > width * height)
    return std::to_string(count) + " of " + std::to_string(width * height) +
           " pixels brighter than " + std::to_string(peak);
  for (int y = 0; y + kBlock <= height; ++y)
    for (int x = 0; x + kBlock <= width; ++x)
      if (at(x + kBlock, y + kBlock) - at(x, y + kBlock) - at(x + kBlock, y) + at(x, y) ==
          kBlock * kBlock)
        return "20x20 pixels at " + std::to_string(x) + "," + std::to_string(y) +
               " brighter than " + std::to_string(peak);
  return {};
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
    SetNightVisionBrightness(kDefaultNightBrightness);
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

// The brightest red of a picture, and the sum of its reds (the light it gives).
int Brightest(const QImage& grabbed) {
  const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
  int brightest = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) brightest = std::max(brightest, qRed(image.pixel(x, y)));
  return brightest;
}
long long Light(const QImage& grabbed) {
  const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
  long long light = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) light += qRed(image.pixel(x, y));
  return light;
}

// At each level of brightness no large area of any window is brighter than the level's peak,
// and every pixel is still red on black; the windows opened in night vision.
TEST_F(NightVisionWindows, NoLargeAreaOfAnyWindowIsBrighterThanTheChosenLevel) {
  TForm1 form;
  form.ChooseNightVision(true);
  OpenEveryWindow(form);
  ASSERT_EQ(form.NightBrightnessItems.size(), static_cast<qsizetype>(kNightBrightnessLevels.size()));
  for (std::size_t level = 0; level < kNightBrightnessLevels.size(); ++level) {
    form.NightBrightnessItems[static_cast<qsizetype>(level)]->trigger();
    const int peak = kNightBrightnessLevels[level].Peak;
    for (const auto& [name, image] : GrabEveryWindow(form)) {
      EXPECT_EQ(NotRedOnBlack(image), "") << name;
      EXPECT_EQ(BrightArea(image, peak), "") << name << " at level " << level;
      // Dim, and still there: the words reach the level's peak.
      EXPECT_GE(Brightest(image), peak * 3 / 4) << name << " at level " << level;
    }
  }
  form.close();
}

TEST_F(NightVisionWindows, TheBrightnessIsChosenFromTheMenuAndRemembered) {
  TForm1 form;
  EXPECT_EQ(RememberedNightBrightness(), kDefaultNightBrightness);
  EXPECT_TRUE(form.NightBrightnessItems[kDefaultNightBrightness]->isChecked());
  EXPECT_LE(kNightBrightnessLevels[kDefaultNightBrightness].Peak, 128);  // for eyes used to the dark
  form.NightBrightnessItems[0]->trigger();
  EXPECT_EQ(NightVisionBrightness(), 0U);
  EXPECT_EQ(RememberedNightBrightness(), 0U);
  TForm1 second;  // a window made later shows the level in use
  EXPECT_TRUE(second.NightBrightnessItems[0]->isChecked());
  EXPECT_FALSE(second.NightBrightnessItems[kDefaultNightBrightness]->isChecked());
  // A word the program does not know reads as the default.
  Preferences().setValue(QStringLiteral("View/NightBrightness"), QStringLiteral("blinding"));
  EXPECT_EQ(RememberedNightBrightness(), kDefaultNightBrightness);
}

// The words of a disabled button give plainly less light than those of an enabled one, at
// every level: the light of each button beyond that of a blank one in the same state.
TEST_F(NightVisionWindows, ADisabledButtonIsDimmerThanAnEnabledOne) {
  SetNightVision(true);
  QWidget window;
  window.setFont(WindowFont());
  const QString words = QStringLiteral("夜の始めから(&W)");
  QPushButton enabled(words, &window), disabled(words, &window);
  QPushButton blankOn(&window), blankOff(&window);
  int top = 0;
  for (QPushButton* button : {&enabled, &disabled, &blankOn, &blankOff}) {
    button->setFixedSize(160, 30);
    button->move(0, top += 40);
    button->setFocusPolicy(Qt::NoFocus);
  }
  disabled.setEnabled(false);
  blankOff.setEnabled(false);
  window.show();
  for (std::size_t level = 0; level < kNightBrightnessLevels.size(); ++level) {
    SetNightVisionBrightness(level);
    Settle();
    const long long on = Light(enabled.grab().toImage()) - Light(blankOn.grab().toImage());
    const long long off = Light(disabled.grab().toImage()) - Light(blankOff.grab().toImage());
    EXPECT_GT(off, 0) << level;
    EXPECT_LE(off * 2, on) << "enabled " << on << ", disabled " << off << " at level " << level;
  }
}

// Night vision's key, the languages' and the panel's work from every window, and the panel's own
// switch turns night vision on and off as the menu item does.
TEST_F(NightVisionWindows, ItsKeysWorkFromEveryWindow) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  const auto press = [](QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, key, modifiers);
    Settle();
  };
  press(&planner, Qt::Key_T, Qt::ControlModifier);
  TTelescopePanel* panel = form.TelescopePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  QPushButton* own = panel->NightVisionButton();
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->isCheckable());
  const std::pair<const char*, QWidget*> windows[] = {
      {"planner", &planner}, {"capture check", form.CheckCapture1Click()}, {"panel", panel}};
  for (const auto& [name, window] : windows) {
    press(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(NightVision()) << name;
    EXPECT_TRUE(RememberedNightVision()) << name;
    EXPECT_TRUE(form.NightVision1->isChecked()) << name;
    EXPECT_TRUE(own->isChecked()) << name;
    press(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(NightVision()) << name;
    EXPECT_FALSE(own->isChecked()) << name;
    press(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CurrentLanguage(), TLanguage::English) << name;
    press(window, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CurrentLanguage(), TLanguage::Japanese) << name;
  }
  own->click();
  EXPECT_TRUE(NightVision());
  EXPECT_TRUE(RememberedNightVision());
  EXPECT_TRUE(form.NightVision1->isChecked());
  EXPECT_TRUE(own->isChecked());
  own->click();
  EXPECT_FALSE(NightVision());
  EXPECT_FALSE(form.NightVision1->isChecked());
  form.close();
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
