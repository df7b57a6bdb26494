// The text area of the right-hand formula pages: stored outputs by formula and index, the
// records it refuses, and what its texts draw.
#include <gtest/gtest.h>
#include <windows.h>
#include <random>
#include <string>
#include <vector>
#include "chartlib/indicators/ChartIcons.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/panes/CutRIndicatorPane.h"
#include "chartlib/panes/RightCostSources.h"
#include "chartlib/panes/RightPaneFactory.h"
#include "chartlib/settings/MainDataObject.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/DC.h"

namespace {

// Takes the place of the icon drawer through the pane's icons pointer and notes path and position
// of each picture, so a test can compare what Draw asked for without reading pixels. DrawIcon
// leaves no trace, so only pictures are counted.
class IconRecorder : public ChartIcons {
public:
    bool HasImageList() override { return true; }
    void DrawIcon(CDC*, int, int, int, int) override {}
    bool DrawPicture(CDC*, const CString& path, int x, int y, int, int) override
    {
        // The width and height arguments are dropped. Returning true tells the caller that the
        // picture was drawn.
        drawn.push_back({std::string(path.GetString()), x, y});
        return true;
    }
    struct Drawn {
        std::string path;
        int x, y;
    };
    std::vector<Drawn> drawn;
};

// A line of n bars, each valued 1 with text texts[i].
struct Line {
    // One text per bar, in bar order, so bar i of a record picks texts[i].
    explicit Line(const std::vector<const char*>& texts)
    {
        line.SetElements(static_cast<int32_t>(texts.size()), 0);
        for (size_t i = 0; i < texts.size(); ++i) {
            line.elements[i].value = 1;
            const CString text(texts[i]);
            // Must come before SetText: the call with a null source leaves the element with an
            // attachment, which the next line dereferences.
            line.elements[i].SetAttachment(nullptr, true);
            line.elements[i].attachment->SetText(&text);
        }
    }
    IndicatorLine line;
};

// Builds a record that the pane accepts; tests then spoil single fields. It keeps the caller's
// pointers, so the index variable and the line must outlive the SetOutputValue call.
RightOutputRecord Record(const int32_t* index, int bar, const IndicatorLine* line, const char* formula = "F")
{
    RightOutputRecord r;
    r.outputIndex = index;
    r.barIndex = bar;
    r.word = 1;
    r.line = line;
    r.formulaName = formula;
    return r;
}

// A missing attachment and a missing text both read as "", so a test that expects a real text
// fails on either. The index i must be below outputs.size().
std::string TextAt(const CCutRIndicatorPane& pane, size_t i)
{
    const CalcAttachment* a = pane.outputs[i]->attachment;
    return a != nullptr && a->text != nullptr ? std::string(a->text->GetString()) : std::string();
}

// The pane is of kind 2, the kind without a figure, and has no host view. Its corner at (10, 20)
// is the base of the positions expected below, and its right edge is 210.
class RightIndicatorPane : public ::testing::Test {
protected:
    // Paints into a memory bitmap, so no window is needed. The bitmap of 300 by 400 is larger than
    // the pane's rectangle, which ends at (210, 320).
    void Draw()
    {
        HDC screen = ::GetDC(NULL);
        HDC memory = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 300, 400);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        CDC dc;
        dc.Attach(memory);
        pane.Draw(&dc, CRect(0, 0, 300, 400));
        // The wrapper gives up the handle here because the DC is deleted by hand below, after the
        // old bitmap is selected back; GDI does not delete a bitmap that is still selected.
        dc.Detach();
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(NULL, screen);
    }
    PlainHost host;
    CCutRIndicatorPane pane{RECT{10, 20, 210, 320}, nullptr, 2};
    IconRecorder icons;
    void SetUp() override { pane.icons = &icons; }
};

// An output is keyed by formula name followed by index, so "F" with index 1 becomes "F1". A second
// record with the same key changes the stored output and adds none.
TEST_F(RightIndicatorPane, OutputsByFormulaAndIndexReplaceInPlace)
{
    Line a({"x0", "x1"});
    Line b({"y0", "y1"});
    const int32_t zero = 0, one = 1;
    RightOutputRecord r0 = Record(&zero, 0, &a.line), r1 = Record(&one, 1, &b.line);
    EXPECT_EQ(1, pane.SetOutputValue(1, &r0));
    EXPECT_EQ(1, pane.SetOutputValue(1, &r1));
    ASSERT_EQ(2u, pane.outputs.size());
    EXPECT_EQ(1u, pane.outputMap.count("F0"));
    EXPECT_EQ(1u, pane.outputMap.count("F1"));
    // The raw pointer is kept to show that the later record reuses the same CalcValue object and
    // does not put a new one in its place.
    CalcValue* second = pane.outputs[1].get();
    // Same key as r1 but bar 0 instead of bar 1, so the stored text must change from "y1" to "y0".
    RightOutputRecord again = Record(&one, 0, &b.line);
    EXPECT_EQ(1, pane.SetOutputValue(1, &again));
    ASSERT_EQ(2u, pane.outputs.size());
    EXPECT_EQ(second, pane.outputs[1].get()) << "replaced in place, first-arrival order kept";
    EXPECT_EQ("x0", TextAt(pane, 0));
    EXPECT_EQ("y0", TextAt(pane, 1));
    EXPECT_NE(b.line.elements[0].attachment, pane.outputs[1]->attachment) << "a copy of the text object";
}

