/*
 * Turns a night request into rows and then into the night's files and texts.
 * ComputeNightTableBetween asks the sky code for the kept instants over a span. It then traces the
 * altitude table at each instant's altitude, on a copy of the table request whose elevation is the
 * site's height. NightSpan supplies the span that the offsets, the table and WhyNoRows all use,
 * and it throws for a date the zone skipped. The CSV header, the CSV rows and the text all take
 * their columns from kSkyColumns and NightColumns, so their cells line up. NightScheduleRows feeds
 * both NightSchedule and NightScheduleEntries, so the entries' Row indices point into the same
 * rows the schedule was computed on.
 */
#include "night/NightTable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "model/FormatNumber.h"
#include "model/Prism.h"
#include "model/Rotation.h"
#include "model/Parallel.h"
#include "model/TranslationMark.h"
#include "night/SiteClock.h"
#include "sky/SkyError.h"

namespace orvelan {

namespace {

using S = const sky::TNightRow&;
// The order here is the order every file writes these columns after the two times; each
// captureless lambda converts to the plain function pointer TNightSkyColumn holds. The patterns
// are read only by NightText, since the CSV writes FormatShortest.
constexpr std::array<TNightSkyColumn, 4> kSkyColumns{{
    {"sun_altitude_deg", "°", "0.0", [](S r) { return r.SunAltitudeDeg; }},
    {"planet_azimuth_deg", "°", "0.0", [](S r) { return r.AzimuthDeg; }},
    {"parallactic_angle_deg", "°", "0.0", [](S r) { return r.ParallacticDeg; }},
    {"planet_diameter_arcsec", "''", "0.0", [](S r) { return r.DiameterArcsec; }},
}};

// The instant in the given zone; every local time and offset of the night is read through this.
QDateTime At(sky::TUtcSeconds utc, const QTimeZone& zone) {
  return QDateTime::fromSecsSinceEpoch(utc, zone);
}
// UTC written with "Z".
QDateTime AtUtc(sky::TUtcSeconds utc) { return QDateTime::fromSecsSinceEpoch(utc, Qt::UTC); }

// Air is copied whole, then its wavelength is replaced by the settings' green one, so refraction
// is always computed for that filter whatever the request's Air carried. AllDay is passed through
// so the sky code keeps daytime rows as well.
sky::TNightRequest SkyRequest(const TNightTableRequest& request, sky::TUtcSeconds start,
                              sky::TUtcSeconds end, std::int64_t stepSeconds) {
  sky::TNightRequest night;
  night.Body = request.Body;
  night.Site = request.Site;
  night.Air = request.Air;
  night.Air.WavelengthNm = request.Table.Settings.WavelengthG;
  night.Start = start;
  night.End = end;
  night.StepSeconds = stepSeconds;
  night.AllDay = request.AllDay;
  return night;
}

sky::TNightRequest SkyRequest(const TNightTableRequest& request) {
  const auto [start, end] = NightSpan(request);
  // StepMinutes is widened before the multiplication, so the seconds are computed in 64 bits.
  return SkyRequest(request, start, end, std::int64_t{request.StepMinutes} * 60);
}

// "+09:00", "-03:00", "+00:00"; seconds only where an old local mean time has them.
QString OffsetText(int offsetSeconds) {
  // Hours and minutes come from the magnitude, the sign is written separately: -12600 gives size
  // 12600, 12600/3600 = 3 and 12600/60%60 = 30, so "-03:30".
  const int size = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
  QString text = QStringLiteral("%1%2:%3")
                     .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                     .arg(size / 3600, 2, 10, QLatin1Char('0'))
                     .arg(size / 60 % 60, 2, 10, QLatin1Char('0'));
  // A third field appears only when the offset is not whole minutes, so ordinary zones keep the
  // HH:MM form.
  if (size % 60 != 0) text += QStringLiteral(":%1").arg(size % 60, 2, 10, QLatin1Char('0'));
  return text;
}

// What would leave less at the corrector's limit, within the ranges of its inputs.
std::string WhatHelps(const TTableRequest& table) {
  // With a prism angle, a larger angle helps while it is below kAdcPrism.Maximum. The distance is
  // checked against AdcPositionMm when that is given, otherwise the setting's own range. Without a
  // prism angle only the distance is offered. At most two suggestions arise, so "or" joins them;
  // with none, "a stronger corrector".
  std::vector<std::string> helps;
  const TNumericSetting& position = SettingOf(&TSettings::PrismPosition);
  if (table.AdcPrismDeg) {
    if (*table.AdcPrismDeg < kAdcPrism.Maximum) helps.emplace_back("a larger prism angle");
    const bool farther = table.AdcPositionMm ? *table.AdcPositionMm < kAdcPosition.Maximum
                                             : table.Settings.PrismPosition < position.Maximum;
    if (farther) helps.emplace_back("a longer distance");
  } else if (table.Settings.PrismPosition < position.Maximum) {
    helps.emplace_back("a longer distance");
  }
  if (helps.empty()) return "a stronger corrector";
  return helps.size() == 1 ? helps[0] : helps[0] + " or " + helps[1];
}

}  // namespace

std::vector<TTableColumn> NightColumns(const TTableRequest& request) {
  using R = const TAltitudeRow&;
  std::vector<TTableColumn> columns = TableColumns(request);
  // adc_at_limit is added only for a request with a prism angle, while best_angle_at_limit is
  // always added; both flags are written as 1.0 or 0.0 so they format like any other numeric
  // column.
  if (request.AdcPrismDeg) {
    columns.push_back({"adc_at_limit", QT_TRANSLATE_NOOP("TTableColumn", "2枚式 限界"), "", "0",
                       [](R r) { return r.AdcLimited ? 1.0 : 0.0; }});
  }
  columns.push_back({"best_angle_at_limit", QT_TRANSLATE_NOOP("TTableColumn", "最適角 限界"), "",
                     "0", [](R r) { return r.BestLimited ? 1.0 : 0.0; }});
  return columns;
}

std::vector<int> NightOffsets(const TNightTableRequest& request) {
  const QTimeZone& zone = request.Zone;
  const auto [start, end] = NightSpan(request);
  // The first offset is the one in force at the night's start; a later one is added only for a
  // transition strictly inside the span that changes the offset from the last one kept. For
  // example, a night starting at +3600 with a change to 0 at 01:00 UTC gives {3600, 0}.
  std::vector<int> offsets{zone.offsetFromUtc(At(start, zone))};
  // transitions is asked only for a zone that reports having any.
  if (zone.hasTransitions()) {
    for (const QTimeZone::OffsetData& t : zone.transitions(At(start, zone), At(end, zone))) {
      const qint64 when = t.atUtc.toSecsSinceEpoch();
      if (when > start && when < end && t.offsetFromUtc != offsets.back()) {
        offsets.push_back(t.offsetFromUtc);
      }
    }
  }
  return offsets;
}

QString NightClockTime(const TNightTableRequest& request, sky::TUtcSeconds utc) {
  const QDateTime at = At(utc, request.Zone);
  QString time = at.toString(QStringLiteral("HH:mm"));
  // The offset is appended only when the night has more than one, so on such a night 01:30 before
  // and after the change read "01:30+01:00" and "01:30+00:00".
  if (NightOffsets(request).size() > 1) time += OffsetText(at.offsetFromUtc());
  return time;
}

std::string ZoneLine(const TNightTableRequest& request) {
  QStringList offsets;
  for (const int offset : NightOffsets(request)) {
    // Each offset becomes "UTC+01:00"; they are joined with ", then " in the order NightOffsets
    // keeps them.
    offsets << QStringLiteral("UTC") + OffsetText(offset);
  }
  return QStringLiteral("time zone: %1 (%2)")
      .arg(QString::fromUtf8(request.Zone.id()), offsets.join(QStringLiteral(", then ")))
      .toStdString();
}

std::span<const TNightSkyColumn> NightSkyColumns() { return kSkyColumns; }

sky::TBody PlanetBody(std::size_t index) { return kPlanetChoices.at(index); }

int PlanetIndex(std::string_view name) {
  // Characters go through unsigned char before isspace and tolower, since a negative char is
  // undefined for them. "  Saturn " is trimmed and lowered to "saturn" before the search.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!name.empty() && space(name.front())) name.remove_prefix(1);
  while (!name.empty() && space(name.back())) name.remove_suffix(1);
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto* it = std::find(kPlanetNames.begin(), kPlanetNames.end(), lower);
  return it == kPlanetNames.end() ? -1 : static_cast<int>(it - kPlanetNames.begin());
}

int16_t ModelElevation(double heightM) noexcept {
  // lround rounds halves away from zero, and the long bounds match its type so clamp deduces one
  // type: -30.4 gives 0, 1234.5 gives 1235, 12000 gives 10000, always within int16_t.
  return static_cast<int16_t>(std::clamp(std::lround(heightM), 0L, 10000L));
}

std::pair<sky::TUtcSeconds, sky::TUtcSeconds> NightSpan(QDate date, const QTimeZone& zone,
                                                        double longitudeDeg) {
  // The zone serves only to check that the date exists; the span itself depends on the date and
  // the longitude alone.
  if (!DateExists(date, zone)) {
    throw sky::TSkyError(date.toString(Qt::ISODate).toStdString() + " does not exist in " +
                         zone.id().toStdString() + ": its clocks skipped that day.");
  }
  return SolarNightSpan(date, longitudeDeg);
}

std::pair<sky::TUtcSeconds, sky::TUtcSeconds> NightSpan(const TNightTableRequest& request) {
  return NightSpan(request.Date, request.Zone, request.Site.LongitudeDeg);
}

std::string FarZoneWarning(const TNightTableRequest& request) {
  const double longitude = request.Site.LongitudeDeg;
  // A skipped date returns empty before NightSpan, which would throw for it.
  if (!DateExists(request.Date, request.Zone) ||
      !ZoneFarFromSun(request.Date, request.Zone, longitude))
    return {};
  const int offset = request.Zone.offsetFromUtc(AtUtc(NightSpan(request).first));
  // The Sun's offset is rounded to whole seconds, then cut to whole minutes: 33545 s becomes 559
  // minutes, 33540 s, written "+09:19".
  const int sun = static_cast<int>(std::lround(SunOffsetSeconds(longitude))) / 60 * 60;
  return "warning: time zone " + request.Zone.id().toStdString() + " (UTC" +
         OffsetText(offset).toStdString() + ") is more than " +
         std::to_string(kFarZoneSeconds / 3600) + " hours from the Sun's time at longitude " +
         FormatNumber("0.00", longitude) + "° (about UTC" + OffsetText(sun).toStdString() +
         "): the night is the Sun's night there, its times on the zone's clock.";
}

std::vector<TNightTableRow> ComputeNightTable(const TNightTableRequest& request) {
  const auto [start, end] = NightSpan(request);
  // The whole night's span at the request's step, kept rows only.
  return ComputeNightTableBetween(request, start, end, std::int64_t{request.StepMinutes} * 60);
}

std::vector<TNightTableRow> ComputeNightTableBetween(const TNightTableRequest& request,
                                                     sky::TUtcSeconds start, sky::TUtcSeconds end,
                                                     std::int64_t stepSeconds) {
  // The sky code returns only the instants it keeps, so rows has one slot per kept instant.
  const std::vector<sky::TNightRow> night =
      sky::ComputeNightRows(SkyRequest(request, start, end, stepSeconds));
  TTableRequest table = request.Table;
  table.Settings.Elevation = ModelElevation(request.Site.HeightM);
  std::vector<TNightTableRow> rows(night.size());
  // rows is sized before the runs start, so each index is written once by the run that holds it
  // and no two runs share a slot.
  detail::ForEachRun(rows.size(), 1, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      const double altitude = night[i].AltitudeDeg;
      // The atmosphere is computed at the row's own fractional altitude with the request's
      // refractivity scale, then the altitude row from it; each row is stamped with the request's
      // planet.
      rows[i] = {night[i],
                 ComputeAltitudeRow(table, altitude,
                                    ComputeAtmosphereAt(table.Settings, altitude,
                                                        table.RefractivityScale)),
                 request.Body};
    }
  });
  return rows;
}

