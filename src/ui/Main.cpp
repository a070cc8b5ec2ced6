#include "ui/Main.h"

#include <QCloseEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/Accessibility.h"
#include "framework/GroupBox.h"
#include "framework/HandlerGuard.h"
#include "framework/Label.h"
#include "framework/Window.h"
#include "model/FormatNumber.h"
#include "model/Prism.h"
#include "render/Draw.h"
#include "ui/Language.h"
#include "ui/Layout.h"
#include "ui/PlannerWindow.h"
#include "ui/TelescopePanel.h"
#include "files/SettingsLog.h"

namespace orvelan {

TForm1* Form1 = nullptr;

namespace {

// Read-out labels size themselves to their text, as their layout asks. A screen reader
// that is listening hears the new reading: the label's accessible name is its meaning and
// its value the reading (see TReadoutAccessible), and Qt sends no event for a named label.
void SetCaption(TLabel* label, const std::string& text) {
  label->SetCaption(QString::fromUtf8(text));
  AnnounceReading(label);
}

// One factory per kind of control; each places the control as its layout row says.
QWidget* Create(QFrame*, const TControlLayout& c, QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(c.Left, c.Top, c.Width, c.Height);
  return panel;
}

QWidget* Create(TGroupBox*, const TControlLayout& c, QWidget* parent) {
  auto* box = new TGroupBox(WindowText(c.Caption), parent);
  box->setGeometry(c.Left, c.Top, c.Width, c.Height);
  return box;
}

QWidget* Create(TImage*, const TControlLayout& c, QWidget* parent) {
  auto* image = new TImage(c.Width, c.Height, parent);
  image->move(c.Left, c.Top);
  return image;
}

QWidget* Create(QLineEdit*, const TControlLayout& c, QWidget* parent) {
  auto* edit = new QLineEdit(Text(c.Caption), parent);
  edit->setGeometry(c.Left, c.Top, c.Width, c.Height);
  edit->setReadOnly(c.ReadOnly);
  // The substitute face has wider digits than the designed one: without this, "10000" and
  // "-10.0" would not fit the 33-pixel boxes and would show scrolled. The text keeps the
  // window's face and height, set a little narrower and without the inner margin.
  QFont font = edit->font();
  font.setStretch(kTextBoxFontStretch);
  edit->setFont(font);
  edit->setTextMargins(-1, 0, -1, 0);
  return edit;
}

QWidget* Create(TLabel*, const TControlLayout& c, QWidget* parent) {
  auto* label = new TLabel(WindowText(c.Caption), parent);
  label->move(c.Left, c.Top);
  label->adjustSize();
  return label;
}

QWidget* Create(TUpDown*, const TControlLayout& c, QWidget* parent) {
  auto* spin = new TUpDown(parent);
  spin->setGeometry(c.Left, c.Top, c.Width, c.Height);
  return spin;
}

QWidget* Create(QComboBox*, const TControlLayout& c, QWidget* parent) {
  auto* list = new QComboBox(parent);
  for (std::string_view item : kGlassNames) list->addItem(Text(item));
  list->setCurrentText(Text(c.Caption));
  list->setGeometry(c.Left, c.Top, c.Width, c.Height);
  return list;
}

QWidget* Create(QRadioButton*, const TControlLayout& c, QWidget* parent) {
  auto* button = new QRadioButton(WindowText(c.Caption), parent);
  button->setGeometry(c.Left, c.Top, c.Width, c.Height);
  button->setChecked(c.Checked);
  return button;
}

// A caption that stands in front of a text box or the glass list on its row (the box's top
// is 3 pixels above the caption's).
bool IsBoxCaption(const TControlLayout& c) {
  if (!std::holds_alternative<TLabel* TForm1::*>(c.Member)) return false;
  return std::any_of(kLayout.begin(), kLayout.end(), [&](const TControlLayout& box) {
    const bool takesValue = std::holds_alternative<QLineEdit* TForm1::*>(box.Member) ||
                            std::holds_alternative<QComboBox* TForm1::*>(box.Member);
    return takesValue && box.Parent == c.Parent && box.Top == c.Top - 3 && box.Left > c.Left;
  });
}

// The model's read-outs that hold a Japanese word, and the word.
constexpr std::string_view kReadoutWords[] = {QT_TRANSLATE_NOOP("TForm1", "移動量")};

// A read-out of the model in the current language: its Japanese word translated, the number
// and the unit as they are.
QString ReadoutText(const std::string& text) {
  for (std::string_view word : kReadoutWords)
    if (std::string_view(text).substr(0, word.size()) == word)
      return WindowText(word) + QString::fromUtf8(text.substr(word.size()));
  return QString::fromUtf8(text);
}

// Names and describes the controls of kAccessibleTexts; the labels among them are read-outs.
void ApplyAccessibleTexts(QWidget* window) {
  InstallAccessibleFactory();
  for (const TAccessibleText& a : kAccessibleTexts) {
    auto* control = window->findChild<QWidget*>(Text(a.Control));
    if (control == nullptr)
      throw std::logic_error("accessible text for a missing control: " + std::string(a.Control));
    control->setAccessibleName(Text(a.Name));
    control->setAccessibleDescription(Text(a.Description));
    if (auto* label = qobject_cast<QLabel*>(control))
      MarkAsReadout(label);
    else if (dynamic_cast<TImage*>(control) != nullptr)
      DropForeignInterface(control);
  }
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  Form1 = this;  // the passes below may reach the window through it
  try {
    setWindowTitle(Text(kWindowCaption));
    setFont(WindowFont());

    BuildControls();
    // The diagrams on white grounds, light on dark in night vision; the planets keep their sky.
    for (TImage* diagram : {Image2, Image4, Image5}) diagram->SetNightInverse(true);
    BuildMainMenu();
    RetranslateUi();
    for (std::size_t i = 0; i < FRows.size(); ++i) {
      const TSpinBinding& binding = kSpinBindings[i];
      const TNumericSetting& setting = kNumericSettings[i];
      FRows[i] = {this->*binding.Spin, this->*binding.Edit, &setting};
      FRows[i].Spin->SetRange(setting.Minimum, setting.Maximum, setting.Step);
      FRows[i].Spin->SetPosition(setting.Default);
    }
    ApplyAccessibleTexts(this);
    ConnectHandlers();
    FSetup = new TSharedSetup(this);
    FSetup->Listen(this, [this](TSetupPart part) {
      if (part == TSetupPart::Sky) ShowPlanet();
    });
    setAcceptDrops(true);  // a capture dropped on the window is checked (Menus.cpp)
    // The client area is the panel; the window sizes itself to it (and to a menu bar).
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // First passes with the list showing "BK7" but no item selected; then "BK7" is
    // selected by program, which runs no handler.
    ComboBox1->setCurrentIndex(-1);
    UpdateAtmosphere();
    UpdatePrism();
    ComboBox1->setCurrentIndex(static_cast<int>(TGlass::BK7));
  } catch (...) {
    Form1 = nullptr;
    throw;
  }
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
  // The boxes outlive this part of the window; a focus loss while they go must not finish
  // their text into rows that are gone.
  for (const TSettingRow& row : FRows)
    if (row.Edit != nullptr) disconnect(row.Edit, nullptr, this, nullptr);
}

void TForm1::BuildControls() {
  std::map<std::string_view, QWidget*> byName;
  for (const TControlLayout& c : kLayout) {
    QWidget* parent = c.Parent.empty() ? this : byName.at(c.Parent);
    QWidget* control = std::visit(
        [&](auto member) -> QWidget* {
          using TControl = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
          QWidget* created = Create(static_cast<TControl*>(nullptr), c, parent);
          this->*member = static_cast<TControl*>(created);
          return created;
        },
        c.Member);
    control->setObjectName(Text(c.Name));
    if (!c.Visible) control->setVisible(false);
    control->setEnabled(c.Enabled);
    byName.emplace(c.Name, control);
  }
  setCentralWidget(Panel1);
  Panel1->setFixedSize(Panel1->size());

  // Tab order: depth first through the containers, siblings by their tab order.
  std::vector<QWidget*> chain;
  auto visit = [&](auto&& self, std::string_view parentName) -> void {
    std::vector<const TControlLayout*> children;
    for (const TControlLayout& c : kLayout)
      if (c.Parent == parentName && c.TabOrder >= 0) children.push_back(&c);
    std::stable_sort(children.begin(), children.end(),
                     [](auto* a, auto* b) { return a->TabOrder < b->TabOrder; });
    for (const TControlLayout* c : children) {
      QWidget* control = byName.at(c->Name);
      if (control->focusPolicy() & Qt::TabFocus) chain.push_back(control);
      self(self, c->Name);
    }
  };
  visit(visit, "");
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void TForm1::ConnectHandlers() {
  // Only signals of a user's action: a change by program runs no handler.
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    const TSettingRow& row = FRows[i];
    row.Spin->SetOnClick(Guarded([this, click = kSpinBindings[i].Click] { (this->*click)(); }));
    // The spin's keys and the wheel work in its text box too; typing only where it is not
    // read-only. Enter and a later focus loss both finish the same text: the second finds the
    // position already there and runs nothing.
    row.Spin->AttachValueBox(row.Edit);
    if (!row.Edit->isReadOnly())
      connect(row.Edit, &QLineEdit::editingFinished, this, Guarded([this, i] { ValueTyped(i); }));
  }
  connect(ComboBox1, &QComboBox::activated, this, Guarded([this] { ComboBox1Change(); }));
  connect(RadioButton1, &QAbstractButton::clicked, this, Guarded([this] { RadioButton1Click(); }));
  connect(RadioButton2, &QAbstractButton::clicked, this, Guarded([this] { RadioButton2Click(); }));
}

TSettings TForm1::ReadSettings() const {
  TSettings s;
  for (const TSettingRow& row : FRows) s.*(row.Setting->Field) = row.Spin->Position();
  s.Glass = ComboBox1->currentIndex() == static_cast<int>(TGlass::SF2) ? TGlass::SF2 : TGlass::BK7;
  s.PrismType = RadioButton2->isChecked() ? TPrismType::Hybrid : TPrismType::Single;
  return s;
}

void TForm1::ShowPosition(const TSettingRow& row) {
  const int16_t position = row.Spin->Position();
  if (row.Setting->Field == &TSettings::PrismAngle)  // tenths of a degree, shown in degrees
    row.Edit->setText(QString::fromStdString(FormatNumber("0.0", position * 0.1)));
  else
    row.Edit->setText(QString::number(position));
}

void TForm1::ValueTyped(std::size_t index) {
  const TSettingRow& row = FRows[index];
  // A position taken runs the spin's click handler, which writes the box; otherwise the box
  // shows the position again (a refused text, or the same number written another way).
  const QString text = row.Edit->text();
  const std::optional<long long> typed = ParseWholeNumber(text);
  if (typed && row.Spin->Choose(*typed)) return;
  ShowPosition(row);
  // Say why at the box, briefly, unless the text was the current value written another way.
  if (typed != row.Spin->Position()) ShowRefusal(row, text);
}

void TForm1::ShowRefusal(const TSettingRow& row, const QString& text) {
  const TNumericSetting& s = *row.Setting;
  QString shown = text.trimmed();
  if (shown.size() > 12) shown = shown.left(11) + QChar(0x2026);  // ...
  const QString why = WindowText(kRefusedValueText)
                          .arg(shown)
                          .arg(s.Minimum)
                          .arg(s.Maximum)
                          .arg(s.Step)
                          .arg(Text(s.Unit));
  QToolTip::showText(row.Edit->mapToGlobal(QPoint(0, row.Edit->height())), why, row.Edit);
}

void TForm1::ShowDisplacement() {
  Label24->SetCaption(ReadoutText(FDisplacement));
  AnnounceReading(Label24);
}

void TForm1::RetranslateUi() {
  for (const TControlLayout& c : kLayout) {
    if (c.Caption.empty() || c.Caption == c.Name) continue;  // read-outs: the passes write them
    auto* control = findChild<QWidget*>(Text(c.Name));
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
      box->setTitle(WindowText(c.Caption));
    } else if (auto* button = qobject_cast<QRadioButton*>(control)) {
      button->setText(WindowText(c.Caption));
    } else if (auto* label = dynamic_cast<TLabel*>(control)) {
      const QString text = WindowText(c.Caption);
      label->SetCaption(text);
      int left = c.Left;
      if (IsBoxCaption(c)) {
        const QFontMetrics metrics(label->font());
        left += metrics.horizontalAdvance(Text(c.Caption)) - metrics.horizontalAdvance(text);
      }
      label->move(left, c.Top);
    }
  }
  if (!FDisplacement.empty()) ShowDisplacement();
  RetranslateMenus();
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QMainWindow::changeEvent(event);
}

void TForm1::UpdateAtmosphere() {
  Probe(TPassStep::AtmosphereSnapshot);
  const TSettings s = ReadSettings();
  Probe(TPassStep::AtmosphereCompute);
  FAtmosphere = ComputeAtmosphere(s);
  Probe(TPassStep::AtmosphereReadouts);
  const TAtmosphereReadouts texts = AtmosphereReadouts(FAtmosphere, s.Altitude);
  SetCaption(Label1, texts.SeparationBG);
  SetCaption(Label2, texts.SeparationGR);
  SetCaption(Label3, texts.TrueAltitude);
  SetCaption(Label4, texts.Lift);
  Probe(TPassStep::UncorrectedPicture);
  DrawUncorrectedPicture(Image1->Canvas(), FAtmosphere, s);
}

void TForm1::UpdatePrism() {
  Probe(TPassStep::PrismSnapshot);
  const TSettings s = ReadSettings();
  Probe(TPassStep::RayDiagramStageOne);
  DrawRayDiagramStageOne(Image2->Canvas(), s);
  Probe(TPassStep::PrismCompute);
  const TPrismResult prism = ComputePrism(s, FAtmosphere);
  Probe(TPassStep::RayDiagramStageTwo);
  DrawRayDiagramStageTwo(Image2->Canvas(), s.PrismPosition, s.ImageShift, prism.ShiftG);
  Probe(TPassStep::PrismReadouts);
  const TPrismReadouts texts = orvelan::PrismReadouts(prism, FAtmosphere);
  FDisplacement = texts.Displacement;
  ShowDisplacement();
  SetCaption(Label25, texts.PrismGR);
  SetCaption(Label26, texts.PrismBG);
  SetCaption(Label34, texts.ResidualGR);
  SetCaption(Label35, texts.ResidualGRArcsec);
  SetCaption(Label36, texts.ResidualBG);
  SetCaption(Label37, texts.ResidualBGArcsec);
  Probe(TPassStep::CorrectedPicture);
  DrawCorrectedPicture(Image3->Canvas(), prism, s);
  Probe(TPassStep::FocalReadouts);
  SetCaption(Label28, texts.FocalGR);
  SetCaption(Label31, texts.FocalBG);
  Probe(TPassStep::PositionChart);
  DrawPositionChart(Image4->Canvas(), prism);
  Probe(TPassStep::ColorCorrectionChart);
  DrawColorCorrectionChart(Image5->Canvas(), FAtmosphere, prism);
  // Every change ends with this pass: the open planner follows here.
  if (FPlanner != nullptr && FPlanner->isVisible()) FPlanner->Follow(s);
  if (FTelescope != nullptr && FTelescope->isVisible()) FTelescope->Follow();
}

void TForm1::ApplySettings(const TSettings& settings) {
  for (const TSettingRow& row : FRows) {
    const int16_t before = row.Spin->Position();
    row.Spin->SetPosition(settings.*(row.Setting->Field));
    // A box whose arrows stay put keeps its text, as a click that changes nothing would: the
    // prism angle's "0" of the start until its first change, not "0.0".
    if (row.Spin->Position() != before) ShowPosition(row);
  }
  const bool single = settings.PrismType == TPrismType::Single;
  ComboBox1->setCurrentIndex(static_cast<int>(settings.Glass));
  ComboBox1->setEnabled(single);
  (single ? RadioButton1 : RadioButton2)->setChecked(true);
  UpdateAtmosphere();
  UpdatePrism();
}

// Spin handlers: the new position into the text box, then the passes. A setting that the
// atmosphere result depends on (or the planet size, which scales both pictures) runs both;
// the three prism settings run the prism pass alone.
void TForm1::SpinChanged(std::size_t index) {
  const TSettingRow& row = FRows[index];
  ShowPosition(row);
  const auto field = row.Setting->Field;
  const bool prismOnly = field == &TSettings::PrismAngle || field == &TSettings::PrismPosition ||
                         field == &TSettings::ImageShift;
  if (!prismOnly) UpdateAtmosphere();
  UpdatePrism();
}

void TForm1::UpDown1Click() { SpinChanged(0); }
void TForm1::UpDown2Click() { SpinChanged(1); }
void TForm1::UpDown3Click() { SpinChanged(2); }
void TForm1::UpDown4Click() { SpinChanged(3); }
void TForm1::UpDown5Click() { SpinChanged(4); }
void TForm1::UpDown6Click() { SpinChanged(5); }
void TForm1::UpDown7Click() { SpinChanged(6); }
void TForm1::UpDown8Click() { SpinChanged(7); }
void TForm1::UpDown9Click() { SpinChanged(8); }
void TForm1::UpDown10Click() { SpinChanged(9); }

void TForm1::ComboBox1Change() { UpdatePrism(); }

void TForm1::RadioButton1Click() {
  ComboBox1->setEnabled(true);
  UpdatePrism();
}

void TForm1::RadioButton2Click() {
  ComboBox1->setEnabled(false);  // the hybrid wedge has no choice of glass
  UpdatePrism();
}

void TForm1::FormClose() {
  // The settings log, in the current directory; its failures are silent.
  WriteSettingsLog(ReadSettings());
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Closing leaves the box too: text typed and not yet finished is finished first, so that
  // the log records what the window showed last.
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (!FRows[i].Edit->isReadOnly() && FRows[i].Edit->isModified())
      THandlerGuard::Run([this, i] { ValueTyped(i); });
  THandlerGuard::Run([this] { FormClose(); });
  if (FPlanner != nullptr) FPlanner->close();
  QMainWindow::closeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
  if (!FCentred && !event->spontaneous()) {
    FCentred = true;
    CentreOnScreen(*this);
  }
  QMainWindow::showEvent(event);
}

}  // namespace orvelan
