/*
 * Renders the tonight table for the planner: headers for files, captions on screen, rounded cell
 * text and dated copies. Columns run as two times (UTC, then the site's clock), the sky columns,
 * the altitude table's columns, and last the rotation column where the request has a pixel size.
 * Each method tests a column against these bounds in that order.
 */
#include "planner/NightModel.h"

#include <QDateTime>

#include <array>
#include <optional>

#include "model/FormatNumber.h"
#include "planner/PlannerText.h"

namespace orvelan {

// Marks every column changed, the rotation column included, so that the whole table redraws; the
// rows are not looked at.
std::vector<bool> TNightModel::ChangedColumns(const std::vector<TTableColumn>& columns,
                                              const std::vector<TNightTableRow>& /*rows*/) const {
  return std::vector<bool>(
      static_cast<std::size_t>(kTimeColumns + SkyColumns() + (Rotation() ? 1 : 0)) + columns.size(),
      true);
}

QString TNightModel::HeaderText(int column) const {
  if (column < kTimeColumns)
    return column == 0 ? QStringLiteral("time_utc") : QStringLiteral("time_local");
  if (column < LeadingColumns()) {
    const TNightSkyColumn& c = NightSkyColumns()[static_cast<std::size_t>(column - kTimeColumns)];
    return FileHeader(c.Name, c.Unit);
  }
  // The rotation column's index equals the base model's column count, one past the table's
  // columns, so it must be tested before TableColumn is reached.
  if (IsRotation(column)) return FileHeader(kRotationColumn.Name, kRotationColumn.Unit);
  const TTableColumn& c = TableColumn(column);
  return FileHeader(c.Name, c.Unit);
}

QString TNightModel::Caption(int column) const {
  static constexpr std::array<const char*, 6> kCaptions{
      QT_TRANSLATE_NOOP("TPlanner", "時刻 (UTC)"),
      QT_TRANSLATE_NOOP("TPlanner", "時刻"),
      QT_TRANSLATE_NOOP("TPlanner", "太陽高度 (°)"),
      QT_TRANSLATE_NOOP("TPlanner", "方位角 (°)"),
      QT_TRANSLATE_NOOP("TPlanner", "パララクティック角 (°)"),
      QT_TRANSLATE_NOOP("TPlanner", "視直径 ('')")};
  // The six captions cover the two time columns and the sky columns; at() throws if LeadingColumns
  // ever exceeds six.
  if (column < LeadingColumns()) return PlannerText(kCaptions.at(static_cast<std::size_t>(column)));
  if (IsRotation(column)) return PlannerText(QT_TRANSLATE_NOOP("TPlanner", "自転の許容時間 (s)"));
  // The altitude is a fraction of a degree here; its caption says so no differently.
  return ColumnCaption(TableColumn(column));
}

QString TNightModel::CopyText(int row, int column) const {
  // Only the two time columns copy differently from what the cell shows.
  if (column >= kTimeColumns) return CellText(row, column);
  const sky::TUtcSeconds utc = Rows().at(static_cast<std::size_t>(row)).Sky.Utc;
  return column == 0 ? QDateTime::fromSecsSinceEpoch(utc, QTimeZone::utc()).toString(Qt::ISODate)
                     : QDateTime::fromSecsSinceEpoch(utc, Request().Zone).toString(Qt::ISODate);
}

QString TNightModel::CellText(int row, int column) const {
  const TNightTableRow& r = Rows().at(static_cast<std::size_t>(row));
  if (column == 0)
    return QDateTime::fromSecsSinceEpoch(r.Sky.Utc, QTimeZone::utc())
        .toString(QStringLiteral("HH:mm"));
  if (column == 1) return NightClockTime(Request(), r.Sky.Utc);
  if (column < LeadingColumns()) {
    const TNightSkyColumn& c = NightSkyColumns()[static_cast<std::size_t>(column - kTimeColumns)];
    return QString::fromStdString(FormatNumber(c.Pattern, c.Value(r.Sky)));
  }
  if (IsRotation(column)) {
    TNightTableRequest request = Request();
    // With a plan, each row takes its own planet from FBodies; without one, the request's planet
    // holds for every row.
    if (!FBodies.empty()) request.Body = FBodies.at(static_cast<std::size_t>(row));
    const std::optional<double> limit = NightRotationLimit(request, r);
    // A row with no rotation limit shows an empty cell.
    return limit ? QString::fromStdString(FormatNumber(kRotationColumn.Pattern, *limit)) : QString();
  }
  const TTableColumn& c = TableColumn(column);
  // A night's altitude is a fraction of a degree, shown as the true altitude beside it is.
  const std::string_view pattern = c.Name == "altitude_deg" ? std::string_view("0.00") : c.Pattern;
  return QString::fromStdString(FormatNumber(pattern, c.Value(r.Row)));
}

}  // namespace orvelan