// Each of the first eight records differs from an accepted one in a single field, so a result of 0
// can be traced to that field.
TEST_F(RightIndicatorPane, IncompleteRecordsAndBarsOutsideTheLineAreRefused)
{
    Line a({"x0", "x1"});
    IndicatorLine empty;
    const int32_t zero = 0, negative = -1;
    // Nine copies of a good record; the last one stays good and is refused below only because of
    // the message number.
    std::vector<RightOutputRecord> bad(9, Record(&zero, 0, &a.line));
    bad[0].outputIndex = nullptr;
    bad[1].word = 0;
    bad[2].line = nullptr;
    bad[3].formulaName = nullptr;
    bad[4].outputIndex = &negative;
    // A line without elements has no bar 0, so even the lowest bar number lies outside it.
    bad[5].line = &empty;
    // The line has bars 0 and 1: 2 is the first number past the end, and the next record tries the
    // one below the start.
    bad[6].barIndex = 2;
    bad[7].barIndex = -1;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(0, pane.SetOutputValue(1, &bad[i])) << i;
    EXPECT_EQ(0, pane.SetOutputValue(2, &bad[8])) << "only message 1";
    EXPECT_EQ(0, pane.SetOutputValue(1, nullptr));
    EXPECT_TRUE(pane.outputs.empty());
    EXPECT_TRUE(pane.outputMap.empty());
}

// With four parts between the bars, the first and last join to the icon name and the middle two
// give the offsets: "a|10|5|b" is icon "ab" at 10, 5. The first comma in an offset part starts the
// note, so "5,n,m" is offset 5 with note "n,m". Three parts, as in "a|b|c", are no such form and
// stay one name.
TEST(RightIconTextParse, PartsOffsetsAndNote)
{
    struct Case {
        const char* text;
        const char* icon;
        int dx, dy;
        const char* note;
    } cases[] = {
        {"icon", "icon", 0, 0, ""},
        {"a|10|5|b", "ab", 10, 5, ""},
        {"a|10,note|5|b", "ab", 10, 5, "note"},
        {"a|5,n,m|0|.png", "a.png", 5, 0, "n,m"},
        {"a|b|c", "a|b|c", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const RightIconText t = CCutRIndicatorPane::ParseIconText(c.text);
        EXPECT_STREQ(c.icon, t.icon) << c.text;
        EXPECT_EQ(c.dx, t.dx) << c.text;
        EXPECT_EQ(c.dy, t.dy) << c.text;
        EXPECT_STREQ(c.note, t.note) << c.text;
    }
}

// Five outputs are stored but three are drawn. Positions count from the pane's corner (10, 20),
// with one row per output.
TEST_F(RightIndicatorPane, DrawsIconsAtTheirOffsetsAfterTheNote)
{
    Line a({"icon.png", "a|10|5|.png", "a|10,note|5|.png", "..\\x.png", "c:x.png"});
    a.line.elements[4].value = 0;  // valued 0: not drawn even with a text
    std::vector<int32_t> indexes{0, 1, 2, 3, 4};
    for (int i = 0; i < 5; ++i) {
        RightOutputRecord r = Record(&indexes[i], i, &a.line);
        // The output valued 0 and the refused names are still stored with result 1; they drop out
        // only when drawing.
        ASSERT_EQ(1, pane.SetOutputValue(1, &r));
    }
    Draw();
    ASSERT_EQ(3u, icons.drawn.size()) << "the names with a parent part or a drive draw nothing";
    const CString folder = GetChartProgramFolder();
    // The expected path comes from the same resolver and program folder, so the test does not
    // depend on where the program is installed.
    EXPECT_EQ(std::string(ResolveFormulaPicture(folder, "icon.png", true).GetString()), icons.drawn[0].path);
    EXPECT_EQ(10, icons.drawn[0].x);
    EXPECT_EQ(20, icons.drawn[0].y);
    // Pane left 10 plus the text's own offset 10.
    EXPECT_EQ(20, icons.drawn[1].x);
    // The second row starts one icon height and one gap below 20, and the text's 5 is added to
    // that.
    EXPECT_EQ(20 + kRightIconHeight + kRightIconNoteGap + 5, icons.drawn[1].y);
    // 20 is where the icon would stand without a note. The note's width depends on the font, so
    // only the direction is checked.
    EXPECT_GT(icons.drawn[2].x, 20) << "the icon sits after the note's width";
    EXPECT_EQ(20 + 2 * (kRightIconHeight + kRightIconNoteGap) + 5, icons.drawn[2].y);
}

// 10 + 99999 is cut to the right edge 210, and 20 - 500 is raised to the top edge 20. The picture
// is still drawn, at the edge.
TEST_F(RightIndicatorPane, OffsetsStayInsideThePane)
{
    Line a({"a|99999|-500|.png"});
    const int32_t zero = 0;
    RightOutputRecord r = Record(&zero, 0, &a.line);
    pane.SetOutputValue(1, &r);
    Draw();
    ASSERT_EQ(1u, icons.drawn.size());
    EXPECT_EQ(210, icons.drawn[0].x);
    EXPECT_EQ(20, icons.drawn[0].y);
}

TEST_F(RightIndicatorPane, RandomTextsAndRecordsStayInBounds)
{
    // The fixed seed makes each run try the same texts, so a failure can be repeated.
    std::mt19937 random(97);
    // Mostly separators, path characters and digits, so that many random texts come near the
    // four-part form or a refused path.
    const char alphabet[] = "ab|,.\\:/0123456789-";
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int n = random() % 24; n > 0; --n)
            text += alphabet[random() % (sizeof(alphabet) - 1)];
        Line a({text.c_str(), "x"});
        // Gives -1 to 2, and the bar below runs from -1 to 3; the line has two bars, so only bars
        // 0 and 1 count as valid.
        const int32_t index = static_cast<int32_t>(random() % 4) - 1;
        RightOutputRecord r = Record(&index, static_cast<int>(random() % 5) - 1, &a.line);
        const bool valid = index >= 0 && r.barIndex >= 0 && r.barIndex < 2;
        // A valid record may add an output or replace one, so the count is compared only for
        // refused records.
        const size_t before = pane.outputs.size();
        EXPECT_EQ(valid ? 1 : 0, pane.SetOutputValue(1, &r));
        if (!valid)
            EXPECT_EQ(before, pane.outputs.size());
        const RightIconText t = CCutRIndicatorPane::ParseIconText(text.c_str());
        EXPECT_LE(t.icon.GetLength(), static_cast<int>(text.size()));
    }
    // All records share the formula "F" and use indexes 0 to 2, so at most three outputs remain
    // here, each with its latest text.
    Draw();
    for (const auto& d : icons.drawn) {
        EXPECT_GE(d.x, 10);
        EXPECT_GE(d.y, 20);
        EXPECT_EQ(std::string::npos, d.path.find(".."));
    }
}

