// What the two programs' command lines share: the version, -h/--help, --version, and how a
// refusal reads.
#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace orvelan {

// The program's version, as the package, both programs' --version and the About box give it.
QString ProgramVersion();

// The answer to a command line.
struct TCommandLineAnswer {
  enum class TAction {
    Run,     // go on: the parser holds the options
    Print,   // print Text on standard output and exit 0: --help, --version
    Refuse,  // print Text (one line, no line end) on standard error and exit 2
  };
  TAction Action = TAction::Run;
  QString Text;
};

// How the help of a program reads beyond the parser's own text.
struct THelpText {
  QString UsageLine;  // replaces the parser's first line when not empty
  QString Epilogue;   // follows the options
  bool TakesFiles = false;  // the program reads file names after its options
};

// Adds -h/--help and --version to `parser` (which holds the program's own options), then
// reads `arguments` (the program's name first). Answers Print for --help and --version
// ("<program> <version>"), and Refuse for an unknown option, a missing value or (unless the
// program TakesFiles) a stray argument, in one line that starts with "<program>: " and ends with "See --help.".
TCommandLineAnswer ReadCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                   const QString& program, const THelpText& help = {});

}  // namespace orvelan
