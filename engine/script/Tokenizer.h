// Tokenizer: splits a text at single delimiter characters.
//
// A piece is kept only when its trimmed form is not empty, and then kept
// untrimmed, so consecutive delimiters act as one and no token is ever blank.
// Optionally every delimiter comes back as a one-character token of its own.
// Asking past the end yields the empty text.
#pragma once

#include <string>
#include <vector>

class Tokenizer {
public:
    Tokenizer(const std::string& text, const std::string& delimiters, bool returnDelimiters = false);

    bool hasMoreTokens() const { return position < tokens.size(); }
    std::string nextToken();
    // The total number of tokens, not the number left.
    int countTokens() const { return static_cast<int>(tokens.size()); }
    void skipTokens(int n);

private:
    void split(const std::string& text);
    void keepPiece(const std::string& piece);

    size_t position = 0;
    std::vector<std::string> tokens;
    std::string delimiters;
    bool returnDelimiters;
};
