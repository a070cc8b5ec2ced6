// The sites dialog (Tools > 観測地): the observing sites the user keeps, each with a name, a
// latitude, a longitude, a height and a time zone, and which of them is in use.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QString>

#include <optional>

#include "files/Sites.h"

namespace orvelan {

class TSitesDialog : public QDialog {
 public:
  // Shows `sites` with the one named `current` selected (the first when none has that name).
  // An entry that cannot be used is shown as such, its reason in its tip and its own texts in
  // the fields; it is kept as it is unless it is edited (then it is a site like the others)
  // or removed.
  TSitesDialog(const QList<TKeptSite>& sites, const QString& current, QWidget* parent = nullptr);
  TSitesDialog(const QList<TSavedSite>& sites, const QString& current, QWidget* parent = nullptr);

  // The entries as edited, in the list's order, and the name of the selected one (empty when
  // the list is empty or the selected one cannot be used).
  const QList<TKeptSite>& Sites() const { return FSites; }
  QString SelectedName() const;

  // OK: every usable site must pass SiteProblem and their names must differ; the first that
  // does not is selected and a message box says why, and the dialog stays open with nothing
  // lost.
  void accept() override;

  // The controls, for the keyboard's order and for tests.
  QListWidget* List = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QLineEdit* NameEdit = nullptr;
  QLineEdit* LatitudeEdit = nullptr;
  QLineEdit* LongitudeEdit = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QComboBox* ZoneBox = nullptr;  // editable; the zones that fit the longitude first
  QLabel* ZoneNote = nullptr;    // says a zone far from the Sun at the site (FarZoneNote)
  QDialogButtonBox* Buttons = nullptr;

 private:
  // The steps of building the dialog: its controls, their layout, and what each does.
  void MakeControls();
  void LayOut();
  void Connect();
  void Show(int row);      // the fields from FSites[row] (none: empty and disabled)
  void FieldsEdited();     // the fields into the selected site
  void OfferZones();       // the zone box's list for the longitude shown, and the note
  // The note under the zone box: FarZoneNote of `zoneId` at the longitude, when both are known.
  void NoteZone(const QByteArray& zoneId, std::optional<double> longitudeDeg);
  void AddSite();
  void RemoveSite();
  QString Problem(int* row) const;  // the first refusal and its row, or empty

  void ShowItem(int row);  // the list's row for FSites[row]

  QList<TKeptSite> FSites;
  bool FShowing = false;  // the fields are being filled by program
};

// Opens the dialog on the sites kept in `store`, those that cannot be used included; OK keeps
// the entries (SaveKeptSites) and makes the selected one the last used (SetLastSiteName).
// Cancel changes nothing. True after OK.
bool EditSites(QSettings& store, QWidget* parent);

}  // namespace orvelan
