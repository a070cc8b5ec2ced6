// The command line of orvelan-table: what to compute and how to print it, or why not.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "model/AltitudeTable.h"
#include "night/NightPart.h"
#include "night/NightTable.h"

namespace orvelan {

enum class TTableFormat { Csv, Text };

// A table to print: one row per altitude, or with a planet, one row per instant of a night.
struct TTableJob {
  TTableRequest Request;
  std::vector<int16_t> Altitudes;
  TTableFormat Format = TTableFormat::Csv;
  std::optional<TNightTableRequest> Night;  // its Table is Request
  // With a night: print when to re-adjust the corrector instead of the rows.
  struct TScheduleJob {
    double TolerancePx = kDefaultTolerancePx;
    TMount Mount = TMount::AltAz;
  };
  std::optional<TScheduleJob> Schedule;
  // With a night and --from or --until: the part of it that the rows and the schedule keep
  // (RowsInSpan), and the options that named it, for a refusal ("--from 22:00 --until 04:00").
  std::optional<TNightSpan> Part;
  QString PartOptions;
};

// Why the part of the night a job asks for keeps none of the night's rows (it lies outside
// them, or between two), as one line for standard error (no line end) with the rows' span; none
// when it keeps a row, when the job has no part or the night no rows.
std::optional<QString> PartRefusal(const TTableJob& job, std::span<const TNightTableRow> night,
                                   std::span<const TNightTableRow> kept);

// --help or --version: the text to print on standard output, then exit 0.
struct TTableInfo {
  QString Text;
};

// Bad input: one line for standard error (no line end), then exit 2.
struct TTableUsageError {
  QString Message;
};

using TTableCommand = std::variant<TTableJob, TTableInfo, TTableUsageError>;

// Reads the arguments (the program's name first). Every value is checked against the range
// and step of the window's control for it; the defaults are the window's start values and
// the altitudes 5 to 90 in steps of 1.
TTableCommand ParseTableArguments(const QStringList& arguments);

}  // namespace orvelan
