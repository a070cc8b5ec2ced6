// Menus, About box, the settings log at close and the start-up steps, on the offscreen
// platform.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "ui/Language.h"
#include "ui/Main.h"
#include "ui/Menus.h"
#include "files/SettingsLog.h"
#include "files/Setup.h"
#include "ui/Preferences.h"
#include "app/Startup.h"
#include "ui_test_support.h"

namespace fs = std::filesystem;
using namespace orvelan;
using namespace orvelan::testing_support;

namespace {

// The log expected after closing with every start value: eleven lines, each a name padded to ten
// columns and a value, ended by CR LF. Their lengths are 14+13+14+15+15+15+16+13+14+13+13, which
// gives the 155 bytes checked below.
const std::string kDefaultLog =
    "Altitude  45\r\nElevation 0\r\nSize      30\r\nRed       660\r\nGreen     550\r\n"
    "Blue      440\r\nFL        6000\r\nAngle     0\r\nPrism     50\r\nShift     0\r\nType      1\r\n";

// Runs the test in a fresh temporary working directory and returns to the old one after.
class TempCwd {
 public:
  // The old working directory is saved before moving, so the destructor can return to it.
  TempCwd() : FOld(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "orvelan-ui-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable buffer. If
    // it fails, the constructor throws, no destructor runs and the working directory is left
    // unchanged.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Dir = pattern;
    fs::current_path(Dir);
  }
  // The old directory is restored before removing the temporary one, so the process never stands
  // in a directory being deleted. The error_code overloads report failure through ec instead of
  // throwing from the destructor.
  ~TempCwd() {
    std::error_code ec;
    fs::current_path(FOld, ec);
    fs::remove_all(Dir, ec);
  }
  fs::path Dir;

 private:
  fs::path FOld;
};

// Used after a failed start to prove that no window was left showing.
bool AnyTopLevelVisible() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return true;
  return false;
}

// What the modal box showed, read while it was open.
struct TBoxSeen {
  // Stays false when no message box was the active modal widget as the timer fired.
  bool Opened = false;
  QString Title, Text;
  // Starts at Critical, not NoIcon, so a box that was never read cannot pass a check for NoIcon.
  QMessageBox::Icon Icon = QMessageBox::Critical;
  Qt::TextFormat Format = Qt::AutoText;
  QList<QAbstractButton*>::size_type Buttons = 0;
  QMessageBox::StandardButtons Standard;
  QPoint Centre;
};

// Arms a one-shot that reads the next modal message box and presses its OK button.
void ReadAndCloseNextBox(TBoxSeen& seen) {
  // A zero timer runs only once an event loop processes events. Here that loop is the box's own
  // modal loop, running while the trigger has not yet returned, so the box must be armed before
  // the trigger.
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen.Opened = true;
    seen.Title = box->windowTitle();
    seen.Text = box->text();
    seen.Icon = box->icon();
    seen.Format = box->textFormat();
    seen.Buttons = box->buttons().size();
    seen.Standard = box->standardButtons();
    seen.Centre = box->frameGeometry().center();
    // Pressing OK ends the modal loop, so the trigger returns. A box without an OK button would
    // stay open.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
  });
}

// --- Menus --------------------------------------------------------------------------------------

