/*
 * Hosts an HTML view in a child dialog, paints a loading picture until the page is complete, and
 * carries out the command links clicked in that page. One registered message serves both: its own
 * number in both parameters means complete, otherwise lParam points to the clicked address. A
 * click passes the sender check in OnClickUrlEntry and the page origin check in OnClickUrl, is
 * split into fields at the ampersands, and ends in a page, item, tool or column branch. Painting,
 * sizing and placing the view all depend on m_bDocumentComplete, which starts FALSE and is only
 * ever set to TRUE here.
 */
#include "tickdesk/info/HtmlInfoDlg.h"
#include <cstdlib>
#include <cstring>
#include "platform/classlib/DC.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/StringArray.h"
#include "platform/html/HtmlCtrl.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/RunLog.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/SkinPictures.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/DlgZqInfoDataBrowse.h"
#include "tickdesk/info/InfoAddressRule.h"
#include "tickdesk/info/InfoReadMarks.h"
#include "tickdesk/info/InfoServiceDialogs.h"
#include "tickdesk/info/InfoStripHost.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/info/ZqLinkGrammar.h"

IMPLEMENT_DYNCREATE(CHtmlInfoDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CHtmlInfoDlg, CVelBaseDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE_NAME("HTML_MSG_CLICKURL", OnClickUrlEntry)
END_MESSAGE_MAP()

namespace {

constexpr const char* kLoadingPicture = "快捷菜单下半部背景.bmp";
constexpr const char* kLoadingText = "数据装载中...";
constexpr const char* kSystemInfoSection = "_系统信息_";
constexpr UINT kCompileDragOpen = 4096;
constexpr int kCompileDragOpenKind = 4097;
constexpr UINT kCompileDragText = 4114;
constexpr UINT kCmdInfoTree = 28508;
constexpr int kCmdNone = 0;

// Tool numbers that are one command of the main window.
struct ToolCommand {
    int number;
    UINT command;
};
// A number missing here is sent to the main window as the command itself. 3000, 3003, 3010, 3011,
// 3013 and 3014 are missing because RunToolLink has its own cases for them.
constexpr ToolCommand kToolCommands[] = {
    {3001, 26203}, {3002, 30097}, {3004, 30066}, {3005, 30067}, {3006, 30106}, {3007, 30080}, {3008, 30107},
    {3009, 30128}, {3012, 30219}, {3015, 30216}, {3016, 30074}, {3017, 30113}, {3018, 30234}, {3019, 30284},
    {3020, 30285}, {3021, 30236}, {3022, 30210}, {3023, 30025}, {3024, 30068}, {3025, 30059}, {3026, 30135},
    {3027, 30007}, {3028, 30054}, {3029, 30055}, {3030, 30056}, {3031, 30057}, {3032, 30058}, {3033, 30059},
    {3034, 30060}, {3035, 30061}, {3036, 30062},
};

UINT ToolCommandOf(int number)
{
    for (const ToolCommand& tool : kToolCommands)
        if (tool.number == number)
            return tool.command;
    return kCmdNone;
}

// Digits only: an empty text, a sign or a space is refused.
bool IsDecimal(const CString& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Takes a path below a folder and refuses empty text, a leading slash, a colon and any ".." step.
// The added slashes let one search find ".." at the start, in the middle and at the end: "..\x"
// becomes "/../x/" and is refused, while "a..b" passes.
bool IsPlainRelative(const CString& path)
{
    if (path.IsEmpty() || path[0] == '\\' || path[0] == '/' || path.Find(':') >= 0)
        return false;
    CString forward = path;
    forward.Replace('\\', '/');
    return ("/" + forward + "/").Find("/../") < 0;
}

// Empty fields are kept, so positions stay fixed: "a&&b" gives three fields, and an empty text
// gives one empty field.
std::vector<CString> SplitAmpersands(const CString& text)
{
    std::vector<CString> fields;
    int start = 0;
    while (true) {
        const int at = text.Find('&', start);
        if (at < 0) {
            fields.push_back(text.Mid(start));
            return fields;
        }
        fields.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
}

// Keeps the focus where it was when a step of the dialog's own would move it into the dialog.
class FocusKeeper {
public:
    explicit FocusKeeper(const CWnd& dialog) : m_dialog(dialog), m_before(::GetFocus()) {}
    // Acts only when the focus has landed on the dialog or one of its children; a move to some
    // other window is left alone.
    ~FocusKeeper()
    {
        const HWND now = ::GetFocus();
        const HWND mine = m_dialog.GetSafeHwnd();
        // If the earlier window is gone, or none had the focus, no window gets it.
        if (now != m_before && now != NULL && mine != NULL && (now == mine || ::IsChild(mine, now)))
            ::SetFocus(m_before != NULL && ::IsWindow(m_before) ? m_before : NULL);
    }

private:
    // Must outlive the keeper. Its handle is read only at the end, because the constructor starts
    // a keeper before Create has made the window.
    const CWnd& m_dialog;
    HWND m_before;
};

}  // namespace

// An address of exactly two fields carries the rest as hexadecimal text in the second, which is
// decoded and split again. "x&612662" decodes to "x&a&b" and gives x, a and b. Other counts are
// returned as they were split.
std::vector<CString> SplitInfoLinkFields(const CString& address)
{
    std::vector<CString> fields = SplitAmpersands(address);
    if (fields.size() == 2) {
        const std::string decoded = HexDecodeText(fields[1]);
        fields = SplitAmpersands(fields[0] + "&" + CString(decoded.c_str()));
    }
    return fields;
}

// These characters would end the key, open a section or comment, or start a new line in the ini
// file.
bool IsPlainInfoTreeKey(const CString& name)
{
    return !name.IsEmpty() && name.FindOneOf("=[];\r\n") < 0;
}

CHtmlInfoDlg::CHtmlInfoDlg()
    : CVelBaseDialog(kHtmlInfoDlgTemplate, nullptr), m_pView(nullptr), m_ppSelf(nullptr), m_bDocumentComplete(FALSE)
{
}

// Creates the window at once. With ppSelf given, the object deletes itself when its window goes
// and clears that pointer, so it must come from new and ppSelf must stay valid that long.
CHtmlInfoDlg::CHtmlInfoDlg(CWnd* pParent, CHtmlInfoDlg** ppSelf, LPCSTR lpszAddress)
    : CVelBaseDialog(kHtmlInfoDlgTemplate, pParent), m_pView(nullptr), m_ppSelf(ppSelf), m_bDocumentComplete(FALSE)
{
    // Has to be set before Create, which runs OnInitDialog, and CreateView there takes its start
    // address from it.
    m_strUrl = ResolveInfoAddress(lpszAddress != nullptr ? lpszAddress : "");
    // The strip shows itself without taking the focus from the page being typed on.
    FocusKeeper keep(*this);
    // A child strip inside its bar: the plain show, as an animation would activate it.
    m_nShowMode = 2;
    if (pParent != nullptr && Create(kHtmlInfoDlgTemplate, pParent))
        ShowWindowAnimated(SW_SHOW);
}

CHtmlInfoDlg::~CHtmlInfoDlg() = default;

BOOL CHtmlInfoDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    CreateView();
    return TRUE;
}

// Makes the view once; later calls return the same one. Returns nullptr when the window cannot be
// created, and m_pView then stays null, which the other methods test for.
CZqHtmlView* CHtmlInfoDlg::CreateView()
{
    if (m_pView != nullptr)
        return m_pView;
    auto* view = new CZqHtmlView;  // deletes itself with its window
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kHtmlInfoViewId)) {
        return nullptr;
    }
    // Set before OnInitialUpdate, since the page may complete during that call and OnClickUrl
    // ignores the notice while m_pView is null.
    m_pView = view;
    view->m_pOwner = this;
    view->m_bKeysToPage = 1;
    view->m_strStartUrl = m_strUrl;
    view->OnInitialUpdate();
    // Loads are synchronous here: a page that is complete already fills the dialog.
    if (m_bDocumentComplete)
        FillView();
    else
        view->MoveWindow(0, 0, 0, 0);
    return m_pView;
}

