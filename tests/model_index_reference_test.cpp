// The three index series against the published formulas they are compared with, over the
// wavelengths the model accepts (300 ... 900 nm). The bounds sit just above the measured
// figures that RefractiveIndex.h quotes: a changed coefficient shows here first.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "model/RefractiveIndex.h"

namespace orvelan {
namespace {

// Sellmeier's formula as glass makers publish it: n^2 = 1 + sum B l^2 / (l^2 - C), l in
// micrometres, C in square micrometres; the index relative to air.
struct TSellmeier {
  std::array<double, 3> B, C;
};

double Sellmeier(const TSellmeier& g, double nm) {
  const double l2 = (nm / 1000.0) * (nm / 1000.0);
  double n2 = 1.0;
  for (std::size_t i = 0; i < 3; ++i) n2 += g.B[i] * l2 / (l2 - g.C[i]);
  return std::sqrt(n2);
}

// SCHOTT data sheets (catalogue of 2017-01-20), at 20 °C.
constexpr TSellmeier kSchottNBK7{{1.03961212, 0.231792344, 1.01046945},
                                 {0.00600069867, 0.0200179144, 103.560653}};
constexpr TSellmeier kSchottSF2{{1.40301821, 0.231767504, 0.939056586},
                                {0.0105795466, 0.0493226978, 112.405955}};
constexpr TSellmeier kSchottNF2{{1.39757037, 0.159201403, 1.2686543},
                                {0.00995906143, 0.0546931752, 119.248346}};

// Ciddor (1996), standard air: dry, 15 °C, 101 325 Pa, 450 ppm CO2; sigma = 1 / l in 1/um.
double CiddorStandardAir(double nm) {
  const double s2 = (1000.0 / nm) * (1000.0 / nm);
  return 1.0 + 1e-8 * (5792105.0 / (238.0185 - s2) + 167917.0 / (57.362 - s2));
}
double SchottNBK7(double nm) { return Sellmeier(kSchottNBK7, nm); }
double SchottSF2(double nm) { return Sellmeier(kSchottSF2, nm); }
double SchottNF2(double nm) { return Sellmeier(kSchottNF2, nm); }

struct ReferenceCase {
  const char* name;
  double (*model)(int32_t);
  double (*reference)(double);
  double maxIndexDifference;  // max |n - reference| over 300 ... 900 nm
  double maxBGError;          // |(n(440) - n(550)) / the reference's - 1|
  double maxGRError;          // |(n(550) - n(660)) / the reference's - 1|
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class IndexAgainstReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(IndexAgainstReference, StaysWithinTheMeasuredDifference) {
  const ReferenceCase& c = GetParam();
  double worst = 0;
  int worstNm = 0;
  for (int32_t nm = 300; nm <= 900; ++nm) {
    if (const double d = std::fabs(c.model(nm) - c.reference(nm)); d > worst) {
      worst = d;
      worstNm = nm;
    }
  }
  EXPECT_LE(worst, c.maxIndexDifference) << "at " << worstNm << " nm";
  const auto dispersionError = [&](int32_t shorter, int32_t longer) {
    return std::fabs((c.model(shorter) - c.model(longer)) /
                         (c.reference(shorter) - c.reference(longer)) -
                     1.0);
  };
  EXPECT_LE(dispersionError(440, 550), c.maxBGError);
  EXPECT_LE(dispersionError(550, 660), c.maxGRError);
}

INSTANTIATE_TEST_SUITE_P(
    Series, IndexAgainstReference,
    testing::Values(
        // Measured: 1.53e-6 (at 309 nm); 0.519 %; 1.164 %.
        ReferenceCase{"AirCiddor", &AirIndex, &CiddorStandardAir, 1.54e-6, 0.0053, 0.0117},
        // Measured: 8.14e-4 (at 300 nm); 0.020 %; 0.056 %.
        ReferenceCase{"BK7SchottNBK7", &BK7Index, &SchottNBK7, 8.2e-4, 0.00021, 0.00057},
        // Measured: 4.20e-2 (at 300 nm); 10.9 %; 10.2 %: the series is not this glass ...
        ReferenceCase{"SF2SchottSF2", &SF2Index, &SchottSF2, 4.21e-2, 0.110, 0.103},
        // ... but F2: 5.99e-3 (at 300 nm, 2.2e-4 from 365 nm up); 0.32 %; 0.70 %.
        ReferenceCase{"SF2SchottNF2", &SF2Index, &SchottNF2, 6.0e-3, 0.0033, 0.0071}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AirIndexAgainstCiddor, IsStandardAirHalfAPercentDenser) {
  // Measured: (n - 1) / (n - 1 of standard air) lies in 1.00481 ... 1.00526.
  for (int32_t nm = 300; nm <= 900; ++nm) {
    const double ratio = (AirIndex(nm) - 1.0) / (CiddorStandardAir(nm) - 1.0);
    ASSERT_GE(ratio, 1.0048) << nm << " nm";
    ASSERT_LE(ratio, 1.0053) << nm << " nm";
  }
}

}  // namespace
}  // namespace orvelan
