#pragma once
// The discrete Fourier transform of a power-of-two count of values, in place
// (iterative radix 2): what every spectrum of the key samples is taken with.
#include <complex>
#include <vector>

void fourierTransform(std::vector<std::complex<double>>& values);
