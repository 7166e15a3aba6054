/*
 * Turns an HTML page into plain text, and cuts plain text into lines that fit a width. For the
 * first job libxml2 builds a tree, walk goes through it in document order, and a TextBuilder
 * receives words, spaces and breaks and decides what is written. The second job does not depend on
 * the first: it takes UTF-8 text and a measuring function, and treats '\n' as a line end, which is
 * the form the first one returns. What lasts between calls here is libxml2's one-time set-up.
 */
#include "engine/ui/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace tw {

namespace {

// The no-break space is the bytes C2 A0 in UTF-8; neither matches, so it stays inside a word and
// is not collapsed.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 can be.
std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

enum class Kind { Inline, Line, Paragraph, Cell, Item, Skip };

// The lists hold lower-case names, so the caller lowers the tag first. A tag in none of them
// counts as Inline: its text runs on with its neighbours.
Kind kindOf(const std::string& name) {
    static const char* const skip[] = {"script", "style", "title", "template"};
    static const char* const paragraph[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote"};
    static const char* const line[] = {"br",      "div",    "ul",      "ol",     "tr",     "table",
                                       "section", "article", "header", "footer", "nav",    "main",
                                       "aside",   "form",    "hr",     "dl",     "dt",     "dd",
                                       "pre",     "address", "figure", "figcaption", "center",
                                       "details", "summary", "body",   "html",   "caption"};
    for (auto* s : skip) if (name == s) return Kind::Skip;
    for (auto* s : paragraph) if (name == s) return Kind::Paragraph;
    for (auto* s : line) if (name == s) return Kind::Line;
    if (name == "li") return Kind::Item;
    if (name == "td" || name == "th") return Kind::Cell;
    return Kind::Inline;
}

// Collects text with collapsed white space and breaks that are only written once real
// text follows them, so empty elements leave no blank lines behind.
class TextBuilder {
public:
    void space() { pendingSpace_ = true; }
    // Takes the larger request instead of adding them up: the end of one paragraph and the start
    // of the next both ask for 2, and two newlines are written, not four.
    void lineBreak(int level) { pendingBreak_ = std::max(pendingBreak_, level); }
    // Counts up, but stops at 2: one br ends the line, two or more leave a single empty line.
    void hardBreak() { pendingBreak_ = pendingBreak_ == 0 ? 1 : 2; }
    void bullet() { pendingBullet_ = true; }
    void text(std::string_view s) {
        if (s.empty()) return;
        // Breaks and spaces asked for before the first text are dropped, so the result never
        // starts with them.
        if (!out_.empty()) {
            // A break wins over a pending space, so no line begins with a collapsed space. Level 2
            // is two newlines: the end of the line and one empty line.
            if (pendingBreak_ > 0) out_.append(static_cast<size_t>(pendingBreak_), '\n');
            else if (pendingSpace_ && out_.back() != '\n') out_ += ' ';
        }
        // Written after the break, so that the bullet opens the new line.
        if (pendingBullet_) out_ += "\xE2\x80\xA2 ";  // •
        pendingBreak_ = 0;
        pendingSpace_ = false;
        pendingBullet_ = false;
        out_.append(s);
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
    int pendingBreak_ = 0;
    bool pendingSpace_ = false;
    bool pendingBullet_ = false;
};

} // namespace

namespace {

// libxml2 is set up here and nowhere else: its parser initialised once, and its error
// reports kept off stderr (a broken page is normal input, shown as well as it reads).
void ignoreLibxmlMessage(void*, const char*, ...) {}

void quietLibxml() {
    // A function-local static is initialised once, even if several threads arrive here together.
    static const bool once = [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, ignoreLibxmlMessage);
        return true;
    }();
    (void)once;
}

// Loops over siblings and recurses into children, so the stack depth follows the nesting of the
// page. White space is only noted, across element borders too: "a <b>b</b>" gives "a b", while
// "a<b>b</b>" gives "ab".
void walk(xmlNode* n, TextBuilder& b) {
    for (; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            // A string_view must not be built from a null pointer, so missing content is read as
            // empty text.
            std::string_view text(reinterpret_cast<const char*>(n->content ? n->content : BAD_CAST ""));
            size_t i = 0;
            while (i < text.size()) {
                if (isSpace(text[i])) {
                    b.space();
                    ++i;
                    continue;
                }
                size_t e = i;
                while (e < text.size() && !isSpace(text[e])) ++e;
                b.text(text.substr(i, e - i));
                i = e;
            }
            continue;
        }
        if (n->type != XML_ELEMENT_NODE) continue;  // comments, doctype, processing instructions
        std::string name = lower(reinterpret_cast<const char*>(n->name));
        Kind kind = kindOf(name);
        switch (kind) {
        // Inside a switch, continue acts on the for loop: the children are not walked, no break is
        // asked for, and the next sibling follows.
        case Kind::Skip: continue;
        case Kind::Paragraph: b.lineBreak(2); break;
        case Kind::Line:
            if (name == "br") b.hardBreak();
            else b.lineBreak(1);
            break;
        case Kind::Item:
            b.lineBreak(1);
            b.bullet();
            break;
        case Kind::Cell: b.space(); break;
        case Kind::Inline: break;
        }
        walk(n->children, b);
        // The closing request puts text after the element on a new line. For br it changes
        // nothing, since hardBreak has already left at least 1 pending.
        if (kind == Kind::Paragraph) b.lineBreak(2);
        else if (kind == Kind::Line || kind == Kind::Item) b.lineBreak(1);
        else if (kind == Kind::Cell) b.space();
    }
}

} // namespace