bool SameNight(const TNightTableRequest& a, const TNightTableRequest& b) {
  // The copies zero the fields a row never reads (each row has its own altitude, and Elevation is
  // replaced by the site's height), so changing only these in the window still counts as the same
  // night.
  const auto rowInputs = [](TSettings s) {
    s.Altitude = 0;
    s.PlanetSize = 0;
    s.Elevation = 0;
    return s;
  };
  // Air's wavelength is not compared on its own: SkyRequest replaces it with the settings' green
  // wavelength, which the settings comparison already covers.
  return rowInputs(a.Table.Settings) == rowInputs(b.Table.Settings) &&
         a.Table.AngleDeg == b.Table.AngleDeg && a.Table.PixelSizeUm == b.Table.PixelSizeUm &&
         a.Table.AdcPrismDeg == b.Table.AdcPrismDeg &&
         a.Table.AdcPositionMm == b.Table.AdcPositionMm && a.Table.Bands == b.Table.Bands &&
         a.Table.RefractivityScale == b.Table.RefractivityScale && a.Body == b.Body &&
         a.Site.LatitudeDeg == b.Site.LatitudeDeg && a.Site.LongitudeDeg == b.Site.LongitudeDeg &&
         a.Site.HeightM == b.Site.HeightM && a.Air.TemperatureC == b.Air.TemperatureC &&
         a.Air.PressureHPa == b.Air.PressureHPa && a.Date == b.Date && a.Zone == b.Zone &&
         a.StepMinutes == b.StepMinutes && a.AllDay == b.AllDay;
}

