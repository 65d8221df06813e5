// The SVG reading helpers of svg_reading.h.
#include "svg_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace psdbands::test {

double number_attribute(const XmlElement& e, const char* name) {
    const std::string* value = e.attribute(name);
    if (value == nullptr) throw std::runtime_error(std::string("no attribute ") + name);
    return std::stod(*value);
}

const XmlElement& only_element_of_class(const XmlElement& svg, const std::string& cls) {
    const std::vector<const XmlElement*> found = elements_of_class(svg, cls);
    if (found.size() != 1) throw std::runtime_error("not one element of class " + cls);
    return *found.front();
}

std::string text_of_class(const XmlElement& svg, const std::string& cls) {
    return only_element_of_class(svg, cls).text;
}

std::vector<std::string> captions_of(const XmlElement& svg) {
    std::vector<std::string> lines;
    for (const XmlElement* caption : elements_of_class(svg, "caption")) {
        lines.push_back(caption->text);
    }
    return lines;
}

namespace {

// log10 of the value a label names: "0.02", "2000", or "2×10" / "10" with the
// exponent raised in a tspan ("−5", U+2212 minus sign).
double log_of_label(const XmlElement& label) {
    if (label.children.empty()) return std::log10(std::stod(label.text));
    const std::string times = "\u00d7";
    const std::string minus = "\u2212";
    std::string exponent = label.children.front().text;
    const std::string base = label.text.substr(0, label.text.size() - exponent.size());
    const bool negative = exponent.compare(0, minus.size(), minus) == 0;
    if (negative) exponent.erase(0, minus.size());
    const double power = negative ? -std::stod(exponent) : std::stod(exponent);
    if (base == "10") return power;
    const std::size_t mantissa_end = base.find(times);
    if (mantissa_end == std::string::npos || base.substr(mantissa_end + times.size()) != "10") {
        throw std::runtime_error("not a label: " + label.text);
    }
    return std::log10(std::stod(base.substr(0, mantissa_end))) + power;
}

}  // namespace

std::vector<const XmlElement*> elements_named_in(const XmlElement& svg, const std::string& cls,
                                                 const std::string& name) {
    const std::vector<const XmlElement*> layers = elements_of_class(svg, cls);
    if (layers.size() > 1) throw std::runtime_error("more than one element of class " + cls);
    return layers.empty() ? std::vector<const XmlElement*>() : elements_named(*layers[0], name);
}

double Scale::pixel(double value) const { return first_pixel + (std::log10(value) - first_log) * pixels_per_decade; }

Scale scale_of(const XmlElement& svg, char axis) {
    const std::string prefix(1, axis);
    const XmlElement& ticks = only_element_of_class(svg, prefix + "-ticks");
    const XmlElement& labels = only_element_of_class(svg, prefix + "-labels");
    if (ticks.children.size() != labels.children.size() || ticks.children.size() < 2) {
        throw std::runtime_error("ticks and labels do not pair up on " + prefix);
    }
    std::vector<double> pixels;
    std::vector<double> logs;
    for (std::size_t k = 0; k < ticks.children.size(); ++k) {
        pixels.push_back(number_attribute(ticks.children[k], axis == 'x' ? "x1" : "y1"));
        logs.push_back(log_of_label(labels.children[k]));
    }
    const Scale scale = {pixels.front(), logs.front(), (pixels.back() - pixels.front()) / (logs.back() - logs.front())};
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        EXPECT_NEAR(scale.first_pixel + (logs[k] - logs.front()) * scale.pixels_per_decade, pixels[k], PIXEL_SLACK)
            << axis << " label " << labels.children[k].text << " off its place";
    }
    return scale;
}

std::vector<std::vector<Pixel>> spectrum_lines(const XmlElement& svg) {
    std::vector<std::vector<Pixel>> lines;
    for (const XmlElement* line : elements_named_in(svg, "spectrum", "polyline")) {
        std::istringstream points(*line->attribute("points"));
        std::vector<Pixel> pixels;
        Pixel p;
        char comma;
        while (points >> p.x >> comma >> p.y) pixels.push_back(p);
        lines.push_back(pixels);
    }
    return lines;
}

std::vector<Pixel> spectrum_dots(const XmlElement& svg) {
    std::vector<Pixel> dots;
    for (const XmlElement* dot : elements_named_in(svg, "spectrum", "circle")) {
        dots.push_back({number_attribute(*dot, "cx"), number_attribute(*dot, "cy")});
    }
    return dots;
}

std::vector<const XmlElement*> all_elements(const XmlElement& root) {
    std::vector<const XmlElement*> out = {&root};
    for (const XmlElement& child : root.children) {
        const std::vector<const XmlElement*> below = all_elements(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::vector<const XmlElement*> treads_of(const XmlElement& layer) {
    std::vector<const XmlElement*> treads;
    for (const XmlElement& child : layer.children) {
        if (child.name == "line") treads.push_back(&child);
    }
    return treads;
}

std::vector<const XmlElement*> risers_of(const XmlElement& layer) {
    return elements_named(only_element_of_class(layer, "risers"), "line");
}

Staircases staircases_of(const XmlElement& layer) {
    Staircases found;
    for (const XmlElement* tread : treads_of(layer)) {
        found.treads.push_back(
            {number_attribute(*tread, "y1"), number_attribute(*tread, "x1"), number_attribute(*tread, "x2")});
    }
    const bool has_risers = std::any_of(layer.children.begin(), layer.children.end(), [](const XmlElement& child) {
        return child.attribute("class") && *child.attribute("class") == "risers";
    });
    if (has_risers) {
        for (const XmlElement* riser : risers_of(layer)) {
            found.risers.push_back(
                {number_attribute(*riser, "x1"), number_attribute(*riser, "y1"), number_attribute(*riser, "y2")});
        }
    }
    for (const XmlElement* path : elements_named(layer, "path")) {
        std::istringstream d(*path->attribute("d"));
        double x = 0;
        double y = 0;
        char command = 0;
        while (d >> command) {
            if (command == 'M') {
                char comma;
                d >> x >> comma >> y;
            } else if (command == 'H') {
                double to;
                d >> to;
                found.treads.push_back({y, x, to});
                x = to;
            } else if (command == 'V') {
                double to;
                d >> to;
                found.risers.push_back({x, y, to});
                y = to;
            } else {
                throw std::runtime_error(std::string("a path command not drawn here: ") + command);
            }
        }
    }
    return found;
}

std::vector<const XmlElement*> steps_of(const XmlElement& svg) {
    const std::vector<const XmlElement*> layers = elements_of_class(svg, "bands");
    if (layers.size() > 1) throw std::runtime_error("more than one layer of band steps");
    return layers.empty() ? std::vector<const XmlElement*>() : treads_of(*layers.front());
}

std::vector<Pixel> points_of(const XmlElement& polyline) {
    std::istringstream points(*polyline.attribute("points"));
    std::vector<Pixel> pixels;
    Pixel p;
    char comma;
    while (points >> p.x >> comma >> p.y) pixels.push_back(p);
    return pixels;
}

std::vector<std::string> legend_texts(const XmlElement& svg) {
    std::vector<std::string> texts;
    for (const XmlElement* text : elements_named(only_element_of_class(svg, "legend"), "text")) {
        texts.push_back(text->text);
    }
    return texts;
}

}  // namespace psdbands::test
