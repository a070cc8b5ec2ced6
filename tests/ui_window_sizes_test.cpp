// Every window fits a 1366 x 768 screen below a desktop panel, title bar and borders included,
// in both languages: as it first shows, and at the least size its layout allows. Runs on an
// offscreen screen of the area such a screen leaves below its panel (laptop-screen.json).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScreen>

#include <functional>
#include <string>

#include "files/Sites.h"
#include "model/Settings.h"
#include "planner/InputsBar.h"
#include "ui/CaptureCheckWindow.h"
#include "ui/Language.h"
#include "ui/Preferences.h"
#include "ui/SitesDialog.h"
#include "planner_test_support.h"

using namespace orvelan;
using namespace orvelan::testing_support;

namespace {

// What a window may take: the screen less a 48-pixel panel, less a 32-pixel title bar and
// 4-pixel borders around the window.
constexpr int kScreenW = 1366, kScreenH = 768, kPanel = 48, kTitleBar = 32, kBorder = 4;
const QSize kRoom(kScreenW - 2 * kBorder, kScreenH - kPanel - kTitleBar - kBorder);

// A site whose name is as long as a site's name may be.
TSavedSite LongNamedSite() {
  return {QString(kSiteNameMaxChars, QChar(0x6771)), 35.68, 139.77, 40, "Asia/Tokyo"};
}

struct TWindowCase {
  const char* Name;
  std::function<QWidget*(TForm1&)> Open;  // shows the window
  friend void PrintTo(const TWindowCase& c, std::ostream* os) { *os << c.Name; }
};

const TWindowCase kWindows[] = {
    {"Main", [](TForm1& form) -> QWidget* { return &form; }},
    {"PlannerByAltitude",
     [](TForm1& form) -> QWidget* {
       form.Planner1->trigger();
       return form.Planner();
     }},
    {"PlannerTonight",
     [](TForm1& form) -> QWidget* {
       RememberPlannerMode(TPlannerMode::Tonight);
       form.Planner1->trigger();
       return form.Planner();
     }},
    {"CaptureCheck", [](TForm1& form) -> QWidget* { return form.CheckCapture1Click(); }},
    {"Sites",
     [](TForm1& form) -> QWidget* {
       auto* dialog = new TSitesDialog({LongNamedSite()}, LongNamedSite().Name, &form);
       dialog->show();
       return dialog;
     }},
};

class WindowSize : public PlannerFixture,
                   public ::testing::WithParamInterface<std::tuple<TWindowCase, TLanguage>> {};

TEST_P(WindowSize, FitsA1366x768Screen) {
  const auto& [window, language] = GetParam();
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableSize(), QSize(kScreenW, kScreenH - kPanel));
  QSettings store = Preferences();
  SaveSites(store, {LongNamedSite()});
  SetLastSiteName(store, LongNamedSite().Name);
  ASSERT_TRUE(ApplyLanguage(language));
  TForm1 form;
  form.show();
  QWidget* shown = window.Open(form);
  ASSERT_NE(shown, nullptr);
  Settle();
  ASSERT_TRUE(shown->isVisible());
  const QSize least = shown->minimumSizeHint().expandedTo(shown->minimumSize());
  EXPECT_LE(shown->width(), kRoom.width());
  EXPECT_LE(shown->height(), kRoom.height());
  EXPECT_LE(least.width(), kRoom.width());
  EXPECT_LE(least.height(), kRoom.height());
  // Nothing of it lies off the screen.
  EXPECT_TRUE(QRect(QPoint(0, 0), QSize(kScreenW, kScreenH - kPanel)).contains(shown->geometry()))
      << shown->geometry().x() << "," << shown->geometry().y() << " " << shown->width() << "x"
      << shown->height();
  ApplyLanguage(TLanguage::Japanese);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowSize,
    ::testing::Combine(::testing::ValuesIn(kWindows),
                       ::testing::Values(TLanguage::Japanese, TLanguage::English)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).Name) +
             (std::get<1>(info.param) == TLanguage::English ? "English" : "Japanese");
    });

}  // namespace
