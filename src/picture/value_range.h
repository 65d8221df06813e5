// The extent of values along one line of numbers, lowest to highest, as a picture
// gathers it from its points: empty until a value is added.
#pragma once

#include <cmath>

namespace psdbands {

struct ValueRange {
    double low = INFINITY;
    double high = -INFINITY;
    bool empty() const { return low > high; }
    void add(double value) {
        if (value < low) low = value;
        if (value > high) high = value;
    }
    // The same extent in log10 units (values above zero); empty stays empty. log10
    // keeps the order, so values may be gathered as they are and taken to logs once.
    ValueRange logs() const { return empty() ? ValueRange{} : ValueRange{std::log10(low), std::log10(high)}; }
};

}  // namespace psdbands
