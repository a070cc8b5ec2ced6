// The window program's command line, read before the application object exists so that
// --help and --version work without a display.
#pragma once

#include <QString>
#include <QStringList>

namespace orvelan {

struct TProgramCommand {
  enum class TAction {
    Run,      // start the window (the toolkit options stay for the application object)
    Print,    // print Text on standard output and exit 0: --help, --version
    Refuse,   // print Text (one line) on standard error and exit 2
  };
  TAction Action = TAction::Run;
  QString Text;
};

// Reads the arguments (the program's name first). Besides --help and --version it accepts
// the options that Qt's application object takes itself (-platform, -display, -style, ...)
// and the X toolkit's -iconic and -maximized; anything else is refused.
TProgramCommand ParseProgramArguments(const QStringList& arguments);

}  // namespace orvelan
