// The English window: every text of the main window, the planner and the dialogs translated,
// nothing clipped, and Japanese restored exactly; the language's command-line option.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <memory>

#include "app/CommandLine.h"
#include "files/Setup.h"
#include "files/Sites.h"
#include "night/NightTable.h"
#include "framework/HandlerGuard.h"
#include "planner/PlanDialog.h"
#include "planner/Planner.h"
#include "ui/Language.h"
#include "ui/Main.h"
#include "ui/Menus.h"
#include "ui/Preferences.h"
#include "ui/SitesDialog.h"
#include "ui/TelescopePanel.h"

namespace orvelan {
namespace {

using TTexts = std::map<QString, QString>;  // "where/what" -> text

// Texts that stay as they are in every language: the language menu and its Japanese item.
const QStringList kSameInEveryLanguage = {QStringLiteral("Language / 言語"),
                                          QStringLiteral("日本語")};

// Walks the text one UTF-16 unit at a time and returns true at the first unit in one of three
// Unicode ranges: CJK punctuation with the kana, the unified ideographs, and the half- and
// full-width forms. Full-width Latin letters therefore count too. An empty text returns false.
bool HasJapanese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

// Climbs from `object` to its topmost ancestor, putting each name (or the class name when the
// object has none) in front of the path built so far. The result runs from the root down and ends
// in '/': an unnamed QPushButton under a dialog named "Dlg" gives "Dlg/QPushButton/".
QString Where(const QObject* object) {
  QString path;
  for (const QObject* o = object; o != nullptr; o = o->parent())
    path = (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                      : o->objectName()) +
           QLatin1Char('/') + path;
  return path;
}

// Keys carry the action's object name under its widget's key, so the same action is found under
// the same key in both languages. An unset tooltip follows the action's text in Qt, so it is
// checked as well.
void AddActionTexts(const QAction* action, const QString& where, TTexts& texts) {
  texts[where + QStringLiteral("action:") + action->objectName() + QStringLiteral(":text")] =
      action->text();
  texts[where + QStringLiteral("action:") + action->objectName() + QStringLiteral(":tip")] =
      action->toolTip();
  // A submenu's title is filed under the menu's own path, not under the action that opens it.
  if (const QMenu* menu = action->menu()) texts[Where(menu) + QStringLiteral(":title")] = menu->title();
}

// Every text that a user or a screen reader meets in `root` and its children (empty ones
// left out), each under its widget's path and its place among widgets of that path.
TTexts Texts(QWidget* root) {
  // Keys must come out the same in every language, because Differences compares two of these maps
  // key by key.
  TTexts found;
  // Recursive, in Qt's child order; the order of widgets sharing one path decides their numbers.
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // The root goes first so its own window title and tooltip are collected too.
  widgets.prepend(root);
  // Counts widgets per path so siblings with the same path stay apart: two unnamed labels in
  // "Dlg/" become "Dlg/QLabel/0" and "Dlg/QLabel/1".
  std::map<QString, int> seen;
  for (QWidget* w : widgets) {
    // The menu bar's overflow menu, made by Qt when it lays the bar out, repeats the bar's own
    // actions.
    if (qobject_cast<QMenu*>(w) != nullptr && w->objectName().isEmpty()) continue;
    const QString path = Where(w);
    const QString at = path + QString::number(seen[path]++);
    // Collected per widget first so that empty texts can be dropped together below.
    TTexts texts;
    // Only a top-level window shows a title to the user.
    if (w->isWindow()) texts[at + QStringLiteral(":title")] = w->windowTitle();
    texts[at + QStringLiteral(":tip")] = w->toolTip();
    texts[at + QStringLiteral(":name")] = w->accessibleName();
    texts[at + QStringLiteral(":description")] = w->accessibleDescription();
    // Labels, buttons and group boxes share the ":text" key; a widget is only one of these kinds.
    if (auto* label = qobject_cast<QLabel*>(w)) texts[at + QStringLiteral(":text")] = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
      texts[at + QStringLiteral(":text")] = button->text();
    if (auto* box = qobject_cast<QGroupBox*>(w)) texts[at + QStringLiteral(":text")] = box->title();
    // The text a spin box shows in place of its minimum value.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
      texts[at + QStringLiteral(":none")] = spin->specialValueText();
    for (const QAction* action : w->actions()) AddActionTexts(action, at, texts);
    // Empty texts are left out, so a caption that is blank in both languages adds nothing.
    for (const auto& [where, text] : texts)
      if (!text.isEmpty()) found[where] = text;
  }
  return found;
}

// Adds the chart and table texts that are not widget properties. Each series and axis key is
// numbered by the map's size at the time it is added, so every insertion gets a new number. Unlike
// Texts, empty names are kept.
TTexts PlannerTexts(TPlanner& planner) {
  TTexts texts = Texts(&planner);
  for (QAbstractSeries* series : planner.Chart()->series())
    texts[QStringLiteral("series:") + QString::number(texts.size())] = series->name();
  for (QAbstractAxis* axis : planner.Chart()->axes())
    texts[QStringLiteral("axis:") + QString::number(texts.size())] = axis->titleText();
  const TPlannerModel& model = *planner.Model();
  for (int c = 0; c < model.columnCount(); ++c)
    texts[QStringLiteral("header:") + QString::number(c)] =
        model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  return texts;
}

// The same for the tonight view: its chart's curves, axes and ticks, its table's headers and the
// lines of the schedule.
TTexts TonightTexts(TPlanner& planner) {
  // Each key is numbered by the current map size, as in PlannerTexts.
  TTexts texts = Texts(&planner);
  for (QAbstractSeries* series : planner.NightChart()->series())
    texts[QStringLiteral("night series:") + QString::number(texts.size())] = series->name();
  for (QAbstractAxis* axis : planner.NightChart()->axes())
    texts[QStringLiteral("night axis:") + QString::number(texts.size())] = axis->titleText();
  // Ticks are keyed by their own text, so equal tick labels count once.
  for (const QString& tick : planner.NightTimeAxis()->categoriesLabels())
    texts[QStringLiteral("night tick:") + tick] = tick;
  const TNightModel& model = *planner.NightModel();
  for (int c = 0; c < model.columnCount(); ++c)
    texts[QStringLiteral("night header:") + QString::number(c)] =
        model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  // Schedule lines are keyed by row, so a changed line shows up under the same key.
  for (int i = 0; i < planner.ScheduleList()->count(); ++i)
    texts[QStringLiteral("schedule:") + QString::number(i)] = planner.ScheduleList()->item(i)->text();
  return texts;
}

// A text is exempt only when it equals an entry of kSameInEveryLanguage exactly; a longer text
// that contains "日本語" still fails. Each failure reports the widget path.
void ExpectNoJapanese(const TTexts& texts) {
  for (const auto& [where, text] : texts) {
    if (!kSameInEveryLanguage.contains(text)) {
      EXPECT_FALSE(HasJapanese(text)) << where.toStdString() << ": " << text.toStdString();
    }
  }
}

// The room a caption has in its widget, and its width at the widget's font.
void ExpectNotClipped(QWidget* root) {
  // The root itself is not measured, only its descendants.
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    // Widgets hidden within `root` are skipped, since nobody sees their caption.
    if (!w->isVisibleTo(root)) continue;
    // Measured in the widget's own font, which may differ from the application's.
    const QFontMetrics metrics(w->font());
    QString text;
    int room = 0;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->wordWrap()) continue;  // its lines fit the width it is given
      text = label->text();
      // contentsRect leaves out the frame and margins that the text cannot use.
      room = label->contentsRect().width();
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
      text = radio->text();
      const QStyle* style = radio->style();
      // The room is the button's width less the style's indicator width and the gap between the
      // indicator and the label.
      room = radio->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio) -
             style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      text = button->text();
      room = button->contentsRect().width();
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      text = box->title();
      room = box->width() - 16;  // the frame's corners on either side
    }
    // Mnemonic markers are not drawn, so they take no width.
    text.remove(QLatin1Char('&'));
    // Widgets of other kinds leave `text` empty and are skipped. Multi-line captions are skipped
    // because horizontalAdvance measures the whole string as one line.
    if (text.isEmpty() || text.contains(QLatin1Char('\n'))) continue;
    EXPECT_LE(metrics.horizontalAdvance(text), room) << Where(w).toStdString() << ": " << text.toStdString();
  }
}

