/*
 * Edits a night plan as table rows, each holding a planet combo box and two time cells, and reads
 * them back with Plan() in row order. The Add and Remove buttons change rows directly. accept()
 * sorts the rows by start, shows them again, and checks them with PlanProblem and, when there is a
 * night, with PlanParts. A failed check selects the row at fault, writes the reason in red and
 * keeps the dialog open. PlanSummary renders the steps as one line, and TTimeCell makes the first
 * click into a time cell select its hour.
 */
#include "planner/PlanDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "framework/HandlerGuard.h"
#include "model/Bodies.h"
#include "planner/PlannerText.h"

namespace orvelan {

namespace {

// Column indices; kColumns counts them and gives the table its width.
enum TColumn { kPlanet, kFrom, kUntil, kColumns };

QString PlanetCaption(sky::TBody body) {
  return QCoreApplication::translate("TForm1", BodyFacts(body).Caption);
}

// Minutes since the night's noon: the order of a night's clock times, evening before morning.
int NightMinutes(QTime time) { return (time.hour() * 60 + time.minute() + 12 * 60) % (24 * 60); }

// A time cell that takes digits at the first click, as a spreadsheet's cell does: the click
// that brings it the focus selects the hour, and "2130" typed then gives 21:30 (the digits run
// on into the minutes). A click in a cell that has the focus places the cursor, as in any box.
class TTimeCell : public QTimeEdit {
 public:
  // The filter goes on the inner line edit because that widget, not the QTimeEdit, receives the
  // mouse release.
  explicit TTimeCell(QTime time) : QTimeEdit(time) {
    setDisplayFormat(QStringLiteral("HH:mm"));
    lineEdit()->installEventFilter(this);
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QTimeEdit::focusInEvent(event);
    // Only a focus gained by the mouse arms the hour selection; focus from Tab or from code leaves
    // the cursor as Qt places it.
    FFocusedByClick = event->reason() == Qt::MouseFocusReason;
  }
  void focusOutEvent(QFocusEvent* event) override {
    FFocusedByClick = false;
    QTimeEdit::focusOutEvent(event);
  }
  // The click's press has placed the cursor; its release selects the hour.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The base filter runs first, so the press and release act as usual; the selection below then
    // overrides the cursor the press placed.
    const bool handled = QTimeEdit::eventFilter(watched, event);
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && FFocusedByClick) {
      // Disarmed at once, so only the first release after gaining focus selects the hour; later
      // clicks place the cursor.
      FFocusedByClick = false;
      setSelectedSection(QDateTimeEdit::HourSection);
    }
    return handled;
  }

 private:
  bool FFocusedByClick = false;
};

}  // namespace

// A plan with no steps joins nothing and gives an empty string.
QString PlanSummary(const TNightPlan& plan) {
  QStringList steps;
  for (const TPlanStep& step : plan.Steps) {
    steps << QStringLiteral("%1 %2–%3")
                 .arg(PlanetCaption(step.Body), step.From.toString(QStringLiteral("HH:mm")),
                      step.Until.toString(QStringLiteral("HH:mm")));
  }
  return steps.join(QStringLiteral(", "));
}

