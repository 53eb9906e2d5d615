/*
 * Reduces lists of figures to single numbers; the functions that sort work on their own copy, so
 * the caller's order stays, and empty input or a zero total gives 0.
 */
#include "Stats.h"

#include <algorithm>
#include <numeric>

namespace balance {

int percentile(std::vector<int> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Adding 0.5 rounds to the nearest index: four values at p 0.5 give 1.5 + 0.5 = 2, the upper
    // middle one.
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double mean(const std::vector<double>& v) {
    if (v.empty()) return 0;
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double pct(int n, int of) {
    return of ? 100.0 * n / of : 0;
}

} // namespace balance
