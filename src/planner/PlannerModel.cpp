#include "planner/PlannerModel.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <string>

#include "framework/Text.h"
#include "model/FormatNumber.h"

namespace orvelan {

QString TCopyableModel::FileHeader(std::string_view name, std::string_view unit) {
  return Text(TextHeader(name, unit));
}

QString TCopyableModel::ColumnCaption(const TTableColumn& column) {
  // The column's caption is the window's Japanese (a literal, so the view ends in a null).
  return QCoreApplication::translate("TTableColumn", column.Caption.data());
}

bool TCopyableModel::SameColumns(const std::vector<TTableColumn>& a,
                                 const std::vector<TTableColumn>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const TTableColumn& x, const TTableColumn& y) { return x.Name == y.Name; });
}

void TCopyableModel::EmitChanged(const std::vector<bool>& changed) {
  for (std::size_t first = 0; first < changed.size(); ++first) {
    if (!changed[first]) continue;
    std::size_t last = first;
    while (last + 1 < changed.size() && changed[last + 1]) ++last;
    emit dataChanged(index(0, static_cast<int>(first)),
                     index(rowCount() - 1, static_cast<int>(last)), {Qt::DisplayRole});
    first = last;
  }
}

QString TCopyableModel::RowsText(QList<int> rows) const {
  std::sort(rows.begin(), rows.end());
  QStringList cells;
  for (int c = 0; c < columnCount(); ++c) cells << HeaderText(c);
  QString text = cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (int r : rows) {
    cells.clear();
    for (int c = 0; c < columnCount(); ++c) cells << CopyText(r, c);
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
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

std::vector<bool> TPlannerModel::ChangedColumns(const std::vector<TTableColumn>& columns,
                                                const std::vector<TAltitudeRow>& rows) const {
  // A click on the wedge changes its residuals, not the atmosphere's columns.
  std::vector<bool> changed(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    for (std::size_t r = 0; r < rows.size() && !changed[c]; ++r)
      changed[c] = columns[c].Value(rows[r]) != Columns()[c].Value(Rows()[r]);
  }
  return changed;
}

std::optional<int> TPlannerModel::RowOfAltitude(int altitude) const {
  const auto it = std::find_if(Rows().begin(), Rows().end(), [altitude](const TAltitudeRow& r) {
    return r.Altitude == altitude;
  });
  if (it == Rows().end()) return std::nullopt;
  return static_cast<int>(it - Rows().begin());
}

QString TPlannerModel::HeaderText(int column) const {
  const TTableColumn& c = TableColumn(column);
  return FileHeader(c.Name, c.Unit);
}

QString TPlannerModel::Caption(int column) const { return ColumnCaption(TableColumn(column)); }

QString TPlannerModel::CellText(int row, int column) const {
  const TTableColumn& c = TableColumn(column);
  return QString::fromStdString(
      FormatNumber(c.Pattern, c.Value(Rows().at(static_cast<std::size_t>(row)))));
}

}  // namespace orvelan
