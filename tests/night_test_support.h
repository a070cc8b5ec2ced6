// The night several night tests look at: Saturn from Tokyo (35.68° N, 139.77° E, 40 m) on the
// evening of 2026-12-12, with 2.9 µm pixels and two prisms of `prismDeg` 100 mm from the sensor
// (none: the wedge).
#pragma once

#include <QDate>
#include <QTimeZone>

#include <optional>

#include "night/NightTable.h"

namespace orvelan::testing_support {

inline TNightTableRequest SaturnFromTokyo(std::optional<double> prismDeg = 2.0) {
  TNightTableRequest r;
  r.Body = sky::TBody::Saturn;
  r.Site = {35.68, 139.77, 40};
  r.Date = QDate(2026, 12, 12);
  r.Zone = QTimeZone("Asia/Tokyo");
  r.Table.PixelSizeUm = 2.9;
  r.Table.AdcPrismDeg = prismDeg;
  r.Table.AdcPositionMm = prismDeg ? std::optional<double>(100) : std::nullopt;
  return r;
}

}  // namespace orvelan::testing_support
