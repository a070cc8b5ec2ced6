// Setup files: the JSON document, the refusal of bad files with the window left as it was,
// a good file through the real dialogs, and saving that never leaves a broken file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/Main.h"
#include "files/SettingsLog.h"
#include "files/Setup.h"
#include "ui_test_support.h"

namespace fs = std::filesystem;
using namespace orvelan;
using namespace orvelan::testing_support;

namespace {

void WriteBytes(const QString& file, const std::string& bytes) {
  std::ofstream(file.toStdString(), std::ios::binary) << bytes;
}

// Settings away from the start values in every field.
TSettings SomeSettings() {
  TSettings s;
  s.Altitude = 25;
  s.Elevation = 1200;
  s.PlanetSize = 18;
  s.WavelengthR = 650;
  s.WavelengthG = 530;
  s.WavelengthB = 450;
  s.FocalLength = 4000;
  s.PrismAngle = -37;
  s.PrismPosition = 42;
  s.ImageShift = -3;
  s.Glass = TGlass::SF2;
  return s;
}

// The document of SomeSettings with one member replaced (an undefined value removes it).
std::string Edited(const char* member, const QJsonValue& value) {
  QJsonObject doc = QJsonDocument::fromJson(SetupJson(SomeSettings())).object();
  if (value.isUndefined())
    doc.remove(QLatin1String(member));
  else
    doc.insert(QLatin1String(member), value);
  return QJsonDocument(doc).toJson().toStdString();
}

// Accepts the next file dialog with `path` once it is open.
void AnswerNextFileDialog(const QString& path, bool* seen) {
  QTimer::singleShot(0, [path, seen] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    *seen = true;
    dialog->selectFile(path);
    static_cast<QDialog*>(dialog)->accept();  // as the dialog's Save or Open button does
  });
}

// --- The document ------------------------------------------------------------------------

TEST(SetupJson, EveryMemberOfTheFormatAndBack) {
  const QJsonObject doc = QJsonDocument::fromJson(SetupJson(SomeSettings())).object();
  EXPECT_EQ(doc.value("format").toString(), QStringLiteral("orvelan-setup"));
  EXPECT_EQ(doc.value("version").toInt(), 1);
  EXPECT_EQ(doc.value("Elevation").toInt(), 1200);
  EXPECT_EQ(doc.value("PrismAngle").toInt(), -37);
  EXPECT_EQ(doc.value("Glass").toString(), QStringLiteral("SF2"));
  EXPECT_EQ(doc.value("PrismType").toString(), QStringLiteral("Single"));
  EXPECT_EQ(doc.size(), 14);

  TSettings hybrid = SomeSettings();
  hybrid.PrismType = TPrismType::Hybrid;
  for (const TSettings& s : {TSettings{}, SomeSettings(), hybrid})
    EXPECT_EQ(ParseSetup(SetupJson(s)), s);
  // Every end of every range reads back.
  for (const TNumericSetting& n : kNumericSettings) {
    for (int16_t v : {n.Minimum, n.Maximum}) {
      TSettings s;
      s.*n.Field = v;
      EXPECT_EQ(ParseSetup(SetupJson(s)), s) << n.Name << " " << v;
    }
  }
}

// --- Bad files ---------------------------------------------------------------------------

struct TBadFile {
  const char* Name;
  std::string Bytes;
  std::vector<std::string> Says;  // parts the message must hold besides the file's path
  friend void PrintTo(const TBadFile& c, std::ostream* os) { *os << c.Name; }
};

