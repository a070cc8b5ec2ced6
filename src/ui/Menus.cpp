// The main menu of TForm1 and its commands.
#include "ui/Menus.h"

#include <QAction>
#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include <stdexcept>

#include "cli/StandardOptions.h"
#include "framework/HandlerGuard.h"
#include "framework/MessageText.h"
#include "framework/NightVision.h"
#include "framework/Text.h"
#include "framework/Window.h"
#include "model/Solver.h"
#include "ui/Language.h"
#include "ui/Layout.h"
#include "ui/Main.h"
#include "ui/CaptureCheckWindow.h"
#include "ui/PlannerWindow.h"
#include "ui/TelescopePanel.h"
#include "ui/Preferences.h"
#include "files/Setup.h"

namespace orvelan {

QString AboutText() {
  return QString(18, QLatin1Char(' ')) + QStringLiteral("Orvelan\n") +
         QString(20, QLatin1Char(' ')) + QStringLiteral("Ver. ") + ProgramVersion() + QStringLiteral("\n") + QStringLiteral("\n") +
         QStringLiteral("  Copyright (C) 2026 The Orvelan authors");
}

namespace {
// The message box sizes itself to its text only as it is shown, after the dialog has placed
// it by its earlier size; this one centres itself again once its size is final, before it is
// mapped.
class TAboutBox : public QMessageBox {
 public:
  // The box is built with no icon, a single OK button and the application's display name as its
  // caption; it has no parent widget.
  TAboutBox()
      : QMessageBox(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), AboutText(),
                    QMessageBox::Ok) {
    setTextFormat(Qt::PlainText);  // the leading spaces centre the first two lines
    FitMessageText(*this);
  }

 protected:
  // The base showEvent runs first so that the box has its final, text-fitted size when
  // CentreOnScreen places it; swapping the two calls would centre it by its earlier size.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    CentreOnScreen(*this);
  }
};
}  // namespace

// Modal: exec returns once the box is dismissed, and the box, living on the stack, is destroyed on
// return.
void ShowAboutBox() {
  TAboutBox box;  // no parent: centred on the screen, not over the window
  box.exec();
}