// Pairs of sibling controls of the main window whose rectangles overlap.
std::set<std::pair<QString, QString>> Overlaps(QWidget* root) {
  // Compares the direct children of every descendant of `root`. Both orders of a pair are
  // inserted, so each overlap appears twice; the subset check in
  // CaptionsOverlapNothingTheJapaneseDoNot is unaffected. Unnamed widgets are skipped because the
  // pairs are keyed by name.
  std::set<std::pair<QString, QString>> pairs;
  for (QWidget* parent : root->findChildren<QWidget*>()) {
    QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* a : children)
      for (QWidget* b : children)
        if (a != b && a->isVisibleTo(root) && b->isVisibleTo(root) && !a->objectName().isEmpty() &&
            !b->objectName().isEmpty() && a->geometry().intersects(b->geometry()))
          pairs.emplace(a->objectName(), b->objectName());
  }
  // Holds every overlap of the current language; the caller compares the sets of two languages.
  return pairs;
}

// Runs `open`, which shows a modal dialog, and hands the dialog to `look` before closing it.
void WithModalDialog(const std::function<void()>& open, const std::function<void(QWidget*)>& look) {
  // Set by the timer callback, so `open` must block in a modal loop for it to become true.
  bool seen = false;
  // Queued before `open` runs; the modal dialog's event loop then handles it while the dialog is
  // up.
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    seen = true;
    look(dialog);
    // Rejecting ends the dialog's event loop, so `open` returns. Only a QDialog is closed this
    // way.
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
  });
  open();
  // Fails when `open` returned without showing a modal widget.
  EXPECT_TRUE(seen);
}

