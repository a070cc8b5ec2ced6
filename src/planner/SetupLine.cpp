/*
 * Builds the rich-text setup line and lays it out in a label. SetupLinePieces turns a request into
 * pieces in this order: focal length, wavelengths, glass, then the elevation or tonight's site,
 * pixel size and corrector. The first piece gets a prefix, every piece but the last a separator,
 * and the links come last. TSetupLineLabel keeps the pieces and lays them out again on SetPieces,
 * on a resize and on a font change. It measures each growing line with a QTextDocument and puts a
 * <br> before any piece that would overflow the width.
 */
#include "planner/SetupLine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QStringList>
#include <QTextDocument>
#include <cmath>

#include "framework/Text.h"
#include "planner/PlannerText.h"

namespace orvelan {

namespace {

// The most characters of a site's name the line shows.
constexpr qsizetype kSiteNameShown = 24;

// The target goes into the href unescaped, while the translated link text is HTML-escaped.
QString Link(std::string_view target, const char* japanese) {
  return QStringLiteral("<a href=\"%1\">%2</a>")
      .arg(Text(target), PlannerText(japanese).toHtmlEscaped());
}

// A value of an optional input as its box shows it, or none.
QString Shown(const std::optional<double>& value, const TRealSetting& setting) {
  // An absent optional input shows the translated none text in place of a number.
  if (!value) return PlannerText(kNoneText);
  const QString unit = Text(setting.Unit);
  // Only a degree unit follows the number directly, as in "45.0°"; every other unit gets a space
  // first.
  const bool degrees = unit == QStringLiteral("°");  // written against the number
  return QString::number(*value, 'f', setting.Decimals) +
         (degrees ? QString() : QStringLiteral(" ")) + unit;
}

}  // namespace

QStringList SetupLinePieces(const TTableRequest& request, bool tonight,
                            const std::optional<TSavedSite>& site) {
  const TSettings& s = request.Settings;
  QStringList parts;
  parts << PlannerText(QT_TRANSLATE_NOOP("TPlanner", "焦点距離 %1 mm")).arg(s.FocalLength)
        << PlannerText(request.Bands
                           ? QT_TRANSLATE_NOOP("TPlanner", "帯域の実効波長 R %1 / G %2 / B %3 nm")
                           : QT_TRANSLATE_NOOP("TPlanner", "波長 R %1 / G %2 / B %3 nm"))
               .arg(s.WavelengthR)
               .arg(s.WavelengthG)
               .arg(s.WavelengthB)
        << PlannerText(QT_TRANSLATE_NOOP("TPlanner", "硝材 %1"))
               .arg(s.PrismType == TPrismType::Hybrid
                        ? QCoreApplication::translate("TForm1", "ハイブリッド")
                        : Text(GlassName(s.Glass)));
  // Three cases: the elevation when not tonight; tonight with a site, its name cut to 24
  // characters and its height rounded to whole metres; tonight without a site, a "no site" piece.
  if (!tonight)
    parts << PlannerText(QT_TRANSLATE_NOOP("TPlanner", "標高 %1 m")).arg(s.Elevation);
  else if (site)
    parts << PlannerText(QT_TRANSLATE_NOOP("TPlanner", "観測地 %1 (%2 m)"))
                 .arg(Quoted(site->Name, kSiteNameShown).toHtmlEscaped())
                 .arg(std::lround(site->HeightM));
  else
    parts << PlannerText(QT_TRANSLATE_NOOP("TPlanner", "観測地なし"));
  parts << PlannerText(QT_TRANSLATE_NOOP("TPlanner", "ピクセル %1"))
               .arg(Shown(request.PixelSizeUm, kPixelSize));
  QString corrector = Shown(request.AdcPrismDeg, kAdcPrism);
  // The position is added only where the prism angle is also set.
  if (request.AdcPrismDeg && request.AdcPositionMm)
    corrector += QStringLiteral(", ") + Shown(request.AdcPositionMm, kAdcPosition);
  parts << PlannerText(QT_TRANSLATE_NOOP("TPlanner", "2枚式補正プリズム %1")).arg(corrector);

  // The prefix goes on the first piece, so it never stands alone on a line.
  parts.front().prepend(PlannerText(QT_TRANSLATE_NOOP("TPlanner", "計算の設定: ")));
  const QString separator = PlannerText(QT_TRANSLATE_NOOP("TPlanner", "、"));
  // The separator goes after every piece except the last, and the two links get none.
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) parts[i] += separator;
  // Non-breaking spaces keep the gap before a link from collapsing when the line is set as HTML.
  parts.last() += QStringLiteral("&nbsp;&nbsp;");
  parts << Link(kSetupLinkWindow, QT_TRANSLATE_NOOP("TPlanner", "メインウィンドウで変更"));
  if (tonight) {
    parts.last() += QStringLiteral("&nbsp;&nbsp;");
    parts << Link(kSetupLinkSites, QT_TRANSLATE_NOOP("TPlanner", "観測地を変更..."));
  }
  return parts;
}

TSetupLineLabel::TSetupLineLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A piece wider than the window still wraps rather than being cut.
  setWordWrap(true);
}

void TSetupLineLabel::SetPieces(const QStringList& pieces) {
  FPieces = pieces;
  LayPieces();
}

void TSetupLineLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  LayPieces();
}

void TSetupLineLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayPieces();
}

void TSetupLineLabel::LayPieces() {
  QTextDocument measure;
  measure.setDefaultFont(font());
  measure.setDocumentMargin(0);
  const auto width = [&measure](const QString& html) {
    measure.setHtml(html);
    return measure.idealWidth();
  };
  // The minimum height is two lines plus 2 pixels, so one-line and two-line setups take the same
  // space.
  setMinimumHeight(std::lround(2 * QFontMetricsF(font()).lineSpacing()) + 2);
  const qreal room = contentsRect().width() - 2;  // a little slack for rounding
  QString text, line;
  for (const QString& piece : FPieces) {
    // A piece always joins an empty line even if it is wider than the room; word wrap then breaks
    // it.
    if (!line.isEmpty() && width(line + piece) > room) {
      text += line + QStringLiteral("<br>");
      line.clear();
    }
    line += piece;
  }
  text += line;
  // setText is skipped when the laid-out text is unchanged.
  if (text != this->text()) setText(text);
}

}  // namespace orvelan
