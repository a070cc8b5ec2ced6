// The command-line programs speak English, whatever the window's language: the words they
// share with the window (a file that is no regular file, a file that cannot be written) are
// written in Japanese in the sources and come out through the English translation.
#pragma once

namespace orvelan {

// Installs the English translation (translations/orvelan_en.ts, built into the program) in
// the running QCoreApplication. False, with a note on standard error, when it cannot be
// loaded.
bool SpeakEnglish();

}  // namespace orvelan