// The texts of `now` that differ from `before`, as "where: before -> now" lines.
std::string Differences(const TTexts& before, const TTexts& now) {
  // Lists keys that are new or whose text changed; an empty result means the same keys and texts.
  // For example, before {"a": "x"} and now {"a": "y"} give "a: x -> y\n".
  std::string lines;
  for (const auto& [where, text] : now) {
    const auto old = before.find(where);
    if (old == before.end() || old->second != text)
      lines += (where + QStringLiteral(": ") + (old == before.end() ? QStringLiteral("(none)") : old->second) +
                QStringLiteral(" -> ") + text + QLatin1Char('\n'))
                   .toStdString();
  }
  // Keys found only in `before` are not listed one by one, but they show up here as a count
  // mismatch.
  if (before.size() != now.size()) lines += "different counts of texts\n";
  return lines;
}

// Runs each test in English and switches back to Japanese afterwards, so the plain Language tests
// that follow start from Japanese.
class English : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ApplyLanguage(TLanguage::English)); }
  void TearDown() override { ApplyLanguage(TLanguage::Japanese); }

  // Preferences of their own in `config`, with Tokyo kept and in use.
  static void KeepTokyo(const QTemporaryDir& config) {
    // Points user-scope native settings at `config`, so this test's site and planet choices are
    // kept there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings store = Preferences();
    // Stores exactly one saved site; the last-site setting below names it, so it is the site in
    // use.
    SaveSites(store, {TSavedSite{QStringLiteral("Tokyo"), 35.68, 139.77, 40, "Asia/Tokyo"}});
    SetLastSiteName(store, QStringLiteral("Tokyo"));
  }
};

TEST_F(English, MainWindowAndPlannerHaveNoJapaneseLeftAndNothingClipped) {
  // With this factory, Planner1Click makes a real TPlanner, which is what makes the static_cast
  // below valid.
  SetPlannerFactory([](QWidget* parent) -> TPlannerWindow* { return new TPlanner(parent); });
  TForm1 form;
  form.Planner1Click();
  auto* planner = static_cast<TPlanner*>(form.Planner());
  ASSERT_NE(planner, nullptr);
  ExpectNoJapanese(Texts(&form));
  ExpectNoJapanese(PlannerTexts(*planner));
  ExpectNotClipped(&form);
  ExpectNotClipped(planner);
  // The English menu title keeps its mnemonic in Western style, in front of the letter.
  EXPECT_EQ(form.File1->title(), QStringLiteral("&File"));
  EXPECT_TRUE(form.Label24->text().startsWith(QStringLiteral("Offset = "))) << form.Label24->text().toStdString();
  EXPECT_TRUE(form.English1->isChecked());
  form.close();
}

