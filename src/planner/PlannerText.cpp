#include "planner/PlannerText.h"

#include <QCoreApplication>

namespace orvelan {

QString PlannerText(const char* japanese) {
  return QCoreApplication::translate("TPlanner", japanese);
}

void TRetranslations::Items(QComboBox* box, std::vector<std::function<QString()>> texts) {
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  for (const std::function<QString()>& text : texts) box->addItem(text());
  FApply.push_back([box, texts = std::move(texts)] {
    for (std::size_t i = 0; i < texts.size(); ++i)
      box->setItemText(static_cast<int>(i), texts[i]());
  });
}

void TRetranslations::Items(QComboBox* box, std::initializer_list<const char*> japanese) {
  std::vector<std::function<QString()>> texts;
  texts.reserve(japanese.size());
  for (const char* text : japanese) texts.emplace_back([text] { return PlannerText(text); });
  Items(box, std::move(texts));
}

void TRetranslations::Apply() const {
  for (const std::function<void()>& apply : FApply) apply();
}

}  // namespace orvelan
