// OpenGLExtensions: what the driver offers, read once when the window opens,
// and the implementation report printed at start-up.
#pragma once

#include <set>
#include <string>
#include <vector>

class OpenGLExtensions {
public:
    OpenGLExtensions();

    std::string report() const;
    void addRequired(const std::string& name) { required.push_back(name); }
    bool checkRequired();
    std::string missingReport() const;
    bool isSupported(const std::string& name) const { return supported.count(name) != 0; }

private:
    std::set<std::string> supported;
    std::vector<std::string> required;
    std::vector<std::string> missing;
};
