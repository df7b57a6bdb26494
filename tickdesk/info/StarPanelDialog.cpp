/*
 * Runs a small panel that shows the current stock's star rating and opens two further windows, a
 * research summary page and a position dialog. The stock comes from the shared public data; each
 * repaint reads its code and rating again, which is how the stars follow a change of stock.
 * OnInitDialog makes both windows hidden, and the button handlers show them, rebuilding one that
 * has gone. Ownership differs: a smart pointer holds the summary, while the position dialog
 * deletes itself when its window is destroyed.
 */
#include "tickdesk/info/StarPanelDialog.h"
#include <cctype>
#include <cstdlib>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/info/DlgHtmlShow.h"
#include "tickdesk/tools/DlgShowCang.h"

BEGIN_MESSAGE_MAP(CSpecialDialog, CVelBaseDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr char kRatingSection[] = "股票星级评分";
constexpr int16_t kColorPanelLine = 21;  // "图形边框线"
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
// The order fixes the indexes of m_buttons, which the code below uses as bare numbers: 2 is the
// caption and 3 the stars. Reordering the ids means changing those too.
constexpr UINT kButtonIds[5] = {kSpecialRating, kSpecialResearch, kSpecialCaption, kSpecialStars, kSpecialPosition};
constexpr char kSummarySection[] = "SETURL";
constexpr char kSummaryKey[] = "ResearchSummary";

COLORREF PanelLine() { return FindColorOr(kColorPanelLine, RGB(128, 0, 0)); }

CString CurrentCode()
{
    CPublicData* data = GetPublicData();
    return data != nullptr ? data->m_researchStockCode.Left(6) : CString();
}

}  // namespace

CSpecialDialog::CSpecialDialog(CWnd* pParent) : CVelBaseDialog(kSpecialDialog, pParent) {}

CSpecialDialog::~CSpecialDialog()
{
    if (m_pSummary != nullptr && m_pSummary->GetSafeHwnd() != NULL)
        m_pSummary->DestroyWindow();
    if (m_pPosition != nullptr && m_pPosition->GetSafeHwnd() != NULL)
        m_pPosition->DestroyWindow();  // deletes itself and clears the pointer
}

void CSpecialDialog::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    for (int i = 0; i < 5; ++i)
        DDX_Control(pDX, static_cast<int>(kButtonIds[i]), m_buttons[i]);
}

BOOL CSpecialDialog::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    for (int i : {0, 1, 4})
        m_buttons[i].SetFrameColor(PanelLine());
    m_buttons[2].SetFrameColor(RGB(0, 0, 0));
    m_buttons[2].SetTextColor(RGB(0, 255, 255));
    m_buttons[3].SetFrameColor(RGB(0, 0, 0));
    m_buttons[3].SetTextColor(RGB(255, 204, 51));
    if (!MakeSummaryWindow())
        return FALSE;
    // The dialog gets the address of m_pPosition so that it can null the pointer when it goes. If
    // Create fails, the object is deleted and the pointer cleared by hand here.
    m_pPosition = new CDlgShowCang(nullptr, reinterpret_cast<CVelBaseDialog**>(&m_pPosition));
    if (!m_pPosition->Create(kShowCangDialog, nullptr)) {
        delete m_pPosition;
        m_pPosition = nullptr;
        ::MessageBoxA(m_hWnd, "Error creating Dialog", nullptr, MB_OK);
    } else {
        m_pPosition->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

bool CSpecialDialog::MakeSummaryWindow()
{
    if (m_pSummary != nullptr && m_pSummary->GetSafeHwnd() != NULL)
        m_pSummary->DestroyWindow();
    m_pSummary = std::make_unique<CDlgHtmlShow>(this);
    if (!m_pSummary->Create(kHtmlShowTemplate, this)) {
        m_pSummary.reset();
        return false;
    }
    m_pSummary->ShowWindow(SW_HIDE);
    return true;
}

int CSpecialDialog::ReadRating(const CString& code)
{
    const CString file = GetFolderPath(kFolderSetting) + "stockstar.ini";
    char value[261] = "";
    // The first market with a value wins: for 600000 the key SH600000 is tried, then SZ600000.
    for (const char* market : {"SH", "SZ"}) {
        ::GetPrivateProfileStringA(kRatingSection, CString(market) + code, "", value, sizeof value, file);
        if (value[0] != '\0')
            break;
    }
    // Only a number counts: the file comes from the server.
    char* end = nullptr;
    // "4" gives 4; "abc" leaves end at the start and gives 0, as do "0", "-2" and "1000". Trailing
    // text is ignored, so "3x" gives 3.
    const long rating = std::strtol(value, &end, 10);
    return end != value && rating > 0 && rating < 1000 ? static_cast<int>(rating) : 0;
}

CString CSpecialDialog::StarsText(int rating)
{
    static const char* const kStars[] = {"★", "★ ★", "★ ★ ★", "★ ★ ★ ★", "★ ★ ★ ★ ★"};
    if (rating >= 1 && rating <= 5)
        return kStars[rating - 1];
    // A rating above 5, say 7, yields a blank that wipes the old stars; 0 yields an empty string.
    return rating != 0 ? CString(" ") : CString();
}

void CSpecialDialog::UpdateRating()
{
    const CString code = CurrentCode();
    m_nRating = ReadRating(code);
    // m_nRating is refreshed on each call, but the label is rewritten only when the code differs
    // from the last one, so ordinary repaints leave it alone.
    if (code == m_strLastCode)
        return;
    m_strLastCode = code;
    // A stock without a rating keeps what the label showed.
    if (m_nRating != 0 && m_buttons[3].GetSafeHwnd() != NULL)
        m_buttons[3].SetWindowText(StarsText(m_nRating));
}

void CSpecialDialog::OnPaint()
{
    UpdateRating();
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    HPEN pen = ::CreatePen(PS_SOLID, 2, kDarkRed);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), pen);
    ::MoveToEx(dc.GetSafeHdc(), client.left, client.bottom - 1, nullptr);
    ::LineTo(dc.GetSafeHdc(), client.right, client.bottom - 1);
    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(pen);
}

