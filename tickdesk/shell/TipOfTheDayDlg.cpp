#include "tickdesk/shell/TipOfTheDayDlg.h"
#include <share.h>
#include <ctime>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/CommandLineInfo.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

IMPLEMENT_DYNAMIC(CTipOfTheDayDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CTipOfTheDayDlg, CVelBaseDialog)
    ON_BN_CLICKED(kTipNextButton, OnNextTip)
    ON_BN_CLICKED(kTipMoreButton, OnMoreInfo)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

const char kTipSection[] = "Tip";
const char kDefaultHeader[] = "您是否知道...";

CString TipsFilePath()
{
    return CString(GetFolderPath(kFolderSetting)) + "tips.txt";
}

// The file's creation time as ctime writes it, trailing blanks removed; empty when unknown.
CString CreationStamp(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return CString();
    ULARGE_INTEGER t;
    t.LowPart = data.ftCreationTime.dwLowDateTime;
    t.HighPart = data.ftCreationTime.dwHighDateTime;
    std::time_t seconds = static_cast<std::time_t>((t.QuadPart - 116444736000000000ULL) / 10000000ULL);
    const char* text = std::ctime(&seconds);
    CString stamp(text ? text : "");
    stamp.TrimRight();
    return stamp;
}

// One line without its end; false at the end of the file.
bool ReadLine(FILE* f, CString& line)
{
    std::string bytes;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        bytes.push_back(static_cast<char>(c));
    }
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = CString(bytes.c_str(), static_cast<int>(bytes.size()));
    return any;
}

long FileLength(FILE* f)
{
    long here = std::ftell(f);
    std::fseek(f, 0, SEEK_END);
    long length = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return length;
}

} // namespace

CString GetTipProfilePath()
{
    return CString(GetFolderPath(kFolderSetting)) + "Peltomark.ini";
}

TipLine SplitTipLine(const CString& line)
{
    TipLine t;
    t.header = kDefaultHeader;
    int first = line.Find('\t');
    if (first < 0) {
        t.tip = line;
        return t;
    }
    t.tip = line.Left(first);
    int second = line.Find('\t', first + 1);
    if (second < 0) {
        t.header = line.Mid(first + 1);
        return t;
    }
    if (second > first + 1)
        t.header = line.Mid(first + 1, second - first - 1);
    t.footer = line.Mid(second + 1);
    t.footer.TrimLeft(" \t");
    return t;
}

CTipOfTheDayDlg::CTipOfTheDayDlg(CWnd* pParent) : CVelBaseDialog(kTipDialog, pParent)
{
    CString profile = GetTipProfilePath();
    m_bStartup = ReadProfileInt(kTipSection, "StartUp", 0, profile) == 0;
    long position = ReadProfileInt(kTipSection, "FilePos", 0, profile);
    CString path = TipsFilePath();
    m_file = _fsopen(path, "rb", _SH_DENYNO);
    if (!m_file) {
        m_strHeader = "Oops!";
        m_strTip = "文件不存在！";
        return;
    }
    CString stamp = CreationStamp(path);
    char stored[128] = "";
    ::GetPrivateProfileStringA(kTipSection, "TimeStamp", "", stored, sizeof stored, profile);
    if (stamp != stored) {
        // A new file starts from the top.
        ::WritePrivateProfileStringA(kTipSection, "TimeStamp", stamp, profile);
        position = 0;
    }
    if (position < 0 || FileLength(m_file) < position)
        position = 0;
    std::fseek(m_file, position, SEEK_SET);
    GetNextTipString();
}

CTipOfTheDayDlg::~CTipOfTheDayDlg()
{
    if (m_file)
        std::fclose(m_file);
}

void CTipOfTheDayDlg::GetNextTipString()
{
    if (!m_file || FileLength(m_file) == 0)
        return;
    CString line;
    if (!ReadLine(m_file, line)) {
        // The tips go round.
        if (std::fseek(m_file, 0, SEEK_SET) != 0) {
            ::MessageBoxA(m_hWnd, "读取每日一贴文件时发生错误！", "错误", MB_OK | MB_ICONWARNING);
            return;
        }
        ReadLine(m_file, line);
    }
    WriteProfileInt(kTipSection, "FilePos", static_cast<int>(std::ftell(m_file)), GetTipProfilePath());
    m_nMoreInfo = 0;
    TipLine t = SplitTipLine(line);
    m_strTip = t.tip;
    m_strHeader = t.header;
    m_strFooter = t.footer;
}

