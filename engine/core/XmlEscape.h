// XmlEscape: any bytes as text for an XML document, in element content and in
// a double-quoted attribute value alike. '&', '<', '>' and '"' become their
// entities. The output is always well-formed UTF-8 holding only characters
// XML 1.0 allows: each invalid UTF-8 sequence (a stray or missing
// continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF) becomes one U+FFFD; control characters and the non-characters
// U+FFFE and U+FFFF are dropped. Tab and line feed are kept as the character
// references &#9; and &#10;, which an attribute value keeps too (a literal
// one there would be read back as a blank).
#pragma once

#include <string>

std::string xmlEscape(const std::string& text);
