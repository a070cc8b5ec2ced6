#include "framework/UpDown.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWheelEvent>

#include <algorithm>
#include <stdexcept>

#include "model/Grid.h"

namespace orvelan {

namespace {

// What assistive technology sees of a spin button: a spin box whose value is the position,
// with the range and the step, and increase / decrease actions that step like the arrows
// (callback included).
class TUpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TUpDownAccessible(TUpDown* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Value) return QString::number(Spin()->Position());
    return QAccessibleWidget::text(type);
  }

  QVariant currentValue() const override { return int{Spin()->Position()}; }
  QVariant maximumValue() const override { return int{Spin()->Max()}; }
  QVariant minimumValue() const override { return int{Spin()->Min()}; }
  QVariant minimumStepSize() const override { return int{Spin()->Increment()}; }

  // Steps towards the value as a held arrow would, one callback per step, and stops on the
  // last position that does not pass it.
  void setCurrentValue(const QVariant& value) override {
    const int target = value.toInt();
    for (;;) {
      const int position = Spin()->Position();
      if (position == target) return;
      const TUDBtnType button = target > position ? TUDBtnType::btNext : TUDBtnType::btPrev;
      const int next = position + (button == TUDBtnType::btNext ? 1 : -1) * Spin()->Increment();
      if (button == TUDBtnType::btNext ? next > target : next < target) return;
      if (!Spin()->Step(button)) return;
    }
  }

  QStringList actionNames() const override {
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (name == increaseAction())
      Spin()->Step(TUDBtnType::btNext);
    else if (name == decreaseAction())
      Spin()->Step(TUDBtnType::btPrev);
    else
      QAccessibleWidget::doAction(name);
  }

 private:
  TUpDown* Spin() const { return static_cast<TUpDown*>(widget()); }
};

// TUpDown has no meta-object of its own, so the factory recognises it by its C++ type.
QAccessibleInterface* AccessibleUpDown(const QString&, QObject* object) {
  if (auto* spin = dynamic_cast<TUpDown*>(object)) return new TUpDownAccessible(spin);
  return nullptr;
}

}  // namespace

TArrowButton::TArrowButton(TUDBtnType direction, QWidget* parent)
    : QAbstractButton(parent), FDirection(direction) {
  setFocusPolicy(Qt::NoFocus);
  setAccessibleName(direction == TUDBtnType::btNext ? QStringLiteral("step up")
                                                    : QStringLiteral("step down"));
}

void TArrowButton::Press(bool down) {
  if (isDown() == down) return;
  setDown(down);  // schedules the repaint
  if (down)
    emit pressed();
  else
    emit released();
}

bool TArrowButton::event(QEvent* event) {
  // A modal window (an error box shown by a handler) takes the mouse away: no release will
  // come, so the press ends here, and a held spin stops stepping behind the box.
  if (event->type() == QEvent::WindowBlocked && FTracking) {
    FTracking = false;
    Press(false);
  }
  return QAbstractButton::event(event);
}

void TArrowButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
    event->ignore();
    return;
  }
  event->accept();
  FTracking = true;
  Press(true);
}

void TArrowButton::mouseMoveEvent(QMouseEvent* event) {
  if (!FTracking) {
    event->ignore();
    return;
  }
  event->accept();
  Press(hitButton(event->position().toPoint()));
}

void TArrowButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !FTracking) {
    event->ignore();
    return;
  }
  event->accept();
  FTracking = false;
  Press(false);
}

