#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The drawing and window benchmarks need Qt: one QApplication for the whole run, on the
  // offscreen platform unless QT_QPA_PLATFORM names another. Its creation is not timed.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto application = std::make_unique<QApplication>(argc, argv);
  // The planner remembers its inputs: the benchmarks keep theirs in a place of their own, away
  // from the user's preferences, set before anything reads them.
  const QTemporaryDir preferences;
  if (!preferences.isValid()) return 1;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