std::vector<TBadFile> BadFiles() {
  std::string huge = SetupJson(SomeSettings()).toStdString();
  huge.insert(1, std::size_t(kSetupMaxBytes), ' ');  // still valid JSON, but too long
  return {
      {"Empty", "", {"空"}},
      {"OnlySpace", "  \n\t\n", {"空"}},
      {"NotJson", "Altitude = 45\n", {"JSON"}},
      {"CutShort", SetupJson(SomeSettings()).left(60).toStdString(), {"JSON"}},
      {"AnArray", "[45, 0, 30]", {"オブジェクト"}},
      {"AnotherFormat", Edited("format", "something-else"), {"\"format\"", "orvelan-setup"}},
      {"NoVersion", Edited("version", QJsonValue::Undefined), {"\"version\""}},
      {"NewerVersion", Edited("version", 2), {"バージョン 2", "バージョン 1"}},
      {"MissingField", Edited("FocalLength", QJsonValue::Undefined),
       {"\"FocalLength\"", "1000 から 30000 まで 100 刻み"}},
      {"StringForNumber", Edited("Altitude", "45"), {"\"Altitude\"", "\"45\"", "5 から 90 まで 1 刻み"}},
      {"NullForNumber", Edited("ImageShift", QJsonValue::Null), {"\"ImageShift\"", "-10 から 10"}},
      {"Fraction", Edited("PrismAngle", 2.5), {"\"PrismAngle\"", "2.5", "-100 から 100 まで 1 刻み"}},
      {"BelowRange", Edited("PlanetSize", 0), {"\"PlanetSize\"", "1 から 100 まで 1 刻み"}},
      {"AboveRange", Edited("Elevation", 10100), {"\"Elevation\"", "10100", "0 から 10000 まで 100 刻み"}},
      {"BeyondShort", Edited("FocalLength", 70000), {"\"FocalLength\"", "70000"}},
      {"OffStep", Edited("WavelengthG", 535), {"\"WavelengthG\"", "535", "10 刻み"}},
      {"OffStepElevation", Edited("Elevation", 150), {"\"Elevation\"", "100 刻み"}},
      {"UnknownGlass", Edited("Glass", "BK8"), {"\"Glass\"", "\"BK8\"", "\"BK7\"、\"SF2\""}},
      {"GlassAsNumber", Edited("Glass", 1), {"\"Glass\"", "\"BK7\"、\"SF2\""}},
      {"UnknownPrismType", Edited("PrismType", "Triple"), {"\"PrismType\"", "\"Single\"、\"Hybrid\""}},
      {"UnknownMember", Edited("Altitdue", 45), {"\"Altitdue\"", "Altitude"}},
      {"Huge", huge, {"大きすぎ", "65536"}},
  };
}

class BadSetup : public ::testing::TestWithParam<TBadFile> {};

TEST_P(BadSetup, IsRefusedNamingTheFieldAndTheWindowStaysAsItWas) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bad.json"));
  WriteBytes(path, GetParam().Bytes);
  TForm1 form;
  form.show();
  ClickArrow(form.UpDown1, TUDBtnType::btPrev, 3);  // away from the start values
  ClickArrow(form.UpDown8, TUDBtnType::btNext, 12);
  const TSettings settings = form.ReadSettings();
  const TReadouts readouts = ShownReadouts(form);
  const auto pictures = ShownPictures(form);
  const QString angleText = form.Edit5->text();

  TStepLog steps(form);
  TMessageLog messages;
  THandlerGuard::Run([&] { form.OpenSetup(path); });  // as the menu command runs it

  ASSERT_EQ(messages.Messages.size(), 1u);
  const std::string& message = messages.Messages[0];
  EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
  for (const std::string& part : GetParam().Says)
    EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' missing from: " << message;
  EXPECT_TRUE(steps.Steps.empty());
  EXPECT_EQ(form.ReadSettings(), settings);
  EXPECT_EQ(ShownReadouts(form), readouts);
  EXPECT_EQ(ShownPictures(form), pictures);
  EXPECT_EQ(form.Edit5->text(), angleText);
}