namespace {
// Adds a top-level menu with its translated caption; the object name is what findChild can look
// the menu up by.
QMenu* AddMenu(QMenuBar* bar, std::string_view caption, const char* name) {
  QMenu* menu = bar->addMenu(WindowText(caption));
  menu->setObjectName(QLatin1String(name));
  return menu;
}

// Returns the new action so that the caller can give it shortcuts and connections.
QAction* AddCommand(QMenu* menu, std::string_view caption, const char* name) {
  QAction* action = menu->addAction(WindowText(caption));
  action->setObjectName(QLatin1String(name));
  return action;
}

// The first local file of a drop; empty when it brings none.
QString DroppedFile(const QMimeData* data) {
  // Drops without MIME data bring no file. Otherwise the first URL that is a local file wins, so a
  // link followed by a file still yields the file.
  if (data == nullptr) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

// The dialogs offer setups first: those of the program's own ending, and the older ones that
// end in ".json".
QString SetupFilter() {
  // The first entry lists both patterns, for example "*.orvelan *.json" when SetupFileSuffix is
  // "orvelan"; the second entry matches every file.
  return WindowText(QT_TRANSLATE_NOOP("TForm1", "Orvelan の設定 (%1);;すべてのファイル (*)"))
      .arg(QStringLiteral("*.%1 *.json").arg(SetupFileSuffix()));
}
}  // namespace

// Builds the File, Tools and Version menus in that order, creating every action the other methods
// use. Each command is connected to its click handler through Guarded, with this as context, so
// the connections end with the window.
void TForm1::BuildMainMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  File1 = AddMenu(MainMenu1, kFileMenuCaption, "File1");
  Open1 = AddCommand(File1, kOpenCaption, "Open1");
  Open1->setShortcuts(QKeySequence::Open);
  // The submenu starts empty: ShowRecentSetups fills it each time it is about to show.
  Recent1 = File1->addMenu(WindowText(kRecentSetupsCaption));
  Recent1->setObjectName(QStringLiteral("Recent1"));
  // Owned by the window rather than by the submenu, so ShowRecentSetups can take it out and add it
  // back on every refill without deleting it.
  ClearRecent1 = new QAction(WindowText(kClearRecentCaption), this);  // kept over refills
  ClearRecent1->setObjectName(QStringLiteral("ClearRecent1"));
  // Save and Save As come right after the Recent submenu and before the separator above Exit.
  BuildSaveCommands();
  File1->addSeparator();
  Exit1 = AddCommand(File1, kExitCaption, "Exit1");
  Tools1 = AddMenu(MainMenu1, kToolsMenuCaption, "Tools1");
  BestAngle1 = AddCommand(Tools1, kBestAngleCaption, "BestAngle1");
  BestAngle1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  BestPosition1 = AddCommand(Tools1, kBestPositionCaption, "BestPosition1");
  BestPosition1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  Planner1 = AddCommand(Tools1, kPlannerCaption, "Planner1");
  CheckCapture1 = AddCommand(Tools1, kCheckCaptureCaption, "CheckCapture1");
  BuildSkyMenu();
  Tools1->addSeparator();
  AtTelescope1 = AddCommand(Tools1, kAtTelescopeCaption, "AtTelescope1");
  AtTelescope1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  // Must run before the font loop below, which reads NightBrightness1, a menu that
  // BuildNightVisionMenu creates.
  BuildNightVisionMenu();
  V1 = AddMenu(MainMenu1, kVersionMenuCaption, "V1");
  I1 = AddCommand(V1, kAboutCaption, "I1");
  // Built with Text, not WindowText, so this caption is the same whatever language is in use.
  Language1 = V1->addMenu(Text(kLanguageMenuCaption));
  Language1->setObjectName(QStringLiteral("Language1"));
  Japanese1 = AddCommand(Language1, kJapaneseCaption, "Japanese1");
  Japanese1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
  English1 = AddCommand(Language1, kEnglishCaption, "English1");
  English1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  // One of the two is checked: the language in use (RetranslateMenus).
  for (QAction* item : {Japanese1, English1}) item->setCheckable(true);
  // A drop-down menu is a window of its own and does not inherit the window's font.
  for (QMenu* menu : {File1, Recent1, Tools1, NightBrightness1, V1, Language1})
    menu->setFont(font());
  connect(Open1, &QAction::triggered, this, Guarded([this] { Open1Click(); }));
  // Refilling on aboutToShow means entries added or forgotten since the last look, by Open, Save
  // or a file that is gone, appear at once.
  connect(Recent1, &QMenu::aboutToShow, this, Guarded([this] { ShowRecentSetups(); }));
  // Empties the stored list, then refills the submenu, which now shows only the disabled
  // placeholder and a disabled Clear.
  connect(ClearRecent1, &QAction::triggered, this, Guarded([this] {
            ForgetRecentSetups();
            ShowRecentSetups();
          }));
  connect(Exit1, &QAction::triggered, this, Guarded([this] { Exit1Click(); }));
  connect(BestAngle1, &QAction::triggered, this, Guarded([this] { BestAngle1Click(); }));
  connect(BestPosition1, &QAction::triggered, this, Guarded([this] { BestPosition1Click(); }));
  connect(Planner1, &QAction::triggered, this, Guarded([this] { Planner1Click(); }));
  connect(CheckCapture1, &QAction::triggered, this, Guarded([this] { CheckCapture1Click(); }));
  connect(AtTelescope1, &QAction::triggered, this, Guarded([this] { AtTelescope1Click(); }));
  connect(I1, &QAction::triggered, this, Guarded([this] { I1Click(); }));
  connect(Japanese1, &QAction::triggered, this,
          Guarded([this] { ChooseLanguage(TLanguage::Japanese); }));
  connect(English1, &QAction::triggered, this,
          Guarded([this] { ChooseLanguage(TLanguage::English); }));
}

void TForm1::BuildSaveCommands() {
  Save1 = AddCommand(File1, kSaveCaption, "Save1");
  // The platform's standard keys are used; QKeySequence::SaveAs has no key on some platforms.
  Save1->setShortcuts(QKeySequence::Save);
  SaveAs1 = AddCommand(File1, kSaveAsCaption, "SaveAs1");
  SaveAs1->setShortcuts(QKeySequence::SaveAs);
  connect(Save1, &QAction::triggered, this, Guarded([this] { Save1Click(); }));
  connect(SaveAs1, &QAction::triggered, this, Guarded([this] { SaveAs1Click(); }));
}

