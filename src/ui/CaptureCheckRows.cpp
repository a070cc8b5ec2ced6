/*
 * Turns a capture's measured colour offsets and the model's prediction into translated table rows,
 * suggestion words, and an HTML and tab-separated table. MeasuredRows starts the row list. Then
 * either SuggestionAlongZenith or SuggestionWithoutZenith adds the vertical rows and returns the
 * words. AddFrameRows adds the frame count and scatter last, and Tabled renders the finished list.
 * WeighedSettings and SkyAltitude supply the settings and the altitude the prediction is made
 * with. The functions keep no state, so the row order depends only on the order in which the
 * caller calls them.
 */
#include "ui/CaptureCheckRows.h"

#include <QCoreApplication>
#include <QDateTime>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "capture/CaptureSky.h"
#include "files/Curves.h"
#include "framework/Text.h"
#include "model/AltitudeTable.h"
#include "model/Bodies.h"
#include "night/NightTable.h"

namespace orvelan::check {

namespace {

// A text of the capture check window in the current language; each is marked where it stands.
QString Tr(const char* text) { return QCoreApplication::translate("TCaptureCheckWindow", text); }

// An offset with its sign: "+0.42", "-1.30".
QString Signed(double value, int decimals = 2) {
  // The magnitude is formatted first so that the sign is decided on the rounded text. For example,
  // -0.004 at 2 decimals gives "0.00", which is returned bare rather than as "-0.00" or "+0.00".
  QString digits = QString::number(std::abs(value), 'f', decimals);
  if (digits.toDouble() == 0) return digits;
  return (value < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits;
}

QString Degrees(double value, int decimals) {
  return QString::number(value, 'f', decimals) + QStringLiteral("°");
}

// Blue minus red in the frame, x and y.
std::pair<double, double> BlueMinusRed(const TFrameOffsets& frame) {
  // Blue minus red is the sum of the two steps, (G−R) + (B−G). For example, G−R (0.5, -1) and B−G
  // (0.25, -0.5) give (0.75, -1.5).
  return {frame.GRx + frame.BGx, frame.GRy + frame.BGy};
}

}  // namespace

// The curve library is loaded from the user's folder on every call.
TSettings WeighedSettings(const TCheckSetup& setup) {
  const std::optional<std::array<TPreparedBand, 3>> bands =
      NamedBands(LoadCurveLibrary(UserCurveFolder()), setup.Bands.Filters, setup.Bands.Camera);
  // When NamedBands returns no bands, the setup's settings are used unchanged.
  return bands ? AtBandWavelengths(setup.Settings, *bands) : setup.Settings;
}

std::vector<TRow> MeasuredRows(const capture::TOffsets& offsets, const TFrameOffsets& frame) {
  const auto xy = [](const capture::TPoint& p) {
    return Signed(p.X) + QStringLiteral(", ") + Signed(p.Y);
  };
  // The same B−R vector gives both the length, through hypot, and the direction; for example, (3,
  // 4) is shown as "5.00".
  const auto [brX, brY] = BlueMinusRed(frame);
  // Each measured row leaves its predicted cell empty, because the model's prediction lies only
  // along the vertical.
  return {{Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "G−R (x, y) px")), xy(offsets.GR), {}},
          {Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "B−G (x, y) px")), xy(offsets.BG), {}},
          {Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "B−R 長さ px, 方向")),
           QString::number(std::hypot(brX, brY), 'f', 2) + QStringLiteral(", ") +
               Degrees(PositionAngleDeg(brX, brY), 1),
           {}}};
}

QString SuggestionAlongZenith(const TWeighing& w, const TAlongAcross& a, std::vector<TRow>& rows) {
  const TPredictedOffsets& predicted = w.Predicted;
  const TCorrectorSetting& corrector = w.Corrector;
  rows.push_back({Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "G−R 天頂方向 px")), Signed(a.GRAlong), Signed(predicted.GRPx)});
  rows.push_back({Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "B−G 天頂方向 px")), Signed(a.BGAlong), Signed(predicted.BGPx)});
  // The predicted across offset is zero, which Signed shows as "0.00" with no sign.
  rows.push_back({Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "B−R 横方向 px")), Signed(a.BRAcross), Signed(0)});
  // Best.Value is read as the lever angle for the two-prism corrector and as the wedge angle
  // otherwise, as the words below show.
  const TCorrection best =
      SuggestCorrection(w.Settings, corrector, a.GRAlong, a.BGAlong, w.PixelUm);
  QString words;
  if (corrector.Kind == TCorrectorKind::TwoPrism)
    words = Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "レバーを %1 から %2 に回してください")).arg(Degrees(corrector.LeverDeg, 1), Degrees(best.Value, 1));
  else
    words = Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "ウェッジの角度を %1 から %2 に変えてください")).arg(Degrees(corrector.AngleDeg, 1), Degrees(best.Value, 1));
  if (best.Limited) words += Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", " (補正器の限界です)"));
  // The off-vertical note appears only when the estimate rounds to a nonzero whole degree: 0.4 is
  // dropped, while -0.6 is shown as 1° because the words drop the sign.
  if (const std::optional<double> off =
          CorrectorOffVerticalDeg(w.Settings, corrector, a.BRAcross, w.PixelUm);
      off && std::lround(*off) != 0)
    words += QStringLiteral("\n") + Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "補正器は鉛直から %1 ずれています")).arg(Degrees(std::abs(*off), 0));
  return words;
}

