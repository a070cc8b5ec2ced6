#include "framework/NightVision.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVariant>

#include <optional>
#include <stdexcept>

#include "framework/Color.h"

namespace orvelan {

namespace {

// Whether night vision is on and its level live in the application object, where the planner's
// module, which carries a copy of this code, reads the same as the program.
constexpr char kOnProperty[] = "orvelanNightVision";
constexpr char kBrightnessProperty[] = "orvelanNightBrightness";

void SetState(const char* name, const QVariant& value) {
  if (qApp == nullptr) throw std::logic_error("night vision needs the application object");
  qApp->setProperty(name, value);
}
// The palette and the style the application had before night vision first came on.
std::optional<QPalette> gDayPalette;
QString gDayStyle;
// The style of night vision: one that draws its bevels from the palette alone, where the
// usual one lays lines of white and black over them.
const QString kNightStyle = QStringLiteral("Windows");

QColor Grey(int level) { return NightVisionColor(QColor(level, level, level)); }

QPixmap NightPixmap(const QPixmap& pixmap) {
  QPixmap night = QPixmap::fromImage(NightVisionImage(pixmap.toImage()));
  night.setDevicePixelRatio(pixmap.devicePixelRatio());
  return night;
}

// The style of night vision: its icons (a message box's warning, a dialog's buttons) in shades
// of red, a focus frame of its own, and no text cursor: Qt draws that by inverting what lies
// under it, which turns a dark red ground white (TNightCaret draws it instead).
class TNightStyle : public QProxyStyle {
 public:
  TNightStyle() : QProxyStyle(QStyleFactory::create(kNightStyle)) {}

  // The focus frame dotted in the words' colour, where the usual one inverts what lies under it.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameFocusRect) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::WindowText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
  // Disabled words without the light copy beneath them that makes them look as bright as others.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_EtchDisabledText) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TextCursorWidth) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  QPixmap standardPixmap(StandardPixmap icon, const QStyleOption* option,
                         const QWidget* widget) const override {
    return NightPixmap(QProxyStyle::standardPixmap(icon, option, widget));
  }
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override {
    const QIcon day = QProxyStyle::standardIcon(icon, option, widget);
    QList<QSize> sizes = day.availableSizes();
    if (sizes.isEmpty()) sizes = {QSize(16, 16), QSize(32, 32), QSize(64, 64)};
    QIcon night;
    for (const QSize& size : sizes) night.addPixmap(NightPixmap(day.pixmap(size)));
    return night;
  }
  QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                              const QStyleOption* option) const override {
    return NightPixmap(QProxyStyle::generatedIconPixmap(mode, pixmap, option));
  }
};

// The text cursor of a text box in night vision: a steady line in the colour of the text,
// drawn over the box once it has painted itself.
class TNightCaret : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr || event->type() != QEvent::Paint || FPainting || !edit->hasFocus() ||
        edit->isReadOnly())
      return false;
    FPainting = true;
    static_cast<QObject*>(edit)->event(event);  // the box itself, past this filter
    FPainting = false;
    const QRect around = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QPainter painter(edit);
    painter.fillRect(QRect(around.center().x(), around.top(), 1, around.height()),
                     edit->palette().color(QPalette::Text));
    return true;
  }

 private:
  bool FPainting = false;
};

TNightCaret* gCaret = nullptr;

}  // namespace

bool NightVision() { return qApp != nullptr && qApp->property(kOnProperty).toBool(); }

std::size_t NightVisionBrightness() {
  const QVariant level = qApp != nullptr ? qApp->property(kBrightnessProperty) : QVariant();
  return level.isValid() ? static_cast<std::size_t>(level.toULongLong()) : kDefaultNightBrightness;
}

int NightVisionPeak() { return kNightBrightnessLevels.at(NightVisionBrightness()).Peak; }

void SetNightVisionBrightness(std::size_t level) {
  (void)kNightBrightnessLevels.at(level);  // throws for a level that is none
  if (level == NightVisionBrightness()) return;
  SetState(kBrightnessProperty, QVariant::fromValue<qulonglong>(level));
  // Every window anew: the widgets from the palette, the pictures and the charts on the
  // palette's change.
  if (NightVision()) QApplication::setPalette(NightVisionPalette());
}

