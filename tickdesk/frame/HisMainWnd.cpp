/*
 * Runs the top-level window around a single page frame, which it creates in OnCreate and keeps
 * fitted to the MDI client area. The day commands work only while another child frame with a cut
 * page is active. Depending on the stored cursor index, a step is either sent to that page as
 * keystrokes or worked out on a copy of the stored request, which then goes back to the page
 * frame's ShowHistoryDay. Until that method has stored a first request, StepHistoryDay has nothing
 * to start from and returns.
 */
#include "tickdesk/frame/HisMainWnd.h"
#include <ctime>
#include <memory>
#include "platform/classlib/WinApp.h"
#include "shared/market/Dates.h"
#include "shared/market/LetterPairs.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/HisFrameWnd.h"
#include "tickdesk/frame/MainCommandServices.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/tools/DlgHisBuySellSetDate.h"

namespace {

// Never null, because SetDatePicker puts the dialog back when given null; StepHistoryDay therefore
// calls it without a check.
CHisMainWnd::DatePicker g_datePicker = &PickHistoryDate;

// The calendar day after or before, whatever the clocks do that night.
int StepCalendarDay(int yyyymmdd, int nStep)
{
    std::tm day{};
    day.tm_year = yyyymmdd / 10000 - 1900;
    day.tm_mon = yyyymmdd / 100 % 100 - 1;
    // mktime carries a day outside the month into the next or previous one: 20240131 plus 1
    // becomes January 32 and comes back as 20240201, while 20240301 minus 1 becomes March 0 and
    // comes back as 20240229.
    day.tm_mday = yyyymmdd % 100 + nStep;
    // Noon leaves room on both sides, so a clock change of an hour cannot move the result to a
    // neighbouring date.
    day.tm_hour = 12;
    day.tm_isdst = -1;
    if (std::mktime(&day) == static_cast<time_t>(-1))
        return yyyymmdd;
    return (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
}

int DayOfTime(time_t time)
{
    std::tm local{};
    if (localtime_s(&local, &time) != 0)
        return 0;
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHisMainWnd, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_NCLBUTTONDOWN()
    ON_MESSAGE(WM_HELP, OnHelpMessage)
    ON_WM_ERASEBKGND()
    ON_COMMAND(kHistoryPreviousDay, OnPreviousDay)
    ON_COMMAND(kHistoryNextDay, OnNextDay)
    ON_COMMAND(kHistoryChooseDay, OnChooseDay)
    ON_COMMAND(57669, OnQuickHelp)
END_MESSAGE_MAP()

CHisMainWnd::DatePicker CHisMainWnd::SetDatePicker(DatePicker picker)
{
    DatePicker previous = g_datePicker;
    g_datePicker = picker != nullptr ? picker : &PickHistoryDate;
    return previous;
}

BOOL CHisMainWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    cs.dwExStyle |= WS_EX_CONTEXTHELP;
    // The caption is the day's title alone, not the child's name added to it.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CHisMainWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    return CreateClient(lpcs, NULL);  // no window menu
}

int CHisMainWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (HICON icon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kHistoryIconId))) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    auto frame = std::make_unique<CHisFrameWnd>();
    if (!frame->Create(NULL, "历史回忆", 0xCF8000 | WS_CHILD, CFrameWnd::rectDefault, this))
        return 0;  // a failed child deletes itself
    m_pPageFrame = frame.release();
    // Filling the client area without the MDI maximised state, so the caption stays the
    // day's title (a maximised child adds its own name to it).
    m_pPageFrame->ModifyStyle(WS_CAPTION | WS_BORDER, 0);
    FitPageFrame();
    m_pPageFrame->ShowWindow(SW_SHOW);
    return 0;
}

// Size messages can come before the page frame exists or after it is gone, hence the checks. The
// MDI client is the page frame's parent, so its client rectangle is already in the coordinates
// MoveWindow expects.
void CHisMainWnd::FitPageFrame()
{
    if (m_pPageFrame == nullptr || !m_pPageFrame->IsWindow() || m_hWndMDIClient == NULL)
        return;
    RECT client;
    ::GetClientRect(m_hWndMDIClient, &client);
    m_pPageFrame->MoveWindow(client.left, client.top, client.right - client.left, client.bottom - client.top);
}

void CHisMainWnd::OnSize(UINT nType, int cx, int cy)
{
    // The base class goes first because it resizes the MDI client area that FitPageFrame then
    // measures.
    CMDIFrameWnd::OnSize(nType, cx, cy);
    FitPageFrame();
}