QString SuggestionWithoutZenith(const TWeighing& w, const TFrameOffsets& frame,
                                std::vector<TRow>& rows) {
  // The measured cells stay empty because, without the zenith's direction, the offsets cannot be
  // split along and across the vertical.
  rows.push_back({Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "G−R 天頂方向 px")), {}, Signed(w.Predicted.GRPx)});
  rows.push_back({Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "B−G 天頂方向 px")), {}, Signed(w.Predicted.BGPx)});
  const auto [brX, brY] = BlueMinusRed(frame);
  // Instead of a change, the words give B−R's direction in the frame, which for a capture taken
  // without a corrector points at the zenith.
  return Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "天頂の方向を入れると、変える量を示します。補正器なしのキャプチャでは、B−R は天頂の方向 (%1) を指しています。"))
      .arg(Degrees(PositionAngleDeg(brX, brY), 1));
}

TTable Tabled(const std::vector<TRow>& rows) {
  const QString measured = Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "測定"));
  const QString predicted = Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "予測"));
  // Only row names are HTML-escaped, because every measured and predicted cell is built from
  // numbers in this file.
  QString html = QStringLiteral(
                     "<table cellspacing=0 cellpadding=3><tr><th></th><th>%1</th><th>%2</th></tr>")
                     .arg(measured, predicted);
  // The header starts with an empty cell, so the two column names stand over the value columns and
  // not over the names.
  QString plain = QStringLiteral("\t%1\t%2\n").arg(measured, predicted);
  for (const TRow& row : rows) {
    html += QStringLiteral("<tr><td>%1</td><td align=right>%2</td><td align=right>%3</td></tr>")
                .arg(row.Name.toHtmlEscaped(), row.Measured, row.Predicted);
    plain += QStringLiteral("%1\t%2\t%3\n").arg(row.Name, row.Measured, row.Predicted);
  }
  return {html + QStringLiteral("</table>"), plain};
}

void AddFrameRows(const capture::TMeasurement& m, std::vector<TRow>& rows) {
  rows.push_back({Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "フレーム")), QString::number(m.Frames), {}});
  rows.push_back({Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "ばらつき G−R, B−G px")),
                  QString::number(std::hypot(m.Scatter.GR.X, m.Scatter.GR.Y), 'f', 2) +
                      QStringLiteral(", ") +
                      QString::number(std::hypot(m.Scatter.BG.X, m.Scatter.BG.Y), 'f', 2),
                  {}});
}

TSkyAltitude SkyAltitude(const TCheckSetup& setup, const std::optional<capture::TCaptureInfo>& info) {
  // Without a site or capture information, there is no altitude and no words, and the caller falls
  // back to its altitude box without comment.
  if (!setup.Sky.Site || !info) return {};
  const TSavedSite& site = *setup.Sky.Site;
  // at() throws std::out_of_range for an index past kPlanetChoices, which becomes an exception for
  // the caller.
  const auto planet = static_cast<std::size_t>(setup.Sky.Planet);
  // The planet as the main window's menu names it.
  const QString name =
      QCoreApplication::translate("TForm1", BodyFacts(kPlanetChoices.at(planet)).Caption);
  // The green wavelength is passed along with the body and the site.
  const std::optional<capture::TCaptureAltitude> found = capture::CaptureAltitude(
      {PlanetBody(planet), {site.LatitudeDeg, site.LongitudeDeg, site.HeightM}, {}},
      setup.Settings.WavelengthG, *info);
  // A missing result means the capture carries no time, so the altitude box is used and the words
  // say so.
  if (!found)
    return {std::nullopt, Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "キャプチャに時刻がないため、%1 の高度は撮影時の高度の欄から取ります。")).arg(name)};
  const QString when =
      QDateTime::fromSecsSinceEpoch(found->Utc, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // Out of range, the altitude is shown in the words but not returned, so the box's value is used
  // instead.
  if (!found->InRange)
    return {std::nullopt,
            Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "%1 は %2 UTC に高度 %3 で、計算の範囲外です。撮影時の高度の欄を使います。"))
                .arg(name, when, Degrees(found->AltitudeDeg, 2))};
  return {found->AltitudeDeg,
          Tr(QT_TRANSLATE_NOOP("TCaptureCheckWindow", "撮影時の高度: %1 の %2 UTC の高度 %3 (観測地「%4」)"))
              .arg(name, when, Degrees(found->AltitudeDeg, 2), Quoted(site.Name, kSiteNameShownChars))};
}

}  // namespace orvelan::check
