// The print window and its preview as real windows: the bar's margin and title edits, the
// pages drawn through the previewed view's printing path, and closing with Escape.
#include <gtest/gtest.h>
#include <string>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/PreviewView.h"
#include "platform/classlib/ResourceHandle.h"
#include "platform/classlib/View.h"
#include "shared/skin/PrintOptions.h"
#include "shared/skin/VelNewsPreView.h"
#include "shared/skin/VelPrintWnd.h"
#include "../../../platform/classlib/tests/PumpUntil.h"

namespace {

// A view of three pages, each printed in a colour of its own.
class PagesView : public CView {
public:
    // Page 1 gives RGB(40, 200, 215) and page 3 gives RGB(120, 200, 135), so one pixel tells which
    // page was drawn. Pages up to 6 keep every part within 0 to 255.
    static COLORREF PageColour(UINT page) { return RGB(40 * page, 200, 255 - 40 * page); }

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // The three pages set here are the limit at which the page turning test expects the
        // preview to stop.
        pInfo->SetMaxPage(3);
        preview = pInfo->m_bPreview;
        return TRUE;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        // Noted for the test that draws into a memory bitmap: the DC handed to the view must still
        // report that it is printing.
        printing = pDC->IsPrinting();
        pDC->FillSolidRect(&pInfo->m_rectDraw, PageColour(pInfo->m_nCurPage));
        ++printed;
    }
    // Draws nothing, so a page colour found in a bitmap can only have come from OnPrint.
    void OnDraw(CDC*) override {}
    afx_msg LRESULT OnPrintDone(WPARAM wParam, LPARAM lParam)
    {
        // A registered message has the same number in every process, so the notice counts only if
        // the check accepts this window, message and parameters.
        if (AfxCameFromThisProcess(m_hWnd, AfxRegisterWindowMessage("VEL PRINT ONPRINT"), wParam, lParam))
            ++done;
        return 0;
    }

    int printed = 0;
    int done = 0;
    BOOL preview = FALSE;
    BOOL printing = FALSE;

    DECLARE_MESSAGE_MAP()
};

// The map and OnPrintDone look the message up by the same text, so the two strings must stay
// equal.
BEGIN_MESSAGE_MAP(PagesView, CView)
    ON_REGISTERED_MESSAGE_NAME("VEL PRINT ONPRINT", OnPrintDone)
END_MESSAGE_MAP()

class PrintWindowTest : public ::testing::Test {
protected:
    // The print options are reached through a global function and outlive a test, so they are set
    // back to their defaults here; otherwise margins would carry over into the next test.
    void SetUp() override
    {
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, "host", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}));
        view = new PagesView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, host,
                                 AFX_IDW_PANE_FIRST, nullptr));
        *GetPrintOptions() = PrintOptions{};
    }
    void TearDown() override
    {
        // Most tests close the print window themselves, hence the check. It goes before the host,
        // while the window it was opened from still exists.
        if (frameHandle != nullptr && ::IsWindow(frameHandle))
            ::DestroyWindow(frameHandle);
        if (::IsWindow(host->GetSafeHwnd()))
            host->DestroyWindow();
    }
    CVelNewsPreView* Open(BOOL editable)
    {
        // The preview gets the address of openFlag, which reads 1 while the window is open and 0
        // after it closes. The flag therefore has to outlive the window.
        CVelNewsPreView* preview = OpenPrintPreview(view, host, &openFlag, editable, "preview");
        // A handle is kept instead of a pointer, because tests ask whether the window still exists
        // after its object may be gone.
        if (preview != nullptr)
            frameHandle = preview->GetParentFrame()->GetSafeHwnd();
        return preview;
    }
    static std::string EditText(HWND bar, int id)
    {
        char text[64] = {};
        ::GetDlgItemTextA(bar, id, text, sizeof text);
        return text;
    }

    CFrameWnd* host = nullptr;
    PagesView* view = nullptr;
    int openFlag = 0;
    HWND frameHandle = nullptr;
};