void CTipOfTheDayDlg::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kTipStartupCheck, m_bStartup);
    DDX_Text(pDX, kTipText, m_strTip);
    DDX_Text(pDX, kTipFooter, m_strFooter);
    DDX_Text(pDX, kTipHeader, m_strHeader);
}

BOOL CTipOfTheDayDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    if (!m_file)
        if (CWnd* next = GetDlgItem(kTipNextButton))
            next->EnableWindow(FALSE);
    if (CWnd* more = GetDlgItem(kTipMoreButton))
        more->EnableWindow(m_nMoreInfo != 0);
    m_headerFont.reset(CPublicData::CreateFontByName("宋体", 12, 1));
    if (CWnd* header = GetDlgItem(kTipHeader); header && m_headerFont)
        header->SetFont(static_cast<HFONT>(m_headerFont->GetSafeHandle()));
    return TRUE;
}

void CTipOfTheDayDlg::OnNextTip()
{
    UpdateData(TRUE);
    GetNextTipString();
    if (CWnd* more = GetDlgItem(kTipMoreButton))
        more->EnableWindow(m_nMoreInfo != 0);
    UpdateData(FALSE);
}

void CTipOfTheDayDlg::OnMoreInfo()
{
    CString help = CString(GetFolderPath(kFolderSetting)) + "HELP.CHM";
    ::WinHelpA(m_hWnd, help, HELP_CONTEXT, m_nMoreInfo);
}

void CTipOfTheDayDlg::OnOK()
{
    UpdateData(TRUE);
    WriteProfileInt(kTipSection, "StartUp", m_bStartup ? 0 : 1, GetTipProfilePath());
    EndDialog(IDOK);
}

HBRUSH CTipOfTheDayDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    int id = pWnd ? ::GetDlgCtrlID(pWnd->m_hWnd) : 0;
    if (id == static_cast<int>(kTipText) || id == static_cast<int>(kTipFooter) || id == static_cast<int>(kTipHeader)) {
        ::SetBkColor(pDC->GetSafeHdc(), RGB(255, 255, 255));
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CTipOfTheDayDlg::OnPaint()
{
    CPaintDC dc(this);
    CWnd* panel = GetDlgItem(kTipPanel);
    CWnd* bulbPlace = GetDlgItem(kTipBulbBitmap);
    if (!panel || !bulbPlace)
        return;
    CRect rect;
    panel->GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.DeflateRect(6, 6);
    ::FillRect(dc.GetSafeHdc(), &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CRect place;
    bulbPlace->GetWindowRect(&place);
    ScreenToClient(&place);
    HBITMAP bulb = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kTipBulbBitmap));
    if (!bulb)
        return;
    BITMAP info = {};
    ::GetObjectA(bulb, sizeof info, &info);
    CRect strip(rect.left, rect.top, place.left + info.bmWidth, rect.bottom);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    HBRUSH shade = ::CreateSolidBrush(shadow);
    ::FillRect(dc.GetSafeHdc(), &strip, shade);
    ::DeleteObject(shade);
    // The bulb's white background takes the strip's colour.
    HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
    HGDIOBJ old = ::SelectObject(memory, bulb);
    ::TransparentBlt(dc.GetSafeHdc(), place.left, place.top, info.bmWidth, info.bmHeight, memory, 0, 0, info.bmWidth,
                     info.bmHeight, RGB(255, 255, 255));
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(bulb);
}

void ShowTipAtStartup()
{
    CCommandLineInfo info;
    if (CWinApp* app = AfxGetApp())
        app->ParseCommandLine(info);
    if (!info.m_bShowSplash)
        return;
    CTipOfTheDayDlg dlg;
    // Without a tips file there is nothing to show at start-up (the command still says so).
    if (dlg.m_bStartup && dlg.HasTipsFile())
        dlg.DoModal();
}

void ShowTipOfTheDay()
{
    CTipOfTheDayDlg dlg;
    dlg.DoModal();
}
