// The window program's command line, read before the application object exists so that
// --help and --version work without a display.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "cli/StandardOptions.h"
#include "ui/Language.h"

namespace orvelan {

struct TProgramCommand : TCommandLineAnswer {
  // --language en|ja: the language of this run alone (the preference stays as it is).
  std::optional<TLanguage> Language;
  // --night-vision: night vision for this run alone (the preference stays as it is).
  bool NightVision = false;
  // FILE: a setup to open once the window shows, as File > Open would; empty for none.
  QString SetupFile;
};

// Reads the arguments (the program's name first). Besides --help and --version it accepts
// the options that Qt's application object takes itself (-platform, -display, -style, ...)
// and the X toolkit's -iconic and -maximized, --language en|ja and --night-vision; anything else is refused,
// an unknown language as well.
TProgramCommand ParseProgramArguments(const QStringList& arguments);

}  // namespace orvelan
