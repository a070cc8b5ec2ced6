// The main window: every control as a named member, the event handlers and the two
// recalculation passes that join the optical model to the read-outs and pictures.
#pragma once

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include <array>
#include <cstdint>
#include <functional>

#include "framework/GroupBox.h"
#include "framework/Image.h"
#include "framework/Label.h"
#include "files/Setup.h"
#include "framework/UpDown.h"
#include "model/Atmosphere.h"
#include "model/Settings.h"
#include "ui/Language.h"
#include "ui/SharedSetup.h"

namespace orvelan {

// The steps of the two passes, in the order they run. A pass probe sees each step just
// before it runs.
enum class TPassStep {
  AtmosphereSnapshot,   // ReadSettings
  AtmosphereCompute,    // ComputeAtmosphere, result stored in the window
  AtmosphereReadouts,   // Label1 ... Label4
  UncorrectedPicture,   // Image1
  PrismSnapshot,        // ReadSettings
  RayDiagramStageOne,   // Image2: ground, wedge, axis, captions
  PrismCompute,         // ComputePrism
  RayDiagramStageTwo,   // Image2: ray and sensor line
  PrismReadouts,        // Label24, Label25, Label26, Label34 ... Label37
  CorrectedPicture,     // Image3
  FocalReadouts,        // Label28, Label31
  PositionChart,        // Image4
  ColorCorrectionChart  // Image5
};

class TForm1;
class TCaptureCheckWindow;
class TPlannerWindow;
class TTelescopePanel;
// The one main window while it exists (the last one constructed); nullptr otherwise.
extern TForm1* Form1;

class TForm1 : public QMainWindow {
 public:
  // Builds every control from the layout table, runs the atmosphere pass and the prism pass,
  // then selects "BK7" in the glass list without running a handler. Not shown yet.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Controls, in the order of the layout. All are owned by the window.
  QFrame* Panel1 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TGroupBox* GroupBox2 = nullptr;
  TImage* Image1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  TImage* Image2 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QLineEdit* Edit5 = nullptr;
  QLineEdit* Edit6 = nullptr;
  TGroupBox* GroupBox3 = nullptr;
  TLabel* Label1 = nullptr;
  TUpDown* UpDown1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TUpDown* UpDown2 = nullptr;
  TLabel* Label4 = nullptr;
  TImage* Image3 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  QLineEdit* Edit3 = nullptr;
  TUpDown* UpDown3 = nullptr;
  TLabel* Label9 = nullptr;
  TLabel* Label10 = nullptr;
  QLineEdit* Edit9 = nullptr;
  TUpDown* UpDown4 = nullptr;
  TLabel* Label11 = nullptr;
  TLabel* Label12 = nullptr;
  TLabel* Label13 = nullptr;
  QLineEdit* Edit10 = nullptr;
  TUpDown* UpDown5 = nullptr;
  TLabel* Label14 = nullptr;
  TLabel* Label15 = nullptr;
  QLineEdit* Edit11 = nullptr;
  TUpDown* UpDown6 = nullptr;
  TLabel* Label16 = nullptr;
  TLabel* Label17 = nullptr;
  TLabel* Label18 = nullptr;
  TLabel* Label19 = nullptr;
  TImage* Image4 = nullptr;
  TGroupBox* GroupBox4 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  TLabel* Label20 = nullptr;
  TLabel* Label21 = nullptr;
  TLabel* Label22 = nullptr;
  TLabel* Label23 = nullptr;
  TUpDown* UpDown7 = nullptr;
  TUpDown* UpDown8 = nullptr;
  TUpDown* UpDown9 = nullptr;
  TLabel* Label24 = nullptr;
  TLabel* Label25 = nullptr;
  TLabel* Label26 = nullptr;
  TLabel* Label29 = nullptr;
  QLineEdit* Edit7 = nullptr;
  TUpDown* UpDown10 = nullptr;
  TLabel* Label30 = nullptr;
  TGroupBox* GroupBox5 = nullptr;
  TLabel* Label28 = nullptr;
  TLabel* Label31 = nullptr;
  TGroupBox* GroupBox6 = nullptr;
  TLabel* Label34 = nullptr;
  TLabel* Label35 = nullptr;
  TLabel* Label36 = nullptr;
  TLabel* Label37 = nullptr;
  TImage* Image5 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;

