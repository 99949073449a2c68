#pragma once
// y = intercept + slope·x, fitted by least squares.
#include <vector>

struct StraightLine {
    double slope = 0;
    double intercept = 0;

    double at(double x) const { return intercept + slope * x; }

    // Through (xs[i], ys[i]), each point counted by weights[i] (all alike when there are
    // no weights); flat through the mean when the xs do not spread.
    static StraightLine fit(const std::vector<double>& xs, const std::vector<double>& ys,
                            const std::vector<double>& weights = {});
};
