#include "ui/Preferences.h"

#include <QFileInfo>

#include "framework/Text.h"

namespace orvelan {

namespace {

QString PlannerKey(const TRealSetting& setting) {
  return QStringLiteral("Planner/") + Text(setting.Name);
}

const QString kSetupFolderKey = QStringLiteral("Files/SetupFolder");

}  // namespace

QSettings Preferences() { return QSettings(QStringLiteral("Orvelan"), QStringLiteral("orvelan")); }

TPlannerInputs RememberedPlannerInputs() {
  const QSettings store = Preferences();
  TPlannerInputs inputs;
  for (const TPlannerInput& p : kPlannerInputs) {
    bool number = false;
    const double value = store.value(PlannerKey(*p.Setting)).toDouble(&number);
    if (number && p.Setting->Accepts(value)) inputs.*p.Field = RoundedAsShown(*p.Setting, value);
  }
  return inputs;
}

void RememberPlannerInputs(const TPlannerInputs& inputs) {
  QSettings store = Preferences();
  for (const TPlannerInput& p : kPlannerInputs) {
    const std::optional<double>& value = inputs.*p.Field;
    store.setValue(PlannerKey(*p.Setting), value ? RoundedAsShown(*p.Setting, *value) : 0.0);
  }
}

QString RememberedSetupFolder() {
  const QString folder = Preferences().value(kSetupFolderKey).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberSetupFolder(const QString& folder) { Preferences().setValue(kSetupFolderKey, folder); }

}  // namespace orvelan