  // The main menu (Menus.cpp): File1 with Open1, Recent1, SaveAs1 and Exit1; Tools1 with
  // BestAngle1 (Ctrl+B), BestPosition1 (Ctrl+L) and Planner1; V1 with I1.
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* Open1 = nullptr;
  // The recent setups (RememberedRecentSetups), filled each time it opens: one item per file,
  // the latest first, numbered as access keys; a separator; ClearRecent1, which forgets them.
  QMenu* Recent1 = nullptr;
  QAction* ClearRecent1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Tools1 = nullptr;
  QAction* BestAngle1 = nullptr;
  QAction* BestPosition1 = nullptr;
  QAction* Planner1 = nullptr;
  QAction* CheckCapture1 = nullptr;  // the capture check window; a file dropped opens it too
  // Tools, for the sky (SkyCommands.cpp): Sites1 (the sites dialog), Planet1 (a submenu with
  // one exclusive item per planet of kPlanetNames, in its order) and SetFromSky1 (Ctrl+K).
  QAction* Sites1 = nullptr;
  QMenu* Planet1 = nullptr;
  std::array<QAction*, kPlanetNames.size()> PlanetItems{};
  QAction* SetFromSky1 = nullptr;
  // At the end of Tools1: the panel at the telescope (Ctrl+T) and night vision for every window
  // (Ctrl+Shift+N), checked while on.
  QAction* AtTelescope1 = nullptr;
  QAction* NightVision1 = nullptr;
  // After NightVision1: the submenu of night vision's brightness, one exclusive item per level
  // of kNightBrightnessLevels (NightVision.h), in its order, the one in use checked.
  QMenu* NightBrightness1 = nullptr;
  QList<QAction*> NightBrightnessItems;
  QMenu* V1 = nullptr;
  QAction* I1 = nullptr;
  // In V1, after I1: the submenu "Language / 言語" with 日本語 and English (the one in use
  // checked); a choice applies at once and is remembered for the next start.
  QMenu* Language1 = nullptr;
  QAction* Japanese1 = nullptr;
  QAction* English1 = nullptr;

  // One numeric setting as the window holds it: the spin button, the text box beside it and
  // the setting's range (kNumericSettings), in the order of kNumericSettings.
  struct TSettingRow {
    TUpDown* Spin;
    QLineEdit* Edit;
    const TNumericSetting* Setting;
  };
  const std::array<TSettingRow, kNumericSettings.size()>& SettingRows() const { return FRows; }

  // A snapshot of the settings from the controls: the ten spin positions, the glass (the
  // list's item index; no selected item reads as BK7) and the prism type (Hybrid while
  // RadioButton2 is checked, Single otherwise).
  TSettings ReadSettings() const;

  // The result of the latest atmosphere pass; the prism pass reads it.
  const TAtmosphereResult& AtmosphereResult() const { return FAtmosphere; }

  // The two passes (see TPassStep for their steps).
  void UpdateAtmosphere();
  void UpdatePrism();

  // Event handlers. Each spin handler writes its text box, then runs its passes; the glass
  // and prism-type handlers run the prism pass. They run inside the handler guard when a
  // control calls them; called directly, an exception reaches the caller.
  void UpDown1Click();
  void UpDown2Click();
  void UpDown3Click();
  void UpDown4Click();
  void UpDown5Click();
  void UpDown6Click();
  void UpDown7Click();
  void UpDown8Click();
  void UpDown9Click();
  void UpDown10Click();
  void ComboBox1Change();
  void RadioButton1Click();
  void RadioButton2Click();

