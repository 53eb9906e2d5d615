/*
 * Holds the sampled campaigns against the design's bounds and gives one verdict per goal, with its
 * wording and the figure behind it. evaluateGoals finds each player model by name; typicalGoals
 * sorts the typical player's stages into groups and hands each group to everyStage with a figure
 * to read and a test to pass. Verdicts use the raw figures, while the text shown goes through
 * number, which rounds.
 */
#include "Goals.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace balance {

namespace {

// First-try win rates, in percent, and the other goals' bounds.
constexpr double kEasyStart = 90, kStoryLow = 55, kStoryHigh = 70, kBreather = 85, kFloor = 50;
// The goal texts further down spell these bounds out, and the report's win rate chart draws guides
// at the same percentages, so a changed bound needs its text and its guide changed too.
constexpr int kEasyStages = 3;
constexpr double kThreeLow = 30, kThreeHigh = 50;
constexpr double kTypicalReplays = 2, kHastyReplays = 5;
constexpr int kMeaningfulFrom = 5, kMeaningfulTo = 19;
constexpr double kMeaningfulShare = 40;
constexpr double kCarefulStars = 25;

// An endless median reads as a word; otherwise 62.04 gives "62%" and 62.46 gives "62.5%" when the
// unit is a percent sign.
std::string number(double v, const char* unit = "") {
    if (std::isinf(v)) return "never";
    // One decimal at most, none for a whole number.
    const double tenths = std::round(v * 10) / 10;
    char buf[32];
    std::snprintf(buf, sizeof buf, tenths == std::floor(tenths) ? "%.0f%s" : "%.1f%s", tenths,
                  unit);
    return buf;
}

const ModelFigures* named(const std::vector<ModelFigures>& all, const std::string& name) {
    for (const auto& m : all)
        if (m.model->name == name) return &m;
    return nullptr;
}

const StageFigures* stageOf(const ModelFigures& m, int stage) {
    for (const auto& f : m.stages)
        if (f.stage == stage) return &f;
    return nullptr;
}

// A goal over several stages: each one's figure is listed, and it is met when every one is.
Goal everyStage(const ModelFigures& m, const std::string& want, const std::vector<int>& stages,
                const std::function<double(const StageFigures&)>& figure,
                const std::function<bool(double)>& ok) {
    // The goal starts met and can only turn missed, so a list with no stage among the model's
    // figures stays met and shows nothing.
    Goal g{m.model->name, want, "", true};
    for (int s : stages) {
        const StageFigures* f = stageOf(m, s);
        if (!f) continue;
        double v = figure(*f);
        // The test sees the unrounded value: against a bound of 50, 49.96 fails although it is
        // shown as 50%.
        bool fine = ok(v);
        g.met = g.met && fine;
        if (!g.shows.empty()) g.shows += ", ";
        g.shows += std::to_string(s) + ": " + number(v, "%") + (fine ? "" : " ✗");
    }
    return g;
}

double firstWin(const StageFigures& f) {
    return f.firstWin;
}

void typicalGoals(const ModelFigures& m, const std::vector<int>& storyStages,
                  std::vector<Goal>& out) {
    std::vector<int> easy, story, breathers, all, meaningful;
    for (int s = 0; s < kEasyStages; ++s)
        easy.push_back(s);
    // Story stages below kEasyStages answer to the first goal instead. Story stages 1, 6 and 11
    // give story {6, 11} and breathers {7, 12}, provided the model has figures for 7 and 12.
    for (int s : storyStages)
        if (s >= kEasyStages) {
            story.push_back(s);
            if (stageOf(m, s + 1)) breathers.push_back(s + 1);
        }
    for (const auto& f : m.stages) {
        all.push_back(f.stage);
        if (f.stage >= kMeaningfulFrom && f.stage <= kMeaningfulTo) meaningful.push_back(f.stage);
    }
    out.push_back(everyStage(m, "first-try win rate at least 90% on stages 0 to 2", easy, firstWin,
                             [](double v) { return v >= kEasyStart; }));
    out.push_back(everyStage(m, "first-try win rate 55-70% at each later story point's stage",
                             story, firstWin,
                             [](double v) { return v >= kStoryLow && v <= kStoryHigh; }));
    out.push_back(everyStage(m, "a breather after each: first-try win rate at least 85%", breathers,
                             firstWin, [](double v) { return v >= kBreather; }));

    Goal floor{m.model->name, "no stage's first-try win rate below 50%", "", true};
    // The comparison is strict, so of several stages tied for the lowest rate the first in the
    // list is named.
    const StageFigures* lowest = nullptr;
    for (const auto& f : m.stages)
        if (!lowest || f.firstWin < lowest->firstWin) lowest = &f;
    if (lowest) {
        floor.met = lowest->firstWin >= kFloor;
        floor.shows =
            "lowest: stage " + std::to_string(lowest->stage) + ", " + number(lowest->firstWin, "%");
    }
    out.push_back(floor);

    // Weighs each stage by its first plays: 40% of 10 and 10% of 30 make 4 + 3 out of 40, or
    // 17.5%, where a mean of the two percentages would say 25%. With no rated first play the share
    // is 0, which misses the goal.
    double three = 0;
    int firsts = 0;
    for (const auto& f : m.stages)
        if (f.rated) {
            three += f.threeFirst * f.reached / 100;
            firsts += f.reached;
        }
    const double share = firsts ? 100 * three / firsts : 0;
    out.push_back({m.model->name, "3 stars on the first try on 30-50% of rated stages",
                   number(share, "%"), share >= kThreeLow && share <= kThreeHigh});
    // An endless median is greater than any bound, so it shows as "never" and the goal is missed.
    out.push_back({m.model->name,
                   "the final point opens with at most 2 replays per rated stage (median)",
                   number(m.replaysPerRatedAtOpen), m.replaysPerRatedAtOpen <= kTypicalReplays});
    out.push_back(everyStage(
        m, "stages 5 to 19 use at least 40% of the budget (median of the won plays)", meaningful,
        [](const StageFigures& f) { return f.movesShare; },
        [](double v) { return v >= kMeaningfulShare; }));
}

} // namespace

std::vector<Goal> evaluateGoals(const std::vector<ModelFigures>& all,
                                const std::vector<int>& storyStages) {
    std::vector<Goal> out;
    if (const ModelFigures* m = named(all, "typical")) typicalGoals(*m, storyStages, out);
    if (const ModelFigures* m = named(all, "hasty"))
        out.push_back({m->model->name,
                       "never upgrading, reaches the final point within 5 replays per rated "
                       "stage (median)",
                       number(m->replaysPerRatedAtOpen),
                       m->replaysPerRatedAtOpen <= kHastyReplays});
    if (const ModelFigures* m = named(all, "careful"))
        out.push_back({m->model->name, "ends with at least 25 stars (median)", number(m->endStars),
                       m->endStars >= kCarefulStars});
    return out;
}

} // namespace balance
