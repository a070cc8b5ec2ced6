#include "ui/Language.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <QLibraryInfo>
#include <QTranslator>

#include "cli/English.h"
#include "ui/Preferences.h"
#include "ui/Style.h"

// The resource of the compiled translation (qt_add_resources in src/cli/CMakeLists.txt); its
// initialiser is declared at global scope, so it is called from here.
static void InitTranslationResource() { Q_INIT_RESOURCE(orvelan_translations); }

namespace orvelan {

namespace {

const QString kLanguageKey = QStringLiteral("Language");

TLanguage& Current() {
  static TLanguage language = TLanguage::Japanese;
  return language;
}

// One translator each for the application's whole life; each is removed before it loads again.
QTranslator& ProgramTranslator() {
  static QTranslator translator;
  return translator;
}

QTranslator& QtTranslator() {
  static QTranslator translator;
  return translator;
}

}  // namespace

std::optional<TLanguage> LanguageFromCode(const QString& code) {
  if (code == QLatin1String("ja")) return TLanguage::Japanese;
  if (code == QLatin1String("en")) return TLanguage::English;
  return std::nullopt;
}

QString LanguageCode(TLanguage language) {
  return language == TLanguage::English ? QStringLiteral("en") : QStringLiteral("ja");
}

TLanguage RememberedLanguage() {
  return LanguageFromCode(Preferences().value(kLanguageKey).toString()).value_or(TLanguage::Japanese);
}

void RememberLanguage(TLanguage language) {
  Preferences().setValue(kLanguageKey, LanguageCode(language));
}

bool ApplyLanguage(TLanguage language) {
  InitTranslationResource();
  QTranslator& program = ProgramTranslator();
  QTranslator& qt = QtTranslator();
  QCoreApplication::removeTranslator(&program);
  QCoreApplication::removeTranslator(&qt);
  Current() = language;
  bool loaded = true;
  const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QString qtFile = QStringLiteral("qtbase_") + LanguageCode(language);
  if (qt.load(qtFile, qtFolder)) {
    QCoreApplication::installTranslator(&qt);
  } else {
    qWarning("orvelan: Qt's translations %s.qm are not in %s; Qt's own words stay in English",
             qUtf8Printable(qtFile), qUtf8Printable(qtFolder));
    loaded = false;
  }
  if (language == TLanguage::English) {
    if (program.load(kEnglishTranslation)) {
      QCoreApplication::installTranslator(&program);
    } else {
      qWarning("orvelan: the English translation %s could not be loaded",
               qUtf8Printable(kEnglishTranslation));
      loaded = false;
    }
  }
  // Qt tells the windows only once the event loop runs, and then by posted events: every
  // open window is told here and now, so that it speaks the new language when this returns.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    // Every window in the windows' face, message boxes and dialogs too. The system's face has
    // no Japanese: Qt draws a Japanese run, the Latin signs in it included, in a fallback
    // face whose degree sign is a full-width character ("5°　より").
    if (QApplication::font() != WindowFont()) QApplication::setFont(WindowFont());
    for (QWidget* window : QApplication::topLevelWidgets()) {
      QEvent change(QEvent::LanguageChange);
      QCoreApplication::sendEvent(window, &change);
    }
  }
  return loaded;
}

TLanguage CurrentLanguage() { return Current(); }

QString WindowText(std::string_view japanese) {
  if (japanese.empty()) return {};
  // The sources' texts are literals, so the view ends in a null character.
  return QCoreApplication::translate("TForm1", japanese.data());
}

}  // namespace orvelan
