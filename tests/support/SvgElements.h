// SvgElements: the elements of a chart that SvgWriter wrote, found by their
// class, with their attributes, their text and their hover title, so that a
// test checks a chart's structure (what is drawn where) rather than pixels.
#pragma once

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

struct SvgElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    // The text of a <text> element, the title of an element or group that has one.
    std::string text;
    std::string title;

    double number(const std::string& key) const {
        const auto found = attributes.find(key);
        return found == attributes.end() ? -1e9 : std::atof(found->second.c_str());
    }
    const std::string& operator[](const std::string& key) const { return attributes.at(key); }
};

inline std::vector<SvgElement> svgElements(const std::string& document, const std::string& kind) {
    static const std::regex tag(R"(<(\w+)((?:\s+[\w:-]+="[^"]*")*)\s*(/?)>)");
    static const std::regex attribute(R"re(([\w:-]+)="([^"]*)")re");
    std::vector<SvgElement> found;
    for (auto match = std::sregex_iterator(document.begin(), document.end(), tag); match != std::sregex_iterator();
         ++match) {
        SvgElement element{(*match)[1].str(), {}, "", ""};
        const std::string attributes = (*match)[2].str();
        for (auto pair = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             pair != std::sregex_iterator(); ++pair) {
            element.attributes[(*pair)[1].str()] = (*pair)[2].str();
        }
        if (element.attributes["class"] != kind) continue;
        if ((*match)[3].str().empty()) {
            const size_t after = static_cast<size_t>(match->position() + match->length());
            const size_t close = document.find('<', after);
            if (close != std::string::npos) element.text = document.substr(after, close - after);
            if (document.compare(after, 7, "<title>") == 0) {
                element.title = document.substr(after + 7, document.find("</title>", after) - after - 7);
            }
        }
        found.push_back(element);
    }
    return found;
}
