#include "app/CommandLine.h"

#include <QCommandLineParser>

#include "cli/StandardOptions.h"
#include "files/Setup.h"

namespace orvelan {

namespace {

// Options of Qt's application object, which removes them from the arguments itself, and the
// X toolkit's show commands, which a launcher may pass. Qt writes them with one dash.
const char* const kToolkitOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger",
    "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
    "geometry", "title",  "name",  "visual",  "style",  "stylesheet"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The window's own options, in the order of the help: those that the rest of the reading
// looks at are kept.
struct TWindowOptions {
  QCommandLineOption Language;
  QCommandLineOption NightVision;
};

TWindowOptions AddWindowOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Orvelan shows how far the atmosphere pulls a planet's red, green and blue images "
      "apart, and how much a thin glass wedge in front of the camera sensor takes away. "
      "orvelan-table prints the same figures over a range of altitudes."));
  parser.addOption(QCommandLineOption(QStringLiteral("iconic"),
                                      QStringLiteral("Start with the window minimised.")));
  parser.addOption(QCommandLineOption(QStringLiteral("maximized"),
                                      QStringLiteral("Start with the window maximised.")));
  const QCommandLineOption language(
      QStringLiteral("language"),
      QStringLiteral("The language of the windows for this run: en (English) or ja (Japanese). "
                     "Without it, the language last chosen in the menu, or Japanese."),
      QStringLiteral("code"));
  parser.addOption(language);
  const QCommandLineOption nightVision(
      QStringLiteral("night-vision"),
      QStringLiteral("Every window red on black for this run, for eyes used to the dark. Without "
                     "it, night vision as last chosen in the menu."));
  parser.addOption(nightVision);
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("A setup to open, as File > Open does (*.%1, or an older *.json).")
          .arg(SetupFileSuffix()),
      QStringLiteral("[FILE]"));
  return {language, nightVision};
}

// The toolkit's options, accepted and left out of the help.
void AddToolkitOptions(QCommandLineParser& parser) {
  for (const char* name : kToolkitOptionsWithValue) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kToolkitFlags) {
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

// What a run is asked for, once the command line is accepted: night vision, the setup file
// and the language, or the refusal of a second file or of an unknown language.
void ReadRun(const QCommandLineParser& parser, const TWindowOptions& options,
             TProgramCommand& command) {
  command.NightVision = parser.isSet(options.NightVision);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    command.Action = TProgramCommand::TAction::Refuse;
    command.Text = QStringLiteral("orvelan: unexpected argument '%1': one setup file at most. "
                                  "See --help.")
                       .arg(files[1]);
    return;
  }
  if (!files.isEmpty()) command.SetupFile = files.front();
  if (!parser.isSet(options.Language)) return;
  const QString code = parser.value(options.Language);
  command.Language = LanguageFromCode(code);
  if (!command.Language) {
    command.Action = TProgramCommand::TAction::Refuse;
    command.Text = QStringLiteral("orvelan: unknown language \"%1\" for --language: use en (English) "
                                  "or ja (Japanese). See --help.")
                       .arg(code);
  }
}

}  // namespace

TProgramCommand ParseProgramArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  // Qt's own options are single-dash words ("-platform"): read every option as a word.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const TWindowOptions options = AddWindowOptions(parser);
  AddToolkitOptions(parser);
  // The usage line names the program as the user types it (without an application object Qt
  // could not name it at all).
  TProgramCommand command;
  static_cast<TCommandLineAnswer&>(command) = ReadCommandLine(
      parser, arguments, QStringLiteral("orvelan"),
      {QStringLiteral("Usage: orvelan [options] [FILE]"),
       QStringLiteral("Qt's own options (-platform, -display, -style, ...) are accepted as well.\n"),
       /*TakesFiles=*/true});
  if (command.Action == TProgramCommand::TAction::Run) ReadRun(parser, options, command);
  return command;
}

}  // namespace orvelan