QPalette NightVisionPalette() {
  struct TRoleLevel {
    QPalette::ColorRole Role;
    int Level;  // the grey whose shade of red the role takes
  };
  // The words at the peak, the grounds dark.
  static constexpr TRoleLevel kLevels[] = {
      {QPalette::Window, 0},        {QPalette::WindowText, 255},  {QPalette::Base, 0},
      {QPalette::AlternateBase, 24}, {QPalette::Text, 255},       {QPalette::Button, 36},
      {QPalette::ButtonText, 255},  {QPalette::BrightText, 255},  {QPalette::Light, 96},
      {QPalette::Midlight, 64},     {QPalette::Mid, 48},          {QPalette::Dark, 28},
      {QPalette::Shadow, 0},        {QPalette::Highlight, 110},   {QPalette::HighlightedText, 255},
      {QPalette::Link, 255},        {QPalette::LinkVisited, 180}, {QPalette::ToolTipBase, 30},
      {QPalette::ToolTipText, 255}, {QPalette::PlaceholderText, 120}};
  QPalette palette;
  for (const TRoleLevel& r : kLevels) palette.setColor(r.Role, Grey(r.Level));
  // Disabled controls: their words at a third of the others'.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, Grey(85));
  palette.setColor(QPalette::Disabled, QPalette::Highlight, Grey(60));
  return palette;
}

void SetNightVision(bool on) {
  if (on == NightVision()) return;
  if (on) {
    if (!gDayPalette) {
      gDayPalette = QApplication::palette();
      gDayStyle = QApplication::style()->name();
    }
    SetState(kOnProperty, true);
    // The application's from now on: it goes with the application, or with the next style.
    auto* style = new TNightStyle;
    style->setParent(qApp);
    QApplication::setStyle(style);
    QApplication::setPalette(NightVisionPalette());
    gCaret = new TNightCaret(qApp);
    qApp->installEventFilter(gCaret);
  } else {
    SetState(kOnProperty, false);
    delete gCaret;  // which removes the filter
    gCaret = nullptr;
    QApplication::setStyle(QStyleFactory::create(gDayStyle));
    QApplication::setPalette(*gDayPalette);
  }
}

QColor NightVisionColor(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  const TColor mapped = NightVisionColor(RgbColor(static_cast<uint8_t>(rgb.red()),
                                                  static_cast<uint8_t>(rgb.green()),
                                                  static_cast<uint8_t>(rgb.blue())),
                                         static_cast<unsigned>(NightVisionPeak()));
  return QColor(RedOf(mapped), GreenOf(mapped), BlueOf(mapped), rgb.alpha());
}

QImage NightVisionImage(const QImage& image, bool inverse) {
  if (image.isNull()) return image;
  const auto peak = static_cast<unsigned>(NightVisionPeak());
  QImage mapped = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
  for (int y = 0; y < mapped.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(mapped.scanLine(y));
    for (int x = 0; x < mapped.width(); ++x) {
      const QRgb p = inverse ? line[x] ^ 0x00FFFFFFu : line[x];
      const TColor c = NightVisionColor(RgbColor(static_cast<uint8_t>(qRed(p)),
                                                 static_cast<uint8_t>(qGreen(p)),
                                                 static_cast<uint8_t>(qBlue(p))),
                                        peak);
      line[x] = qRgba(RedOf(c), 0, 0, qAlpha(p));
    }
  }
  return mapped;
}

QColor Shown(const QColor& colour) { return NightVision() ? NightVisionColor(colour) : colour; }

QColor ShownOnDark(const QColor& colour) {
  if (!NightVision()) return colour;
  const QColor rgb = colour.toRgb();
  return NightVisionColor(QColor(255 - rgb.red(), 255 - rgb.green(), 255 - rgb.blue(), rgb.alpha()));
}

}  // namespace orvelan
