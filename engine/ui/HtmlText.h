#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tw {

// Readable text of an HTML page, for the web view: tags stripped, scripts, styles and the
// title dropped, block elements on lines of their own (paragraphs and headings set off by
// an empty line, list items with a bullet), runs of white space collapsed, and the common
// entities decoded (named ones such as &amp; &nbsp; &copy;, and numeric &#NNN; &#xHH;).
// UTF-8 in, UTF-8 out; lines are separated by '\n'.
std::string htmlToText(const std::string& html);

// Width of a piece of text in points, as the font draws it.
using TextMeasure = std::function<float(const std::string& text)>;

// Breaks text into lines no wider than `width`: at spaces where possible, inside a word
// (between characters, never inside one) when the word alone is too wide. Line breaks in
// the text are kept; an empty line stays an empty line.
std::vector<std::string> wrapText(const std::string& text, float width, const TextMeasure& measure);

} // namespace tw