  // Runs when the window closes (its close box, or close() from a menu command), inside the
  // handler guard; the close always goes ahead.
  void FormClose();

  // Menu commands, inside the handler guard: Exit1 closes the window exactly as its close
  // box does; I1 shows the About box and changes nothing.
  void Exit1Click();
  void I1Click();
  // The language menu's items: remembers the language (RememberLanguage) and applies it
  // (ApplyLanguage), which retranslates every open window.
  void ChooseLanguage(TLanguage language);
  // The night vision item: remembers the choice (RememberNightVision) and turns night vision
  // on or off in every window (SetNightVision).
  void ChooseNightVision(bool on);
  // A brightness item: remembers the level (RememberNightBrightness) and shows every window
  // at it (SetNightVisionBrightness).
  void ChooseNightBrightness(std::size_t level);

  // Setups (Setup.h): Open1 (the platform's Open key) asks for a file and applies it, SaveAs1
  // (the platform's Save As key) asks for a name and saves the current settings and the
  // planner's inputs there; both dialogs start in the folder of the last setup opened or saved
  // (RememberedSetupFolder). The two steps after the dialog, for a given file: OpenSetup checks
  // the whole file before anything changes, then sets every spin, the glass and the prism type
  // and runs the atmosphere pass and the prism pass once each, remembers what else the file
  // holds (the planner's inputs from version 2, the planet and the site from version 3, the
  // mount and the tolerance from version 4) and tells the open planner (SharedSetup); a bad
  // file throws and leaves the window and the planner as they were. SaveSetupAs saves
  // ReadSettings(), PlannerInputs(), the sky and the plan atomically and throws on failure.
  // Save1 (the platform's Save key) saves to the setup in use, the file last opened or saved
  // (SetupPath); without one it is SaveAs1.
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  const QString& SetupPath() const { return FSetupPath; }
  void OpenSetup(const QString& path);
  // What File > Open does with the file chosen, and `orvelan FILE` and a recent setup too:
  // the file's folder becomes where the dialogs start, then OpenSetup, and the file becomes
  // the latest of the recent setups. A bad file throws as OpenSetup does and is not added.
  void OpenSetupFile(const QString& path);
  // A recent setup chosen: OpenSetupFile; a file that is gone is taken off the list and
  // throws with kRecentSetupGoneText.
  void OpenRecentSetup(const QString& path);
  // Recent1's items from the preferences.
  void ShowRecentSetups();
  void SaveSetupAs(const QString& path) const;
  // The planner's inputs: the planner's own once it exists, the remembered ones before.
  TPlannerInputs PlannerInputs() const;

  // Tools: BestAngle1 sets the angle spin to the solver's best spin position and then runs
  // what a click on it runs; BestPosition1 does the same for the position spin and the best
  // whole millimetre for the wedge as it is (a wedge of 0° has none: it says so and changes
  // nothing); Planner1 opens the planner window, or raises it.
  void BestAngle1Click();
  void BestPosition1Click();
  void Planner1Click();
  // Opens the capture check window, or raises it; a child window of this one.
  TCaptureCheckWindow* CheckCapture1Click();
  TCaptureCheckWindow* CaptureCheck() const { return FCaptureCheck; }
  // Opens the panel at the telescope, or raises it; a child window of this one, which follows
  // every pass of this window and every change of the shared setup.
  TTelescopePanel* AtTelescope1Click();
  TTelescopePanel* TelescopePanel() const { return FTelescope; }
  TPlannerWindow* Planner() const { return FPlanner; }
  // The setup this window shares with the planner (and any other window that joins it).
  TSharedSetup* SharedSetup() const { return FSetup; }

