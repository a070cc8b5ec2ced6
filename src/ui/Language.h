// The language of the windows: Japanese (the program's own words, no translation loaded) or
// English (translations/orvelan_en.ts, built into the program). Qt's own words (context menus,
// standard buttons, file dialogs) follow with Qt's qtbase_ja or qtbase_en.
//
// Every caption is written in Japanese in the sources and goes through
// QCoreApplication::translate (or is marked with QT_TRANSLATE_NOOP and translated where it is
// shown). Nothing written to a file depends on the language.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace orvelan {

enum class TLanguage { Japanese, English };

// "ja" and "en" (as --language takes them and the preferences keep them); nullopt otherwise.
std::optional<TLanguage> LanguageFromCode(const QString& code);
QString LanguageCode(TLanguage language);

// The language the program starts in: the one last chosen in the menu (preference
// "Language"), Japanese when none was chosen or the preference holds something else,
// whatever the system's locale.
TLanguage RememberedLanguage();
void RememberLanguage(TLanguage language);

// Puts the application into `language` at once: replaces the program's and Qt's translators,
// which sends every widget a LanguageChange event (open windows retranslate themselves), and
// makes the windows' face (WindowFont) the application's, so that message boxes and dialogs
// draw mixed Japanese and Latin text as the windows do. Needs the application object. Returns false, with a warning on stderr, when a translation
// file could not be loaded (the words that it holds then stay in the program's own language).
bool ApplyLanguage(TLanguage language);

// The language last applied (Japanese before any).
TLanguage CurrentLanguage();

// A text of the main window (a caption, a read-out word, a message) in the current language:
// `japanese` is the text as the sources write it, marked QT_TRANSLATE_NOOP("TForm1", ...).
// A text the translation does not hold (a number, a unit) comes back as it is.
QString WindowText(std::string_view japanese);

}  // namespace orvelan