void CHtmlInfoDlg::FillView()
{
    if (m_pView == nullptr || m_pView->GetSafeHwnd() == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    m_pView->MoveWindow(client.left, client.top, client.Width(), client.Height(), TRUE);
}

// Stores the address even without a view, so that a view created later starts there. An empty
// address leaves the page on show as it is. The complete flag is not reset, so the loading picture
// does not return for later pages.
void CHtmlInfoDlg::Navigate(LPCSTR lpszAddress)
{
    m_strUrl = ResolveInfoAddress(lpszAddress != nullptr ? lpszAddress : "");
    if (m_pView == nullptr || m_strUrl.IsEmpty() || lpszAddress == nullptr || *lpszAddress == '\0')
        return;
    if (CHtmlCtrl* control = m_pView->GetBrowserControl())
        control->Refresh(1);
    m_pView->Navigate(m_strUrl);
}

void CHtmlInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CVelBaseDialog::OnSize(nType, cx, cy);
    // Sizes arrive before the view exists and while it loads. Until the page is complete the view
    // keeps its zero size, so that the loading picture stays visible.
    if (m_bDocumentComplete && m_pView != nullptr)
        FillView();
}

void CHtmlInfoDlg::PaintLoading(CDC* pDC, const CRect& rect)
{
    DrawSkinBitmap(pDC, rect.left, rect.top, rect.Width(), rect.Height(), kLoadingPicture, 1);
    const COLORREF old = pDC->SetTextColor(RGB(255, 0, 0));
    CRect text = rect;
    // DT_VCENTER works only together with DT_SINGLELINE.
    pDC->DrawText(kLoadingText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(old);
}

void CHtmlInfoDlg::OnPaint()
{
    // Constructed even when there is nothing to draw: it validates the update region, without
    // which WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (m_bDocumentComplete)
        return;
    CRect client;
    GetClientRect(&client);
    PaintLoading(&dc, client);
}

// Sends a copy of each key message to the active page view, so the page's keys work while the
// focus is in this dialog. Returning FALSE lets the message also go its normal way to the window
// it was meant for. Only without an active page does the base class get it, with the usual dialog
// key handling.
BOOL CHtmlInfoDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_UNICHAR) {
        // F1-F12 on the view went to the page already (the view's own key rule).
        const bool viewSent = m_pView != nullptr && pMsg->message == WM_KEYDOWN && pMsg->wParam >= VK_F1 &&
                              pMsg->wParam <= VK_F12 &&
                              (pMsg->hwnd == m_pView->GetSafeHwnd() || ::IsChild(m_pView->GetSafeHwnd(), pMsg->hwnd));
        if (CWnd* page = GetInfoStripHost().GetActivePageView()) {
            if (!viewSent && page->GetSafeHwnd() != NULL) {
                ::SetActiveWindow(page->GetSafeHwnd());
                ::SendMessageA(page->GetSafeHwnd(), pMsg->message, pMsg->wParam, pMsg->lParam);
            }
            return FALSE;
        }
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

void CHtmlInfoDlg::ActivateActivePage() { GetInfoStripHost().ActivateActivePage(); }

// The last call for the window. Without m_ppSelf the object is left to its owner.
void CHtmlInfoDlg::PostNcDestroy()
{
    m_pView = nullptr;  // went with its window
    if (m_ppSelf != nullptr) {
        *m_ppSelf = nullptr;
        // No member may be touched after this.
        delete this;
    }
}

LRESULT CHtmlInfoDlg::OnClickUrlEntry(WPARAM wParam, LPARAM lParam)
{
    // lParam is an address text: only this process's senders are heard.
    const UINT message = GetRegisteredMessageId(kMsgHtmlClickUrl);
    // The document-complete notice carries no address; a click's address only this process's
    // senders may hand in.
    const bool complete = wParam == message && lParam == static_cast<LPARAM>(message);
    if (!complete && !AcceptRegisteredMessage(m_hWnd, message, wParam, lParam))
        return 0;
    return OnClickUrl(wParam, lParam);
}

// Returns 0 for an address with fewer than three fields or an item the host did not run; otherwise
// 1 or the branch's result, also for links it ignores or refuses. The third field is looked at
// before the second, so "page" there wins even when the second names the tool bar.
LRESULT CHtmlInfoDlg::OnClickUrl(WPARAM wParam, LPARAM lParam)
{
    const UINT id = GetRegisteredMessageId(kMsgHtmlClickUrl);
    // The full-width comparison keeps a pointer whose low 32 bits happen to equal the id from
    // being taken for the notice.
    if (wParam == id && static_cast<UINT>(lParam) == id && lParam == static_cast<LPARAM>(id)) {
        if (m_pView != nullptr) {
            m_bDocumentComplete = TRUE;
            FocusKeeper keep(*this);
            FillView();
        }
        return 1;
    }
    InfoStripHost& host = GetInfoStripHost();
    if (!host.IsMainFrame(host.GetMainWindow()))
        return 1;
    ActivateActivePage();
    // A click without an address only activates the active page.
    if (lParam == 0)
        return 1;
    const CString address = reinterpret_cast<LPCSTR>(lParam);
    const std::vector<CString> fields = SplitInfoLinkFields(address);
    if (fields.size() < 3)
        return 0;
    // Command links act only from the program's own pages; the hexadecimal form passes the
    // view's filter, so the document is checked here as well.
    const CString origin = m_pView != nullptr ? m_pView->GetNavigationOrigin() : CString();
    if (!IsOwnPageOrigin(origin, GetModuleFolder())) {
        WriteRunLog("CHtmlInfoDlg: command link refused in " + origin);
        return 1;
    }
    if (fields[2].CompareNoCase("page") == 0) {
        // A missing or unsuitable path opens nothing, but the link still counts as handled.
        if (fields.size() > 3 && IsPlainRelative(fields[3]))
            host.NavigatePageView(GetFolderPath(kFolderSelfMenu) + fields[3]);
        return 1;
    }
    if (GetLinkOpenMode(fields[2]) != 0) {
        CString item = fields.size() > 3 ? fields[3] : CString();
        // Turns "a||b" into "a//b" before the host gets the item.
        item.Replace("||", "//");
        return host.ExecuteInfoItem(item) ? 1 : 0;
    }
    if (fields[1].CompareNoCase("左边资讯树") == 0)
        return 1;
    if (fields[1].CompareNoCase("工具条") == 0)
        return RunToolLink(fields);
    return RunColumnLink(fields);
}

// Fields 4 and 5 are offsets from the main window's top left corner; a missing one leaves that
// coordinate at the cursor. With the window at left 100, a field 4 of "20" gives x 120. Without a
// main window the offsets count from 0.
CPoint CHtmlInfoDlg::MenuPosition(const std::vector<CString>& fields)
{
    InfoStripHost& host = GetInfoStripHost();
    CPoint point = host.GetCursorPos();
    CRect window(0, 0, 0, 0);
    if (CWnd* main = host.GetMainWindow())
        ::GetWindowRect(main->GetSafeHwnd(), &window);
    if (fields.size() >= 5)
        point.x = window.left + std::atoi(fields[4]);
    if (fields.size() >= 6)
        point.y = window.top + std::atoi(fields[5]);
    return point;
}

void CHtmlInfoDlg::PopupMenuBarMenu(const std::vector<CString>& fields)
{
    InfoStripHost& host = GetInfoStripHost();
    const int k = fields.size() >= 4 ? std::atoi(fields[3]) : 0;
    const HMENU menu = host.GetMenuBarSubMenu(k);
    if (menu == NULL)
        return;
    const CPoint point = MenuPosition(fields);
    CWnd* frame = host.GetActiveFrame();
    host.UpdateMenuCmdUI(menu, frame);
    host.TrackMenu(frame, menu, point.x, point.y, 0x801);
}

// Runs the tool whose number is in the third field. The negative cases return directly and leave
// the activation alone; the others break out of the switch and activate the active page at the
// end.
LRESULT CHtmlInfoDlg::RunToolLink(const std::vector<CString>& fields)
{
    InfoStripHost& host = GetInfoStripHost();
    CWnd* main = host.GetMainWindow();
    const HWND mainWnd = main != nullptr ? main->GetSafeHwnd() : NULL;
    const int number = std::atoi(fields[2]);
    switch (number) {
    case -1:
        return 1;
    case -100:
        ::SendMessageA(mainWnd, WM_CLOSE, 0, 0);  // the normal close: its saves run
        return 1;
    case -101:
        ::ShowWindow(mainWnd, ::IsZoomed(mainWnd) ? SW_RESTORE : SW_MAXIMIZE);
        return 1;
    case -102:
        ::ShowWindow(mainWnd, SW_MINIMIZE);
        return 1;
    case -103:
        PopupMenuBarMenu(fields);
        return 1;
    case -104:
        // Without a text field or an active frame nothing is sent.
        if (fields.size() >= 4)
            if (CWnd* frame = host.GetActiveFrame()) {
                // Lives only in this block, so the receiver must copy what it needs before
                // returning.
                DragStockInfo record;
                record.firstWord = static_cast<int32_t>(kCompileDragText);
                record.SetText(fields[3]);
                AfxSendInProcess(frame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileDragData), kCompileDragText,
                                 reinterpret_cast<LPARAM>(&record));
            }
        return 1;
    case -105:
        host.RefreshPage();
        return 1;
    case -106: {
        const CPoint point = MenuPosition(fields);
        return ShowPageMenu(point.x, point.y);
    }
    case 3000:
        host.Relogin();
        break;
    case 3003:
        // This record is a member and is used again, so it is cleared before it is filled.
        m_cmdRecord.Reset();
        m_cmdRecord.firstWord = kCompileDragOpenKind;
        m_cmdRecord.SetText("83");
        AfxSendInProcess(mainWnd, GetRegisteredMessageId(kMsgCompileDragData), kCompileDragOpen,
                         reinterpret_cast<LPARAM>(&m_cmdRecord));
        break;
    case 3010:
    case 3011:
        host.RunUserStockMenu(number == 3011);
        break;
    case 3013:
        host.OpenPageWithDialog("全景图");
        break;
    case 3014:
        if (CWnd* frame = host.GetActiveFrame())
            ::SendMessageA(frame->GetSafeHwnd(), WM_COMMAND, kCmdInfoTree, 0);
        break;
    default: {
        const UINT command = ToolCommandOf(number);
        // The step through uint32_t stops sign extension in a 64-bit WPARAM: an unlisted -7 is
        // sent as 0xFFFFFFF9.
        const WPARAM id = command != kCmdNone ? command : static_cast<WPARAM>(static_cast<uint32_t>(number));
        ::SendMessageA(mainWnd, WM_COMMAND, id, 0);
        break;
    }
    }
    ActivateActivePage();
    return 1;
}

