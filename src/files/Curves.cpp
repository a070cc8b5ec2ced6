#include "files/Curves.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "files/AtomicFile.h"
#include "framework/Text.h"
#include "model/FormatNumber.h"

namespace orvelan {

namespace {

constexpr std::array<const char*, 3> kChannelMembers{"red", "green", "blue"};
const QString kPresetsResource = QStringLiteral(":/data/curves.json");

[[noreturn]] void Refuse(const QString& message) { throw TCurveError(message.toStdString()); }

QString Nm(double nm) { return Text(FormatShortest(nm)); }

// Why a point cannot follow `previous` in a curve, or "".
QString PointProblem(double nm, double value, const TCurvePoint* previous) {
  if (!std::isfinite(nm) || nm < kBandRange.Minimum || nm > kBandRange.Maximum)
    return QStringLiteral("%1 nm lies outside %2 ... %3 nm, the wavelengths the model's air "
                          "reaches")
        .arg(Nm(nm), Nm(kBandRange.Minimum), Nm(kBandRange.Maximum));
  if (previous != nullptr && !(nm > previous->WavelengthNm))
    return QStringLiteral("%1 nm does not follow %2 nm: the wavelengths must increase")
        .arg(Nm(nm), Nm(previous->WavelengthNm));
  if (!std::isfinite(value) || value < kCurveValueRange.Minimum)
    return QStringLiteral("the value %1 is not a number of 0 or more").arg(Nm(value));
  if (value > kCurveValueRange.Maximum)
    return QStringLiteral("the value %1 is above %2, the most a curve takes (any scale: only "
                          "ratios count)")
        .arg(Nm(value), QString::number(kCurveValueRange.Maximum, 'f', 0));
  return {};
}

// What a whole curve still lacks, or "".
QString CurveLacks(const TCurve& curve) {
  if (curve.size() < 2) return QStringLiteral("a curve needs at least two points");
  if (std::none_of(curve.begin(), curve.end(), [](const TCurvePoint& p) { return p.Value > 0; }))
    return QStringLiteral("the curve is zero everywhere");
  return {};
}

// Whether a line holds no number at all, as a line of column names does ("nm,transmission").
bool HoldsNoNumber(const QStringList& fields) {
  return std::none_of(fields.begin(), fields.end(), [](const QString& f) {
    bool ok = false;
    f.trimmed().toDouble(&ok);
    return ok;
  });
}

int CompareNames(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

std::vector<TNamedCurves>& EntriesOf(TCurveLibrary& library, TCurveKind kind) {
  return kind == TCurveKind::Filter ? library.Filters : library.Cameras;
}

// The preset entries of one member of the document ("filters", "cameras").
std::vector<TNamedCurves> PresetEntries(const QJsonObject& doc, const QString& member) {
  std::vector<TNamedCurves> entries;
  const auto curveOf = [](const QJsonValue& value, const QString& where) {
    if (!value.isArray()) Refuse(where + QStringLiteral(": not a list of points"));
    TCurve curve;
    for (const QJsonValue point : value.toArray()) {
      const QJsonArray pair = point.toArray();
      if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
        Refuse(where + QStringLiteral(": a point is not [nm, value]"));
      const double nm = pair[0].toDouble(), v = pair[1].toDouble();
      if (const QString problem = PointProblem(nm, v, curve.empty() ? nullptr : &curve.back());
          !problem.isEmpty())
        Refuse(where + QStringLiteral(": ") + problem);
      curve.push_back({nm, v});
    }
    if (const QString lacks = CurveLacks(curve); !lacks.isEmpty())
      Refuse(where + QStringLiteral(": ") + lacks);
    return curve;
  };
  for (const QJsonValue value : doc.value(member).toArray()) {
    const QJsonObject o = value.toObject();
    TNamedCurves entry{o.value(QStringLiteral("name")).toString(),
                       o.value(QStringLiteral("about")).toString(),
                       {},
                       {}};
    if (entry.Name.isEmpty() || entry.Name.contains(QLatin1Char(',')) || entry.About.isEmpty())
      Refuse(member + QStringLiteral(": an entry without a name (no commas) and its about"));
    const QString where = member + QLatin1Char('/') + entry.Name;
    if (o.contains(QStringLiteral("curve"))) {
      entry.Curves.push_back(curveOf(o.value(QStringLiteral("curve")), where));
    } else {
      for (const char* channel : kChannelMembers)
        entry.Curves.push_back(curveOf(o.value(QLatin1String(channel)),
                                       where + QLatin1Char('/') + QLatin1String(channel)));
    }
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) Refuse(member + QStringLiteral(": none"));
  return entries;
}

void SortByName(std::vector<TNamedCurves>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return CompareNames(a.Name, b.Name) < 0;
  });
}

bool SameBand(const TChannelBand& a, const TChannelBand& b) {
  return a.Band.FromNm == b.Band.FromNm && a.Band.ToNm == b.Band.ToNm &&
         a.Band.Transmission == b.Band.Transmission && a.Response == b.Response;
}

}  // namespace

