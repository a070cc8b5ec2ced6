#include "framework/Label.h"

#include <QPainter>
#include <QTextLine>
#include <QTextOption>

#include <cmath>

namespace orvelan {

namespace {

constexpr Qt::Alignment kDefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// Wider than any caption: a line never wraps.
constexpr qreal kUnlimitedLineWidth = 100000;

}  // namespace

TLabel::TLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  FLayout.setCacheEnabled(true);  // keep the shaped glyphs for the paints
}

bool TLabel::IsPlain() const {
  if (!isEnabled() || wordWrap() || buddy() != nullptr || frameWidth() != 0) return false;
  if (alignment() != kDefaultAlignment || indent() >= 0 || margin() != 0) return false;
  const QString caption = text();
  // QLabel gives an empty label a width of its own. A label holds one kind of content: with
  // text it has no picture, pixmap or movie.
  if (caption.isEmpty()) return false;
  if (textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText) return false;
  if (textFormat() == Qt::AutoText && Qt::mightBeRichText(caption)) return false;
  return !caption.contains(QLatin1Char('\n')) && !caption.contains(QChar::LineSeparator);
}

void TLabel::EnsureLayout() const {
  const QString caption = text();
  const QFont current = font();
  // A font change is seen here too: the layout is kept for one text in one font.
  if (FLaidOut && FLaidOutText == caption && FLaidOutFont == current &&
      FLaidOutFont.resolveMask() == current.resolveMask()) {
    return;
  }
  FLaidOutText = caption;
  FLaidOutFont = current;
  FLaidOut = true;
  FLayout.clearLayout();
  FLayout.setText(caption);
  FLayout.setFont(current);
  QTextOption option(kDefaultAlignment);
  option.setWrapMode(QTextOption::ManualWrap);
  option.setTextDirection(caption.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  FLayout.setTextOption(option);
  // One line at the top, as a QLabel sets it: its height is the line's ascent plus descent.
  qreal width = 0;
  qreal height = 0;
  FLayout.beginLayout();
  QTextLine line = FLayout.createLine();
  if (line.isValid()) {
    line.setLineWidth(kUnlimitedLineWidth);
    line.setPosition(QPointF(0, 0));
    width = line.naturalTextWidth();
    height = line.height();
  }
  FLayout.endLayout();
  FTextSize = QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void TLabel::SetCaption(const QString& text) {
  setText(text);
  adjustSize();
}

QSize TLabel::PlainSizeHint() const {
  EnsureLayout();
  const QMargins margins = contentsMargins();
  return QSize(FTextSize.width() + margins.left() + margins.right(),
               FTextSize.height() + margins.top() + margins.bottom())
      .expandedTo(minimumSize());
}

QSize TLabel::sizeHint() const { return IsPlain() ? PlainSizeHint() : QLabel::sizeHint(); }

QSize TLabel::minimumSizeHint() const {
  return IsPlain() ? PlainSizeHint() : QLabel::minimumSizeHint();
}

void TLabel::paintEvent(QPaintEvent* event) {
  if (!IsPlain()) {
    QLabel::paintEvent(event);
    return;
  }
  EnsureLayout();
  QPainter painter(this);
  painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
  // Left-aligned and vertically centred in the contents rectangle.
  const QRectF contents(contentsRect());
  const qreal top = contents.y() + (contents.height() - FTextSize.height()) / 2;
  FLayout.draw(&painter, QPointF(contents.x(), top));
}

}  // namespace orvelan