// Both views of the planner, a night with the corrector at its limit on an equatorial mount, and
// the planner's file dialogs.
TEST_F(English, BothPlannerViewsAndTheirDialogsHaveNoJapaneseLeft) {
  QTemporaryDir config;
  KeepTokyo(config);
  {
    QSettings store = Preferences();
    // Written in an inner scope so the QSettings object is destroyed, and its value written,
    // before the form reads it.
    SetLastPlanet(store, PlanetIndex("saturn"));
  }
  SetPlannerFactory([](QWidget* parent) -> TPlannerWindow* { return new TPlanner(parent); });
  // Opened in Japanese: every text is set again in English.
  ASSERT_TRUE(ApplyLanguage(TLanguage::Japanese));
  TForm1 form;
  form.show();
  form.Planner1Click();
  auto* planner = static_cast<TPlanner*>(form.Planner());
  ASSERT_NE(planner, nullptr);
  planner->PixelSize()->setValue(2.9);
  planner->AdcPrism()->setValue(2);
  planner->AdcPosition()->setValue(50);
  planner->DateBox()->setDate(QDate(2026, 12, 12));
  // setCurrentIndex does not emit activated, so the signal is emitted by hand for the planner to
  // react. Index 1 of the mode box is the Tonight view, as the assertion below checks.
  for (auto* box : {planner->ModeBox(), planner->MountBox()}) {
    box->setCurrentIndex(1);
    emit box->activated(1);
  }
  // Lets queued updates run so the schedule and limit marks are filled in.
  QCoreApplication::processEvents();
  ASSERT_EQ(planner->Mode(), TPlannerMode::Tonight);
  ASSERT_GT(planner->ScheduleList()->count(), 1);
  // The limit marks appear only when the corrector is at its limit, so their captions are covered
  // by the check.
  ASSERT_TRUE(planner->LimitMarks()->isVisible());
  ASSERT_TRUE(ApplyLanguage(TLanguage::English));
  QCoreApplication::processEvents();  // the layouts follow the new captions
  const TTexts tonight = TonightTexts(*planner);
  ExpectNoJapanese(tonight);
  EXPECT_TRUE(std::any_of(tonight.begin(), tonight.end(), [](const auto& t) {
    return t.second == QStringLiteral("Residual (px)");
  }));
  ExpectNotClipped(planner);
  // Every other push button must open a modal dialog, or WithModalDialog fails.
  for (QPushButton* button : planner->findChildren<QPushButton*>()) {
    if (button->objectName() == QStringLiteral("PlannerStartNow") ||
        button->objectName() == QStringLiteral("PlannerNextEvening"))
      continue;  // they open none
    WithModalDialog([&] { button->click(); }, [](QWidget* dialog) { ExpectNoJapanese(Texts(dialog)); });
  }
  // Back to the first view, whose chart and table texts are checked separately.
  planner->ModeBox()->setCurrentIndex(0);
  emit planner->ModeBox()->activated(0);
  QCoreApplication::processEvents();
  ExpectNoJapanese(PlannerTexts(*planner));
  form.close();
}

