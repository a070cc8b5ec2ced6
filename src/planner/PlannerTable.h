// A table of the planner: whole rows selected, nothing edited, each column wide enough for its
// caption and its values. Ctrl+C copies the selected rows with the header, tab-separated.
#pragma once

#include <QTableView>

#include "planner/PlannerModel.h"
#include "planner/PlannerText.h"

namespace orvelan {

class TPlannerTable : public QTableView {
 public:
  // The table of `model`, with the row height of `parent`'s font, named `objectName` and, for a
  // screen reader, `accessibleName` (a planner text).
  TPlannerTable(QWidget* parent, TCopyableModel* model, const QString& objectName,
                TRetranslations& texts, const char* accessibleName);

  void CopySelectedRows();

  // The widths follow the columns, not the values: measured once for the header and for the widest
  // value of each column (TCopyableModel::WidthPattern), they stay while the values change, and the
  // table does not measure its cells on every update.
  void SettleColumnWidths();
  // Settles the widths when the columns are others than they were settled for.
  void SettleNewColumns();
  // The captions in the current language, and the widths for them, once the widths are settled (a
  // table that has not had them takes both as it first lays out).
  void Retranslate();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TCopyableModel* FModel;
  int FSettledColumns = 0;  // the number of columns the widths were settled for
};

}  // namespace orvelan
