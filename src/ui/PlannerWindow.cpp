/*
 * Makes the planner window through one replaceable factory, a function-local static kept for the
 * whole run. Unless SetPlannerFactory set one, the first request installs a factory that loads the
 * planner module found beside the program and calls its entry point. Every request goes through
 * that same factory.
 */
#include "ui/PlannerWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <stdexcept>

#include "framework/Text.h"

namespace orvelan {

namespace {

TPlannerFactory& Factory() {
  static TPlannerFactory factory;
  return factory;
}

[[noreturn]] void CannotLoad(const QString& file, const QString& reason) {
  throw std::runtime_error(
      QCoreApplication::translate("TForm1", "プランナーを読み込めません (%1): %2")
          .arg(Quoted(file), reason)
          .toStdString());
}

}  // namespace

TPlannerFactory PlannerFromModule(const QString& file) {
  return [file](QWidget* parent) {
    using TEntry = TPlannerWindow* (*)(QWidget*);
    QLibrary module(file);  // stays loaded for the rest of the run
    if (!module.load()) CannotLoad(file, module.errorString());
    const auto entry = reinterpret_cast<TEntry>(module.resolve(kPlannerEntryPoint));
    // A missing entry point is reported through the loader's errorString as well, so both failures
    // reach the user with the loader's reason.
    if (entry == nullptr) CannotLoad(file, module.errorString());
    return entry(parent);
  };
}

QString InstalledPlannerModule() {
  const QDir programDir(QCoreApplication::applicationDirPath());
  const QString installed = programDir.filePath(QStringLiteral(ORVELAN_PLANNER_MODULE_DIR "/" ORVELAN_PLANNER_MODULE_FILE));
  // The installed module is named by its canonical path, with links resolved. Without an installed
  // copy, the path next to the program is returned unchecked, and load reports it if absent.
  if (QFileInfo::exists(installed)) return QFileInfo(installed).canonicalFilePath();
  return programDir.filePath(QStringLiteral(ORVELAN_PLANNER_MODULE_FILE));
}

void SetPlannerFactory(TPlannerFactory factory) { Factory() = std::move(factory); }

TPlannerWindow* CreatePlannerWindow(QWidget* parent) {
  // The default is filled in only when no factory was set, and is then kept for every later call.
  if (!Factory()) Factory() = PlannerFromModule(InstalledPlannerModule());
  return Factory()(parent);
}

}  // namespace orvelan
