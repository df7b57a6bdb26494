/*
 * Plays chart figures back by moving all of them together. OnInitDialog collects the page's K-line
 * figures and puts each into replay. Toolbar commands, the play timer and a jump to a date then
 * all end in Step, which moves the figures and refreshes the counter and slider. The first
 * figure's position stands for the whole set. OnCancel takes the figures out of replay before the
 * dialog closes.
 */
#include "tickdesk/tools/ReplayDlg.h"
#include <commctrl.h>
#include <cstdlib>
#include "chartlib/objects/ChartDates.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "tickdesk/tools/ReplayPage.h"

namespace {

// Image indexes in the toolbar's bitmap, which TogglePlay switches between on button 0.
constexpr int kPlayImage = 0;
constexpr int kPauseImage = 7;

// The moment in the figure's own date form: month, day, hour and minute for the minute
// figure, the bar date of the pane's period for a K-line.
int FigureDate(const CDrawTechKLine& figure, const SYSTEMTIME& moment)
{
    // Minute figures carry no year: 5 March 09:31 becomes 3050931.
    if (figure.IsMinuteMode())
        return moment.wMonth * 1000000 + moment.wDay * 10000 + moment.wHour * 100 + moment.wMinute;
    // The pane decides how a K-line date is encoded; without a data set or a pane, period type 6
    // is used.
    FigureHostPane* pane = figure.dataSet != nullptr ? figure.dataSet->GetHostPane() : nullptr;
    ChartDate date;
    date.year = moment.wYear, date.month = moment.wMonth, date.day = moment.wDay;
    date.hour = moment.wHour, date.minute = moment.wMinute;
    date.empty = false;
    return static_cast<int>(EncodeChartDate(pane != nullptr ? pane->GetPeriodType() : 6, date));
}

}  // namespace

CReplayDlg::CReplayDlg(ReplayPage* page, CWnd* pParent) : CVelBaseDialog(kReplayDialog, pParent), m_page(page)
{
    // The date pickers and the slider are common controls, so their window classes must be
    // registered before the dialog template is created.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_DATE_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&init);
}

CReplayDlg::~CReplayDlg()
{
    // A button does not take ownership of a bitmap set with BM_SETIMAGE, so it is freed here.
    if (m_jumpBitmap != NULL)
        ::DeleteObject(m_jumpBitmap);
}

UINT CReplayDlg::TimerInterval(int speed)
{
    // Below one bar a minute there is no interval: play does not start.
    if (speed < 1)
        return 0;
    // Milliseconds per bar: speed 120 gives 500. Above 60000 the division yields 0, which is
    // raised to 1 so that it is not taken for a refusal.
    const int interval = 60000 / speed;
    return static_cast<UINT>(interval < 1 ? 1 : interval);
}

BOOL CReplayDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS, 0xE800) ||
        !m_toolBar.LoadToolBar(kReplayToolBar))
        return FALSE;
    // Deleting a button leaves the toolbar's images in place, so TogglePlay can still show any of
    // them by index.
    const HWND bar = m_toolBar.GetToolBarCtrl();
    // play | back, fast back, fast forward, forward | to start, to end
    ::SendMessageA(bar, TB_DELETEBUTTON, m_toolBar.GetCount() - 1, 0);
    // The separator at 5 goes in before the one at 1; the other way round, the first insertion
    // would shift the later position by one.
    TBBUTTON separator{};
    separator.fsStyle = TBSTYLE_SEP;
    ::SendMessageA(bar, TB_INSERTBUTTONA, 5, reinterpret_cast<LPARAM>(&separator));
    ::SendMessageA(bar, TB_INSERTBUTTONA, 1, reinterpret_cast<LPARAM>(&separator));
    // With the check style, button 0 can stay pressed for as long as play runs.
    m_toolBar.SetButtonStyle(0, m_toolBar.GetButtonStyle(0) | TBSTYLE_CHECK);
    m_toolBar.m_bDelayedButtonLayout = TRUE;
    const CSize size = m_toolBar.CalcFixedLayout(TRUE);
    ::SetWindowPos(bar, NULL, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

    m_playing = false;
    ::SetDlgItemInt(m_hWnd, kReplaySpeed, static_cast<UINT>(m_speed), FALSE);
    m_jumpBitmap = static_cast<HBITMAP>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kReplayJumpBitmap), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    ::SendDlgItemMessageA(m_hWnd, kReplayJump, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_jumpBitmap));
    // The date field can be edited for chart kinds 4 and 5 only. OnJump still reads its value when
    // it is disabled.
    const int kind = m_page != nullptr ? m_page->GetChartKind() : 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, kReplayDate), kind == 4 || kind == 5);
    // The figures belong to the page and are only borrowed here, so they must stay alive until
    // OnCancel has ended their replay.
    if (m_page != nullptr) {
        for (CZqBase* object : m_page->GetChartObjects()) {
            if (auto* figure = dynamic_cast<CDrawTechKLine*>(object)) {
                m_figures.push_back(figure);
                figure->BeginReplay();
            }
        }
    }
    Refresh();
    return TRUE;
}

int CReplayDlg::ReadSpeed() const
{
    BOOL ok = FALSE;
    const UINT speed = ::GetDlgItemInt(m_hWnd, kReplaySpeed, &ok, FALSE);
    return ok && speed <= 60000 ? static_cast<int>(speed) : 0;  // empty counts as 0
}

