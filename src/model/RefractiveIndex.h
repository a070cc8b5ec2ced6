// Refractive indices of air and of the two wedge glasses as functions of wavelength.
#pragma once

#include <cstdint>

namespace orvelan {

// AirIndex, BK7Index, SF2Index: the refractive index at one wavelength of air at sea level and
// of the two wedge glasses.
//
// Given:
//   wavelengthNm  int32_t  wavelength (nm), 300 ... 900
// Returned:
//   (value)       double   index: of air absolute; of the glasses relative to air
//
// Notes:
// 1) Each evaluates the seven-term series (coefficients in RefractiveIndexSeries.h)
//      n(l) = c(-2) l^-2 + c(-1) l^-1 + c(0) + c(1) l + c(2) l^2 + c(3) l^3 + c(4) l^4,
//    l in nanometres. Powers and terms are formed in long double (64-bit significand); the
//    running sum is rounded to double after every addition, so the result is reproducible to
//    the last bit.
// 2) From 300 to 900 nm each index falls strictly with the wavelength:
//      AirIndex  1.000293092490 (300 nm) ... 1.000275861976 (900 nm)
//      BK7Index  1.551955875380          ... 1.508553010547
//      SF2Index  1.719216878489          ... 1.605235609699
//    Outside that range the series is evaluated as written but means nothing physically; a
//    wavelength of 0 nm divides by zero and throws TComputationError.
// 3) Accuracy against published formulas over 300 ... 900 nm (tests/model_index_reference_
//    test.cpp). The dispersions matter most: a wedge's colour separations, and the
//    atmosphere's, scale with them.
//
//      series  against                        max |dn|   n(440)-n(550)  n(550)-n(660)
//      air     Ciddor, standard air           1.53e-6    -0.52 %        +1.16 %
//      BK7     SCHOTT N-BK7                   8.1e-4     -0.02 %        -0.06 %
//      SF2     SCHOTT SF2                     4.2e-2     -10.9 %        -10.2 %
//      SF2     SCHOTT N-F2                    6.0e-3     +0.32 %        +0.70 %
//
//    Air: n - 1 is 1.0048 ... 1.0053 times that of Ciddor's standard air (dry, 15 °C,
//    101 325 Pa, 450 ppm CO2; Edlén's 1966 formula agrees as closely): standard air 0.5 %
//    denser, as at 15 °C and 1018 hPa, or at 13.6 °C and 1013.25 hPa.
//    BK7: the whole curve lies 4.4e-4 ... 4.7e-4 below N-BK7 from 400 to 900 nm (8.1e-4 at
//    300 nm): nd 1.51634 against 1.51680, the Abbe number the same (64.1).
//    SF2: nd 1.62004 and Abbe number 36.2 are those of F2, not of SF2 (1.64769, 33.9). The
//    series follows N-F2 to 2.2e-4 from 365 nm (where N-F2's data begin) to 900 nm; it
//    disperses 10 % less than SF2, and the hybrid's SF2 / BK7 ratio 18 % less than
//    SF2 / N-BK7.
//
// References:
//   Ciddor, P.E., "Refractive index of air: new equations for the visible and near
//   infrared", Appl. Opt. 35, 1566-1573 (1996).
//   Edlén, B., "The refractive index of air", Metrologia 2, 71-80 (1966).
//   SCHOTT AG, optical glass data sheets and catalogue of 2017-01-20: Sellmeier
//   coefficients of N-BK7, SF2 and N-F2 (20 °C, index relative to air).
double AirIndex(int32_t wavelengthNm);
double BK7Index(int32_t wavelengthNm);
double SF2Index(int32_t wavelengthNm);

}  // namespace orvelan
