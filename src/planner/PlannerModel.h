// The planner's tables as Qt models. TCopyableModel is what a table of rounded texts answers the
// view and copies; TRowsModel holds a request's rows and tells the view what changed; TPlannerModel
// is the table over the altitudes: one row per altitude, the columns of the altitude table (the
// command line's columns, with units in the headers), each number rounded as the window rounds it.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/AltitudeTable.h"

namespace orvelan {

// A table of rounded texts: each cell, each column's header as files have it and its caption on
// screen, from which it answers the view and copies rows.
class TCopyableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  virtual QString HeaderText(int column) const = 0;
  virtual QString Caption(int column) const = 0;
  virtual QString CellText(int row, int column) const = 0;
  // A cell as a copy gives it: as shown unless the model says otherwise.
  virtual QString CopyText(int row, int column) const { return CellText(row, column); }
  // The number pattern whose widest value sizes a column ("0.000": "-8888.888").
  virtual std::string_view WidthPattern(int column) const = 0;

  // The header line and the given rows (in table order), tab-separated, one line each, with the CSV
  // column names as the header, as the planner copies them.
  QString RowsText(QList<int> rows) const;

  // Cells right-aligned; on screen the captions, in the tip the header of the files.
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 protected:
  // A column's header as files have it: "name [unit]".
  static QString FileHeader(std::string_view name, std::string_view unit);
  // A column of the altitude table as the window captions it, in the current language.
  static QString ColumnCaption(const TTableColumn& column);
  static bool SameColumns(const std::vector<TTableColumn>& a, const std::vector<TTableColumn>& b);
  // Tells the view of the columns marked changed, each run of them as one range.
  void EmitChanged(const std::vector<bool>& changed);
};

// The rows of a request (TTableRequest, TNightTableRequest) with the altitude table's columns for
// it, after the columns that the table puts before them.
template <typename TRequest, typename TRow>
class TRowsModel : public TCopyableModel {
 public:
  TRowsModel(QObject* parent, std::vector<TTableColumn> columns)
      : TCopyableModel(parent), FColumns(std::move(columns)) {}

  const TRequest& Request() const { return FRequest; }
  const std::vector<TRow>& Rows() const { return FRows; }
  // The altitude table's columns.
  const std::vector<TTableColumn>& Columns() const { return FColumns; }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : LeadingColumns() + static_cast<int>(FColumns.size());
  }

 protected:
  // How many columns come before the altitude table's.
  virtual int LeadingColumns() const { return 0; }
  // Which columns (all of the table's) show other texts for `rows` than for the rows now, rows and
  // columns being of the same shape.
  virtual std::vector<bool> ChangedColumns(const std::vector<TTableColumn>& columns,
                                           const std::vector<TRow>& rows) const = 0;
  const TTableColumn& TableColumn(int column) const {
    return FColumns.at(static_cast<std::size_t>(column - LeadingColumns()));
  }

  // New rows: a table of another shape (another number of rows, other columns) is shown anew; of
  // the same shape, only the columns whose texts changed are.
  void Take(const TRequest& request, std::vector<TTableColumn> columns, std::vector<TRow> rows) {
    const bool sameShape = rows.size() == FRows.size() && SameColumns(columns, FColumns);
    if (!sameShape) beginResetModel();
    const std::vector<bool> changed =
        sameShape ? ChangedColumns(columns, rows) : std::vector<bool>();
    FRequest = request;
    FColumns = std::move(columns);
    FRows = std::move(rows);
    if (!sameShape) {
      endResetModel();
    } else if (!FRows.empty()) {
      EmitChanged(changed);
    }
  }

 private:
  TRequest FRequest;
  std::vector<TTableColumn> FColumns;
  std::vector<TRow> FRows;
};

class TPlannerModel : public TRowsModel<TTableRequest, TAltitudeRow> {
 public:
  explicit TPlannerModel(QObject* parent = nullptr)
      : TRowsModel(parent, TableColumns(TTableRequest{})) {}

  // New rows for a request. The columns follow the request (the pixel and two-prism columns come
  // and go with its optional inputs).
  void SetRows(const TTableRequest& request, std::vector<TAltitudeRow> rows) {
    Take(request, TableColumns(request), std::move(rows));
  }

  // The row of an altitude, if the table has one.
  std::optional<int> RowOfAltitude(int altitude) const;

  // The header of a column as files have it ("residual_gr_um [μm]") and as the window would caption
  // it ("補正後 dGR (μm)", shown on screen), and the rounded text of a cell.
  QString HeaderText(int column) const override;
  QString Caption(int column) const override;
  QString CellText(int row, int column) const override;
  std::string_view WidthPattern(int column) const override { return TableColumn(column).Pattern; }

 protected:
  std::vector<bool> ChangedColumns(const std::vector<TTableColumn>& columns,
                                   const std::vector<TAltitudeRow>& rows) const override;
};

}  // namespace orvelan
