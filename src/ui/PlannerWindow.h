// What the main window knows of the planner: a window that follows its settings. The planner
// itself lives in a module of its own (Planner.h, built as orvelan-planner.so), loaded the
// first time it is opened, so that the program does not load Qt Charts at every start.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "files/Setup.h"
#include "model/Settings.h"
#include "ui/SharedSetup.h"

namespace orvelan {

class TPlannerWindow : public QWidget {
 public:
  using QWidget::QWidget;
  // Shows the main window's settings (a snapshot after its passes).
  virtual void Follow(const TSettings& settings) = 0;
  // The planner's own inputs, as it holds them now (none where it shows none).
  virtual TPlannerInputs Inputs() const = 0;
  // Takes the inputs of a setup: shows them, remembers them as the last used
  // (RememberPlannerInputs), as a change by the user does, and recomputes.
  virtual void SetInputs(const TPlannerInputs& inputs) = 0;

  // Joins the setup the windows share: from now on the planner shows what the other windows
  // change (SetupChanged) and tells them what it changes (TellSetupChanged).
  void Share(TSharedSetup* setup);

 protected:
  // Another window changed `part` of the shared setup: shows it again from its home.
  virtual void SetupChanged(TSetupPart part) = 0;
  // The planner changed `part` (already in its home).
  void TellSetupChanged(TSetupPart part) const;

 private:
  QPointer<TSharedSetup> FShared;
};

// Makes the planner window, a child window of `parent`.
using TPlannerFactory = std::function<TPlannerWindow*(QWidget* parent)>;

// The entry point of the module: extern "C" TPlannerWindow* OrvelanCreatePlanner(QWidget*).
inline constexpr const char* kPlannerEntryPoint = "OrvelanCreatePlanner";

// A factory that loads the module `file` on its first use and makes the window through its
// entry point. Throws std::runtime_error with the loader's reason when the module cannot be
// loaded or has no entry point.
TPlannerFactory PlannerFromModule(const QString& file);

// The module beside the program: in the library folder of an installation, or next to the
// program in the build tree.
QString InstalledPlannerModule();

// The factory Tools > Planner uses: PlannerFromModule(InstalledPlannerModule()) unless one
// was set (tests and benchmarks link the planner and set it).
void SetPlannerFactory(TPlannerFactory factory);
TPlannerWindow* CreatePlannerWindow(QWidget* parent);

}  // namespace orvelan
