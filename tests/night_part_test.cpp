// A part of the night: the clock times that bound it, the instants they name in a night that
// runs from evening to morning, and the rows and the schedule from a start instant.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <optional>
#include <vector>

#include "night/NightPart.h"
#include "night_test_support.h"
#include "sky/Sky.h"

namespace orvelan {
namespace {

using testing_support::SaturnFromTokyo;

sky::TUtcSeconds Local(const char* isoLocal, const char* zone) {
  return QDateTime(QDateTime::fromString(QString::fromLatin1(isoLocal), Qt::ISODate).date(),
                   QDateTime::fromString(QString::fromLatin1(isoLocal), Qt::ISODate).time(),
                   QTimeZone(zone))
      .toSecsSinceEpoch();
}

TEST(ParsedClockTime, TakesHoursAndMinutesOfOneDay) {
  const struct {
    const char* Text;
    std::optional<QTime> Time;
  } cases[] = {
      {"22:00", QTime(22, 0)}, {"9:05", QTime(9, 5)},   {" 04:30 ", QTime(4, 30)},
      {"00:00", QTime(0, 0)},  {"23:59", QTime(23, 59)}, {"24:00", std::nullopt},
      {"12:60", std::nullopt}, {"2200", std::nullopt},  {"22:0", std::nullopt},
      {"22:00:00", std::nullopt}, {"-1:00", std::nullopt}, {"", std::nullopt},
      {"ab:cd", std::nullopt}, {"10pm", std::nullopt},  {"+1:00", std::nullopt},
      {"１０:００", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParsedClockTime(QString::fromUtf8(c.Text)), c.Time) << c.Text;
  }
}

// A night runs from noon to noon: a time before noon is the next morning's, and a span runs
// forward in real time, across midnight and across the hour the clocks go back.
TEST(ClockSpan, NamesInstantsFromEveningToMorning) {
  const struct {
    const char* Zone;
    QDate Date;
    std::optional<QTime> From, Until;
    const char *FromLocal, *UntilLocal;  // none: no span
  } cases[] = {
      {"Asia/Tokyo", {2026, 12, 12}, QTime(22, 0), QTime(4, 0), "2026-12-12T22:00",
       "2026-12-13T04:00"},
      {"Asia/Tokyo", {2026, 12, 12}, QTime(17, 0), QTime(20, 0), "2026-12-12T17:00",
       "2026-12-12T20:00"},
      {"Asia/Tokyo", {2026, 12, 12}, QTime(1, 30), std::nullopt, "2026-12-13T01:30",
       "2026-12-13T12:00"},
      {"Asia/Tokyo", {2026, 12, 12}, std::nullopt, QTime(11, 59), "2026-12-12T12:00",
       "2026-12-13T11:59"},
      {"Asia/Tokyo", {2026, 12, 12}, QTime(12, 0), QTime(12, 1), "2026-12-12T12:00",
       "2026-12-12T12:01"},
      {"Asia/Tokyo", {2026, 12, 12}, QTime(4, 0), QTime(22, 0), nullptr, nullptr},
      {"Asia/Tokyo", {2026, 12, 12}, QTime(22, 0), QTime(22, 0), nullptr, nullptr},
      {"Asia/Tokyo", {2026, 12, 12}, std::nullopt, QTime(12, 0), nullptr, nullptr},
      {"Asia/Tokyo", {2026, 12, 31}, QTime(23, 0), QTime(1, 0), "2026-12-31T23:00",
       "2027-01-01T01:00"},
  };
  for (const auto& c : cases) {
    TNightTableRequest request = SaturnFromTokyo();
    request.Zone = QTimeZone(c.Zone);
    request.Date = c.Date;
    const std::optional<TNightSpan> span = ClockSpan(request, c.From, c.Until);
    if (c.FromLocal == nullptr) {
      EXPECT_FALSE(span.has_value()) << c.Date.toString().toStdString();
      continue;
    }
    ASSERT_TRUE(span.has_value()) << c.FromLocal;
    EXPECT_EQ(span->From, Local(c.FromLocal, c.Zone)) << c.FromLocal;
    EXPECT_EQ(span->Until, Local(c.UntilLocal, c.Zone)) << c.UntilLocal;
  }
  // The night the clocks go back in London: 00:30 to 02:30 on the clock is three real hours.
  TNightTableRequest london = SaturnFromTokyo();
  london.Zone = QTimeZone("Europe/London");
  london.Date = QDate(2026, 10, 24);
  const std::optional<TNightSpan> back = ClockSpan(london, QTime(0, 30), QTime(2, 30));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Until - back->From, 3 * 3600);
}

// The rows of a span are the night's own rows in it, bit for bit, led by a row at its start
// where the start falls between two of them and the planet is up in the dark there.
TEST(RowsInSpan, KeepTheNightsRowsLedByOneAtTheStart) {
  const TNightTableRequest request = SaturnFromTokyo();
  const std::vector<TNightTableRow> night = ComputeNightTable(request);
  ASSERT_GT(night.size(), 30u);
  const struct {
    std::optional<QTime> From, Until;
    bool RowAtFrom;     // the first row is at From itself
    bool FirstOfNight;  // the first row is the night's first
  } cases[] = {
      {QTime(19, 0), QTime(21, 0), true, false},     // on the night's instants
      {QTime(19, 5), QTime(21, 0), true, false},     // between two of them
      {QTime(21, 7), std::nullopt, true, false},     // to the night's end
      {QTime(13, 0), QTime(19, 0), false, true},     // from daylight
      {std::nullopt, QTime(20, 0), false, true},     // from the night's start
  };
  for (const auto& c : cases) {
    const std::optional<TNightSpan> span = ClockSpan(request, c.From, c.Until);
    ASSERT_TRUE(span.has_value());
    const std::vector<TNightTableRow> rows = RowsInSpan(request, night, *span);
    const std::string name = (c.From ? c.From->toString() : QStringLiteral("-")).toStdString();
    ASSERT_FALSE(rows.empty()) << name;
    EXPECT_EQ(rows.front().Sky.Utc == span->From, c.RowAtFrom) << name;
    EXPECT_EQ(rows.front() == night.front(), c.FirstOfNight) << name;
    std::size_t fromNight = 0;
    for (const TNightTableRow& row : rows) {
      EXPECT_GE(row.Sky.Utc, span->From) << name;
      EXPECT_LT(row.Sky.Utc, span->Until) << name;
      for (const TNightTableRow& same : night) fromNight += same == row ? 1 : 0;
    }
    // Every row but an off-step one at the start is the night's own; none of the night's
    // rows in the span is left out.
    const bool offStep = c.RowAtFrom && rows.front().Sky.Utc != night.front().Sky.Utc &&
                         (rows.front().Sky.Utc - night.front().Sky.Utc) % 600 != 0;
    EXPECT_EQ(fromNight, rows.size() - (offStep ? 1 : 0)) << name;
    std::size_t inSpan = 0;
    for (const TNightTableRow& row : night)
      inSpan += row.Sky.Utc >= span->From && row.Sky.Utc < span->Until ? 1 : 0;
    EXPECT_EQ(inSpan, fromNight) << name;
  }
  // After the planet has set no row; between two instants of the night, the start's alone.
  for (const auto& [from, until] : {std::pair{QTime(3, 0), QTime(4, 0)},
                                    std::pair{QTime(19, 1), QTime(19, 2)}}) {
    const std::vector<TNightTableRow> none =
        RowsInSpan(request, night, *ClockSpan(request, from, until));
    EXPECT_EQ(none.size(), from == QTime(19, 1) ? 1u : 0u) << from.toString().toStdString();
  }
}

// The schedule from a start instant begins with the best setting of that instant: the lever of
// the planet's place there, not of the night's next instant.
TEST(RowsInSpan, TheScheduleStartsWithTheSettingAtTheStart) {
  const TNightTableRequest request = SaturnFromTokyo();
  const std::vector<TNightTableRow> night = ComputeNightTable(request);
  for (const QTime start : {QTime(18, 3), QTime(21, 7), QTime(22, 47)}) {
    const TNightSpan span = *ClockSpan(request, start, std::nullopt);
    const std::vector<TNightTableRow> rows = RowsInSpan(request, night, span);
    const TSchedule schedule = NightSchedule(request, rows, 0.5, TMount::Equatorial);
    ASSERT_FALSE(schedule.Adjustments.empty());
    const TAdjustment& first = schedule.Adjustments.front();
    ASSERT_EQ(first.Row, 0u);
    EXPECT_EQ(rows[0].Sky.Utc, span.From);
    sky::TAir air;
    air.WavelengthNm = request.Table.Settings.WavelengthG;
    const sky::TSkyPosition place =
        sky::ComputeSkyPosition(request.Body, request.Site, air, span.From);
    EXPECT_NEAR(rows[0].Sky.AltitudeDeg, place.AltitudeDeg, 1e-6);
    EXPECT_EQ(first.SettingDeg, rows[0].Row.AdcLeverDeg);
    // The night's next instant has a lever of its own: the start's row is the one that counts.
    ASSERT_GT(rows.size(), 1u);
    EXPECT_NE(first.SettingDeg, rows[1].Row.AdcLeverDeg);
  }
  EXPECT_EQ(RowsSpanText(request, {}), "");
  EXPECT_EQ(RowsSpanText(request, night).substr(5, 4), " to ");
}

}  // namespace
}  // namespace orvelan
