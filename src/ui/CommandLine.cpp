#include "ui/CommandLine.h"

#include <QCommandLineParser>

namespace orvelan {

namespace {

// Options of Qt's application object, which removes them from the arguments itself, and the
// X toolkit's show commands, which a launcher may pass. Qt writes them with one dash.
const char* const kToolkitOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger",
    "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
    "geometry", "title",  "name",  "visual",  "style",  "stylesheet"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

}  // namespace

TProgramCommand ParseProgramArguments(const QStringList& arguments) {
  using TAction = TProgramCommand::TAction;
  QCommandLineParser parser;
  // Qt's own options are single-dash words ("-platform"): read every option as a word.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Orvelan shows how far the atmosphere pulls a planet's red, green and blue images "
      "apart, and how much a thin glass wedge in front of the camera sensor takes away. "
      "orvelan-table prints the same figures over a range of altitudes."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version(QStringLiteral("version"),
                                   QStringLiteral("Show the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(QCommandLineOption(QStringLiteral("iconic"),
                                      QStringLiteral("Start with the window minimised.")));
  parser.addOption(QCommandLineOption(QStringLiteral("maximized"),
                                      QStringLiteral("Start with the window maximised.")));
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

  if (!parser.parse(arguments)) {
    return {TAction::Refuse, QStringLiteral("orvelan: %1 See --help.").arg(parser.errorText())};
  }
  if (!parser.positionalArguments().isEmpty()) {
    return {TAction::Refuse, QStringLiteral("orvelan: unexpected argument '%1'. See --help.")
                                 .arg(parser.positionalArguments().first())};
  }
  if (parser.isSet(help)) {
    // The usage line names the program as the user types it (without an application
    // object Qt could not name it at all).
    QString text = parser.helpText();
    text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: orvelan [options]"));
    return {TAction::Print,
            text +
                QStringLiteral("\nQt's own options (-platform, -display, -style, ...) are "
                               "accepted as well.\n")};
  }
  if (parser.isSet(version)) {
    return {TAction::Print, QStringLiteral("orvelan %1\n").arg(QStringLiteral(ORVELAN_VERSION))};
  }
  return {TAction::Run, QString()};
}

}  // namespace orvelan
