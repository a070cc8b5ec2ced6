/*
 * Reads and writes the program's remembered choices through QSettings: planner inputs and mode,
 * plan, bands, night plan and times, sky and sites, night vision, panel sound, the setup folder
 * and the recent setups. Each call opens its own store through Preferences. That store is in
 * memory only when a configuration path exists but is not a regular file. Readers check what they
 * find, note unusable text on standard error and fall back to a default. Writers store rounded
 * numbers or names from the same tables, so that the readers find the same text.
 */
#include "ui/Preferences.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <utility>

#include "files/StoredValues.h"
#include "framework/NightVision.h"
#include "framework/Text.h"

namespace orvelan {

namespace {

// For example, a setting named "Focal" is stored under "Planner/Focal".
QString PlannerKey(const TRealSetting& setting) {
  return QStringLiteral("Planner/") + Text(setting.Name);
}

const QString kPlannerModeKey = QStringLiteral("Planner/Mode");
const QString kMountKey = QStringLiteral("Planner/Mount");
const QString kNightPlanKey = QStringLiteral("Planner/NightPlan");
const QString kNightStartKey = QStringLiteral("Planner/Start");
const QString kEveningKey = QStringLiteral("Planner/Evening");
const QString kSetupFolderKey = QStringLiteral("Files/SetupFolder");
const QString kNightVisionKey = QStringLiteral("View/NightVision");
const QString kNightBrightnessKey = QStringLiteral("View/NightBrightness");
const QString kPanelSoundKey = QStringLiteral("Panel/Sound");
const QString kFiltersKey = QStringLiteral("Planner/Filters");
const QString kCameraKey = QStringLiteral("Planner/Camera");
const QString kRecentSetupsKey = QStringLiteral("Files/RecentSetups");

// Notes on standard error that `key` holds `text`, which is no `what`, and what is taken instead.
void NoteUnread(const QString& key, const char* what, const QString& taken, const QString& text) {
  NotePreference(QStringLiteral("%1 is no %2, %3 is taken: %4")
                     .arg(key, QLatin1String(what), taken, Quoted(text)));
}

// removeDuplicates keeps the first occurrence, so a path just prepended survives, and the list is
// cut to at most kRecentSetupsKept entries.
void StoreRecentSetups(QStringList paths) {
  paths.removeDuplicates();
  Preferences().setValue(kRecentSetupsKey, paths.mid(0, kRecentSetupsKept));
}

}  // namespace

// Both candidate file names in every configuration location are checked. If any exists but is not
// a regular file (a folder, FIFO or device), this call returns a memory-only store; the note about
// it is printed once per run.
QSettings Preferences() {
  // The files QSettings would read (the user's, then the system's), looked at without opening
  // them: opening a FIFO would wait for a writer, a device might never end.
  QStringList files;
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
    files << folder + QStringLiteral("/Orvelan/orvelan.conf") << folder + QStringLiteral("/Orvelan.conf");
  for (const QString& file : files) {
    const QFileInfo info(file);
    if (info.exists() && !info.isFile()) {
      static bool noted = false;
      if (!std::exchange(noted, true))
        NotePreference(QStringLiteral("'%1' is not a regular file; it is left alone and nothing is remembered")
                           .arg(Quoted(file)));
      return QSettings(QString(), QSettings::IniFormat);  // in memory only: nothing read or written
    }
  }
  return QSettings(QStringLiteral("Orvelan"), QStringLiteral("orvelan"));
}

// Fills each field only from a stored number that StoredNumber accepts and that is not zero,
// rounded as the setting is shown. The mode is Tonight only for an exact match of its name; any
// other text keeps the default mode.
TPlannerInputs RememberedPlannerInputs() {
  const QSettings store = Preferences();
  TPlannerInputs inputs;
  for (const TPlannerInput& p : kPlannerInputs) {
    const QString key = PlannerKey(*p.Setting);
    bool number = false;
    if (store.value(key).toDouble(&number) == 0 && number) continue;  // 0: none, as written
    if (const std::optional<double> value = StoredNumber(store, key, *p.Setting))
      inputs.*p.Field = RoundedAsShown(*p.Setting, *value);
  }
  if (store.value(kPlannerModeKey).toString() == Text(kPlannerModeNames[1]))
    inputs.Mode = TPlannerMode::Tonight;
  return inputs;
}

void RememberPlannerInputs(const TPlannerInputs& inputs) {
  QSettings store = Preferences();
  for (const TPlannerInput& p : kPlannerInputs) {
    const std::optional<double>& value = inputs.*p.Field;
    // An empty field is written as 0.0, which RememberedPlannerInputs reads back as none.
    store.setValue(PlannerKey(*p.Setting), value ? RoundedAsShown(*p.Setting, *value) : 0.0);
  }
  RememberPlannerMode(inputs.Mode);
}

void RememberPlannerMode(TPlannerMode mode) {
  Preferences().setValue(kPlannerModeKey, Text(kPlannerModeNames.at(static_cast<std::size_t>(mode))));
}

// Combines the last planet and site name with the remembered mount and tolerance.
TNightChoices RememberedNightChoices() {
  QSettings store = Preferences();
  TNightChoices choices;
  choices.Planet = LastPlanet(store);
  choices.SiteName = LastSiteName(store);
  const TSetupPlan plan = RememberedPlan();
  choices.Mount = plan.Mount;
  choices.TolerancePx = plan.TolerancePx;
  return choices;
}

void RememberNightChoices(const TNightChoices& choices) {
  QSettings store = Preferences();
  SetLastPlanet(store, choices.Planet);
  // An empty site name leaves the last stored site name as it is.
  if (!choices.SiteName.isEmpty()) SetLastSiteName(store, choices.SiteName);
  RememberPlan({choices.Mount, choices.TolerancePx});
}

TSetupPlan RememberedPlan() {
  const QSettings store = Preferences();
  TSetupPlan plan;
  // Only the exact name of the equatorial mount selects it; any other text, or none, keeps the
  // default mount of TSetupPlan.
  if (store.value(kMountKey).toString() == Text(kMountNames[static_cast<std::size_t>(TMount::Equatorial)]))
    plan.Mount = TMount::Equatorial;
  // A missing tolerance, or one StoredNumber rejects, gives the setting's default.
  plan.TolerancePx = StoredNumber(store, PlannerKey(kScheduleTolerance), kScheduleTolerance)
                        .value_or(kScheduleTolerance.Default);
  return plan;
}

void RememberPlan(const TSetupPlan& plan) {
  QSettings store = Preferences();
  store.setValue(kMountKey, Text(kMountNames.at(static_cast<std::size_t>(plan.Mount))));
  store.setValue(PlannerKey(kScheduleTolerance), plan.TolerancePx);
}

TSetupBands RememberedBands() {
  const QSettings store = Preferences();
  // Held to the rule of a setup file: a name of 100,000 characters would stretch the planner.
  const auto name = [&](const QString& key, bool three) -> std::optional<QString> {
    // Surrounding spaces are trimmed, and a blank value gives none without a note.
    const QString value = store.value(key).toString().trimmed();
    if (value.isEmpty()) return std::nullopt;
    if (BandNamesFit(value, three)) return value;
    NotePreference(QStringLiteral("%1 = '%2' is no name of %3 (at most %4 characters, no control "
                                  "characters); none is taken")
                       .arg(key, Quoted(value), three ? QStringLiteral("filters") : QStringLiteral("a camera"))
                       .arg(kBandNameMaxChars));
    return std::nullopt;
  };
  return {name(kFiltersKey, true), name(kCameraKey, false)};
}

void RememberBands(const TSetupBands& bands) {
  QSettings store = Preferences();
  // None is stored as empty text, which RememberedBands turns back into none.
  store.setValue(kFiltersKey, bands.Filters.value_or(QString()));
  store.setValue(kCameraKey, bands.Camera.value_or(QString()));
}

TNightPlan RememberedNightPlan() {
  const QString text = Preferences().value(kNightPlanKey).toString();
  // Text that ParsedPlan does not accept is noted and gives an empty plan.
  if (const std::optional<TNightPlan> plan = ParsedPlan(text)) return *plan;
  NoteUnread(kNightPlanKey, "night plan", QStringLiteral("none"), text);
  return {};
}

void RememberNightPlan(const TNightPlan& plan) {
  Preferences().setValue(kNightPlanKey, QString::fromStdString(PlanText(plan)));
}

std::optional<QTime> RememberedNightStart() {
  const QString text = Preferences().value(kNightStartKey).toString();
  // A blank value means the whole night, without a note.
  if (text.trimmed().isEmpty()) return std::nullopt;
  if (const std::optional<QTime> start = ParsedClockTime(text)) return start;
  NoteUnread(kNightStartKey, "time", QStringLiteral("the whole night"), text);
  return std::nullopt;
}

void RememberNightStart(std::optional<QTime> start) {
  // Stored in 24-hour form, e.g. 21:05; no start is stored as empty text.
  Preferences().setValue(kNightStartKey,
                         start ? start->toString(QStringLiteral("HH:mm")) : QString());
}

std::optional<QDate> RememberedEvening() {
  const QString text = Preferences().value(kEveningKey).toString();
  if (text.trimmed().isEmpty()) return std::nullopt;
  // Only the ISO form year-month-day is accepted.
  const QDate evening = QDate::fromString(text.trimmed(), Qt::ISODate);
  if (evening.isValid()) return evening;
  NoteUnread(kEveningKey, "date", QStringLiteral("the site's evening"), text);
  return std::nullopt;
}

void RememberEvening(QDate evening) {
  Preferences().setValue(kEveningKey, evening.toString(Qt::ISODate));
}

QDate FollowedEvening(QDate siteEvening, const std::optional<QDate>& chosen) {
  // A chosen evening counts only when it is later than the site's; an earlier or equal one, or
  // none, gives the site's evening.
  return chosen && *chosen > siteEvening ? *chosen : siteEvening;
}

TSetupSky RememberedSky() {
  QSettings store = Preferences();
  return {LastPlanet(store), LastSite(store)};
}

void RememberSky(const TSetupSky& sky) {
  QSettings store = Preferences();
  SetLastPlanet(store, sky.Planet);
  // The planet is always stored; the kept sites and the last site name change only when the setup
  // holds a site.
  if (!sky.Site) return;
  // The entries that cannot be used stay as they are: only a usable site of the same name is
  // replaced.
  QList<TKeptSite> sites = LoadKeptSites(store);
  const auto same = std::find_if(sites.begin(), sites.end(), [&](const TKeptSite& s) {
    return s.Usable() && s.Site.Name == sky.Site->Name;
  });
  if (same != sites.end())
    same->Site = *sky.Site;
  else
    sites << TKeptSite{*sky.Site, {}, {}};
  SaveKeptSites(store, sites);
  // Set after the sites are saved, so the last site name names a stored site.
  SetLastSiteName(store, sky.Site->Name);
}

bool RememberedNightVision() {
  // Only the text "true" turns it on; anything else, or nothing stored, gives off.
  return Preferences().value(kNightVisionKey).toString() == QLatin1String("true");
}

void RememberNightVision(bool on) { Preferences().setValue(kNightVisionKey, on); }

std::size_t RememberedNightBrightness() {
  const QString text = Preferences().value(kNightBrightnessKey).toString();
  // The stored text must equal a level's key. Unknown non-empty text is noted, and it, like
  // nothing stored, gives kDefaultNightBrightness.
  for (std::size_t level = 0; level < kNightBrightnessLevels.size(); ++level)
    if (text == Text(kNightBrightnessLevels[level].Key)) return level;
  if (!text.isEmpty())
    NoteUnread(kNightBrightnessKey, "brightness",
               Text(kNightBrightnessLevels[kDefaultNightBrightness].Key), text);
  return kDefaultNightBrightness;
}

void RememberNightBrightness(std::size_t level) {
  Preferences().setValue(kNightBrightnessKey, Text(kNightBrightnessLevels.at(level).Key));
}

bool RememberedPanelSound() {
  // Sound is on unless "false" is stored, so a missing key means on.
  return Preferences().value(kPanelSoundKey).toString() != QLatin1String("false");
}

void RememberPanelSound(bool on) { Preferences().setValue(kPanelSoundKey, on); }

QString RememberedSetupFolder() {
  const QString folder = Preferences().value(kSetupFolderKey).toString();
  // A folder that no longer exists gives an empty string, and the file dialogs then start in their
  // own default.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberSetupFolder(const QString& folder) { Preferences().setValue(kSetupFolderKey, folder); }

QStringList RememberedRecentSetups() {
  // The stored list is cleaned on every read: empty entries removed, duplicates dropped and the
  // list cut to kRecentSetupsKept.
  QStringList paths = Preferences().value(kRecentSetupsKey).toStringList();
  paths.removeAll(QString());
  paths.removeDuplicates();
  return paths.mid(0, kRecentSetupsKept);
}

void RememberRecentSetup(const QString& path) {
  // Stored as an absolute path, so one file reached through different relative paths fills a
  // single entry, which moves to the front.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList paths = RememberedRecentSetups();
  paths.removeAll(absolute);
  paths.prepend(absolute);
  StoreRecentSetups(paths);
}

void ForgetRecentSetup(const QString& path) {
  QStringList paths = RememberedRecentSetups();
  // Removes only the exact text given; OpenRecentSetup passes the stored entry itself.
  paths.removeAll(path);
  StoreRecentSetups(paths);
}

void ForgetRecentSetups() { StoreRecentSetups({}); }

}  // namespace orvelan