TEST(Menus, FileToolsVersionInThisOrder) {
  TForm1 form;
  ASSERT_NE(form.MainMenu1, nullptr);
  EXPECT_EQ(form.menuBar(), form.MainMenu1);
  // The menu bar must hold exactly three menus, in this order.
  ASSERT_EQ(form.MainMenu1->actions().size(), 3);
  EXPECT_EQ(form.MainMenu1->actions()[0], form.File1->menuAction());
  EXPECT_EQ(form.MainMenu1->actions()[1], form.Tools1->menuAction());
  EXPECT_EQ(form.MainMenu1->actions()[2], form.V1->menuAction());
  // The & marks the access key shown after each title.
  EXPECT_EQ(form.File1->title(), QString::fromUtf8("ファイル(&F)"));
  EXPECT_EQ(form.Tools1->title(), QString::fromUtf8("ツール(&T)"));
  EXPECT_EQ(form.V1->title(), QString::fromUtf8("バージョン(&V)"));

  // File: the setup commands with the recent setups after Open, a separator, Exit with its
  // access key X.
  const QList<QAction*> file = form.File1->actions();
  // Six entries: Open, the Recent submenu, Save, Save As, a separator and Exit.
  ASSERT_EQ(file.size(), 6);
  EXPECT_EQ(file[0], form.Open1);
  EXPECT_EQ(file[1], form.Recent1->menuAction());
  EXPECT_EQ(file[2], form.Save1);
  EXPECT_EQ(file[3], form.SaveAs1);
  EXPECT_TRUE(file[4]->isSeparator());
  EXPECT_EQ(file[5], form.Exit1);
  EXPECT_EQ(form.Save1->text(), QString::fromUtf8("上書き保存(&S)"));
  // Comparing against the platform's standard bindings keeps the check the same on every platform.
  EXPECT_EQ(form.Save1->shortcuts(), QKeySequence::keyBindings(QKeySequence::Save));
  EXPECT_EQ(form.Open1->text(), QString::fromUtf8("開く(&O)..."));
  EXPECT_EQ(form.Recent1->title(), QString::fromUtf8("最近使った設定(&R)"));
  EXPECT_EQ(form.SaveAs1->text(), QString::fromUtf8("名前を付けて保存(&A)..."));
  EXPECT_EQ(form.Exit1->text(), QString::fromUtf8("終了(&X)"));
  // The platform's own keys for opening and for saving under a new name.
  EXPECT_EQ(form.Open1->shortcuts(), QKeySequence::keyBindings(QKeySequence::Open));
  EXPECT_EQ(form.SaveAs1->shortcuts(), QKeySequence::keyBindings(QKeySequence::SaveAs));
  // Makes sure the platform gave Open at least one key, so the equality above is not between two
  // empty lists.
  EXPECT_FALSE(form.Open1->shortcut().isEmpty());

  // Then, after a separator, the tools for the sky (ui_sky_test), and after another, those for
  // the telescope.
  const QList<QAction*> tools = form.Tools1->actions();
  // 12 = 4 sky tools + separator + 3 site tools + separator + 3 telescope tools.
  ASSERT_EQ(tools.size(), 12);
  EXPECT_EQ(tools.mid(0, 4), (QList<QAction*>{form.BestAngle1, form.BestPosition1, form.Planner1,
                                              form.CheckCapture1}));
  EXPECT_TRUE(tools[4]->isSeparator());
  EXPECT_EQ(tools.mid(5, 3),
            (QList<QAction*>{form.Sites1, form.Planet1->menuAction(), form.SetFromSky1}));
  EXPECT_TRUE(tools[8]->isSeparator());
  // mid(9) takes everything from index 9 to the end: the last three entries.
  EXPECT_EQ(tools.mid(9), (QList<QAction*>{form.AtTelescope1, form.NightVision1,
                                           form.NightBrightness1->menuAction()}));
  EXPECT_EQ(form.AtTelescope1->text(), QString::fromUtf8("望遠鏡パネル(&A)..."));
  EXPECT_EQ(form.AtTelescope1->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
  EXPECT_EQ(form.NightVision1->text(), QString::fromUtf8("ナイトビジョン(&R)"));
  EXPECT_EQ(form.BestPosition1->text(), QString::fromUtf8("最適プリズム位置(&L)"));
  EXPECT_EQ(form.BestPosition1->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
  EXPECT_EQ(form.BestAngle1->text(), QString::fromUtf8("最適プリズム角度(&B)"));
  EXPECT_EQ(form.BestAngle1->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
  EXPECT_EQ(form.Planner1->text(), QString::fromUtf8("プランナー(&P)..."));
  EXPECT_EQ(form.CheckCapture1->text(), QString::fromUtf8("キャプチャの確認(&C)..."));

  // The Version menu holds only the information item and the language submenu.
  ASSERT_EQ(form.V1->actions(), (QList<QAction*>{form.I1, form.Language1->menuAction()}));
  EXPECT_EQ(form.I1->text(), QString::fromUtf8("情報(&I)"));
}

TEST(Menus, TheWindowIsThePanelBelowTheMenuBar) {
  TForm1 form;
  // The window is shown first so the menu bar has its laid-out height.
  form.show();
  EXPECT_EQ(form.width(), 665);
  // The 665 × 481 panel keeps its size, and the menu bar adds its own height to the window.
  EXPECT_EQ(form.height(), 481 + form.MainMenu1->height());
}

// --- About box ----------------------------------------------------------------------------------

TEST(AboutBox, PlainCentredFourLines) {
  TForm1 form;
  form.show();
  TBoxSeen seen;
  ReadAndCloseNextBox(seen);
  form.I1->trigger();
  ASSERT_TRUE(seen.Opened);
  EXPECT_EQ(seen.Title, QStringLiteral("Orvelan"));
  EXPECT_EQ(seen.Text.toStdString(),
            "                  Orvelan\n"
            "                    Ver. 2.01b\n"
            "\n"
            "  Copyright (C) 2026 The Orvelan authors");
  EXPECT_EQ(seen.Icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.Format, Qt::PlainText);  // leading spaces kept, nothing read as markup
  EXPECT_EQ(seen.Buttons, 1);
  EXPECT_EQ(seen.Standard, QMessageBox::Ok);
  // The box's centre may differ from the centre of the available screen area by rounding on odd
  // sizes, so a Manhattan distance of up to 2 pixels is allowed.
  const QPoint screenCentre = form.screen()->availableGeometry().center();
  EXPECT_LE((seen.Centre - screenCentre).manhattanLength(), 2)
      << "box centred at " << seen.Centre.x() << "," << seen.Centre.y();
}

TEST(AboutBox, OpensAnyNumberOfTimesAndChangesNothing) {
  TempCwd cwd;
  TForm1 form;
  form.show();
  // Three steps down move the setting away from its start value, so a reset to start values would
  // show in the comparison below.
  ClickArrow(form.UpDown8, TUDBtnType::btPrev, 3);  // away from the start values
  const TSettings settings = form.ReadSettings();
  const TReadouts readouts = ShownReadouts(form);
  const auto pictures = ShownPictures(form);
  TStepLog steps(form);
  TMessageLog messages;
  // The box is read and closed three times in a row. Each opening must show a box, and none may
  // leave steps, messages or changes behind.
  for (int i = 0; i < 3; ++i) {
    TBoxSeen seen;
    ReadAndCloseNextBox(seen);
    form.I1->trigger();
    EXPECT_TRUE(seen.Opened) << "opening " << i + 1;
  }
  EXPECT_TRUE(steps.Steps.empty());
  EXPECT_TRUE(messages.Messages.empty());
  EXPECT_EQ(form.ReadSettings(), settings);
  EXPECT_EQ(ShownReadouts(form), readouts);
  EXPECT_EQ(ShownPictures(form), pictures);
  EXPECT_TRUE(form.isVisible());
  // Opening the box writes no log; only closing the window does.
  EXPECT_FALSE(fs::exists(cwd.Dir / "Orvelan.log"));
}

// --- Closing writes the log ---------------------------------------------------------------------

struct TCloseWay {
  const char* Name;
  void (*Close)(TForm1&);
  // Lets the test framework print the case by its name instead of as raw bytes.
  friend void PrintTo(const TCloseWay& c, std::ostream* os) { *os << c.Name; }
};

class CloseWrites : public ::testing::TestWithParam<TCloseWay> {};

TEST_P(CloseWrites, TheLogOfTheCurrentSettings) {
  TempCwd cwd;
  TForm1 form;
  form.show();
  // One step up turns Altitude 45 into 46, and five steps down turn Angle 0 into -5, as the
  // expected log below shows.
  ClickArrow(form.UpDown1, TUDBtnType::btNext);
  ClickArrow(form.UpDown8, TUDBtnType::btPrev, 5);
  GetParam().Close(form);
  EXPECT_FALSE(form.isVisible());
  std::string expected = kDefaultLog;
  // 12 is the length of "Altitude  45", which is replaced by "Altitude  46".
  expected.replace(expected.find("Altitude  45"), 12, "Altitude  46");
  // 11 is the length of "Angle     0". Its replacement is one byte longer.
  expected.replace(expected.find("Angle     0"), 11, "Angle     -5");
  EXPECT_EQ(ReadBytes(cwd.Dir / "Orvelan.log"), expected);
}

// Closing leaves a box with typed text: a good number is taken before the log is written,
// a bad one changes nothing.
TEST_P(CloseWrites, FinishesTextTypedAndNotYetConfirmed) {
  TempCwd cwd;
  TForm1 form;
  form.show();
  form.Edit2->setFocus();
  // Selecting all first makes the typing replace the shown "0" instead of adding to it.
  form.Edit2->selectAll();
  QTest::keyClicks(form.Edit2, "1500");
  form.Edit1->selectAll();
  // The letters replace Altitude's text but are not a number, so closing must put back 45 and
  // leave the log's Altitude line unchanged.
  QTest::keyClicks(form.Edit1, "abc");
  GetParam().Close(form);
  std::string expected = kDefaultLog;
  expected.replace(expected.find("Elevation 0"), 11, "Elevation 1500");
  EXPECT_EQ(ReadBytes(cwd.Dir / "Orvelan.log"), expected);
  EXPECT_EQ(form.Edit1->text(), QStringLiteral("45"));
}

TEST_P(CloseWrites, TheStartValuesIn155Bytes) {
  TempCwd cwd;
  TForm1 form;
  form.show();
  GetParam().Close(form);
  EXPECT_EQ(ReadBytes(cwd.Dir / "Orvelan.log"), kDefaultLog);
  // The byte count confirms the CR LF endings: 11 lines of text plus 22 line-end bytes.
  EXPECT_EQ(fs::file_size(cwd.Dir / "Orvelan.log"), 155u);
}

// The last argument names each instance after its case, e.g. TheLogOfTheCurrentSettings/Exit1.
INSTANTIATE_TEST_SUITE_P(
    Ways, CloseWrites,
    ::testing::Values(TCloseWay{"Exit1", [](TForm1& f) { f.Exit1->trigger(); }},
                      TCloseWay{"CloseBox", [](TForm1& f) { f.close(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SettingsLogAtClose, LandsInTheDirectoryCurrentAtClose) {
  TempCwd start;
  TForm1 form;
  form.show();
  // A second TempCwd moves the working directory after the window exists. Destructors run in
  // reverse order, first back to start's directory, then to the original one.
  TempCwd atClose;
  form.Exit1->trigger();
  EXPECT_TRUE(fs::exists(atClose.Dir / "Orvelan.log"));
  EXPECT_FALSE(fs::exists(start.Dir / "Orvelan.log"));
}

TEST(SettingsLogAtClose, ARefusedLogClosesQuietly) {
  TempCwd cwd;
  // A directory named Orvelan.log makes writing the log fail. Closing must still hide the window,
  // with no message box recorded.
  fs::create_directory(cwd.Dir / "Orvelan.log");
  TMessageLog messages;
  TForm1 form;
  form.show();
  form.Exit1->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(messages.Messages.empty());
}

TEST(SettingsLogAtClose, ASecondStartIgnoresTheLog) {
  TempCwd cwd;
  {
    TForm1 first;
    first.show();
    // Four steps up take Elevation from 0 to 400.
    ClickArrow(first.UpDown2, TUDBtnType::btNext, 4);
    // The log is written on this close, before the block ends and destroys the first window.
    first.close();
  }
  ASSERT_NE(ReadBytes(cwd.Dir / "Orvelan.log").find("Elevation 400\r\n"), std::string::npos);
  TForm1 second;
  // A new window starts from the default settings even though a log with Elevation 400 is present.
  EXPECT_EQ(second.ReadSettings(), TSettings{});
  EXPECT_EQ(second.Edit2->text(), QStringLiteral("0"));
}

// Whether process `pid` has `file` open.
bool HasOpen(pid_t pid, const fs::path& file) {
  std::error_code ec;
  // Each entry in /proc/<pid>/fd is a symlink to a file the process has open. The error_code
  // overloads turn a vanished process into false instead of an exception.
  for (const auto& fd : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "fd", ec))
    if (fs::read_symlink(fd.path(), ec) == file) return true;
  return false;
}

// Orvelan.log is a FIFO whose reader goes away while the log is written: the write fails as
// any refused write of the log does, and the run ends normally instead of dying of SIGPIPE.
TEST(SettingsLogAtClose, AReaderGoneMidWriteEndsTheRunNormally) {
  TempCwd cwd;
  const fs::path log = cwd.Dir / "Orvelan.log";
  // Creates the log as a FIFO with mode 0600 in the temporary directory.
  ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
  // A reader that reads nothing and a full pipe: the log opens, and its first write waits
  // until the reader goes.
  const int reader = open(log.c_str(), O_RDONLY | O_NONBLOCK);
  const int filler = open(log.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(filler, 0);
  const std::string chunk(4096, 'x');
  // Whole 4096-byte chunks go in until one no longer fits, then single bytes until write fails.
  // The pipe is then full, so the child's first blocking write of the log waits.
  while (write(filler, chunk.data(), chunk.size()) > 0) {
  }
  while (write(filler, "x", 1) > 0) {
  }
  // The child reports through this pipe that it has closed its copies of the FIFO's descriptors.
  // If it kept a reader, closing the parent's reader would not make its write fail.
  int closed[2];  // the child says here that it has let go of the two ends above
  ASSERT_EQ(pipe(closed), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(reader);
    close(filler);
    close(closed[0]);
    // Exit code 70 marks a child that could not send its byte.
    if (write(closed[1], "c", 1) != 1) _exit(70);
    close(closed[1]);
    // SIGALRM ends a child still blocked after 20 seconds, and the WIFSIGNALED check then fails.
    alarm(20);  // a run that hangs is killed and counts as a crash
    const int rc = RunApplication(
        []() -> std::unique_ptr<QWidget> {
          auto form = std::make_unique<TForm1>();
          // The Exit trigger runs once the application's event loop starts, and its write of the
          // log then blocks on the full FIFO.
          QTimer::singleShot(0, form.get(), [f = form.get()] { f->Exit1->trigger(); });
          return form;
        },
        TShowCommand::Normal);
    // _exit returns the run's code without running the copied test framework's exit handlers in
    // the child.
    _exit(rc);
  }
  ASSERT_GT(pid, 0);
  close(filler);
  close(closed[1]);
  char byte = 0;
  // Waits for the child's byte, so the reader below is the FIFO's last one.
  EXPECT_EQ(read(closed[0], &byte, 1), 1);
  close(closed[0]);
  // From here on, the FIFO open in the child is the log.
  bool opened = false;
  // Polls for up to 2000 × 10 ms = 20 s, the same limit as the child's alarm, until the child
  // holds the FIFO open. The assignment inside the condition keeps the last result.
  for (int i = 0; i < 2000 && !(opened = HasOpen(pid, log)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Closing the last reader makes the blocked write fail with EPIPE. The run must not die of the
  // SIGPIPE that goes with it.
  close(reader);  // the reader goes: the waiting write fails
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(opened) << "the log was never opened";
  ASSERT_FALSE(WIFSIGNALED(status)) << "the run died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The FIFO is still a FIFO, so the failed write did not replace it with a regular file.
  EXPECT_EQ(fs::status(log).type(), fs::file_type::fifo);
}

// --- Start-up -----------------------------------------------------------------------------------

TEST(Startup, AFailedConstructionShowsTheErrorAndEndsWithZero) {
  TempCwd cwd;
  TMessageLog messages;
  const int rc = RunApplication(
      []() -> std::unique_ptr<QWidget> { throw std::runtime_error("layout broken"); },
      TShowCommand::Normal);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"layout broken"});
  EXPECT_FALSE(AnyTopLevelVisible());
  EXPECT_FALSE(fs::exists(cwd.Dir / "Orvelan.log"));
}

TEST(Startup, AWindowDroppedBeforeItIsShownWritesNoLog) {
  // The construction fails after the controls exist: the window goes without being closed.
  TempCwd cwd;
  TMessageLog messages;
  const int rc = RunApplication(
      []() -> std::unique_ptr<QWidget> {
        // The window is built and then dropped as the exception unwinds. It is never closed, so no
        // log may appear.
        auto form = std::make_unique<TForm1>();
        throw std::runtime_error("late failure");
      },
      TShowCommand::Normal);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(messages.Messages, std::vector<std::string>{"late failure"});
  EXPECT_FALSE(AnyTopLevelVisible());
  EXPECT_FALSE(fs::exists(cwd.Dir / "Orvelan.log"));
}

struct TStartCase {
  const char* Name;
  TShowCommand Show;
  Qt::WindowStates Expected;
  friend void PrintTo(const TStartCase& c, std::ostream* os) { *os << c.Name; }
};

class StartShows : public ::testing::TestWithParam<TStartCase> {};

// Records the window's state as it is first shown (a platform may turn a maximised request
// down afterwards for a window of fixed size; the request is what start-up controls).
class TFirstShowState : public QObject {
 public:
  // Empty until the first Show event arrives.
  std::optional<Qt::WindowStates> State;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the first Show is recorded. Returning false lets the event reach the window as usual.
    if (event->type() == QEvent::Show && !State)
      State = static_cast<QWidget*>(watched)->windowState();
    return false;
  }
};

TEST_P(StartShows, TheWindowAsAskedThenEndsByExitWithZero) {
  TempCwd cwd;
  TFirstShowState firstShow;
  bool visible = false;
  const int rc = RunApplication(
      [&]() -> std::unique_ptr<QWidget> {
        auto form = std::make_unique<TForm1>();
        // The filter is installed before RunApplication shows the window, so it sees the first
        // Show.
        form->installEventFilter(&firstShow);
        // The timer runs from the event loop after the window is shown. It records whether the
        // window is visible, a minimised one included, and then exits.
        QTimer::singleShot(0, form.get(), [&, f = form.get()] {
          visible = f->isVisible();
          f->Exit1->trigger();
        });
        return form;
      },
      GetParam().Show);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(visible);
  ASSERT_TRUE(firstShow.State.has_value());
  EXPECT_EQ(*firstShow.State, GetParam().Expected);
  // A run that only shows the window and exits writes the start values.
  EXPECT_EQ(ReadBytes(cwd.Dir / "Orvelan.log"), kDefaultLog);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StartShows,
    ::testing::Values(TStartCase{"Normal", TShowCommand::Normal, Qt::WindowNoState},
                      TStartCase{"Maximized", TShowCommand::Maximized, Qt::WindowMaximized},
                      TStartCase{"Minimized", TShowCommand::Minimized, Qt::WindowMinimized}),
    [](const auto& info) { return std::string(info.param.Name); });

// `orvelan FILE`: the window shows, then opens the file as File > Open does; a bad or missing
// file says why over the window, which keeps its start values.
TEST(Startup, TheFileOnTheCommandLineOpensOnceTheWindowShows) {
  TempCwd cwd;
  TSettings saturn;
  saturn.Altitude = 25;
  saturn.FocalLength = 4000;
  // Saturn's setup has Altitude 25 and FocalLength 4000, so its log differs from the default one.
  SaveSetup(QString::fromStdString((cwd.Dir / "saturn.orvelan").string()), saturn, {});
  // A JSON object cut off before its closing brace.
  std::ofstream(cwd.Dir / "broken.orvelan") << "{\"format\": \"orvelan-setup\"";
  const struct {
    const char* File;
    std::string Log;     // at the close
    bool Said;           // an error box
  } cases[] = {
      {"saturn.orvelan", SettingsLogText(saturn), false},
      {"broken.orvelan", kDefaultLog, true},
      {"missing.orvelan", kDefaultLog, true},
  };
  // The recent-setups list carries over from one case to the next. After saturn opens, the broken
  // and missing files must leave saturn at the front.
  for (const auto& c : cases) {
    TMessageLog messages;
    bool shownFirst = false;
    RunApplication(
        [&]() -> std::unique_ptr<QWidget> {
          // The static_cast assumes that CreateMainWindow returns a TForm1.
          std::unique_ptr<QWidget> window = CreateMainWindow(QString::fromUtf8(c.File));
          auto* form = static_cast<TForm1*>(window.get());
          shownFirst = form->ReadSettings() == TSettings{};  // nothing opened before the loop
          // 50 ms gives the file, opened once the window shows, time to load before Exit writes
          // the log.
          QTimer::singleShot(50, form, [form] { form->Exit1->trigger(); });  // after the file
          return window;
        },
        TShowCommand::Normal);
    EXPECT_TRUE(shownFirst) << c.File;
    EXPECT_EQ(ReadBytes(cwd.Dir / "Orvelan.log"), c.Log) << c.File;
    ASSERT_EQ(messages.Messages.size(), c.Said ? 1u : 0u) << c.File;
    if (c.Said) {
      // Each error message names the file it is about.
      EXPECT_NE(messages.Messages[0].find(c.File), std::string::npos) << messages.Messages[0];
    }
    // A file opened is the latest recent setup; a bad one is not added.
    const QStringList recent = RememberedRecentSetups();
    // The front of the recent list ends with this case's file exactly when no error was shown.
    EXPECT_EQ(!recent.isEmpty() && recent.front().endsWith(QString::fromUtf8(c.File)), !c.Said)
        << c.File;
  }
}

TEST(Startup, ShowCommandFromTheToolkitOptions) {
  const struct {
    QStringList Args;
    TShowCommand Expected;
  } cases[] = {
      {{"orvelan"}, TShowCommand::Normal},
      {{"orvelan", "-iconic"}, TShowCommand::Minimized},
      {{"orvelan", "-maximized"}, TShowCommand::Maximized},
      {{"orvelan", "-iconic", "-maximized"}, TShowCommand::Maximized},
      {{"orvelan", "-maximized", "-iconic"}, TShowCommand::Minimized},
      {{"orvelan", "--iconic", "maximized", "file.txt"}, TShowCommand::Normal},
      {{"-iconic"}, TShowCommand::Normal},  // the program's own name is not an option
  };
  // When several options appear, the last one decides. "--iconic" with two dashes and "maximized"
  // without a dash are not these options, and the first argument is always taken as the program's
  // name.
  for (const auto& c : cases)
    EXPECT_EQ(ShowCommandFromArguments(c.Args), c.Expected) << c.Args.join(' ').toStdString();
}

TEST(Startup, CommandLineAnswersHelpAndVersionAndRefusesWhatItDoesNotKnow) {
  using TAction = TProgramCommand::TAction;
  const struct {
    QStringList Args;
    TAction Expected;
    const char* Text;  // contained in the text printed, if any
    // Defaults to empty, the SetupFile expected when no file is named.
    const char* File = "";  // the setup file to open
  } cases[] = {
      {{"orvelan"}, TAction::Run, ""},
      {{"orvelan", "-iconic"}, TAction::Run, ""},
      {{"orvelan", "-maximized", "-platform", "xcb", "-display", ":1"}, TAction::Run, ""},
      {{"orvelan", "-style=fusion", "-reverse"}, TAction::Run, ""},
      {{"orvelan", "--help"}, TAction::Print, "Usage: orvelan [options]"},
      {{"orvelan", "-h"}, TAction::Print, "--version"},
      {{"orvelan", "--version"}, TAction::Print, "orvelan "},
      {{"orvelan", "--colour"}, TAction::Refuse, "orvelan: Unknown option 'colour'."},
      {{"orvelan", "-platform"}, TAction::Refuse, "platform"},
      {{"orvelan", "--help"}, TAction::Print, "Usage: orvelan [options] [FILE]"},
      {{"orvelan", "setup.json"}, TAction::Run, "", "setup.json"},
      {{"orvelan", "-iconic", "../my saturn.orvelan"}, TAction::Run, "", "../my saturn.orvelan"},
      {{"orvelan", "a.orvelan", "b.orvelan"}, TAction::Refuse, "unexpected argument 'b.orvelan'"},
  };
  for (const auto& c : cases) {
    const TProgramCommand command = ParseProgramArguments(c.Args);
    EXPECT_EQ(command.Action, c.Expected) << c.Args.join(' ').toStdString();
    // Every text contains the empty string, so cases with "" check only the action and the file.
    EXPECT_TRUE(command.Text.contains(QString::fromUtf8(c.Text)))
        << command.Text.toStdString() << " lacks " << c.Text;
    EXPECT_EQ(command.SetupFile.toStdString(), c.File) << c.Args.join(' ').toStdString();
    if (c.Expected == TAction::Refuse) {
      // A refusal is a single line of text.
      EXPECT_FALSE(command.Text.contains('\n')) << command.Text.toStdString();
    }
  }
}

TEST(Startup, QtsOwnWordsSpeakTheWindowsLanguage) {
  // Qt's own texts must follow the chosen language, here in a standard context menu that the
  // program did not build.
  ASSERT_TRUE(ApplyLanguage(TLanguage::Japanese));
  QLineEdit box;
  box.setText(QStringLiteral("45"));
  // The caller owns the menu that createStandardContextMenu returns, so a unique_ptr deletes it.
  const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  EXPECT_TRUE(texts.join('|').contains(QStringLiteral("コピー"))) << texts.join('|').toStdString();
  // Checking for "&Copy" ensures the English text was replaced, not just joined by the Japanese
  // one.
  EXPECT_FALSE(texts.contains(QStringLiteral("&Copy"))) << texts.join('|').toStdString();
}

TEST(Startup, TitleFromTheProgramFile) {
  const struct {
    const char* File;
    const char* Title;
  } cases[] = {
      {"/usr/bin/orvelan", "Orvelan"},  {"orvelan", "Orvelan"},
      {"ORVELAN.EXE", "Orvelan"},        {"/opt/x.y/orVeLan.tar.gz", "Orvelan"},
      {"/tmp/build/o", "O"},             {"", ""},
  };
  // As the cases show, the title is the file's base name up to its first dot, with a capital first
  // letter and the rest in lower case: "orVeLan.tar.gz" gives "Orvelan", "o" gives "O" and an
  // empty name gives an empty title.
  for (const auto& c : cases)
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(c.File)).toStdString(), c.Title) << c.File;
}

}  // namespace