// A night plan's change of planet, and what its dialog refuses, in English.
TEST_F(English, APlansChangeOfPlanetAndItsRefusals) {
  QTemporaryDir config;
  KeepTokyo(config);
  SetPlannerFactory([](QWidget* parent) -> TPlannerWindow* { return new TPlanner(parent); });
  TForm1 form;
  form.show();
  form.Planner1Click();
  auto* planner = static_cast<TPlanner*>(form.Planner());
  ASSERT_NE(planner, nullptr);
  planner->PixelSize()->setValue(2.9);
  planner->DateBox()->setDate(QDate(2026, 12, 12));
  planner->ModeBox()->setCurrentIndex(1);
  emit planner->ModeBox()->activated(1);
  // The second step runs past midnight, from 22:00 to 04:00.
  const TNightPlan plan{{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
                         {sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}};
  planner->SetPlan(plan);
  QCoreApplication::processEvents();
  QStringList lines;
  for (int i = 0; i < planner->ScheduleList()->count(); ++i)
    lines << planner->ScheduleList()->item(i)->text();
  // The schedule line has two spaces between the time and the event.
  EXPECT_TRUE(lines.contains(QStringLiteral("22:00  change to Jupiter")))
      << lines.join(QLatin1Char('\n')).toStdString();
  // The time ranges are joined by an en dash, not a hyphen.
  EXPECT_EQ(planner->PlanSummaryLabel()->text(),
            QStringLiteral("Plan: Saturn 17:00–20:00, Jupiter 22:00–04:00"));
  // As the expected texts show, step indices are zero-based and printed one-based, smaller first:
  // {1, 0} becomes "Steps 1 and 2". With NoRows, the second number, 1, names Jupiter's step, "Step
  // 2".
  EXPECT_EQ(PlanProblemText({TPlanProblem::TKind::Overlap, 1, 0}, plan),
            QStringLiteral("Steps 1 and 2 overlap."));
  EXPECT_EQ(PlanProblemText({TPlanProblem::TKind::NoRows, 1, 1}, plan),
            QStringLiteral("Step 2: at those times Jupiter does not rise above 5° while the Sun "
                           "is down."));
  form.close();
}

TEST_F(English, CaptionsOverlapNothingTheJapaneseDoNot) {
  TForm1 form;
  // Overlaps with English captions; every one must also occur in Japanese, so English adds none.
  const auto english = Overlaps(&form);
  ApplyLanguage(TLanguage::Japanese);
  const auto japanese = Overlaps(&form);
  for (const auto& pair : english)
    EXPECT_TRUE(japanese.count(pair)) << pair.first.toStdString() << " overlaps " << pair.second.toStdString();
  // Every control stays inside its parent.
  ApplyLanguage(TLanguage::English);
  // The containment check runs on the English captions.
  for (QWidget* w : form.centralWidget()->findChildren<QWidget*>())
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
}

TEST_F(English, DialogsHaveNoJapaneseLeft) {
  TForm1 form;
  // A modal QMessageBox-style dialog is expected, so WithModalDialog can reach and close it.
  WithModalDialog([] { ShowAboutBox(); }, [](QWidget* box) { ExpectNoJapanese(Texts(box)); });
  // A refused setup in the error box, its message formed in English.
  QTemporaryDir folder;
  // Opening for writing creates the file with no content; the temporary QFile closes at the end of
  // the statement.
  const QString path = folder.filePath(QStringLiteral("empty.json"));
  QFile(path).open(QIODevice::WriteOnly);
  QString message;
  // If LoadSetup does not throw, `message` stays empty and the check below fails.
  try {
    LoadSetup(path);
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  }
  EXPECT_TRUE(message.contains(QStringLiteral("The file is empty."))) << message.toStdString();
  WithModalDialog([&] { THandlerGuard::ShowErrorBox(message); },
                  [](QWidget* box) { ExpectNoJapanese(Texts(box)); });
  // The sites dialog, with one site.
  {
    TSavedSite site;
    site.Name = QStringLiteral("Tokyo");
    site.LatitudeDeg = 35.68;
    site.LongitudeDeg = 139.77;
    site.ZoneId = "Asia/Tokyo";
    // Built but not shown; ExpectNotClipped still measures its children because none is hidden
    // within it.
    TSitesDialog sites({site}, site.Name, &form);
    ExpectNoJapanese(Texts(&sites));
    ExpectNotClipped(&sites);
  }
  // The setup dialogs' own captions and filters.
  for (QAction* command : {form.Open1, form.SaveAs1}) {
    WithModalDialog([&] { command->trigger(); }, [](QWidget* dialog) {
      ExpectNoJapanese(Texts(dialog));
      if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
        for (const QString& filter : files->nameFilters()) {
          EXPECT_FALSE(HasJapanese(filter)) << filter.toStdString();
        }
      }
    });
  }
}

