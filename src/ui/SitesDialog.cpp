/*
 * Lets the user edit a working copy of the kept sites, FSites, which both the list and the fields
 * show. Choosing a row fills the fields through Show with FShowing raised, so the edit signals
 * that filling sets off are ignored. A user's edit goes back through FieldsEdited into the
 * selected entry, drops what marked it unusable, and redraws its row and the zone note. OfferZones
 * rebuilds the zone box with the zones that fit the site's longitude first. OK runs Problem over
 * the usable entries, and EditSites writes back to the store only after OK.
 */
#include "ui/SitesDialog.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QVBoxLayout>

#include <limits>
#include <optional>

#include "framework/MessageText.h"
#include "framework/Text.h"
#include "model/Settings.h"
#include "night/SiteClock.h"

namespace orvelan {

namespace {

// A number as the user typed it ("35.68", or with a comma as the decimal sign); NaN for any
// other text, which SiteProblem then refuses as out of range.
double ParsedNumber(const QString& text) {
  bool ok = false;
  // The C locale is tried first so that "35.68" reads the same everywhere. Only a text it refuses,
  // such as "35,68", falls back to the system locale, which accepts it where the comma is the
  // decimal sign.
  double value = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok) value = QLocale::system().toDouble(text.trimmed(), &ok);
  return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

QString Shown(double value, int decimals) {
  QString text = QString::number(value, 'f', decimals);
  if (text.contains(QLatin1Char('.'))) {  // 35.6800 -> 35.68, 139.0000 -> 139
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text;
}

// What an entry that cannot be used holds under `key`, as its text ("35,68" reads as a list).
QString StoredText(const TKeptSite& kept, const char* key) {
  const QVariant value = kept.Stored.value(QLatin1String(key));
  // A list is joined back with commas, so a stored "35,68" that came back as two parts shows as
  // typed.
  return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                   : value.toString();
}

QList<TKeptSite> Kept(const QList<TSavedSite>& sites) {
  QList<TKeptSite> kept;
  // A site that was read fine carries no stored texts and no problem, so it counts as usable.
  for (const TSavedSite& site : sites) kept << TKeptSite{site, {}, {}};
  return kept;
}

// A box's tip with the range of its setting: `text` (marked for translation) holds %1 and %2
// for the ends.
QString RangeTip(const char* text, const TRealSetting& setting) {
  return QCoreApplication::translate("TSitesDialog", text)
      .arg(setting.Minimum)
      .arg(setting.Maximum);
}

}  // namespace

TSitesDialog::TSitesDialog(const QList<TSavedSite>& sites, const QString& current,
                           QWidget* parent)
    : TSitesDialog(Kept(sites), current, parent) {}

TSitesDialog::TSitesDialog(const QList<TKeptSite>& sites, const QString& current,
                           QWidget* parent)
    : QDialog(parent), FSites(sites) {
  setWindowTitle(QCoreApplication::translate("TSitesDialog", "観測地"));
  MakeControls();
  LayOut();
  // Each row is added empty and then worded by ShowItem, the same path used after an edit.
  for (int i = 0; i < FSites.size(); ++i) {
    List->addItem(QString());
    ShowItem(i);
  }
  // When several usable entries share the name, the last one wins; with none, row 0 is kept.
  int row = 0;
  for (int i = 0; i < FSites.size(); ++i)
    if (FSites[i].Usable() && FSites[i].Site.Name == current) row = i;
  // An empty list has no current row, and Show then clears and disables the fields.
  List->setCurrentRow(FSites.isEmpty() ? -1 : row);
  Show(List->currentRow());  // once: the list's signals are connected after it
  Connect();
  resize(560, 260);
}

void TSitesDialog::MakeControls() {
  List = new QListWidget(this);
  List->setObjectName(QStringLiteral("SiteList"));
  AddButton = new QPushButton(QCoreApplication::translate("TSitesDialog", "追加(&A)"), this);
  RemoveButton = new QPushButton(QCoreApplication::translate("TSitesDialog", "削除(&R)"), this);
  NameEdit = new QLineEdit(this);
  NameEdit->setMaxLength(kSiteNameMaxChars);
  LatitudeEdit = new QLineEdit(this);
  LongitudeEdit = new QLineEdit(this);
  HeightEdit = new QLineEdit(this);
  ZoneBox = new QComboBox(this);
  // The box is editable so a zone can be typed, such as UTC+09:00. NoInsert keeps typed text out
  // of the list, so the list only ever holds the offered ids.
  ZoneBox->setEditable(true);
  ZoneBox->setInsertPolicy(QComboBox::NoInsert);
  ZoneNote = new QLabel(this);
  ZoneNote->setWordWrap(true);
  LatitudeEdit->setToolTip(
      RangeTip(QT_TRANSLATE_NOOP("TSitesDialog", "度、北が正 (%1 から %2)"), kSiteLatitude));
  LongitudeEdit->setToolTip(RangeTip(
      QT_TRANSLATE_NOOP("TSitesDialog", "度、東が正、西は負 (%1 から %2)"), kSiteLongitude));
  HeightEdit->setToolTip(
      RangeTip(QT_TRANSLATE_NOOP("TSitesDialog", "海抜 m (%1 から %2)"), kSiteHeight));
  ZoneBox->setToolTip(QCoreApplication::translate("TSitesDialog", "IANA のタイムゾーン (例: %1) か UTC+09:00").arg(Text(kExampleZone)));
  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
}

void TSitesDialog::LayOut() {
  auto* fields = new QFormLayout;
  fields->addRow(QCoreApplication::translate("TSitesDialog", "名前(&N):"), NameEdit);
  fields->addRow(QCoreApplication::translate("TSitesDialog", "緯度 (°):"), LatitudeEdit);
  fields->addRow(QCoreApplication::translate("TSitesDialog", "経度 (°):"), LongitudeEdit);
  fields->addRow(QCoreApplication::translate("TSitesDialog", "標高 (m):"), HeightEdit);
  fields->addRow(QCoreApplication::translate("TSitesDialog", "タイムゾーン:"), ZoneBox);
  fields->addRow(ZoneNote);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(AddButton);
  listButtons->addWidget(RemoveButton);
  listButtons->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(List);
  left->addLayout(listButtons);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(fields, 2);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(Buttons);
}

void TSitesDialog::Connect() {
  connect(List, &QListWidget::currentRowChanged, this, [this](int row) { Show(row); });
  for (QLineEdit* edit : {NameEdit, LatitudeEdit, LongitudeEdit, HeightEdit})
    connect(edit, &QLineEdit::textEdited, this, [this] { FieldsEdited(); });
  connect(ZoneBox, &QComboBox::currentTextChanged, this, [this] { FieldsEdited(); });
  // The zone list is reordered only when the user leaves the longitude field, not at every
  // keystroke.
  connect(LongitudeEdit, &QLineEdit::editingFinished, this, [this] { OfferZones(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddSite(); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveSite(); });
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString TSitesDialog::SelectedName() const {
  const int row = List->currentRow();
  // An unusable selected entry gives an empty name, so it never becomes the site in use.
  return row >= 0 && row < FSites.size() && FSites[row].Usable() ? FSites[row].Site.Name : QString();
}

// A name as the list shows it: elided to a row's width, whole in its tip; an entry that
// cannot be used says so, and why in its tip.
void TSitesDialog::ShowItem(int row) {
  const TKeptSite& kept = FSites[row];
  QListWidgetItem* item = List->item(row);
  // An unusable entry shows the name text it was stored with, since its Site holds no checked
  // name.
  const QString name = kept.Usable() ? kept.Site.Name : StoredText(kept, "Name");
  if (kept.Usable()) {
    item->setText(Quoted(name, kSiteNameShownChars));
    item->setToolTip(name);
    return;
  }
  item->setText(QCoreApplication::translate("TSitesDialog", "%1 (使えません)").arg(Quoted(name, kSiteNameShownChars)));
  item->setToolTip(Quoted(name) + QLatin1Char('\n') + kept.Problem);
}

void TSitesDialog::Show(int row) {
  const bool any = row >= 0 && row < FSites.size();
  // Raised for the whole fill, so the currentTextChanged that setCurrentText and OfferZones cause
  // does not write the half-filled fields back into the entry.
  FShowing = true;
  // A copy, or an empty entry when no row is selected, so the code below reads the same either
  // way.
  const TKeptSite kept = any ? FSites[row] : TKeptSite{};
  const TSavedSite& site = kept.Site;
  if (any && !kept.Usable()) {  // the entry's own texts, to be mended or removed
    NameEdit->setText(StoredText(kept, "Name"));
    LatitudeEdit->setText(StoredText(kept, "Latitude"));
    LongitudeEdit->setText(StoredText(kept, "Longitude"));
    HeightEdit->setText(StoredText(kept, "Height"));
    ZoneBox->setCurrentText(StoredText(kept, "TimeZone"));
  } else {
    NameEdit->setText(any ? site.Name : QString());
    LatitudeEdit->setText(any ? Shown(site.LatitudeDeg, kSiteLatitude.Decimals) : QString());
    LongitudeEdit->setText(any ? Shown(site.LongitudeDeg, kSiteLongitude.Decimals) : QString());
    HeightEdit->setText(any ? Shown(site.HeightM, kSiteHeight.Decimals) : QString());
    ZoneBox->setCurrentText(any ? QString::fromUtf8(site.ZoneId) : QString());
  }
  // Rebuilds the zone list for this row's longitude, keeping the zone text just set.
  OfferZones();
  for (QWidget* field : std::initializer_list<QWidget*>{NameEdit, LatitudeEdit, LongitudeEdit,
                                                        HeightEdit, ZoneBox, RemoveButton})
    field->setEnabled(any);
  FShowing = false;
}

void TSitesDialog::FieldsEdited() {
  const int row = List->currentRow();
  if (FShowing || row < 0 || row >= FSites.size()) return;
  // The typed texts replace the stored ones, so the entry is checked at OK like any other.
  FSites[row].Problem.clear();  // edited: a site like the others, checked at OK
  FSites[row].Stored.clear();
  TSavedSite& site = FSites[row].Site;
  site.Name = NameEdit->text().trimmed();
  // A text that is not a number becomes NaN and is refused later by SiteProblem.
  site.LatitudeDeg = ParsedNumber(LatitudeEdit->text());
  site.LongitudeDeg = ParsedNumber(LongitudeEdit->text());
  site.HeightM = ParsedNumber(HeightEdit->text());
  site.ZoneId = ZoneBox->currentText().trimmed().toUtf8();
  ShowItem(row);
  // The note follows the longitude as typed, even before the zone list is rebuilt.
  NoteZone(site.ZoneId, site.LongitudeDeg);
}

void TSitesDialog::NoteZone(const QByteArray& zoneId, std::optional<double> longitudeDeg) {
  const std::optional<QTimeZone> zone = KnownZone(zoneId);
  ZoneNote->setText(longitudeDeg && zone ? FarZoneNote(QDate::currentDate(), *zone, *longitudeDeg)
                                         : QString());
  // The note takes no room when there is nothing to say.
  ZoneNote->setVisible(!ZoneNote->text().isEmpty());
}

void TSitesDialog::OfferZones() {
  const int row = List->currentRow();
  const bool any = row >= 0 && row < FSites.size();
  // The typed text is saved before clear() empties the box. The blocker keeps clear and addItem
  // from reaching FieldsEdited.
  const QString current = ZoneBox->currentText();
  const QSignalBlocker quiet(ZoneBox);
  ZoneBox->clear();
  // Uses the entry's stored longitude, which FieldsEdited has already updated from the field. With
  // no row selected, the default longitude is used instead.
  const QList<QByteArray> near =
      ZonesForLongitude(any ? FSites[row].Site.LongitudeDeg : kSiteLongitude.Default, QDate::currentDate());
  for (const QByteArray& id : near) ZoneBox->addItem(QString::fromUtf8(id));
  // A separator parts the zones that fit from the rest, and the loop below skips ids already
  // offered.
  ZoneBox->insertSeparator(ZoneBox->count());
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
    if (!near.contains(id)) ZoneBox->addItem(QString::fromUtf8(id));
  // Puts the user's zone back after the rebuild, whether or not it appears in the list.
  ZoneBox->setCurrentText(current);
  NoteZone(current.trimmed().toUtf8(),
           any ? std::optional(FSites[row].Site.LongitudeDeg) : std::nullopt);
}

void TSitesDialog::AddSite() {
  // A new site starts at the defaults, in a zone that fits its longitude (this computer's where
  // it does), under a name not yet used.
  QString name;
  // Counting starts past the number of entries and climbs until no entry has the name. With two
  // sites, "観測地 3" is tried first, then "観測地 4" if that is taken.
  for (int n = static_cast<int>(FSites.size()) + 1;; ++n) {
    name = QCoreApplication::translate("TSitesDialog", "観測地 %1").arg(n);
    bool used = false;
    for (const TKeptSite& s : FSites) used = used || s.Site.Name == name;
    if (!used) break;
  }
  FSites << TKeptSite{{name, kSiteLatitude.Default, kSiteLongitude.Default, kSiteHeight.Default,
                       ZonesForLongitude(kSiteLongitude.Default, QDate::currentDate()).front()},
                      {},
                      {}};
  // The row is worded before it becomes current, so the Show that the row change triggers finds a
  // complete item.
  List->addItem(QString());
  ShowItem(static_cast<int>(FSites.size()) - 1);
  List->setCurrentRow(static_cast<int>(FSites.size()) - 1);
  NameEdit->setFocus();
  // The whole name is selected so that typing replaces it.
  NameEdit->selectAll();
}

void TSitesDialog::RemoveSite() {
  const int row = List->currentRow();
  if (row < 0 || row >= FSites.size()) return;
  FSites.removeAt(row);
  delete List->takeItem(row);  // selects a neighbour, which Show fills in
  // Called again so the fields match whichever row is now current, or are cleared and disabled
  // once the list is empty.
  Show(List->currentRow());
}

QString TSitesDialog::Problem(int* row) const {
  for (int i = 0; i < FSites.size(); ++i) {
    if (!FSites[i].Usable()) continue;  // kept as it is
    *row = i;
    const TSavedSite& site = FSites[i].Site;
    QString problem = SiteProblem(site);
    if (!problem.isEmpty()) return problem;
    // A name is compared only with earlier usable entries, so the later duplicate is reported. For
    // entries A, B, A, row 2 is selected.
    for (int j = 0; j < i; ++j)
      if (FSites[j].Usable() && FSites[j].Site.Name == site.Name)
        return QCoreApplication::translate("TSitesDialog", "観測地の名前「%1」が重なっています。").arg(Quoted(site.Name));
  }
  return {};
}

void TSitesDialog::accept() {
  int row = -1;
  const QString problem = Problem(&row);
  if (problem.isEmpty()) {
    // Only a clean check closes the dialog; otherwise it stays open with every edit intact.
    QDialog::accept();
    return;
  }
  // The refused entry is selected and its fields shown before the message, so the user sees what
  // to change.
  List->setCurrentRow(row);
  QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                  QCoreApplication::translate("TSitesDialog", "観測地「%1」を保存できません: %2").arg(Quoted(FSites[row].Site.Name), problem),
                  QMessageBox::Ok, this);
  FitMessageText(box);
  box.exec();
}

bool EditSites(QSettings& store, QWidget* parent) {
  // Unusable entries are loaded too, so saving writes them back as they were unless they were
  // edited or removed.
  TSitesDialog dialog(LoadKeptSites(store), LastSiteName(store), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  SaveKeptSites(store, dialog.Sites());
  SetLastSiteName(store, dialog.SelectedName());
  return true;
}

}  // namespace orvelan