// Offers the page names from the ini section plus a save entry, and opens the chosen page or sends
// the save command to the active frame. No file, no keys or no menu ends quietly with 1, the same
// result as a choice.
int CHtmlInfoDlg::ShowPageMenu(int x, int y)
{
    InfoStripHost& host = GetInfoStripHost();
    const CString file = host.GetFilterMenuCfgPath();
    const char* section = "多图组合页面名称";
    CStringArray keys;
    if (file.IsEmpty() || ReadProfileKeys(section, keys, file) == 0 || keys.GetSize() == 0)
        return 1;
    CVelMenu menu;
    if (!AttachNewMenu(menu))
        return 1;
    std::vector<CString> names;
    for (int i = 0; i < keys.GetSize(); ++i) {
        CString value;
        ReadProfileString(section, keys[i], value, file);
        if (value.IsEmpty())
            continue;
        names.push_back(value);
        // The name is stored first, so its id is its position counted from 1, and 0 stays free for
        // no choice. Ids follow names, not keys: if the second of three values is empty, the third
        // gets id 2 and is found at names[1].
        menu.AppendMenu(MF_STRING, names.size(), value);
    }
    menu.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
    menu.AppendMenu(MF_STRING, kCmdSavePage, "保存");
    const int chosen = host.TrackMenu(this, menu.GetSafeHmenu(), x, y, 0xE86);
    // Tested before the range of names, so the save id must stay above the number of pages
    // offered.
    if (chosen == static_cast<int>(kCmdSavePage)) {
        if (CWnd* frame = host.GetActiveFrame())
            ::SendMessageA(frame->GetSafeHwnd(), WM_COMMAND, kCmdSavePage, 0);
    } else if (chosen >= 1 && chosen <= static_cast<int>(names.size())) {
        host.OpenPageWithDialog(names[chosen - 1]);
    }
    return 1;
}

