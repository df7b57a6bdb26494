/*
 * Checks how a calculated value becomes display text: a text attached to the element wins, then
 * the line's own format is applied, and without a usable format three decimals are shown. Invalid
 * values give an empty text, and joining a line collects the attached texts alone. The lines and
 * elements only borrow pointers to strings and attachments on the stack, so the tests clear those
 * pointers before the owners go away.
 */
#include <gtest/gtest.h>
#include <string>
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/IndicatorLine.h"
#include "tickdesk/pageviews/FormulaOutputText.h"

namespace {

// A line with a format text of its own (the engine's text objects are not needed here).
struct FormattedLine {
    // The line points at this member, so a copied FormattedLine would still point into the
    // original.
    CString format;
    IndicatorLine line;
    explicit FormattedLine(const char* text) : format(text != nullptr ? text : "")
    {
        // A null text leaves the line without any format, which is a different case from a format
        // that is empty.
        line.text = text != nullptr ? &format : nullptr;
    }
    ~FormattedLine() { line.text = nullptr; }
};

}  // namespace

TEST(FormulaOutputTextTest, ValuesThroughTheLinesFormat)
{
    const std::string wide = "%" + std::string(300, '9') + "d";
    // One value feeds one conversion: "%d%d" gives "12" and then the second "%d" as plain text.
    // Integer conversions cut toward zero, so -7.9 gives -7, and 1e300 stops at the largest 64-bit
    // integer. Conversions that don't suit a number, such as "%s", "%n" and "%*d", stay as
    // written.
    struct Case {
        double value;
        const char* format;
        std::string text;
    } const cases[] = {
        {12.5, "%d", "12"},
        {12.5, nullptr, "12.500"},
        {12.5, "no percent", "12.500"},
        {kInvalidValue, "%d", ""},
        {kInvalidValue, nullptr, ""},
        {12.5, "%.2f%%", "12.50%"},
        {12.5, "%5.1f万", " 12.5万"},
        {-7.9, "%i天", "-7天"},
        {12.5, "%s", "%s"},
        {12.5, "%n", "%n"},
        {12.5, "%*d", "%*d"},
        {12.5, "%d%d", "12%d"},
        {12.5, "%s%.1f", "%s12.5"},
        {1e300, "%d", "9223372036854775807"},
        {12.5, "%", "%"},
        {12.5, "%.", "%."},
    };
    for (const Case& c : cases) {
        FormattedLine line(c.format);
        CalcValue element(c.value);
        EXPECT_EQ(std::string(FormatOutputValue(element, line.line)), c.text) << (c.format ? c.format : "(none)");
    }
    FormattedLine line(wide.c_str());
    CalcValue element(12.5);
    const CString text = FormatOutputValue(element, line.line);
    EXPECT_LE(text.GetLength(), 64) << "a huge width is cut";
    // The padding is what gets cut; the digits at the right end survive.
    EXPECT_EQ(text.Right(2), "12");
}

TEST(FormulaOutputTextTest, ElementTextsComeFirstAndJoin)
{
    CString first("上涨"), third("!");
    CalcAttachment a, c;
    a.text = &first;
    c.text = &third;
    CalcValue elements[3] = {CalcValue(1.0), CalcValue(2.0), CalcValue(3.0)};
    elements[0].attachment = &a;
    elements[2].attachment = &c;
    FormattedLine line("%d");
    line.line.elements = elements;
    line.line.count = 3;
    EXPECT_EQ(std::string(FormatOutputValue(elements[0], line.line)), "上涨");
    EXPECT_EQ(std::string(FormatOutputValue(elements[1], line.line)), "2");
    // The middle element has no text of its own and adds nothing here, although formatted alone it
    // gives "2".
    EXPECT_EQ(std::string(JoinOutputTexts(line.line)), "上涨!");
    line.line.elements = nullptr;
    line.line.count = 0;
    EXPECT_EQ(std::string(JoinOutputTexts(line.line)), "");
    for (CalcValue& e : elements)
        e.attachment = nullptr;
    a.text = c.text = nullptr;
}
