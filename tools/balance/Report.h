// The balance report: the player models, the goals met or missed, the figures per stage and
// model and across the campaign as Markdown tables, and the SVG charts shown in it.
#pragma once

#include "Figures.h"
#include "Goals.h"

#include "stage/StageData.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace balance {

struct ReportSample {
    int campaigns = 0, replayLimit = 0;
    uint32_t seed = 1;
    std::string command; // what wrote the report
};

struct Chart {
    std::string file; // beside the report
    std::string title;
    std::string svg;
};

std::vector<Chart> reportCharts(const std::vector<ModelFigures>& all);

// The report's Markdown; it shows the charts given, by their files.
std::string reportText(const std::vector<ModelFigures>& all, const std::vector<Goal>& goals,
                       const std::vector<game::StageRecord>& numbered, const ReportSample& sample,
                       const std::vector<Chart>& charts);

// Writes `dir`/balance.md and the charts beside it; throws std::runtime_error when a file
// cannot be written.
void writeReport(const std::string& dir, const std::string& text, const std::vector<Chart>& charts);

} // namespace balance
