// The planner's table: one row per altitude, the columns of the altitude table (the command
// line's columns, with units in the headers), each number rounded as the window rounds it.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

#include "model/AltitudeTable.h"

namespace orvelan {

// A table of the planner that can be copied: the header line and the given rows (in table
// order), tab-separated, one line each, with the CSV column names as the header.
// A table of rounded texts: each cell, each column's header as files have it and its caption
// on screen, from which it answers the view and copies rows. The planner's two tables are
// this.
class TCopyableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  virtual QString HeaderText(int column) const = 0;
  virtual QString Caption(int column) const = 0;
  virtual QString CellText(int row, int column) const = 0;

  // The header line and the given rows (in table order), tab-separated, one line each, as
  // the planner copies them.
  QString RowsText(QList<int> rows) const;

  // Cells right-aligned; on screen the captions, in the tip the header of the files.
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

class TPlannerModel : public TCopyableModel {
 public:
  using TCopyableModel::TCopyableModel;

  // New rows for a request. The columns follow the request (the pixel and two-prism columns
  // come and go with its optional inputs).
  void SetRows(const TTableRequest& request, std::vector<TAltitudeRow> rows);

  const TTableRequest& Request() const { return FRequest; }
  const std::vector<TAltitudeRow>& Rows() const { return FRows; }
  const std::vector<TTableColumn>& Columns() const { return FColumns; }

  // The row of an altitude, if the table has one.
  std::optional<int> RowOfAltitude(int altitude) const;

  // The header of a column as files have it ("residual_gr_um [μm]") and as the window would
  // caption it ("補正後 dGR (μm)", shown on screen), and the rounded text of a cell.
  QString HeaderText(int column) const override;
  QString Caption(int column) const override;
  QString CellText(int row, int column) const override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;

 private:
  TTableRequest FRequest;
  std::vector<TTableColumn> FColumns = TableColumns(FRequest);
  std::vector<TAltitudeRow> FRows;
};

}  // namespace orvelan
