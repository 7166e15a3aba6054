/*
 * Checks the two steps that turn an HTML page into lines that fit a width. The first strips
 * markup, decodes entities and sets blocks apart with newlines; the second breaks plain text at
 * those newlines, at spaces and, for overlong words, between characters. Wrapping takes its
 * measuring function as a parameter, so the tests pass simple byte counts and need no font.
 */
#include "engine/ui/HtmlText.h"

#include <gtest/gtest.h>

using tw::htmlToText;
using tw::wrapText;

namespace {

TEST(HtmlTextTest, PageBecomesReadableText) {
    struct Case {
        const char* name;
        const char* html;
        const char* text;
    };
    // Order matters in several cases: tags are removed before entities are decoded, so
    // "&lt;script&gt;" ends as visible text. Dropped code points leave their spaces behind, which
    // then collapse: "x &#0; y" gives "x y". The nbsp literal is split before "b" because a hex
    // escape would take that letter as another digit.
    const Case cases[] = {
        {"tags stripped, spaces collapsed", "<b>Hello</b>\n   <i>world</i>", "Hello world"},
        {"head, script and style dropped",
         "<html><head><title>Privacy</title><style>p{color:red}</style></head>"
         "<body><script>var a = '<p>no</p>';</script><p>Yes</p><SCRIPT src=x></SCRIPT></body></html>",
         "Yes"},
        {"paragraphs and headings set off by an empty line, div and br on new lines",
         "<h1>Title</h1><p>One</p><p>Two<br>three</p><div>four</div><div>five</div>",
         "Title\n\nOne\n\nTwo\nthree\n\nfour\nfive"},
        {"empty elements leave no blank lines", "<p>a</p><p></p><div> </div><p>b</p>", "a\n\nb"},
        {"list items get bullets", "<ul><li>cats</li><li>dogs</li></ul>", "\xE2\x80\xA2 cats\n\xE2\x80\xA2 dogs"},
        {"table cells apart, rows on lines", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>",
         "a b\nc"},
        {"named entities", "&amp; &lt;b&gt; &quot;q&quot; &#39;s&#39; &apos;", "& <b> \"q\" 's' '"},
        {"accented letters", "Caf&eacute; &Agrave; &yuml; &divide;", "Caf\xC3\xA9 \xC3\x80 \xC3\xBF \xC3\xB7"},
        {"nbsp is kept and does not collapse", "a&nbsp;&nbsp;b", "a\xC2\xA0\xC2\xA0" "b"},
        {"numeric entities", "&#169; &#x263A; &#X41;", "\xC2\xA9 \xE2\x98\xBA A"},
        {"invalid code points are dropped, the text around them kept", "x &#0; y &#xD800; z &#99999999;",
         "x y z"},
        {"unknown or unterminated entities stay as written", "&bogus; AT&T &amp", "&bogus; AT&T &amp"},
        {"decoded markup is text, not tags", "&lt;script&gt;x&lt;/script&gt;", "<script>x</script>"},
        {"comments and doctype vanish", "<!DOCTYPE html><!-- <p>hidden</p> -->shown", "shown"},
        {"a quoted '>' does not end a tag", "<a title=\"1 > 0\" href='x>y'>link</a>", "link"},
        {"a lone '<' is text", "1 < 2 and 3 <4", "1 < 2 and 3 <4"},
        {"unclosed script drops the rest", "before<script>never closed", "before"},
        {"UTF-8 passes through", "<p>Caf\xC3\xA9</p>", "Caf\xC3\xA9"},
    };
    // A mismatch does not stop the loop, so one run reports every failing case by name.
    for (const Case& c : cases) EXPECT_EQ(htmlToText(c.html), c.text) << c.name;
}

// Every byte one point wide keeps the expected lines easy to read.
float byteWidth(const std::string& s) { return static_cast<float>(s.size()); }

TEST(HtmlTextTest, WrapsAtSpacesAndBreaksOnlyOverlongWords) {
    using Lines = std::vector<std::string>;
    // "the quick" is 9 wide and adding " brown" would make 15, over the limit of 10.
    EXPECT_EQ(wrapText("the quick brown fox", 10, byteWidth), (Lines{"the quick", "brown fox"}));
    EXPECT_EQ(wrapText("one\n\ntwo  three", 20, byteWidth), (Lines{"one", "", "two three"}));
    // The 12 letters are cut at 5 and 10. The remaining "kl" shares its line with "xy", because
    // "kl xy" is exactly 5 and a line may fill the width.
    EXPECT_EQ(wrapText("abcdefghijkl xy", 5, byteWidth), (Lines{"abcde", "fghij", "kl xy"}));
    // Empty text still gives one empty line, not an empty list.
    EXPECT_EQ(wrapText("", 5, byteWidth), (Lines{""}));
}

TEST(HtmlTextTest, LongWordIsNeverSplitInsideACharacter) {
    // Three two-byte characters; a width of three bytes fits only one of them.
    const std::string word = "\xC3\xA9\xC3\xA9\xC3\xA9";
    // Two characters take 4 bytes, over the width of 3, and a cut at byte 3 would fall inside the
    // second one.
    const std::vector<std::string> lines = wrapText(word, 3, byteWidth);
    ASSERT_EQ(lines.size(), 3u);
    for (auto& l : lines) EXPECT_EQ(l, "\xC3\xA9");
}

// Each character is measured once, whatever the length of the text: measuring each
// candidate line took seconds for a page of one long word.
TEST(HtmlTextTest, WrappingMeasuresEachCharacterOnce) {
    int calls = 0;
    auto counting = [&](const std::string& s) {
        ++calls;
        return static_cast<float>(s.size());
    };
    const std::string word(100000, 'x');
    const std::vector<std::string> lines = wrapText(word + " ab ba " + word, 40, counting);
    // 100000 letters at 40 a line fill 2500 lines exactly, so "ab ba" cannot join the first word's
    // tail. The second long word starts on a new line, which gives 5001 lines.
    ASSERT_EQ(lines.size(), 2u * 2500 + 1);
    EXPECT_EQ(lines[2500], "ab ba");
    // Widths are remembered per distinct character and added up, so 200000 repeats of "x" cost one
    // call.
    EXPECT_EQ(calls, 4) << "x, a, b and the space";
}

} // namespace
