// The campaign mode of the balance tool: the campaigns of each player model, their figures and
// goals, printed as the report, written as docs/balance.md with its charts, or held to bands.
#pragma once

#include "CampaignSample.h"

#include <string>
#include <vector>

namespace balance {

struct CampaignModeOptions {
    CampaignSampleOptions sample;
    std::string reportDir; // write the report here
    std::string checkFile; // hold the figures to these bands
    std::string bandsFile; // write bands around the figures here
    std::string command;   // the command line, for the report
};

// The sample as the bands name it.
std::string sampleName(const CampaignSampleOptions& o);

// Plays the campaigns and does what the options ask; returns the process's exit status.
int runCampaignMode(const CampaignModeOptions& o, const std::vector<game::StageRecord>& stages);

} // namespace balance
