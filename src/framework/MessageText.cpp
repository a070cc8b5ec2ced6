#include "framework/MessageText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace orvelan {

QList<int> MessageLineLengths(const QString& text, const QFont& font, int width) {
  QList<int> lengths;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lengths.append(line.textLength());
    }
    layout.endLayout();
  }
  return lengths;
}

namespace {

void Fit(QMessageBox& box) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label || !label->wordWrap()) return;
  if (box.layout()) box.layout()->activate();
  const QString text = label->text();
  const int width = label->contentsRect().width();
  const auto lines = MessageLineLengths(text, label->font(), width).size();
  if (width <= 0 || lines <= text.count(QLatin1Char('\n')) + 1) return;  // nothing wraps
  // The least width that keeps the text on as many lines: the lines are then as even as the
  // breaks allow.
  int narrow = 1;
  int wide = width;
  while (narrow < wide) {
    const int middle = (narrow + wide) / 2;
    if (MessageLineLengths(text, label->font(), middle).size() <= lines)
      wide = middle;
    else
      narrow = middle + 1;
  }
  const int fitted = std::min(width, wide + QFontMetrics(label->font()).averageCharWidth());
  // A margin on the right rather than a narrower label: the box sizes itself again on every
  // layout request, from the label's widest width, and keeps the margin as it is.
  const QMargins margins = label->contentsMargins();
  label->setContentsMargins(margins.left(), margins.top(), margins.right() + width - fitted,
                            margins.bottom());
}

// The box decides its size, and whether its label wraps, in its own show event (with the
// label's margin taken off first); the label is fitted right after that, before anything is
// painted.
class TMessageFitter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box || event->type() != QEvent::Show) return false;
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label) {
      if (!FOwnMargins) FOwnMargins = label->contentsMargins();
      label->setContentsMargins(*FOwnMargins);
    }
    box->removeEventFilter(this);
    QCoreApplication::sendEvent(box, event);
    box->installEventFilter(this);
    if (label) Fit(*box);
    return true;  // the box has had its show event
  }

 private:
  std::optional<QMargins> FOwnMargins;  // the label's margins before any fitting
};

}  // namespace

void FitMessageText(QMessageBox& box) { box.installEventFilter(new TMessageFitter(&box)); }

}  // namespace orvelan
