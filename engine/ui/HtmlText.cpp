#include "engine/ui/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

namespace tw {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct NamedEntity {
    const char* name;
    uint32_t cp;
};

// The ones pages like ours actually use; anything else is left as written.
constexpr NamedEntity kEntities[] = {
    {"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},    {"copy", 0xA9},     {"reg", 0xAE},     {"trade", 0x2122}, {"hellip", 0x2026},
    {"mdash", 0x2014}, {"ndash", 0x2013},  {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"laquo", 0xAB},    {"raquo", 0xBB},   {"bull", 0x2022},  {"middot", 0xB7},
    {"euro", 0x20AC},  {"pound", 0xA3},    {"deg", 0xB0},     {"times", 0xD7},   {"shy", 0xAD},
};

// Accented letters, U+00C0 to U+00FF in order (with the two signs among them).
constexpr const char* kLatinLetters[] = {
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",
    "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave",
    "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",
    "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",
    "divide", "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
static_assert(std::size(kLatinLetters) == 0x40);

// Decodes the entity starting at html[i] == '&' into `out`; returns the length consumed,
// or 0 when it is not an entity we know.
size_t decodeEntity(std::string_view html, size_t i, std::string& out) {
    size_t semi = html.find(';', i + 1);
    if (semi == std::string_view::npos || semi - i > 12) return 0;
    std::string_view body = html.substr(i + 1, semi - i - 1);
    if (body.size() >= 2 && body[0] == '#') {
        bool hex = body[1] == 'x' || body[1] == 'X';
        std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        uint32_t cp = 0;
        for (char c : digits) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return 0;
            cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
            if (cp > 0x10FFFF) cp = 0x110000;  // stays invalid, never overflows
        }
        appendUtf8(out, cp);
        return semi - i + 1;
    }
    for (const auto& e : kEntities) {
        if (body == e.name) {
            if (e.cp != 0xAD) appendUtf8(out, e.cp);  // a soft hyphen shows nothing
            return semi - i + 1;
        }
    }
    for (uint32_t k = 0; k < std::size(kLatinLetters); ++k) {
        if (body == kLatinLetters[k]) {
            appendUtf8(out, 0xC0 + k);
            return semi - i + 1;
        }
    }
    return 0;
}

enum class Kind { Inline, Line, Paragraph, Cell, Item, Skip };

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
    void lineBreak(int level) { pendingBreak_ = std::max(pendingBreak_, level); }
    void hardBreak() { pendingBreak_ = pendingBreak_ == 0 ? 1 : 2; }
    void bullet() { pendingBullet_ = true; }
    void text(std::string_view s) {
        if (s.empty()) return;
        if (!out_.empty()) {
            if (pendingBreak_ > 0) out_.append(static_cast<size_t>(pendingBreak_), '\n');
            else if (pendingSpace_ && out_.back() != '\n') out_ += ' ';
        }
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

// End of the tag that starts at html[i] == '<' (one past its '>'); quoted attribute
// values may contain '>'.
size_t tagEnd(std::string_view html, size_t i) {
    char quote = 0;
    for (size_t j = i + 1; j < html.size(); ++j) {
        char c = html[j];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return j + 1;
        }
    }
    return html.size();
}

size_t findNoCase(std::string_view hay, std::string_view needle, size_t from) {
    auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(std::min(from, hay.size())), hay.end(),
                          needle.begin(), needle.end(), [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    return it == hay.end() ? std::string_view::npos : static_cast<size_t>(it - hay.begin());
}

} // namespace

std::string htmlToText(const std::string& input) {
    std::string_view html(input);
    TextBuilder b;
    std::string word;
    auto flushWord = [&] {
        b.text(word);
        word.clear();
    };

    size_t i = 0;
    while (i < html.size()) {
        char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            char n = i + 1 < html.size() ? html[i + 1] : '\0';
            if (n == '!' || n == '?') {  // doctype, processing instruction
                i = tagEnd(html, i);
                continue;
            }
            bool closing = n == '/';
            size_t nameStart = i + (closing ? 2 : 1);
            size_t nameEnd = nameStart;
            while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd]))) ++nameEnd;
            if (nameEnd == nameStart || !std::isalpha(static_cast<unsigned char>(html[nameStart]))) {
                word += c;  // a lone '<' in text
                ++i;
                continue;
            }
            flushWord();
            std::string name = lower(html.substr(nameStart, nameEnd - nameStart));
            i = tagEnd(html, i);
            switch (kindOf(name)) {
                case Kind::Skip:
                    if (!closing) {
                        size_t end = findNoCase(html, "</" + name, i);
                        i = end == std::string_view::npos ? html.size() : tagEnd(html, end);
                    }
                    break;
                case Kind::Paragraph: b.lineBreak(2); break;
                case Kind::Line:
                    if (name == "br") b.hardBreak();
                    else b.lineBreak(1);
                    break;
                case Kind::Item:
                    b.lineBreak(1);
                    if (!closing) b.bullet();
                    break;
                case Kind::Cell: b.space(); break;
                case Kind::Inline: break;
            }
            continue;
        }
        if (isSpace(c)) {
            flushWord();
            b.space();
            ++i;
            continue;
        }
        if (c == '&') {
            if (size_t used = decodeEntity(html, i, word)) {
                i += used;
                continue;
            }
        }
        word += c;
        ++i;
    }
    flushWord();
    return b.take();
}

namespace {

// Length of the UTF-8 sequence that starts with byte c (1 for stray continuation bytes).
size_t utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

} // namespace

std::vector<std::string> wrapText(const std::string& text, float width, const TextMeasure& measure) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string_view para(text.data() + start, (nl == std::string::npos ? text.size() : nl) - start);

        std::string cur;
        bool any = false;
        size_t p = 0;
        while (p < para.size()) {
            if (para[p] == ' ') {
                ++p;
                continue;
            }
            size_t e = para.find(' ', p);
            if (e == std::string_view::npos) e = para.size();
            std::string w(para.substr(p, e - p));
            p = e;

            std::string candidate = cur.empty() ? w : cur + " " + w;
            if (width <= 0 || measure(candidate) <= width) {
                cur = std::move(candidate);
                continue;
            }
            if (!cur.empty()) {
                lines.push_back(std::move(cur));
                any = true;
                cur.clear();
            }
            if (measure(w) <= width) {
                cur = std::move(w);
                continue;
            }
            // A word wider than the line: break it between characters.
            std::string piece;
            for (size_t k = 0; k < w.size();) {
                size_t len = std::min(utf8Length(static_cast<unsigned char>(w[k])), w.size() - k);
                std::string next = piece + w.substr(k, len);
                if (!piece.empty() && measure(next) > width) {
                    lines.push_back(std::move(piece));
                    any = true;
                    piece = w.substr(k, len);
                } else {
                    piece = std::move(next);
                }
                k += len;
            }
            cur = std::move(piece);
        }
        if (!cur.empty() || !any) lines.push_back(std::move(cur));

        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

} // namespace tw
