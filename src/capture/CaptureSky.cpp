#include "capture/CaptureSky.h"

#include "model/Settings.h"

namespace orvelan::capture {

std::optional<TTicks> MiddleTime(const TCaptureInfo& info) {
  if (!info.FirstTime || !info.LastTime) return std::nullopt;
  return *info.FirstTime + (*info.LastTime - *info.FirstTime) / 2;
}

std::optional<TCaptureAltitude> CaptureAltitude(const TCaptureSky& at, int wavelengthGNm,
                                                const TCaptureInfo& info) {
  TCaptureAltitude found;
  if (at.Time) {
    found.Utc = *at.Time;
  } else if (const std::optional<TTicks> middle = MiddleTime(info)) {
    found.Utc = UnixSecondsOfTicks(*middle);
  } else {
    return std::nullopt;
  }
  sky::TAir air;
  air.WavelengthNm = wavelengthGNm;
  found.AltitudeDeg = sky::ComputeSkyPosition(at.Body, at.Site, air, found.Utc).AltitudeDeg;
  const TNumericSetting& range = SettingOf(&TSettings::Altitude);
  found.InRange = found.AltitudeDeg >= range.Minimum && found.AltitudeDeg <= range.Maximum;
  return found;
}

}  // namespace orvelan::capture