// Sets every caption again from its constant, so a language change shows in the menus at once. The
// recent list is rebuilt instead of retitled, because its placeholder and Clear item carry
// translated text too.
void TForm1::RetranslateMenus() {
  File1->setTitle(WindowText(kFileMenuCaption));
  Open1->setText(WindowText(kOpenCaption));
  Recent1->setTitle(WindowText(kRecentSetupsCaption));
  ShowRecentSetups();
  Save1->setText(WindowText(kSaveCaption));
  SaveAs1->setText(WindowText(kSaveAsCaption));
  Exit1->setText(WindowText(kExitCaption));
  Tools1->setTitle(WindowText(kToolsMenuCaption));
  BestAngle1->setText(WindowText(kBestAngleCaption));
  BestPosition1->setText(WindowText(kBestPositionCaption));
  Planner1->setText(WindowText(kPlannerCaption));
  CheckCapture1->setText(WindowText(kCheckCaptureCaption));
  AtTelescope1->setText(WindowText(kAtTelescopeCaption));
  NightVision1->setText(WindowText(kNightVisionCaption));
  NightBrightness1->setTitle(WindowText(kNightBrightnessCaption));
  // NightBrightnessItems was filled in the order of kNightBrightnessLevels, so the same index
  // names the same level in both.
  for (std::size_t level = 0; level < kNightBrightnessLevels.size(); ++level)
    NightBrightnessItems.at(static_cast<qsizetype>(level))
        ->setText(WindowText(kNightBrightnessLevels[level].Caption));
  V1->setTitle(WindowText(kVersionMenuCaption));
  I1->setText(WindowText(kAboutCaption));
  RetranslateSkyMenu();
  // Any language other than English checks the Japanese item, so exactly one of the two is
  // checked.
  const bool english = CurrentLanguage() == TLanguage::English;
  Japanese1->setChecked(!english);
  English1->setChecked(english);
}

// The choice is stored before it is applied, so it stays remembered even when loading its
// translations fails and the exception is thrown.
void TForm1::ChooseLanguage(TLanguage language) {
  RememberLanguage(language);
  if (!ApplyLanguage(language))
    throw std::runtime_error("the translation files of the language could not be loaded");
}

// Triggering a checkable action toggles it before the signal, so isChecked in the handler gives
// the new state, on or off.
void TForm1::BuildNightVisionMenu() {
  NightVision1 = AddCommand(Tools1, kNightVisionCaption, "NightVision1");
  NightVision1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  NightVision1->setCheckable(true);
  NightVision1->setChecked(NightVision());
  connect(NightVision1, &QAction::triggered, this,
          Guarded([this] { ChooseNightVision(NightVision1->isChecked()); }));
  NightBrightness1 = Tools1->addMenu(WindowText(kNightBrightnessCaption));
  NightBrightness1->setObjectName(QStringLiteral("NightBrightness1"));
  // The group is exclusive, so checking one brightness item unchecks the others, and a single
  // connection on the group serves every item.
  auto* levels = new QActionGroup(this);
  for (std::size_t level = 0; level < kNightBrightnessLevels.size(); ++level) {
    const TNightBrightness& facts = kNightBrightnessLevels[level];
    QAction* item = NightBrightness1->addAction(WindowText(facts.Caption));
    item->setObjectName(QStringLiteral("NightBrightness_%1").arg(Text(facts.Key)));
    item->setCheckable(true);
    // Only the item at the index NightVisionBrightness() returns starts checked.
    item->setChecked(level == NightVisionBrightness());
    item->setActionGroup(levels);
    NightBrightnessItems << item;
  }
  // The handler needs the triggered item, so it calls THandlerGuard::Run itself instead of
  // Guarded. indexOf maps the item back to its level, e.g. the third item gives 2.
  connect(levels, &QActionGroup::triggered, this, [this](QAction* item) {
    THandlerGuard::Run([this, item] {
      ChooseNightBrightness(static_cast<std::size_t>(NightBrightnessItems.indexOf(item)));
    });
  });
}

// Adds these actions to another window so their shortcuts work while that window has focus; the
// actions themselves stay with the main window.
void TForm1::ShareShortcuts(QWidget* window) {
  window->addActions({AtTelescope1, NightVision1, Japanese1, English1});
}

// Stores the choice, applies it, then sets the menu's check mark; the last step matters when the
// call comes from the telescope panel's button rather than from the menu item.
void TForm1::ChooseNightVision(bool on) {
  RememberNightVision(on);
  SetNightVision(on);
  NightVision1->setChecked(on);
}

// Checking the chosen item through the exclusive group clears the previous check.
void TForm1::ChooseNightBrightness(std::size_t level) {
  RememberNightBrightness(level);
  SetNightVisionBrightness(level);
  NightBrightnessItems.at(static_cast<qsizetype>(level))->setChecked(true);
}

// The same close as the close box: FormClose writes the log, then the application ends.
void TForm1::Exit1Click() { close(); }

void TForm1::I1Click() { ShowAboutBox(); }

