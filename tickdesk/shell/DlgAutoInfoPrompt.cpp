#include "tickdesk/shell/DlgAutoInfoPrompt.h"
#include "shared/market/InfoTempFolder.h"
#include <algorithm>
#include <cstring>
#include "chartlib/settings/InfoGradeRights.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/InfoServiceAccount.h"
#include "tickdesk/shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CDlgAutoInfoPrompt, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgAutoInfoPrompt, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_COMMAND(kInfoPromptSmallBox, OnSmallBox)
    ON_COMMAND(kInfoPromptCloseBox, OnCloseBox)
END_MESSAGE_MAP()

namespace {

CDlgAutoInfoPrompt* g_notifier = nullptr;

const char kRingSection[] = "PROMP";
const char kSystemSection[] = "_系统信息_";
constexpr int kRingDefault = 20;
constexpr int kRingMost = 100;

CString QuotesUserName()
{
    CString user;
    GetLoginUserName(user, nullptr);
    return user;
}

CDlgAutoInfoPrompt::UserNameSource g_userName = QuotesUserName;

CString TitleText(const InfoNoticeRecord& r)
{
    return CString(r.title, static_cast<int>(strnlen(r.title, sizeof r.title)));
}

CRect ControlRect(CWnd* dlg, UINT id)
{
    CRect r;
    if (CWnd* c = dlg->GetDlgItem(id)) {
        c->GetWindowRect(&r);
        dlg->ScreenToClient(&r);
    }
    return r;
}

} // namespace

CDlgAutoInfoPrompt* ShowAutoInfoPrompt(CWnd* pParent, BOOL bCreate)
{
    if (!bCreate)
        return g_notifier;
    if (g_notifier && g_notifier->m_hWnd)
        g_notifier->DestroyWindow();
    if (g_notifier)
        return g_notifier;
    g_notifier = new CDlgAutoInfoPrompt(pParent, &g_notifier);
    return g_notifier;
}

CDlgAutoInfoPrompt::CDlgAutoInfoPrompt(CWnd* pParent, CDlgAutoInfoPrompt** ppHolder)
    : CVelBaseDialog(kInfoPromptDialog, pParent), m_ppHolder(ppHolder)
{
    if (Create(kInfoPromptDialog, pParent))
        PlaceWindow();
}

CDlgAutoInfoPrompt::~CDlgAutoInfoPrompt()
{
    if (m_hBack)
        ::DeleteObject(m_hBack);
    if (m_hClose)
        ::DeleteObject(m_hClose);
}

