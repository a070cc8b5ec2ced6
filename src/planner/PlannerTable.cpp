#include "planner/PlannerTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace orvelan {

namespace {

// The widest text a column shows in practice: a sign and four digits before the point, and the
// decimals of its pattern ("-8888.888" for "0.000"); a clock time's pattern as it is.
QString WidestValue(std::string_view pattern) {
  if (pattern.find(':') != std::string_view::npos)  // a clock time: as it is
    return QString::fromLatin1(pattern.data(), static_cast<qsizetype>(pattern.size()));
  const std::size_t point = pattern.find('.');
  const qsizetype decimals =
      point == std::string_view::npos ? 0 : static_cast<qsizetype>(pattern.size() - point - 1);
  return decimals == 0 ? QStringLiteral("-8888")
                       : QStringLiteral("-8888.") + QString(decimals, u'8');
}

}  // namespace

TPlannerTable::TPlannerTable(QWidget* parent, TCopyableModel* model, const QString& objectName,
                             TRetranslations& texts, const char* accessibleName)
    : QTableView(parent), FModel(model) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(QFontMetrics(parent->font()).height() + 6);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Neither the chart nor the table can be dragged away: each keeps its minimum height, the table
  // its header and three rows.
  setMinimumHeight(horizontalHeader()->sizeHint().height() +
                   3 * verticalHeader()->defaultSectionSize() + 2 * frameWidth());
  setObjectName(objectName);
  setModel(model);
  texts.Set(this, &QWidget::setAccessibleName, accessibleName);
}

void TPlannerTable::SettleColumnWidths() {
  QHeaderView* header = horizontalHeader();
  const QFontMetrics metrics(font());
  const int padding = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
  for (int c = 0; c < FModel->columnCount(); ++c) {
    const QString widest = WidestValue(FModel->WidthPattern(c));
    header->resizeSection(
        c, std::max(header->sectionSizeHint(c), metrics.horizontalAdvance(widest) + padding));
  }
  FSettledColumns = FModel->columnCount();
}

void TPlannerTable::SettleNewColumns() {
  if (FModel->columnCount() != FSettledColumns) SettleColumnWidths();
}

void TPlannerTable::Retranslate() {
  if (FModel->columnCount() == 0 || FSettledColumns != FModel->columnCount()) return;
  emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
  SettleColumnWidths();
}

void TPlannerTable::CopySelectedRows() {
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows << index.row();
  QGuiApplication::clipboard()->setText(FModel->RowsText(rows));
}

void TPlannerTable::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    CopySelectedRows();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace orvelan