// A cancelled dialog gives an empty path and nothing is opened. The dialog starts in the
// remembered folder, or its own default when that folder no longer exists.
void TForm1::Open1Click() {
  const QString path = QFileDialog::getOpenFileName(this, WindowText(QT_TRANSLATE_NOOP("TForm1", "設定を開く")),
                                                    RememberedSetupFolder(), SetupFilter());
  if (!path.isEmpty()) OpenSetupFile(path);
}

// The folder is remembered before the file is read, so it is kept even if OpenSetup throws. The
// path becomes the Save target and enters the recent list only after a successful open.
void TForm1::OpenSetupFile(const QString& path) {
  RememberSetupFolder(QFileInfo(path).absolutePath());
  OpenSetup(path);
  FSetupPath = path;
  RememberRecentSetup(path);
}

// A recent entry whose file is gone is removed from the stored list and the submenu refilled
// before the error is thrown, so the entry is not offered again.
void TForm1::OpenRecentSetup(const QString& path) {
  if (!QFileInfo::exists(path)) {
    ForgetRecentSetup(path);
    ShowRecentSetups();
    throw std::runtime_error(WindowText(kRecentSetupGoneText).arg(Quoted(path)).toStdString());
  }
  OpenSetupFile(path);
}

// Rebuilds the submenu from the stored list: numbered entries, or a disabled placeholder when the
// list is empty, then a separator and Clear.
void TForm1::ShowRecentSetups() {
  // The items go once the event that chose one is over; Clear stays.
  for (QAction* item : Recent1->actions()) {
    // removeAction also takes out the previous separator and placeholder, which are deleted like
    // the entries.
    Recent1->removeAction(item);
    if (item != ClearRecent1) item->deleteLater();
  }
  const QStringList paths = RememberedRecentSetups();
  for (qsizetype i = 0; i < paths.size(); ++i) {
    // "&1 /path/name.orvelan": the number is the access key; an "&" of the path is shown.
    QString caption = Quoted(paths[i]);
    // Doubling makes Qt show the "&" instead of treating it as an access key, so a path containing
    // "R&D" reads "R&D" rather than underlining D.
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* item = Recent1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
    item->setObjectName(QStringLiteral("RecentSetup%1").arg(i + 1));
    // Each lambda holds its own copy of the path, so every item opens its own entry after the list
    // goes out of scope.
    connect(item, &QAction::triggered, this, Guarded([this, path = paths[i]] { OpenRecentSetup(path); }));
  }
  if (paths.isEmpty()) Recent1->addAction(WindowText(kNoRecentSetupsCaption))->setEnabled(false);
  Recent1->addSeparator();
  Recent1->addAction(ClearRecent1);
  ClearRecent1->setText(WindowText(kClearRecentCaption));
  // Clear can only be chosen when there is something to clear.
  ClearRecent1->setEnabled(!paths.isEmpty());
}

// Uses a dialog object, unlike Open, so that a default suffix can be set: a name typed without an
// ending gets SetupFileSuffix. Cancelling, or selecting nothing, returns without saving.
void TForm1::SaveAs1Click() {
  QFileDialog dialog(this, WindowText(QT_TRANSLATE_NOOP("TForm1", "設定に名前を付けて保存")),
                     RememberedSetupFolder(), SetupFilter());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(SetupFileSuffix());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().constFirst();
  // As in OpenSetupFile, the folder is remembered first. The path becomes the Save target and is
  // added to the recent list only once SaveSetupAs has returned.
  RememberSetupFolder(QFileInfo(path).absolutePath());
  SaveSetupAs(path);
  FSetupPath = path;
  RememberRecentSetup(path);
}

void TForm1::Save1Click() {
  // With no current file, Save behaves as Save As; otherwise it rewrites that file and moves it to
  // the top of the recent list.
  if (FSetupPath.isEmpty()) {
    SaveAs1Click();
    return;
  }
  SaveSetupAs(FSetupPath);
  RememberRecentSetup(FSetupPath);
}

// Parts a file of an older version lacks are skipped, leaving what is already remembered for them
// in place.
void TForm1::OpenSetup(const QString& path) {
  const TSetup setup = LoadSetup(path);  // the whole file checked before anything changes
  ApplySettings(setup.Settings);
  if (setup.Sky) RememberSky(*setup.Sky);     // from version 3: the planet and the site
  if (setup.Plan) RememberPlan(*setup.Plan);  // from version 4: the mount and the tolerance
  if (setup.NightPlan) RememberNightPlan(*setup.NightPlan);  // from version 6
  // SkyChanged runs once after all three parts are stored, not once for each part.
  if (setup.Sky || setup.Plan || setup.NightPlan) SkyChanged();
  // Leaving here also skips the bands, so a file without planner inputs changes neither.
  if (!setup.Planner) return;  // a file of version 1 holds none
  if (setup.Bands) RememberBands(*setup.Bands);  // from version 5: the filters and the camera
  RememberPlannerInputs(*setup.Planner);  // also where a planner opened later starts
  // Tells the shared setup that the planner inputs changed, so windows that joined it through
  // Share show them again.
  FSetup->Changed(this, TSetupPart::PlannerInputs);
}

