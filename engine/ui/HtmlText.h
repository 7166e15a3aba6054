#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tw {

// Readable text of an HTML page, for the web view. The page is parsed by libxml2's HTML
// parser (which recovers from broken markup the way browsers do and decodes every HTML
// entity); then tags are stripped, scripts, styles and the title dropped, block elements
// put on lines of their own (paragraphs and headings set off by an empty line, list items
// with a bullet), and runs of white space collapsed (a no-break space is kept).
// UTF-8 in, UTF-8 out; lines are separated by '\n'.
std::string htmlToText(const std::string& html);

// Width of a piece of text in points, as the font draws it.
using TextMeasure = std::function<float(const std::string& text)>;

// Breaks text into lines no wider than `width`: at spaces where possible, inside a word
// (between characters, never inside one) when the word alone is too wide. Line breaks in
// the text are kept; an empty line stays an empty line. A line's width is taken as the sum
// of its characters' widths (each measured once), so the cost grows with the text's length
// alone, whatever its words.
std::vector<std::string> wrapText(const std::string& text, float width, const TextMeasure& measure);

} // namespace tw
