// ShellQuote: one word for the POSIX shell. The text is wrapped in single
// quotes, inside which the shell gives no character a meaning; a single
// quote itself is closed, escaped and reopened ('\''). Whatever a resource
// name holds (blanks, quotes, ';', '$', '*', line ends) it stays one argument.
#pragma once

#include <string>

std::string shellQuote(const std::string& text);