TEST_F(PrintWindowTest, EscapeClosesPreviewAndWindowAndTellsTheViewOnce)
{
    CVelNewsPreView* preview = Open(TRUE);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(openFlag, 1);
    EXPECT_TRUE(view->preview);
    // Taken before Escape, since the preview pointer must not be used once the window has closed.
    const HWND previewHandle = preview->GetSafeHwnd();
    preview->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // The close is finished by queued messages, so the test pumps until the window is gone and
    // only then reads the counters.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameHandle); }));
    EXPECT_FALSE(::IsWindow(previewHandle));
    EXPECT_EQ(view->done, 1);
    EXPECT_EQ(openFlag, 0);
}

TEST_F(PrintWindowTest, EscapeOnThePrintWindowPostsItsClose)
{
    ASSERT_NE(Open(TRUE), nullptr);
    ::SendMessageA(frameHandle, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(::IsWindow(frameHandle));  // posted, not closed at once
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(frameHandle); }));
    EXPECT_EQ(view->done, 1);
    EXPECT_EQ(openFlag, 0);
}

TEST_F(PrintWindowTest, AViewGoneFirstIsNotToldAndTheFlagStillClears)
{
    ASSERT_NE(Open(TRUE), nullptr);
    PagesView* gone = view;
    const int before = gone->done;
    EXPECT_EQ(before, 0);
    // The view goes while the print window is still open, so the close below has to clear the flag
    // without reaching a deleted object.
    gone->DestroyWindow();  // the view deletes itself
    view = nullptr;
    ::DestroyWindow(frameHandle);
    EXPECT_FALSE(::IsWindow(frameHandle));
    EXPECT_EQ(openFlag, 0);
}

TEST_F(PrintWindowTest, TheBarShowsTheMarginsAndLocksThemForInformationViews)
{
    GetPrintOptions()->leftMargin = 12;
    GetPrintOptions()->topMargin = 34;
    GetPrintOptions()->title = "old";
    // Both rounds share the margins set above, and each opens and destroys a print window of its
    // own.
    for (BOOL editable : {FALSE, TRUE}) {
        SCOPED_TRACE(editable);
        CVelNewsPreView* preview = Open(editable);
        ASSERT_NE(preview, nullptr);
        const HWND bar = preview->GetBarWindow();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(GetPrintOptions()->title, CString());  // emptied for each preview
        EXPECT_EQ(EditText(bar, kPreviewLeftEdit), "12");
        EXPECT_EQ(EditText(bar, kPreviewTopEdit), "34");
        // Both sides are reduced to true or false, because a BOOL may carry a nonzero value other
        // than TRUE.
        for (int id : {kPreviewLeftEdit, kPreviewTopEdit, kPreviewTitleEdit})
            EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(bar, id)) != FALSE, editable != FALSE) << id;
        // Hidden but present: the test of the edits still sets its text and expects the right
        // margin to follow.
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(bar, kPreviewRightEdit)));
        // The bar sits on top, the preview below it.
        RECT barRect, previewRect;
        ::GetWindowRect(bar, &barRect);
        preview->GetWindowRect(&previewRect);
        EXPECT_LE(barRect.bottom, previewRect.top);
        ::DestroyWindow(frameHandle);
    }
}

