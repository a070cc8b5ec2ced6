#include "planner/ScheduleBox.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QListWidgetItem>
#include <QVBoxLayout>

#include "framework/Text.h"
#include "model/Bodies.h"
#include "night/NightPart.h"
#include "planner/PlanDialog.h"
#include "ui/ScheduleWords.h"

namespace orvelan {

namespace {

const QColor kRed(255, 0, 0);

constexpr const char* kLeverSet = QT_TRANSLATE_NOOP("TPlanner", "%1  レバー %2° に設定");

// The line where the plan changes planet: "22:00  木星に切り替え", at the part's first row.
QString ChangeText(const TPlanPart& part) {
  return PlannerText(QT_TRANSLATE_NOOP("TPlanner", "%1  %2 に切り替え"))
      .arg(NightClockTime(part.Request, part.Rows.front().Sky.Utc),
           QCoreApplication::translate("TForm1", BodyFacts(part.Request.Body).Caption));
}

}  // namespace

TScheduleBox::TScheduleBox(QWidget* parent, const QFont& font, TRetranslations& texts) {
  FBox = new QWidget(parent);
  auto* caption = new QLabel(FBox);
  texts.Set(caption, &QLabel::setText, QT_TRANSLATE_NOOP("TPlanner", "再調整の予定"));
  FList = new QListWidget(FBox);
  FList->setObjectName(QStringLiteral("PlannerSchedule"));
  // A long line (why there is no schedule, a plan's problem) wraps within the box.
  FList->setWordWrap(true);
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FList->setResizeMode(QListView::Adjust);
  texts.Set(FList, &QWidget::setAccessibleName, QT_TRANSLATE_NOOP("TPlanner", "再調整の予定"));
  caption->setBuddy(FList);
  FNextEvening = new QPushButton(FBox);
  FNextEvening->setObjectName(QStringLiteral("PlannerNextEvening"));
  texts.Set(static_cast<QAbstractButton*>(FNextEvening), &QAbstractButton::setText,
            QT_TRANSLATE_NOOP("TPlanner", "次の夕方へ(&X)"));
  FNextEvening->setVisible(false);
  FPlanSummary = new QLabel(FBox);
  FPlanSummary->setObjectName(QStringLiteral("PlannerPlanSummary"));
  FPlanSummary->setWordWrap(true);
  FPlanSummary->setVisible(false);
  FTurnSense = new QLabel(FBox);
  FTurnSense->setWordWrap(true);
  texts.Set(FTurnSense, &QLabel::setText, [] { return TurnSenseWords(); });
  auto* layout = new QVBoxLayout(FBox);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(caption);
  layout->addWidget(FPlanSummary);
  layout->addWidget(FList, 1);
  layout->addWidget(FNextEvening);
  layout->addWidget(FTurnSense);
  texts.Run([box = FBox, font] {
    // As wide as a turn's line in the language shown; a longer line (the orientation of a
    // first setting, a note) wraps, so that the chart keeps the room its legend needs.
    const QString set =
        PlannerText(kLeverSet).arg(QStringLiteral("22:30"), QStringLiteral("73.1"));
    box->setFixedWidth(QFontMetrics(font).horizontalAdvance(
                           set + DirectionWords("+14.2", TMount::Equatorial)) +
                       40);
  });
}

void TScheduleBox::Clear() { FList->clear(); }

void TScheduleBox::ListPlan(const std::vector<TPlanPart>& parts, TMount mount) {
  for (const TPlanLine& line : PlanLines(parts)) {
    const TPlanPart& part = parts[line.Part];
    if (line.Entry) {
      AddEntry(part.Request, part.Rows, part.Entries, *line.Entry, mount);
      continue;
    }
    QListWidgetItem* item = AddLine(ChangeText(part), false);
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
  }
}

void TScheduleBox::ListNight(const TNightTableRequest& request,
                             const std::vector<TNightTableRow>& rows,
                             const std::vector<TScheduleEntry>& entries, TMount mount) {
  for (std::size_t i = 0; i < entries.size(); ++i) AddEntry(request, rows, entries, i, mount);
}

void TScheduleBox::AddProblem(const QString& text) { AddLine(text, true); }

void TScheduleBox::AddNote(const QString& text) { AddLine(text, false); }

void TScheduleBox::ShowPlanSummary(const TNightPlan& plan, bool shown) {
  FPlanSummary->setText(plan.Steps.empty()
                            ? QString()
                            : PlannerText(QT_TRANSLATE_NOOP("TPlanner", "計画: %1"))
                                  .arg(PlanSummary(plan)));
  FPlanSummary->setVisible(shown && !plan.Steps.empty());
}

void TScheduleBox::AddEntry(const TNightTableRequest& request,
                            const std::vector<TNightTableRow>& rows,
                            const std::vector<TScheduleEntry>& entries, std::size_t index,
                            TMount mount) {
  AddLine(EntryText(request, rows, entries, index, mount), entries[index].AtLimit);
}

QListWidgetItem* TScheduleBox::AddLine(const QString& text, bool red) {
  FList->addItem(text);
  QListWidgetItem* item = FList->item(FList->count() - 1);
  if (red) item->setForeground(kRed);
  return item;
}

QString TScheduleBox::EntryText(const TNightTableRequest& request,
                                const std::vector<TNightTableRow>& rows,
                                const std::vector<TScheduleEntry>& entries, std::size_t index,
                                TMount mount) {
  const TScheduleLine line = ScheduleLine(request, rows, entries, index);
  const char* set = line.Lever ? kLeverSet
                               : QT_TRANSLATE_NOOP("TPlanner", "%1  プリズム角度 %2° に設定");
  const char* keep = line.Lever ? QT_TRANSLATE_NOOP("TPlanner", "%1  レバー %2° のまま")
                                : QT_TRANSLATE_NOOP("TPlanner", "%1  プリズム角度 %2° のまま");
  QString text = PlannerText(line.Adjusted ? set : keep)
                     .arg(QString::fromStdString(line.Time), Text(line.SettingDeg));
  if (line.Adjusted) text += DirectionWords(line.TurnDeg, mount);
  if (line.AtLimit) {
    text += QLatin1Char('\n') + PlannerText(QT_TRANSLATE_NOOP("TPlanner", "      限界: %1 px 残る"))
                                    .arg(Text(line.WorstPx));
  } else if (line.LeftLimit) {
    text += QLatin1Char('\n') + PlannerText(QT_TRANSLATE_NOOP("TPlanner", "      限界を離れる"));
  }
  return text;
}

}  // namespace orvelan