// Shows the column in the info tree page, records its path in InfoTree.ini and then starts the
// download. The page may be missing; the ini entry and the download go ahead without it.
LRESULT CHtmlInfoDlg::RunColumnLink(const std::vector<CString>& fields)
{
    const CString& column = fields[2];
    const CString idText = fields.size() > 3 ? fields[3] : CString();
    // The column name becomes an InfoTree.ini key and the id part of its value.
    if (!IsPlainInfoTreeKey(column) || !IsDecimal(idText)) {
        WriteRunLog("CHtmlInfoDlg: column link not taken: " + column);
        return 1;
    }
    // A missing or empty field counts as 0, which shows both parts; 6 hides the list and 2 hides
    // the content.
    const int source = fields.size() >= 5 && !fields[4].IsEmpty() ? std::atoi(fields[4]) : 0;
    CDlgZqInfoDataBrowse* browser = GetInfoStripHost().ShowInfoInTreePage();
    if (browser != nullptr) {
        const int listShown = source != 6 ? 1 : 0;
        const int contentShown = source != 2 ? 1 : 0;
        // Compares with the old flags, so it has to come before they are overwritten in the next
        // lines.
        browser->m_bUseSavedTopHeight = listShown != browser->m_bListShown || contentShown != browser->m_bContentShown;
        browser->m_bListShown = listShown;
        browser->m_bContentShown = contentShown;
        browser->m_bSkipGradePrompt = 1;
        browser->RecalcLayout();
    }
    const int id = std::atoi(idText);
    CString value;
    // The doubled percent sign leaves a literal %s in the stored value: id 12 gives "12\12;12\%s".
    value.Format("%d\\%d;%d\\%%s", id, id, id);
    // Written before the download starts, because the request names this same section, key and
    // file.
    WriteProfileString(kSystemInfoSection, column, value, GetFolderPath(kFolderSetting) + "InfoTree.ini");
    if (browser != nullptr) {
        browser->ReloadReadMarks(id);
        browser->m_strColumnSuffix = source == 2 ? "    来源于[信源通]" : "";
    }
    ShowInfoDownloadDialog(column, kSystemInfoSection,
                           static_cast<uint32_t>(reinterpret_cast<uintptr_t>(browser) & 0xFFFFFFFFu));
    return 1;
}

