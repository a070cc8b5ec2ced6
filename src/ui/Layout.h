// The main window's layout as data: every control with its parent, caption, place, size,
// tab order and state. Positions are logical pixels (96 per inch) from the parent's top left.
#pragma once

#include <QtGlobal>

#include <array>
#include <string_view>
#include <variant>

#include "framework/Text.h"
#include "ui/Main.h"
#include "ui/Style.h"

namespace orvelan {

// Which member of TForm1 a layout row creates; the member's type is the control's kind.
using TControlMember =
    std::variant<QFrame* TForm1::*, TGroupBox* TForm1::*, TImage* TForm1::*,
                 QLineEdit* TForm1::*, TLabel* TForm1::*, TUpDown* TForm1::*,
                 QComboBox* TForm1::*, QRadioButton* TForm1::*>;

struct TControlLayout {
  TControlMember Member;
  std::string_view Name;
  std::string_view Parent;   // name of the parent control; empty: the window itself
  std::string_view Caption;  // caption or initial text (UTF-8); spin buttons: none
  int Left = 0;
  int Top = 0;
  int Width = 0;   // 0: labels size themselves to their caption
  int Height = 0;
  int TabOrder = -1;  // position among the parent's children in the tab order; -1: none
  bool ReadOnly = false;
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
};

// In the order in which the controls are created (later controls lie on top of earlier ones).
extern const std::array<TControlLayout, 69> kLayout;

// Spin button, text box and click handler of each numeric setting, in kNumericSettings order.
struct TSpinBinding {
  TUpDown* TForm1::*Spin;
  QLineEdit* TForm1::*Edit;
  void (TForm1::*Click)();
};
extern const std::array<TSpinBinding, kNumericSettings.size()> kSpinBindings;

// What a screen reader says for a control: a name and, where it helps, a description.
// Every read-out label, spin button, text box and picture box has one. A read-out label is
// named by its meaning; its current text is the reading, which the window exposes as the
// label's value and text (see TForm1). Spin buttons carry the setting with its unit; text
// boxes say in their name whether they take typing (entry) or only show the setting (display).
struct TAccessibleText {
  std::string_view Control;      // the control's name in kLayout
  std::string_view Name;
  std::string_view Description;  // empty: none
};
extern const std::array<TAccessibleText, 38> kAccessibleTexts;

inline constexpr std::string_view kWindowCaption = "Orvelan";

// The balloon at a text box whose text was refused: %1 the text, %2 ... %5 the least and the
// greatest value, the step and the unit.
inline constexpr std::string_view kRefusedValueText = QT_TRANSLATE_NOOP(
    "TForm1", "「%1」は使えません。%2 から %3 まで %4 刻みの整数 (%5) を入力してください。");

}  // namespace orvelan
