// The planner read as a user reads it, in both languages and after a switch while it runs: the
// residual's axis at the scale of the schedule, with what runs off it marked; a legend whose every
// entry is named in full; every text whole in its box; the table's columns named in one language;
// Japanese messages with Latin signs in proportion; the plan's time cells typed into at one click.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimeEdit>
#include <QValueAxis>

#include <algorithm>
#include <functional>
#include <iostream>

#include "files/Sites.h"
#include "planner/PlanDialog.h"
#include "ui/Language.h"
#include "ui/Preferences.h"
#include "planner_test_support.h"

using namespace orvelan;
using namespace orvelan::testing_support;

namespace {

const TSavedSite kTokyo{QStringLiteral("東京"), 35.68, 139.77, 40, "Asia/Tokyo"};
const QDate kEvening(2026, 12, 12);
// The planner's size on a 1366 x 768 screen: as wide as it asks, as high as the screen leaves.
const QSize kLaptopPlanner(1100, 684);

bool HasJapanese(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
  });
}

class PlannerFit : public PlannerFixture {
 protected:
  void TearDown() override {
    ApplyLanguage(TLanguage::Japanese);
    PlannerFixture::TearDown();
  }
  // Tokyo kept and in use, Saturn chosen; the planner in "tonight" on kEvening at a laptop's
  // size, with 2.9 µm pixels and two 2° prisms 100 mm from the sensor.
  static TPlanner& OpenTonight(TForm1& form) {
    {
      QSettings store = Preferences();
      SaveSites(store, {kTokyo});
      SetLastSiteName(store, kTokyo.Name);
      SetLastPlanet(store, PlanetIndex("saturn"));
    }
    form.show();
    TPlanner& planner = OpenPlanner(form);
    planner.resize(kLaptopPlanner);
    planner.DateBox()->setDate(kEvening);
    Pick(planner.ModeBox(), 1);
    planner.PixelSize()->setValue(2.9);
    planner.AdcPrism()->setValue(2);
    planner.AdcPosition()->setValue(100);
    Settle();
    return planner;
  }
  static void Switch(TLanguage language) {
    ASSERT_TRUE(ApplyLanguage(language));
    Settle();  // the layouts follow the new texts
    Settle();
  }
};

// --- The residual's axis ----------------------------------------------------------------------

// The axis shows the few tenths of a pixel that the schedule keeps, not the night's worst rows;
// a residual beyond the axis runs along its top edge and is marked there, row by row.
TEST_F(PlannerFit, TheResidualAxisShowsTheToleranceAndMarksWhatRunsOffIt) {
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  for (const double tolerance : {0.25, 0.5}) {
    SCOPED_TRACE(tolerance);
    planner.ToleranceBox()->setValue(tolerance);
    Settle();
    const std::vector<double>& residual = planner.Schedule().ResidualPx;
    ASSERT_EQ(residual.size(), planner.NightRows().size());
    const auto* axis = qobject_cast<QValueAxis*>(
        planner.NightChart()->axes(Qt::Vertical, planner.NightResidual()).constFirst());
    ASSERT_NE(axis, nullptr);
    const double top = axis->max();
    EXPECT_GE(top, 2 * tolerance);
    EXPECT_LE(top, 5 * tolerance);
    // The fixture's night ends with the corrector at its limit, far off the scale.
    ASSERT_GT(*std::max_element(residual.begin(), residual.end()), 10 * top);
    QList<qreal> drawnOff;
    for (const QLineSeries* piece : planner.NightPieces(planner.NightResidual()))
      for (const QPointF& p : piece->points()) {
        EXPECT_LE(p.y(), top);
        if (p.y() == top) drawnOff << p.x();
      }
    QList<qreal> off, marked;
    for (std::size_t i = 0; i < residual.size(); ++i)
      if (residual[i] > top) off << static_cast<qreal>(planner.NightRows()[i].Sky.Utc) * 1000;
    for (const QPointF& p : planner.OffScaleMarks()->points()) {
      EXPECT_EQ(p.y(), top);
      marked << p.x();
    }
    EXPECT_EQ(marked, off);
    for (const qreal x : off) EXPECT_TRUE(drawnOff.contains(x));
    EXPECT_TRUE(planner.OffScaleMarks()->isVisible());
    EXPECT_FALSE(planner.OffScaleMarks()->name().isEmpty());
  }
  // Without a pixel size there is no residual, and nothing off its scale.
  planner.PixelSize()->setValue(0);
  Settle();
  EXPECT_FALSE(planner.OffScaleMarks()->isVisible());
}

