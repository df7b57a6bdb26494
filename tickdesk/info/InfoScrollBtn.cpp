#include "tickdesk/info/InfoScrollBtn.h"
#include <cstdlib>
#include <memory>
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SplitString.h"
#include "shared/market/UpdateSignature.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/SkinPictures.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/info/DlgHtmlShow.h"

IMPLEMENT_DYNAMIC(CInfoScrollBtn, CButton)

BEGIN_MESSAGE_MAP(CInfoScrollBtn, CButton)
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kGap = 20;
constexpr UINT kTimerId = 0;
constexpr UINT kTimerMs = 10;
constexpr int kSkin = 3;
constexpr char kVideoSection[] = "SETURL";
constexpr char kVideoKey[] = "VideoServer";

std::unique_ptr<CDlgHtmlShow> g_video;  // the one video window, made anew after it closed

}  // namespace

CInfoScrollBtn::CInfoScrollBtn() = default;

CInfoScrollBtn::~CInfoScrollBtn()
{
    if (m_hFont != NULL)
        ::DeleteObject(m_hFont);
}

void CInfoScrollBtn::OnDestroy()
{
    // The timer lives as long as the window.
    if (m_bTimer)
        ::KillTimer(m_hWnd, kTimerId);
    m_bTimer = false;
    CButton::OnDestroy();
}

CSize CInfoScrollBtn::GetPictureSize() const
{
    BITMAP bm = {};
    if (m_skin.GetSafeHandle() == NULL || !m_skin.GetBitmap(&bm))
        return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

void CInfoScrollBtn::LoadSkin(const char* section, const char* fileName)
{
    const CString path = GetFolderPath(kFolderSetting) + fileName;
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return;
    CStringArray keys;
    if (!ReadProfileKeys(section, keys, path) || keys.GetSize() == 0)
        return;
    CString value;
    ReadProfileString(section, keys[0], value, path);
    CStringArray fields;
    SplitString(value, ",", fields);
    if (fields.GetSize() < 6)
        return;
    auto number = [&fields](int i) { return std::atoi(fields[i]); };
    m_textArea.SetRect(number(1), number(2), number(1) + number(3), number(2) + number(4));
    m_nPoints = number(5);
    LoadTexts();
    m_skin.DeleteObject();
    LoadBitmapFile(&m_skin, GetSkinImagePath(fields[0], kSkin), nullptr);
    // The area lies inside the picture, whatever the (server-synchronised) file says.
    const CSize picture = GetPictureSize();
    m_textArea.IntersectRect(m_textArea, CRect(0, 0, picture.cx, picture.cy));
    if (m_hWnd != NULL && ::SetTimer(m_hWnd, kTimerId, kTimerMs, nullptr) != 0)
        m_bTimer = true;
}

void CInfoScrollBtn::LoadTexts()
{
    m_texts.RemoveAll();
    const CString file = GetFolderPath(kFolderSetting) + "Info.cfg";
    CStringArray keys;
    if (!ReadProfileKeys("Info", keys, file))
        return;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        CString text;
        ReadProfileString("Info", keys[i], text, file);
        m_texts.Add(text);
    }
}

HFONT CInfoScrollBtn::TextFont(HDC hdc)
{
    if (m_hFont == NULL) {
        const int height = -::MulDiv(m_nPoints > 0 ? m_nPoints : 9, ::GetDeviceCaps(hdc, LOGPIXELSY), 72);
        m_hFont = ::CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    }
    return m_hFont;
}

std::vector<CInfoScrollBtn::DrawnText> CInfoScrollBtn::DrawTexts(HDC hdc, BOOL bLayout)
{
    std::vector<DrawnText> drawn;
    const int count = static_cast<int>(m_texts.GetSize());
    if (count == 0)
        return drawn;
    HGDIOBJ oldFont = ::SelectObject(hdc, TextFont(hdc));
    auto widthOf = [&](int index) {
        SIZE size = {};
        const CString& text = m_texts[index];
        ::GetTextExtentPoint32A(hdc, text, text.GetLength(), &size);
        return static_cast<int>(size.cx);
    };
    m_nFirst %= count;
    int x = m_nScrollPos;
    int end = x - kGap;
    for (int i = 0; i < m_nVisible; ++i) {
        const int index = (m_nFirst + i) % count;
        const int width = widthOf(index);
        const CString& text = m_texts[index];
        ::TextOutA(hdc, x, 0, text, text.GetLength());
        drawn.push_back({index, x, width});
        end = x + width;
        x = end + kGap;
    }
    if (!bLayout) {
        const int firstWidth = widthOf(m_nFirst);
        if (m_nScrollPos < -firstWidth) {
            m_nScrollPos += firstWidth + kGap;
            m_nVisible = m_nVisible > 0 ? m_nVisible - 1 : 0;
            m_nFirst = (m_nFirst + 1) % count;
        }
        // The next text follows 20 pixels behind the last once there is room for the gap. (A
        // gap that is already wider, as for a short text in a wide area, lets it in too: the
        // strip never runs empty.)
        if (m_textArea.Width() - end >= kGap)
            ++m_nVisible;
        m_nScrollPos -= m_nStep;
    }
    ::SelectObject(hdc, oldFont);
    return drawn;
}

