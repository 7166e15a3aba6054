// Cutting feed values out of the text; no engine involved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/promotion/Promotion.h"

namespace {

// values holds the expected results in document order, and name labels the case in a failure.
struct Case {
    const char* name;
    std::string document;
    std::string tag;
    std::vector<std::string> values;
};

TEST(GetData, CutsValuesOutOfTheTextAsTheyStand) {
    using V = std::vector<std::string>;
    // The cases fix plain text matching, not XML parsing. A tag is found by its beginning, so for
    // name the opening of names matches too, and its closing ends that value: the result is all,
    // then one. A value ends at the first closing after it, even when another opening lies
    // between, and only complete elements count, so an unclosed C after A and B is dropped.
    const Case cases[] = {
        {"two values in document order", "<ad><name>Alpha</name><name>Beta</name></ad>", "name", V{"Alpha", "Beta"}},
        {"an attribute is skipped", "<name lang=\"en\">Alpha</name><name>Beta</name>", "name", V{"Alpha", "Beta"}},
        {"no such element", "<link>x</link>", "name", V{}},
        {"empty document", "", "name", V{}},
        {"an empty value is kept", "<name></name><name>B</name>", "name", V{"", "B"}},
        {"blanks and line breaks are kept", "<name>  Alpha \n</name>", "name", V{"  Alpha \n"}},
        {"markup inside a value stays", "<link><![CDATA[http://a/?x=1&y=2]]></link>", "link",
         V{"<![CDATA[http://a/?x=1&y=2]]>"}},
        {"entities are not decoded", "<name>Tom &amp; Jerry</name>", "name", V{"Tom &amp; Jerry"}},
        {"a longer element name matches", "<names>all</names><name>one</name>", "name", V{"all", "one"}},
        {"nesting does not matter", "<a><b><image>i1</image></b></a><image>i2</image>", "image", V{"i1", "i2"}},
        {"an unclosed last element ends the list", "<name>A</name><name>B</name><name>C", "name", V{"A", "B"}},
        {"an opening without '>' ends the list", "<name>A</name><name", "name", V{"A"}},
        {"the value runs to the next closing of the tag", "<name>A<name>B</name>", "name", V{"A<name>B"}},
        {"after a value the search goes on from its closing", "<name>A</name></name><name>B</name>", "name",
         V{"A", "B"}},
        {"other elements do not bleed in", "<name>N</name><image>I</image><link>L</link>", "image", V{"I"}},
        {"case matters", "<Name>A</Name>", "name", V{}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure message, since all cases share the one check below.
        SCOPED_TRACE(c.name);
        // Compares whole lists, so a missing, extra or misplaced value fails. EXPECT lets the
        // remaining cases run after a failure.
        EXPECT_EQ(Promotion::getData(c.document, c.tag), c.values);
    }
}

} // namespace
