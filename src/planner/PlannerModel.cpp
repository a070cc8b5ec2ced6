#include "planner/PlannerModel.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <string>
#include <string_view>

#include "model/FormatNumber.h"
#include "framework/Text.h"

namespace orvelan {

void TPlannerModel::SetRows(const TTableRequest& request, std::vector<TAltitudeRow> rows) {
  std::vector<TTableColumn> columns = TableColumns(request);
  const bool sameShape =
      rows.size() == FRows.size() &&
      std::equal(columns.begin(), columns.end(), FColumns.begin(), FColumns.end(),
                 [](const TTableColumn& a, const TTableColumn& b) { return a.Name == b.Name; });
  if (!sameShape) {
    beginResetModel();
    FRequest = request;
    FColumns = std::move(columns);
    FRows = std::move(rows);
    endResetModel();
    return;
  }
  // Only the columns whose values changed are shown anew (a click on the wedge changes its
  // residuals, not the atmosphere's columns), each run of them as one range.
  std::vector<bool> changed(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    for (std::size_t r = 0; r < rows.size() && !changed[c]; ++r)
      changed[c] = columns[c].Value(rows[r]) != FColumns[c].Value(FRows[r]);
  }
  FRequest = request;
  FColumns = std::move(columns);
  FRows = std::move(rows);
  if (FRows.empty()) return;
  for (std::size_t first = 0; first < changed.size(); ++first) {
    if (!changed[first]) continue;
    std::size_t last = first;
    while (last + 1 < changed.size() && changed[last + 1]) ++last;
    emit dataChanged(index(0, static_cast<int>(first)),
                     index(rowCount() - 1, static_cast<int>(last)), {Qt::DisplayRole});
    first = last;
  }
}

std::optional<int> TPlannerModel::RowOfAltitude(int altitude) const {
  const auto it = std::find_if(FRows.begin(), FRows.end(),
                               [altitude](const TAltitudeRow& r) { return r.Altitude == altitude; });
  if (it == FRows.end()) return std::nullopt;
  return static_cast<int>(it - FRows.begin());
}

QString TPlannerModel::HeaderText(int column) const {
  const TTableColumn& c = FColumns.at(static_cast<std::size_t>(column));
  QString text = Text(c.Name);
  if (!c.Unit.empty()) text += QStringLiteral(" [") + Text(c.Unit) + QLatin1Char(']');
  return text;
}

QString TPlannerModel::Caption(int column) const {
  // The model's caption is the window's Japanese (a literal, so the view ends in a null).
  return QCoreApplication::translate("TTableColumn",
                                     FColumns.at(static_cast<std::size_t>(column)).Caption.data());
}

QString TPlannerModel::CellText(int row, int column) const {
  const TTableColumn& c = FColumns.at(static_cast<std::size_t>(column));
  return QString::fromStdString(FormatNumber(c.Pattern, c.Value(FRows.at(static_cast<std::size_t>(row)))));
}

QString TCopyableModel::RowsText(QList<int> rows) const {
  std::sort(rows.begin(), rows.end());
  QStringList cells;
  for (int c = 0; c < columnCount(); ++c) cells << HeaderText(c);
  QString text = cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (int r : rows) {
    cells.clear();
    for (int c = 0; c < columnCount(); ++c) cells << CellText(r, c);
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

int TPlannerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TPlannerModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TCopyableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
      return {};
  }
}

QVariant TCopyableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const bool shown = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
  if (!shown && role != Qt::ToolTipRole) return {};
  if (orientation == Qt::Vertical) return shown ? QVariant(section + 1) : QVariant();
  if (section < 0 || section >= columnCount()) return {};
  // On screen the window's captions; the tip and a copy give the column of the CSV files.
  return shown ? Caption(section) : HeaderText(section);
}

}  // namespace orvelan