BOOL CDlgAutoInfoPrompt::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_bHasRecord = FALSE;
    HINSTANCE res = AfxGetResourceHandle();
    m_hBack = ::LoadBitmapA(res, MAKEINTRESOURCEA(kInfoPromptBackBitmap));
    m_hClose = ::LoadBitmapA(res, MAKEINTRESOURCEA(kInfoPromptCloseBitmap));
    m_rcClose = ControlRect(this, kInfoPromptCloseBox);
    m_rcSmall = ControlRect(this, kInfoPromptSmallBox);
    m_rcText = ControlRect(this, kInfoPromptTextArea);
    if (m_hBack) {
        BITMAP bm = {};
        ::GetObjectA(m_hBack, sizeof bm, &bm);
        CRect client;
        GetClientRect(&client);
        if (client.Width() != bm.bmWidth || client.Height() != bm.bmHeight) {
            CRect window;
            GetWindowRect(&window);
            SetWindowPos(nullptr, 0, 0, window.Width() - client.Width() + bm.bmWidth,
                         window.Height() - client.Height() + bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    m_font.reset(CPublicData::CreateFontByName("宋体", 14, 0));
    return TRUE;
}

void CDlgAutoInfoPrompt::PostNcDestroy()
{
    if (m_ppHolder && *m_ppHolder == this)
        *m_ppHolder = nullptr;
    delete this;
}

void CDlgAutoInfoPrompt::PlaceWindow()
{
    HWND anchor = m_hAnchor && ::IsWindow(m_hAnchor) ? m_hAnchor : nullptr;
    if (!anchor) {
        CWinApp* app = AfxGetApp();
        CWnd* main = app ? app->m_pMainWnd : nullptr;
        if (!main || !main->IsKindOf(RUNTIME_CLASS(CMainFrame)))
            return;
        anchor = main->m_hWnd;
    }
    CRect a, client;
    ::GetWindowRect(anchor, &a);
    GetClientRect(&client);
    SetWindowPos(nullptr, a.right - client.Width() - 4, a.bottom - client.Height() - 26, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsWindowVisible())
        ShowWindowAnimated(SW_SHOW);
}

int CDlgAutoInfoPrompt::ShowSystemMessage(const CString& text, const CString& link, CWnd* pAnchor)
{
    m_shown = text;
    m_link = link;
    m_hAnchor = pAnchor ? pAnchor->m_hWnd : nullptr;
    m_bSystemMessage = TRUE;
    PlaceWindow();
    Invalidate();
    return 1;
}

LRESULT CDlgAutoInfoPrompt::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only a sender of this process may hand one over.
    if (!AcceptRegisteredMessage(m_hWnd, AfxRegisterWindowMessage("VEL Comm Data"), wParam, lParam))
        return 0;
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (!notify || notify->size < kCommNotifyDataSize || notify->subKind != kCommComplete || !notify->data)
        return 0;
    // The notice needs its whole record.
    if (notify->done < static_cast<int32_t>(sizeof(InfoNoticeRecord)))
        return 0;
    InfoNoticeRecord record;
    std::memcpy(&record, notify->data, sizeof record);
    if (record.type != kInfoNoticeAnswer)
        return 0;
    m_bHasRecord = FALSE;
    // A display rule of this client: the server must not send what the user may not read.
    CInfoGradeRights& rights = GetInfoGradeRights();
    if ((!rights.IsSameGrade(record.target) && record.target != rights.GetSecondNumber()) ||
        (record.columnId != 0 && rights.IsColumnDenied(record.columnId))) {
        DestroyWindow();
        return 0;
    }
    m_bHasRecord = TRUE;
    m_record = record;
    if (!m_bSystemMessage && TitleText(m_record).CompareNoCase(m_shown) != 0) {
        AppendToPromptList();
        // Shown from now on, painted or not: the same notice again is not kept twice.
        m_shown = TitleText(m_record);
    }
    SetLastNotifiedInfoId(m_record.infoId);
    Invalidate();
    return 0;
}

CString CDlgAutoInfoPrompt::PromptListFolder()
{
    // The notices are the information service's number 2; the user's name is a folder of the path.
    return GetInfoTempFolder(2, g_userName());
}

void CDlgAutoInfoPrompt::SetUserNameSource(UserNameSource source)
{
    g_userName = source ? source : QuotesUserName;
}

int CDlgAutoInfoPrompt::AppendToPromptList()
{
    CString folder = PromptListFolder();
    if (folder.IsEmpty())
        return 1;
    CString file = folder + "PrompList.dat";
    if (::GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES) {
        HANDLE h = ::CreateFileA(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return 0;
        ::CloseHandle(h);
        ::WritePrivateProfileStringA(kRingSection, "LISTCOUNT", "20", file);
        ::WritePrivateProfileStringA(kRingSection, "LIST", "0", file);
    }
    int count = ReadProfileInt(kRingSection, "LISTCOUNT", 0, file);
    if (count < 1 || count > kRingMost)
        count = kRingDefault;
    int slot = ReadProfileInt(kRingSection, "LIST", 0, file);
    if (slot < 0 || slot >= count)
        slot = 0;
    CString key;
    key.Format("%d", slot);
    CString text = EncodeLetterPairs(reinterpret_cast<const uint8_t*>(&m_record), sizeof m_record);
    ::WritePrivateProfileStringA(kRingSection, key, text, file);
    WriteProfileInt(kRingSection, "LIST", slot + 1 >= count ? 0 : slot + 1, file);
    return 1;
}

void CDlgAutoInfoPrompt::SplitTitle(const CString& title, CString& caption, CString& body)
{
    caption.Empty();
    body = title;
    int open = title.Find('[');
    int close = title.Find(']');
    if (open >= 0 && close >= 0 && close > open)
        caption = title.Mid(open + 1, close - open - 1);
    if (close >= 0)
        body = title.Mid(close + 1);
}

void CDlgAutoInfoPrompt::OnPaint()
{
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    HDC memory = ::CreateCompatibleDC(hdc);
    for (auto [bitmap, x, y] : {std::tuple{m_hBack, 0L, 0L}, std::tuple{m_hClose, m_rcClose.left, m_rcClose.top}}) {
        if (!bitmap)
            continue;
        BITMAP bm = {};
        ::GetObjectA(bitmap, sizeof bm, &bm);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
    }
    ::DeleteDC(memory);
    CString caption, body;
    if (m_bSystemMessage) {
        caption = "信息速递";
        body = m_shown;
    } else {
        m_shown = TitleText(m_record);
        SplitTitle(m_shown, caption, body);
    }
    HGDIOBJ oldFont = m_font ? ::SelectObject(hdc, m_font->GetSafeHandle()) : nullptr;
    ::SetTextColor(hdc, RGB(0, 0, 0));
    ::SetBkMode(hdc, TRANSPARENT);
    CRect client;
    GetClientRect(&client);
    if (!caption.IsEmpty()) {
        CRect line(client.left + 10, client.top + 8, m_rcSmall.left - 5, client.top + 28);
        ::DrawTextA(hdc, caption, caption.GetLength(), &line, 0);
    }
    CRect text = m_rcText;
    ::DrawTextA(hdc, body, body.GetLength(), &text, DT_WORDBREAK);
    if (oldFont)
        ::SelectObject(hdc, oldFont);
}

void CDlgAutoInfoPrompt::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_rcText.PtInRect(point)) {
        if (m_bSystemMessage)
            OpenSystemLink();
        else
            OpenRecord();
        DestroyWindow();
        return;
    }
    if (m_rcClose.PtInRect(point)) {
        DestroyWindow();
        return;
    }
    if (m_rcSmall.PtInRect(point)) {
        Invalidate();
        return;
    }
    if (point.y < 20) {
        PostMessageA(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
        return;
    }
    CVelBaseDialog::OnLButtonDown(nFlags, point);
}

void CDlgAutoInfoPrompt::OpenSystemLink()
{
    CZqChildFrame* frame = GetActiveChildFrame();
    if (!frame)
        return;
    DragStockInfo info;
    info.Reset();
    info.SetText(m_link);
    frame->SendMessageA(AfxRegisterWindowMessage("Compile Drag Data"), kDragOpenAddress,
                        reinterpret_cast<LPARAM>(&info));
}

void CDlgAutoInfoPrompt::OpenRecord()
{
    // The name comes from the server: only a plain one becomes an InfoTree.ini entry.
    CString name = ItemNameOfPath(m_record.path, sizeof m_record.path);
    if (name.IsEmpty())
        return;
    CString value = name + "\\" + name + ";" + name + "\\%s";
    ::WritePrivateProfileStringA(kSystemSection, name, value, CString(GetFolderPath(kFolderSetting)) + "InfoTree.ini");
}

BOOL CDlgAutoInfoPrompt::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_rcText.IsRectEmpty()) {
        POINT p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        if (m_rcText.PtInRect(p)) {
            ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));
            return TRUE;
        }
    }
    return static_cast<BOOL>(Default());
}

void CDlgAutoInfoPrompt::OnSmallBox() { Invalidate(); }

void CDlgAutoInfoPrompt::OnCloseBox() { DestroyWindow(); }
