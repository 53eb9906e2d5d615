/*
 * Turns a sample's figures into bands, writes them as text, parses that text and lists what no
 * longer fits. bandsText gets each band from bandAround and prints its edges through number, in
 * the space-separated form that readBands takes apart; bandFaults then holds the parsed bands
 * against new figures. No state is kept between calls, so a change to the line format has to be
 * made in the writer and the reader together.
 */
#include "Bands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

namespace balance {

namespace {

constexpr const char* kSampleWord = "sample";

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// How far a figure may move: its absolute margin, its relative one (the larger holds), and
// whether it is a percentage.
struct Margin {
    const char* suffix;
    double absolute, relative;
    bool percent;
};

// No suffix here is the end of another, so at most one row fits a name and the order of rows does
// not matter.
constexpr Margin kMargins[] = {
    {".firstWin", 15, 0, true},     {".win", 15, 0, true},
    {".finalOpened", 15, 0, true},  {".movesShare", 10, 0, true},
    {".starsFirst", 0.4, 0, false}, {".replaysPerRatedAtOpen", 1, 0.25, false},
    {".endStars", 2, 0, false},     {".endLevels", 5, 0.2, false},
};

// Infinity is spelled by hand as a word std::stod reads back; other edges are rounded to three
// decimals.
std::string number(double v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

} // namespace

Band bandAround(const std::string& name, double value) {
    if (!std::isfinite(value)) return {name, value, value};
    Margin m{"", 0, 0.1, false};
    for (const Margin& k : kMargins)
        if (endsWith(name, k.suffix)) m = k;
    // An endLevels of 40 may move by max(5, 0.2 * 40) = 8, giving 32 to 48; at 10 the absolute 5
    // holds, giving 5 to 15. A name without a row moves by a tenth of its value.
    double d = std::max(m.absolute, m.relative * std::abs(value));
    Band b{name, value - d, value + d};
    if (m.percent) {
        b.low = std::max(0.0, b.low);
        b.high = std::min(100.0, b.high);
    }
    return b;
}

std::string bandsText(const std::string& sample, const NamedFigures& figures) {
    std::string out = "# figure low high: written by monstile_balance --write-bands\n";
    out += std::string(kSampleWord) + " " + sample + "\n";
    for (const auto& [name, value] : figures) {
        Band b = bandAround(name, value);
        out += b.name + " " + number(b.low) + " " + number(b.high) + "\n";
    }
    return out;
}

BandFile readBands(const std::string& text) {
    BandFile file;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        // Tested before the line is split, because the sample's own text has spaces and is kept
        // whole.
        if (line.rfind(std::string(kSampleWord) + " ", 0) == 0) {
            file.sample = line.substr(std::string(kSampleWord).size() + 1);
            continue;
        }
        std::istringstream words(line);
        Band b;
        std::string low, high, more;
        if (!(words >> b.name >> low >> high) || (words >> more))
            throw std::runtime_error("line " + std::to_string(n) + " is not a band: " + line);
        try {
            size_t used = 0;
            b.low = std::stod(low, &used);
            // std::stod stops at the first character it cannot use, so "1.5x" would pass as 1.5
            // without this check. The handler below takes this throw and stod's own, since both
            // are kinds of logic_error.
            if (used != low.size()) throw std::invalid_argument(low);
            b.high = std::stod(high, &used);
            if (used != high.size()) throw std::invalid_argument(high);
        } catch (const std::logic_error&) {
            throw std::runtime_error("line " + std::to_string(n) + " is not a band: " + line);
        }
        file.bands.push_back(b);
    }
    return file;
}

std::vector<std::string> bandFaults(const BandFile& bands, const std::string& sample,
                                    const NamedFigures& figures) {
    std::vector<std::string> faults;
    if (bands.sample != sample)
        faults.push_back("the bands were drawn around the sample \"" + bands.sample +
                         "\", this is \"" + sample + "\"");
    std::map<std::string, double> found(figures.begin(), figures.end());
    for (const Band& b : bands.bands) {
        auto it = found.find(b.name);
        if (it == found.end()) {
            faults.push_back(b.name + ": no such figure");
            continue;
        }
        double v = it->second;
        // Matched figures are taken out, so what remains in found at the end has no band.
        found.erase(it);
        if (v >= b.low && v <= b.high) continue;
        faults.push_back(b.name + " is " + number(v) + ", outside its band " + number(b.low) +
                         " to " + number(b.high));
    }
    for (const auto& [name, value] : found)
        faults.push_back(name + " is " + number(value) + " and has no band");
    return faults;
}

} // namespace balance
