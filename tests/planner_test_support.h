// The fixture of the planner's window tests: each test in a folder of its own, which holds its
// preferences (starting empty) and the settings log a closing main window writes, with the
// planner linked in rather than loaded from the program's module.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "planner/Planner.h"
#include "ui/Main.h"

namespace orvelan::testing_support {

// The planner shows a change on the next turn of the event loop: lets the loop turn.
inline void Settle() { QCoreApplication::processEvents(); }

class PlannerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    FConfig = std::make_unique<QTemporaryDir>();
    FOldDir = QDir::currentPath();
    QDir::setCurrent(FConfig->path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FConfig->path());
    SetPlannerFactory([](QWidget* parent) -> TPlannerWindow* { return new TPlanner(parent); });
  }
  void TearDown() override { QDir::setCurrent(FOldDir); }

  // Opens the planner from the Tools menu and returns it, once it shows the window's settings.
  static TPlanner& OpenPlanner(TForm1& form) {
    form.Planner1->trigger();
    Settle();
    EXPECT_NE(form.Planner(), nullptr);
    return static_cast<TPlanner&>(*form.Planner());
  }
  // As the user picks an item of a drop-down list.
  static void Pick(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
    Settle();
  }

  std::unique_ptr<QTemporaryDir> FConfig;
  QString FOldDir;
};

}  // namespace orvelan::testing_support