// --- The legend --------------------------------------------------------------------------------

// The texts the legend draws (Qt cuts a label that has no room, ending it in dots).
QStringList LegendTexts(const QLegend* legend) {
  QStringList texts;
  std::function<void(const QGraphicsItem*)> walk = [&](const QGraphicsItem* item) {
    for (const QGraphicsItem* child : item->childItems()) {
      if (!child->isVisible()) continue;
      if (const auto* text = qgraphicsitem_cast<const QGraphicsTextItem*>(child))
        texts << text->toPlainText();
      walk(child);
    }
  };
  walk(legend);
  return texts;
}

void ExpectLegendWhole(TPlanner& planner, const char* when) {
  SCOPED_TRACE(when);
  Settle();
  planner.NightChartView()->grab();  // painted, as the user sees it
  Settle();
  QLegend* legend = planner.NightChart()->legend();
  const QStringList drawn = LegendTexts(legend);
  int shown = 0;
  for (QLegendMarker* marker : legend->markers()) {
    if (!marker->isVisible()) continue;
    ++shown;
    EXPECT_FALSE(marker->label().isEmpty()) << "a swatch without a name";
    EXPECT_TRUE(drawn.contains(marker->label()))
        << marker->label().toStdString() << " drawn as " << drawn.join('|').toStdString();
  }
  if (shown <= 5) {
    for (QLegendMarker* marker : legend->markers())
      std::cerr << marker->label().toStdString() << " marker " << marker->isVisible() << " series "
                << marker->series()->isVisible() << "\n";
  }
  EXPECT_GT(shown, 5);
  for (const QString& text : drawn) EXPECT_FALSE(text.isEmpty()) << "a swatch without a name";
}

TEST_F(PlannerFit, EveryEntryOfTheLegendIsNamedInFullInBothLanguages) {
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  ExpectLegendWhole(planner, "whole night");
  planner.StartBox()->click();
  planner.StartTime()->setTime(QTime(21, 0));
  Settle();
  planner.StartBox()->click();  // off again
  ExpectLegendWhole(planner, "start unchecked");
  const TNightPlan plan{{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
                         {sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}};
  planner.SetPlan(plan);
  ExpectLegendWhole(planner, "a plan");
  // Pieces hidden and shown again: Qt shows their markers with them.
  planner.SetPlan({});
  ExpectLegendWhole(planner, "no plan");
  planner.SetPlan(plan);
  ExpectLegendWhole(planner, "the plan again");
  Switch(TLanguage::English);
  ExpectLegendWhole(planner, "a plan, English");
  planner.SetPlan({});
  ExpectLegendWhole(planner, "English");
  Switch(TLanguage::Japanese);
  ExpectLegendWhole(planner, "Japanese again");
}

// --- Texts that fit ----------------------------------------------------------------------------

// The width a combo box gives its text.
int TextRoom(const QComboBox* box) {
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = box->isEditable();
  option.currentText = box->currentText();
  return box->style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
      .width();
}

// The setup line, laid out at the label's width: its lines, and whether they fit its height.
QStringList SetupLines(const QLabel* label) {
  QTextDocument document;
  document.setDefaultFont(label->font());
  document.setDocumentMargin(0);
  document.setHtml(label->text());
  document.setTextWidth(label->contentsRect().width());
  const QSizeF size = document.size();  // lays the document out
  QStringList lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines << block.text().mid(line.textStart(), line.textLength());
    }
  }
  EXPECT_LE(size.height(), label->contentsRect().height())
      << "the setup line is cut: " << lines.join('|').toStdString();
  return lines;
}

