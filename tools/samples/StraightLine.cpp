/*
 * Computes a weighted least-squares line in passes over the points: first the total weight, then
 * the weighted means, then the spread about those means.
 */
#include "tools/samples/StraightLine.h"

#include <cstddef>

StraightLine StraightLine::fit(const std::vector<double>& xs, const std::vector<double>& ys,
                               const std::vector<double>& weights) {
    auto weight = [&](std::size_t i) { return weights.empty() ? 1.0 : weights[i]; };
    double total = 0, meanX = 0, meanY = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) total += weight(i);
    for (std::size_t i = 0; i < xs.size(); ++i) meanX += weight(i) * xs[i] / total, meanY += weight(i) * ys[i] / total;
    double covariance = 0, variance = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        covariance += weight(i) * (xs[i] - meanX) * (ys[i] - meanY);
        variance += weight(i) * (xs[i] - meanX) * (xs[i] - meanX);
    }
    StraightLine line;
    // Without points variance stays 0, giving slope 0. Points (0, 1) and (2, 5) give covariance 4,
    // variance 2, slope 2.
    line.slope = variance > 0 ? covariance / variance : 0;
    line.intercept = meanY - line.slope * meanX;
    return line;
}