// Uses no fixture and starts from the Japanese left by the previous TearDown. Texts, the size hint
// and every geometry are recorded and must all come back after a round trip through English.
TEST(Language, SwitchingBackRestoresEveryJapaneseText) {
  SetPlannerFactory([](QWidget* parent) -> TPlannerWindow* { return new TPlanner(parent); });
  TForm1 form;
  form.Planner1Click();
  auto* planner = static_cast<TPlanner*>(form.Planner());
  const TTexts window = Texts(&form), plan = PlannerTexts(*planner);
  const QSize size = form.sizeHint();
  const QList<QWidget*> widgets = form.findChildren<QWidget*>();
  std::vector<QRect> places;
  for (QWidget* w : widgets) places.push_back(w->geometry());

  ASSERT_TRUE(ApplyLanguage(TLanguage::English));
  // A non-empty result proves that English changed at least one text.
  EXPECT_NE(Differences(window, Texts(&form)), "");
  EXPECT_NE(Differences(plan, PlannerTexts(*planner)), "");
  ASSERT_TRUE(ApplyLanguage(TLanguage::Japanese));
  EXPECT_EQ(Differences(window, Texts(&form)), "");
  EXPECT_EQ(Differences(plan, PlannerTexts(*planner)), "");
  EXPECT_EQ(form.sizeHint(), size);
  // The same widgets in the same order, so the geometries can be compared by index.
  ASSERT_EQ(form.findChildren<QWidget*>(), widgets);
  for (qsizetype i = 0; i < widgets.size(); ++i)
    EXPECT_TRUE(widgets[i]->geometry() == places[static_cast<std::size_t>(i)]) << Where(widgets[i]).toStdString();
  EXPECT_TRUE(form.Japanese1->isChecked());
  form.close();
}

TEST(Language, TheMenuAppliesAndRemembersTheChoice) {
  QTemporaryDir home;
  // On Linux, QSettings reads its files under XDG_CONFIG_HOME, so no earlier choice is found.
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  EXPECT_EQ(RememberedLanguage(), TLanguage::Japanese);  // nothing chosen yet
  TForm1 form;
  // This menu title is the same in both languages.
  EXPECT_EQ(form.Language1->title(), QStringLiteral("Language / 言語"));
  EXPECT_TRUE(form.Japanese1->isChecked());
  EXPECT_FALSE(form.English1->isChecked());
  form.English1->trigger();
  EXPECT_EQ(CurrentLanguage(), TLanguage::English);
  EXPECT_TRUE(form.English1->isChecked());
  EXPECT_FALSE(form.Japanese1->isChecked());
  // Triggering the checked item again must not uncheck it.
  form.English1->trigger();  // choosing it again keeps it
  EXPECT_TRUE(form.English1->isChecked());
  EXPECT_EQ(RememberedLanguage(), TLanguage::English);
  EXPECT_EQ(form.Tools1->title(), QStringLiteral("&Tools"));
  form.Japanese1->trigger();
  EXPECT_EQ(RememberedLanguage(), TLanguage::Japanese);
  // The Japanese title puts the mnemonic in parentheses after the word.
  EXPECT_EQ(form.Tools1->title(), QString::fromUtf8("ツール(&T)"));
  form.close();
}

TEST(Language, CommandLineOption) {
  using TAction = TProgramCommand::TAction;
  // Each case gives arguments, the expected action and the language; a refusal sets no language.
  const struct {
    QStringList Args;
    TAction Action;
    std::optional<TLanguage> Language;
  } cases[] = {
      {{"orvelan"}, TAction::Run, std::nullopt},
      {{"orvelan", "--language", "en"}, TAction::Run, TLanguage::English},
      {{"orvelan", "--language=ja"}, TAction::Run, TLanguage::Japanese},
      {{"orvelan", "--language", "fr"}, TAction::Refuse, std::nullopt},
      {{"orvelan", "--language", "EN"}, TAction::Refuse, std::nullopt},
      {{"orvelan", "--language"}, TAction::Refuse, std::nullopt},
  };
  // Values are matched case-sensitively ("EN" is refused), and a missing value is refused too.
  for (const auto& c : cases) {
    const TProgramCommand command = ParseProgramArguments(c.Args);
    EXPECT_EQ(command.Action, c.Action) << c.Args.join(' ').toStdString();
    EXPECT_EQ(command.Language, c.Language) << c.Args.join(' ').toStdString();
    if (c.Action == TAction::Refuse) {
      // A refusal is a single line that starts with the program's name.
      EXPECT_FALSE(command.Text.contains(QLatin1Char('\n')));
      EXPECT_TRUE(command.Text.startsWith(QStringLiteral("orvelan: "))) << command.Text.toStdString();
    }
  }
  // The refusal quotes the rejected value.
  EXPECT_TRUE(ParseProgramArguments({"orvelan", "--language", "fr"})
                  .Text.contains(QStringLiteral("unknown language \"fr\"")));
}

