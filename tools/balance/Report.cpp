/*
 * Turns the campaign figures into a Markdown report with three SVG charts and writes them to a
 * folder. The charts from reportCharts go both to reportText, which links them by file name, and
 * to writeReport, which puts them beside balance.md so that the links resolve. Each section is
 * built as a string by its own function, and reportText joins them in reading order. Stage labels
 * and the rows of the arrivals table come from the first model, so all models must carry the same
 * stages in the same order.
 */
#include "Report.h"

#include "SvgChart.h"

#include "platform/ReplaceFile.h"
#include "platform/Text.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace balance {

namespace {

// Models take these colours modulo 4, so a fifth model would share the first one's.
const char* kModelColours[] = {"#d95f02", "#1b9e77", "#7570b3", "#e7298a"};
// Indexed directly by kind, with no wrapping, so the table needs an entry for each of
// game::kMonsterKinds.
const char* kKindColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b",
                              "#e377c2", "#7f7f7f", "#bcbd22", "#17becf", "#393b79", "#637939",
                              "#8c6d31", "#843c39", "#7b4173", "#3182bd"};
// Marks a stage that no campaign reached. Unlike 0 it cannot be taken for a real figure, and
// levelsChart filters it out with isfinite.
const double kGap = std::numeric_limits<double>::quiet_NaN();

