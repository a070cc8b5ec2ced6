#include "files/Setup.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "files/AtomicFile.h"
#include "framework/Text.h"
#include "model/Bodies.h"
#include "night/NightTable.h"

namespace orvelan {

namespace {

constexpr std::string_view kFormatName = "orvelan-setup";

[[noreturn]] void Refuse(const QString& message) { throw TSetupError(message.toStdString()); }

// The value as the file wrote it, for a message.
QString Shown(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return QLatin1Char('"') + Quoted(value.toString()) + QLatin1Char('"');
    case QJsonValue::Double:
      return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
      return QStringLiteral("null");
    default:
      return value.isArray() ? QCoreApplication::translate("TSetup", "配列") : QCoreApplication::translate("TSetup", "オブジェクト");
  }
}

QString Allowed(const TNumericSetting& s) {
  return QCoreApplication::translate("TSetup", "%1 から %2 まで %3 刻みの整数を指定してください。")
      .arg(s.Minimum)
      .arg(s.Maximum)
      .arg(s.Step);
}

QString Allowed(const TRealSetting& r) {
  return QCoreApplication::translate("TSetup", "%1 から %2 までの%3 (%4) か、なしを表す null を指定してください。")
      .arg(r.Minimum)
      .arg(r.Maximum)
      .arg(r.Decimals == 0 ? QCoreApplication::translate("TSetup", "整数") : QCoreApplication::translate("TSetup", "数"), Text(r.Unit));
}

template <std::size_t N>
QString Allowed(const std::array<std::string_view, N>& names) {
  QStringList quoted;
  for (std::string_view n : names) quoted << QLatin1Char('"') + Text(n) + QLatin1Char('"');
  return quoted.join(QCoreApplication::translate("TSetup", "、")) + QCoreApplication::translate("TSetup", " のどれかを指定してください。");
}

QString FieldIntro(std::string_view field) {
  return QCoreApplication::translate("TSetup", "項目 \"%1\"").arg(Text(field));
}

int16_t ReadNumber(const QJsonObject& doc, const TNumericSetting& s) {
  const QJsonValue value = doc.value(Text(s.Name));
  if (value.isUndefined()) Refuse(FieldIntro(s.Name) + QCoreApplication::translate("TSetup", " がありません。") + Allowed(s));
  const double number = value.toDouble();
  if (!value.isDouble() || std::trunc(number) != number)
    Refuse(FieldIntro(s.Name) + QCoreApplication::translate("TSetup", " の値 %1 は整数ではありません。").arg(Shown(value)) +
           Allowed(s));
  if (number < s.Minimum || number > s.Maximum)
    Refuse(FieldIntro(s.Name) + QCoreApplication::translate("TSetup", " の値 %1 は範囲外です。").arg(Shown(value)) +
           Allowed(s));
  const auto whole = static_cast<int16_t>(number);
  if (!s.Accepts(whole))
    Refuse(FieldIntro(s.Name) +
           QCoreApplication::translate("TSetup", " の値 %1 は %2 刻みではありません。").arg(whole).arg(s.Step) + Allowed(s));
  return whole;
}

// A planner input: null is none; a number must lie in the setting's range (and be whole for a
// setting of no decimals), and is taken rounded as its box shows it.
std::optional<double> ReadReal(const QJsonObject& doc, const TRealSetting& r) {
  const QJsonValue value = doc.value(Text(r.Name));
  if (value.isUndefined()) Refuse(FieldIntro(r.Name) + QCoreApplication::translate("TSetup", " がありません。") + Allowed(r));
  if (value.isNull()) return std::nullopt;
  const double number = value.toDouble();
  if (!value.isDouble())
    Refuse(FieldIntro(r.Name) + QCoreApplication::translate("TSetup", " の値 %1 は数ではありません。").arg(Shown(value)) +
           Allowed(r));
  if (!r.Accepts(number))
    Refuse(FieldIntro(r.Name) + QCoreApplication::translate("TSetup", " の値 %1 は範囲外です。").arg(Shown(value)) +
           Allowed(r));
  if (r.Decimals == 0 && std::trunc(number) != number)
    Refuse(FieldIntro(r.Name) + QCoreApplication::translate("TSetup", " の値 %1 は整数ではありません。").arg(Shown(value)) +
           Allowed(r));
  return RoundedAsShown(r, number);
}

// A number that must be there: within the setting's range, taken rounded as its box shows it.
double ReadRequiredReal(const QJsonObject& doc, const TRealSetting& r) {
  const QString allowed =
      QCoreApplication::translate("TSetup", "%1 から %2 までの数 (%3) を指定してください。")
          .arg(r.Minimum)
          .arg(r.Maximum)
          .arg(Text(r.Unit));
  const QJsonValue value = doc.value(Text(r.Name));
  if (value.isUndefined())
    Refuse(FieldIntro(r.Name) + QCoreApplication::translate("TSetup", " がありません。") + allowed);
  if (!value.isDouble())
    Refuse(FieldIntro(r.Name) +
           QCoreApplication::translate("TSetup", " の値 %1 は数ではありません。").arg(Shown(value)) +
           allowed);
  if (!r.Accepts(value.toDouble()))
    Refuse(FieldIntro(r.Name) +
           QCoreApplication::translate("TSetup", " の値 %1 は範囲外です。").arg(Shown(value)) + allowed);
  return RoundedAsShown(r, value.toDouble());
}

// The index of the name a text member holds among `names`.
template <std::size_t N>
std::size_t ReadChoice(const QJsonObject& doc, std::string_view field,
                       const std::array<std::string_view, N>& names) {
  const QJsonValue value = doc.value(Text(field));
  if (value.isUndefined())
    Refuse(FieldIntro(field) + QCoreApplication::translate("TSetup", " がありません。") + Allowed(names));
  for (std::size_t i = 0; i < N; ++i)
    if (value.isString() && value.toString() == Text(names[i])) return i;
  Refuse(FieldIntro(field) + QCoreApplication::translate("TSetup", " の値 %1 は使えません。").arg(Shown(value)) +
         Allowed(names));
}

// "Filters" or "Camera": null, or names as BandNamesFit takes them.
std::optional<QString> ReadBandNames(const QJsonObject& doc, std::string_view field,
                                     bool three) {
  const QString allowed =
      (three ? QCoreApplication::translate("TSetup", "null か、フィルター名 1 つ、またはコンマで区切った 3 つ")
             : QCoreApplication::translate("TSetup", "null か、カメラ名 1 つ")) +
      QCoreApplication::translate("TSetup", " (%1 文字まで、制御文字なし) を指定してください。")
          .arg(kBandNameMaxChars);
  const QJsonValue value = doc.value(Text(field));
  if (value.isUndefined())
    Refuse(FieldIntro(field) + QCoreApplication::translate("TSetup", " がありません。") + allowed);
  if (value.isNull()) return std::nullopt;
  const QString text = value.toString();
  if (!value.isString() || !BandNamesFit(text, three))
    Refuse(FieldIntro(field) +
           QCoreApplication::translate("TSetup", " の値 %1 は使えません。").arg(Shown(value)) + allowed);
  return text;
}

// "NightPlan": an array of steps, each an object of exactly "Planet", "From" and "Until", whose
// spans run forward in order without overlapping.
TNightPlan ReadNightPlan(const QJsonObject& doc) {
  const QString allowed = QCoreApplication::translate(
      "TSetup",
      "惑星ごとに {\"Planet\": 惑星, \"From\": \"HH:MM\", \"Until\": \"HH:MM\"} を時刻の順に並べた"
      "配列 (計画なしは []) を指定してください。");
  const QJsonValue value = doc.value(QStringLiteral("NightPlan"));
  if (value.isUndefined())
    Refuse(FieldIntro("NightPlan") + QCoreApplication::translate("TSetup", " がありません。") + allowed);
  if (!value.isArray())
    Refuse(FieldIntro("NightPlan") +
           QCoreApplication::translate("TSetup", " の値 %1 は配列ではありません。").arg(Shown(value)) +
           allowed);
  TNightPlan plan;
  const QStringList members{QStringLiteral("Planet"), QStringLiteral("From"),
                            QStringLiteral("Until")};
  for (const QJsonValue item : value.toArray()) {
    const QString where =
        FieldIntro("NightPlan") +
        QCoreApplication::translate("TSetup", " の %1 番目").arg(plan.Steps.size() + 1);
    const QJsonObject step = item.toObject();
    QStringList keys = step.keys();
    keys.sort();
    QStringList expected = members;
    expected.sort();
    if (!item.isObject() || keys != expected)
      Refuse(where + QCoreApplication::translate("TSetup", " %1 は使えません。").arg(Shown(item)) +
             allowed);
    const int planet = PlanetIndex(step.value(members[0]).toString().toStdString());
    const std::optional<QTime> from = ParsedClockTime(step.value(members[1]).toString());
    const std::optional<QTime> until = ParsedClockTime(step.value(members[2]).toString());
    if (!step.value(members[0]).isString() || planet < 0)
      Refuse(where + QCoreApplication::translate("TSetup", " の \"Planet\" の値 %1 は使えません。")
                         .arg(Shown(step.value(members[0]))) +
             Allowed(kPlanetNames));
    for (const auto& [name, time] : {std::pair{members[1], from}, std::pair{members[2], until}}) {
      if (!step.value(name).isString() || !time)
        Refuse(where + QCoreApplication::translate("TSetup", " の \"%1\" の値 %2 は時刻ではありません。")
                           .arg(name, Shown(step.value(name))) +
               QCoreApplication::translate("TSetup", "\"00:00\" から \"23:59\" までの時刻を指定してください。"));
    }
    plan.Steps.push_back({PlanetBody(static_cast<std::size_t>(planet)), *from, *until});
  }
  if (const std::optional<TPlanProblem> problem = PlanProblem(plan))
    // Two sentences: the problem, then what is allowed (a space between them in English).
    Refuse(FieldIntro("NightPlan") + QCoreApplication::translate("TSetup", " では、") +
           QCoreApplication::translate("TSetup", "%1%2").arg(PlanProblemText(*problem, plan),
                                                             allowed));
  return plan;
}

// Checks the format and returns the version.
int CheckHeader(const QJsonObject& doc) {
  const QJsonValue format = doc.value(QStringLiteral("format"));
  if (!format.isString() || format.toString() != Text(kFormatName))
    Refuse(QCoreApplication::translate("TSetup", "Orvelan の設定ファイルではありません (項目 \"format\" が \"%1\" ではありません)。")
               .arg(Text(kFormatName)));
  const QJsonValue version = doc.value(QStringLiteral("version"));
  const double v = version.toDouble();
  if (!version.isDouble() || std::trunc(v) != v || v < 1)
    Refuse(FieldIntro("version") + QCoreApplication::translate("TSetup", " の値 %1 は使えません。1 以上の整数です。")
                                       .arg(version.isUndefined() ? QCoreApplication::translate("TSetup", "(なし)")
                                                                  : Shown(version)));
  if (v > kSetupFormatVersion)
    Refuse(QCoreApplication::translate("TSetup", "形式のバージョン %1 はこのプログラムより新しいため読めません。"
                                                "読めるのはバージョン %2 までです。")
               .arg(Shown(version))
               .arg(kSetupFormatVersion));
  return static_cast<int>(v);
}

// The site of a version 3 file: null for none, or an object of exactly the five members that
// SiteProblem accepts.
std::optional<TSavedSite> ReadSite(const QJsonObject& doc) {
  const QString allowed = QCoreApplication::translate("TSetup",
      "null か、\"Name\"、\"%1\"、\"%2\"、\"%3\"、\"TimeZone\" の 5 項目のオブジェクトを指定してください。")
      .arg(Text(kSiteLatitude.Name), Text(kSiteLongitude.Name), Text(kSiteHeight.Name));
  const QJsonValue value = doc.value(QStringLiteral("Site"));
  if (value.isUndefined()) Refuse(FieldIntro("Site") + QCoreApplication::translate("TSetup", " がありません。") + allowed);
  if (value.isNull()) return std::nullopt;
  if (!value.isObject())
    Refuse(FieldIntro("Site") + QCoreApplication::translate("TSetup", " の値 %1 は使えません。").arg(Shown(value)) + allowed);
  const QJsonObject site = value.toObject();
  const QStringList known{QStringLiteral("Name"), Text(kSiteLatitude.Name), Text(kSiteLongitude.Name),
                          Text(kSiteHeight.Name), QStringLiteral("TimeZone")};
  for (const QString& key : site.keys())
    if (!known.contains(key))
      Refuse(FieldIntro("Site") + QCoreApplication::translate("TSetup", " の項目 \"%1\" は知らない項目です。").arg(Quoted(key)) +
             allowed);
  for (const QString& key : known)
    if (!site.contains(key))
      Refuse(FieldIntro("Site") + QCoreApplication::translate("TSetup", " に項目 \"%1\" がありません。").arg(key) + allowed);
  for (const QString& key : {known[0], known[4]})
    if (!site.value(key).isString())
      Refuse(FieldIntro("Site") +
             QCoreApplication::translate("TSetup", " の項目 \"%1\" の値 %2 は文字列ではありません。").arg(key, Shown(site.value(key))));
  for (const QString& key : {known[1], known[2], known[3]})
    if (!site.value(key).isDouble())
      Refuse(FieldIntro("Site") +
             QCoreApplication::translate("TSetup", " の項目 \"%1\" の値 %2 は数ではありません。").arg(key, Shown(site.value(key))));
  TSavedSite read{site.value(known[0]).toString(), site.value(known[1]).toDouble(),
                  site.value(known[2]).toDouble(), site.value(known[3]).toDouble(),
                  site.value(known[4]).toString().toUtf8()};
  const QString problem = SiteProblem(read);
  if (!problem.isEmpty()) Refuse(FieldIntro("Site") + QStringLiteral(": ") + problem);
  return read;
}

// The first member that an object of a JSON text (one QJsonDocument has read) names twice,
// as its path from the top ("Glass", "Site/Name"), or none. QJsonDocument keeps the last of
// two, so the text itself is scanned: strings decoded (so that "a" and "\u0061" are the same
// name), each object's names kept until it closes.
std::optional<QString> DuplicateMember(const QByteArray& json) {
  struct TLevel {
    bool Object = false;
    bool ExpectName = false;
    QString Path;  // of this object or array
    QStringList Names;
  };
  std::vector<TLevel> levels;
  QString lastName;  // the member whose value comes next
  const auto joined = [](const QString& path, const QString& name) {
    return path.isEmpty() ? name : path + QLatin1Char('/') + name;
  };
  for (qsizetype i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '{' || c == '[') {
      QString path;  // an array's items share its path; an object's member adds its name
      if (!levels.empty()) path = levels.back().Object ? joined(levels.back().Path, lastName) : levels.back().Path;
      levels.push_back({c == '{', c == '{', path, {}});
    } else if ((c == '}' || c == ']') && !levels.empty()) {
      levels.pop_back();
    } else if (c == ',' && !levels.empty()) {
      levels.back().ExpectName = levels.back().Object;
    } else if (c == '"') {
      QString text;
      QByteArray run;  // UTF-8 bytes since the last escape
      for (++i; i < json.size() && json[i] != '"'; ++i) {
        if (json[i] != '\\') {
          run += json[i];
          continue;
        }
        text += QString::fromUtf8(run);
        run.clear();
        const char e = i + 1 < json.size() ? json[++i] : '\\';
        switch (e) {
          case 'b': text += QLatin1Char('\b'); break;
          case 'f': text += QLatin1Char('\f'); break;
          case 'n': text += QLatin1Char('\n'); break;
          case 'r': text += QLatin1Char('\r'); break;
          case 't': text += QLatin1Char('\t'); break;
          case 'u':
            text += QChar(static_cast<char16_t>(json.mid(i + 1, 4).toUShort(nullptr, 16)));
            i += 4;
            break;
          default: text += QLatin1Char(e); break;  // " \ /
        }
      }
      text += QString::fromUtf8(run);
      if (!levels.empty() && levels.back().ExpectName) {
        TLevel& level = levels.back();
        level.ExpectName = false;
        if (level.Names.contains(text)) return joined(level.Path, text);
        level.Names << text;
        lastName = text;
      }
    }
  }
  return std::nullopt;
}

