// Printing a page view through the print loop into an enhanced metafile as the printer: the
// job's calls, the header's title, the footer's texts and where the header, body and footer
// lie on the sheet; and the print preview window opened twice.
#include <gtest/gtest.h>
#include <algorithm>
#include <windows.h>
#include <memory>
#include <regex>
#include <string>
#include <vector>
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PrintInfo.h"
#include "platform/classlib/PrintSpooler.h"
#include "shared/skin/PrintOptions.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

// Nine characters long, which is the count passed to TextOutA; the two must change together.
constexpr char kBodyMark[] = "BODY-MARK";

// Stands in for a real page: its body is one known text plus a counter, so a test can tell
// whether, how often and where the body was printed.
class CPrintedView : public CZqBaseView {
public:
    void DrawBackground(CDC* pDC) override
    {
        ++bodies;
        ::TextOutA(pDC->GetSafeHdc(), 10, 10, kBodyMark, 9);
    }
    int bodies = 0;  // times the body was drawn
};

// Kept outside the spooler because ReplacePrintSpooler takes ownership of that object, while the
// tests still need to read and change this record.
struct SpoolerCalls {
    std::vector<std::string> calls;
    std::string output;
    int restarts = 0;  // times the spooler still restarts the job
};

// Replaces the real spooler and notes the job's steps in order. It holds only a pointer to the
// record, so the record must outlive it.
class RecordingSpooler : public PrintSpooler {
public:
    explicit RecordingSpooler(SpoolerCalls* calls, bool failStart) : calls(calls), failStart(failStart) {}
    int StartDoc(HDC, const DOCINFOA* info) override
    {
        calls->calls.push_back("StartDoc");
        calls->output = info->lpszOutput != nullptr ? info->lpszOutput : "";
        // A positive result is the job's id, which IsJobRestarted expects back as 1; -1 is a
        // failed start.
        return failStart ? -1 : 1;
    }
    int StartPage(HDC) override { return Record("StartPage"); }
    int EndPage(HDC) override { return Record("EndPage"); }
    int EndDoc(HDC) override { return Record("EndDoc"); }
    int AbortDoc(HDC) override { return Record("AbortDoc"); }
    // Left out of the record, so the expected lists hold only job steps, messages and restarts.
    int SetAbortProc(HDC, ABORTPROC) override { return 1; }
    // Error texts join the same list as the calls, which lets a test check when the message came
    // as well as its wording.
    void ShowError(LPCSTR text) override { calls->calls.push_back(text); }
    bool IsJobRestarted(LPCSTR, int jobId) override
    {
        if (jobId != 1 || calls->restarts == 0)
            return false;
        // Each yes uses up one restart: with restarts at 1 the first question gets true and the
        // next gets false. Only the yes answers are recorded.
        --calls->restarts;
        calls->calls.push_back("restarted");
        return true;
    }
    bool ChooseOutputFile(HWND, char* path, int size) override
    {
        // Answers without a dialog, so a print to a file can run unattended; lstrcpynA keeps the
        // copy and its terminator within size.
        lstrcpynA(path, "C:\\page.prn", size);
        return true;
    }

private:
    int Record(const char* name)
    {
        calls->calls.push_back(name);
        return 1;
    }
    SpoolerCalls* calls;
    bool failStart;
};

