// The allow-list of server content that becomes a local page.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "tickdesk/info/InfoHtmlFilter.h"

namespace {

// Holds FilterInfoHtml first to exact output for a table of fragments, then to rules that must
// survive random markup. The table fixes details such as quoting, lower case and which content
// goes with its tag. The random test cannot know the right output, so it checks that a second pass
// changes nothing and searches the tags left in the result for forbidden strings.
TEST(InfoHtmlFilterTest, KeepsTheAllowedAndDropsTheRest)
{
    // Dropping takes three forms: script and iframe go with their content, an unknown tag goes but
    // its text stays, and a refused attribute goes alone, leaving the bare tag.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<p>文本</p>", "<p>文本</p>"},
        {"<P ALIGN=center>a<BR>b</P>", "<p align=\"center\">a<br>b</p>"},
        {"<script>alert(1)</script>x", "x"},
        {"<SCRIPT src=a.js></SCRIPT >y", "y"},
        {"<p onclick=\"x()\" onmouseover=y>z</p>", "<p>z</p>"},
        {"<a href=\"javascript:x()\">a</a>", "<a>a</a>"},
        {"<a href=\" JaVa\tScRiPt:x()\">a</a>", "<a>a</a>"},
        {"<a href=\"vbscript:x\">a</a><a href='file:///c:/x'>b</a>", "<a>a</a><a>b</a>"},
        {"<a href=\"http://h/?a=1&b=2\">a</a>", "<a href=\"http://h/?a=1&amp;b=2\">a</a>"},
        {"<a href=https://h>a</a>", "<a href=\"https://h\">a</a>"},
        {"<img src=\"pic.bmp\"><img src=\"../x.bmp\"><img src=\"c:\\x.bmp\"><img src=\"/x\">",
         "<img src=\"pic.bmp\"><img><img><img>"},
        {"<div style=\"width:expression(alert(1))\">d</div>", "<div>d</div>"},
        {"<iframe src=x>inner</iframe>after", "after"},
        {"<!-- note -->t", "t"},
        {"a < b > c", "a &lt; b > c"},
        {"<table border=1><tr><td colspan=\"2\">c</td></tr></table>",
         "<table border=\"1\"><tr><td colspan=\"2\">c</td></tr></table>"},
        {"<font face='宋体\"><script>' color=red>f</font>", "<font face=\"宋体&quot;&gt;&lt;script&gt;\" color=\"red\">f</font>"},
        {"<unknown>kept text</unknown>", "kept text"},
        {"<p title=\"unclosed>rest", "&lt;p title=\"unclosed>rest"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterInfoHtml(c.in), c.out) << c.in;
}

// Whatever comes in, what goes out holds no script, no event attribute and no unsafe
// address, and filtering it again changes nothing.
TEST(InfoHtmlFilterTest, RandomMarkupLeavesNothingActive)
{
    const char* pieces[] = {"<", ">", "/", "script", "p", "a", " href=", " onload=", "\"", "'", "javascript:",
                            "http://h", "img", " src=", "..", "\\", "style", "=", "x", "文", "<!--", "-->", "\t", "&#"};
    // The fixed seed brings a failing round back with the same input.
    std::mt19937 random(182);
    for (int round = 0; round < 5000; ++round) {
        std::string in;
        const int n = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < n; ++i)
            in += pieces[random() % (sizeof pieces / sizeof *pieces)];
        const std::string out = FilterInfoHtml(in);
        // Escaping must not pile up: a lone < written as &lt; by the first pass has to stay so,
        // not become &amp;lt; in the second.
        EXPECT_EQ(FilterInfoHtml(out), out) << in;
        std::string lower = out;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Text may say anything; every tag written is an allowed one with allowed attributes.
        for (size_t at = lower.find('<'); at != std::string::npos; at = lower.find('<', at + 1)) {
            // Without a closing > the length is huge, and substr then takes the rest of the text,
            // so an unfinished tag is searched as well.
            const std::string tag = lower.substr(at, lower.find('>', at) - at);
            // The leading space ties this to the start of an attribute; the letters alone would
            // also match inside font.
            EXPECT_EQ(tag.find(" on"), std::string::npos) << in;
            EXPECT_EQ(tag.find("javascript:"), std::string::npos) << in;
            EXPECT_EQ(tag.find("style"), std::string::npos) << in;
            EXPECT_EQ(tag.find("script"), std::string::npos) << in;
            EXPECT_EQ(tag.find(".."), std::string::npos) << in;
        }
    }
}

}  // namespace