// The panel at the telescope in English: Saturn's night with its re-adjustments due, a plan's
// change of planet counted down and due, a start, and a plan that cannot be followed.
TEST_F(English, ThePanelAtTheTelescopeHasNoJapaneseLeft) {
  QTemporaryDir config;
  KeepTokyo(config);
  {
    QSettings store = Preferences();
    SetLastPlanet(store, PlanetIndex("saturn"));
  }
  RememberPlannerInputs({2.9, 2.0, 100.0, TPlannerMode::ByAltitude});
  RememberPlan({TMount::Equatorial, 0.25});
  TForm1 form;
  form.show();
  TTelescopePanel* panel = form.AtTelescope1Click();
  // The panel's clock is replaced by one that reads `now`, so Tick sees whatever time the test
  // sets.
  sky::TUtcSeconds now =
      QDateTime(QDate(2026, 12, 12), QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch();
  panel->SetClock([&now] { return QDateTime::fromSecsSinceEpoch(now, QTimeZone::utc()); });
  // Moves the clock, lets the panel update and checks every text it shows at that moment.
  const auto at = [&](sky::TUtcSeconds instant) {
    now = instant;
    panel->Tick();
    ExpectNoJapanese(Texts(panel));
  };
  ASSERT_TRUE(panel->Night().has_value());
  const TPlanPart saturn = panel->Night()->Parts.front();
  // Five seconds after each adjustment's row time, that adjustment is due.
  for (const TAdjustment& made : saturn.Schedule.Adjustments) at(saturn.Rows[made.Row].Sky.Utc + 5);
  EXPECT_TRUE(panel->DueLabel()->text().startsWith(QStringLiteral("Time to re-adjust: set lever ")))
      << panel->DueLabel()->text().toStdString();

  RememberNightPlan({{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
                      {sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}});
  // Announcing a sky change makes the panel rebuild its night from the remembered plan.
  form.SharedSetup()->Changed(&form, TSetupPart::Sky);
  ASSERT_TRUE(panel->Night().has_value());
  // The change of planet falls at the first row of the plan's second part.
  const sky::TUtcSeconds change = panel->Night()->Parts.at(1).Rows.front().Sky.Utc;
  // 600 seconds, ten minutes before the change, the next-event line counts down to it.
  at(change - 600);
  EXPECT_TRUE(panel->NextLabel()->text().startsWith(QStringLiteral("change to Jupiter at 22:00")))
      << panel->NextLabel()->text().toStdString();
  at(change + 5);
  EXPECT_TRUE(panel->DueLabel()->text().startsWith(QStringLiteral("Time to change to Jupiter: ")))
      << panel->DueLabel()->text().toStdString();
  EXPECT_EQ(panel->StartLabel()->text(), QStringLiteral("Following the night plan"));

  // Saturn now runs until 22:10, past Jupiter's start at 22:00, so the panel builds no night.
  RememberNightPlan({{{sky::TBody::Saturn, QTime(17, 0), QTime(22, 10)},
                      {sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}});
  form.SharedSetup()->Changed(&form, TSetupPart::Sky);
  EXPECT_FALSE(panel->Night().has_value());
  ExpectNoJapanese(Texts(panel));

  // With an empty plan, the start button sets the start time, and a tick at the same moment shows
  // it.
  RememberNightPlan({});
  form.SharedSetup()->Changed(&form, TSetupPart::Sky);
  panel->StartNowButton()->click();
  at(now);
  EXPECT_TRUE(panel->StartLabel()->text().startsWith(QStringLiteral("From ")));
  form.close();
}

}  // namespace
}  // namespace orvelan
