// The command-line programs speak English, whatever the window's language: the words they
// share with the window (a file that is no regular file, a file that cannot be written) are
// written in Japanese in the sources and come out through the English translation.
#pragma once

#include <QString>

namespace orvelan {

// The program's English translation (translations/orvelan_en.ts), built into this library as
// a resource: the command-line programs and the window load it from here.
inline const QString kEnglishTranslation = QStringLiteral(":/i18n/orvelan_en.qm");

// Installs the English translation in the running QCoreApplication, for the program's whole
// life; where it cannot be loaded, a note on standard error says so and the words stay in
// Japanese.
void SpeakEnglish();

}  // namespace orvelan
