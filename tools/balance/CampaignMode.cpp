/*
 * Carries a sample from its options to its output. The stages are numbered, the campaigns run,
 * each model's campaigns reduced to figures, and the figures flattened into named values for the
 * bands. Writing or checking bands ends the run with a status; otherwise the figures are judged
 * against the goals and go out as a report.
 */
#include "CampaignMode.h"

#include "Bands.h"
#include "Figures.h"
#include "Goals.h"
#include "Report.h"

#include "hub/HubData.h"
#include "platform/DataFile.h"
#include "platform/ReplaceFile.h"

#include <cstdio>
#include <ostream>
#include <stdexcept>

namespace balance {

namespace {

// A point's position in the hub's list serves as its stage number.
std::vector<int> storyStages(const std::string& assets) {
    game::HubData hub =
        game::loadHub(assets + "/data/hub.json", [](const std::string&) { return true; });
    std::vector<int> out;
    for (size_t i = 0; i < hub.points.size(); ++i)
        if (hub.points[i].IsStory) out.push_back(static_cast<int>(i));
    return out;
}

// Status 1 means at least one fault of whichever kind, a different sample included; a malformed
// band file throws instead.
int check(const std::string& file, const std::string& sample, const NamedFigures& figures) {
    std::vector<std::string> faults =
        bandFaults(readBands(mt::readDataText(file)), sample, figures);
    for (const auto& f : faults)
        std::printf("out of band: %s\n", f.c_str());
    std::printf("%zu figures, %zu out of band (%s)\n", figures.size(), faults.size(), file.c_str());
    return faults.empty() ? 0 : 1;
}

} // namespace

// bandFaults compares this text as a whole, so the order of models counts, and a change in its
// wording makes existing band files fail. The number of jobs is left out, so bands may be checked
// with another one.
std::string sampleName(const CampaignSampleOptions& o) {
    std::string models;
    for (const auto* m : o.models)
        models += (models.empty() ? "" : ",") + m->name;
    return "campaigns " + std::to_string(o.campaigns) + " replays " +
           std::to_string(o.replayLimit) + " seed " + std::to_string(o.seed) + " models " + models;
}

int runCampaignMode(const CampaignModeOptions& o, const std::vector<game::StageRecord>& stages) {
    const std::vector<game::StageRecord> numbered = numberedStages(stages);
    std::vector<ModelFigures> figures;
    for (const auto& mc : runCampaigns(o.sample, numbered))
        figures.push_back(figuresOf(mc, numbered));
    const NamedFigures named = namedFigures(figures);
    // Comes before the check, so a run given the same file for both holds the figures to the bands
    // it has just written.
    if (!o.bandsFile.empty()) {
        const std::string text = bandsText(sampleName(o.sample), named);
        if (!mt::replaceFile(o.bandsFile, [&](std::ostream& out) { out << text; }))
            throw std::runtime_error("cannot write " + o.bandsFile);
        std::printf("%zu bands written to %s\n", named.size(), o.bandsFile.c_str());
    }
    if (!o.checkFile.empty()) return check(o.checkFile, sampleName(o.sample), named);
    if (!o.bandsFile.empty()) return 0;

    const std::vector<Goal> goals = evaluateGoals(figures, storyStages(o.sample.assets));
    const ReportSample sample{o.sample.campaigns, o.sample.replayLimit, o.sample.seed, o.command};
    if (o.reportDir.empty()) {
        std::fputs(reportText(figures, goals, numbered, sample, {}).c_str(), stdout);
        return 0;
    }
    // The charts are made first because the report's text takes them too; the printed report gets
    // an empty list.
    const std::vector<Chart> charts = reportCharts(figures);
    writeReport(o.reportDir, reportText(figures, goals, numbered, sample, charts), charts);
    std::printf("wrote %s/balance.md and %zu charts\n", o.reportDir.c_str(), charts.size());
    return 0;
}

} // namespace balance
