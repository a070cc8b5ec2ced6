/*
 * Adds -h/--help and --version to a parser that already holds the program's options, parses the
 * arguments and reduces the outcome to Run, Print or Refuse. The checks run in a fixed order: a
 * parse error comes first, then a stray argument, then --help, then --version.
 */
#include "cli/StandardOptions.h"

#include <QCommandLineParser>

namespace orvelan {

// ORVELAN_VERSION must be defined as a string literal, since QStringLiteral takes only a literal.
QString ProgramVersion() { return QStringLiteral(ORVELAN_VERSION); }

TCommandLineAnswer ReadCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                   const QString& program, const THelpText& help) {
  using TAction = TCommandLineAnswer::TAction;
  const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Show this help and exit."));
  const QCommandLineOption versionOption(QStringLiteral("version"),
                                         QStringLiteral("Show the version and exit."));
  parser.addOption(helpOption);
  parser.addOption(versionOption);

  if (!parser.parse(arguments)) {
    return {TAction::Refuse, QStringLiteral("%1: %2 See --help.").arg(program, parser.errorText())};
  }
  // Only the first stray argument is named.
  if (!help.TakesFiles && !parser.positionalArguments().isEmpty()) {
    return {TAction::Refuse, QStringLiteral("%1: unexpected argument '%2'. See --help.")
                                 .arg(program, parser.positionalArguments().first())};
  }
  if (parser.isSet(helpOption)) {
    QString text = parser.helpText();
    // Everything before the first line end, which is the parser's usage line, is replaced; the
    // line end itself is kept.
    if (!help.UsageLine.isEmpty()) text.replace(0, text.indexOf(QLatin1Char('\n')), help.UsageLine);
    return {TAction::Print, text + QLatin1Char('\n') + help.Epilogue};
  }
  if (parser.isSet(versionOption)) {
    return {TAction::Print, QStringLiteral("%1 %2\n").arg(program, ProgramVersion())};
  }
  return {TAction::Run, QString()};
}

}  // namespace orvelan
