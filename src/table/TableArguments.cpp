#include "table/TableArguments.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "model/Solver.h"

namespace orvelan {

namespace {

// A bad value: thrown while reading, turned into the one line of the usage error.
struct TBadValue {
  QString Message;
};

[[noreturn]] void Refuse(const QString& option, const QString& value, const QString& allowed) {
  throw TBadValue{QStringLiteral("orvelan-table: --%1 '%2': %3").arg(option, value, allowed)};
}

const TNumericSetting& Setting(std::string_view name) {
  return *std::find_if(kNumericSettings.begin(), kNumericSettings.end(),
                       [&](const TNumericSetting& s) { return s.Name == name; });
}

QString RangeText(const TNumericSetting& s) {
  QString text = QStringLiteral("a whole number from %1 to %2").arg(s.Minimum).arg(s.Maximum);
  if (s.Step != 1) text += QStringLiteral(" in steps of %1").arg(s.Step);
  return text;
}

// A whole number of a setting's control: in its range and on its step.
int16_t WholeValue(const QString& option, const QString& text, const TNumericSetting& s) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok || value < s.Minimum || value > s.Maximum || (value - s.Minimum) % s.Step != 0) {
    Refuse(option, text, RangeText(s));
  }
  return static_cast<int16_t>(value);
}

// A real number in [low, high] (or (low, high] when lowOpen).
double RealValue(const QString& option, const QString& text, double low, double high,
                 bool lowOpen, const QString& allowed) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value) || value > high || value < low || (lowOpen && value == low)) {
    Refuse(option, text, allowed);
  }
  return value;
}

// FROM[:TO[:STEP]] within the altitude control's range.
std::vector<int16_t> Altitudes(const QString& text) {
  const TNumericSetting& altitude = Setting("Altitude");
  const QString allowed =
      QStringLiteral("FROM[:TO[:STEP]], whole degrees from %1 to %2, FROM <= TO, STEP >= 1")
          .arg(altitude.Minimum)
          .arg(altitude.Maximum);
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() > 3) Refuse(QStringLiteral("altitude"), text, allowed);
  int values[3] = {0, 0, 1};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    values[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) Refuse(QStringLiteral("altitude"), text, allowed);
  }
  const int from = values[0];
  const int to = parts.size() >= 2 ? values[1] : from;
  const int step = values[2];
  if (from < altitude.Minimum || to > altitude.Maximum || from > to || step < 1) {
    Refuse(QStringLiteral("altitude"), text, allowed);
  }
  // A step beyond the range gives the first altitude alone, as 90 does; it must fit the type.
  return AltitudeRange(static_cast<int16_t>(from), static_cast<int16_t>(to),
                       static_cast<int16_t>(std::min(step, 90)));
}

}  // namespace

