// The night plan's dialog (計画... in the planner's tonight inputs): the planets of the night, one
// per line, each with the time it starts and the time it ends on the site's clock.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTableWidget>

#include <optional>

#include "night/NightPlan.h"

namespace orvelan {

// The plan in a few words: "土星 17:00–20:00, 木星 22:00–04:00"; empty for no plan.
QString PlanSummary(const TNightPlan& plan);

class TPlanDialog : public QDialog {
 public:
  // Shows `plan` for the night of `night` (none without a site: then only the clock is checked);
  // a line added takes the planet of index `planet` (kPlanetChoices).
  TPlanDialog(const TNightPlan& plan, std::optional<TNightTableRequest> night, int planet,
              QWidget* parent = nullptr);

  // The plan as its lines show it.
  TNightPlan Plan() const;

  // OK: the lines go in the order of their start times and must pass PlanProblem, and, with a
  // night, each must keep some of its planet's rows (PlanParts); otherwise the line at fault is
  // selected, the red line under the table says why, and the dialog stays open.
  void accept() override;

  QTableWidget* Table = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QLabel* Problem = nullptr;
  QDialogButtonBox* Buttons = nullptr;

 private:
  void AddLine(const TPlanStep& step);
  void ShowPlan(const TNightPlan& plan);

  std::optional<TNightTableRequest> FNight;
  int FPlanet = 0;
};

}  // namespace orvelan
