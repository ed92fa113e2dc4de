// Bar indicators from high, low and close: true range, directional movement, stochastics,
// commodity channel index, ultimate oscillator and the composite ratio.
#pragma once

#include "indicatorlib/src/Series.h"

namespace vx::pennix {

void trueRange(float* out, const MktBars& bars, int s);
int averageTrueRange(float* out, const MktBars& bars, int maType, int n, int s);
// +DI and -DI from s + n; entries before are not written.
void directional(float* plusDi, float* minusDi, const MktBars& bars, int n, int s);
void adx(float* out, const MktBars& bars, int n, int smoothing, int s);
// %K from s + n - 1; entries before are not written.
void stochasticK(float* out, const MktBars& bars, int n, int s);
// %K over n, its average over smoothK into first, that averaged over smoothD into second;
// both from the first %K value.
void slowStochastic(float* second, float* first, const MktBars& bars, int n, int smoothK,
                    int smoothD, int s);
void rawStochastic(float* out, const float* in, int count, int n, int s);
void doubleSmoothedStochastic(float* out, const MktBars& bars, int n, int first, int second, int s);
void midpointStochastic(float* out, float* signal, const MktBars& bars, int n, int sum, int average,
                        int s);
void cci(float* out, const MktBars& bars, int n, int s);
int priceAverage(float* out, const MktBars& bars, bool typical, int maType, int n, int s);
void ultimateOscillator(float* out, const MktBars& bars, int n1, int n2, int n3, int s);
void compositeRatio(const float* s1, const float* s2, const float* s3, const float* s4, float* s5,
                    float* s6, int count, int first, int second, int signal, int s);

}  // namespace pennix