std::string num(double v, int decimals = 0) {
    // A median is infinite when the final point stayed closed in too many campaigns; the tables
    // show a word for it instead of printf's "inf".
    if (std::isinf(v)) return "never";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string percent(double v) {
    return num(v) + "%";
}

std::string row(const std::vector<std::string>& cells) {
    std::string out = "|";
    for (const auto& c : cells)
        out += " " + c + " |";
    return out + "\n";
}

// Words stand to the left in the first `wordColumns` columns, figures to the right after them.
std::string header(const std::vector<std::string>& cells, size_t wordColumns = 1) {
    // The second line of a Markdown table sets the alignment: the cells "stage" and "win" with one
    // word column give "|:---|---:|".
    std::string out = row(cells) + "|";
    for (size_t i = 0; i < cells.size(); ++i)
        out += i < wordColumns ? ":---|" : "---:|";
    return out + "\n";
}

// The first model speaks for all of them, so a chart's labels match the other models' series only
// if their stage lists agree.
std::vector<std::string> stageLabels(const std::vector<ModelFigures>& all) {
    std::vector<std::string> labels;
    if (all.empty()) return labels;
    for (const auto& f : all.front().stages)
        labels.push_back(std::to_string(f.stage));
    return labels;
}

// Gives one value per stage, reached or not, so that the values stay in step with the labels from
// stageLabels.
template <class F> std::vector<double> perStage(const ModelFigures& m, F figure) {
    std::vector<double> out;
    for (const auto& f : m.stages)
        out.push_back(f.reached ? figure(f) : kGap);
    return out;
}

Chart winRateChart(const std::vector<ModelFigures>& all) {
    SvgChart c("First-try win rate by stage", "stage", "first-try win rate (%)");
    c.setXLabels(stageLabels(all));
    c.setTop(100);
    for (size_t i = 0; i < all.size(); ++i)
        c.addSeries(all[i].model->name, kModelColours[i % 4],
                    perStage(all[i], [](const StageFigures& f) { return f.firstWin; }));
    // These repeat the bounds in Goals.cpp: 90 for the opening stages, 85 for a breather, 55 to 70
    // for the story stages and 50 for the floor. They are separate copies, so a bound changed
    // there has to be changed here as well.
    c.addGuide(90, "90%");
    c.addGuide(85, "85%");
    c.addGuide(70, "70%");
    c.addGuide(55, "55%");
    c.addGuide(50, "50%");
    // The file name is also the key that reportText passes to chartLink; if only one of the two is
    // renamed, the image drops out of the report without an error.
    return {"balance_win_rate.svg", "First-try win rate by stage", c.svg()};
}

Chart coinsChart(const std::vector<ModelFigures>& all) {
    SvgChart c("Coins in the purse on arriving at each stage (median)", "stage", "coins");
    c.setXLabels(stageLabels(all));
    for (size_t i = 0; i < all.size(); ++i)
        c.addSeries(all[i].model->name, kModelColours[i % 4],
                    perStage(all[i], [](const StageFigures& f) { return f.arrivalCoins; }));
    return {"balance_coins.svg", "Coins across the campaign", c.svg()};
}

// Only the models that visit the hub buy levels; with one of them, its lines need no name.
Chart levelsChart(const std::vector<ModelFigures>& all) {
    // Points into `all`, which outlives this function's use of it, so no figures are copied.
    std::vector<const ModelFigures*> buyers;
    for (const auto& m : all)
        if (m.model->visitsHub) buyers.push_back(&m);
    // Left empty unless there is exactly one buyer. With one, the title names the player; with
    // several, the title stays general and each line carries its model's name as a prefix.
    std::string whose =
        buyers.size() == 1 ? "The " + buyers.front()->model->name + " player's" : "";
    SvgChart c((whose.empty() ? "Upgrade levels" : whose + " upgrade levels") +
                   " on arriving at each stage (median)",
               "stage", "levels");
    c.setXLabels(stageLabels(all));
    for (const ModelFigures* m : buyers) {
        const std::string prefix = buyers.size() == 1 ? "" : m->model->name + " ";
        // The total comes first and in a colour of its own, apart from the kinds' lines that
        // follow.
        c.addSeries(prefix + "all kinds", "#222",
                    perStage(*m, [](const StageFigures& f) { return f.arrivalLevels; }));
        for (size_t k = 0; k < game::kMonsterKinds; ++k) {
            auto levels =
                perStage(*m, [k](const StageFigures& f) { return f.arrivalKindLevels[k]; });
            // A kind gets a line only if its level is above zero on some reached stage; kinds
            // never bought would only add flat lines at zero. The colour still follows the kind's
            // number, so leaving some out does not shift the others.
            bool any = false;
            for (double v : levels)
                any = any || (std::isfinite(v) && v > 0);
            if (any) c.addSeries(prefix + "kind " + std::to_string(k), kKindColours[k], levels);
        }
    }
    return {"balance_levels.svg", "Upgrade levels across the campaign", c.svg()};
}

// Joins the traits that apply: a tutorial stage with a target of 64 reads "tutorial, target 64",
// and a stage with none reads "-". IsStory is the flag shown as "rated", the same one that decides
// whether stagesSection prints star thresholds.
std::string stageKind(const game::StageRecord& s) {
    std::string what;
    auto add = [&what](const std::string& w) { what += (what.empty() ? "" : ", ") + w; };
    if (s.Tutorial) add("tutorial");
    if (s.IsTarget) add(mt::cat({"target ", std::to_string(s.targetvalue)}));
    if (s.IsStory) add("rated");
    return what.empty() ? "-" : what;
}

std::string stagesSection(const std::vector<game::StageRecord>& numbered) {
    std::string out = "## The stages as the data lays them out\n\n";
    out += header({"stage", "kind", "budget (moves)", "town health", "1★ / 2★ / 3★ steps left",
                   "preset tiles"},
                  2);
    // The step budget includes the two opening tiles, which are not moves, so a Cur_target of 52
    // is listed as 50 moves.
    for (const auto& s : numbered)
        out += row({std::to_string(s.Point), stageKind(s), std::to_string(s.Cur_target - 2),
                    num(s.MaxHP),
                    s.IsStory ? std::to_string(s.onestar_target) + " / " +
                                    std::to_string(s.twostar_target) + " / " +
                                    std::to_string(s.threestar_target)
                              : "-",
                    std::to_string(s.Level_Arr.size())});
    return out + "\n";
}

// All four columns hold words, so all are aligned left. The goals keep the order evaluateGoals
// gave them.
std::string goalsSection(const std::vector<Goal>& goals) {
    std::string out = "## Goals\n\n";
    out += header({"model", "goal", "the sample shows", "verdict"}, 4);
    int met = 0;
    for (const auto& g : goals) {
        // A met goal adds 1 and a missed one 0, which gives the count for the closing line.
        met += g.met;
        out += row({g.model, g.want, g.shows, g.met ? "**met**" : "**missed**"});
    }
    return out + "\n" + std::to_string(met) + " of " + std::to_string(goals.size()) +
           " goals met. A ✗ marks a stage that misses its goal.\n\n";
}

std::string modelTable(const ModelFigures& m) {
    std::string out =
        "### " + m.model->name + " (" + std::to_string(m.campaigns) + " campaigns)\n\n";
    out += header({"stage", "first-try win", "win", "plays", "stars first try", "best stars",
                   "3★ first try", "budget used", "coins a play", "replays",
                   "lost: steps / locked / cap"});
    for (const auto& f : m.stages) {
        // With no plays there is nothing to average, so the row says so and fills the other
        // columns with blanks to keep the header's width.
        if (!f.reached) {
            out +=
                row({std::to_string(f.stage), "not reached", "", "", "", "", "", "", "", "", ""});
            continue;
        }
        // A dash means that the figure does not apply, as against a real 0: the star columns need
        // a rated stage, and the budget share needs at least one won play.
        out += row({std::to_string(f.stage), percent(f.firstWin), percent(f.win),
                    std::to_string(f.plays), f.rated ? num(f.starsFirst, 2) : "-",
                    f.rated ? num(f.starsBest, 2) : "-", f.rated ? percent(f.threeFirst) : "-",
                    f.wins ? percent(f.movesShare) : "-", num(f.coins), num(f.replays, 2),
                    std::to_string(f.lostSteps) + " / " + std::to_string(f.lostLocked) + " / " +
                        std::to_string(f.lostCap)});
    }
    return out + "\n";
}

// Gives an empty string when no chart has that file name, so a report made without charts still
// reads as whole text. The link is a bare file name and works only while the chart lies in the
// report's own folder.
std::string chartLink(const std::vector<Chart>& charts, const std::string& file) {
    for (const auto& c : charts)
        if (c.file == file) return "![" + c.title + "](" + c.file + ")\n\n";
    return "";
}

std::string arrivalsSection(const std::vector<ModelFigures>& all,
                            const std::vector<Chart>& charts) {
    std::string out = "## Coins and upgrades across the campaign\n\n";
    out += chartLink(charts, "balance_coins.svg") + chartLink(charts, "balance_levels.svg");
    out += "On the first arrival at each stage, after the hub visit before it (medians).\n\n";
    std::vector<std::string> head = {"stage"};
    // Three columns for each model, in the order in which the cells are pushed for each stage
    // below; the two loops must change together.
    for (const auto& m : all) {
        head.push_back(m.model->name + " coins");
        head.push_back(m.model->name + " stars");
        head.push_back(m.model->name + " levels");
    }
    out += header(head);
    if (all.empty()) return out;
    for (size_t i = 0; i < all.front().stages.size(); ++i) {
        std::vector<std::string> cells = {std::to_string(all.front().stages[i].stage)};
        for (const auto& m : all) {
            // Looked up by position, not by stage number, so each model needs at least as many
            // stages as the first, in the same order.
            const StageFigures& f = m.stages[i];
            bool seen = f.reached > 0;
            cells.push_back(seen ? num(f.arrivalCoins) : "-");
            cells.push_back(seen ? num(f.arrivalStars) : "-");
            cells.push_back(seen ? num(f.arrivalLevels) : "-");
        }
        out += row(cells);
    }
    return out + "\n";
}

std::string finalSection(const std::vector<ModelFigures>& all) {
    std::string out = "## The final point\n\n";
    out += header({"model", "final point opened", "replays per rated stage by then",
                   "plays by then", "opened by the win of stage", "final stage won",
                   "stars at the end", "coins at the end", "levels at the end", "replays"});
    // For a model whose median campaign never opened the final point, the columns about the
    // opening read "never", while the share that opened it and the figures at the end are still
    // numbers.
    for (const auto& m : all)
        out += row({m.model->name, percent(m.finalOpened), num(m.replaysPerRatedAtOpen, 2),
                    num(m.playsAtOpen), num(m.stageAtOpen), percent(m.finalWon), num(m.endStars),
                    num(m.endCoins), num(m.endLevels), num(m.replays)});
    return out +
           "\nMedians over the campaigns; a campaign whose final point never opened counts as "
           "never.\n\n";
}

// This text describes by hand what other code does, and nothing keeps the two in step. The upgrade
// rule is that of bestUpgrade, the two opening tiles are those stagesSection subtracts, and the
// number of kinds is written out as a word; a change to any of them calls for a change here.
const char* kHowMade =
    "## How the figures are made\n\n"
    "- A campaign starts from a fresh store on the hub and plays the stages in map order "
    "through the game's own screens: the map's point, the story told before the stage (read by "
    "skipping to each choice and sparing), the stage, its result page's button, the story told "
    "after it and the hub again. A lost stage is played again at once; once every open stage is "
    "won and the final point still waits for stars, the rated stage with the fewest stars is "
    "played again. The campaign ends when the final stage is won or when the next play would "
    "pass the replay limit.\n"
    "- A play is a replay when its stage was played before in the campaign; replays per rated "
    "stage are all the replays made before the final point opened, divided by the number of "
    "rated stages.\n"
    "- First-try figures are the first play of each stage in each campaign. Stars are the badge "
    "the win page shows; best stars are the stage's stored rating at the campaign's end.\n"
    "- Budget used: the swipes a won play made, against the moves the budget allows (its step "
    "budget less the two opening tiles), the median over the won plays.\n"
    "- Coins a play: the purse after the result page's button less the purse before the stage, "
    "the median over the plays; task rewards are collected on the hub and not counted here.\n"
    "- Levels: the sum of the sixteen kinds' upgrade levels.\n"
    "- The typical player's upgrade rule: of the unlocked kinds, the next level bought is the "
    "one whose added attack, counted half as often for each kind up (a stage summons kind k "
    "about half as often as kind k - 1), is the most for its price; again and again, while "
    "the purse holds that price.\n";

} // namespace