// What the metafile holds: the texts with their sheet positions and the lines' starts.
struct Sheet {
    struct Text {
        std::string text;
        int y;  // sheet units: logical y less the window origin
    };
    std::vector<Text> texts;
    std::vector<int> lineStarts;  // sheet y of each MoveTo
    // Returns the first text that matches completely, or nullptr. The pointer leads into texts, so
    // it is valid only while the sheet exists and texts is unchanged.
    const Text* Find(const std::string& text) const
    {
        for (const Text& t : texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
};

// EnumEnhMetaFile calls this once per record, in drawing order. The data parameter carries the
// sheet being filled and the window origin last seen; scaling and viewport records are not
// followed.
int CALLBACK CollectRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    auto* sheet = reinterpret_cast<std::pair<Sheet*, POINT*>*>(data);
    POINT& origin = *sheet->second;
    switch (record->iType) {
    case EMR_SETWINDOWORGEX: {
        const auto* r = reinterpret_cast<const EMRSETWINDOWORGEX*>(record);
        // Applies to the records that follow. With an origin of y -40, for example, a line
        // starting at logical y 10 is stored as 10 - (-40) = 50.
        origin = POINT{r->ptlOrigin.x, r->ptlOrigin.y};
        break;
    }
    case EMR_MOVETOEX: {
        const auto* r = reinterpret_cast<const EMRMOVETOEX*>(record);
        sheet->first->lineStarts.push_back(r->ptl.y - origin.y);
        break;
    }
    case EMR_EXTTEXTOUTW: {
        const auto* r = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // The offset of the string counts bytes from the start of the record, hence the cast to
        // BYTE before adding.
        const auto* wide = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(r) + r->emrtext.offString);
        // The conversion is given an explicit length and writes no terminator; the zeroed buffer
        // and the byte held back from its size provide one.
        char text[512] = {};
        ::WideCharToMultiByte(936, 0, wide, static_cast<int>(r->emrtext.nChars), text, sizeof(text) - 1, nullptr, nullptr);
        sheet->first->texts.push_back({text, r->emrtext.ptlReference.y - origin.y});
        break;
    }
    default:
        break;
    }
    // A nonzero result keeps the enumeration going; zero would drop the remaining records.
    return 1;
}

// Gives each test a framed view, default print options and a recording spooler. Options and
// spooler are shared beyond the fixture, so they are set back afterwards.
class ViewPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "上证领先页面", WS_OVERLAPPEDWINDOW, RECT{0, 0, 420, 320}));
        view = new CPrintedView;
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame, AFX_IDW_PANE_FIRST));
        *GetPrintOptions() = PrintOptions{};
        previous = ReplacePrintSpooler(std::make_unique<RecordingSpooler>(&calls, false));
    }
    void TearDown() override
    {
        // The recording spooler must be replaced before the fixture is destroyed, since it points
        // at the member calls.
        ReplacePrintSpooler(std::move(previous));
        *GetPrintOptions() = PrintOptions{};
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }
    // Prints the view to a file through the loop and reads the sheet back.
    Sheet Print(BOOL* result = nullptr)
    {
        CPrintInfo info;
        info.m_pd.hDC = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        // Makes the loop ask the spooler for an output file, whose path then arrives in StartDoc.
        info.m_pd.Flags |= PD_PRINTTOFILE;
        const BOOL ok = view->PrintPages(&info);
        if (result != nullptr)
            *result = ok;
        // The metrics are read after printing, when they have been worked out for this DC; tests
        // compare positions with them instead of fixed pixel numbers.
        pageHeight = view->m_printMetrics[CZqBaseView::kPrintPageHeight];
        charHeight = view->m_printMetrics[CZqBaseView::kPrintCharHeight];
        HENHMETAFILE metafile = ::CloseEnhMetaFile(info.m_pd.hDC);
        // Closing the metafile ended its DC, so the stale handle is cleared before info goes out
        // of scope.
        info.m_pd.hDC = nullptr;
        Sheet sheet;
        POINT origin{0, 0};
        std::pair<Sheet*, POINT*> data{&sheet, &origin};
        ::EnumEnhMetaFile(nullptr, metafile, CollectRecord, &data, nullptr);
        ::DeleteEnhMetaFile(metafile);
        return sheet;
    }

    CFrameWnd* frame = nullptr;
    CPrintedView* view = nullptr;
    SpoolerCalls calls;
    std::unique_ptr<PrintSpooler> previous;
    int pageHeight = 0;
    int charHeight = 0;
};

}  // namespace