const TNamedCurves* TCurveLibrary::Find(TCurveKind kind, const QString& name) const {
  const std::vector<TNamedCurves>& entries = kind == TCurveKind::Filter ? Filters : Cameras;
  for (const TNamedCurves& e : entries)
    if (CompareNames(e.Name, name.trimmed()) == 0) return &e;
  return nullptr;
}

const TNamedCurves& TCurveLibrary::Get(TCurveKind kind, const QString& name) const {
  if (const TNamedCurves* entry = Find(kind, name)) return *entry;
  if (const TCurveProblem* problem = ProblemOf(kind, name)) Refuse(problem->Message);
  const QString sub = kind == TCurveKind::Filter ? QStringLiteral("filters") : QStringLiteral("cameras");
  Refuse(QStringLiteral("'%1' is none of %2%3")
             .arg(Quoted(name.trimmed()), Names(kind).join(QStringLiteral(", ")),
                  Folder.isEmpty() ? QString()
                                   : QStringLiteral(" (your own: NAME.csv in '%1')")
                                         .arg(Quoted(Folder + QLatin1Char('/') + sub))));
}

const TCurveProblem* TCurveLibrary::ProblemOf(TCurveKind kind, const QString& name) const {
  for (const TCurveProblem& p : Problems)
    if (p.Kind == kind && CompareNames(p.Name, name.trimmed()) == 0) return &p;
  return nullptr;
}

QStringList TCurveLibrary::Names(TCurveKind kind) const {
  QStringList names;
  for (const TNamedCurves& e : kind == TCurveKind::Filter ? Filters : Cameras) names << e.Name;
  return names;
}

std::vector<TCurve> ParseCurveCsv(const QByteArray& text, const QString& file) {
  const QString name = QLatin1Char('\'') + Quoted(file) + QLatin1Char('\'');
  if (text.size() > kCurveFileMaxBytes)
    Refuse(name + QStringLiteral(": longer than %1 KiB").arg(kCurveFileMaxBytes / 1024));
  std::vector<TCurve> curves;
  bool dataSeen = false;
  const QList<QByteArray> lines = text.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = QString::fromUtf8(lines[i]).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QString at = name + QStringLiteral(" line %1: ").arg(i + 1);
    const QStringList fields = line.split(QLatin1Char(','));
    std::vector<double> numbers;
    for (const QString& f : fields) {
      bool ok = false;
      numbers.push_back(f.trimmed().toDouble(&ok));
      if (!ok) numbers.clear();
      if (!ok) break;
    }
    if (numbers.empty()) {
      if (!dataSeen && HoldsNoNumber(fields)) {  // the column names
        dataSeen = true;
        continue;
      }
      Refuse(at + QStringLiteral("'%1' is not numbers separated by commas").arg(Quoted(line)));
    }
    dataSeen = true;
    if (curves.empty()) {
      if (numbers.size() != 2 && numbers.size() != 4)
        Refuse(at + QStringLiteral("%1 columns; a curve file has 2 (nm,value) or 4 "
                                   "(nm,red,green,blue)")
                        .arg(numbers.size()));
      curves.resize(numbers.size() - 1);
    } else if (numbers.size() != curves.size() + 1) {
      Refuse(at + QStringLiteral("%1 columns where the lines before have %2")
                      .arg(numbers.size())
                      .arg(curves.size() + 1));
    }
    for (std::size_t c = 0; c < curves.size(); ++c) {
      TCurve& curve = curves[c];
      if (const QString problem = PointProblem(numbers[0], numbers[c + 1],
                                               curve.empty() ? nullptr : &curve.back());
          !problem.isEmpty())
        Refuse(at + problem);
      curve.push_back({numbers[0], numbers[c + 1]});
    }
  }
  if (curves.empty()) Refuse(name + QStringLiteral(": no points"));
  for (const TCurve& curve : curves)
    if (const QString lacks = CurveLacks(curve); !lacks.isEmpty()) Refuse(name + ": " + lacks);
  return curves;
}

TCurveLibrary ParsePresetCurves(const QByteArray& json) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    Refuse(QStringLiteral("the presets are not a JSON object: ") + error.errorString());
  const QJsonObject o = doc.object();
  if (o.value(QStringLiteral("format")).toString() != QStringLiteral("orvelan-curves") ||
      o.value(QStringLiteral("version")).toInt() != 1)
    Refuse(QStringLiteral("the presets are not of the format orvelan-curves, version 1"));
  TCurveLibrary library;
  library.Filters = PresetEntries(o, QStringLiteral("filters"));
  library.Cameras = PresetEntries(o, QStringLiteral("cameras"));
  SortByName(library.Filters);
  SortByName(library.Cameras);
  for (TCurveKind kind : {TCurveKind::Filter, TCurveKind::Camera}) {
    const QStringList names = library.Names(kind);
    for (qsizetype i = 0; i < names.size(); ++i)
      for (qsizetype j = i + 1; j < names.size(); ++j)
        if (CompareNames(names[i], names[j]) == 0)
          Refuse(QStringLiteral("the presets name '%1' twice").arg(names[i]));
  }
  return library;
}

