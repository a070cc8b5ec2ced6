#include "cli/English.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstdio>

namespace orvelan {

bool SpeakEnglish() {
  static QTranslator translator;  // for the program's whole life
  const QString file = QStringLiteral(":/cli-i18n/orvelan_en.qm");
  if (!translator.load(file) || !QCoreApplication::installTranslator(&translator)) {
    std::fprintf(stderr, "%s: the English translation %s could not be loaded\n",
                 qUtf8Printable(QCoreApplication::applicationName()), qUtf8Printable(file));
    return false;
  }
  return true;
}

}  // namespace orvelan
