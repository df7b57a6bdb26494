// The view's standard print loop.
#include <cstring>
#include "platform/classlib/DC.h"
#include "platform/classlib/PrintInfo.h"
#include "platform/classlib/PrintSpooler.h"
#include "platform/classlib/View.h"

namespace {
// Set by the status window's cancel; read by the abort procedure.
volatile bool g_userAbort = false;
HWND g_statusWindow = NULL;

BOOL CALLBACK PrintAbortProc(HDC, int)
{
    MSG msg;
    while (!g_userAbort && ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        if (!::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            break;
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        if (g_statusWindow == NULL || !::IsDialogMessageA(g_statusWindow, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return g_userAbort ? FALSE : TRUE;
}

LRESULT CALLBACK StatusProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        g_userAbort = true;
        return 0;
    }
    if (message == WM_CLOSE) {
        g_userAbort = true;
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The printing status window: the document's name and a cancel button.
class PrintStatus {
public:
    PrintStatus(HWND owner, const char* document)
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = StatusProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = "ZqPrintStatus";
            registered = ::RegisterClassA(&wc) != 0;
        }
        m_hWnd = ::CreateWindowExA(WS_EX_DLGMODALFRAME, "ZqPrintStatus", "打印", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                   200, 200, 260, 120, owner, NULL, ::GetModuleHandleA(nullptr), nullptr);
        if (m_hWnd != NULL) {
            CString text;
            text.Format("正在打印：%s", document);
            ::CreateWindowExA(0, "STATIC", text.GetString(), WS_CHILD | WS_VISIBLE | SS_CENTER, 10, 10, 230, 20, m_hWnd,
                              NULL, nullptr, nullptr);
            ::CreateWindowExA(0, "BUTTON", "取消", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 90, 45, 80, 24, m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)), nullptr, nullptr);
        }
        g_statusWindow = m_hWnd;
    }
    ~PrintStatus()
    {
        g_statusWindow = NULL;
        if (m_hWnd != NULL)
            ::DestroyWindow(m_hWnd);
    }
    PrintStatus(const PrintStatus&) = delete;
    PrintStatus& operator=(const PrintStatus&) = delete;

private:
    HWND m_hWnd = NULL;
};

// A job the spooler restarts sends its pages again, a few times at most.
constexpr int kMaxJobRestarts = 3;

CString PrinterNameOf(const CPrintInfo* pInfo)
{
    CString name;
    if (pInfo->m_pd.hDevNames == nullptr)
        return name;
    if (const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(pInfo->m_pd.hDevNames))) {
        const SIZE_T size = ::GlobalSize(pInfo->m_pd.hDevNames);
        if (names->wDeviceOffset < size) {
            const char* device = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
            name = CString(device, static_cast<int>(strnlen(device, size - names->wDeviceOffset)));
        }
        ::GlobalUnlock(pInfo->m_pd.hDevNames);
    }
    return name;
}
}  // namespace

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (pInfo == nullptr)
        return FALSE;
    if (pInfo->m_pd.hDC != nullptr)
        return TRUE;
    return pInfo->DoPrintDialog(this);
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;
    PrintPages(&info);
}

BOOL CView::PrintPages(CPrintInfo* pInfo)
{
    if (pInfo == nullptr || pInfo->m_pd.hDC == nullptr)
        return FALSE;
    PrintSpooler& spooler = GetPrintSpooler();
    char output[MAX_PATH] = {};
    if ((pInfo->m_pd.Flags & PD_PRINTTOFILE) != 0 && !spooler.ChooseOutputFile(GetSafeHwnd(), output, sizeof(output)))
        return FALSE;
    CString title;
    if (CWnd* pParent = GetParent())
        pParent->GetWindowText(title);
    if (title.IsEmpty())
        title = "打印";
    DOCINFOA docInfo = {};
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = title.GetString();
    docInfo.lpszOutput = output[0] != '\0' ? output : nullptr;

    CDC dc;
    dc.Attach(pInfo->m_pd.hDC);
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, pInfo);
    g_userAbort = false;
    spooler.SetAbortProc(dc.m_hDC, PrintAbortProc);
    BOOL ok = TRUE;
    {
        PrintStatus status(GetSafeHwnd() != NULL ? ::GetAncestor(m_hWnd, GA_ROOT) : NULL, title.GetString());
        const int jobId = spooler.StartDoc(dc.m_hDC, &docInfo);
        if (jobId <= 0) {
            OnEndPrinting(&dc, pInfo);
            dc.Detach();
            spooler.ShowError("无法启动打印作业。");
            return FALSE;
        }
        UINT from = pInfo->GetFromPage() < pInfo->GetMinPage() ? pInfo->GetMinPage() : pInfo->GetFromPage();
        UINT to = pInfo->GetToPage() > pInfo->GetMaxPage() ? pInfo->GetMaxPage() : pInfo->GetToPage();
        if ((pInfo->m_pd.Flags & PD_PAGENUMS) == 0) {
            from = pInfo->GetMinPage();
            to = pInfo->GetMaxPage();
        }
        const CString printer = PrinterNameOf(pInfo);
        int restarts = 0;
        for (pInfo->m_nCurPage = from; pInfo->m_nCurPage <= to && ok; ++pInfo->m_nCurPage) {
            pInfo->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
            OnPrepareDC(&dc, pInfo);
            if (!pInfo->m_bContinuePrinting)
                break;
            if (spooler.StartPage(dc.m_hDC) <= 0) {
                ok = FALSE;
                break;
            }
            OnPrint(&dc, pInfo);
            if (spooler.EndPage(dc.m_hDC) <= 0 || !PrintAbortProc(dc.m_hDC, 0))
                ok = FALSE;
            if (ok && restarts < kMaxJobRestarts && spooler.IsJobRestarted(printer.GetString(), jobId)) {
                ++restarts;
                pInfo->m_nCurPage = from - 1;  // the loop steps on to the first page
                continue;
            }
            if (pInfo->m_nCurPage == 0xFFFF)
                break;
        }
    }
    if (ok)
        spooler.EndDoc(dc.m_hDC);
    else
        spooler.AbortDoc(dc.m_hDC);
    OnEndPrinting(&dc, pInfo);
    // The information owns the printer DC.
    dc.Detach();
    return ok;
}