// Kinds 0 and 1 have a figure that the data object can find by number; kind 2 and the unknown kind
// 7 have none.
TEST(RightIndicatorKinds, FiguresByKindAndTheirPlaces)
{
    PlainHost host;
    MainDataObject data;
    host.SetDataObject(&data);
    const RECT area{0, 30, 180, 330};
    {
        // The inner scope ends this pane's life before the check after it, which expects the data
        // object to have let go of the figure.
        std::unique_ptr<CZqDrawObj> made(MakeCostPane(0, 40008, &host));
        auto* cost = dynamic_cast<CCutRIndicatorPane*>(made.get());
        ASSERT_NE(nullptr, cost);
        EXPECT_STREQ("[个股-右小图成]", cost->GetName());
        ASSERT_NE(nullptr, cost->Figure());
        // The figure may have no painter; the flags are then left unchecked.
        if (cost->Figure()->GetPainter() != nullptr)
            EXPECT_EQ(kRightCostPainterFlags, cost->Figure()->GetPainter()->GetFlags());
        cost->SetBounds(&area, &host);
        EXPECT_EQ(CRect(area), CRect(cost->Figure()->bounds));
        EXPECT_EQ(static_cast<CZqBase*>(cost->Figure()), cost->RegisterFigure(true));
        EXPECT_EQ(static_cast<CZqBase*>(cost), cost->RegisterFigure(false));
        EXPECT_EQ(&cost->Figure()->dataSet, GetRightCostSource(&data, 0));
        EXPECT_EQ(&cost->Figure()->dataSet, cost->LookupItem(40008, 0));
        cost->Refresh(&host);
    }
    EXPECT_EQ(nullptr, GetRightCostSource(&data, 0)) << "destruction takes the figure out of the data object";

    CCutRIndicatorPane formula(RECT{}, &host, 1);
    ASSERT_NE(nullptr, formula.Figure());
    EXPECT_EQ(kRightFormulaFigureStyle, formula.Figure()->style);
    formula.SetBounds(&area, &host);
    // The figure takes two thirds of the height: 300 / 3 * 2 is 200, so it runs from 30 to 230.
    EXPECT_EQ(CRect(0, 30, 180, 30 + 300 / 3 * 2), CRect(formula.Figure()->bounds));
    formula.RegisterFigure(false);
    EXPECT_EQ(&formula.Figure()->dataSet, GetRightCostSource(&data, 1));

    CCutRIndicatorPane text(RECT{}, &host, 2);
    EXPECT_EQ(nullptr, text.Figure());
    EXPECT_EQ(nullptr, text.RegisterFigure(true));
    EXPECT_EQ(nullptr, text.LookupItem(40046, 0));
    CCutRIndicatorPane odd(RECT{}, &host, 7);
    EXPECT_EQ(nullptr, odd.Figure());
    // The data object is declared after the host and so is destroyed first; the host must drop its
    // pointer before that.
    host.SetDataObject(nullptr);
}

}  // namespace