TPlanDialog::TPlanDialog(const TNightPlan& plan, std::optional<TNightTableRequest> night,
                         int planet, QWidget* parent)
    : QDialog(parent), FNight(std::move(night)), FPlanet(planet) {
  setObjectName(QStringLiteral("PlanDialog"));
  setWindowTitle(PlannerText(QT_TRANSLATE_NOOP("TPlanner", "今夜の計画 - Orvelan")));
  Table = new QTableWidget(0, kColumns, this);
  Table->setHorizontalHeaderLabels({PlannerText(QT_TRANSLATE_NOOP("TPlanner", "惑星")),
                                    PlannerText(QT_TRANSLATE_NOOP("TPlanner", "始め")),
                                    PlannerText(QT_TRANSLATE_NOOP("TPlanner", "終わり"))});
  Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);
  Table->setAccessibleName(PlannerText(QT_TRANSLATE_NOOP("TPlanner", "今夜の計画")));
  AddButton = new QPushButton(PlannerText(QT_TRANSLATE_NOOP("TPlanner", "追加(&A)")), this);
  RemoveButton = new QPushButton(PlannerText(QT_TRANSLATE_NOOP("TPlanner", "削除(&D)")), this);
  auto* hint = new QLabel(
      PlannerText(QT_TRANSLATE_NOOP(
          "TPlanner",
          "惑星ごとに観測する時間 (観測地の時計) を入れます。夜は夕方から朝まで: 22:00 から "
          "04:00 は真夜中をまたぎます。行がなければ、今までどおり選んだ惑星の一晩です。")),
      this);
  hint->setWordWrap(true);
  Problem = new QLabel(this);
  Problem->setObjectName(QStringLiteral("PlanProblem"));
  Problem->setStyleSheet(QStringLiteral("color: #b00000"));
  Problem->setWordWrap(true);
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton);
  buttons->addWidget(RemoveButton);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hint);
  layout->addWidget(Table, 1);
  layout->addLayout(buttons);
  layout->addWidget(Problem);
  layout->addWidget(Buttons);
  resize(480, 320);

  connect(AddButton, &QPushButton::clicked, this, Guarded([this] {
            // After the last line: from its end, two hours.
            const TNightPlan shown = Plan();
            // With no rows the new line starts at 20:00; otherwise it starts at the last row's
            // end. addSecs wraps past midnight, so 23:00 gives 23:00–01:00.
            const QTime from = shown.Steps.empty() ? QTime(20, 0) : shown.Steps.back().Until;
            AddLine({kPlanetChoices.at(static_cast<std::size_t>(FPlanet)), from,
                     from.addSecs(2 * 3600)});
            // Selecting the new row lets Remove act on it straight away.
            Table->selectRow(Table->rowCount() - 1);
          }));
  connect(RemoveButton, &QPushButton::clicked, this, Guarded([this] {
            // currentRow is -1 when no row is current, and then nothing is removed.
            const int row = Table->currentRow();
            if (row >= 0) Table->removeRow(row);
          }));
  connect(Buttons, &QDialogButtonBox::accepted, this, &TPlanDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ShowPlan(plan);
}

void TPlanDialog::AddLine(const TPlanStep& step) {
  const int row = Table->rowCount();
  Table->insertRow(row);
  // Created without a parent; setCellWidget gives the table ownership of it and of both time
  // cells.
  auto* planet = new QComboBox;
  for (const sky::TBody body : kPlanetChoices) planet->addItem(PlanetCaption(body));
  const auto* it = std::find(kPlanetChoices.begin(), kPlanetChoices.end(), step.Body);
  planet->setCurrentIndex(static_cast<int>(it - kPlanetChoices.begin()));
  Table->setCellWidget(row, kPlanet, planet);
  Table->setCellWidget(row, kFrom, new TTimeCell(step.From));
  Table->setCellWidget(row, kUntil, new TTimeCell(step.Until));
}

void TPlanDialog::ShowPlan(const TNightPlan& plan) {
  // Clearing the rows drops their cell widgets before the plan's lines are added again.
  Table->setRowCount(0);
  for (const TPlanStep& step : plan.Steps) AddLine(step);
}

TNightPlan TPlanDialog::Plan() const {
  TNightPlan plan;
  for (int row = 0; row < Table->rowCount(); ++row) {
    // The casts rely on AddLine having put a combo box and two time cells in every row.
    const auto* planet = static_cast<QComboBox*>(Table->cellWidget(row, kPlanet));
    plan.Steps.push_back(
        {kPlanetChoices.at(static_cast<std::size_t>(planet->currentIndex())),
         static_cast<QTimeEdit*>(Table->cellWidget(row, kFrom))->time(),
         static_cast<QTimeEdit*>(Table->cellWidget(row, kUntil))->time()});
  }
  return plan;
}

void TPlanDialog::accept() {
  TNightPlan plan = Plan();
  // NightMinutes maps 17:00 to 300, 22:00 to 600 and 04:00 to 960, so evening lines come before
  // morning ones; stable_sort keeps equal starts in their table order.
  std::stable_sort(plan.Steps.begin(), plan.Steps.end(),
                   [](const TPlanStep& a, const TPlanStep& b) {
                     return NightMinutes(a.From) < NightMinutes(b.From);
                   });
  // Showing the sorted plan makes the table rows match the step indices that a problem reports.
  ShowPlan(plan);
  // Without a night, only the clock times are checked.
  std::optional<TPlanProblem> problem = FNight ? PlanProblem(*FNight, plan) : PlanProblem(plan);
  if (!problem && FNight) {
    try {
      // Called only for what it throws: a step that keeps none of its planet's rows becomes the
      // problem, and the parts themselves are discarded.
      PlanParts(*FNight, plan);
    } catch (const TPlanError& e) {
      problem = e.Problem;
    }
  }
  if (problem) {
    Table->selectRow(static_cast<int>(problem->Step));
    Problem->setText(PlanProblemText(*problem, plan));
    return;
  }
  // Reached only when both checks pass.
  QDialog::accept();
}

}  // namespace orvelan
