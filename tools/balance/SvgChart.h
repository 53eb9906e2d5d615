// A line chart drawn as SVG text: one line per series over labelled points along x, a value
// axis from 0 with round ticks, dashed guide lines and a legend. The balance report's charts.
#pragma once

#include <string>
#include <vector>

namespace balance {

class SvgChart {
  public:
    SvgChart(std::string title, std::string xTitle, std::string yTitle);
    void setXLabels(std::vector<std::string> labels);
    // A value that is NaN leaves a gap in the line.
    void addSeries(std::string name, std::string colour, std::vector<double> values);
    void addGuide(double value, std::string label);
    // The top of the value axis; without it, the largest value (or guide) rounded up.
    void setTop(double top) { top_ = top; }
    std::string svg() const;

    // Where the chart draws point i and value v.
    double xAt(size_t i) const;
    double yAt(double v) const;
    double top() const;

    static constexpr double kWidth = 760, kHeight = 360;

  private:
    struct Series {
        std::string name, colour;
        std::vector<double> values;
    };
    struct Guide {
        double value;
        std::string label;
    };
    void drawAxes(std::string& out) const;
    void drawSeries(std::string& out, const Series& s, double width) const;
    void drawLegend(std::string& out) const;

    std::string title_, xTitle_, yTitle_;
    std::vector<std::string> labels_;
    std::vector<Series> series_;
    std::vector<Guide> guides_;
    double top_ = 0;
};

// A round number at or above v (1, 2 or 5 times a power of ten).
double roundUp(double v);
// Text made safe for XML.
std::string xmlEscaped(const std::string& text);

} // namespace balance
