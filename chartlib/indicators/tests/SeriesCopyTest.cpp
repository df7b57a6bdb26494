/*
 * Drives the copy commands of a series against the real Windows clipboard and reads the text back.
 * A test fills a series by hand, runs a copy, then cuts the text into lines and tab-separated
 * columns to compare it with hand-computed values. The notice that follows a copy goes into a
 * static list, so a test can check both the text and the message. The clipboard is shared by the
 * whole desktop, so tests of refused copies first put a known text there and then check that it is
 * still present.
 */
#include <gtest/gtest.h>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>
#include "chartlib/indicators/TechAnalysisKLine.h"
#include "chartlib/indicators/tests/SeriesFixture.h"

namespace {

// The notice callback captures nothing, so it needs a list that it can reach without an object.
// The list outlives each test, which is why CopyMessages clears it.
std::vector<CString>& Messages()
{
    static std::vector<CString> messages;
    return messages;
}

// Copies record their message instead of showing it.
struct CopyMessages {
    CopyMessages()
    {
        Messages().clear();
        CTechAnalysisObj::SetCopyNotice([](LPCSTR text) { Messages().push_back(text); });
    }
    // Takes the callback out again, so that copies made after the test no longer add to the list.
    ~CopyMessages() { CTechAnalysisObj::SetCopyNotice(nullptr); }
};

// Gives "(not opened)" when the clipboard can't be opened, so a failed comparison shows that
// cause. A clipboard without text gives an empty string.
std::string ClipboardText()
{
    std::string text;
    if (!::OpenClipboard(nullptr))
        return "(not opened)";
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(::GlobalLock(data))) {
            // The bytes belong to the clipboard and are valid only while it is open, so they are
            // copied before the unlock and the close.
            text = bytes;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and the
// calling test goes on.
void PutOnClipboard(const char* text)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // The clipboard requires movable memory, and CF_TEXT ends at a null character, hence the extra
    // byte.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(::GlobalLock(memory), text, std::strlen(text) + 1);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_TEXT, memory);
    ::CloseClipboard();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Adds a last line that has no line break. Text that ends in a break gives no extra empty
    // line: "a\r\nb\r\n" is two lines.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> Columns(const std::string& line)
{
    std::vector<std::string> columns;
    std::string column;
    std::istringstream in(line);
    // An empty field between two tabs counts as a column, but nothing is added after the closing
    // tab: "20200101\t0.000000\t\t0.000000\t" gives four columns.
    while (std::getline(in, column, '\t'))
        columns.push_back(column);
    return columns;
}

// A figure with a selected interval.
class SelectingFigure : public StandInFigure {
public:
    using StandInFigure::StandInFigure;
    // The expected intervals below follow from these two: the first bar is lastSelected - selected
    // + 2 and the last is lastSelected + 1, so 10 and 17 select bars 9 to 18.
    float selected = 0, lastSelected = 0;
    float GetSelectedBarCount() override { return selected; }
    float GetLastSelectedPosition() override { return lastSelected; }
};

// Bars of close 10.50 (unit 1000) and dates 20200101 + i.
std::vector<std::array<int32_t, 3>> FlatBars(int n)
{
    return std::vector<std::array<int32_t, 3>>(static_cast<size_t>(n), {10600, 10400, 10500});
}

// Lines A, B, C with values i, i / 4 and 2i; B unset on the first four bars.
void AddLines(CTechAnalysisObj& series, int n)
{
    series.m_formulaRef.name = "TRI";
    // The third line has no name of its own, so headings show the formula name TRI in its place.
    const char* names[] = {"A", "B", ""};
    for (int k = 0; k < 3; ++k) {
        auto line = std::make_unique<IndicatorLine>();
        line->name = names[k];
        line->SetElements(n, 0);
        for (int i = 0; i < n; ++i)
            if (k != 1 || i >= 4)
                line->elements[i].value = k == 0 ? i : k == 1 ? i / 4.0 : 2.0 * i;
        series.m_lines.push_back(std::move(line));
    }
    // Set directly, because SetDataCount would refill the lines with kInvalidValue and wipe the
    // values just written.
    series.m_dataCount = n;
}

}  // namespace

TEST(SeriesCopy, EveryBarOfThreeLines)
{
    CopyMessages messages;
    StandInFigure figure(std::make_unique<CTechAnalysisObj>());
    figure.SetBars(FlatBars(1000));
    AddLines(*figure.Series(), 1000);
    ASSERT_EQ(1, figure.Series()->OnCommand(kCmdCopySeriesData, nullptr));
    const auto lines = Lines(ClipboardText());
    ASSERT_EQ(1001u, lines.size());
    EXPECT_EQ(" 时  间  \tA\tB\tTRI\t", lines[0]);
    for (size_t i = 1; i < lines.size(); ++i)
        ASSERT_EQ(4u, Columns(lines[i]).size()) << lines[i];
    EXPECT_EQ("20200101\t0.000000\t\t0.000000\t", lines[1]) << "the unset value is an empty column";
    // Bar 4 is the first with a B value: 4 / 4 = 1.
    EXPECT_EQ("20200105\t4.000000\t1.000000\t8.000000\t", lines[5]);
    // Dates are plain sums, so bar 999 gets 20200101 + 999 = 20201100, which is no calendar day.
    // The copy writes the number as it stands.
    EXPECT_EQ("20201100\t999.000000\t249.750000\t1998.000000\t", lines[1000]);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(CString("数据已复制到剪贴板上！"), Messages()[0]);
}

TEST(SeriesCopy, KLineSeriesIntegersAndTheIntervalsPrices)
{
    CopyMessages messages;
    SelectingFigure figure(std::unique_ptr<CTechAnalysisObj>(CreateTechAnalysisObj("KLINE", true)));
    figure.SetBars(FlatBars(30));
    // Set after SetBars, which zeroes the amount and gives every bar the volume 1000. Distinct
    // values show that the last two columns are not swapped.
    figure.bars[3].amount = 777;
    figure.bars[3].volume = 1234;
    figure.Series()->m_dataCount = 30;
    ASSERT_EQ(1, figure.Series()->CopyAllToClipboard());
    auto lines = Lines(ClipboardText());
    ASSERT_EQ(31u, lines.size());
    EXPECT_EQ(" 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t", lines[0]);
    // The full copy writes the stored integers. The interval copy further down divides prices by
    // the unit: 10500 / 1000 = 10.50.
    EXPECT_EQ("20200104\t10500\t10600\t10400\t10500\t1234\t777\t", lines[4]);

    figure.selected = 3;
    figure.lastSelected = 2;  // bars 1 to 3
    ASSERT_EQ(1, figure.Series()->OnCommand(kCmdCopyRangeData, static_cast<TechAnalysisFigure*>(&figure)));
    lines = Lines(ClipboardText());
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(" 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t", lines[0]);
    EXPECT_EQ("20200104\t10.50\t10.60\t10.40\t10.50\t1234\t777\t", lines[3]);
}

TEST(SeriesCopy, SelectedIntervalIsCutToTheBarsAndTheView)
{
    CopyMessages messages;
    SelectingFigure figure(std::make_unique<CTechAnalysisObj>());
    figure.SetBars(FlatBars(40));
    AddLines(*figure.Series(), 40);
    figure.firstVisible = 0;
    // Has to follow SetBars, which makes all 40 bars visible.
    figure.visibleCount = 30;
    const struct {
        float selected, last;
        int result;
        int firstBar, lastBar;
    } cases[] = {
        {10, 17, 1, 9, 18},   // the named example
        {10, 3, 1, 0, 4},     // starts before bar 0: bars 0 to 4, the selected ones
        {10, 35, 1, 27, 29},  // ends past the visible end (30): cut at bar 29
        {0, 17, 0, 0, 0},     // nothing selected
        {5, 40, 0, 0, 0},     // starts past the view
    };
    for (const auto& c : cases) {
        Messages().clear();
        // A known text, so that a refused copy can be told from one that emptied the clipboard.
        PutOnClipboard("before");
        figure.selected = c.selected;
        figure.lastSelected = c.last;
        EXPECT_EQ(c.result, figure.Series()->CopyRangeToClipboard(&figure)) << c.selected << " " << c.last;
        const auto lines = Lines(ClipboardText());
        if (c.result == 0) {
            EXPECT_EQ("before", ClipboardText()) << "the clipboard is left alone";
            EXPECT_TRUE(Messages().empty());
            continue;
        }
        // Both end bars count and the heading adds one line: bars 9 to 18 give 18 - 9 + 2 = 11
        // lines.
        ASSERT_EQ(static_cast<size_t>(c.lastBar - c.firstBar + 2), lines.size()) << c.last;
        EXPECT_EQ(" 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\tA\tB\tTRI\t", lines[0]);
        EXPECT_EQ(std::to_string(20200101 + c.firstBar), Columns(lines[1])[0]);
        EXPECT_EQ(std::to_string(20200101 + c.lastBar), Columns(lines.back())[0]);
        // The date, six price and volume columns, and three lines. B is unset on bar 0 but still
        // takes its column.
        EXPECT_EQ(10u, Columns(lines[1]).size());
        ASSERT_EQ(1u, Messages().size());
        CString expected;
        // The notice names the dates left after the cut, not those of the raw selection: 20200127
        // to 20200130 for the third case.
        expected.Format("已复制%d至%d数据到剪贴板上!", 20200101 + c.firstBar, 20200101 + c.lastBar);
        EXPECT_EQ(expected, Messages()[0]);
    }
}

TEST(SeriesCopy, ClipboardHeldByAnotherWindowGivesNothingAndNoMessage)
{
    CopyMessages messages;
    StandInFigure figure(std::make_unique<CTechAnalysisObj>());
    figure.SetBars(FlatBars(10));
    AddLines(*figure.Series(), 10);
    std::mutex mutex;
    std::condition_variable changed;
    // It becomes -1 if the holder can't open the clipboard, so the main thread stops waiting in
    // that case too.
    int stage = 0;  // 1 held, 2 release
    // The clipboard is opened for a window of a second thread, which makes the series' own attempt
    // to open it fail.
    std::thread holder([&] {
        HWND window = ::CreateWindowA("STATIC", "holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        const BOOL opened = ::OpenClipboard(window);
        {
            std::lock_guard<std::mutex> lock(mutex);
            stage = opened ? 1 : -1;
        }
        changed.notify_all();
        std::unique_lock<std::mutex> lock(mutex);
        // The holder keeps the clipboard open until the main thread has tried its copy. The
        // predicate covers a release that comes before the wait starts.
        changed.wait(lock, [&] { return stage == 2; });
        if (opened)
            ::CloseClipboard();
        ::DestroyWindow(window);
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stage != 0; });
    }
    ASSERT_EQ(1, stage);
    EXPECT_EQ(0, figure.Series()->CopyAllToClipboard());
    EXPECT_TRUE(Messages().empty());
    {
        std::lock_guard<std::mutex> lock(mutex);
        stage = 2;
    }
    changed.notify_all();
    // Joined before the second copy, because only then is the clipboard surely closed again.
    holder.join();
    EXPECT_EQ(1, figure.Series()->CopyAllToClipboard()) << "once it is free again";
}

TEST(SeriesCopy, ExportTextsOfNamesAndValues)
{
    CTechAnalysisObj series;
    AddLines(series, 10);
    EXPECT_EQ(CString("TRI.A|TRI.B|TRI|"), series.GetLineNamesText("|"));
    // Three decimals here, against six in the clipboard text. B is unset on bar 2 and leaves an
    // empty field, so the positions of the others hold.
    EXPECT_EQ(CString("2.000\t\t4.000\t"), series.GetValuesText(2, "\t"));
    EXPECT_EQ(CString("5.000,1.250,10.000,"), series.GetValuesText(5, ","));
    // With 10 bars the valid indexes are 0 to 9. Bars outside them give an empty text, not empty
    // fields.
    EXPECT_TRUE(series.GetValuesText(10, "\t").IsEmpty());
    EXPECT_TRUE(series.GetValuesText(-1, "\t").IsEmpty());
    CTechAnalysisObj empty;
    EXPECT_TRUE(empty.GetValuesText(0, "\t").IsEmpty());
}

TEST(SeriesCopy, WithoutBarsNothingIsCopied)
{
    CopyMessages messages;
    // Has lines with values but no owning figure, hence no bars to take dates from. Both copies
    // then return 0 before they touch the clipboard.
    CTechAnalysisObj orphan;
    AddLines(orphan, 10);
    PutOnClipboard("kept");
    EXPECT_EQ(0, orphan.CopyAllToClipboard());
    EXPECT_EQ(0, orphan.CopyRangeToClipboard(nullptr));
    EXPECT_EQ("kept", ClipboardText());
    EXPECT_TRUE(Messages().empty());
}