// Refuses a member that a file of `version` does not have.
void CheckMembers(const QJsonObject& doc, int version) {
  QStringList known{QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("Glass"),
                    QStringLiteral("PrismType")};
  for (const TNumericSetting& s : kNumericSettings) known << Text(s.Name);
  if (version >= 2)
    for (const TPlannerInput& p : kPlannerInputs) known << Text(p.Setting->Name);
  if (version >= 3)
    known << QStringLiteral("PlannerMode") << QStringLiteral("Planet") << QStringLiteral("Site");
  if (version >= 4) known << QStringLiteral("Mount") << Text(kScheduleTolerance.Name);
  if (version >= 5) known << QStringLiteral("Filters") << QStringLiteral("Camera");
  if (version >= 6) known << QStringLiteral("NightPlan");
  for (const QString& key : doc.keys())
    if (!known.contains(key))
      Refuse(QCoreApplication::translate("TSetup", "項目 \"%1\" は知らない項目です。使える項目: %2")
                 .arg(Quoted(key), known.join(QStringLiteral(", "))));
}

}  // namespace

bool BandNamesFit(const QString& text, bool three) {
  const QStringList names = text.split(QLatin1Char(','));
  const bool counted = names.size() == 1 || (three && names.size() == 3);
  const bool control = std::any_of(text.begin(), text.end(), [](QChar c) {
    return c.category() == QChar::Other_Control;
  });
  return counted && !control && text.toUcs4().size() <= kBandNameMaxChars &&
         std::none_of(names.begin(), names.end(), [](const QString& n) { return n.trimmed().isEmpty(); });
}

