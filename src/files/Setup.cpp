#include "files/Setup.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "files/AtomicFile.h"
#include "framework/Text.h"

namespace orvelan {

namespace {

constexpr std::string_view kFormatName = "orvelan-setup";


[[noreturn]] void Refuse(const QString& message) { throw TSetupError(message.toStdString()); }

// The value as the file wrote it, for a message.
QString Shown(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return QLatin1Char('"') + Elided(value.toString()) + QLatin1Char('"');
    case QJsonValue::Double:
      return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
      return QStringLiteral("null");
    default:
      return value.isArray() ? QCoreApplication::translate("Setup", "配列") : QCoreApplication::translate("Setup", "オブジェクト");
  }
}

QString Allowed(const TNumericSetting& s) {
  return QCoreApplication::translate("Setup", "%1 から %2 まで %3 刻みの整数を指定してください。")
      .arg(s.Minimum)
      .arg(s.Maximum)
      .arg(s.Step);
}

QString Allowed(const TRealSetting& r) {
  return QCoreApplication::translate("Setup", "%1 から %2 までの%3 (%4) か、なしを表す null を指定してください。")
      .arg(r.Minimum)
      .arg(r.Maximum)
      .arg(r.Decimals == 0 ? QCoreApplication::translate("Setup", "整数") : QCoreApplication::translate("Setup", "数"), Text(r.Unit));
}

template <std::size_t N>
QString Allowed(const std::array<std::string_view, N>& names) {
  QStringList quoted;
  for (std::string_view n : names) quoted << QLatin1Char('"') + Text(n) + QLatin1Char('"');
  return quoted.join(QCoreApplication::translate("Setup", "、")) + QCoreApplication::translate("Setup", " のどれかを指定してください。");
}

QString FieldIntro(std::string_view field) {
  return QCoreApplication::translate("Setup", "項目 \"%1\"").arg(Text(field));
}

int16_t ReadNumber(const QJsonObject& doc, const TNumericSetting& s) {
  const QJsonValue value = doc.value(Text(s.Name));
  if (value.isUndefined()) Refuse(FieldIntro(s.Name) + QCoreApplication::translate("Setup", " がありません。") + Allowed(s));
  const double number = value.toDouble();
  if (!value.isDouble() || std::trunc(number) != number)
    Refuse(FieldIntro(s.Name) + QCoreApplication::translate("Setup", " の値 %1 は整数ではありません。").arg(Shown(value)) +
           Allowed(s));
  if (number < s.Minimum || number > s.Maximum)
    Refuse(FieldIntro(s.Name) + QCoreApplication::translate("Setup", " の値 %1 は範囲外です。").arg(Shown(value)) +
           Allowed(s));
  const auto whole = static_cast<int16_t>(number);
  if (!s.Accepts(whole))
    Refuse(FieldIntro(s.Name) +
           QCoreApplication::translate("Setup", " の値 %1 は %2 刻みではありません。").arg(whole).arg(s.Step) + Allowed(s));
  return whole;
}

// A planner input: null is none; a number must lie in the setting's range (and be whole for a
// setting of no decimals), and is taken rounded as its box shows it.
std::optional<double> ReadReal(const QJsonObject& doc, const TRealSetting& r) {
  const QJsonValue value = doc.value(Text(r.Name));
  if (value.isUndefined()) Refuse(FieldIntro(r.Name) + QCoreApplication::translate("Setup", " がありません。") + Allowed(r));
  if (value.isNull()) return std::nullopt;
  const double number = value.toDouble();
  if (!value.isDouble())
    Refuse(FieldIntro(r.Name) + QCoreApplication::translate("Setup", " の値 %1 は数ではありません。").arg(Shown(value)) +
           Allowed(r));
  if (!r.Accepts(number))
    Refuse(FieldIntro(r.Name) + QCoreApplication::translate("Setup", " の値 %1 は範囲外です。").arg(Shown(value)) +
           Allowed(r));
  if (r.Decimals == 0 && std::trunc(number) != number)
    Refuse(FieldIntro(r.Name) + QCoreApplication::translate("Setup", " の値 %1 は整数ではありません。").arg(Shown(value)) +
           Allowed(r));
  return RoundedAsShown(r, number);
}

// The index of the name a text member holds among `names`.
template <std::size_t N>
std::size_t ReadChoice(const QJsonObject& doc, std::string_view field,
                       const std::array<std::string_view, N>& names) {
  const QJsonValue value = doc.value(Text(field));
  if (value.isUndefined())
    Refuse(FieldIntro(field) + QCoreApplication::translate("Setup", " がありません。") + Allowed(names));
  for (std::size_t i = 0; i < N; ++i)
    if (value.isString() && value.toString() == Text(names[i])) return i;
  Refuse(FieldIntro(field) + QCoreApplication::translate("Setup", " の値 %1 は使えません。").arg(Shown(value)) +
         Allowed(names));
}

// Checks the format and returns the version.
int CheckHeader(const QJsonObject& doc) {
  const QJsonValue format = doc.value(QStringLiteral("format"));
  if (!format.isString() || format.toString() != Text(kFormatName))
    Refuse(QCoreApplication::translate("Setup", "Orvelan の設定ファイルではありません (項目 \"format\" が \"%1\" ではありません)。")
               .arg(Text(kFormatName)));
  const QJsonValue version = doc.value(QStringLiteral("version"));
  const double v = version.toDouble();
  if (!version.isDouble() || std::trunc(v) != v || v < 1)
    Refuse(FieldIntro("version") + QCoreApplication::translate("Setup", " の値 %1 は使えません。1 以上の整数です。")
                                       .arg(version.isUndefined() ? QCoreApplication::translate("Setup", "(なし)")
                                                                  : Shown(version)));
  if (v > kSetupFormatVersion)
    Refuse(QCoreApplication::translate("Setup", "形式のバージョン %1 はこのプログラムより新しいため読めません。"
                                                "読めるのはバージョン %2 までです。")
               .arg(Shown(version))
               .arg(kSetupFormatVersion));
  return static_cast<int>(v);
}

// Refuses a member that a file of `version` does not have.
void CheckMembers(const QJsonObject& doc, int version) {
  QStringList known{QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("Glass"),
                    QStringLiteral("PrismType")};
  for (const TNumericSetting& s : kNumericSettings) known << Text(s.Name);
  if (version >= 2)
    for (const TPlannerInput& p : kPlannerInputs) known << Text(p.Setting->Name);
  for (const QString& key : doc.keys())
    if (!known.contains(key))
      Refuse(QCoreApplication::translate("Setup", "項目 \"%1\" は知らない項目です。使える項目: %2")
                 .arg(Elided(key), known.join(QStringLiteral(", "))));
}

}  // namespace

