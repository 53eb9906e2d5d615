/*
 * Builds a chart as SVG text by appending one element after another to a string. svg() draws the
 * background, axes and guides, then the series, then the legend, and what comes later is painted
 * over what came before. Positions of data come from xAt and yAt, which depend on the labels and
 * on top(), and top() is worked out afresh from the series and guides unless it was set. Labels,
 * series and guides must therefore be in place before svg() or a position is asked for.
 */
#include "SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace balance {

namespace {

// These margins leave a plot from x 70 to 590 and y 40 to 310. The wide right one holds the guide
// labels, from x 594, and the legend, from x 660.
constexpr double kLeft = 70, kRight = 170, kTop = 40, kBottom = 50;
constexpr int kTicks = 5;

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A tick's label: whole numbers, thousands as k.
std::string tickLabel(double v) {
    char buf[32];
    if (v >= 10000)
        std::snprintf(buf, sizeof buf, "%gk", v / 1000);
    else
        std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The words are escaped here, but extra goes in as it stands, so it must be ready-made attributes
// that begin with a space.
std::string text(double x, double y, const std::string& words, const char* anchor,
                 const char* extra = "") {
    return "<text x=\"" + fmt(x) + "\" y=\"" + fmt(y) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + xmlEscaped(words) + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const std::string& style) {
    return "<line x1=\"" + fmt(x1) + "\" y1=\"" + fmt(y1) + "\" x2=\"" + fmt(x2) + "\" y2=\"" +
           fmt(y2) + "\" " + style + "/>\n";
}

} // namespace

double roundUp(double v) {
    // Written this way round so that NaN is caught as well as zero and negatives. The result 1
    // keeps yAt from dividing by zero on an empty chart.
    if (!(v > 0)) return 1;
    // The power of ten at or below v: 370 gives 100, and the loop then passes over 100 and 200 and
    // returns 500. The small tolerance keeps a rounding error from pushing an already round value
    // up to the next step.
    double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= v * (1 - 1e-12)) return m * p;
    return 10 * p;
}

// Works in one pass over the input, so the ampersands it writes are not escaped a second time.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

SvgChart::SvgChart(std::string title, std::string xTitle, std::string yTitle)
    : title_(std::move(title)), xTitle_(std::move(xTitle)), yTitle_(std::move(yTitle)) {}

// The number of labels sets the spacing of the points and how many values of a series are drawn;
// values beyond the last label are left out.
void SvgChart::setXLabels(std::vector<std::string> labels) {
    labels_ = std::move(labels);
}

void SvgChart::addSeries(std::string name, std::string colour, std::vector<double> values) {
    series_.push_back({std::move(name), std::move(colour), std::move(values)});
}

void SvgChart::addGuide(double value, std::string label) {
    guides_.push_back({value, std::move(label)});
}

double SvgChart::top() const {
    if (top_ > 0) return top_;
    double most = 0;
    // Gaps are skipped, and the search starts from 0, so a chart with nothing above zero gets the
    // top 1 from roundUp.
    for (const auto& s : series_)
        for (double v : s.values)
            if (std::isfinite(v)) most = std::max(most, v);
    for (const auto& g : guides_)
        most = std::max(most, g.value);
    return roundUp(most);
}

double SvgChart::xAt(size_t i) const {
    const double span = kWidth - kLeft - kRight;
    // A single point sits in the middle, at x 330, since the division below would be by zero.
    // Three labels land on 70, 330 and 590.
    if (labels_.size() < 2) return kLeft + span / 2;
    return kLeft + span * static_cast<double>(i) / static_cast<double>(labels_.size() - 1);
}

// SVG's y grows downward, so values are taken off the bottom edge: with a top of 500, 250 lands at
// 310 - 135 = 175. Values outside the axis are held at its edge.
double SvgChart::yAt(double v) const {
    const double span = kHeight - kTop - kBottom;
    return kHeight - kBottom - span * std::clamp(v / top(), 0.0, 1.0);
}

void SvgChart::drawAxes(std::string& out) const {
    const double x0 = kLeft, x1 = kWidth - kRight, y0 = kHeight - kBottom;
    for (int t = 0; t <= kTicks; ++t) {
        double v = top() * t / kTicks;
        out += line(x0, yAt(v), x1, yAt(v), "stroke=\"#e4e4e4\"");
        out += text(x0 - 6, yAt(v) + 4, tickLabel(v), "end");
    }
    out += line(x0, kTop, x0, y0, "stroke=\"#444\"");
    out += line(x0, y0, x1, y0, "stroke=\"#444\"");
    for (size_t i = 0; i < labels_.size(); ++i)
        out += text(xAt(i), y0 + 16, labels_[i], "middle");
    for (const auto& g : guides_) {
        out += line(x0, yAt(g.value), x1, yAt(g.value), "stroke=\"#999\" stroke-dasharray=\"5,4\"");
        out += text(x1 + 4, yAt(g.value) + 4, g.label, "start", " fill=\"#777\"");
    }
    out += text((x0 + x1) / 2, kHeight - 12, xTitle_, "middle");
    // The rotation turns about the origin, so the origin is first moved to the title's place.
    out += "<text transform=\"translate(16," + fmt((kTop + y0) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + xmlEscaped(yTitle_) + "</text>\n";
    out += text(kWidth / 2, 22, title_, "middle", " font-weight=\"bold\" font-size=\"15\"");
}

void SvgChart::drawSeries(std::string& out, const Series& s, double width) const {
    std::string path;
    // False means the next point starts a new stretch with M instead of joining on with L. A lone
    // point between two gaps thus shows only as its circle.
    bool pen = false;
    for (size_t i = 0; i < s.values.size() && i < labels_.size(); ++i) {
        double v = s.values[i];
        if (!std::isfinite(v)) {
            pen = false;
            continue;
        }
        path += (pen ? " L" : " M") + fmt(xAt(i)) + " " + fmt(yAt(v));
        pen = true;
        out += "<circle cx=\"" + fmt(xAt(i)) + "\" cy=\"" + fmt(yAt(v)) + "\" r=\"3\" fill=\"" +
               s.colour + "\"/>\n";
    }
    if (!path.empty())
        out += "<path d=\"" + path.substr(1) + "\" fill=\"none\" stroke=\"" + s.colour +
               "\" stroke-width=\"" + fmt(width) + "\" stroke-opacity=\"0.85\"/>\n";
}

void SvgChart::drawLegend(std::string& out) const {
    const double x = kWidth - kRight + 70;
    double y = kTop + 6;
    for (const auto& s : series_) {
        out += line(x, y, x + 18, y, "stroke=\"" + s.colour + "\" stroke-width=\"3\"");
        out += text(x + 24, y + 4, s.name, "start");
        y += 18;
    }
}

std::string SvgChart::svg() const {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fmt(kWidth) +
                      "\" height=\"" + fmt(kHeight) + "\" viewBox=\"0 0 " + fmt(kWidth) + " " +
                      fmt(kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    drawAxes(out);
    // Each line a little thinner than the one before, so that lines that run together still
    // all show.
    const double n = static_cast<double>(series_.size());
    // Four series get widths 5, 4, 3 and 2. A single one gets 2, with max keeping it from 0 / 0.
    for (size_t i = 0; i < series_.size(); ++i)
        drawSeries(out, series_[i],
                   2 + 3 * (n - 1 - static_cast<double>(i)) / std::max(1.0, n - 1));
    drawLegend(out);
    out += "</svg>\n";
    return out;
}

} // namespace balance
