// Small statistics for the balance tool's figures.
#pragma once

#include <vector>

namespace balance {

// The value at share p (0 to 1) of the sorted values, to the nearest rank; 0 when there are
// none.
int percentile(std::vector<int> v, double p);
// The middle value (the mean of the two middle ones for an even count); 0 when there are none.
double median(std::vector<double> v);
double mean(const std::vector<double>& v);
// n of `of` in percent; 0 of 0 is 0.
double pct(int n, int of);

} // namespace balance
