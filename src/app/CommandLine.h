// The window program's command line, read before the application object exists so that
// --help and --version work without a display.
#pragma once

#include <QString>
#include <QStringList>

#include "cli/StandardOptions.h"

namespace orvelan {

using TProgramCommand = TCommandLineAnswer;

// Reads the arguments (the program's name first). Besides --help and --version it accepts
// the options that Qt's application object takes itself (-platform, -display, -style, ...)
// and the X toolkit's -iconic and -maximized; anything else is refused.
TProgramCommand ParseProgramArguments(const QStringList& arguments);

}  // namespace orvelan