std::string WhyNoRows(const TNightTableRequest& request) {
  const std::string planet(sky::BodyName(request.Body));
  const std::string date = request.Date.toString(Qt::ISODate).toStdString();
  const std::string lowest = FormatShortest(kLowestAltitudeDeg) + " degrees";
  // Only a night without AllDay is tried again with AllDay set. If that yields sky rows, the
  // planet is high enough only in daylight; otherwise it never reaches the lowest altitude at all.
  if (!request.AllDay) {
    TNightTableRequest allDay = request;
    allDay.AllDay = true;
    if (!sky::ComputeNightRows(SkyRequest(allDay)).empty()) {
      return planet + " stands " + lowest + " or more above the horizon on " + date +
             " only while the Sun is up (or the Sun does not set there).";
    }
  }
  return planet + " does not rise " + lowest + " above the horizon at this site on " + date + ".";
}

std::optional<double> NightRotationLimit(const TNightTableRequest& request,
                                         const TNightTableRow& row) {
  if (!request.Table.PixelSizeUm) return std::nullopt;
  // The row's own Body is used, not the request's, so a plan's rows of several planets each get
  // their own planet's limit.
  return RotationLimitSeconds(row.Body,
                              SensorToSkyArcsec(request.Table.Settings, *request.Table.PixelSizeUm),
                              row.Sky.DiameterArcsec);
}

