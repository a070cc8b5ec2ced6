#include "ui/ScheduleWords.h"

#include <QCoreApplication>

#include "framework/Text.h"

namespace orvelan {

namespace {

constexpr const char* kTurn = QT_TRANSLATE_NOOP("TPlanner", ", %1° 回す");
constexpr const char* kThickSide = QT_TRANSLATE_NOOP("TPlanner", ", 厚い側を地平線へ");
// The vertical turns on the sky with the parallactic angle, which grows counterclockwise as
// seen looking at the sky, as from behind the camera; the corrector's thick side follows it.
constexpr const char* kTurnSense =
    QT_TRANSLATE_NOOP("TPlanner", "+ は、カメラの後ろから空の方を見て反時計回りです (赤道儀)。");

QString Tr(const char* text) { return QCoreApplication::translate("TPlanner", text); }

}  // namespace

QString DirectionWords(const std::string& turnDeg, TMount mount) {
  if (mount == TMount::Equatorial && !turnDeg.empty()) return Tr(kTurn).arg(Text(turnDeg));
  return Tr(kThickSide);
}

QString TurnSenseWords() { return Tr(kTurnSense); }

}  // namespace orvelan