double RoundedAsShown(const TRealSetting& setting, double value) {
  const double scale = std::pow(10.0, setting.Decimals);
  return std::round(value * scale) / scale;
}

QByteArray SetupJson(const TSettings& settings, const TPlannerInputs& planner,
                     const TSetupSky& sky, const TSetupPlan& plan, const TSetupBands& bands,
                     const TNightPlan& nightPlan) {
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
  doc.insert(QStringLiteral("PlannerMode"), Text(kPlannerModeNames.at(static_cast<std::size_t>(planner.Mode))));
  doc.insert(QStringLiteral("Planet"), Text(kPlanetNames.at(static_cast<std::size_t>(sky.Planet))));
  if (sky.Site) {
    const TSavedSite& site = *sky.Site;
    doc.insert(QStringLiteral("Site"),
               QJsonObject{{QStringLiteral("Name"), site.Name},
                           {Text(kSiteLatitude.Name), site.LatitudeDeg},
                           {Text(kSiteLongitude.Name), site.LongitudeDeg},
                           {Text(kSiteHeight.Name), site.HeightM},
                           {QStringLiteral("TimeZone"), QString::fromUtf8(site.ZoneId)}});
  } else {
    doc.insert(QStringLiteral("Site"), QJsonValue(QJsonValue::Null));
  }
  doc.insert(QStringLiteral("Mount"), Text(kMountNames.at(static_cast<std::size_t>(plan.Mount))));
  doc.insert(Text(kScheduleTolerance.Name), RoundedAsShown(kScheduleTolerance, plan.TolerancePx));
  for (const auto& [field, name] : {std::pair{QStringLiteral("Filters"), &bands.Filters},
                                    std::pair{QStringLiteral("Camera"), &bands.Camera}})
    doc.insert(field, *name ? QJsonValue(**name) : QJsonValue(QJsonValue::Null));
  QJsonArray steps;
  for (const TPlanStep& step : nightPlan.Steps) {
    steps.append(QJsonObject{{QStringLiteral("Planet"), Text(BodyFacts(step.Body).Key)},
                             {QStringLiteral("From"), step.From.toString(QStringLiteral("HH:mm"))},
                             {QStringLiteral("Until"), step.Until.toString(QStringLiteral("HH:mm"))}});
  }
  doc.insert(QStringLiteral("NightPlan"), steps);
  return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

TSetup ParseSetup(const QByteArray& json) {
  if (json.trimmed().isEmpty()) Refuse(QCoreApplication::translate("TSetup", "ファイルが空です。"));
  if (json.size() > kSetupMaxBytes)
    Refuse(QCoreApplication::translate("TSetup", "ファイルが大きすぎます (上限 %1 バイト)。").arg(kSetupMaxBytes));
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError)
    Refuse(QCoreApplication::translate("TSetup", "JSON として読めません (%1 バイト目: %2)。")
               .arg(error.offset)
               .arg(error.errorString()));
  if (!document.isObject()) Refuse(QCoreApplication::translate("TSetup", "JSON のオブジェクトではありません。"));
  if (const std::optional<QString> twice = DuplicateMember(json))
    Refuse(QCoreApplication::translate("TSetup", "項目 \"%1\"").arg(Quoted(*twice)) + QCoreApplication::translate("TSetup", " が 2 回以上あります。項目は 1 回ずつ書いてください。"));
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
    if (version >= 3)
      planner.Mode = static_cast<TPlannerMode>(ReadChoice(doc, "PlannerMode", kPlannerModeNames));
  }
  if (version >= 3) {
    TSetupSky& sky = setup.Sky.emplace();
    sky.Planet = static_cast<int>(ReadChoice(doc, "Planet", kPlanetNames));
    sky.Site = ReadSite(doc);
  }
  if (version >= 4) {
    TSetupPlan& plan = setup.Plan.emplace();
    plan.Mount = static_cast<TMount>(ReadChoice(doc, "Mount", kMountNames));
    plan.TolerancePx = ReadRequiredReal(doc, kScheduleTolerance);
  }
  if (version >= 5) {
    TSetupBands& bands = setup.Bands.emplace();
    bands.Filters = ReadBandNames(doc, "Filters", true);
    bands.Camera = ReadBandNames(doc, "Camera", false);
  }
  if (version >= 6) setup.NightPlan = ReadNightPlan(doc);
  return setup;
}

QString SetupFileSuffix() { return QStringLiteral(ORVELAN_SETUP_SUFFIX); }

TSetup LoadSetup(const QString& path) {
  const QString intro = QCoreApplication::translate("TSetup", "設定ファイル「%1」を開けません: ").arg(Quoted(path));
  QByteArray bytes;
  try {
    bytes = ReadRegularFile(path, kSetupMaxBytes);
  } catch (const std::runtime_error& e) {
    Refuse(intro + QString::fromStdString(e.what()));
  }
  try {
    return ParseSetup(bytes);
  } catch (const TSetupError& e) {
    Refuse(intro + QString::fromStdString(e.what()));
  }
}

void SaveSetup(const QString& path, const TSettings& settings, const TPlannerInputs& planner,
               const TSetupSky& sky, const TSetupPlan& plan, const TSetupBands& bands,
               const TNightPlan& nightPlan) {
  const QString intro = QCoreApplication::translate("TSetup", "設定ファイルを保存できません: ");
  const QByteArray json = SetupJson(settings, planner, sky, plan, bands, nightPlan);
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