std::string NightCsvHeader(const TNightTableRequest& request) {
  // The column order here must match NightCsvRows: the two times, the sky columns, NightColumns,
  // then the rotation column.
  std::string csv = "time_utc,time_local";
  for (const TNightSkyColumn& c : kSkyColumns) (csv += ',') += c.Name;
  for (const TTableColumn& c : NightColumns(request.Table)) (csv += ',') += c.Name;
  if (request.Table.PixelSizeUm) (csv += ',') += kRotationColumn.Name;
  return csv + '\n';
}

std::string NightCsvRows(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                         std::string_view lead) {
  const std::vector<TTableColumn> columns = NightColumns(request.Table);
  std::string csv;
  // Field by field: each appended after its comma (no temporary strings).
  const auto field = [&csv](std::string_view text) {
    csv += ',';
    csv += text;
  };
  const bool rotation = request.Table.PixelSizeUm.has_value();
  for (const TNightTableRow& row : rows) {
    // lead is written as given, with no comma added, so a caller's first column must carry its own
    // comma; an empty lead leaves time_utc first.
    csv += lead;
    csv += AtUtc(row.Sky.Utc).toString(Qt::ISODate).toStdString();
    field(At(row.Sky.Utc, request.Zone).toString(Qt::ISODate).toStdString());
    for (const TNightSkyColumn& c : kSkyColumns) field(FormatShortest(c.Value(row.Sky)));
    for (const TTableColumn& c : columns) field(FormatShortest(c.Value(row.Row)));
    if (rotation) {
      const std::optional<double> limit = NightRotationLimit(request, row);
      // An empty cell keeps the column count when a row has no limit, as for the Moon.
      field(limit ? FormatShortest(*limit) : std::string());
    }
    csv += '\n';
  }
  return csv;
}