TEST_F(ViewPrintTest, OneSheetToAFileWithTheFramesCaptionPageNumberAndTime)
{
    BOOL ok = FALSE;
    const Sheet sheet = Print(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"StartDoc", "StartPage", "EndPage", "EndDoc"}));
    EXPECT_EQ(calls.output, "C:\\page.prn");

    const Sheet::Text* title = sheet.Find("上证领先页面");
    ASSERT_NE(title, nullptr);
    const Sheet::Text* page = sheet.Find("第 1 页,共 1 页");
    ASSERT_NE(page, nullptr);
    const Sheet::Text* body = sheet.Find(kBodyMark);
    ASSERT_NE(body, nullptr);
    // The time of printing changes from run to run, so only its form is checked, and regex_match
    // requires the whole text to fit it.
    const std::regex stamp(R"(\d{4}/\d{2}/\d{2}-\d{2}:\d{2}:\d{2})");
    bool stamped = false;
    for (const Sheet::Text& t : sheet.texts)
        stamped = stamped || std::regex_match(t.text, stamp);
    EXPECT_TRUE(stamped);

    // The header line closes the header band, the footer line opens the footer band at the
    // foot of the sheet; the body lies between them.
    ASSERT_EQ(sheet.lineStarts.size(), 2u);
    const int headerLine = sheet.lineStarts[0];
    const int footerLine = sheet.lineStarts[1];
    // Both bands are two character heights deep. With a character height of 16 and a page height
    // of 1000, the lines lie at 32 and 968.
    EXPECT_EQ(headerLine, 2 * charHeight);
    EXPECT_EQ(footerLine, pageHeight - 2 * charHeight);
    EXPECT_LT(title->y, headerLine);
    // The body mark is drawn at logical y 10; its place on the sheet follows from the window
    // origin in force at that moment.
    EXPECT_GT(body->y, headerLine);
    EXPECT_LT(body->y, footerLine);
    EXPECT_GE(page->y, footerLine);
    EXPECT_LE(page->y, pageHeight);
}

TEST_F(ViewPrintTest, ATypedTitleReplacesTheCaptionAndTheTopMarginMovesTheHeader)
{
    GetPrintOptions()->title = "我的打印标题";
    GetPrintOptions()->topMargin = 40;
    const Sheet sheet = Print();
    EXPECT_EQ(sheet.Find("上证领先页面"), nullptr);
    ASSERT_NE(sheet.Find("我的打印标题"), nullptr);
    ASSERT_FALSE(sheet.lineStarts.empty());
    // The margin is added above the header band: a character height of 16 gives 40 + 32 = 72.
    EXPECT_EQ(sheet.lineStarts[0], 40 + 2 * charHeight);
}

TEST_F(ViewPrintTest, AJobThatCannotStartPrintsNoPage)
{
    // The returned spooler is the fixture's recording one and may be dropped; previous still holds
    // the one that TearDown puts back.
    ReplacePrintSpooler(std::make_unique<RecordingSpooler>(&calls, true));
    CPrintInfo info;
    info.m_pd.hDC = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(view->PrintPages(&info));
    // The exact list also shows that neither EndDoc nor AbortDoc follows a failed start.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"StartDoc", "无法启动打印作业。"}));
    ::DeleteEnhMetaFile(::CloseEnhMetaFile(info.m_pd.hDC));
    info.m_pd.hDC = nullptr;
}

TEST_F(ViewPrintTest, ARestartedJobSendsItsPageAgainAFewTimesAtMost)
{
    calls.restarts = 1;
    BOOL ok = FALSE;
    Print(&ok);
    EXPECT_TRUE(ok);
    // The restart question comes after EndPage, and the page is repeated within the same job,
    // without a second StartDoc.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"StartDoc", "StartPage", "EndPage", "restarted", "StartPage",
                                                     "EndPage", "EndDoc"}));
    // A spooler that keeps restarting does not hold the program in the loop.
    calls.calls.clear();
    calls.restarts = 100;
    Print(&ok);
    // One first sending and three repeats, although the spooler would report 100 restarts; the job
    // is still closed with EndDoc.
    EXPECT_EQ(std::count(calls.calls.begin(), calls.calls.end(), "StartPage"), 4);
    EXPECT_EQ(calls.calls.back(), "EndDoc");
}