  // Tools for the sky. Sites1 opens the sites dialog (EditSites on the preferences).
  // PlanetClick checks the planet's item and remembers it (SetLastPlanet). Both tell the other
  // windows of the shared setup (the planner shows the new planet or sites at once), and the
  // planet's item follows a planet chosen in another window. SetFromSky1 takes
  // the chosen planet and the last used site at the clock's instant: with the planet's observed
  // altitude (at the green filter's wavelength, the default air) at least 5 degrees, it sets
  // the altitude spin to it rounded to whole degrees, the elevation spin to the site's height
  // on its step and the size spin to the apparent diameter rounded, each clamped to its spin's
  // range and through its click handler when its position changes; lower, it changes nothing
  // and a message box gives the planet and its altitude. Without a site it says so and offers
  // the sites dialog.
  void Sites1Click();
  void PlanetClick(std::size_t index);
  void SetFromSky1Click();

  // Test seam: the clock SetFromSky1 reads (the system's clock when none is set).
  using TClock = std::function<QDateTime()>;
  void SetClock(TClock clock) { FClock = std::move(clock); }

  // Test seam: a probe that sees every pass step just before it runs, and may throw to fail
  // the pass there. Pass {} to remove it.
  using TPassProbe = std::function<void(TPassStep)>;
  void SetPassProbe(TPassProbe probe) { FProbe = std::move(probe); }

 protected:
  void changeEvent(QEvent* event) override;  // LanguageChange: RetranslateUi
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;  // a local file: the capture check
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildControls();
  void BuildMainMenu();
  void BuildSaveCommands();  // Save1 and SaveAs1, at the end of File1 so far, and their clicks
  // Every caption, menu and read-out word in the current language. A caption in front of a
  // text box or the glass list keeps its right edge where the Japanese caption ends, so that
  // a longer or shorter one stays beside its box; in Japanese every control is where the
  // layout puts it.
  void RetranslateUi();
  void RetranslateMenus();
  void ShowDisplacement();  // Label24 from FDisplacement, its word in the current language
  void BuildSkyMenu();  // Sites1, Planet1 and SetFromSky1, at the end of Tools1
  void BuildNightVisionMenu();  // NightVision1 and NightBrightness1, at the end of Tools1
  // The keys that work from every window: `window` (the planner, the capture check, the panel)
  // takes the panel's, night vision's and the languages' items.
  void ShareShortcuts(QWidget* window);
  void RetranslateSkyMenu();  // their captions in the current language
  void ShowPlanet();          // the planet remembered, checked in Planet1
  void SkyChanged();          // the planet shown again and the other windows told
  void ConnectHandlers();
  void ApplySettings(const TSettings& settings);  // every control, then both passes
  void ShowPosition(const TSettingRow& row);  // the spin position into its text box
  // Text confirmed in an editable text box (Enter, or the focus leaving it): a whole number
  // in the spin's range and on its step becomes the spin's position and runs the spin's
  // click handler; anything else puts the position back into the box.
  void ValueTyped(std::size_t index);
  // A balloon at the box of a refused text: the text, and the range and step it must meet.
  void ShowRefusal(const TSettingRow& row, const QString& text);
  void SpinChanged(std::size_t index);         // what every spin handler does for its row
  void Probe(TPassStep step) {
    if (FProbe) FProbe(step);
  }

  std::array<TSettingRow, kNumericSettings.size()> FRows{};
  TAtmosphereResult FAtmosphere;
  TPassProbe FProbe;
  TClock FClock;
  bool FCentred = false;
  TPlannerWindow* FPlanner = nullptr;  // made when first opened; a child window of this one
  TSharedSetup* FSetup = nullptr;
  QString FSetupPath;  // the setup in use: the file last opened or saved, for Save1
  TCaptureCheckWindow* FCaptureCheck = nullptr;  // made when first opened, as the planner
  TTelescopePanel* FTelescope = nullptr;          // likewise
  std::string FDisplacement;  // the model's read-out of Label24, with its Japanese word
};

}  // namespace orvelan