std::string NightCsv(const TNightTableRequest& request, std::span<const TNightTableRow> rows) {
  return NightCsvHeader(request) + NightCsvRows(request, rows);
}

std::string NightText(const TNightTableRequest& request, std::span<const TNightTableRow> rows) {
  const std::vector<TTableColumn> columns = NightColumns(request.Table);
  std::vector<std::vector<std::string>> lines(rows.size() + 1);
  // lines[0] is the header row; row i of the night goes to lines[i + 1].
  lines[0] = {"time_utc", "time_local"};
  for (const TNightSkyColumn& c : kSkyColumns) lines[0].push_back(TextHeader(c.Name, c.Unit));
  for (const TTableColumn& c : columns) lines[0].push_back(TextHeader(c.Name, c.Unit));
  const bool rotation = request.Table.PixelSizeUm.has_value();
  if (rotation) lines[0].push_back(TextHeader(kRotationColumn.Name, kRotationColumn.Unit));
  // The window shows its whole degrees whole; a night's altitude is a fraction of one, shown
  // as the true altitude beside it is.
  std::vector<std::string_view> patterns;
  patterns.reserve(columns.size());
  for (const TTableColumn& c : columns) {
    // Patterns are picked once per column, not per row; only altitude_deg is overridden.
    patterns.push_back(c.Name == "altitude_deg" ? std::string_view("0.00") : c.Pattern);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TNightTableRow& row = rows[i];
    std::vector<std::string>& line = lines[i + 1];
    line.push_back(AtUtc(row.Sky.Utc).toString(QStringLiteral("HH:mm")).toStdString());
    line.push_back(NightClockTime(request, row.Sky.Utc).toStdString());
    for (const TNightSkyColumn& c : kSkyColumns) line.push_back(FormatNumber(c.Pattern, c.Value(row.Sky)));
    for (std::size_t c = 0; c < columns.size(); ++c) {
      line.push_back(FormatNumber(patterns[c], columns[c].Value(row.Row)));
    }
    if (rotation) {
      const std::optional<double> limit = NightRotationLimit(request, row);
      line.push_back(limit ? FormatNumber(kRotationColumn.Pattern, *limit) : std::string());
    }
  }
  return ZoneLine(request) + '\n' + PanelledText(lines, 2);
}

namespace {

std::vector<TScheduleRow> NightScheduleRows(const TNightTableRequest& request,
                                            std::span<const TNightTableRow> rows) {
  // The rows are split into two parallel vectors, the altitude rows and the parallactic angles,
  // index by index.
  std::vector<TAltitudeRow> tableRows;
  std::vector<double> parallactic;
  for (const TNightTableRow& row : rows) {
    tableRows.push_back(row.Row);
    parallactic.push_back(row.Sky.ParallacticDeg);
  }
  // The corrector follows the presence of a prism angle, as in NightColumns and ScheduleLine.
  const TCorrector corrector = request.Table.AdcPrismDeg ? TCorrector::TwoPrism : TCorrector::Wedge;
  return ScheduleRows(tableRows, parallactic, corrector);
}

}  // namespace

TSchedule NightSchedule(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                        double tolerancePx, TMount mount) {
  // Checked before any schedule is computed, so a request without a pixel size never yields a
  // partial result.
  if (!request.Table.PixelSizeUm) {
    throw std::invalid_argument("NightSchedule: the request has no pixel size");
  }
  return ComputeSchedule(NightScheduleRows(request, rows), *request.Table.PixelSizeUm,
                         tolerancePx, mount);
}

std::vector<TScheduleEntry> NightScheduleEntries(const TNightTableRequest& request,
                                                 std::span<const TNightTableRow> rows,
                                                 const TSchedule& schedule) {
  return ScheduleEntries(NightScheduleRows(request, rows), schedule);
}