// Shows the first figure's position, for example "40/200", and sets the slider to match.
void CReplayDlg::Refresh()
{
    if (m_figures.empty())
        return;
    const int position = m_figures.front()->GetReplayFirst();
    const int total = m_figures.front()->GetReplayLast();
    CString text;
    text.Format("%d/%d", position, total);
    ::SetDlgItemTextA(m_hWnd, kReplayCounter, text);
    // The range goes first, without a redraw, because a trackbar limits its position to the
    // current range; setting the position then redraws once.
    const HWND slider = ::GetDlgItem(m_hWnd, kReplaySlider);
    ::SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, total));
    ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
}

void CReplayDlg::Step(int amount)
{
    if (m_figures.empty())
        return;
    for (CDrawTechKLine* figure : m_figures)
        figure->ReplayStep(amount);  // each figure clamps its own position
    Refresh();
}

void CReplayDlg::TogglePlay()
{
    // The new state stays local until the speed is known to be usable, so a refused start leaves
    // m_playing and the timer untouched.
    const bool playing = !m_playing;
    UINT interval = 0;
    if (playing) {
        m_speed = ReadSpeed();
        interval = TimerInterval(m_speed);
        if (interval == 0) {
            // No speed: play does not start; the button stays unchecked.
            ::SendMessageA(m_toolBar.GetToolBarCtrl(), TB_CHECKBUTTON, m_toolBar.GetItemID(0), FALSE);
            return;
        }
    }
    m_playing = playing;
    const HWND bar = m_toolBar.GetToolBarCtrl();
    // The button takes the id of the command its next click will send. The id is changed first
    // because the image and check messages below find the button by that new id.
    const UINT next = m_playing ? kReplayPause : kReplayPlay;
    ::SendMessageA(bar, TB_SETCMDID, 0, next);
    ::SendMessageA(bar, TB_CHANGEBITMAP, next, MAKELPARAM(m_playing ? kPauseImage : kPlayImage, 0));
    ::SendMessageA(bar, TB_CHECKBUTTON, next, MAKELPARAM(m_playing ? TRUE : FALSE, 0));
    ::EnableWindow(::GetDlgItem(m_hWnd, kReplaySpeed), !m_playing);
    if (m_playing) {
        // The speed field is locked during play, so this interval holds until play is paused and
        // started again.
        m_interval = interval;
        ::SetTimer(m_hWnd, kReplayTimer, interval, nullptr);
    } else {
        m_interval = 0;
        ::KillTimer(m_hWnd, kReplayTimer);
    }
}

void CReplayDlg::OnJump()
{
    if (m_figures.empty())
        return;
    SYSTEMTIME day{}, time{};
    // A picker that holds no date or time answers something other than GDT_VALID, and the jump is
    // then dropped.
    if (::SendDlgItemMessageA(m_hWnd, kReplayDate, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day)) != GDT_VALID ||
        ::SendDlgItemMessageA(m_hWnd, kReplayTime, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return;
    // The day comes from one picker and the clock time from the other.
    SYSTEMTIME moment = day;
    moment.wHour = time.wHour, moment.wMinute = time.wMinute;
    moment.wSecond = time.wSecond, moment.wMilliseconds = time.wMilliseconds;
    int found = -1;
    // The moment is encoded anew for each figure, since minute and K-line figures use different
    // date forms. The first figure with a match decides.
    for (CDrawTechKLine* figure : m_figures) {
        found = figure->FindNearestByDate(FigureDate(*figure, moment));
        if (found != -1)
            break;
    }
    // Step takes a distance, not a position: with the first figure at 40 and a match at 25, it
    // moves by -15.
    if (found != -1)
        Step(found - m_figures.front()->GetReplayFirst());
}

BOOL CReplayDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == kReplayJump && HIWORD(wParam) == BN_CLICKED) {
        OnJump();
        return TRUE;
    }
    // The toolbar ids share this range with a few unused numbers, which move by 0.
    if (id >= kReplayPlay && id <= kReplayPause) {
        const int total = m_figures.empty() ? 0 : m_figures.front()->GetReplayLast();
        switch (id) {
        case kReplayPlay:
        case kReplayPause: TogglePlay(); break;
        case kReplayBack: Step(-1); break;
        case kReplayForward: Step(1); break;
        case kReplayFastBack: Step(-10); break;
        case kReplayFastForward: Step(10); break;
        // The full length is enough to reach either end from anywhere. From 30 of 100, Step(100)
        // overshoots and each figure's clamp stops it at the end.
        case kReplayToStart: Step(-total); break;
        case kReplayToEnd: Step(total); break;
        default: Step(0); break;
        }
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

LRESULT CReplayDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == kReplayTimer) {
        Step(1);
        return 0;
    }
    // Covers a window destroyed without passing through OnCancel.
    if (message == WM_DESTROY)
        ::KillTimer(m_hWnd, kReplayTimer);
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

// Enter does not close the player.
void CReplayDlg::OnOK() {}

// The timer stops first so that no tick moves a figure whose replay has ended. Clearing the list
// makes any later Step or Refresh return at once.
void CReplayDlg::OnCancel()
{
    ::KillTimer(m_hWnd, kReplayTimer);
    for (CDrawTechKLine* figure : m_figures)
        figure->EndReplay();
    m_figures.clear();
    CVelBaseDialog::OnCancel();
}
