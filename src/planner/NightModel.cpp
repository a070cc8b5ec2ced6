#include "planner/NightModel.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <array>

#include "framework/Text.h"
#include "model/FormatNumber.h"

namespace orvelan {

void TNightModel::SetRows(const TNightTableRequest& request, std::vector<TNightTableRow> rows) {
  std::vector<TTableColumn> columns = TableColumns(request.Table);
  const bool sameShape =
      rows.size() == FRows.size() &&
      std::equal(columns.begin(), columns.end(), FColumns.begin(), FColumns.end(),
                 [](const TTableColumn& a, const TTableColumn& b) { return a.Name == b.Name; });
  if (!sameShape) beginResetModel();
  FRequest = request;
  FColumns = std::move(columns);
  FRows = std::move(rows);
  if (!sameShape) {
    endResetModel();
  } else if (!FRows.empty()) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
  }
}

QString TNightModel::HeaderText(int column) const {
  if (column < kTimeColumns) return column == 0 ? QStringLiteral("time_utc") : QStringLiteral("time_local");
  std::string_view name, unit;
  if (column < kTimeColumns + SkyColumns()) {
    const TNightSkyColumn& c = NightSkyColumns()[static_cast<std::size_t>(column - kTimeColumns)];
    name = c.Name;
    unit = c.Unit;
  } else {
    const TTableColumn& c = FColumns.at(static_cast<std::size_t>(column - kTimeColumns - SkyColumns()));
    name = c.Name;
    unit = c.Unit;
  }
  QString text = Text(name);
  if (!unit.empty()) text += QStringLiteral(" [") + Text(unit) + QLatin1Char(']');
  return text;
}

QString TNightModel::Caption(int column) const {
  if (column < kTimeColumns + SkyColumns()) {
    const std::array<QString, 6> captions{tr("時刻 (UTC)"),       tr("時刻"),
                                          tr("太陽高度 (°)"),     tr("方位角 (°)"),
                                          tr("パララクティック角 (°)"), tr("視直径 ('')")};
    return captions.at(static_cast<std::size_t>(column));
  }
  // The altitude is a fraction of a degree here; its caption says so no differently.
  return Text(FColumns.at(static_cast<std::size_t>(column - kTimeColumns - SkyColumns())).Caption);
}

QString TNightModel::CellText(int row, int column) const {
  const TNightTableRow& r = FRows.at(static_cast<std::size_t>(row));
  if (column < kTimeColumns) {
    const QDateTime at = column == 0 ? QDateTime::fromSecsSinceEpoch(r.Sky.Utc, QTimeZone::utc())
                                     : QDateTime::fromSecsSinceEpoch(r.Sky.Utc, FRequest.Zone);
    return at.toString(QStringLiteral("HH:mm"));
  }
  if (column < kTimeColumns + SkyColumns()) {
    const TNightSkyColumn& c = NightSkyColumns()[static_cast<std::size_t>(column - kTimeColumns)];
    return QString::fromStdString(FormatNumber(c.Pattern, c.Value(r.Sky)));
  }
  const TTableColumn& c = FColumns.at(static_cast<std::size_t>(column - kTimeColumns - SkyColumns()));
  // A night's altitude is a fraction of a degree, shown as the true altitude beside it is.
  const std::string_view pattern = c.Name == "altitude_deg" ? std::string_view("0.00") : c.Pattern;
  return QString::fromStdString(FormatNumber(pattern, c.Value(r.Row)));
}

int TNightModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TNightModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kTimeColumns + SkyColumns() + static_cast<int>(FColumns.size());
}

}  // namespace orvelan