// Writes the current settings, the planner's live inputs and the remembered sky, plan, bands and
// night plan.
void TForm1::SaveSetupAs(const QString& path) const {
  SaveSetup(path, ReadSettings(), PlannerInputs(), RememberedSky(), RememberedPlan(),
            RememberedBands(), RememberedNightPlan());
}

TPlannerInputs TForm1::PlannerInputs() const {
  // An open planner's own inputs win over the stored ones, so a save holds what the planner shows
  // now.
  return FPlanner != nullptr ? FPlanner->Inputs() : RememberedPlannerInputs();
}

void TForm1::BestAngle1Click() {
  // Moves UpDown8 to the best spin position for the current settings and atmosphere, then runs its
  // click handler with that position.
  UpDown8->SetPosition(BestSpinPosition(ReadSettings(), FAtmosphere));
  UpDown8Click();
}

void TForm1::BestPosition1Click() {
  const std::optional<TPositionSolution> best = BestPrismPosition(ReadSettings(), FAtmosphere);
  // With no solution, UpDown9 is left where it is and a box over the window explains why.
  if (!best) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    WindowText(kNoBestPositionText), QMessageBox::Ok, this);
    FitMessageText(box);
    box.exec();
    return;
  }
  // The control is set to the solution's whole millimetres, then its click handler runs as for the
  // spin angle.
  UpDown9->SetPosition(best->WholeMillimetres);
  UpDown9Click();
}

void TForm1::Planner1Click() {
  // The planner is made once, on first use. If the factory throws, FPlanner stays null and the
  // next choice of the command tries again.
  if (FPlanner == nullptr) {
    FPlanner = CreatePlannerWindow(this);
    FPlanner->Share(FSetup);
    // Ctrl+B and Ctrl+L work from the planner as well.
    FPlanner->addActions({BestAngle1, BestPosition1});
    ShareShortcuts(FPlanner);
  }
  // Every opening, not only the first, hands the planner the main window's current settings before
  // it is shown and brought to the front.
  FPlanner->Follow(ReadSettings());
  FPlanner->show();
  FPlanner->raise();
  FPlanner->activateWindow();
}

TCaptureCheckWindow* TForm1::CheckCapture1Click() {
  if (FCaptureCheck == nullptr) {
    // The callback reads the settings and planner inputs each time it is called, not once at
    // creation, so the window sees the current ones.
    FCaptureCheck = new TCaptureCheckWindow(
        [this] {
          return TCheckSetup{ReadSettings(), PlannerInputs(), RememberedSky(), RememberedBands()};
        },
        this);
    // The window flag makes it a top-level window even though it has the main window as its
    // parent.
    FCaptureCheck->setWindowFlag(Qt::Window);
    ShareShortcuts(FCaptureCheck);
  }
  FCaptureCheck->show();
  FCaptureCheck->raise();
  FCaptureCheck->activateWindow();
  // Returned so that dropEvent can open a file in it.
  return FCaptureCheck;
}

TTelescopePanel* TForm1::AtTelescope1Click() {
  if (FTelescope == nullptr) {
    // Made once, like the capture window, sharing the setup and reading the current settings
    // through its callback at each call.
    FTelescope = new TTelescopePanel(
        FSetup, [this] { return TCheckSetup{ReadSettings(), PlannerInputs(), RememberedSky()}; },
        this);
    ShareShortcuts(FTelescope);
    // The panel's own switch, as the menu item.
    connect(FTelescope->NightVisionButton(), &QPushButton::clicked, this, Guarded([this] {
              ChooseNightVision(FTelescope->NightVisionButton()->isChecked());
            }));
  }
  FTelescope->show();
  FTelescope->raise();
  FTelescope->activateWindow();
  return FTelescope;
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Accepting only drags that bring a local file makes the cursor show that anything else cannot
  // be dropped.
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // A dropped file is opened in the capture check window, which is made and brought forward first.
  CheckCapture1Click()->Open(path);
}

}  // namespace orvelan
