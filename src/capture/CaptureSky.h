// Where the planet stood during a capture: the apparent altitude the capture check and
// orvelan-measure set the measured offsets against when they know the planet and the site.
#pragma once

#include <optional>

#include "capture/Capture.h"
#include "sky/Sky.h"

namespace orvelan::capture {

// The planet seen from the site at Time, or at the capture's middle time when no Time is given.
struct TCaptureSky {
  sky::TBody Body = sky::TBody::Jupiter;
  sky::TSite Site;
  std::optional<sky::TUtcSeconds> Time;
};

// The middle of a capture: the mean of its first and last frame's times, when it has them.
std::optional<TTicks> MiddleTime(const TCaptureInfo& info);

// What CaptureAltitude finds.
struct TCaptureAltitude {
  sky::TUtcSeconds Utc = 0;  // the instant: the Time given or the capture's middle time
  double AltitudeDeg = 0;    // the planet's observed altitude then, degrees
  bool InRange = false;      // within the window's altitude setting, which the model takes
};

// The planet's altitude at the instant of `at` for the capture `info`, at the green filter's
// wavelength `wavelengthGNm` in the default air (10 °C, the pressure from the site's height).
// Empty when no Time is given and the capture has no frame times. Throws sky::TSkyError for
// an instant or a site the sky refuses.
std::optional<TCaptureAltitude> CaptureAltitude(const TCaptureSky& at, int wavelengthGNm,
                                                const TCaptureInfo& info);

}  // namespace orvelan::capture
