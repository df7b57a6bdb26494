// The page reader: what a local page keeps (title, text, links, pictures, tables), what it
// drops (scripts, styles, comments), and random or cut pages that must stay in bounds.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlMht.h"

namespace {

// Checks one page against both views of the parsed document: the flat text from PlainText and the
// structured blocks, runs, links and images.
TEST(HtmlDocumentTest, KeepsTitleTextLinksAndPictures)
{
    CHtmlDocument doc;
    // Covers several ways text could leak or go wrong: a newline inside the title, a tag inside a
    // script string, a paragraph inside a comment, and quoted, single-quoted and bare attribute
    // values.
    doc.Parse(L"<html><head><title> 公司\n 公告 </title><style>p{color:red}</style>"
              L"<script>alert('x<p>')</script></head><body>"
              L"<h1>标题</h1><p>第一段 <b>粗</b>&amp;<i>斜</i>&#x41;&#66;&nbsp;!</p>"
              L"<!-- <p>hidden</p> --><p><a href=\"a.htm\" target=_blank>链接</a>"
              L"<img src='p.bmp' alt=\"图\" width=20 height=10><br>下一行</p></body></html>");
    EXPECT_EQ(doc.title, L"公司 公告");
    // The script's '<p>' and the hidden paragraph leave nothing behind. Hex 41 is 65, 'A', and
    // decimal 66 is 'B'. The nbsp stays as character A0 and is not collapsed like a plain space.
    // An image shows as its alt text in brackets, and both the br and the end of a block give one
    // newline.
    EXPECT_EQ(doc.PlainText(), L"标题\n第一段 粗&斜AB\xA0!\n链接[图]\n下一行\n");
    ASSERT_EQ(doc.links.size(), 1u);
    EXPECT_EQ(doc.links[0].href, L"a.htm");
    EXPECT_EQ(doc.links[0].target, L"_blank");
    ASSERT_EQ(doc.images.size(), 1u);
    EXPECT_EQ(doc.images[0].src, L"p.bmp");
    EXPECT_EQ(doc.images[0].width, 20);
    ASSERT_GE(doc.blocks.size(), 2u);
    const HtmlRun& heading = doc.blocks[0].paragraph.runs[0];
    // The style is a set of bits, so one bit is tested at a time and a run may carry others as
    // well. The h1 number is kept apart in level.
    EXPECT_NE(heading.style & kHtmlHeading, 0u);
    EXPECT_EQ(heading.level, 1);
    const HtmlRun& bold = doc.blocks[1].paragraph.runs[1];
    EXPECT_EQ(bold.text, L"粗");  // the space stays with the text it ended
    EXPECT_EQ(doc.blocks[1].paragraph.runs[0].text, L"第一段 ");
    EXPECT_NE(bold.style & kHtmlBold, 0u);
    // A run names its link by index into doc.links, so 0 means the first link and not the absence
    // of one.
    EXPECT_EQ(doc.blocks[2].paragraph.runs[0].link, 0);
}

TEST(HtmlDocumentTest, TablesHoldRowsOfCells)
{
    CHtmlDocument doc;
    // The inner table sits in a cell and the last text follows the closing tag, so the page must
    // give three blocks: paragraph, table, paragraph.
    doc.Parse(L"<p>前</p><table border=1><tr><th>代码</th><th>名称</th></tr>"
              L"<tr><td>600000</td><td><a href=x.htm>浦发</a><table><tr><td>内</td></tr></table></td></tr>"
              L"</table>后");
    // The size and kind are asserted before the block is taken as a table, since a wrong count
    // would make the indexing below undefined.
    ASSERT_EQ(doc.blocks.size(), 3u);
    ASSERT_TRUE(doc.blocks[1].isTable);
    const HtmlTable& table = doc.blocks[1].table;
    EXPECT_EQ(table.border, 1);
    ASSERT_EQ(table.rows.size(), 2u);
    ASSERT_EQ(table.rows[1].cells.size(), 2u);
    EXPECT_TRUE(table.rows[0].cells[0].header);
    EXPECT_EQ(table.rows[0].cells[0].span, 1);
    CHtmlDocument spans;
    // Spans are clamped from 1 to 1000: 3 is kept, 0 becomes 1 and 99999 becomes 1000. A page
    // therefore can't ask for a huge or empty column range.
    spans.Parse(L"<table><tr><td colspan=3>a</td><td colspan=0>b</td><td colspan=99999>c</td></tr></table>");
    const HtmlRow& row = spans.blocks.at(0).table.rows.at(0);
    EXPECT_EQ(row.cells.at(0).span, 3);
    EXPECT_EQ(row.cells.at(1).span, 1);
    EXPECT_EQ(row.cells.at(2).span, 1000);
    // Cells are joined with a bar and rows end in a newline. The nested table makes no rows of its
    // own here: its text joins the outer cell after a space.
    EXPECT_EQ(doc.PlainText(), L"前\n代码|名称\n600000|浦发 内\n后\n");
}

TEST(HtmlDocumentTest, BrokenMarkupGivesWhatCouldBeRead)
{
    // Each pair is a damaged page and the text still expected from it. An unfinished tag or script
    // is dropped up to the end, a lone '<' before a space stays text, and references that are
    // unknown, out of range, surrogates or lack the semicolon are kept as written. Text between a
    // row and its cells is lost, while a cell without a table still gives its text.
    struct Case {
        const wchar_t* html;
        const wchar_t* text;
    } cases[] = {
        {L"a < b and c <d", L"a < b and c\n"},
        {L"<p>open <b>bold", L"open bold\n"},
        {L"<a href='never closed>x", L""},
        {L"&unknown; &#99999999; &#xD800; &amp", L"&unknown; &#99999999; &#xD800; &amp\n"},
        {L"<td>cell outside a table</td>", L"cell outside a table\n"},
        {L"<table><tr>between<td>in</td></tr></table>", L"in\n"},
        {L"<script>never closed", L""},
    };
    for (const Case& c : cases) {
        CHtmlDocument doc;
        doc.Parse(c.html);
        EXPECT_EQ(doc.PlainText(), c.text) << c.html;
    }
}

TEST(HtmlDocumentTest, DecodesUtf8AndTheAnsiCodePage)
{
    // Six bytes are the three of the UTF-8 byte order mark and the three of the character, and the
    // mark must not show up in the result.
    EXPECT_EQ(DecodeHtmlBytes("\xEF\xBB\xBF\xE4\xB8\xAD", 6), L"中");
    const std::string meta = "<meta charset=\"UTF-8\">\xE4\xB8\xAD";
    // The meta tag is 22 characters long, so substr leaves what follows it. With no byte order
    // mark, the charset named in the tag decides the decoding.
    EXPECT_EQ(DecodeHtmlBytes(meta.data(), meta.size()).substr(22), L"中");
    // These two bytes are not valid UTF-8, and neither a mark nor a meta tag names a charset.
    EXPECT_EQ(DecodeHtmlBytes("\xD6\xD0", 2), L"中");  // GBK
    // A null pointer gives empty text even when the length says 5.
    EXPECT_EQ(DecodeHtmlBytes(nullptr, 5), L"");
}

TEST(HtmlDocumentTest, RandomAndMutatedPagesStayInBounds)
{
    // The first seed covers text, links, pictures, tables and lists, the second covers forms and
    // their fields. Rounds alternate between them.
    const std::wstring seeds[2] = {
        L"<html><title>t</title><body><p>x&amp;y<b>b</b><a href=\"h\">l</a><img src=i.bmp>"
        L"<table border=2><tr><td>1</td><td>2</td></tr></table><ul><li>a<li>b</ul><!-- c --><hr></body>",
        L"<form action=a.htm method=post><input name=u value='&lt;x'><input type=radio name=r checked>"
        L"<select name=s><option value=1>a<option selected>b &amp; c</select><textarea name=t>x&gt;</textarea>"
        L"<input type=submit></form><form><input type=password name=p></form>"};
    const wchar_t alphabet[] = L"<>/=\"'&#;abtdrlihp x\xD6\x4E2D!-";
    // The fixed seed repeats the same pages on each run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(20261217);
    for (int round = 0; round < 3000; ++round) {
        std::wstring page = seeds[round % 2];
        // One round in five replaces the seed with pure noise of 0 to 299 characters. The others
        // change up to eight characters, which keeps most of the structure and reaches deeper into
        // the parser.
        if (round % 5 == 0) {
            page.resize(rng() % 300);
            for (wchar_t& c : page)
                c = alphabet[rng() % (sizeof(alphabet) / sizeof(wchar_t) - 1)];
        } else {
            const int edits = 1 + static_cast<int>(rng() % 8);
            for (int e = 0; e < edits && !page.empty(); ++e)
                page[rng() % page.size()] = alphabet[rng() % (sizeof(alphabet) / sizeof(wchar_t) - 1)];
            // The added 1 lets the page keep its full length and also keeps the divisor above
            // zero.
            if (rng() % 3 == 0)
                page.resize(rng() % (page.size() + 1));
        }
        // A shortened string keeps its old capacity. The copy is sized for the text it holds, so a
        // memory checker has a better chance of noticing a read past the end.
        std::wstring exact(page);
        CHtmlDocument doc;
        doc.Parse(exact.data(), exact.size());
        // Every reference the page makes points into the page's own lists.
        for (const HtmlBlock& block : doc.blocks) {
            auto check = [&](const HtmlParagraph& p) {
                for (const HtmlRun& run : p.runs) {
                    EXPECT_LT(run.link, static_cast<int>(doc.links.size())) << round;
                    EXPECT_LT(run.image, static_cast<int>(doc.images.size())) << round;
                    EXPECT_LT(run.field, static_cast<int>(doc.fields.size())) << round;
                }
            };
            // Both the paragraph and the table are walked whatever isTable says, so a stray index
            // in either one is caught.
            check(block.paragraph);
            for (const HtmlRow& row : block.table.rows)
                for (const HtmlCell& cell : row.cells)
                    for (const HtmlParagraph& p : cell.paragraphs)
                        check(p);
        }
        EXPECT_LE(doc.runCount, kHtmlMaxRuns);
        for (const HtmlField& field : doc.fields) {
            EXPECT_LT(field.form, static_cast<int>(doc.forms.size())) << round;
            // Fields without options are skipped, because with a size of 0 even index 0 would fail
            // the comparison.
            if (!field.options.empty())
                EXPECT_LT(field.selected, static_cast<int>(field.options.size())) << round;
        }
    }
}

// Random and cut web archives: the part found lies inside what was given, nothing is read past.
TEST(HtmlDocumentTest, RandomWebArchivesStayInBounds)
{
    // Two html parts, one in each transfer encoding, so that edits to the boundary or headers can
    // lead to either decoder.
    const std::string seed = "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"B\"\r\n\r\n--B\r\n"
                             "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                             "<p>a=3D=\r\nb</p>\r\n--B\r\nContent-Type: text/html\r\n"
                             "Content-Transfer-Encoding: base64\r\n\r\nPHA+\r\n--B--\r\n";
    const char alphabet[] = "-B=\r\n:;\" abcT3DPHA+/";
    std::mt19937 rng(20261229);
    for (int round = 0; round < 3000; ++round) {
        std::string archive = seed;
        const int edits = 1 + static_cast<int>(rng() % 10);
        for (int e = 0; e < edits; ++e)
            archive[rng() % archive.size()] = alphabet[rng() % (sizeof(alphabet) - 1)];
        if (rng() % 3 == 0)
            archive.resize(rng() % (archive.size() + 1));
        std::string html, charset;
        // Both encodings shrink when decoded, three characters to one or four to three, so a
        // result longer than the archive means bytes came from elsewhere.
        if (ExtractMhtHtml(archive, html, charset))
            EXPECT_LE(html.size(), archive.size()) << round;
    }
    std::string html, charset;
    // The untouched seed must succeed, otherwise the loop above could pass by refusing each
    // archive.
    ASSERT_TRUE(ExtractMhtHtml(seed, html, charset));
    // The first html part is taken. In it =3D decodes to '=' and the '=' at the line end joins the
    // two lines.
    EXPECT_EQ(html, "<p>a=b</p>");
}

TEST(HtmlDocumentTest, LongPagesAreCutAtTheLimit)
{
    std::wstring page;
    page.reserve(kHtmlMaxChars + 100);
    // Each piece is 10 characters, so the page ends 50 to 59 past the limit and fits the reserved
    // space.
    while (page.size() < kHtmlMaxChars + 50)
        page += L"<td>x</td>";
    CHtmlDocument doc;
    doc.Parse(page);
    EXPECT_LE(doc.runCount, kHtmlMaxRuns);
}

}  // namespace

