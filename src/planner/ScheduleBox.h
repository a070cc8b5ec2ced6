// The schedule beside the planner's night chart: the plan in a few words, the schedule's lines
// (each re-adjustment on the site's clock, a change of planet in bold, the lines at the
// corrector's limit in red), or why there are none, and which way a positive turn goes on an
// equatorial mount. Its texts follow the language; what to list is the night page's.
#pragma once

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <vector>

#include "model/Schedule.h"
#include "night/NightPlan.h"
#include "night/NightTable.h"
#include "planner/PlannerText.h"

namespace orvelan {

class TScheduleBox {
 public:
  // The box, a child of `parent`, as wide as a long line of the schedule in `font` in the
  // language shown.
  TScheduleBox(QWidget* parent, const QFont& font, TRetranslations& texts);

  QWidget* Widget() const { return FBox; }
  QListWidget* List() const { return FList; }
  QLabel* PlanSummaryLabel() const { return FPlanSummary; }
  QLabel* TurnSense() const { return FTurnSense; }
  // "Next evening": shown where the start leaves nothing of an evening that has rows.
  QPushButton* NextEvening() const { return FNextEvening; }
  void ShowNextEvening(bool shown) { FNextEvening->setVisible(shown); }

  // The lines go: none, then what follows, in order.
  void Clear();
  // The schedules of a plan's parts, with a line at each change of planet, for a mount.
  void ListPlan(const std::vector<TPlanPart>& parts, TMount mount);
  // The lines of one night's schedule, for a mount.
  void ListNight(const TNightTableRequest& request, const std::vector<TNightTableRow>& rows,
                 const std::vector<TScheduleEntry>& entries, TMount mount);
  // A line in red: what stops the schedule (a plan that cannot be followed).
  void AddProblem(const QString& text);
  // A line that says why there is no schedule.
  void AddNote(const QString& text);

  // The plan in a few words above the lines, where it is `shown` and has some steps.
  void ShowPlanSummary(const TNightPlan& plan, bool shown);
  void ShowTurnSense(bool shown) { FTurnSense->setVisible(shown); }

 private:
  // The line for an entry: "22:30  レバー 73.1° に設定, +4.2° 回す" (DirectionWords), with the
  // corrector's limit on a line of its own.
  static QString EntryText(const TNightTableRequest& request,
                           const std::vector<TNightTableRow>& rows,
                           const std::vector<TScheduleEntry>& entries, std::size_t index,
                           TMount mount);
  void AddEntry(const TNightTableRequest& request, const std::vector<TNightTableRow>& rows,
                const std::vector<TScheduleEntry>& entries, std::size_t index, TMount mount);
  // A line at the end of the list, in red where `red`.
  QListWidgetItem* AddLine(const QString& text, bool red);

  QWidget* FBox = nullptr;
  QListWidget* FList = nullptr;
  QLabel* FPlanSummary = nullptr;  // the plan in a few words, above the schedule
  QLabel* FTurnSense = nullptr;    // which way a positive turn goes, on an equatorial mount
  QPushButton* FNextEvening = nullptr;
};

}  // namespace orvelan