std::string ScheduleCsv(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                        const TSchedule& schedule) {
  std::string csv =
      "time_utc,time_local,altitude_deg,parallactic_angle_deg,setting_deg,turn_deg,"
      "worst_residual_px,at_limit\n";
  for (const TScheduleEntry& e : NightScheduleEntries(request, rows, schedule)) {
    // e.Row indexes rows, which holds only because the entries were computed from these same rows.
    const sky::TNightRow& sky = rows[e.Row].Sky;
    csv += AtUtc(sky.Utc).toString(Qt::ISODate).toStdString();
    for (const std::string& text :
         {At(sky.Utc, request.Zone).toString(Qt::ISODate).toStdString(),
          FormatShortest(sky.AltitudeDeg), FormatShortest(sky.ParallacticDeg),
          FormatShortest(e.SettingDeg), FormatShortest(e.TurnDeg), FormatShortest(e.ResidualPx),
          std::string(e.AtLimit ? "1" : "0")}) {
      csv += ',';
      csv += text;
    }
    csv += '\n';
  }
  return csv;
}

TScheduleLine ScheduleLine(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                           std::span<const TScheduleEntry> entries, std::size_t index) {
  const TScheduleEntry& entry = entries[index];
  const sky::TNightRow& sky = rows[entry.Row].Sky;
  const std::string turn = FormatNumber("0.0", entry.TurnDeg);
  TScheduleLine line;
  line.Time = NightClockTime(request, sky.Utc).toStdString();
  line.Adjusted = entry.Adjusted;
  line.Lever = request.Table.AdcPrismDeg.has_value();
  line.SettingDeg = FormatNumber("0.0", entry.SettingDeg);
  // The first line gets no turn. Later lines get a sign: FormatNumber already writes a leading
  // '-', so only the others get '+', for example 4.2 gives "+4.2" and -3.0 stays "-3.0".
  if (index > 0) line.TurnDeg = (turn.front() == '-' ? "" : "+") + turn;
  line.AltitudeDeg = FormatNumber("0.0", sky.AltitudeDeg);
  line.WorstPx = FormatNumber("0.00", entry.ResidualPx);
  line.AtLimit = entry.AtLimit;
  // True only on the first entry that is not at the limit right after one that is.
  line.LeftLimit = !entry.AtLimit && index > 0 && entries[index - 1].AtLimit;
  if (entry.AtLimit) line.Helps = WhatHelps(request.Table);
  return line;
}

std::string ScheduleText(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                         const TSchedule& schedule, TMount mount) {
  const std::vector<TScheduleEntry> entries = NightScheduleEntries(request, rows, schedule);
  std::vector<std::vector<std::string>> lines;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TScheduleLine line = ScheduleLine(request, rows, entries, i);
    const std::string what = line.Lever ? "lever " : "wedge ";
    // The turn is shown only on an equatorial mount and past the first line; the first line and
    // every alt-az line say which way the thick side goes.
    const std::string how = mount == TMount::Equatorial && !line.TurnDeg.empty()
                                ? "turn " + line.TurnDeg + "°"
                                : std::string("thick side toward the horizon");
    std::vector<std::string>& cells = lines.emplace_back();
    // A kept setting leaves the third cell empty rather than dropping it, so the altitude and
    // residual columns stay aligned across lines.
    cells = {line.Time,
             (line.Adjusted ? "set " : "keep ") + what + line.SettingDeg + "°" +
                 (line.Adjusted ? "," : ""),
             line.Adjusted ? how : std::string(),
             "altitude " + line.AltitudeDeg + "°", "worst " + line.WorstPx + " px"};
    if (line.AtLimit) {
      cells.push_back("corrector at its limit: " + line.WorstPx + " px left; " + line.Helps +
                      " would help");
    } else if (line.LeftLimit) {
      cells.emplace_back("corrector off its limit");
    }
  }
  // The sense of a turn is explained only for an equatorial mount, the only mount whose lines show
  // turns.
  const std::string sense =
      mount == TMount::Equatorial
          ? "a + turn is counterclockwise, seen from behind the camera towards the sky\n"
          : "";
  return ZoneLine(request) + '\n' + sense + AlignedText(lines);
}

}  // namespace orvelan
