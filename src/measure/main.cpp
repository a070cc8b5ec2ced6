// orvelan-measure: the colour offsets of captures on the command line, one row per file.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "capture/Reader.h"
#include "cli/BrokenPipe.h"
#include "cli/English.h"
#include "framework/Text.h"
#include "measure/MeasureRow.h"
#include "model/ComputationError.h"
#include "sky/SkyError.h"

namespace {

bool WriteAll(const std::string& text, std::FILE* stream) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

// The files' names as given on the command line, byte for byte: the parser's are decoded, and a
// name that is not UTF-8 would not open from them. Each is found among the arguments in turn.
std::vector<std::string> GivenNames(const QStringList& files, int argc, char* argv[]) {
  std::vector<std::string> names;
  int next = 1;
  for (const QString& file : files) {
    int i = next;
    while (i < argc && QString::fromLocal8Bit(argv[i]) != file) ++i;
    names.push_back(i < argc ? std::string(argv[i]) : QFile::encodeName(file).toStdString());
    next = i < argc ? i + 1 : next;
  }
  return names;
}

// A file without a row: one line on standard error naming it and why; the exit status.
int Unmeasured(const std::string& shown, const std::exception& why) {
  std::fprintf(stderr, "orvelan-measure: %s: %s\n", shown.c_str(), why.what());
  return 1;
}

int Run(int argc, char* argv[]) {
  orvelan::IgnoreBrokenPipes();  // a reader that goes away ends the output, not the program
  const QCoreApplication application(argc, argv);
  orvelan::SpeakEnglish();
  const orvelan::TMeasureCommand command =
      orvelan::ParseMeasureArguments(QCoreApplication::arguments());
  if (const auto* error = std::get_if<orvelan::TMeasureUsageError>(&command)) {
    std::fprintf(stderr, "%s\n", error->Message.toLocal8Bit().constData());
    return 2;
  }
  if (const auto* info = std::get_if<orvelan::TMeasureInfo>(&command))
    return WriteAll(info->Text.toStdString(), stdout) ? 0 : 1;
  const auto& job = std::get<orvelan::TMeasureJob>(command);
  if (!WriteAll(orvelan::MeasureHeader(job), stdout)) return 1;
  int status = 0;
  const std::vector<std::string> given = GivenNames(job.Files, argc, argv);
  for (qsizetype k = 0; k < job.Files.size(); ++k) {
    const QString& name = job.Files[k];
    const std::string& file = given[static_cast<std::size_t>(k)];
    // Whole, since the name is what the user finds the file by, and escaped as every quoted
    // value is: a line end in it keeps the message on its one line.
    const std::string shown =
        orvelan::Quoted(name, std::numeric_limits<qsizetype>::max()).toLocal8Bit().toStdString();
    try {
      const auto reader = orvelan::capture::OpenCapture(file);
      const orvelan::capture::TMeasurement m = orvelan::capture::MeasureCapture(*reader);
      if (reader->Info().MissingFrames > 0)
        std::fprintf(stderr, "orvelan-measure: %s: ends %lld frames short of its header\n",
                     shown.c_str(), static_cast<long long>(reader->Info().MissingFrames));
      if (!WriteAll(orvelan::MeasureRow(file, reader->Info(), m, job), stdout)) return 1;
    } catch (const orvelan::capture::TCaptureError& e) {
      status = Unmeasured(shown, e);
    } catch (const orvelan::TRowError& e) {
      status = Unmeasured(shown, e);
    } catch (const orvelan::TComputationError& e) {
      status = Unmeasured(shown, e);
    } catch (const orvelan::sky::TSkyError& e) {
      status = Unmeasured(shown, e);
    }
  }
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvelan-measure: %s\n", e.what());
    return 1;
  }
}