// Builds the request packet and hands its bytes to the download dialog. An exception on the way
// ends in a run log line and does not reach the caller.
void ShowInfoDownloadDialog(const CString& column, const CString& section, uint32_t owner)
{
    try {
        int16_t length = 0;
        uint8_t* packet = BuildInfoRequest(nullptr, AdvanceRequestSequence(1), &length, 0x0502, "%s特色资讯路径", owner,
                                           nullptr, section, column, "InfoTree.ini");
        std::vector<uint8_t> bytes;
        // A null packet or a length of 0 or less leaves the vector empty, and no dialog is opened.
        if (packet != nullptr && length > 0)
            bytes.assign(packet, packet + length);
        // The packet belongs to this function once it is built; the dialog gets the copy. Deleting
        // null does nothing.
        delete[] packet;
        if (!bytes.empty())
            GetInfoServiceDialogs().ShowTitleListDownload(column, std::move(bytes));
    } catch (...) {
        // Zeroed, so the log line has an empty description if no system text is found. The text
        // describes the thread's last Win32 error, not the exception caught.
        char text[256] = {};
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ::GetLastError(), 0, text,
                         sizeof text, nullptr);
        CString description;
        description.Format("COrnReplaceText::GetFromWeb other Exception: %s", text);
        CString line;
        line.Format("模块：%s  文件：%s 行：%d \r\n\t\t\t描述：%s", "Tickdesk", ".\\HtmlInfoDlg", 1439,
                    static_cast<LPCSTR>(description));
        WriteRunLog(line);
    }
}
