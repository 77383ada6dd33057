// OptionTable: the options of one command line. Each option has a name, the
// placeholder of its value (none for a switch), a help text and an action
// that takes the value. The table reads an argument list left to right and
// writes the options part of the usage text, so the two cannot drift apart.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class OptionTable {
public:
    // Takes the option's value ("" for a switch). False when the value is
    // refused: with a message, or with none for Rules::refusedValue to give.
    using Action = std::function<bool(const std::string& value, std::string& message)>;

    struct Option {
        std::string name = {};
        // The value's placeholder in the usage text; empty for a switch.
        std::string placeholder = {};
        // What the usage text says; a line break starts a line at the help column.
        std::string help = {};
        Action action = {};
        // Only for a value that may be left out: what the option does without
        // one. The next word is its value unless it begins with "--".
        std::function<void()> withoutValue = {};
        // A second name that the usage text does not show ("-h").
        std::string alias = {};
        // The words after this option are not read (the help).
        bool endsParse = false;
    };

    // What one command line does besides its options, and how it words what
    // the table refuses.
    struct Rules {
        // Takes a word that names no option; false with a message refuses it.
        std::function<bool(const std::string& word, std::string& message)> otherWord = {};
        std::function<std::string(const Option& option)> missingValue = {};
        // For an action that refused its value without a message.
        std::function<std::string(const Option& option, const std::string& value)> refusedValue = {};
        // An empty value counts as a missing one.
        bool emptyIsMissing = false;
    };

    explicit OptionTable(Rules rules);

    // Options are listed in the usage text in the order they are added.
    void add(Option option);
    // An option with only a name, a placeholder, a help text and an action.
    void add(std::string name, std::string placeholder, std::string help, Action action);

    // False with a message at the first word that is refused.
    bool parse(const std::vector<std::string>& words, std::string& message) const;

    // A line per option, "  NAME PLACEHOLDER" and then its help from
    // helpColumn on (two blanks after a longer name), ending with a line break.
    std::string usage(size_t helpColumn) const;

private:
    const Option* find(const std::string& word) const;
    bool take(const Option& option, const std::vector<std::string>& words, size_t& i, std::string& message) const;

    Rules rules;
    std::vector<Option> options;
};