std::vector<Chart> reportCharts(const std::vector<ModelFigures>& all) {
    // The order here does not affect the report, since each chart is found by its file name.
    return {winRateChart(all), coinsChart(all), levelsChart(all)};
}

std::string reportText(const std::vector<ModelFigures>& all, const std::vector<Goal>& goals,
                       const std::vector<game::StageRecord>& numbered, const ReportSample& sample,
                       const std::vector<Chart>& charts) {
    std::string out = "# Balance report\n\n";
    // The seed range includes both ends, hence the minus one: 200 campaigns from seed 1 run from 1
    // to 200.
    out += "Written by `" + sample.command + "`: " + std::to_string(sample.campaigns) +
           " campaigns per player model from a fresh store, seeds " + std::to_string(sample.seed) +
           " to " + std::to_string(sample.seed + static_cast<uint32_t>(sample.campaigns) - 1) +
           ", at most " + std::to_string(sample.replayLimit) +
           " replays a campaign. The same command writes it again after a change to the stages; "
           "it is not edited by hand.\n\n";
    out += "## Player models\n\n";
    out += header({"model", "plays"}, 2);
    for (const auto& m : all)
        out += row({m.model->name, m.model->habits});
    out += "\n";
    out += goalsSection(goals);
    out += "## Win rate by stage\n\n";
    out += chartLink(charts, "balance_win_rate.svg");
    // The tables follow the order of the models in `all`, as do the series in the charts and the
    // columns of the arrivals table.
    for (const auto& m : all)
        out += modelTable(m);
    out += arrivalsSection(all, charts);
    out += finalSection(all);
    out += stagesSection(numbered);
    return out + kHowMade;
}

void writeReport(const std::string& dir, const std::string& text,
                 const std::vector<Chart>& charts) {
    auto write = [&](const std::string& name, const std::string& content) {
        std::string path = dir + "/" + name;
        // The first file that cannot be written ends the whole run with an exception naming its
        // path. The report goes first, so files written before a failed chart stay in the folder.
        if (!mt::replaceFile(path, [&](std::ostream& out) { out << content; }))
            throw std::runtime_error("cannot write " + path);
    };
    write("balance.md", text);
    for (const auto& c : charts)
        write(c.file, c.svg);
}

} // namespace balance
