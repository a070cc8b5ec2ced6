#include "app/Startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>

#include "app/CommandLine.h"
#include "cli/BrokenPipe.h"
#include "framework/HandlerGuard.h"
#include "framework/NightVision.h"
#include "ui/Language.h"
#include "ui/Main.h"
#include "ui/Preferences.h"

namespace orvelan {

TShowCommand ShowCommandFromArguments(const QStringList& arguments) {
  TShowCommand show = TShowCommand::Normal;
  for (qsizetype i = 1; i < arguments.size(); ++i) {  // [0] is the program itself
    if (arguments[i] == QLatin1String("-iconic")) show = TShowCommand::Minimized;
    if (arguments[i] == QLatin1String("-maximized")) show = TShowCommand::Maximized;
  }
  return show;
}

QString ApplicationTitle(const QString& programFile) {
  const QString name = QFileInfo(programFile).fileName();
  QString stem = name.left(name.indexOf(QLatin1Char('.')));  // whole name if no stop
  if (stem.isEmpty()) return stem;
  return stem.left(1).toUpper() + stem.mid(1).toLower();
}

void ShowMainWindow(QWidget& window, TShowCommand show) {
  switch (show) {
    case TShowCommand::Maximized:
      window.showMaximized();
      break;
    case TShowCommand::Minimized:
      window.showMinimized();
      break;
    case TShowCommand::Normal:
      window.show();
      break;
  }
}

std::unique_ptr<QWidget> CreateMainWindow(const QString& setupFile) {
  auto form = std::make_unique<TForm1>();
  if (!setupFile.isEmpty()) {
    // A timer of no delay fires once the message loop runs, after the window shows.
    auto* open = new QTimer(form.get());
    open->setSingleShot(true);
    QObject::connect(open, &QTimer::timeout, form.get(),
                     Guarded([f = form.get(), setupFile] { f->OpenSetupFile(setupFile); }));
    open->start(0);
  }
  return form;
}

int RunApplication(const TMainWindowFactory& createMainWindow, TShowCommand show) {
  // The settings log may be a FIFO whose reader goes away while it is written at close: that
  // write then fails as any refused write of the log does, and the run ends normally.
  IgnoreBrokenPipes();
  // The guard turns an exception of the construction into the standard error box. Handlers
  // run inside guards of their own, so nothing reaches this one while the loop runs.
  THandlerGuard::Run([&] {
    const std::unique_ptr<QWidget> window = createMainWindow();
    ShowMainWindow(*window, show);
    QApplication::exec();  // ends when the main window, the last one, closes
  });
  return 0;
}

QString MissingDisplay() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
  const bool x11 = !qEnvironmentVariable("DISPLAY").isEmpty();
  const bool wayland = !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
  bool shown = true;  // offscreen, vnc, ... need no display
  if (platform.isEmpty())
    shown = x11 || wayland;
  else if (platform == QLatin1String("xcb"))
    shown = x11;
  else if (platform.startsWith(QLatin1String("wayland")))
    shown = wayland;
  if (shown) return {};
  return QStringLiteral("orvelan: no display to show the window on (DISPLAY and WAYLAND_DISPLAY "
                        "are not set); run it in a desktop session.");
}

int OrvelanMain(int argc, char* argv[]) {
  IgnoreBrokenPipes();  // `orvelan --help | head -1` ends the output, not the program
  // --help and --version answer without a display: before the application object exists.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const TProgramCommand command = ParseProgramArguments(arguments);
  if (command.Action == TProgramCommand::TAction::Print) {
    std::fputs(command.Text.toLocal8Bit().constData(), stdout);
    // A reader that went away chose to stop reading: a quiet success, as orvelan-table's.
    return std::fflush(stdout) == 0 || errno == EPIPE ? 0 : 1;
  }
  if (command.Action == TProgramCommand::TAction::Refuse) {
    std::fprintf(stderr, "%s\n", command.Text.toLocal8Bit().constData());
    return 2;
  }

  // Without a display Qt's window systems abort the program; one line says why instead.
  if (const QString missing = MissingDisplay(); !missing.isEmpty()) {
    std::fprintf(stderr, "%s\n", missing.toLocal8Bit().constData());
    return 1;
  }
  QApplication application(argc, argv);
  ApplyLanguage(command.Language.value_or(RememberedLanguage()));
  SetNightVisionBrightness(RememberedNightBrightness());
  SetNightVision(command.NightVision || RememberedNightVision());
  QApplication::setApplicationDisplayName(ApplicationTitle(QApplication::applicationFilePath()));
  return RunApplication([&] { return CreateMainWindow(command.SetupFile); },
                        ShowCommandFromArguments(QApplication::arguments()));
}

}  // namespace orvelan
