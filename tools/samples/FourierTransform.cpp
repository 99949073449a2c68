/*
 * Reorders the values into bit-reversed order, then merges transforms of length 2, 4, 8 and so on
 * up to the full length. The result is not scaled: eight ones give 8 in the first bin.
 */
#include "tools/samples/FourierTransform.h"

#include <numbers>
#include <utility>

void fourierTransform(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    // j counts in reversed bits: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping when i < j
    // keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(values[i], values[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(length));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> twiddle = 1;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> odd = values[start + k + length / 2] * twiddle;
                values[start + k + length / 2] = values[start + k] - odd;
                values[start + k] += odd;
                twiddle *= step;
            }
        }
    }
}
