// A Qt application object for a whole test program, on the offscreen platform unless
// QT_QPA_PLATFORM names another. Text goes through Qt's font engine and widgets need an
// application; each test program registers one environment with the application class it
// needs (QGuiApplication without widgets, QApplication with them).
//
// The preferences (QSettings: the planner's inputs, the last folder of the file dialogs, the
// file dialogs' own state) live in a folder of the test program's own, empty at its start and
// removed at its end: a test neither reads nor changes the user's ~/.config.
#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace orvelan::test {

// Points QSettings and QStandardPaths away from the user's own folders, for the life of the
// object. Made before the first QSettings object of the process.
class TPrivatePreferences {
 public:
  TPrivatePreferences() {
    QStandardPaths::setTestModeEnabled(true);
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(format, QSettings::UserScope, FDir.path());
  }
  QString Folder() const { return FDir.path(); }

 private:
  QTemporaryDir FDir;
};

template <class TApplication>
class TQtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    FPreferences = std::make_unique<TPrivatePreferences>();
    FApp = std::make_unique<TApplication>(FArgc, FArgv);
    // The title the program takes from its file name; error and About boxes show it.
    TApplication::setApplicationDisplayName(QStringLiteral("Orvelan"));
  }
  void TearDown() override {
    FApp.reset();
    FPreferences.reset();
  }

 private:
  int FArgc = 1;
  char FName[16] = "orvelan_test";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<TPrivatePreferences> FPreferences;
  std::unique_ptr<TApplication> FApp;
};

}  // namespace orvelan::test
