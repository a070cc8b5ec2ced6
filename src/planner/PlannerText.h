// The planner's texts in the current language. The planner's own texts are written in the window's
// Japanese, marked QT_TRANSLATE_NOOP("TPlanner", ...) and read with PlannerText; the captions of
// the shared tables (the bodies, the table's columns) are read in the context their table names.
// Every widget of the planner takes its texts this way, through TRetranslations, so that a change
// of language sets each of them again.
#pragma once

#include <QComboBox>
#include <QtGlobal>
#include <QString>

#include <functional>
#include <vector>

namespace orvelan {

// A text of the planner in the current language: `japanese` as the sources write it, marked
// QT_TRANSLATE_NOOP("TPlanner", ...).
QString PlannerText(const char* japanese);

// What a list or a setting of the planner shows where nothing is chosen or set.
inline constexpr const char* kNoneText = QT_TRANSLATE_NOOP("TPlanner", "なし");

// The texts set on the planner's widgets, to set again when the language changes.
class TRetranslations {
 public:
  // Sets `text()` with `set`, now and at every Apply.
  template <typename TObject, typename TClass>
  void Set(TObject* object, void (TClass::*set)(const QString&), std::function<QString()> text) {
    auto apply = [object, set, text = std::move(text)] { (object->*set)(text()); };
    apply();
    FApply.push_back(std::move(apply));
  }
  // The same for a text of the planner (PlannerText).
  template <typename TObject, typename TClass>
  void Set(TObject* object, void (TClass::*set)(const QString&), const char* japanese) {
    Set(object, set, std::function<QString()>([japanese] { return PlannerText(japanese); }));
  }
  // Runs `apply` now and at every Apply: what follows from the texts (a width).
  void Run(std::function<void()> apply) {
    apply();
    FApply.push_back(std::move(apply));
  }
  // Adds the items `texts` to a list box, and sets their texts again at every Apply; the box
  // is as wide as its longest text in every language.
  void Items(QComboBox* box, std::vector<std::function<QString()>> texts);
  void Items(QComboBox* box, std::initializer_list<const char*> japanese);

  // Sets every text again, in the current language.
  void Apply() const;

 private:
  std::vector<std::function<void()>> FApply;
};

}  // namespace orvelan