std::string htmlToText(const std::string& html) {
    if (html.empty()) return "";
    quietLibxml();
    // Never fetch anything the page names; recover from whatever is broken.
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    // The length parameter is an int, so input beyond INT32_MAX bytes is cut there. The encoding
    // is passed explicitly because the input is UTF-8 by contract.
    htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(std::min<size_t>(html.size(), INT32_MAX)),
                                    nullptr, "UTF-8", options);
    if (!doc) return "";
    TextBuilder b;
    // Without a root element walk gets null, its loop does not run, and the result is empty.
    walk(xmlDocGetRootElement(doc), b);
    // The builder holds copies of the text, so the tree can go before the result is taken.
    xmlFreeDoc(doc);
    return b.take();
}

namespace {

// Length of the UTF-8 sequence that starts with byte c (1 for stray continuation bytes).
size_t utf8Length(unsigned char c) {
    // Tested from the highest lead byte down, so the first match decides: 0xE2 is below 0xF0 but
    // not below 0xE0, which gives 3.
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

} // namespace

// Fills lines greedily: a word joins the current line if it still fits together with one space.
// With every character 10 wide and a width of 60, "ab cde fg" gives "ab cde" (20 + 10 + 30 = 60)
// and then "fg". Runs of spaces count as one, and a width of 0 or less means no limit.
std::vector<std::string> wrapText(const std::string& text, float width, const TextMeasure& measure) {
    // A line's width is the sum of its characters' widths, each measured once: measuring
    // every candidate line made a page cost a measure per word, and a page of one long
    // word a measure per character (seconds for a megabyte).
    float ascii[128];
    // -1 marks a character not measured yet, so a measured width of 0 still counts as known.
    std::fill(std::begin(ascii), std::end(ascii), -1.0f);
    // The keys are views into `text`, which outlives the map. Single ASCII characters, such as the
    // literal " " below, go to the array instead.
    std::unordered_map<std::string_view, float> others;
    auto widthOf = [&](std::string_view ch) {
        float* w;
        if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 128) {
            w = &ascii[static_cast<unsigned char>(ch[0])];
            if (*w >= 0) return *w;
        } else {
            auto [it, fresh] = others.try_emplace(ch, 0.0f);
            if (!fresh) return it->second;
            w = &it->second;
        }
        *w = measure(std::string(ch));
        return *w;
    };
    const float space = widthOf(" ");
    const bool unbounded = width <= 0;

    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // Each pass handles the text up to the next '\n'. The text after a final '\n' is a
        // paragraph too, so "a\n" gives "a" and an empty line, and an empty text gives one empty
        // line.
        size_t nl = text.find('\n', start);
        std::string_view para(text.data() + start, (nl == std::string::npos ? text.size() : nl) - start);

        std::string cur;
        float curWidth = 0;
        bool any = false;
        auto endLine = [&] {
            lines.push_back(std::move(cur));
            any = true;
            cur.clear();
            curWidth = 0;
        };
        size_t p = 0;
        while (p < para.size()) {
            if (para[p] == ' ') {
                ++p;
                continue;
            }
            size_t e = para.find(' ', p);
            if (e == std::string_view::npos) e = para.size();
            const std::string_view word = para.substr(p, e - p);
            p = e;

            float wordWidth = 0;
            for (size_t k = 0; k < word.size();) {
                // The min keeps a sequence cut short at the end of the word from reaching past it.
                size_t len = std::min(utf8Length(static_cast<unsigned char>(word[k])), word.size() - k);
                wordWidth += widthOf(word.substr(k, len));
                k += len;
            }
            if (!cur.empty() && (unbounded || curWidth + space + wordWidth <= width)) {
                cur.append(" ").append(word);
                curWidth += space + wordWidth;
                continue;
            }
            if (!cur.empty()) endLine();
            if (unbounded || wordWidth <= width) {
                cur.assign(word);
                curWidth = wordWidth;
                continue;
            }
            // A word wider than the line: break it between characters.
            for (size_t k = 0; k < word.size();) {
                size_t len = std::min(utf8Length(static_cast<unsigned char>(word[k])), word.size() - k);
                const float w = widthOf(word.substr(k, len));
                // The test for an empty line lets a character wider than the limit stand alone
                // instead of pushing empty lines. At 10 per character and width 25, "abcde"
                // becomes "ab", "cd" and "e"; the "e" stays in `cur`, where the next word may join
                // it.
                if (!cur.empty() && curWidth + w > width) endLine();
                cur.append(word.substr(k, len));
                curWidth += w;
                k += len;
            }
        }
        // A paragraph that is empty or only spaces has produced nothing so far and still gets its
        // one empty line.
        if (!cur.empty() || !any) lines.push_back(std::move(cur));

        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

} // namespace tw
