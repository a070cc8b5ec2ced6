// A night plan: the planets of one night, each over a span of the site's clock (Saturn 17:00 to
// 20:00, then Jupiter 22:00 to 04:00), and the schedule that follows it: each planet's rows and
// re-adjustments within its span (NightPart.h), and a change of planet where the next span
// begins. A plan of one planet over the whole night is the night itself.
#pragma once

#include <QString>
#include <QTime>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "night/NightPart.h"
#include "night/NightTable.h"

namespace orvelan {

// One planet of the plan, from From until Until on the site's clock (a night runs from evening
// to morning: NightInstant).
struct TPlanStep {
  sky::TBody Body = kDefaultBody;
  QTime From;
  QTime Until;

  friend bool operator==(const TPlanStep&, const TPlanStep&) = default;
};

// The planets in the order of their spans.
struct TNightPlan {
  std::vector<TPlanStep> Steps;

  friend bool operator==(const TNightPlan&, const TNightPlan&) = default;
};

// A plan as one line of text, "saturn 17:00-20:00, jupiter 22:00-04:00" (kPlanetNames, HH:MM), as
// the preferences keep it; and back, any case and spaces around, none for a text that is not one
// (an empty text is the empty plan). The spans are not checked (PlanProblem).
std::string PlanText(const TNightPlan& plan);
std::optional<TNightPlan> ParsedPlan(const QString& text);

// What is wrong with a plan: a step whose span does not run forward (Until not after From), two
// steps whose spans overlap (Step and Other; one ending where the next begins is fine), steps out
// of the order of their spans, or a step whose span keeps none of its planet's rows (NoRows:
// outside the night's rows, or between two).
struct TPlanProblem {
  enum class TKind { Empty, Overlap, Order, NoRows };
  TKind Kind = TKind::Empty;
  std::size_t Step = 0;
  std::size_t Other = 0;

  friend bool operator==(const TPlanProblem&, const TPlanProblem&) = default;
};

// What is wrong, in the current language (the program's translations), the steps counted from 1:
// "1 番目と 2 番目の時間が重なっています。"
QString PlanProblemText(const TPlanProblem& problem, const TNightPlan& plan);

// A plan refused while it is followed; the problem says where.
class TPlanError : public std::runtime_error {
 public:
  explicit TPlanError(TPlanProblem problem);
  TPlanProblem Problem;
};

// The first problem of the plan's spans for the night of `request` (its date and zone), none for
// a plan that can be followed so far as the clock tells: Empty, Order and Overlap, in the order of
// the steps. NoRows needs the rows and is found by PlanParts.
std::optional<TPlanProblem> PlanProblem(const TNightTableRequest& request, const TNightPlan& plan);
// The same on a clock that keeps one offset all night, for a plan not yet tied to a site and a
// date (a setup file, the plan's dialog without a site).
std::optional<TPlanProblem> PlanProblem(const TNightPlan& plan);

// One step followed: the night's request for its planet, its span, and its rows (RowsInSpan).
struct TPlanPart {
  TNightTableRequest Request;
  TNightSpan Span;
  std::vector<TNightTableRow> Rows;
  TSchedule Schedule;                   // with a schedule (PlanSchedule); empty otherwise
  std::vector<TScheduleEntry> Entries;  // its lines (NightScheduleEntries)
};

// The parts of a plan for the night of `request` (everything but its planet), one per step, in
// order. Throws TPlanError for a plan with a problem (PlanProblem, or a span that keeps no rows),
// and as ComputeNightTable.
std::vector<TPlanPart> PlanParts(const TNightTableRequest& request, const TNightPlan& plan);

// Each part's schedule for a tolerance and a mount (NightSchedule: the request must have a pixel
// size): each planet's first row is an adjustment, the setting at its start.
void SchedulePlan(std::vector<TPlanPart>& parts, double tolerancePx, TMount mount);
// PlanParts, then SchedulePlan.
std::vector<TPlanPart> PlanSchedule(const TNightTableRequest& request, const TNightPlan& plan,
                                    double tolerancePx, TMount mount);

// The parts a night is followed in, as the planner and the panel at the telescope follow it:
// with a plan of some steps, the plan's (PlanParts; the request's planet and `start` left
// aside); without, one part of the request's planet from `start` on the site's clock (none: the
// whole night) to the night's end, whose rows may be none. With the request's pixel size, each
// part's schedule for a tolerance and a mount (SchedulePlan). Throws as PlanParts.
std::vector<TPlanPart> FollowedParts(const TNightTableRequest& request, std::optional<QTime> start,
                                     const TNightPlan& plan, double tolerancePx, TMount mount);

// The parts' rows one after the other, and their schedules as one over those rows: the
// adjustments and the residuals of every part, each adjustment's row counted in the whole.
std::vector<TNightTableRow> PlanRows(const std::vector<TPlanPart>& parts);
TSchedule PlanScheduleOfRows(const std::vector<TPlanPart>& parts);

// The plan's rows as a file: NightCsv's columns for each part's rows, each part with its own
// planet's figures, after a first column `planet` (its name as --planet spells it). Empty for
// no parts.
std::string PlanCsv(const std::vector<TPlanPart>& parts);

// The lines of a plan's schedule: before each part after the first, the change to its planet at
// its first row; then the part's own lines.
struct TPlanLine {
  std::size_t Part = 0;
  std::optional<std::size_t> Entry;  // none: "22:00 change to Jupiter"

  friend bool operator==(const TPlanLine&, const TPlanLine&) = default;
};
std::vector<TPlanLine> PlanLines(const std::vector<TPlanPart>& parts);

}  // namespace orvelan