TEST_F(PrintWindowTest, EditsWriteThePrintOptionsAndANonNumberIsZero)
{
    CVelNewsPreView* preview = Open(TRUE);
    ASSERT_NE(preview, nullptr);
    const HWND bar = preview->GetBarWindow();
    ASSERT_NE(bar, nullptr);
    struct Case {
        int id;
        const char* text;
        // A pointer to member lets one loop check four different margins.
        int32_t PrintOptions::*margin;
        int32_t expected;
    };
    const Case cases[] = {
        {kPreviewLeftEdit, "25", &PrintOptions::leftMargin, 25},
        {kPreviewLeftEdit, "abc", &PrintOptions::leftMargin, 0},
        {kPreviewTopEdit, "40", &PrintOptions::topMargin, 40},
        {kPreviewTopEdit, "", &PrintOptions::topMargin, 0},
        {kPreviewRightEdit, "7", &PrintOptions::rightMargin, 7},
        {kPreviewBottomEdit, "-3", &PrintOptions::bottomMargin, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 99 differs from every expected value, so a 0 after "abc" or an empty text shows that the
        // option was written and not merely left alone.
        GetPrintOptions()->*c.margin = 99;
        ::SetDlgItemTextA(bar, c.id, c.text);
        // Read with no pumping in between, so the change has to be handled while the text is being
        // set.
        EXPECT_EQ(GetPrintOptions()->*c.margin, c.expected);
    }
    ::SetDlgItemTextA(bar, kPreviewTitleEdit, "我的报表");
    EXPECT_EQ(std::string(GetPrintOptions()->title), "我的报表");
}

TEST_F(PrintWindowTest, WithoutItsBarThePreviewStillOpens)
{
    const HINSTANCE saved = AfxGetResourceHandle();
    AfxSetResourceHandle(::GetModuleHandleA("kernel32.dll"));  // holds no template 26100
    CVelNewsPreView* preview = Open(TRUE);
    // The resource handle is global, so it is put back before the first assertion, which could
    // leave the test early.
    AfxSetResourceHandle(saved);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetBarWindow(), nullptr);
    EXPECT_TRUE(::IsWindow(frameHandle));
    EXPECT_EQ(::GetDlgItem(frameHandle, AFX_IDW_PREVIEW_BAR), nullptr);
}

TEST_F(PrintWindowTest, PagesComeFromTheViewsPrintingPathAndTurnWithinItsPages)
{
    CVelNewsPreView* preview = Open(TRUE);
    ASSERT_NE(preview, nullptr);
    // The page has the size of the bitmap below, so the pixel at (40, 60) is the middle of the
    // page.
    preview->SetPageSize(CSize(80, 120));
    CDC screen;
    // The screen DC is only borrowed. Detach later takes it out of the object and hands it to
    // ReleaseDC, so the CDC no longer owns it when it is destroyed.
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 80, 120));
    ::ReleaseDC(nullptr, screen.Detach());
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap.m_hObject);
    for (UINT page : {1u, 3u}) {
        ASSERT_TRUE(preview->DrawPage(&memory, page));
        EXPECT_EQ(memory.GetPixel(40, 60), PagesView::PageColour(page));
        EXPECT_TRUE(view->printing);
    }
    ::SelectObject(memory.GetSafeHdc(), old);

    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV, 0);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    // Four steps from page 1 would lead to page 5; the preview has to stop at 3.
    for (int i = 0; i < 4; ++i)
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT, 0);
    EXPECT_EQ(preview->GetCurrentPage(), 3u);

    // One page or two side by side, only while whole pages show.
    EXPECT_EQ(preview->GetPagesShown(), 1u);
    EXPECT_TRUE(preview->GetNumPageState(nullptr));
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NUMPAGE, 0);
    EXPECT_EQ(preview->GetPagesShown(), 2u);
    // The argument is the position among the shown pages, starting at 0, not a page number.
    const CRect first = preview->GetPageRect(0);
    const CRect second = preview->GetPageRect(1);
    EXPECT_FALSE(second.IsRectEmpty());
    EXPECT_LT(first.right, second.left);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMIN, 0);
    EXPECT_EQ(preview->GetZoomStep(), 1);
    EXPECT_FALSE(preview->GetNumPageState(nullptr));
    // Two pages were chosen before the zoom, yet the second rectangle is empty now and the first
    // is taller than it was.
    EXPECT_TRUE(preview->GetPageRect(1).IsRectEmpty());
    EXPECT_GT(preview->GetPageRect(0).Height(), first.Height());
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_ZOOMOUT, 0);
    EXPECT_EQ(preview->GetZoomStep(), 0);

    // A paint of the window draws the pages (the view prints them).
    const int before = view->printed;
    // RDW_UPDATENOW paints before the call returns, so the counter can be compared at once.
    preview->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(view->printed, before);
}

}  // namespace
