// orvelan-table: the optical model on the command line, one row per altitude.
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "cli/BrokenPipe.h"
#include "cli/English.h"
#include "model/ComputationError.h"
#include "table/TableArguments.h"

namespace {

// Writes all of `text` to `stream`; false if any of it could not be written.
bool WriteAll(const std::string& text, std::FILE* stream) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

int Run(int argc, char* argv[]) {
  orvelan::IgnoreBrokenPipes();  // a reader that goes away ends the output, not the program
  const QCoreApplication application(argc, argv);
  orvelan::SpeakEnglish();
  const orvelan::TTableCommand command = orvelan::ParseTableArguments(QCoreApplication::arguments());

  if (const auto* error = std::get_if<orvelan::TTableUsageError>(&command)) {
    std::fprintf(stderr, "%s\n", error->Message.toLocal8Bit().constData());
    return 2;
  }
  std::string out;
  if (const auto* info = std::get_if<orvelan::TTableInfo>(&command)) {
    out = info->Text.toStdString();
  } else {
    const auto& job = std::get<orvelan::TTableJob>(command);
    const bool csv = job.Format == orvelan::TTableFormat::Csv;
    try {
      if (job.Night) {
        // A zone far from the Sun at the site labels the Sun's night all the same; said once.
        if (const std::string warning = orvelan::FarZoneWarning(*job.Night); !warning.empty())
          std::fprintf(stderr, "orvelan-table: %s\n", warning.c_str());
        const std::vector<orvelan::TNightTableRow> night = orvelan::ComputeNightTable(*job.Night);
        const std::vector<orvelan::TNightTableRow> rows =
            job.Part ? orvelan::RowsInSpan(*job.Night, night, *job.Part) : night;
        if (const std::optional<QString> refusal = orvelan::PartRefusal(job, night, rows)) {
          std::fprintf(stderr, "%s\n", refusal->toLocal8Bit().constData());
          return 2;
        }
        // A night without a row is an answer, not a failure: the header alone, and why.
        if (night.empty()) {
          std::fprintf(stderr, "orvelan-table: no rows: %s\n",
                       orvelan::WhyNoRows(*job.Night).c_str());
        }
        if (job.Schedule) {
          const orvelan::TSchedule schedule = orvelan::NightSchedule(
              *job.Night, rows, job.Schedule->TolerancePx, job.Schedule->Mount);
          out = csv ? orvelan::ScheduleCsv(*job.Night, rows, schedule)
                    : orvelan::ScheduleText(*job.Night, rows, schedule, job.Schedule->Mount);
        } else {
          out = csv ? orvelan::NightCsv(*job.Night, rows) : orvelan::NightText(*job.Night, rows);
        }
      } else {
        const std::vector<orvelan::TAltitudeRow> rows =
            orvelan::ComputeAltitudeTable(job.Request, job.Altitudes);
        out = csv ? orvelan::TableCsv(job.Request, rows) : orvelan::TableText(job.Request, rows);
      }
    } catch (const orvelan::TComputationError& e) {
      std::fprintf(stderr, "orvelan-table: %s\n", e.what());
      return 1;
    } catch (const orvelan::sky::TSkyError& e) {
      std::fprintf(stderr, "orvelan-table: %s\n", e.what());
      return 1;
    }
  }
  if (!WriteAll(out, stdout)) {
    // Whoever read the output stopped reading (orvelan-table | head): what they took was
    // theirs to choose, so the end is quiet and counts as success.
    if (errno == EPIPE) return 0;
    std::perror("orvelan-table: standard output");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {  // out of memory, at worst
    std::fprintf(stderr, "orvelan-table: %s\n", e.what());
    return 1;
  }
}