INSTANTIATE_TEST_SUITE_P(Files, BadSetup, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(BadSetup, AMissingFileAndADirectoryAreRefusedToo) {
  QTemporaryDir dir;
  TForm1 form;
  TMessageLog messages;
  TStepLog steps(form);
  for (const QString& path : {dir.filePath(QStringLiteral("none.json")), dir.path()})
    THandlerGuard::Run([&] { form.OpenSetup(path); });
  EXPECT_EQ(messages.Messages.size(), 2u);
  EXPECT_TRUE(steps.Steps.empty());
  EXPECT_EQ(form.ReadSettings(), TSettings{});
}

// --- Good files --------------------------------------------------------------------------

TEST(GoodSetup, SavedAndOpenedThroughTheMenusGivesTheSameWindow) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("saturn.json"));
  TForm1 first;
  first.show();
  ClickArrow(first.UpDown1, TUDBtnType::btPrev, 20);
  ClickArrow(first.UpDown2, TUDBtnType::btNext, 7);
  ClickArrow(first.UpDown3, TUDBtnType::btPrev, 9);
  ClickArrow(first.UpDown7, TUDBtnType::btPrev, 20);
  ClickArrow(first.UpDown8, TUDBtnType::btPrev, 25);
  ClickArrow(first.UpDown9, TUDBtnType::btPrev, 8);
  ClickArrow(first.UpDown10, TUDBtnType::btNext, 2);
  PickGlass(first.ComboBox1, TGlass::SF2);
  bool saveDialog = false;
  AnswerNextFileDialog(path, &saveDialog);
  first.SaveAs1->trigger();
  ASSERT_TRUE(saveDialog);
  ASSERT_EQ(ParseSetup(QByteArray::fromStdString(ReadBytes(path))), first.ReadSettings());

  TForm1 second;
  second.show();
  TStepLog steps(second);
  TMessageLog messages;
  bool openDialog = false;
  AnswerNextFileDialog(path, &openDialog);
  second.Open1->trigger();
  ASSERT_TRUE(openDialog);
  EXPECT_TRUE(messages.Messages.empty());
  EXPECT_EQ(steps.Steps, BothPasses());  // the atmosphere pass and the prism pass, once each
  EXPECT_EQ(second.ReadSettings(), first.ReadSettings());
  EXPECT_EQ(ShownReadouts(second), ShownReadouts(first));
  EXPECT_EQ(ShownPictures(second), ShownPictures(first));
  for (std::size_t i = 0; i < second.SettingRows().size(); ++i)
    EXPECT_EQ(second.SettingRows()[i].Edit->text(), first.SettingRows()[i].Edit->text()) << i;
  EXPECT_EQ(second.ComboBox1->currentText(), QStringLiteral("SF2"));
  // The log written at close is the usual one, of the opened settings.
  EXPECT_EQ(SettingsLogText(second.ReadSettings()), SettingsLogText(first.ReadSettings()));
}

TEST(GoodSetup, AHybridPrismDisablesTheGlassListAsItsButtonWould) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("hybrid.json"));
  WriteBytes(path, Edited("PrismType", "Hybrid"));
  TForm1 form;
  TMessageLog messages;
  form.OpenSetup(path);
  EXPECT_TRUE(form.RadioButton2->isChecked());
  EXPECT_FALSE(form.RadioButton1->isChecked());
  EXPECT_FALSE(form.ComboBox1->isEnabled());
  EXPECT_EQ(form.ReadSettings().PrismType, TPrismType::Hybrid);
  EXPECT_EQ(ShownReadouts(form), ModelReadouts(form.ReadSettings()));
  WriteBytes(path, Edited("PrismType", "Single"));
  form.OpenSetup(path);
  EXPECT_TRUE(form.ComboBox1->isEnabled());
  EXPECT_EQ(form.ReadSettings(), SomeSettings());
}

// --- Saving ------------------------------------------------------------------------------

TEST(SaveSetup, AFailedSaveSaysSoAndLeavesTheOldFileWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("kept.json"));
  const std::string old = SetupJson(TSettings{}).toStdString();
  WriteBytes(path, old);
  // A file size limit below the document's size makes the write fail part-way, as a full
  // disk would; the limit binds root as well. The child sends what SaveSetup threw through a
  // pipe, which the limit does not bind.
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{40, 40};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(71);
    try {
      SaveSetup(path, SomeSettings());
    } catch (const TSetupError& e) {
      const std::string message = e.what();
      const bool sent = write(channel[1], message.data(), message.size()) ==
                        static_cast<ssize_t>(message.size());
      _exit(sent ? 0 : 72);
    }
    _exit(1);
  }
  close(channel[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) message.append(buffer, std::size_t(n));
  close(channel[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "SaveSetup did not throw under the size limit";
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
  // No temporary file is left beside it.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path().toStdString()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, std::vector<std::string>{"kept.json"});
}

TEST(SaveSetup, SavingOntoADirectoryShowsTheReason) {
  QTemporaryDir dir;
  TForm1 form;
  TMessageLog messages;
  THandlerGuard::Run([&] { form.SaveSetupAs(dir.path()); });
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_NE(messages.Messages[0].find(dir.path().toStdString()), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir.path().toStdString()));
}

// --- Preferences -------------------------------------------------------------------------

TEST(Preferences, LiveInAFolderOfTheTestProgramsOwn) {
  const QString user = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
  const QString file = QSettings(QStringLiteral("Orvelan"), QStringLiteral("orvelan")).fileName();
  EXPECT_FALSE(file.startsWith(user + QLatin1Char('/'))) << file.toStdString();
}

}  // namespace
