// Start-up: the application's title, the show command of the start and the steps that
// create the main window, show it and run the message loop.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace orvelan {

// How the main window is first shown.
enum class TShowCommand { Normal, Maximized, Minimized };

// The show command of a start. On X11 a launcher asks for it with the X toolkit options
// "-iconic" (start minimised) and "-maximized" (start maximised); of several, the last one
// counts. Every other argument is none of the program's business and is ignored.
TShowCommand ShowCommandFromArguments(const QStringList& arguments);

// The application's title, formed from the program file's name: the part of the file name
// before its first full stop, the first letter upper-case and the others lower-case
// ("/usr/bin/orvelan" gives "Orvelan").
QString ApplicationTitle(const QString& programFile);

// Shows the main window for the first time as the show command asks.
void ShowMainWindow(QWidget& window, TShowCommand show);

// Creates the main window.
using TMainWindowFactory = std::function<std::unique_ptr<QWidget>()>;

// The main window TForm1; with a setup file, the file is opened as soon as the message loop
// runs (after the window shows), as File > Open opens it: a bad file shows its error over the
// window, which keeps its start values.
std::unique_ptr<QWidget> CreateMainWindow(const QString& setupFile);

// Creates the main window, shows it and runs the message loop of the existing application
// until the main window closes. An exception while the window is created or shown is shown
// in the handler guard's error box; no window is shown then. Returns 0 in every case. Ignores
// SIGPIPE first (IgnoreBrokenPipes): a write into a pipe without a reader fails instead.
int RunApplication(const TMainWindowFactory& createMainWindow, TShowCommand show);

// Why the window cannot be shown, in one line for standard error, or empty when it can: the
// window system asked for (QT_QPA_PLATFORM, else X11 or Wayland) has no display to talk to.
QString MissingDisplay();

// The program: answers --help and --version (exit 0) and refuses unknown options (exit 2)
// before anything needs a display; otherwise initialises the application with its title and
// its language (--language, else the one remembered, else Japanese) and night vision
// (--night-vision, else as remembered), then RunApplication with the main window of
// CreateMainWindow (and the setup file given) and returns 0. Without a display (MissingDisplay) it prints one line on
// standard error and returns 1.
int OrvelanMain(int argc, char* argv[]);

}  // namespace orvelan