void CInfoScrollBtn::DrawScroller(CDC* pDC, const CRect& rect, BOOL bLayout)
{
    if (pDC == nullptr || m_skin.GetSafeHandle() == NULL)
        return;  // nothing to draw without the skin
    HDC hdc = pDC->GetSafeHdc();
    const CSize size = GetPictureSize();
    HDC skin = ::CreateCompatibleDC(hdc);
    HGDIOBJ oldSkin = ::SelectObject(skin, m_skin.GetSafeHandle());
    m_nStep = 1;
    CRect at(0, 0, 0, 0);
    if (bLayout) {
        const int top = rect.Height() / 2 - size.cy / 2;
        const int left = rect.left + (rect.Width() - size.cx) / 2;
        m_rcButton.SetRect(left, top, left + size.cx, top + size.cy);
        m_nStep = 0;
        at = m_rcButton;
        if (m_hWnd != NULL) {
            CRect window;
            GetWindowRect(&window);
            if (CWnd* parent = GetParent())
                parent->ScreenToClient(&window);
            if (window != m_rcButton)
                MoveWindow(&m_rcButton, FALSE);
        }
        ::BitBlt(hdc, at.left, at.top, size.cx, size.cy, skin, 0, 0, SRCCOPY);
    }
    const int w = m_textArea.Width(), h = m_textArea.Height();
    if (w > 0 && h > 0) {
        HDC area = ::CreateCompatibleDC(hdc);
        HBITMAP bitmap = ::CreateCompatibleBitmap(hdc, w, h);
        HGDIOBJ oldArea = ::SelectObject(area, bitmap);
        ::BitBlt(area, 0, 0, w, h, skin, m_textArea.left, m_textArea.top, SRCCOPY);
        ::SetTextColor(area, RGB(255, 255, 255));
        ::SetBkMode(area, TRANSPARENT);
        DrawTexts(area, bLayout);
        ::BitBlt(hdc, m_textArea.left + at.left, m_textArea.top + at.top, w, h, area, 0, 0, SRCCOPY);
        ::SelectObject(area, oldArea);
        ::DeleteObject(bitmap);
        ::DeleteDC(area);
    }
    ::SelectObject(skin, oldSkin);
    ::DeleteDC(skin);
}

void CInfoScrollBtn::OnTimer(UINT_PTR)
{
    if (m_skin.GetSafeHandle() == NULL)
        return;
    CClientDC dc(this);
    DrawScroller(&dc, CRect(0, 0, 0, 0), FALSE);
}

void CInfoScrollBtn::OnPaint()
{
    // Everything is drawn by the timer.
    ::ValidateRect(m_hWnd, nullptr);
}

void CInfoScrollBtn::OnMouseMove(UINT, CPoint point)
{
    if (!m_bHover) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
        m_bHover = 1;
        Invalidate();
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        if (::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
        ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
    } else if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
}

void CInfoScrollBtn::OnMouseLeave()
{
    m_bHover = 0;
    Invalidate();
}

CString CInfoScrollBtn::VideoAddress(const CString& server, const CString& user)
{
    CString base = server;
    base.Trim();
    CString lower = base;
    lower.MakeLower();
    if (user.IsEmpty() || (lower.Find("https://") != 0 && lower.Find("http://") != 0))
        return CString();
    while (!base.IsEmpty() && base[base.GetLength() - 1] == '/')
        base = base.Left(base.GetLength() - 1);
    // The user's name as a digest only: no password, nor a digest of it, goes into an address.
    return base + "/Video/ruanjian.html?usr=" + Md5HexDigest(user);
}

void CInfoScrollBtn::OnLButtonDown(UINT, CPoint)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (HtmlShowOpenFlag() != 0)
        return;
    CWinApp* app = AfxGetApp();
    const CString server = app != nullptr ? app->GetProfileString(kVideoSection, kVideoKey, "") : CString();
    CString user;
    GetLoginUserName(user, nullptr);
    const CString address = VideoAddress(server, user);
    if (address.IsEmpty())
        return;
    g_video = std::make_unique<CDlgHtmlShow>(this);
    if (!g_video->Create(kHtmlShowSmallTemplate, this)) {
        g_video.reset();
        return;
    }
    HtmlShowOpenFlag() = 1;
    g_video->SetWindowText("视频展示");
    g_video->Navigate(address);
    g_video->ShowWindowAnimated(SW_SHOW);
}