namespace {

TEST(HtmlDocumentTest, WidthsAsAttributesAndStylesGiveThem)
{
    // Lengths come out in whole pixels at 96 to the inch, with the fraction cut: 9pt is 9 * 96 /
    // 72 = 12, and 2cm is 75.6, read as 75. An em counts as 16. Negative or unreadable text gives
    // 0, and huge numbers stop at 100000.
    struct Case {
        const wchar_t* text;
        int value;
        bool percent;
    } cases[] = {{L"120", 120, false},  {L"50%", 50, true},   {L" 12.7px", 12, false}, {L"9pt", 12, false},
                 {L"1in", 96, false},   {L"2cm", 75, false},  {L"10mm", 37, false},    {L"2em", 32, false},
                 {L"abc", 0, false},    {L"", 0, false},      {L"-5", 0, false},       {L"99999999999", 100000, false},
                 {L"30 %", 30, true}};
    for (const Case& c : cases) {
        const HtmlLength length = ParseHtmlLength(c.text);
        EXPECT_EQ(length.value, c.value) << c.text;
        // The percent flag is compared only where a width was read.
        if (c.value > 0)
            EXPECT_EQ(length.percent, c.percent) << c.text;
    }
    // The property name must match as a whole, so border-width and min-width don't count as width.
    // Case and spaces around the colon don't matter.
    EXPECT_EQ(HtmlStyleWidthOf(L"border-width: 3px; min-width:9px").value, 0);
    EXPECT_EQ(HtmlStyleWidthOf(L"color:red;WIDTH : 40%").value, 40);
    EXPECT_TRUE(HtmlStyleWidthOf(L"color:red;WIDTH : 40%").percent);

    CHtmlDocument doc;
    // No cell is closed here, so each new td has to end the one before it.
    doc.Parse(L"<table width=80% style='color:red'><tr><td rowspan=3 width=10 style='width: 2in' valign=top>a"
              L"<td rowspan=0 colspan=0 valign=bottom>b<td rowspan=5000 width=7>c</table>");
    ASSERT_GE(doc.blocks.size(), 1u);
    ASSERT_TRUE(doc.blocks[0].isTable);
    const HtmlTable& table = doc.blocks[0].table;
    EXPECT_EQ(table.width.value, 80);
    EXPECT_TRUE(table.width.percent);
    ASSERT_EQ(table.rows.size(), 1u);
    const auto& cells = table.rows[0].cells;
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].rowSpan, 3);
    EXPECT_EQ(cells[0].width.value, 192);  // the style wins
    EXPECT_EQ(cells[0].valign, HtmlVAlign::Top);
    EXPECT_EQ(cells[1].rowSpan, 1);
    EXPECT_EQ(cells[1].span, 1);
    EXPECT_EQ(cells[1].valign, HtmlVAlign::Bottom);
    EXPECT_EQ(cells[2].rowSpan, 1000);
    EXPECT_EQ(cells[2].width.value, 7);
    EXPECT_EQ(cells[2].valign, HtmlVAlign::Middle);
}

}  // namespace

