#include "cli/English.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>

namespace orvelan {

void SpeakEnglish() {
  static QTranslator translator;  // for the program's whole life
  if (!translator.load(kEnglishTranslation) || !QCoreApplication::installTranslator(&translator)) {
    std::fprintf(stderr, "%s: the English translation %s could not be loaded\n",
                 qUtf8Printable(QCoreApplication::applicationName()),
                 qUtf8Printable(kEnglishTranslation));
  }
}

}  // namespace orvelan