TEST_F(ViewPrintTest, PreparingRaisesTheLastPageAndDescribesThePreviewsPages)
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    // The range is reversed on purpose: with 3 as first page and 1 as last, the last page must
    // rise to 3.
    info.SetMinPage(3);
    info.SetMaxPage(1);
    ASSERT_TRUE(view->OnPreparePrinting(&info));
    EXPECT_EQ(info.GetMaxPage(), 3u);
    EXPECT_EQ(info.m_strPageDesc, CString("第 %u 页 \n第 %u 页-第 %u 页 \n"));
}

TEST_F(ViewPrintTest, OpeningThePreviewTwiceBringsTheFirstWindowBack)
{
    ASSERT_TRUE(view->ShowPrintPreview());
    CWnd* first = view->m_pPrintWnd;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(static_cast<CFrameWnd*>(first)->m_nIDHelp, 426u) << "loaded as a frame from its resource";
    // Kept as a handle so that the window can be minimised, closed and compared without going
    // through the object again.
    const HWND firstWindow = first->GetSafeHwnd();
    ::ShowWindow(firstWindow, SW_MINIMIZE);
    ASSERT_TRUE(view->ShowPrintPreview());
    EXPECT_EQ(view->m_pPrintWnd, first);
    EXPECT_FALSE(::IsIconic(firstWindow));
    ::DestroyWindow(firstWindow);
    EXPECT_EQ(view->m_nPreviewOpen, 0);
    // A closed preview is made anew.
    ASSERT_TRUE(view->ShowPrintPreview());
    EXPECT_NE(view->m_pPrintWnd->GetSafeHwnd(), firstWindow);
    ::DestroyWindow(view->m_pPrintWnd->GetSafeHwnd());
}

// An old-style metafile reports no device width: the view prints no page rather than one of
// height -1.
TEST_F(ViewPrintTest, ADeviceWithoutAWidthGetsNoPage)
{
    CDC dc;
    dc.Attach(::CreateMetaFileA(nullptr));
    ASSERT_EQ(::GetDeviceCaps(dc.GetSafeHdc(), HORZRES), 0) << "the case needs a device without a width";
    CPrintInfo info;
    info.m_rectDraw.SetRect(0, 0, 400, 300);
    // Called directly, without the print loop, so the spooler plays no part here.
    view->OnPrint(&dc, &info);
    EXPECT_EQ(view->bodies, 0);
    EXPECT_EQ(view->m_printMetrics[CZqBaseView::kPrintPageHeight], 0);
    EXPECT_EQ(info.m_rectDraw, CRect(0, 0, 400, 300)) << "the record is left as it came";
    ::DeleteMetaFile(::CloseMetaFile(dc.Detach()));
}

// "VEL PRINT ONPRINT" carries a DC and a print record: a plain send, as any process could
// make, prints nothing; the same message sent from this process prints the page.
TEST_F(ViewPrintTest, ThePrintMessagePrintsOnlyWhenSentFromThisProcess)
{
    CDC dc;
    // An enhanced metafile reports a device width, so a body count of 0 below cannot come from the
    // missing-width case.
    dc.Attach(::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr));
    CPrintInfo info;
    info.m_rectDraw.SetRect(0, 0, 400, 300);
    const UINT message = FindRegisteredMessage("VEL PRINT ONPRINT");
    // An unregistered name would give message 0, and the first check would then pass without
    // testing anything.
    ASSERT_NE(message, 0u);
    const auto wParam = reinterpret_cast<WPARAM>(&dc);
    const auto lParam = reinterpret_cast<LPARAM>(&info);
    ::SendMessageA(view->GetSafeHwnd(), message, wParam, lParam);
    EXPECT_EQ(view->bodies, 0);
    // Same window, message and parameters as the plain send; only the way of sending differs, so
    // it alone accounts for the count going from 0 to 1.
    AfxSendInProcess(view->GetSafeHwnd(), message, wParam, lParam);
    EXPECT_EQ(view->bodies, 1);
    ::DeleteEnhMetaFile(::CloseEnhMetaFile(dc.Detach()));
}
