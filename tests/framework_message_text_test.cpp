// Message boxes wrap their text into even lines, never leaving a character or two alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <QFontMetrics>

#include <algorithm>
#include <ostream>

#include "framework/MessageText.h"

namespace orvelan {
namespace {

// The text is made once the application runs (one case measures a box).
struct TCase {
  const char* Name;
  QString (*Text)();
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

QString Repeat(const QString& part, int times) { return part.repeated(times); }

// Kana to one more than a full first line at the box's own width: the last kana is left alone.
QString OneOverAFullLine() {
  const QString kana = Repeat(QStringLiteral("あいうえおかきくけこ"), 20);
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvelan"), kana, QMessageBox::Ok);
  box.show();
  QApplication::processEvents();
  const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  const int full = MessageLineLengths(kana, label->font(), label->contentsRect().width()).first();
  return kana.left(full + 1);
}

// Short and long, Japanese and English; "LoneKana" leaves one kana on its last line at the
// box's own width, "MaruAndOne" one kana and its 。.
std::vector<TCase> Cases() {
  return {
      {"ShortJapanese", [] { return QStringLiteral("観測地を保存できません。"); }},
      {"ShortEnglish", [] { return QStringLiteral("Cannot save the site."); }},
      {"LoneKana", [] { return OneOverAFullLine(); }},
      {"MaruAndOne", [] { return OneOverAFullLine() + QStringLiteral("。"); }},
      {"LongJapanese", [] { return Repeat(QStringLiteral("この夜は惑星が低すぎて観測できません。"), 5); }},
      {"TwoParagraphs", [] { return Repeat(QStringLiteral("設定ファイルを読めません。"), 6) + QStringLiteral("\n") +
                            Repeat(QStringLiteral("もう一度選んでください。"), 5); }},
      {"LongEnglish", [] { return Repeat(QStringLiteral("The planet stays too low for the whole night. "), 4); }},
  };
}

// The characters on each line of the box's label, as it is laid out.
QList<int> ShownLines(const QMessageBox& box) {
  const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!label) return {};
  if (!label->wordWrap()) return {static_cast<int>(label->text().size())};
  return MessageLineLengths(label->text(), label->font(), label->contentsRect().width());
}

// The shortest line of each paragraph that wraps (a paragraph on one line is as it is written).
int ShortestWrappedLine(const QMessageBox& box) {
  const QList<int> lines = ShownLines(box);
  const QStringList paragraphs = box.text().split(QLatin1Char('\n'));
  int shortest = 1000;
  qsizetype at = 0;
  for (const QString& paragraph : paragraphs) {
    int left = static_cast<int>(paragraph.size());
    int count = 0;
    int least = 1000;
    while (left > 0 && at < lines.size()) {
      least = std::min(least, lines[at]);
      left -= lines[at++];
      ++count;
    }
    if (count > 1) shortest = std::min(shortest, least);
  }
  return shortest;
}

class MessageTextFit : public ::testing::TestWithParam<TCase> {};

TEST_P(MessageTextFit, NoLineOfAWrappedParagraphHoldsFewerThanThreeCharacters) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvelan"), GetParam().Text(), QMessageBox::Ok);
  FitMessageText(box);
  box.show();
  QApplication::processEvents();
  EXPECT_GE(ShortestWrappedLine(box), 3) << ShownLines(box).size() << " lines";
  // The lines counted are the lines the label shows.
  const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  EXPECT_EQ(ShownLines(box).size(), qRound(label->heightForWidth(label->width()) /
                                            double(QFontMetrics(label->font()).lineSpacing())));
  EXPECT_EQ(box.text(), GetParam().Text());
}

INSTANTIATE_TEST_SUITE_P(Texts, MessageTextFit, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The table means something: at Qt's own width one of its texts does leave a character alone.
TEST(MessageTextFit, WithoutFittingALoneCharacterIsLeft) {
  int shortest = 1000;
  for (const TCase& c : Cases()) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvelan"), c.Text(), QMessageBox::Ok);
    box.show();
    QApplication::processEvents();
    shortest = std::min(shortest, ShortestWrappedLine(box));
  }
  EXPECT_LT(shortest, 3);
}

// A text that does not wrap keeps its label's own width.
TEST(MessageTextFit, ATextThatDoesNotWrapIsLeftAlone) {
  const QString text = QStringLiteral("  Orvelan 1.0\n  Copyright (C) 2026");
  QMessageBox plain(QMessageBox::NoIcon, QStringLiteral("Orvelan"), text, QMessageBox::Ok);
  plain.show();
  QMessageBox fitted(QMessageBox::NoIcon, QStringLiteral("Orvelan"), text, QMessageBox::Ok);
  FitMessageText(fitted);
  fitted.show();
  QApplication::processEvents();
  EXPECT_EQ(fitted.size(), plain.size());
  EXPECT_EQ(fitted.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->width(),
            plain.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->width());
}

}  // namespace
}  // namespace orvelan