// Every text of the planner whole in its box: the lists' texts, the one-line labels and buttons,
// the setup line (broken only between its parts), the schedule's lines.
void ExpectEveryTextFits(TPlanner& planner, const char* when) {
  SCOPED_TRACE(when);
  for (const QComboBox* box : planner.findChildren<QComboBox*>()) {
    if (!box->isVisibleTo(&planner) || box->currentText().isEmpty()) continue;
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->currentText()), TextRoom(box))
        << box->accessibleName().toStdString() << ": " << box->currentText().toStdString();
  }
  for (const QLabel* label : planner.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&planner) || label->wordWrap() || label->text().contains('<')) continue;
    EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
  }
  for (const QAbstractButton* button : planner.findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(&planner) || button->text().isEmpty()) continue;
    EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
  }
  // A line ends after a part's separator, or before a link.
  const QStringList lines = SetupLines(planner.SetupLine());
  const QString separator = QCoreApplication::translate("TPlanner", "、").trimmed();
  QStringList links;
  const QRegularExpression anchor(QStringLiteral("<a [^>]*>([^<]*)</a>"));
  for (auto it = anchor.globalMatch(planner.SetupLine()->text()); it.hasNext();)
    links << it.next().captured(1);
  for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
    const QString next = lines[i + 1].trimmed();
    EXPECT_TRUE(lines[i].trimmed().endsWith(separator) ||
                std::any_of(links.begin(), links.end(),
                            [&](const QString& link) { return next.startsWith(link); }))
        << "broken within a part: " << lines.join('|').toStdString();
  }
  QListWidget* list = planner.ScheduleList();
  for (int i = 0; i < list->count(); ++i) {
    const QRect room = list->visualItemRect(list->item(i));
    const QRect needed = list->fontMetrics().boundingRect(
        QRect(0, 0, list->viewport()->width() - 8, 10000), Qt::TextWordWrap, list->item(i)->text());
    EXPECT_LE(needed.height(), room.height()) << list->item(i)->text().toStdString();
    EXPECT_LE(needed.width(), room.width()) << list->item(i)->text().toStdString();
  }
}

TEST_F(PlannerFit, EveryTextFitsInBothLanguagesSwitchedWhileRunning) {
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  Pick(planner.MountBox(), 1);
  ExpectEveryTextFits(planner, "Japanese");
  // Filters by name lengthen the setup line; the chart stays where it was.
  const QRect chart = planner.NightChartView()->geometry();
  Pick(planner.FiltersBox(), 1);
  ASSERT_NE(planner.FiltersBox()->currentIndex(), 0);
  Settle();
  ExpectEveryTextFits(planner, "Japanese with filters");
  EXPECT_EQ(planner.NightChartView()->geometry(), chart);
  Switch(TLanguage::English);
  ExpectEveryTextFits(planner, "English after a switch");
  // Without a pixel size the schedule says what it needs, whole.
  planner.PixelSize()->setValue(0);
  Settle();
  ASSERT_EQ(planner.ScheduleList()->count(), 1);
  ExpectEveryTextFits(planner, "English, the schedule's hint");
  Switch(TLanguage::Japanese);
  ExpectEveryTextFits(planner, "Japanese again");
}

// --- The table's columns -----------------------------------------------------------------------

