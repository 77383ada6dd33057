/*
 * Reads a command line against a list of options and writes the usage text from the same list.
 * parse() looks each word up with find(); a hit goes to take(), which fetches the value and moves
 * the index past it, and other words go to rules.otherWord. The first refusal ends the run with
 * its message.
 */
#include "core/OptionTable.h"

#include <utility>

OptionTable::OptionTable(Rules rules) : rules(std::move(rules)) {}

void OptionTable::add(Option option) {
    options.push_back(std::move(option));
}

void OptionTable::add(std::string name, std::string placeholder, std::string help, Action action) {
    add({.name = std::move(name),
         .placeholder = std::move(placeholder),
         .help = std::move(help),
         .action = std::move(action)});
}

// The result points into the options vector, so a later add() can invalidate it. On duplicate
// names the first one added wins.
const OptionTable::Option* OptionTable::find(const std::string& word) const {
    for (const Option& option : options)
        if (word == option.name || (!option.alias.empty() && word == option.alias)) return &option;
    return nullptr;
}

// The option at words[i]; i moves past the value it takes.
bool OptionTable::take(const Option& option, const std::vector<std::string>& words, size_t& i,
                       std::string& message) const {
    if (option.placeholder.empty()) return option.action("", message);
    const bool hasNext = i + 1 < words.size();
    // With no word left, or "--size" next, i stays where it is, so parse() then reads "--size" as
    // an option of its own.
    if (option.withoutValue && (!hasNext || words[i + 1].rfind("--", 0) == 0)) {
        option.withoutValue();
        return true;
    }
    if (!hasNext || (rules.emptyIsMissing && words[i + 1].empty())) {
        message = rules.missingValue(option);
        return false;
    }
    const std::string& value = words[++i];
    // Cleared so that an empty message after a refusal means the action gave no reason and
    // refusedValue has to word it.
    message.clear();
    if (option.action(value, message)) return true;
    if (message.empty() && rules.refusedValue) message = rules.refusedValue(option, value);
    return false;
}

bool OptionTable::parse(const std::vector<std::string>& words, std::string& message) const {
    for (size_t i = 0; i < words.size(); ++i) {
        const Option* option = find(words[i]);
        if (!option) {
            if (!rules.otherWord(words[i], message)) return false;
            continue;
        }
        if (!take(*option, words, i, message)) return false;
        if (option->endsParse) return true;
    }
    return true;
}

std::string OptionTable::usage(size_t helpColumn) const {
    std::string text;
    for (const Option& option : options) {
        std::string head = "  " + option.name;
        if (!option.placeholder.empty()) head += " " + option.placeholder;
        // With helpColumn 20, a head of 18 characters gets 2 blanks and meets the column; one of
        // 19 also gets 2, and its first help line starts at 21.
        text += head + std::string(head.size() + 2 > helpColumn ? 2 : helpColumn - head.size(), ' ');
        // An empty help still passes through once and ends its line.
        for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
            end = option.help.find('\n', start);
            if (start > 0) text += std::string(helpColumn, ' ');
            text += option.help.substr(start, end == std::string::npos ? end : end - start) + "\n";
        }
    }
    return text;
}