// Since the close button only hides the window, its position is saved here, while the handle is
// still valid. The structure is stored byte for byte, length field included, and
// ReadSavedPlacement checks that field when loading.
void CHisMainWnd::OnDestroy()
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (::GetWindowPlacement(m_hWnd, &placement)) {
        WriteLetterEncodedProfileString(kHistoryPlacementSection, kHistoryPlacementSection,
                                        reinterpret_cast<const uint8_t*>(&placement), sizeof(placement),
                                        AfxGetApp() != nullptr ? AfxGetApp()->m_pszProfileName : nullptr);
    }
    if (m_pPageFrame != nullptr && m_pPageFrame->IsWindow())
        m_pPageFrame->DestroyWindow();  // a frame deletes itself
    m_pPageFrame = nullptr;
    CMDIFrameWnd::OnDestroy();
}

void CHisMainWnd::PostNcDestroy()
{
    // The slot is cleared only if it still points at this window, so a successor stored there is
    // not wiped. This must come before the base call, which can end the object's life.
    if (m_ppOwnerSlot != nullptr && *m_ppOwnerSlot == this)
        *m_ppOwnerSlot = nullptr;
    CMDIFrameWnd::PostNcDestroy();
}

void CHisMainWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (nHitTest == HTCLOSE) {
        ShowWindow(SW_HIDE);  // the close button only hides
        return;
    }
    Default();
}

LRESULT CHisMainWnd::OnHelpMessage(WPARAM, LPARAM)
{
    if (m_pPageFrame != nullptr && m_pPageFrame->IsWindow())
        m_pPageFrame->SendMessage(WM_COMMAND, 57669, 0);
    return 0;
}

void CHisMainWnd::StepByCommand(int nStep)
{
    CZqChildFrame* pActive = GetActiveChildFrame();
    // The page must belong to a frame other than the history frame itself; without one the command
    // is dropped.
    CViewCutPage* pPage = pActive != nullptr && pActive != m_pPageFrame ? pActive->GetActiveCutPage() : nullptr;
    if (pPage == nullptr)
        return;
    if (m_pPageFrame != nullptr && m_pPageFrame->GetCursorIndex() != 0) {
        // The chart moves its cursor a bar and sends the request for the new bar itself.
        const LPARAM back = -static_cast<LPARAM>(m_pPageFrame->GetCursorIndex());
        // The key's lParam carries the negated cursor index in place of the usual repeat count and
        // flags, so index 12 goes out as -12. Return follows, once the arrow key has been handled.
        pPage->SendMessage(WM_KEYDOWN, nStep < 0 ? VK_LEFT : VK_RIGHT, back);
        pPage->SendMessage(WM_CHAR, VK_RETURN, 0);
    } else {
        StepHistoryDay(nStep);
    }
    SetFocus();
}

// Needs the same kind of active page as StepByCommand, but goes to the date picker whatever the
// cursor index is.
void CHisMainWnd::OnChooseDay()
{
    CZqChildFrame* pActive = GetActiveChildFrame();
    if (pActive != nullptr && pActive != m_pPageFrame && pActive->GetActiveCutPage() != nullptr)
        StepHistoryDay(0);
    SetFocus();
}

void CHisMainWnd::StepHistoryDay(int nStep)
{
    PageCommandRecord* pCopy = m_pPageFrame != nullptr ? m_pPageFrame->GetRequestCopy() : nullptr;
    if (pCopy == nullptr)
        return;
    // A local copy is needed because ShowHistoryDay frees the stored record while it runs, which
    // would leave pCopy dangling.
    PageCommandRecord next = *pCopy;
    if (nStep == 0) {
        time_t preset = PackedDateToTime(pCopy->day, 0);
        time_t chosen = preset;
        // Cancelling, or confirming with the time unchanged, leaves the shown day alone.
        if (!g_datePicker(this, chosen) || chosen == preset)
            return;
        next.day = DayOfTime(chosen);
    } else {
        next.day = StepCalendarDay(pCopy->day, nStep);
    }
    // ShowHistoryDay turns the null pointer into index 0, which sends StepByCommand down its date
    // branch from then on.
    next.cursorIndex = nullptr;  // later steps count calendar days too
    m_pPageFrame->ShowHistoryDay(kHistoryDayCommand, &next);
}
