// Bands around a sample's figures: written from the figures as they stand, read back and held
// against a later run of the same sample, so that a figure that moves out of its band is told.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace balance {

struct Band {
    std::string name;
    double low = 0, high = 0;
};

struct BandFile {
    std::string sample; // the sample the bands were drawn around
    std::vector<Band> bands;
};

using NamedFigures = std::vector<std::pair<std::string, double>>;

// The band a figure may move within: a margin by what the figure is, clamped to what it can
// be; a figure that is endless stays so.
Band bandAround(const std::string& name, double value);
// The file's text: a line for the sample, then a band a line.
std::string bandsText(const std::string& sample, const NamedFigures& figures);
// Throws std::runtime_error naming the line that is not a band.
BandFile readBands(const std::string& text);
// A line for each figure outside its band, each band without a figure and each figure without a
// band, and one when the sample is not the bands'.
std::vector<std::string> bandFaults(const BandFile& bands, const std::string& sample,
                                    const NamedFigures& figures);

} // namespace balance