BOOL CSpecialDialog::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    HDC dc = pDC->GetSafeHdc();
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    HPEN pen = ::CreatePen(PS_SOLID, 1, PanelLine());
    // The previous pen is kept and selected back, because a pen must not be deleted while a device
    // context still holds it.
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, client.left, client.top, nullptr);
    ::LineTo(dc, client.left, client.bottom);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
    return TRUE;
}

BOOL CSpecialDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kSpecialResearch: OnResearch(); return TRUE;
    case kSpecialPosition: OnPosition(); return TRUE;
    case kSpecialRating: return TRUE;  // a caption only
    default: return CVelBaseDialog::OnCommand(wParam, lParam);
    }
}

CString CSpecialDialog::SummaryAddress(const CString& base, const CString& code)
{
    CString address = base;
    address.Trim();
    // The lower-case copy serves the scheme test only; the address returned keeps its own case.
    CString lower = address;
    lower.MakeLower();
    if (lower.Find("http://") != 0 && lower.Find("https://") != 0)
        return CString();
    if (code.GetLength() != 6)
        return CString();
    for (int i = 0; i < 6; ++i)
        if (!std::isalnum(static_cast<unsigned char>(code[i])))
            return CString();
    // Trailing slashes go first, so a base ending in "//" is still joined to the path by exactly
    // one.
    while (!address.IsEmpty() && address[address.GetLength() - 1] == '/')
        address = address.Left(address.GetLength() - 1);
    return address + "/free/viewzy/index/stockCode/" + code;
}

void CSpecialDialog::OnResearch()
{
    const CString code = CurrentCode();
    if (m_pSummary == nullptr || code.IsEmpty())
        return;
    // The object can outlive its window; in that case both are made anew before use.
    if (m_pSummary->GetSafeHwnd() == NULL && !MakeSummaryWindow())
        return;
    CWinApp* app = AfxGetApp();
    const CString base = app != nullptr ? app->GetProfileString(kSummarySection, kSummaryKey, "") : CString();
    const CString address = SummaryAddress(base, code);
    if (address.IsEmpty())
        return;
    CPublicData* data = GetPublicData();
    m_pSummary->SetWindowText((data != nullptr ? data->m_researchStockName : CString()) + " 研究报告摘要");
    m_pSummary->Navigate(address);
    m_pSummary->CenterWindow();
    m_pSummary->ShowWindow(SW_SHOW);
}

void CSpecialDialog::OnPosition()
{
    // Null here means that creation failed or the dialog has since deleted itself, so a new one is
    // made on demand.
    if (m_pPosition == nullptr) {
        m_pPosition = new CDlgShowCang(nullptr, reinterpret_cast<CVelBaseDialog**>(&m_pPosition));
        if (!m_pPosition->Create(kShowCangDialog, nullptr)) {
            delete m_pPosition;
            m_pPosition = nullptr;
            return;
        }
    }
    m_pPosition->ShowWindow(SW_SHOW);
}
