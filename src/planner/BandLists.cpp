/*
 * Builds the filter and camera name lists and the red problem line, and keeps the prepared bands
 * of the names chosen. Load fills each list from the user's curve library, with "none" first and
 * an unknown chosen name added as written. Resolve then reads the chosen names back, asks
 * NamedBands for their bands, and puts its error and the unreadable curve files into the line.
 * Resolve reports whether the bands changed. Resolve should follow Load, because it shows the
 * curve problems that Load recorded.
 */
#include "planner/BandLists.h"

#include <QSignalBlocker>

#include <tuple>

#include "files/Curves.h"
#include "framework/Text.h"
#include "ui/Preferences.h"

namespace orvelan {

namespace {

// What the filters and the camera do.
constexpr const char* kFiltersTip = QT_TRANSLATE_NOOP(
    "TPlanner",
    "表の R、G、B を、名前のフィルターの帯域の実効波長で計算し、各帯域の実効波長と像の伸び "
    "(ピクセルサイズを入れたとき) を加えます。なし: メインウィンドウの 3 つの波長。\n"
    "3 枚組はそのまま R、G、B に、1 枚のフィルターはカラーカメラの 3 色すべての前に置きます。"
    "自作の曲線は CSV で %1 に置きます。");
constexpr const char* kCameraTip = QT_TRANSLATE_NOOP(
    "TPlanner",
    "カメラの分光感度: モノクロは 3 色とも同じ感度、カラーは R、G、B それぞれの感度で"
    "帯域を重み付けします。なし: 感度は一様。自作の曲線は CSV で %1 に置きます。");

}  // namespace

TBandLists::TBandLists(QWidget* parent, TRetranslations& texts) {
  FFilters = new QComboBox(parent);
  FCamera = new QComboBox(parent);
  FFilters->setObjectName(QStringLiteral("PlannerFilters"));
  FCamera->setObjectName(QStringLiteral("PlannerCamera"));
  // Both lists get the same setup; each has its own caption, tip and sub-folder.
  for (const auto& [box, name, tip, sub] :
       {std::tuple{FFilters, kFiltersCaption, kFiltersTip, "filters"},
        std::tuple{FCamera, kCameraCaption, kCameraTip, "cameras"}}) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    texts.Set(box, &QWidget::setAccessibleName, name);
    const QString folder = UserCurveFolder() + QLatin1Char('/') + QLatin1String(sub);
    // The folder path is filled into the translated tip, so it appears in every language.
    texts.Set(box, &QWidget::setToolTip,
              [text = tip, folder] { return PlannerText(text).arg(folder); });
  }
  FProblem = new QLabel(parent);
  FProblem->setObjectName(QStringLiteral("PlannerBandProblem"));
  FProblem->setStyleSheet(QStringLiteral("color: #b00000"));
  FProblem->setWordWrap(true);
  FProblem->setVisible(false);
  ShowRemembered();
}

TSetupBands TBandLists::Names() const {
  // The name is the item's data, not its text. "none" carries an empty string, which reads as no
  // name.
  const auto name = [](const QComboBox* box) -> std::optional<QString> {
    const QString chosen = box->currentData().toString();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
  };
  return {name(FFilters), name(FCamera)};
}

void TBandLists::Retranslate() {
  // Item 0 is always "none", because Load puts it first, so only its text changes here.
  for (QComboBox* box : {FFilters, FCamera}) box->setItemText(0, PlannerText(kNoneText));
  Resolve();  // what cannot be used, in the language now in use
}

void TBandLists::ShowRemembered() {
  Load(RememberedBands());
  Resolve();
}

bool TBandLists::Load() {
  // Names() is read before Load clears the lists, so the current choices survive the reload.
  Load(Names());
  return Resolve();
}

void TBandLists::Load(const TSetupBands& chosen) {
  const TCurveLibrary library = LoadCurveLibrary(UserCurveFolder());
  // Only the latest load's unreadable files are kept.
  FCurveProblems.clear();
  for (const TCurveProblem& problem : library.Problems) FCurveProblems << problem.Message;
  for (const auto& [box, kind, name] :
       {std::tuple{FFilters, TCurveKind::Filter, chosen.Filters},
        std::tuple{FCamera, TCurveKind::Camera, chosen.Camera}}) {
    // Signals are blocked while a list is cleared, refilled and set, so none of those steps emits
    // a change.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(PlannerText(kNoneText), QString());
    for (const QString& known : library.Names(kind)) box->addItem(known, known);
    if (!name) continue;
    // MatchFixedString compares without regard to case, so "l-rgb" finds an item named "L-RGB".
    int index = box->findData(*name, Qt::UserRole, Qt::MatchFixedString);  // any case
    if (index < 0) {  // a name not known here (three filters, another machine's curve): as written
      box->addItem(*name, *name);
      index = box->count() - 1;
    }
    box->setCurrentIndex(index);
  }
}

bool TBandLists::Resolve() {
  const TSetupBands names = Names();
  std::optional<std::array<TPreparedBand, 3>> bands;
  QStringList problems;
  try {
    bands = NamedBands(LoadCurveLibrary(UserCurveFolder()), names.Filters, names.Camera);
  } catch (const TCurveError& e) {
    // If NamedBands throws, the bands stay empty and the message goes into the line.
    problems << PlannerText(QT_TRANSLATE_NOOP("TPlanner", "フィルターとカメラを使えません: %1"))
                    .arg(Quoted(QString::fromStdString(e.what()), 400));
  }
  for (const QString& file : FCurveProblems)
    problems << PlannerText(QT_TRANSLATE_NOOP("TPlanner", "曲線ファイルを読めません: %1"))
                    .arg(Quoted(file, 400));
  FProblem->setText(problems.join(QLatin1Char('\n')));
  // The line is hidden when there is nothing to say.
  FProblem->setVisible(!problems.isEmpty());
  // Going from no bands to some bands, or the reverse, also counts as a change.
  const bool changed = bands != FBands;
  FBands = bands;
  return changed;
}

}  // namespace orvelan
