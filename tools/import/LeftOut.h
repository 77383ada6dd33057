// LeftOut: what a model holds that the object file cannot, gathered while
// converting and reported as one line per kind:
//   "Left out: skins (2 meshes keep their rest pose)"
#pragma once

#include <map>
#include <string>
#include <vector>

class LeftOut {
public:
    // One more case of a kind; what names the case ("mesh 'Body'").
    void add(const std::string& kind, const std::string& what);
    // One line per kind, in the order the kinds were first met.
    std::vector<std::string> lines() const;
    bool empty() const { return kinds.empty(); }

private:
    std::vector<std::string> kinds;
    std::map<std::string, std::vector<std::string>> cases;
};