namespace {

// A collapsed space keeps the look of where it stood, not of the text after it.
TEST(HtmlDocumentTest, SpacesKeepTheLookOfWhereTheyStood)
{
    // Runs are listed as text and exact style bits, 0 being plain. In the first case the space
    // after the underlined b is plain, because it stood outside both tags, and it gets a run of
    // its own.
    struct Case {
        const wchar_t* html;
        std::vector<std::pair<std::wstring, unsigned>> runs;
    } cases[] = {
        {L"<p>a <u>b</u> <s>c</s></p>", {{L"a ", 0}, {L"b", kHtmlUnderline}, {L" ", 0}, {L"c", kHtmlStrike}}},
        {L"<p><u>a </u>b</p>", {{L"a ", kHtmlUnderline}, {L"b", 0}}},
        {L"<p><u>a</u><u> b</u></p>", {{L"a", kHtmlUnderline}, {L" b", kHtmlUnderline}}},
        {L"<p>a<b> </b>c</p>", {{L"a", 0}, {L" ", kHtmlBold}, {L"c", 0}}},
        {L"<p>a\r\n  b</p>", {{L"a b", 0}}},
    };
    for (const Case& c : cases) {
        CHtmlDocument doc;
        doc.Parse(c.html);
        ASSERT_FALSE(doc.blocks.empty()) << c.html;
        const auto& runs = doc.blocks[0].paragraph.runs;
        // Equal counts are asserted first because the loop indexes both lists with the same k.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.html;
        for (size_t k = 0; k < runs.size(); ++k) {
            EXPECT_EQ(runs[k].text, c.runs[k].first) << c.html << " " << k;
            EXPECT_EQ(runs[k].style, c.runs[k].second) << c.html << " " << k;
        }
    }
}

}  // namespace
