/*
 * Reduces campaign records to figures per stage and per model, then gives the ones used for bands
 * their names. figuresOf first adds up the plays of each stage, next turns the sums into
 * percentages, means and medians, and then fills in the arrivals and the whole-campaign figures.
 * Some fields hold a sum until that second step, so their order matters.
 */
#include "Figures.h"

#include "StageRun.h"
#include "Stats.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace balance {

namespace {

int ratedStages(const std::vector<game::StageRecord>& numbered) {
    int n = 0;
    for (const auto& s : numbered)
        n += s.IsStory;
    return n;
}

// Adds one play to the stage's running sums. Coins are kept for wins and losses alike, the share
// of moves for wins alone.
void addPlay(StageFigures& f, const PlayRecord& p, const game::StageRecord& stage,
             std::vector<double>& shares, std::vector<double>& coins) {
    ++f.plays;
    coins.push_back(p.coins);
    if (p.won) {
        ++f.wins;
        // A win in 15 moves with a Cur_target of 22 has a share of 100 * 15 / 20 = 75. The floor
        // of 1 keeps the division valid for small targets.
        const int budget = std::max(1, stage.Cur_target - 2);
        shares.push_back(100.0 * p.moves / budget);
    } else if (p.outcome == static_cast<int>(Outcome::Steps)) {
        ++f.lostSteps;
    } else if (p.outcome == static_cast<int>(Outcome::Cap)) {
        ++f.lostCap;
    } else {
        ++f.lostLocked;
    }
    // A campaign has one first play of a stage, so reached counts the campaigns that got there,
    // and plays less reached gives the replays.
    if (!p.first) return;
    ++f.reached;
    f.firstWins += p.won;
    f.starsFirst += p.rating;
    f.threeFirst += p.rating == 3;
}

void addArrivals(std::vector<StageFigures>& stages, const std::vector<CampaignRecord>& cs) {
    for (auto& f : stages) {
        std::vector<double> coins, stars, levels;
        std::array<std::vector<double>, game::kMonsterKinds> kinds;
        for (const auto& c : cs)
            for (const auto& a : c.arrivals) {
                // Campaigns that did not arrive at the stage add nothing, so the medians speak for
                // those that did.
                if (a.stage != f.stage) continue;
                coins.push_back(a.coins);
                stars.push_back(a.stars);
                // The levels are summed within each arrival before the median is taken, so
                // arrivalLevels need not equal the sum of the medians by kind.
                levels.push_back(std::accumulate(a.levels.begin(), a.levels.end(), 0));
                for (size_t k = 0; k < kinds.size(); ++k)
                    kinds[k].push_back(a.levels[k]);
            }
        f.arrivalCoins = median(coins);
        f.arrivalStars = median(stars);
        f.arrivalLevels = median(levels);
        for (size_t k = 0; k < kinds.size(); ++k)
            f.arrivalKindLevels[k] = median(kinds[k]);
    }
}

void addCampaignFigures(ModelFigures& m, const std::vector<CampaignRecord>& cs, int rated) {
    std::vector<double> perRated, plays, stage, stars, coins, levels, replays;
    int opened = 0, won = 0;
    // A campaign that did not open the final point counts as infinitely late rather than being
    // dropped, which would flatter the median. Values 0.5, 1 and never give 1; 0.5, never and
    // never give infinity, which bandAround keeps as it is.
    const double never = std::numeric_limits<double>::infinity();
    for (const auto& c : cs) {
        opened += c.finalOpened;
        won += c.finalWon;
        perRated.push_back(c.finalOpened ? static_cast<double>(c.replaysAtOpen) / rated : never);
        plays.push_back(c.finalOpened ? c.playsAtOpen : never);
        stage.push_back(c.finalOpened ? c.stageAtOpen : never);
        stars.push_back(c.endStars);
        coins.push_back(c.endCoins);
        levels.push_back(std::accumulate(c.endLevels.begin(), c.endLevels.end(), 0));
        replays.push_back(c.replays);
    }
    const int n = static_cast<int>(cs.size());
    m.finalOpened = pct(opened, n);
    m.finalWon = pct(won, n);
    m.replaysPerRatedAtOpen = median(perRated);
    m.playsAtOpen = median(plays);
    m.stageAtOpen = median(stage);
    m.endStars = median(stars);
    m.endCoins = median(coins);
    m.endLevels = median(levels);
    m.replays = median(replays);
}

} // namespace

ModelFigures figuresOf(const ModelCampaigns& mc, const std::vector<game::StageRecord>& numbered) {
    ModelFigures m;
    m.model = mc.model;
    m.campaigns = static_cast<int>(mc.campaigns.size());
    int rating = 0; // the rated stage's place among the ratings
    for (const auto& s : numbered) {
        StageFigures f;
        f.stage = s.Point;
        f.rated = s.IsStory;
        std::vector<double> shares, coins, best;
        for (const auto& c : mc.campaigns) {
            bool reached = false;
            for (const auto& p : c.plays)
                if (p.stage == s.Point) {
                    addPlay(f, p, s, shares, coins);
                    reached = true;
                }
            // Ratings were stored for rated stages only, so they are found by the running place,
            // not the map point. This needs the same stage list the campaigns were played with.
            if (reached && s.IsStory) best.push_back(c.endRatings[static_cast<size_t>(rating)]);
        }
        rating += s.IsStory;
        f.firstWin = pct(f.firstWins, f.reached);
        f.win = pct(f.wins, f.plays);
        // Here starsFirst turns from a sum into a mean in place, and threeFirst below from a count
        // into a percentage; both must follow the last addPlay.
        f.starsFirst = f.reached ? f.starsFirst / f.reached : 0;
        f.threeFirst = f.reached ? 100.0 * f.threeFirst / f.reached : 0;
        f.starsBest = mean(best);
        f.movesShare = median(shares);
        f.coins = median(coins);
        // Replays per campaign that reached the stage: 12 plays by 5 campaigns give 7 / 5 = 1.4.
        f.replays = f.reached ? static_cast<double>(f.plays - f.reached) / f.reached : 0;
        m.stages.push_back(f);
    }
    addArrivals(m.stages, mc.campaigns);
    // At least 1, because the replays are divided by it.
    addCampaignFigures(m, mc.campaigns, std::max(1, ratedStages(numbered)));
    return m;
}

// Builds names such as "model.stage3.win". The part from the last dot picks the margin in
// bandAround, and a name must hold no spaces, since readBands splits at them. Renaming a figure
// makes existing bands report both a band without a figure and a figure without a band.
std::vector<std::pair<std::string, double>> namedFigures(const std::vector<ModelFigures>& all) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& m : all) {
        const std::string model = m.model->name + ".";
        for (const auto& f : m.stages) {
            const std::string stage = model + "stage" + std::to_string(f.stage) + ".";
            out.emplace_back(stage + "firstWin", f.firstWin);
            out.emplace_back(stage + "win", f.win);
            out.emplace_back(stage + "movesShare", f.movesShare);
            if (f.rated) out.emplace_back(stage + "starsFirst", f.starsFirst);
        }
        out.emplace_back(model + "finalOpened", m.finalOpened);
        out.emplace_back(model + "replaysPerRatedAtOpen", m.replaysPerRatedAtOpen);
        out.emplace_back(model + "endStars", m.endStars);
        out.emplace_back(model + "endLevels", m.endLevels);
    }
    return out;
}

} // namespace balance