double RoundedAsShown(const TRealSetting& setting, double value) {
  const double scale = std::pow(10.0, setting.Decimals);
  return std::round(value * scale) / scale;
}

QByteArray SetupJson(const TSettings& settings, const TPlannerInputs& planner) {
  QJsonObject doc;
  doc.insert(QStringLiteral("format"), Text(kFormatName));
  doc.insert(QStringLiteral("version"), kSetupFormatVersion);
  for (const TNumericSetting& s : kNumericSettings) doc.insert(Text(s.Name), settings.*s.Field);
  doc.insert(QStringLiteral("Glass"), Text(GlassName(settings.Glass)));
  doc.insert(QStringLiteral("PrismType"), Text(PrismTypeName(settings.PrismType)));
  for (const TPlannerInput& p : kPlannerInputs) {
    const std::optional<double>& value = planner.*p.Field;
    doc.insert(Text(p.Setting->Name),
               value ? QJsonValue(RoundedAsShown(*p.Setting, *value)) : QJsonValue(QJsonValue::Null));
  }
  return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

TSetup ParseSetup(const QByteArray& json) {
  if (json.trimmed().isEmpty()) Refuse(QCoreApplication::translate("Setup", "ファイルが空です。"));
  if (json.size() > kSetupMaxBytes)
    Refuse(QCoreApplication::translate("Setup", "ファイルが大きすぎます (上限 %1 バイト)。").arg(kSetupMaxBytes));
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError)
    Refuse(QCoreApplication::translate("Setup", "JSON として読めません (%1 バイト目: %2)。")
               .arg(error.offset)
               .arg(error.errorString()));
  if (!document.isObject()) Refuse(QCoreApplication::translate("Setup", "JSON のオブジェクトではありません。"));
  const QJsonObject doc = document.object();

  const int version = CheckHeader(doc);
  CheckMembers(doc, version);
  TSetup setup;
  TSettings& settings = setup.Settings;
  for (const TNumericSetting& s : kNumericSettings) settings.*s.Field = ReadNumber(doc, s);
  settings.Glass = static_cast<TGlass>(ReadChoice(doc, "Glass", kGlassNames));
  settings.PrismType = static_cast<TPrismType>(ReadChoice(doc, "PrismType", kPrismTypeNames) + 1);
  if (version >= 2) {
    TPlannerInputs& planner = setup.Planner.emplace();
    for (const TPlannerInput& p : kPlannerInputs) planner.*p.Field = ReadReal(doc, *p.Setting);
  }
  return setup;
}

TSetup LoadSetup(const QString& path) {
  const QString intro = QCoreApplication::translate("Setup", "設定ファイル「%1」を開けません: ").arg(Elided(path));
  // Opened without blocking, so that a FIFO with no writer does not hold the window until one
  // comes; then only a regular file is read (a FIFO or a device might never end, or never
  // start).
  const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Refuse(intro + QString::fromLocal8Bit(std::strerror(errno)));
  struct stat opened {};
  const QString refusal = fstat(fd, &opened) != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                                  : NotARegularFile(opened.st_mode);
  if (!refusal.isEmpty()) {
    close(fd);
    Refuse(intro + refusal);
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    close(fd);
    Refuse(intro + file.errorString());
  }
  // One byte over the limit is enough to know the file is too long.
  const QByteArray bytes = file.read(kSetupMaxBytes + 1);
  if (file.error() != QFileDevice::NoError) Refuse(intro + file.errorString());
  try {
    return ParseSetup(bytes);
  } catch (const TSetupError& e) {
    Refuse(intro + QString::fromStdString(e.what()));
  }
}

void SaveSetup(const QString& path, const TSettings& settings, const TPlannerInputs& planner) {
  const QString intro = QCoreApplication::translate("Setup", "設定ファイルを保存できません: ");
  const QByteArray json = SetupJson(settings, planner);
  try {
    ParseSetup(json);  // what could not be read back is not written
  } catch (const TSetupError& e) {
    Refuse(intro + QString::fromStdString(e.what()));
  }
  try {
    WriteFileAtomically(path, json);
  } catch (const std::runtime_error& e) {
    Refuse(intro + QString::fromStdString(e.what()));
  }
}

}  // namespace orvelan
