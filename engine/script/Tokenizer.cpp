#include "script/Tokenizer.h"

#include <algorithm>

Tokenizer::Tokenizer(const std::string& text, const std::string& delimiters, bool returnDelimiters)
    : delimiters(delimiters), returnDelimiters(returnDelimiters) {
    split(text);
}

void Tokenizer::split(const std::string& text) {
    size_t pieceStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (delimiters.find(text[i]) == std::string::npos) continue;
        keepPiece(text.substr(pieceStart, i - pieceStart));
        if (returnDelimiters) tokens.emplace_back(1, text[i]);
        pieceStart = i + 1;
    }
    keepPiece(text.substr(pieceStart));
}

// The blanks are the ones trim removes; the text conversions split numbers
// with a tokenizer, so this file does not lean on them in turn.
void Tokenizer::keepPiece(const std::string& piece) {
    if (piece.find_first_not_of(" \t\n\r") != std::string::npos) tokens.push_back(piece);
}

std::string Tokenizer::nextToken() {
    if (!hasMoreTokens()) return "";
    return tokens[position++];
}

void Tokenizer::skipTokens(int n) {
    if (n > 0) position = std::min(position + static_cast<size_t>(n), tokens.size());
}