const TCurveLibrary& PresetCurves() {
  static const TCurveLibrary presets = [] {
    QFile file(kPresetsResource);
    if (!file.open(QIODevice::ReadOnly))
      Refuse(QStringLiteral("the presets %1 are missing from the program").arg(kPresetsResource));
    return ParsePresetCurves(file.readAll());
  }();
  return presets;
}

QString UserCurveFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QLatin1Char('/') + kUserCurveFolder;
}

TCurveLibrary LoadCurveLibrary(const QString& folder) {
  TCurveLibrary library = PresetCurves();
  library.Folder = folder;
  for (const auto& folderOf : {std::pair{TCurveKind::Filter, QStringLiteral("filters")},
                               std::pair{TCurveKind::Camera, QStringLiteral("cameras")}}) {
    const TCurveKind kind = folderOf.first;
    const QString& sub = folderOf.second;
    const QDir dir(folder + QLatin1Char('/') + sub);
    std::vector<TNamedCurves>& entries = EntriesOf(library, kind);
    const QStringList fileNames =
        dir.entryList({QStringLiteral("*.csv")}, QDir::Files | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& fileName : fileNames) {
      const QString path = dir.filePath(fileName);
      const QString name = fileName.chopped(4);
      const auto leaveOut = [&](const QString& why) {
        library.Problems.push_back({kind, name, why});
      };
      if (name.contains(QLatin1Char(',')) || name.trimmed() != name || name.isEmpty()) {
        leaveOut(QStringLiteral("'%1': a name with a comma or spaces at its ends cannot be given")
                     .arg(Quoted(path)));
        continue;
      }
      // Names are found in any case: files whose names differ only in case would each be
      // reached by the one name, so none of them is taken.
      QStringList clash;
      for (const QString& other : fileNames)
        if (CompareNames(other, fileName) == 0) clash << QLatin1Char('\'') + Quoted(dir.filePath(other)) + QLatin1Char('\'');
      if (clash.size() > 1) {
        leaveOut(QStringLiteral("%1: file names that differ only in case, which one name would "
                                "reach: rename all but one")
                     .arg(clash.join(QStringLiteral(", "))));
        continue;
      }
      if (library.Find(kind, name) != nullptr) {  // a preset's: the files' own clash is above
        leaveOut(QStringLiteral("'%1': the name of a preset already").arg(Quoted(path)));
        continue;
      }
      try {
        const QByteArray bytes = ReadRegularFile(path, kCurveFileMaxBytes);
        entries.push_back({name, path, path, ParseCurveCsv(bytes, path)});
      } catch (const TCurveError& e) {
        leaveOut(QString::fromStdString(e.what()));
      } catch (const std::runtime_error& e) {
        leaveOut(QStringLiteral("'%1': %2").arg(Quoted(path), QString::fromStdString(e.what())));
      }
    }
  }
  return library;
}

std::array<TChannelBand, 3> ChannelBands(const std::vector<const TNamedCurves*>& filters,
                                         const TNamedCurves* camera) {
  std::array<TChannelBand, 3> channels;
  for (std::size_t i = 0; i < 3; ++i) {
    TChannelBand& c = channels[i];
    c.Band = {kBandRange.Minimum, kBandRange.Maximum, {}};
    if (filters.size() == 1) {
      const std::vector<TCurve>& curves = filters[0]->Curves;
      c.Band.Transmission = curves[curves.size() == 3 ? i : 0];
    } else if (filters.size() == 3) {
      if (filters[i]->Curves.size() != 1)
        Refuse(QStringLiteral("'%1' is a set of three filters: give it alone")
                   .arg(Quoted(filters[i]->Name)));
      c.Band.Transmission = filters[i]->Curves[0];
    }
    if (camera != nullptr) c.Response = camera->Curves[camera->Curves.size() == 3 ? i : 0];
  }
  if (SameBand(channels[0], channels[1]) && SameBand(channels[1], channels[2]))
    Refuse(QStringLiteral("the three channels would see the same band: give a set of filters, "
                          "three filters, or a colour camera"));
  return channels;
}

std::optional<std::array<TPreparedBand, 3>> NamedBands(const TCurveLibrary& library,
                                                       const std::optional<QString>& filters,
                                                       const std::optional<QString>& camera) {
  if (!filters && !camera) return std::nullopt;
  std::vector<const TNamedCurves*> chosen;
  if (filters) {
    const QStringList names = filters->split(QLatin1Char(','));
    if (names.size() != 1 && names.size() != 3)
      Refuse(QStringLiteral("'%1': a set or a filter, or three filters").arg(Quoted(*filters)));
    for (const QString& name : names) chosen.push_back(&library.Get(TCurveKind::Filter, name));
  }
  const std::array<TChannelBand, 3> channels =
      ChannelBands(chosen, camera ? &library.Get(TCurveKind::Camera, *camera) : nullptr);
  std::array<TPreparedBand, 3> bands;
  for (std::size_t i = 0; i < 3; ++i) {
    if (const std::string problem = BandProblem(channels[i].Band, channels[i].Response);
        !problem.empty())
      Refuse(Text(problem));
    bands[i] = PrepareBand(channels[i].Band, channels[i].Response);
  }
  return bands;
}

}  // namespace orvelan
