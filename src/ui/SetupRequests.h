// What the windows compute from the one setup (SharedSetup.h): the altitude table's request of
// the main window's settings and the planner's inputs, and the night of the chosen planet at a
// kept site. The planner and the panel at the telescope both build theirs here, so that the two
// compute the same rows and the same schedule.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <optional>

#include "files/Setup.h"
#include "files/Sites.h"
#include "model/AltitudeTable.h"
#include "model/Settings.h"
#include "night/NightTable.h"

namespace orvelan {

// The settings, the wedge angle of their prism angle, the pixel size and, with a prism angle,
// the two-prism corrector where it is set; with filter bands, the settings' wavelengths at the
// bands' effective wavelengths (AtBandWavelengths) and the bands.
TTableRequest SetupTableRequest(const TSettings& settings, const TPlannerInputs& inputs,
                                const std::optional<std::array<TPreparedBand, 3>>& bands);

// The filter bands of the filters and camera remembered (RememberedBands), from the presets and
// the user's curves; none without both. Throws TCurveError for names that are not there.
std::optional<std::array<TPreparedBand, 3>> RememberedPreparedBands();

// The night of the planet kPlanetNames[planet] at `site` on the evening `evening`, at the
// default step.
TNightTableRequest SetupNightRequest(const TTableRequest& table, int planet,
                                     const TSavedSite& site, QDate evening);

// The evening whose night is not over at `now` at the site (DefaultEvening); without a site,
// on this computer's clock at 0° 0°.
QDate SiteEvening(const QDateTime& now, const std::optional<TSavedSite>& site);

// The minute the site's clock shows at `now`, its seconds dropped: a start "from now". Without a
// site, this computer's clock.
QTime SiteMinute(const QDateTime& now, const std::optional<TSavedSite>& site);

}  // namespace orvelan
