// How the windows word a re-adjustment of the corrector, in the current language: the planner's
// schedule and the panel at the telescope say it alike. A setting is followed by what to do
// about the corrector's direction: on an equatorial mount, past a planet's first setting, the
// turn about the optical axis since the last adjustment; at the first setting and on an alt-az
// mount (where the horizon keeps its place on the sensor), its thick side toward the horizon.
#pragma once

#include <QString>

#include <string>

#include "model/Schedule.h"

namespace orvelan {

// ", +4.2° 回す" for a turn (TScheduleLine::TurnDeg) on an equatorial mount; ", 厚い側を地平線へ"
// where there is no turn (the first setting) or on an alt-az mount.
QString DirectionWords(const std::string& turnDeg, TMount mount);

// Which way a positive turn goes (said once, beside the turns of an equatorial mount).
QString TurnSenseWords();

}  // namespace orvelan