// Each caption in one language: the Japanese ones without English words, the English ones
// without Japanese; the altitudes say which altitude they are.
TEST_F(PlannerFit, TheTablesColumnsAreNamedInOneLanguageEach) {
  TForm1 form;
  TPlanner& planner = OpenTonight(form);
  const QRegularExpression englishWord(QStringLiteral("[A-Za-z]{4,}"));
  const auto captions = [](const TCopyableModel& model) {
    QMap<QString, QString> byName;  // the CSV column -> the caption on screen
    for (int c = 0; c < model.columnCount(); ++c)
      byName[model.HeaderText(c).section(' ', 0, 0)] =
          model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return byName;
  };
  for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
    Switch(language);
    for (const TCopyableModel* model :
         {static_cast<TCopyableModel*>(planner.Model()), static_cast<TCopyableModel*>(planner.NightModel())}) {
      const QMap<QString, QString> byName = captions(*model);
      ASSERT_GT(byName.size(), 10);
      for (const QString& caption : byName) {
        if (language == TLanguage::Japanese)
          EXPECT_FALSE(englishWord.match(caption).hasMatch()) << caption.toStdString();
        else
          EXPECT_FALSE(HasJapanese(caption)) << caption.toStdString();
      }
    }
    const QMap<QString, QString> night = captions(*planner.NightModel());
    const QString apparent = night.value(QStringLiteral("altitude_deg"));
    const QString truth = night.value(QStringLiteral("true_altitude_deg"));
    ASSERT_FALSE(apparent.isEmpty());
    ASSERT_FALSE(truth.isEmpty());
    if (language == TLanguage::English) {
      EXPECT_TRUE(apparent.startsWith(QStringLiteral("Apparent altitude"))) << apparent.toStdString();
      EXPECT_TRUE(truth.startsWith(QStringLiteral("True altitude"))) << truth.toStdString();
    } else {
      EXPECT_TRUE(apparent.startsWith(QStringLiteral("見かけの高度"))) << apparent.toStdString();
      EXPECT_TRUE(truth.startsWith(QStringLiteral("真の高度"))) << truth.toStdString();
    }
  }
}

// --- Mixed text --------------------------------------------------------------------------------

// A degree sign among Japanese words takes the room of a Latin sign, not of a Japanese character,
// in a message box and in the plan's dialog as in the windows.
TEST_F(PlannerFit, ADegreeSignAmongJapaneseWordsIsNarrow) {
  Switch(TLanguage::Japanese);
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Orvelan"), QStringLiteral("5° より"));
  TPlanDialog dialog({}, std::nullopt, PlanetIndex("saturn"));
  for (const QWidget* widget : {static_cast<const QWidget*>(&box), static_cast<const QWidget*>(&dialog)}) {
    const QFontMetrics metrics(widget->font());
    const int sign = metrics.horizontalAdvance(QStringLiteral("間に 5° より")) -
                     metrics.horizontalAdvance(QStringLiteral("間に 5 より"));
    EXPECT_LE(sign, metrics.horizontalAdvance(QLatin1Char('5')))
        << widget->metaObject()->className() << " in " << widget->font().family().toStdString();
  }
}

// The windows' face made the application's leaves the main window's pixels as they were: it
// carries that face itself.
TEST_F(PlannerFit, TheApplicationsFaceLeavesTheMainWindowAsItWas) {
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));  // a system's face
  TForm1 form;
  form.show();
  Settle();
  const QImage before = form.grab().toImage();
  Switch(TLanguage::Japanese);
  ASSERT_NE(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(form.grab().toImage(), before);
  TForm1 another;
  another.show();
  Settle();
  EXPECT_EQ(another.grab().toImage(), before);
}

// --- The plan's dialog -------------------------------------------------------------------------

// One click on a time cell, then digits, as in a spreadsheet: the cell takes them.
TEST_F(PlannerFit, APlansTimeCellTakesDigitsAfterOneClick) {
  TPlanDialog dialog({{{sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)}}}, std::nullopt,
                     PlanetIndex("saturn"));
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  const struct {
    int Column;
    const char* Typed;
    QTime From, Until;
  } cases[] = {{1, "2130", QTime(21, 30), QTime(20, 0)}, {2, "0345", QTime(21, 30), QTime(3, 45)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    dialog.Table->setFocus();  // the focus elsewhere, as after the previous cell
    QWidget* cell = dialog.Table->cellWidget(0, c.Column);
    ASSERT_NE(cell, nullptr);
    // Where the click lands: the text of the cell.
    auto* text = cell->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), cell);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.Typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(dialog.Plan().Steps.size(), 1u);
    EXPECT_EQ(dialog.Plan().Steps[0].From, c.From);
    EXPECT_EQ(dialog.Plan().Steps[0].Until, c.Until);
  }
}

}  // namespace
