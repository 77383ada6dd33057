// MethodCall: an effect method call written in an effect block as
//
//     call = setBuffers(offscreen, offscreen2);
//
// A name (a letter or '_', then letters, digits and '_'), then the arguments
// in parentheses, separated by ',' (none: "name()"). Blanks may surround the
// name, the parentheses and each argument; a name or an argument with a blank
// inside, an empty argument and text after ')' are malformed. The parser
// checks the call against the methods the class's definition declares; the
// demo system hands it to the instance's callMethod after init.
#pragma once

#include "script/ParameterGroup.h"

#include <string>
#include <vector>

class MethodCall {
public:
    // The effect block setting that holds a call.
    static constexpr const char* settingKey = "call";

    // False, with the reason in error, when the text is malformed.
    bool parse(const std::string& text, std::string& error);

    const std::string& getName() const { return name; }
    const std::vector<std::string>& getArguments() const { return arguments; }

    // The arguments under the keys "p2", "p3", ... in order: the method
    // parameters an effect's callMethod reads.
    ParameterGroup toParameters() const;

private:
    std::string name;
    std::vector<std::string> arguments;
};