TTableCommand ParseTableArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Prints, one row per altitude, how far the atmosphere pulls a planet's red, green and "
      "blue images apart, what a wedge prism in front of the sensor leaves of it, and the "
      "best wedge angle. The defaults are the start values of the Orvelan window."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version(QStringLiteral("version"),
                                   QStringLiteral("Show the version and exit."));
  const QCommandLineOption altitude(
      QStringLiteral("altitude"),
      QStringLiteral("Apparent altitudes, whole degrees 5 to 90 (default 5:90:1)."),
      QStringLiteral("FROM[:TO[:STEP]]"));
  const QCommandLineOption elevation(
      QStringLiteral("elevation"),
      QStringLiteral("Observer's height above sea level, 0 to 10000 in steps of 100 (default 0)."),
      QStringLiteral("M"));
  const QCommandLineOption focal(
      QStringLiteral("focal-length"),
      QStringLiteral("Focal length, 1000 to 30000 in steps of 100 (default 6000)."),
      QStringLiteral("MM"));
  const QCommandLineOption wavelengths(
      QStringLiteral("wavelengths"),
      QStringLiteral("Red, green and blue filters, 300 to 900 nm in steps of 10 "
                     "(default 660,550,440)."),
      QStringLiteral("R,G,B"));
  const QCommandLineOption glass(
      QStringLiteral("glass"),
      QStringLiteral("Wedge glass: bk7, sf2, or hybrid for SF2 against BK7 (default bk7)."),
      QStringLiteral("bk7|sf2|hybrid"));
  const QCommandLineOption angle(
      QStringLiteral("angle"), QStringLiteral("Wedge angle, degrees, -10 to 10 (default 0)."),
      QStringLiteral("DEG"));
  const QCommandLineOption position(
      QStringLiteral("position"),
      QStringLiteral("Distance from the wedge to the sensor, 0 to 100 (default 50)."),
      QStringLiteral("MM"));
  const QCommandLineOption shift(
      QStringLiteral("shift"),
      QStringLiteral("Image shift on the sensor, -10 to 10 (default 0)."), QStringLiteral("MM"));
  const QCommandLineOption pixel(
      QStringLiteral("pixel-size"),
      QStringLiteral("Camera pixel size, micrometres, above 0 up to 100: adds the residuals "
                     "in pixels."),
      QStringLiteral("UM"));
  const QCommandLineOption adc(
      QStringLiteral("adc-prism"),
      QStringLiteral("Prism angle of a two-prism corrector, degrees, above 0 up to 10 (%1 is "
                     "usual): adds its best lever angle and residuals.")
          .arg(kDefaultAdcPrismDeg, 0, 'f', 1),
      QStringLiteral("DEG"));
  const QCommandLineOption format(
      QStringLiteral("format"),
      QStringLiteral("csv (every bit, the default) or text (aligned, rounded as the window "
                     "rounds)."),
      QStringLiteral("csv|text"));
  parser.addOptions({help, version, altitude, elevation, focal, wavelengths, glass, angle,
                     position, shift, pixel, adc, format});

  if (!parser.parse(arguments)) {
    return TTableUsageError{QStringLiteral("orvelan-table: %1 See --help.").arg(parser.errorText())};
  }
  if (!parser.positionalArguments().isEmpty()) {
    return TTableUsageError{QStringLiteral("orvelan-table: unexpected argument '%1'. See --help.")
                                .arg(parser.positionalArguments().first())};
  }
  if (parser.isSet(help)) return TTableInfo{parser.helpText() + QLatin1Char('\n')};
  if (parser.isSet(version)) {
    return TTableInfo{QStringLiteral("orvelan-table %1\n").arg(QStringLiteral(ORVELAN_VERSION))};
  }

  try {
    TTableJob job;
    TSettings& s = job.Request.Settings;
    const auto value = [&](const QCommandLineOption& o) { return parser.value(o); };
    const auto name = [](const QCommandLineOption& o) { return o.names().last(); };
    job.Altitudes = AltitudeRange(5, 90, 1);
    if (parser.isSet(altitude)) job.Altitudes = Altitudes(value(altitude));
    if (parser.isSet(elevation)) {
      s.Elevation = WholeValue(name(elevation), value(elevation), Setting("Elevation"));
    }
    if (parser.isSet(focal)) {
      s.FocalLength = WholeValue(name(focal), value(focal), Setting("FocalLength"));
    }
    if (parser.isSet(wavelengths)) {
      const QStringList parts = value(wavelengths).split(QLatin1Char(','));
      if (parts.size() != 3) {
        Refuse(name(wavelengths), value(wavelengths),
               QStringLiteral("three wavelengths R,G,B, each ") +
                   RangeText(Setting("WavelengthR")));
      }
      s.WavelengthR = WholeValue(name(wavelengths), parts[0], Setting("WavelengthR"));
      s.WavelengthG = WholeValue(name(wavelengths), parts[1], Setting("WavelengthG"));
      s.WavelengthB = WholeValue(name(wavelengths), parts[2], Setting("WavelengthB"));
    }
    if (parser.isSet(glass)) {
      const QString g = value(glass).trimmed().toLower();
      if (g == QLatin1String("bk7")) {
        s.Glass = TGlass::BK7;
      } else if (g == QLatin1String("sf2")) {
        s.Glass = TGlass::SF2;
      } else if (g == QLatin1String("hybrid")) {
        s.PrismType = TPrismType::Hybrid;
      } else {
        Refuse(name(glass), value(glass), QStringLiteral("one of bk7, sf2, hybrid"));
      }
    }
    if (parser.isSet(angle)) {
      job.Request.AngleDeg = RealValue(name(angle), value(angle), -10.0, 10.0, false,
                                       QStringLiteral("a number of degrees from -10 to 10"));
    }
    if (parser.isSet(position)) {
      s.PrismPosition = WholeValue(name(position), value(position), Setting("PrismPosition"));
    }
    if (parser.isSet(shift)) {
      s.ImageShift = WholeValue(name(shift), value(shift), Setting("ImageShift"));
    }
    if (parser.isSet(pixel)) {
      job.Request.PixelSizeUm =
          RealValue(name(pixel), value(pixel), 0.0, 100.0, true,
                    QStringLiteral("a number of micrometres above 0, up to 100"));
    }
    if (parser.isSet(adc)) {
      job.Request.AdcPrismDeg = RealValue(name(adc), value(adc), 0.0, 10.0, true,
                                          QStringLiteral("a number of degrees above 0, up to 10"));
    }
    if (parser.isSet(format)) {
      const QString f = value(format).trimmed().toLower();
      if (f == QLatin1String("csv")) {
        job.Format = TTableFormat::Csv;
      } else if (f == QLatin1String("text")) {
        job.Format = TTableFormat::Text;
      } else {
        Refuse(name(format), value(format), QStringLiteral("csv or text"));
      }
    }
    return job;
  } catch (const TBadValue& bad) {
    return TTableUsageError{bad.Message};
  }
}

}  // namespace orvelan
