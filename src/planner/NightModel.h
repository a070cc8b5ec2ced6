// The planner's table in the "tonight" mode: one row per instant of the night, the columns of
// orvelan-table's night (time_utc, time_local, the planet's place, then NightColumns: the altitude
// table's columns and whether each corrector is at its limit, and with a pixel size the rotation
// budget last), times as HH:MM and numbers rounded as the window rounds them.
#pragma once

#include <QString>

#include <string_view>
#include <vector>

#include "night/NightTable.h"
#include "planner/PlannerModel.h"

namespace orvelan {

class TNightModel : public TRowsModel<TNightTableRequest, TNightTableRow> {
 public:
  explicit TNightModel(QObject* parent = nullptr)
      : TRowsModel(parent, NightColumns(TNightTableRequest{}.Table)) {}

  // New rows for a request; the columns follow the request's optional inputs. `bodies`, one per
  // row, are the planets of a plan's rows (none: the request's planet for every row).
  void SetRows(const TNightTableRequest& request, std::vector<TNightTableRow> rows,
               std::vector<sky::TBody> bodies = {}) {
    FBodies = std::move(bodies);
    Take(request, NightColumns(request.Table), std::move(rows));
  }

  // The header as files have it ("sun_altitude_deg [°]"), the caption on screen, and the rounded
  // text of a cell (time_utc as HH:MM in UTC, time_local on the site's clock as NightClockTime
  // writes it).
  QString HeaderText(int column) const override;
  QString Caption(int column) const override;
  QString CellText(int row, int column) const override;
  // A copy's times carry their date, as the CSV file writes them (ISO 8601, the local one with
  // its UTC offset), so that rows pasted elsewhere still say which night they are.
  QString CopyText(int row, int column) const override;
  int columnCount(const QModelIndex& parent = {}) const override {
    return TRowsModel::columnCount(parent) + (!parent.isValid() && Rotation() ? 1 : 0);
  }
  // Every column as wide as a value with three decimals; the site's clock as wide as a time with
  // its offset.
  std::string_view WidthPattern(int column) const override {
    return column == 1 ? "00:00+00:00" : "0.000";
  }

 protected:
  int LeadingColumns() const override { return kTimeColumns + SkyColumns(); }
  // The rows of a night are shown anew whole.
  std::vector<bool> ChangedColumns(const std::vector<TTableColumn>& columns,
                                   const std::vector<TNightTableRow>& rows) const override;

 private:
  static constexpr int kTimeColumns = 2;
  // The rotation budget's column, after the table's, where the request has a pixel size.
  bool Rotation() const { return Request().Table.PixelSizeUm.has_value(); }
  bool IsRotation(int column) const {
    return Rotation() && column == TRowsModel::columnCount();
  }
  static int SkyColumns() { return static_cast<int>(NightSkyColumns().size()); }

  std::vector<sky::TBody> FBodies;
};

}  // namespace orvelan
