#include <winsock2.h>
#include "commlib/PasswordEditWipe.h"
#include "commlib/PropertyPageLogin.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "commlib/CommOptionsSheet.h"
#include "commlib/DialLoginDlg.h"
#include "commlib/LinkwireGlobals.h"
#include "commlib/SiteNames.h"
#include "commlib/SpeedTestDlg.h"
#include "commlib/SrvTest.h"
#include "commlib/WebLoginDlg.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/PaintDC.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/RunLog.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/skin/ControlSkinner.h"
#include "shared/skin/SkinPictures.h"

namespace {

constexpr int kSiteCombo = 1068, kUser = 1007, kPassword = 1008;
constexpr int kVisitor = 28638, kSettings = 11025, kServerTest = 11026, kQq = 28640, kWeibo = 28641;
constexpr int kButtonIds[7] = {IDOK, IDCANCEL, kSettings, kVisitor, kServerTest, kQq, kWeibo};
constexpr char kPositionSection[] = "LoginPostionSetting";
constexpr char kNoSite[] = "必须添加一个地址！";
constexpr char kChooseSite[] = "必须选择一个地址！";

struct PositionKey {
    const char* key;
    int control;  // 0: read and written, nothing to place
};
constexpr PositionKey kPositionKeys[] = {
    {"Address", kSiteCombo}, {"User", kUser}, {"PWD", kPassword}, {"AutoLogin", 0},
    {"Setting", kSettings}, {"Connect", IDOK}, {"YouKe", kVisitor}, {"Cancel", IDCANCEL},
    {"MaxSpeed", kServerTest}, {"RemPwd", 0}, {"QQLogin", kQq}, {"WeiBoLogin", kWeibo}, {"CLOSE", 0},
};

struct ButtonPicture {
    int control;
    const char* file;
};
constexpr ButtonPicture kButtonPictures[] = {
    {kServerTest, "first.bmp"}, {kSettings, "Set.bmp"}, {IDCANCEL, "Concle.bmp"}, {IDOK, "Load.bmp"},
    {kVisitor, "youke.bmp"}, {kQq, "qq.bmp"}, {kWeibo, "weibo.bmp"},
};

// The one-time automatic connection test flag of the loaded library, and its running test.
bool g_autoTestPending = true;
CSpeedTestDlg* g_speedTest = nullptr;

// Cancels (saving its order when complete) and deletes the running speed test.
void EndSpeedTest()
{
    if (CSpeedTestDlg* test = g_speedTest) {
        test->OnCancel();
        g_speedTest = nullptr;
        delete test;
    }
}

CString SettingFolderOf(const std::string& programIni)
{
    const size_t slash = programIni.find_last_of("\\/");
    return slash == std::string::npos ? CString() : CString(programIni.substr(0, slash + 1).c_str());
}

CString CutBeforeLastParen(const CString& text)
{
    const int paren = text.ReverseFind('(');
    return paren >= 0 ? text.Left(paren) : text;
}

void CopyField(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    lstrcpynA(field, text ? text : "", static_cast<int>(size));
}

// The wait of the automatic connection test: 2 without the file, 0 without the key.
int AutoTestWait(const std::string& programIni)
{
    if (programIni.empty() || ::GetFileAttributesA(programIni.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 2;
    return ::GetPrivateProfileIntA("通讯测试时间", "自动连接测试最长等待时间", 0, programIni.c_str());
}

}  // namespace

bool ParseLoginPosition(const char* value, RECT* rect, bool* valid)
{
    *rect = RECT{};
    *valid = false;
    long parts[4] = {};
    const char* p = value ? value : "";
    for (int i = 0; i < 4; ++i) {
        if (!(*p >= '0' && *p <= '9') && *p != '-')
            return false;
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(p, &end, 10);
        if (end == p || errno == ERANGE || n < -100000 || n > 100000)
            return false;
        parts[i] = n;
        p = end;
        if (i < 3) {
            if (*p != ',')
                return false;
            ++p;
        }
    }
    if (*p != '\0')
        return false;
    *valid = true;
    if (parts[2] <= 0 || parts[3] <= 0)
        return false;
    *rect = RECT{parts[0], parts[1], parts[0] + parts[2], parts[1] + parts[3]};
    return true;
}

BEGIN_MESSAGE_MAP(CPropertyPageLogin, CVelBaseDialog)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(kSiteCombo, OnSelchangeSite)
    ON_BN_CLICKED(kVisitor, OnVisitor)
    ON_BN_CLICKED(kSettings, OnCommSettings)
    ON_BN_CLICKED(kServerTest, OnServerTest)
    ON_BN_CLICKED(kQq, OnQqLogin)
    ON_BN_CLICKED(kWeibo, OnWeiboLogin)
END_MESSAGE_MAP()

CPropertyPageLogin::CPropertyPageLogin(SiteCommonInfo& record, CommSiteSettings& settings, const char* commIni,
                                       const char* programIni, CWnd* parent)
    : CVelBaseDialog(IDD_COMM_LOGIN, parent), m_record(record), m_settings(settings),
      m_commIni(commIni ? commIni : ""), m_programIni(programIni ? programIni : "")
{
}

CPropertyPageLogin::~CPropertyPageLogin() = default;

int CPropertyPageLogin::ServerKind() const
{
    int kind = 0;
    for (uint8_t marker : m_record.mainLogin)
        kind += marker;
    return kind;
}

void CPropertyPageLogin::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    for (int i = 0; i < 7; ++i)
        DDX_SkinControl(pDX, kButtonIds[i], m_buttons[i]);
    DDX_SkinControl(pDX, kSiteCombo, m_siteList);
    CString user = pDX->m_bSaveAndValidate ? CString() : CString(m_record.savedUser, static_cast<int>(strnlen(m_record.savedUser, sizeof m_record.savedUser)));
    CString password = pDX->m_bSaveAndValidate ? CString() : CString(m_record.savedPassword, static_cast<int>(strnlen(m_record.savedPassword, sizeof m_record.savedPassword)));
    DDX_Text(pDX, kUser, user);
    DDX_Text(pDX, kPassword, password);
    if (pDX->m_bSaveAndValidate) {
        // At most 63 characters and the terminating zero.
        CopyField(m_record.savedUser, sizeof m_record.savedUser, user);
        CopyField(m_record.savedPassword, sizeof m_record.savedPassword, password);
    }
    WipeString(password);
}

BOOL CPropertyPageLogin::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // No caption is drawn; the text names the window in the task list and to tools.
    ::SetWindowTextA(m_hWnd, "登录");
    if (m_record.fastestOnReconnect && g_autoTestPending && !g_speedTest) {
        g_autoTestPending = false;
        g_speedTest = new CSpeedTestDlg(nullptr, &g_speedTest);
        if (g_speedTest->m_hWnd)
            g_speedTest->CenterWindow(this);
        const int wait = AutoTestWait(m_programIni);
        const int count = g_speedTest->CountTestableSites(wait);
        if (count > 0) {
            g_speedTest->SetTimeBudget(count * wait);
            g_speedTest->CountAndStart();
        } else {
            CSpeedTestDlg* test = g_speedTest;
            g_speedTest = nullptr;
            delete test;
        }
    }
    FillSiteList();
    const int kind = ServerKind();
    if (kind >= 1 && kind <= 5 && m_record.autoSite[kind - 1] != 255)
        m_siteList.EnableWindow(m_record.autoSite[kind - 1] == 0);

