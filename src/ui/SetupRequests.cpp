/*
 * Turns the shared setup into what the windows compute. SetupTableRequest starts from the main
 * window's settings and the planner's inputs. SetupNightRequest wraps that table request with a
 * planet, a kept site and an evening. RememberedPreparedBands looks up the remembered filter and
 * camera names in the curve library. SiteEvening and SiteMinute read a moment on the site's clock,
 * or on this computer's zone when there is no site.
 */
#include "ui/SetupRequests.h"

#include <QTimeZone>

#include "files/Curves.h"
#include "night/SiteClock.h"
#include "ui/Preferences.h"

namespace orvelan {

TTableRequest SetupTableRequest(const TSettings& settings, const TPlannerInputs& inputs,
                                const std::optional<std::array<TPreparedBand, 3>>& bands) {
  // The wedge angle is a tenth of the prism angle: a prism angle of 30 gives 3.0. The remaining
  // members start empty and are filled below.
  TTableRequest request{settings, settings.PrismAngle / 10.0, {}, {}};
  if (bands) {
    request.Settings = AtBandWavelengths(settings, *bands);
    request.Bands = bands;
  }
  request.PixelSizeUm = inputs.PixelSizeUm;
  // With no prism angle, both corrector values stay unset.
  if (inputs.AdcPrismDeg) {
    request.AdcPrismDeg = inputs.AdcPrismDeg;
    request.AdcPositionMm = inputs.AdcPositionMm;  // the corrector sits where it is set
  }
  return request;
}

TNightTableRequest SetupNightRequest(const TTableRequest& table, int planet,
                                     const TSavedSite& site, QDate evening) {
  TNightTableRequest request;
  request.Table = table;
  // The index is the caller's; a negative int would wrap to a huge size_t here.
  request.Body = PlanetBody(static_cast<std::size_t>(planet));
  request.Site = {site.LatitudeDeg, site.LongitudeDeg, site.HeightM};
  request.Date = evening;
  request.Zone = QTimeZone(site.ZoneId);
  request.StepMinutes = kDefaultStepMinutes;
  return request;
}

std::optional<std::array<TPreparedBand, 3>> RememberedPreparedBands() {
  const TSetupBands names = RememberedBands();
  return NamedBands(LoadCurveLibrary(UserCurveFolder()), names.Filters, names.Camera);
}

namespace {

// The site's time zone; without a site, this computer's.
QTimeZone SiteZone(const std::optional<TSavedSite>& site) {
  return site ? QTimeZone(site->ZoneId) : QTimeZone::systemTimeZone();
}

}  // namespace

QDate SiteEvening(const QDateTime& now, const std::optional<TSavedSite>& site) {
  return DefaultEvening(
      now, site ? sky::TSite{site->LatitudeDeg, site->LongitudeDeg, site->HeightM} : sky::TSite{});
}

QTime SiteMinute(const QDateTime& now, const std::optional<TSavedSite>& site) {
  const QTime clock = now.toTimeZone(SiteZone(site)).time();
  // The hour and minute are rebuilt so that 21:47:38 on the site's clock becomes 21:47:00.
  return {clock.hour(), clock.minute()};
}

}  // namespace orvelan
