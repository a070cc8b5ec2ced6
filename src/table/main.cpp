// orvelan-table: the optical model on the command line, one row per altitude.
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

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

// The night's rows or its schedule, after saying on standard error what the output alone does
// not (a zone far from the Sun, a night without a row); none when the part of the night asked
// for is refused, which is said too.
std::optional<std::string> NightOutput(const orvelan::TTableJob& job) {
  const orvelan::TNightTableRequest& request = *job.Night;
  // A zone far from the Sun at the site labels the Sun's night all the same; said once.
  if (const std::string warning = orvelan::FarZoneWarning(request); !warning.empty())
    std::fprintf(stderr, "orvelan-table: %s\n", warning.c_str());
  const std::vector<orvelan::TNightTableRow> night = orvelan::ComputeNightTable(request);
  const std::vector<orvelan::TNightTableRow> rows =
      job.Part ? orvelan::RowsInSpan(request, night, *job.Part) : night;
  if (const std::optional<QString> refusal = orvelan::PartRefusal(job, night, rows)) {
    std::fprintf(stderr, "%s\n", refusal->toLocal8Bit().constData());
    return std::nullopt;
  }
  // A night without a row is an answer, not a failure: the header alone, and why.
  if (night.empty())
    std::fprintf(stderr, "orvelan-table: no rows: %s\n", orvelan::WhyNoRows(request).c_str());
  const bool csv = job.Format == orvelan::TTableFormat::Csv;
  if (!job.Schedule)
    return csv ? orvelan::NightCsv(request, rows) : orvelan::NightText(request, rows);
  const orvelan::TSchedule schedule =
      orvelan::NightSchedule(request, rows, job.Schedule->TolerancePx, job.Schedule->Mount);
  return csv ? orvelan::ScheduleCsv(request, rows, schedule)
             : orvelan::ScheduleText(request, rows, schedule, job.Schedule->Mount);
}

// One row per altitude of the job.
std::string AltitudeOutput(const orvelan::TTableJob& job) {
  const std::vector<orvelan::TAltitudeRow> rows =
      orvelan::ComputeAltitudeTable(job.Request, job.Altitudes);
  return job.Format == orvelan::TTableFormat::Csv ? orvelan::TableCsv(job.Request, rows)
                                                  : orvelan::TableText(job.Request, rows);
}

// Writes the output; the exit status.
int Print(const std::string& out) {
  if (WriteAll(out, stdout)) return 0;
  // Whoever read the output stopped reading (orvelan-table | head): what they took was
  // theirs to choose, so the end is quiet and counts as success.
  if (errno == EPIPE) return 0;
  std::perror("orvelan-table: standard output");
  return 1;
}

// A computation that failed, said on standard error; the exit status.
int Failed(const std::exception& e) {
  std::fprintf(stderr, "orvelan-table: %s\n", e.what());
  return 1;
}

// The job's output on standard output; the exit status: 2 where the part of the night asked
// for is refused, 1 where a computation fails.
int RunJob(const orvelan::TTableJob& job) {
  std::optional<std::string> out;
  try {
    out = job.Night ? NightOutput(job) : AltitudeOutput(job);
  } catch (const orvelan::TComputationError& e) {
    return Failed(e);
  } catch (const orvelan::sky::TSkyError& e) {
    return Failed(e);
  }
  return out ? Print(*out) : 2;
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
  if (const auto* info = std::get_if<orvelan::TTableInfo>(&command))
    return Print(info->Text.toStdString());
  return RunJob(std::get<orvelan::TTableJob>(command));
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