    const CString folder = SettingFolderOf(m_programIni);
    if (!folder.IsEmpty() && LoadBitmapFile(&m_background, folder + "login.bmp", nullptr)) {
        BITMAP info = {};
        ::GetObjectA(static_cast<HBITMAP>(m_background.m_hObject), sizeof info, &info);
        ::SetWindowPos(m_hWnd, NULL, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CenterWindow();
        PlaceControls();
        for (const ButtonPicture& picture : kButtonPictures) {
            for (int i = 0; i < 7; ++i) {
                if (kButtonIds[i] == picture.control)
                    m_buttons[i].LoadBitmaps(folder + picture.file);
            }
        }
        ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    }
    if (m_record.savePassword == 0 &&
        (lstrcmpA(m_record.savedUser, "sinapublic") == 0 || lstrcmpA(m_record.savedUser, "qqpublic") == 0)) {
        SetDlgItemText(kUser, "");
        SetDlgItemText(kPassword, "");
    }
    return TRUE;
}

void CPropertyPageLogin::PlaceControls()
{
    const char* ini = m_programIni.c_str();
    for (const PositionKey& row : kPositionKeys) {
        char value[256] = {};
        ::GetPrivateProfileStringA(kPositionSection, row.key, "", value, sizeof value, ini);
        RECT rect;
        bool valid = false;
        const bool placed = ParseLoginPosition(value, &rect, &valid);
        if (!valid)
            ::WritePrivateProfileStringA(kPositionSection, row.key, "", ini);
        HWND control = row.control ? ::GetDlgItem(m_hWnd, row.control) : NULL;
        if (!control)
            continue;
        if (placed)
            ::MoveWindow(control, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
        else
            ::ShowWindow(control, SW_HIDE);
    }
}

void CPropertyPageLogin::FillSiteList()
{
    UpdateData(FALSE);
    m_siteList.ResetContent();
    const int kind = ServerKind();
    const CString current = CommSiteSettings::GetCurrentSiteName(&m_record, kind);
    std::vector<CString> sections;
    m_settings.ListSites(sections, kind, m_commIni.c_str());
    ConnectInfo site;
    for (const CString& section : sections) {
        if (!m_settings.ReadSiteRecord(section, &site, kind, m_commIni.c_str()))
            continue;
        const CString name(site.siteName, static_cast<int>(strnlen(site.siteName, sizeof site.siteName)));
        const int index = m_siteList.AddString(SiteDisplayName(name));
        if (index >= 0 && lstrcmpiA(name, current) == 0)
            m_siteList.SetCurSel(index);
    }
    SecureZeroMemory(&site, sizeof site);
    OnSelchangeSite();
}

bool CPropertyPageLogin::ReadEntrySite(const CString& text, ConnectInfo* site, CString* section)
{
    *section = MakeSiteSectionName(ServerKind(), CutBeforeLastParen(text));
    return m_settings.ReadSiteRecord(*section, site, ServerKind(), m_commIni.c_str()) != 0;
}

void CPropertyPageLogin::OnSelchangeSite()
{
    const int selected = m_siteList.GetCurSel();
    if (selected < 0)
        return;
    CString text, section;
    m_siteList.GetLBText(selected, text);
    ConnectInfo site;
    const bool found = ReadEntrySite(text, &site, &section);
    SecureZeroMemory(&site, sizeof site);
    if (!found)
        return;
    const int kind = ServerKind();
    if (kind >= 1 && kind <= 6) {
        CopyField(m_record.currentSite[kind - 1], sizeof m_record.currentSite[0], section);
        m_settings.WriteSiteCommonInfo(&m_record, m_commIni.c_str());
    }
    UpdateData(FALSE);
}

void CPropertyPageLogin::OnOK()
{
    UpdateData(TRUE);
    if (!ApplySiteChoice())
        return;
    // The test's budget timer ends the wait at the latest.
    while (g_speedTest) {
        if (g_speedTest->IsDone()) {
            EndSpeedTest();
            break;
        }
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    CVelBaseDialog::OnOK();
}

int CPropertyPageLogin::ApplySiteChoice()
{
    if (!m_pCaller)
        return 1;
    const int selected = m_siteList.GetCurSel();
    if (selected < 0) {
        if (m_siteList.GetCount() == 0) {
            ShowMessage(kNoSite);
        } else {
            ShowMessage(kChooseSite);
            m_siteList.SetFocus();
        }
        return 0;
    }
    CString text, section;
    m_siteList.GetLBText(selected, text);
    ConnectInfo site;
    if (!ReadEntrySite(text, &site, &section)) {
        ShowMessage(kNoSite);
        return 0;
    }
    const int kind = ServerKind();
    if (kind >= 1 && kind <= 6 && m_record.autoSite[kind - 1] == 1) {
        ConnectInfo drawn;
        if (m_settings.PickRandomSite(&drawn, kind, m_commIni.c_str()))
            std::memcpy(&site, &drawn, sizeof site);
        SecureZeroMemory(&drawn, sizeof drawn);
    }
    CommSiteSettings::ApplySite(m_pCaller, &site, &m_record);
    SecureZeroMemory(&site, sizeof site);
    return 1;
}

void CPropertyPageLogin::OnCancel()
{
    CVelBaseDialog::OnCancel();
    EndSpeedTest();
}

LRESULT CPropertyPageLogin::HitTestCaption(CPoint point)
{
    const LRESULT hit = CVelBaseDialog::HitTestCaption(point);
    if (hit == HTCLIENT)
        return HTCAPTION;
    if (hit == HTCAPTION || hit == HTSYSMENU)
        return 0;
    return hit;
}

void CPropertyPageLogin::ShowMessage(const char* text)
{
    ::MessageBoxA(m_hWnd, text, "提示", MB_OK);
}

void CPropertyPageLogin::OnPaint()
{
    CPaintDC dc(this);
    if (!m_background.m_hObject)
        return;
    BITMAP info = {};
    ::GetObjectA(static_cast<HBITMAP>(m_background.m_hObject), sizeof info, &info);
    HDC memory = ::CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ old = ::SelectObject(memory, m_background.m_hObject);
    ::BitBlt(dc.m_hDC, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

void CPropertyPageLogin::OnVisitor()
{
    const std::string file = m_commIni;
    char account[64] = {};
    ::GetPrivateProfileStringA(kWebLoginSection, "VisitorAccount", "", account, sizeof account, file.c_str());
    if (!account[0]) {
        WriteRunLog("登录: 未设置游客帐号");
        return;
    }
    CopyField(m_record.savedUser, sizeof m_record.savedUser, account);
    CopyField(m_record.savedPassword, sizeof m_record.savedPassword, account);
    SecureZeroMemory(account, sizeof account);
    m_record.savePassword = 1;
    UpdateData(FALSE);
    CVelBaseDialog::OnOK();
}

int CPropertyPageLogin::RunWebLogin(int button)
{
    WebLoginSettings web;
    web.Read(m_commIni.c_str());
    const WebLoginProvider provider = button == kQq ? WebLoginProvider::Qq : WebLoginProvider::Weibo;
    const CString state = NewWebLoginState();
    const CString address = web.AuthorisationAddress(provider, state);
    if (address.IsEmpty()) {
        WriteRunLog(provider == WebLoginProvider::Qq ? "登录: 未设置QQ网页登录地址" : "登录: 未设置微博网页登录地址");
        return 0;
    }
    CWebLoginDlg dialog(m_record, web.redirectHost, state, web.sharedPassword, this);
    dialog.m_strStartUrl = address;
    return dialog.DoModal() == IDOK ? 1 : 0;
}

void CPropertyPageLogin::FinishWebLogin(int button)
{
    if (RunWebLogin(button) != 1)
        return;
    UpdateData(FALSE);
    CVelBaseDialog::OnOK();
}

void CPropertyPageLogin::OnQqLogin() { FinishWebLogin(kQq); }
void CPropertyPageLogin::OnWeiboLogin() { FinishWebLogin(kWeibo); }

void CPropertyPageLogin::OnCommSettings()
{
    if (OpenCommSettingsSheet(m_pCaller, "", true, true, true, true, true, 0, true, true, this->m_hWnd) == 1) {
        m_settings.ReadSiteCommonInfo(&m_record, m_commIni.c_str());
        FillSiteList();
    }
}

void CPropertyPageLogin::OnServerTest()
{
    // The test refills the site list with the ranking and selects the fastest; the current
    // site it stored is taken into this dialog's record, which is stored again at its end.
    RunServerTest(this, nullptr, 0, nullptr);
    SiteCommonInfo stored = {};
    if (m_settings.ReadSiteCommonInfo(&stored, m_commIni.c_str()) > 0) {
        const int kind = ServerKind();
        if (kind >= 1 && kind <= 6)
            std::memcpy(m_record.currentSite[kind - 1], stored.currentSite[kind - 1], sizeof stored.currentSite[0]);
    }
    SecureZeroMemory(&stored, sizeof stored);
}

void CPropertyPageLogin::OnDestroy()
{
    WipePasswordEdit(::GetDlgItem(m_hWnd, kPassword));
    CVelBaseDialog::OnDestroy();
}

int ShowLoginDialog(ConnectInfo* caller, const char*, HWND parent)
{
    const std::string file = GetLibraryProfile();
    const std::string programIni = GetProgramIniPath();
    SiteCommonInfo& record = GetLibrarySettingsRecord();
    CommSiteSettings& settings = LibrarySiteSettings();
    settings.ReadSiteCommonInfo(&record, file.empty() ? nullptr : file.c_str());
    record.loginDialogFlag = 1;
    CPropertyPageLogin dialog(record, settings, file.c_str(), programIni.c_str(),
                              parent && ::IsWindow(parent) ? CWnd::FromHandle(parent) : nullptr);
    dialog.m_pCaller = caller;
    const INT_PTR result = dialog.DoModal();
    settings.WriteSiteCommonInfo(&record, file.empty() ? nullptr : file.c_str());
    return result == IDOK ? 1 : 0;
}
