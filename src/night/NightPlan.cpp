/*
 * Reads, checks and expands a night plan of planet steps, each a span on the site's clock.
 * ParsedPlan and PlanText convert the typed form, PlanProblem checks the steps in order, and
 * PlanParts turns a valid plan into one part per step with that planet's rows, throwing TPlanError
 * otherwise. SchedulePlan then adds each part's schedule and entries, and PlanRows,
 * PlanScheduleOfRows, PlanCsv and PlanLines join the parts back into one run, in part order.
 */
#include "night/NightPlan.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimeZone>

#include <string>

#include "model/Bodies.h"
#include "model/TranslationMark.h"

namespace orvelan {

namespace {

// English wording for the exception text; steps are 0-based in TPlanProblem and shown 1-based, so
// Step 0 reads "step 1".
std::string Describe(const TPlanProblem& p) {
  switch (p.Kind) {
    case TPlanProblem::TKind::Empty:
      return "step " + std::to_string(p.Step + 1) + " does not run forward";
    case TPlanProblem::TKind::Overlap:
      return "steps " + std::to_string(p.Other + 1) + " and " + std::to_string(p.Step + 1) +
             " overlap";
    case TPlanProblem::TKind::Order:
      return "step " + std::to_string(p.Step + 1) + " starts before step " +
             std::to_string(p.Other + 1);
    case TPlanProblem::TKind::NoRows:
      return "step " + std::to_string(p.Step + 1) + " keeps none of the night's rows";
  }
  return {};
}

}  // namespace

std::string PlanText(const TNightPlan& plan) {
  std::string text;
  for (const TPlanStep& step : plan.Steps) {
    if (!text.empty()) text += ", ";
    text += std::string(BodyFacts(step.Body).Key) + " " +
            step.From.toString(QStringLiteral("HH:mm")).toStdString() + "-" +
            step.Until.toString(QStringLiteral("HH:mm")).toStdString();
  }
  return text;
}

std::optional<TNightPlan> ParsedPlan(const QString& text) {
  TNightPlan plan;
  if (text.trimmed().isEmpty()) return plan;
  for (const QString& item : text.split(QLatin1Char(','))) {
    // After spaces are collapsed, each comma-separated item must be exactly a planet word and a
    // From-Until pair; an empty item, as after a trailing comma, or an extra word rejects the
    // whole text.
    const QStringList words = item.simplified().split(QLatin1Char(' '));
    const QStringList times = words.size() == 2 ? words[1].split(QLatin1Char('-')) : QStringList();
    if (times.size() != 2) return std::nullopt;
    const int planet = PlanetIndex(words[0].toStdString());
    const std::optional<QTime> from = ParsedClockTime(times[0]);
    const std::optional<QTime> until = ParsedClockTime(times[1]);
    // A negative PlanetIndex means an unknown word; one bad item fails the whole plan rather than
    // dropping its step.
    if (planet < 0 || !from || !until) return std::nullopt;
    plan.Steps.push_back({PlanetBody(static_cast<std::size_t>(planet)), *from, *until});
  }
  return plan;
}

QString PlanProblemText(const TPlanProblem& problem, const TNightPlan& plan) {
  const int step = static_cast<int>(problem.Step) + 1;
  const int other = static_cast<int>(problem.Other) + 1;
  const auto text = [](const char* japanese) {
    return QCoreApplication::translate("TNightPlan", japanese);
  };
  switch (problem.Kind) {
    case TPlanProblem::TKind::Empty:
      return text(QT_TRANSLATE_NOOP("TNightPlan", "%1 番目: 終わりが始まりの後ではありません。"))
          .arg(step);
    // Overlap names the earlier step first and Order the later one first, as Describe words them.
    case TPlanProblem::TKind::Overlap:
      return text(QT_TRANSLATE_NOOP("TNightPlan", "%1 番目と %2 番目の時間が重なっています。"))
          .arg(other)
          .arg(step);
    case TPlanProblem::TKind::Order:
      return text(QT_TRANSLATE_NOOP("TNightPlan", "%1 番目が %2 番目より前に始まります。"))
          .arg(step)
          .arg(other);
    case TPlanProblem::TKind::NoRows:
      return text(QT_TRANSLATE_NOOP(
                      "TNightPlan",
                      "%1 番目: この時間、%2 は太陽が沈んでいる間に %3° より高くなりません。"))
          .arg(step)
          .arg(QCoreApplication::translate("TForm1",
                                           BodyFacts(plan.Steps.at(problem.Step).Body).Caption))
          .arg(kLowestAltitudeDeg);
  }
  return {};
}

TPlanError::TPlanError(TPlanProblem problem)
    : std::runtime_error("night plan: " + Describe(problem)), Problem(problem) {}

// Each step is compared only with the one before it: Empty where its span does not run forward,
// Order where it starts before the previous start, Overlap where it starts before the previous
// end. Touching steps pass. Example: 22:00-01:00 then 00:30-03:00 is an Overlap of steps 1 and 2;
// 01:00-03:00 then 22:00-23:00 is Order, 22:00 coming earlier in the night.
std::optional<TPlanProblem> PlanProblem(const TNightTableRequest& request, const TNightPlan& plan) {
  std::optional<TNightSpan> previous;
  for (std::size_t i = 0; i < plan.Steps.size(); ++i) {
    const TPlanStep& step = plan.Steps[i];
    const std::optional<TNightSpan> span = ClockSpan(request, step.From, step.Until);
    if (!span) return TPlanProblem{TPlanProblem::TKind::Empty, i, i};
    if (previous) {
      if (span->From < previous->From) return TPlanProblem{TPlanProblem::TKind::Order, i, i - 1};
      if (span->From < previous->Until)
        return TPlanProblem{TPlanProblem::TKind::Overlap, i, i - 1};
    }
    previous = span;
  }
  return std::nullopt;
}

// Checks a plan with no site: a request with the UTC zone and a fixed date, its other fields left
// default.
std::optional<TPlanProblem> PlanProblem(const TNightPlan& plan) {
  TNightTableRequest night;
  night.Zone = QTimeZone::utc();
  night.Date = QDate(2000, 1, 1);
  return PlanProblem(night, plan);
}

std::vector<TPlanPart> PlanParts(const TNightTableRequest& request, const TNightPlan& plan) {
  // Once this passes, each ClockSpan below has a value, being called with the same request and
  // steps.
  if (const std::optional<TPlanProblem> problem = PlanProblem(request, plan))
    throw TPlanError(*problem);
  std::vector<TPlanPart> parts;
  parts.reserve(plan.Steps.size());
  for (std::size_t i = 0; i < plan.Steps.size(); ++i) {
    const TPlanStep& step = plan.Steps[i];
    TPlanPart& part = parts.emplace_back();
    part.Request = request;
    // Only the planet changes between parts, so each part's table is computed for its planet over
    // the whole night and then cut to the step's span.
    part.Request.Body = step.Body;
    part.Span = *ClockSpan(request, step.From, step.Until);
    part.Rows = RowsInSpan(part.Request, ComputeNightTable(part.Request), part.Span);
    if (part.Rows.empty()) throw TPlanError({TPlanProblem::TKind::NoRows, i, i});
  }
  return parts;
}

void SchedulePlan(std::vector<TPlanPart>& parts, double tolerancePx, TMount mount) {
  for (TPlanPart& part : parts) {
    part.Schedule = NightSchedule(part.Request, part.Rows, tolerancePx, mount);
    part.Entries = NightScheduleEntries(part.Request, part.Rows, part.Schedule);
  }
}

std::vector<TPlanPart> PlanSchedule(const TNightTableRequest& request, const TNightPlan& plan,
                                    double tolerancePx, TMount mount) {
  std::vector<TPlanPart> parts = PlanParts(request, plan);
  SchedulePlan(parts, tolerancePx, mount);
  return parts;
}

std::vector<TPlanPart> FollowedParts(const TNightTableRequest& request, std::optional<QTime> start,
                                     const TNightPlan& plan, double tolerancePx, TMount mount) {
  std::vector<TPlanPart> parts;
  if (!plan.Steps.empty()) {
    parts = PlanParts(request, plan);
  } else {
    TPlanPart& part = parts.emplace_back();
    part.Request = request;
    const std::optional<TNightSpan> span = ClockSpan(request, start, std::nullopt);
    // A start with no forward span falls back to the whole night's span, matching RowsFrom, which
    // keeps every row for such a start.
    part.Span = span ? *span : *ClockSpan(request, std::nullopt, std::nullopt);
    part.Rows = RowsFrom(request, ComputeNightTable(request), start);
  }
  // Without a pixel size, each part keeps an empty Schedule and Entries.
  if (request.Table.PixelSizeUm) SchedulePlan(parts, tolerancePx, mount);
  return parts;
}

std::vector<TNightTableRow> PlanRows(const std::vector<TPlanPart>& parts) {
  std::vector<TNightTableRow> rows;
  for (const TPlanPart& part : parts) rows.insert(rows.end(), part.Rows.begin(), part.Rows.end());
  return rows;
}

TSchedule PlanScheduleOfRows(const std::vector<TPlanPart>& parts) {
  TSchedule whole;
  std::size_t offset = 0;
  for (const TPlanPart& part : parts) {
    for (TAdjustment a : part.Schedule.Adjustments) {
      // Rows are renumbered to index PlanRows: with parts of 10 and 8 rows, row 3 of the second
      // part becomes 13.
      a.Row += offset;
      whole.Adjustments.push_back(a);
    }
    whole.ResidualPx.insert(whole.ResidualPx.end(), part.Schedule.ResidualPx.begin(),
                           part.Schedule.ResidualPx.end());
    offset += part.Rows.size();
  }
  return whole;
}

std::string PlanCsv(const std::vector<TPlanPart>& parts) {
  if (parts.empty()) return {};
  // The header comes from the first part's request alone; each row is prefixed by its own part's
  // planet key.
  std::string csv = "planet," + NightCsvHeader(parts.front().Request);
  for (const TPlanPart& part : parts) {
    const std::string planet = std::string(BodyFacts(part.Request.Body).Key) + ',';
    csv += NightCsvRows(part.Request, part.Rows, planet);
  }
  return csv;
}

std::vector<TPlanLine> PlanLines(const std::vector<TPlanPart>& parts) {
  std::vector<TPlanLine> lines;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    // A line without an entry marks the change to part p, ahead of its entries; the first part has
    // none. Example: parts with 2 and 1 entries give (0,0), (0,1), (1,none), (1,0).
    if (p > 0) lines.push_back({p, std::nullopt});
    for (std::size_t e = 0; e < parts[p].Entries.size(); ++e) lines.push_back({p, e});
  }
  return lines;
}

}  // namespace orvelan
