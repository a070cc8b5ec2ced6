// The planner's table in the "tonight" mode: one row per instant of the night, the columns of
// orvelan-table's night (time_utc, time_local, the planet's place, then the altitude table's
// columns), times as HH:MM and numbers rounded as the window rounds them.
#pragma once

#include <QList>
#include <QString>

#include <vector>

#include "night/NightTable.h"
#include "planner/PlannerModel.h"

namespace orvelan {

class TNightModel : public TCopyableModel {
  Q_OBJECT

 public:
  using TCopyableModel::TCopyableModel;

  // New rows for a request; the columns follow the request's optional inputs.
  void SetRows(const TNightTableRequest& request, std::vector<TNightTableRow> rows);

  const TNightTableRequest& Request() const { return FRequest; }
  const std::vector<TNightTableRow>& Rows() const { return FRows; }

  // The header as files have it ("sun_altitude_deg [°]"), the caption on screen, and the
  // rounded text of a cell (times as HH:MM, time_utc in UTC, time_local on the site's clock).
  QString HeaderText(int column) const override;
  QString Caption(int column) const override;
  QString CellText(int row, int column) const override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;

 private:
  static constexpr int kTimeColumns = 2;
  int SkyColumns() const { return static_cast<int>(NightSkyColumns().size()); }

  TNightTableRequest FRequest;
  std::vector<TTableColumn> FColumns = TableColumns(FRequest.Table);
  std::vector<TNightTableRow> FRows;
};

}  // namespace orvelan