void TArrowButton::paintEvent(QPaintEvent*) {
  QStyleOptionButton panel;
  panel.initFrom(this);
  panel.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &panel, &painter, this);

  // A solid triangle, centred, in the text colour (grey when disabled); while the spin button
  // has the keyboard focus, in the highlight colour of the focus frame below.
  const bool enabled = (panel.state & QStyle::State_Enabled) != 0;
  const bool focused = parentWidget() != nullptr && parentWidget()->hasFocus();
  const int w = width();
  const int h = height();
  const int half = std::max(1, std::min(w - 4, h - 2) / 2);
  const int cx = w / 2;
  const int cy = h / 2;
  const int shift = isDown() ? 1 : 0;
  QPolygon triangle;
  if (FDirection == TUDBtnType::btNext)
    triangle << QPoint(cx - half, cy + half / 2) << QPoint(cx + half, cy + half / 2)
             << QPoint(cx, cy - half / 2 - 1);
  else
    triangle << QPoint(cx - half, cy - half / 2) << QPoint(cx + half, cy - half / 2)
             << QPoint(cx, cy + half / 2 + 1);
  triangle.translate(shift, shift);
  painter.setPen(Qt::NoPen);
  painter.setBrush(focused ? panel.palette.color(QPalette::Highlight)
                           : panel.palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                                 QPalette::ButtonText));
  painter.drawPolygon(triangle);

  // The focus frame: a line in the highlight colour round the whole spin button, the upper
  // arrow drawing its top and sides, the lower one its sides and bottom.
  if (focused) {
    painter.setPen(QPen(panel.palette.color(QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    const int bottom = h - 1;
    painter.drawLine(0, 0, 0, bottom);
    painter.drawLine(w - 1, 0, w - 1, bottom);
    if (FDirection == TUDBtnType::btNext)
      painter.drawLine(0, 0, w - 1, 0);
    else
      painter.drawLine(0, bottom, w - 1, bottom);
  }
}

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent),
      FUp(new TArrowButton(TUDBtnType::btNext, this)),
      FDown(new TArrowButton(TUDBtnType::btPrev, this)) {
  static const bool accessibleFactoryInstalled =
      (QAccessible::installFactory(&AccessibleUpDown), true);
  (void)accessibleFactoryInstalled;
  setFocusPolicy(Qt::TabFocus);
  FRepeat.setSingleShot(true);
  connect(&FRepeat, &QTimer::timeout, this, [this] { RepeatTick(); });
  for (TArrowButton* arrow : {FUp, FDown}) {
    connect(arrow, &QAbstractButton::pressed, this, [this, arrow] { ArrowPressed(arrow); });
    connect(arrow, &QAbstractButton::released, this, [this] { ArrowReleased(); });
    arrow->installEventFilter(this);
  }
  resize(9, 20);
  PlaceArrows();
}

void TUpDown::SetRange(int16_t min, int16_t max, int16_t increment) {
  if (min > max) throw std::invalid_argument("TUpDown: minimum above maximum");
  if (increment < 1) throw std::invalid_argument("TUpDown: step below 1");
  FMin = min;
  FMax = max;
  FIncrement = increment;
  FPosition = std::clamp(FPosition, FMin, FMax);
}

void TUpDown::SetPosition(int16_t position) { FPosition = std::clamp(position, FMin, FMax); }

void TUpDown::SetRepeatTiming(int delayMs, int intervalMs) {
  FRepeatDelay = std::max(0, delayMs);
  FRepeatInterval = std::max(1, intervalMs);
}

bool TUpDown::Step(TUDBtnType button) {
  // Widened to 32 bits so that a step near an end cannot overflow before the clamp.
  const int32_t delta = button == TUDBtnType::btNext ? FIncrement : -FIncrement;
  const int32_t next = std::clamp<int32_t>(int32_t{FPosition} + delta, FMin, FMax);
  return MoveTo(static_cast<int16_t>(next), button);
}

bool TUpDown::Choose(long long position) {
  if (!OnGrid(position, FMin, FMax, FIncrement)) return false;
  const auto target = static_cast<int16_t>(position);
  return MoveTo(target, target > FPosition ? TUDBtnType::btNext : TUDBtnType::btPrev);
}

bool TUpDown::MoveTo(int16_t position, TUDBtnType button) {
  if (position == FPosition) return false;
  FPosition = position;
  QAccessibleValueChangeEvent changed(this, int{FPosition});
  QAccessible::updateAccessibility(&changed);
  if (FOnClick) FOnClick(button);
  return true;
}

bool TUpDown::HandleKey(const QKeyEvent& event) {
  // Keys of the number pad come with the keypad modifier; anything else is a different key.
  if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const auto steps = [this](TUDBtnType button, int count) {
    for (int i = 0; i < count; ++i)
      if (!Step(button)) break;  // at the end: no more steps, no more callbacks
  };
  switch (event.key()) {
    case Qt::Key_Up:
      Step(TUDBtnType::btNext);
      return true;
    case Qt::Key_Down:
      Step(TUDBtnType::btPrev);
      return true;
    case Qt::Key_PageUp:
      steps(TUDBtnType::btNext, kPageSteps);
      return true;
    case Qt::Key_PageDown:
      steps(TUDBtnType::btPrev, kPageSteps);
      return true;
    case Qt::Key_Home:
      MoveTo(FMin, TUDBtnType::btPrev);
      return true;
    case Qt::Key_End:
      MoveTo(FMax, TUDBtnType::btNext);
      return true;
    default:
      return false;
  }
}

void TUpDown::AttachValueBox(QWidget* box) {
  if (!FValueBox.isNull()) FValueBox->removeEventFilter(this);
  FValueBox = box;
  if (box != nullptr) box->installEventFilter(this);
}

void TUpDown::ArrowPressed(TArrowButton* arrow) {
  FHeld = arrow;
  FRepeat.stop();
  Step(arrow->Direction());
  // The callback may have opened a modal box, which ends the hold (see event()).
  if (FHeld == arrow) FRepeat.start(FRepeatDelay);
}

void TUpDown::ArrowReleased() {
  FHeld = nullptr;
  FRepeat.stop();
}

void TUpDown::RepeatTick() {
  TArrowButton* arrow = FHeld;
  if (arrow == nullptr) return;
  Step(arrow->Direction());
  if (FHeld == arrow) FRepeat.start(FRepeatInterval);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  // The two arrows cover the whole spin button, so a wheel turn lands on one of them; it is
  // handled here rather than left to propagate (which Qt does only for events from the window
  // system). The value box sends its turns here as well. A turn the spin does not take goes
  // on as usual.
  const bool valueBox = !FValueBox.isNull() && watched == FValueBox.data();
  if (event->type() == QEvent::Wheel && (watched == FUp || watched == FDown || valueBox)) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    wheelEvent(wheel);
    return wheel->isAccepted();
  }
  // The spin's keys in the value box step the spin; the box keeps every other key (and
  // Shift with Home or End, which selects text).
  if (valueBox && event->type() == QEvent::KeyPress)
    return HandleKey(*static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}

void TUpDown::keyPressEvent(QKeyEvent* event) {
  if (!HandleKey(*event)) QWidget::keyPressEvent(event);
}

void TUpDown::focusInEvent(QFocusEvent* event) {
  FUp->update();  // the arrows draw the focus frame
  FDown->update();
  QWidget::focusInEvent(event);
}

void TUpDown::focusOutEvent(QFocusEvent* event) {
  FUp->update();
  FDown->update();
  QWidget::focusOutEvent(event);
}

void TUpDown::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {  // a sideways turn is not ours
    event->ignore();
    return;
  }
  event->accept();
  // A turn back drops the part notch that had built up the other way.
  if ((delta > 0) != (FWheelRemainder > 0) && FWheelRemainder != 0) FWheelRemainder = 0;
  // Widened so that a huge delta cannot overflow; whole notches step, the rest waits.
  const long long total = static_cast<long long>(FWheelRemainder) + delta;
  long long notches = total / kWheelNotch;  // truncates toward zero
  FWheelRemainder = static_cast<int>(total - notches * kWheelNotch);
  const TUDBtnType button = notches > 0 ? TUDBtnType::btNext : TUDBtnType::btPrev;
  // At an end the remaining notches change nothing and run no callback.
  for (notches = notches < 0 ? -notches : notches; notches > 0; --notches)
    if (!Step(button)) break;
}

void TUpDown::resizeEvent(QResizeEvent*) { PlaceArrows(); }

std::optional<long long> ParseWholeNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  qsizetype i = 0;
  bool negative = false;
  const auto sign = [](QChar c) -> int {  // -1 minus, +1 plus, 0 neither
    switch (c.unicode()) {
      case u'-': case u'\uFF0D': case u'\u2212': return -1;
      case u'+': case u'\uFF0B': return +1;
      default: return 0;
    }
  };
  if (const int s = sign(trimmed[0]); s != 0) {
    negative = s < 0;
    ++i;
  }
  constexpr qsizetype kMaxDigits = 18;  // any 18-digit number fits a long long
  if (i == trimmed.size() || trimmed.size() - i > kMaxDigits) return std::nullopt;
  long long value = 0;
  for (; i < trimmed.size(); ++i) {
    const char16_t c = trimmed[i].unicode();
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'\uFF10' && c <= u'\uFF19') digit = c - u'\uFF10';  // full-width
    if (digit < 0) return std::nullopt;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

void TUpDown::PlaceArrows() {
  const int upper = height() / 2;
  FUp->setGeometry(0, 0, width(), upper);
  FDown->setGeometry(0, upper, width(), height() - upper);
}

}  // namespace orvelan
