// Keys for the screenshots of run.sh: waits for the program's main window in the same Wine
// desktop and posts keys to its active page, as a user would type them.
//   shotkeys.exe grid down down return   the report's grid of the active page frame
//   shotkeys.exe page escape             the active page frame's page
//   shotkeys.exe grid type 6000          types the text: its first character on the grid (which
//                                        opens the keyboard wizard), the rest where the focus went
//   shotkeys.exe focus escape            the window that has the program's keyboard focus
//   shotkeys.exe rightbar command 40034  the view of the page frame's right information bar:
//                                        the command (a panel id selects that panel)
//   shotkeys.exe frame command 30216     the active page frame itself, as its tool-bar button
//   shotkeys.exe above 公式管理            no keys: waits (at most 10 s) until the program's
//                                        top-level window of that caption is shown above the
//                                        main window; exit code 3 when it is not
//   shotkeys.exe window 预警设置 tab 1     the program's dialog of that caption: a click on the
//                                        tab of that index (from 0) of its tab strip
//   shotkeys.exe window 预警设置 click 增加 the same dialog: its button of that text pressed
//   shotkeys.exe window 预警列表 shown      exit code 0 once the program shows that window
//                                        (a caption ending in "*": any that begins so)
//   shotkeys.exe window 实时解盘 close      the same window closed, as its caption's close does
//   shotkeys.exe window 公式管理 point KDJ  the screen point of the middle of the label of the
//                                        item of the dialog's shown tree whose text begins
//                                        with KDJ (made visible), written as "x y" into
//                                        shotkeys-point.txt beside shotkeys.exe, for xdotool
//   shotkeys.exe window 公式管理 expand 回收站   that item expanded and its last child shown
//   shotkeys.exe window 系统评测-选择方法 choose 均线交叉   that item selected, as a click selects it
//   shotkeys.exe wizardcode 600000          the shown keyboard wizard's edit given that code and,
//                                        once its list's first row is that security, Enter
//   shotkeys.exe window 从* treecheck 国内股票-上证   the check box of that item of the shown tree set
//   shotkeys.exe window 提示： command 6       WM_COMMAND 6 (IDYES) posted to that dialog
//   shotkeys.exe window 添加到板块... type 600000   the text typed over that dialog (its focused
//                                        control, else the dialog): the first character opens
//                                        the keyboard wizard for it, the rest go into the wizard;
//                                        exit code 3 when the wizard does not come to hold it
//                                        with its security as the list's first row
//   shotkeys.exe window 新建板块 settext 1177 我的板块   the text of that control of the dialog
//   shotkeys.exe window 显示字段 select 10004 振幅   the entry of the dialog's list 10004 that
//                                        begins with 振幅 selected, the dialog told of the change
//   shotkeys.exe browser link            the active page's browser control: a click on its
//                                        first link (the topmost of the link colour it shows)
//   shotkeys.exe window 登录 holds 1007 demo   exit code 0 when that control of the dialog
//                                        reads the text (asked with WM_GETTEXT), else 3
//   shotkeys.exe window 优选服务器 ranked 11018 3   waits (at most 60 s) until the list 11018
//                                        holds 3 rows, each with its result in its last
//                                        column, and button 1 reads 测试 again (the rows
//                                        sorted); exit code 1 when that does not happen
// Exit code: 0 when the keys were posted, 1 when no main window came, 2 when no target; it is
// written to shotkeys-rc.txt beside shotkeys.exe too (the desktop's launcher answers 0).
#include <windows.h>
#include <commctrl.h>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kMainWindowWait = 60000;
constexpr UINT kFirstPaneId = 0xE900;

HWND WaitForMainWindow()
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        HWND hMain = ::FindWindowA("CZqMainFrame", nullptr);
        if (hMain != NULL && ::IsWindowVisible(hMain))
            return hMain;
        if (::GetTickCount() - start > kMainWindowWait)
            return NULL;
        ::Sleep(200);
    }
}

HWND ActivePageFrame(HWND hMain)
{
    HWND hClient = ::FindWindowExA(hMain, NULL, "MDIClient", nullptr);
    return hClient != NULL ? reinterpret_cast<HWND>(::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0)) : NULL;
}

struct ClassSearch {
    const char* className;
    HWND found;
};

// The page's own grid, not one of a docked bar's panels (the right information bar has grids).
bool InDockedBar(HWND hWnd)
{
    for (HWND h = ::GetParent(hWnd); h != NULL; h = ::GetParent(h)) {
        char name[64] = "";
        ::GetClassNameA(h, name, sizeof(name));
        if (std::strcmp(name, "AfxControlBar70s") == 0)
            return true;
    }
    return false;
}

BOOL CALLBACK FindByClass(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<ClassSearch*>(lParam);
    char name[64] = "";
    ::GetClassNameA(hWnd, name, sizeof(name));
    if (std::strcmp(name, search->className) == 0 && ::IsWindowVisible(hWnd) && !InDockedBar(hWnd)) {
        search->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

UINT KeyOf(const std::string& name)
{
    if (name == "down") return VK_DOWN;
    if (name == "up") return VK_UP;
    if (name == "left") return VK_LEFT;
    if (name == "return") return VK_RETURN;
    if (name == "escape") return VK_ESCAPE;
    if (name == "next") return VK_NEXT;
    if (name == "prior") return VK_PRIOR;
    if (name == "f1") return VK_F1;
    if (name == "f5") return VK_F5;
    if (name == "add") return VK_ADD;
    if (name == "subtract") return VK_SUBTRACT;
    return 0;
}

// The view of the page frame's right information bar: the pane id's child of one of the
// frame's own docked bars.
HWND RightBarView(HWND hFrame)
{
    for (HWND hBar = ::FindWindowExA(hFrame, NULL, "AfxControlBar70s", nullptr); hBar != NULL;
         hBar = ::FindWindowExA(hFrame, hBar, "AfxControlBar70s", nullptr)) {
        HWND hView = ::GetDlgItem(hBar, kFirstPaneId);
        if (hView != NULL && ::IsWindowVisible(hView))
            return hView;
    }
    return NULL;
}

// The focus window of the main window's thread, read across processes.
HWND FocusOf(HWND hMain)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hMain, nullptr), &info))
        return NULL;
    return info.hwndFocus;
}

// The first character opens the keyboard wizard, which takes the focus before the next one
// may follow; a loaded machine can take seconds for that (30 s at most). When the focus stays (the wizard
// was open already), the rest follows after the bound.
void WaitForFocusToLeave(HWND hMain, HWND hBefore)
{
    ::Sleep(300);
    for (int i = 0; i < 300 && FocusOf(hMain) == hBefore; ++i)
        ::Sleep(100);
}

void TypeText(HWND hMain, HWND hTarget, const char* text)
{
    const HWND hFocusBefore = FocusOf(hMain);
    for (const char* p = text; *p != '\0'; ++p) {
        HWND hTo = hTarget;
        if (p != text) {
            HWND hFocus = FocusOf(hMain);
            if (hFocus != NULL)
                hTo = hFocus;
        }
        ::PostMessageA(hTo, WM_CHAR, static_cast<unsigned char>(*p), 1);
        if (p == text)
            WaitForFocusToLeave(hMain, hFocusBefore);
        else
            ::Sleep(300);
    }
}

// A caption ending in "*" names every caption that begins with the rest (a dialog that shows
// its choice in its caption).
bool CaptionMatches(const char* text, const char* caption)
{
    const size_t length = std::strlen(caption);
    if (length > 0 && caption[length - 1] == '*')
        return std::strncmp(text, caption, length - 1) == 0;
    return std::strcmp(text, caption) == 0;
}

// Whether a visible top-level window of the main window's process with the caption lies above
// the main window in the z-order.
bool ShownAbove(HWND hMain, const char* caption)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(hMain, &process);
    for (HWND h = ::GetWindow(hMain, GW_HWNDPREV); h != NULL; h = ::GetWindow(h, GW_HWNDPREV)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(h, &owner);
        char text[128] = "";
        ::GetWindowTextA(h, text, sizeof(text));
        if (owner == process && ::IsWindowVisible(h) && CaptionMatches(text, caption))
            return true;
    }
    return false;
}

struct CaptionSearch {
    DWORD process;
    const char* caption;
    HWND found;
};

BOOL CALLBACK FindByCaption(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<CaptionSearch*>(lParam);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hWnd, &process);
    char text[128] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    if (process == search->process && ::IsWindowVisible(hWnd) && CaptionMatches(text, search->caption)) {
        search->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The program's keyboard wizard while it is shown.
BOOL CALLBACK FindShownWizard(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<CaptionSearch*>(lParam);
    DWORD process = 0;
    ::GetWindowThreadProcessId(hWnd, &process);
    char name[64] = "";
    ::GetClassNameA(hWnd, name, sizeof(name));
    if (process == search->process && ::IsWindowVisible(hWnd) && std::strcmp(name, "CWndKeyboard") == 0) {
        search->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Whether the list's first row begins with the text: the wizard searched the whole text, so
// Enter chooses that security and not the first match of a shorter one.
// A control's text asked with WM_GETTEXT: GetWindowText of another process's window answers
// the caption the system keeps, which an edit control does not update as it is typed or set.
bool ControlText(HWND hControl, char* text, int size)
{
    DWORD_PTR copied = 0;
    text[0] = '\0';
    return hControl != NULL &&
           ::SendMessageTimeoutA(hControl, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text),
                                 SMTO_ABORTIFHUNG, 5000, &copied) != 0;
}

bool FirstRowBegins(HWND hList, const char* text)
{
    DWORD_PTR count = 0, length = 0;
    if (!::SendMessageTimeoutA(hList, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count) || static_cast<LRESULT>(count) <= 0 ||
        static_cast<LRESULT>(count) == LB_ERR)
        return false;
    if (!::SendMessageTimeoutW(hList, LB_GETTEXTLEN, 0, 0, SMTO_ABORTIFHUNG, 5000, &length) || static_cast<LRESULT>(length) == LB_ERR ||
        length >= 256)
        return false;
    // Asked in the wide form: Wine hands another process's LB_GETTEXT back as UTF-16 even to
    // the ANSI call (the row "600000 ..." reads "6"), so the row is converted here.
    wchar_t wide[256] = {};
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(hList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG, 5000, &copied))
        return false;
    char row[512] = {};
    if (::WideCharToMultiByte(CP_ACP, 0, wide, -1, row, sizeof(row), nullptr, nullptr) == 0)
        return false;
    const size_t n = std::strlen(text);
    return std::strlen(row) >= n && ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, row, static_cast<int>(n), text, static_cast<int>(n)) == CSTR_EQUAL;
}

// Whether the wizard came and its input field holds the whole text, within 30 s: Enter
// before that would go to whatever holds the focus, or choose a shorter code.
bool WizardHolds(HWND hMain, const char* text)
{
    constexpr int kWizardEdit = 102;
    constexpr int kWizardList = 101;
    DWORD process = 0;
    ::GetWindowThreadProcessId(hMain, &process);
    for (int i = 0; i < 300; ++i, ::Sleep(100)) {
        CaptionSearch wizard{process, nullptr, NULL};
        ::EnumWindows(FindShownWizard, reinterpret_cast<LPARAM>(&wizard));
        char typed[64] = "";
        if (wizard.found != NULL && ControlText(::GetDlgItem(wizard.found, kWizardEdit), typed, sizeof(typed)) &&
            lstrcmpiA(typed, text) == 0 && FirstRowBegins(::GetDlgItem(wizard.found, kWizardList), text))
            return true;
    }
    return false;
}

BOOL CALLBACK FindButtonByText(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<CaptionSearch*>(lParam);
    char name[64] = "", text[128] = "";
    ::GetClassNameA(hWnd, name, sizeof(name));
    ::GetWindowTextA(hWnd, text, sizeof(text));
    if (lstrcmpiA(name, "Button") == 0 && ::IsWindowVisible(hWnd) && std::strcmp(text, search->caption) == 0) {
        search->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

// A click in the middle of the tab: its rectangle is asked for in memory of the program's.
bool ClickTab(HWND hTab, int index)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(hTab, &process);
    HANDLE target = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == NULL)
        return false;
    void* remote = ::VirtualAllocEx(target, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    RECT rect = {};
    DWORD_PTR result = 0;
    const bool read = remote != nullptr &&
                      ::SendMessageTimeoutA(hTab, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000, &result) &&
                      result != 0 && ::ReadProcessMemory(target, remote, &rect, sizeof(rect), nullptr);
    if (remote != nullptr)
        ::VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    ::CloseHandle(target);
    if (!read)
        return false;
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::PostMessageA(hTab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(hTab, WM_LBUTTONUP, 0, at);
    return true;
}

// The dialog's shown tree-view.
BOOL CALLBACK FindShownTree(HWND hWnd, LPARAM lParam)
{
    char name[64] = "";
    ::GetClassNameA(hWnd, name, sizeof(name));
    if (lstrcmpiA(name, WC_TREEVIEWA) == 0 && ::IsWindowVisible(hWnd)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Reads and writes a block of the program's memory for the tree's messages.
class RemoteBlock {
public:
    RemoteBlock(HWND hWnd, size_t size) : m_size(size)
    {
        DWORD process = 0;
        ::GetWindowThreadProcessId(hWnd, &process);
        m_process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
        if (m_process != NULL)
            m_remote = ::VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBlock()
    {
        if (m_remote != nullptr)
            ::VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
        if (m_process != NULL)
            ::CloseHandle(m_process);
    }
    void* Address() const { return m_remote; }
    bool Write(const void* data, size_t size) { return m_remote != nullptr && ::WriteProcessMemory(m_process, m_remote, data, size, nullptr); }
    bool Read(void* data, size_t size) { return m_remote != nullptr && ::ReadProcessMemory(m_process, m_remote, data, size, nullptr); }

private:
    HANDLE m_process = NULL;
    void* m_remote = nullptr;
    size_t m_size;
};

LRESULT SendTimed(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(hWnd, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

std::string ItemText(HWND hTree, HTREEITEM item)
{
    struct Block {
        TVITEMA item;
        char text[260];
    } block = {};
    RemoteBlock remote(hTree, sizeof(Block));
    if (remote.Address() == nullptr)
        return std::string();
    block.item.mask = TVIF_TEXT;
    block.item.hItem = item;
    block.item.pszText = static_cast<Block*>(remote.Address())->text;
    block.item.cchTextMax = sizeof(block.text);
    if (!remote.Write(&block, sizeof(block)) || !SendTimed(hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote.Address())) ||
        !remote.Read(&block, sizeof(block)))
        return std::string();
    block.text[sizeof(block.text) - 1] = '\0';
    return block.text;
}

// Depth first: the first item whose text begins with the prefix.
HTREEITEM FindItem(HWND hTree, HTREEITEM first, const char* prefix)
{
    for (HTREEITEM item = first; item != NULL;
         item = reinterpret_cast<HTREEITEM>(SendTimed(hTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        if (ItemText(hTree, item).rfind(prefix, 0) == 0)
            return item;
        HTREEITEM child = reinterpret_cast<HTREEITEM>(SendTimed(hTree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        if (HTREEITEM found = FindItem(hTree, child, prefix))
            return found;
    }
    return NULL;
}

// The screen point in the middle of the item's label, the item made visible first.
bool ItemPoint(HWND hTree, HTREEITEM item, POINT* at)
{
    SendTimed(hTree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RemoteBlock remote(hTree, sizeof(RECT));
    RECT rect = {};
    std::memcpy(&rect, &item, sizeof(item));
    if (!remote.Write(&rect, sizeof(rect)) || !SendTimed(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote.Address())) ||
        !remote.Read(&rect, sizeof(rect)))
        return false;
    *at = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return ::ClientToScreen(hTree, at) != FALSE;
}

// Writes the text into the file of that name beside this program: the desktop's launcher
// does not keep the caller's folder.
bool WriteBeside(const char* name, const char* text)
{
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    char* slash = std::strrchr(path, '\\');
    if (slash == nullptr || static_cast<size_t>(slash - path) + 1 + std::strlen(name) >= MAX_PATH)
        return false;
    std::strcpy(slash + 1, name);
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = static_cast<DWORD>(std::strlen(text));
    DWORD written = 0;
    const bool ok = ::WriteFile(file, text, size, &written, nullptr) && written == size;
    ::CloseHandle(file);
    return ok;
}

bool WritePoint(const POINT& at)
{
    char text[32];
    wsprintfA(text, "%ld %ld\n", at.x, at.y);
    return WriteBeside("shotkeys-point.txt", text);
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindShownControlById(HWND hWnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<ControlSearch*>(lParam);
    if (::GetDlgCtrlID(hWnd) != search->id || !::IsWindowVisible(hWnd))
        return TRUE;
    search->found = hWnd;
    return FALSE;
}

// The dialog's own control of that number, else a shown one of its pages.
HWND FindControl(HWND hDialog, int id)
{
    if (HWND direct = ::GetDlgItem(hDialog, id))
        return direct;
    ControlSearch search{id, NULL};
    ::EnumChildWindows(hDialog, FindShownControlById, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text of a cell of a list view of another process.
std::string ListCellText(HWND hList, int row, int column)
{
    struct Block {
        LVITEMA item;
        char text[260];
    } block = {};
    RemoteBlock remote(hList, sizeof(Block));
    block.item.iSubItem = column;
    block.item.cchTextMax = sizeof block.text;
    block.item.pszText = static_cast<char*>(remote.Address()) + offsetof(Block, text);
    if (!remote.Write(&block, sizeof(block)))
        return std::string();
    SendTimed(hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.Address()));
    if (!remote.Read(&block, sizeof(block)))
        return std::string();
    block.text[sizeof block.text - 1] = '\0';
    return block.text;
}

// Whether the server test's list holds its rows with their results: none waiting to start
// ("准备测试") or still counting (a number and a blank), the run over and the rows sorted.
bool ServerTestRanked(HWND hDialog, HWND hList, int rows)
{
    char button[32] = {};
    ::GetWindowTextA(::GetDlgItem(hDialog, IDOK), button, sizeof button);
    if (std::strcmp(button, "测试") != 0 || static_cast<int>(SendTimed(hList, LVM_GETITEMCOUNT, 0, 0)) != rows)
        return false;
    for (int row = 0; row < rows; ++row) {
        const std::string status = ListCellText(hList, row, 3);
        if (status.empty() || status == "准备测试" || status.back() == ' ')
            return false;
    }
    return true;
}

// "window CAPTION tab N", "window CAPTION click TEXT", "window CAPTION check ROW",
// "window CAPTION pagecommand ID" (a button of the shown page) and "window CAPTION wait ID
// TEXT" on the program's dialog.
int OnDialog(HWND hMain, int argc, char** argv)
{
    if (argc < 4)
        return 2;
    DWORD process = 0;
    ::GetWindowThreadProcessId(hMain, &process);
    CaptionSearch dialog{process, argv[2], NULL};
    ::EnumWindows(FindByCaption, reinterpret_cast<LPARAM>(&dialog));
    if (dialog.found == NULL)
        return 2;
    if (std::strcmp(argv[3], "shown") == 0)
        return 0;
    if (std::strcmp(argv[3], "close") == 0) {
        ::PostMessageA(dialog.found, WM_CLOSE, 0, 0);
        return 0;
    }
    if (argc < 5)
        return 2;
    if (std::strcmp(argv[3], "tab") == 0) {
        HWND hTab = ::FindWindowExA(dialog.found, NULL, "SysTabControl32", nullptr);
        return hTab != NULL && ClickTab(hTab, std::atoi(argv[4])) ? 0 : 2;
    }
    if (std::strcmp(argv[3], "type") == 0) {
        // Typed over the dialog itself: its focused control, or the dialog when the focus is
        // elsewhere (another window of the program may hold it for a moment), so that the
        // keyboard wizard the first character opens answers the dialog.
        HWND hTo = FocusOf(hMain);
        if (hTo == NULL || (hTo != dialog.found && !::IsChild(dialog.found, hTo)))
            hTo = dialog.found;
        TypeText(hMain, hTo, argv[4]);
        return WizardHolds(hMain, argv[4]) ? 0 : 3;
    }
    if (std::strcmp(argv[3], "command") == 0) {
        ::PostMessageA(dialog.found, WM_COMMAND, static_cast<WPARAM>(std::strtoul(argv[4], nullptr, 10) & 0xFFFF), 0);
        return 0;
    }
    if (std::strcmp(argv[3], "pagecommand") == 0) {
        const int id = static_cast<int>(std::strtoul(argv[4], nullptr, 10) & 0xFFFF);
        HWND hControl = FindControl(dialog.found, id);
        if (hControl == NULL)
            return 2;
        ::PostMessageA(::GetParent(hControl), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hControl));
        return 0;
    }
    if (std::strcmp(argv[3], "settext") == 0) {
        HWND hControl = argc > 5 ? FindControl(dialog.found, static_cast<int>(std::strtoul(argv[4], nullptr, 10))) : NULL;
        if (hControl == NULL)
            return 2;
        DWORD_PTR result = 0;
        return ::SendMessageTimeoutA(hControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[5]), SMTO_ABORTIFHUNG, 5000, &result) != 0 ? 0 : 2;
    }
    if (std::strcmp(argv[3], "point") == 0 || std::strcmp(argv[3], "expand") == 0 || std::strcmp(argv[3], "choose") == 0) {
        HWND hTree = NULL;
        ::EnumChildWindows(dialog.found, FindShownTree, reinterpret_cast<LPARAM>(&hTree));
        if (hTree == NULL)
            return 2;
        HTREEITEM root = reinterpret_cast<HTREEITEM>(SendTimed(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        HTREEITEM item = FindItem(hTree, root, argv[4]);
        if (item == NULL)
            return 2;
        if (std::strcmp(argv[3], "point") == 0) {
            POINT at = {};
            return ItemPoint(hTree, item, &at) && WritePoint(at) ? 0 : 2;
        }
        if (std::strcmp(argv[3], "choose") == 0) {
            // Selected as a click selects it: the tree tells its owner.
            SendTimed(hTree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
            return SendTimed(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0 ? 0 : 2;
        }
        SendTimed(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        HTREEITEM last = NULL;
        for (HTREEITEM child = reinterpret_cast<HTREEITEM>(SendTimed(hTree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
             child != NULL; child = reinterpret_cast<HTREEITEM>(SendTimed(hTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child))))
            last = child;
        SendTimed(hTree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(last != NULL ? last : item));
        return 0;
    }
    if (std::strcmp(argv[3], "treecheck") == 0) {
        // The check box of the shown tree's item whose text begins so: set in the program's memory.
        HWND hTree = NULL;
        ::EnumChildWindows(dialog.found, FindShownTree, reinterpret_cast<LPARAM>(&hTree));
        if (hTree == NULL)
            return 2;
        HTREEITEM root = reinterpret_cast<HTREEITEM>(SendTimed(hTree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        HTREEITEM item = FindItem(hTree, root, argv[4]);
        if (item == NULL)
            return 2;
        RemoteBlock remote(hTree, sizeof(TVITEMA));
        TVITEMA tv = {};
        tv.mask = TVIF_STATE;
        tv.hItem = item;
        tv.stateMask = TVIS_STATEIMAGEMASK;
        tv.state = INDEXTOSTATEIMAGEMASK(2);
        return remote.Write(&tv, sizeof(tv)) && SendTimed(hTree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(remote.Address()))
                   ? 0
                   : 2;
    }
    if (std::strcmp(argv[3], "wait") == 0) {
        // "window CAPTION wait ID TEXT": until the control ID reads TEXT, for at most 60 s.
        if (argc < 6)
            return 2;
        HWND control = ::GetDlgItem(dialog.found, std::atoi(argv[4]));
        for (int i = 0; control != NULL && i < 600; ++i, ::Sleep(100)) {
            char text[128] = {};
            if (ControlText(control, text, sizeof text) && std::strcmp(text, argv[5]) == 0)
                return 0;
        }
        return 1;
    }
    if (std::strcmp(argv[3], "holds") == 0) {
        HWND hControl = argc > 5 ? FindControl(dialog.found, static_cast<int>(std::strtoul(argv[4], nullptr, 10))) : NULL;
        if (hControl == NULL)
            return 2;
        char text[256] = {};
        DWORD_PTR result = 0;
        if (!::SendMessageTimeoutA(hControl, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                   5000, &result))
            return 3;
        return std::strcmp(text, argv[5]) == 0 ? 0 : 3;
    }
    if (std::strcmp(argv[3], "ranked") == 0) {
        HWND hList = argc > 5 ? ::GetDlgItem(dialog.found, std::atoi(argv[4])) : NULL;
        for (int i = 0; hList != NULL && i < 600; ++i, ::Sleep(100))
            if (ServerTestRanked(dialog.found, hList, std::atoi(argv[5])))
                return 0;
        return 1;
    }
    if (std::strcmp(argv[3], "check") == 0) {
        // The check box of a row of the dialog's list: the item record lives in its process.
        HWND hList = ::FindWindowExA(dialog.found, NULL, "SysListView32", nullptr);
        if (hList == NULL)
            return 2;
        RemoteBlock remote(hList, sizeof(LVITEMA));
        LVITEMA item = {};
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(2);
        return remote.Write(&item, sizeof(item)) &&
                       SendTimed(hList, LVM_SETITEMSTATE, static_cast<WPARAM>(std::atoi(argv[4])),
                                 reinterpret_cast<LPARAM>(remote.Address()))
                   ? 0
                   : 2;
    }
    if (std::strcmp(argv[3], "select") == 0 && argc >= 6) {
        const int id = std::atoi(argv[4]);
        HWND hControl = ::GetDlgItem(dialog.found, id);
        if (hControl == NULL)
            return 2;
        char kind[32] = {};
        ::GetClassNameA(hControl, kind, sizeof kind);
        const bool combo = lstrcmpiA(kind, "ComboBox") == 0;
        // The text travels to the other process's list by pointer only for the system's own
        // list and combo box classes, which marshal it.
        if (static_cast<LRESULT>(SendTimed(hControl, combo ? CB_SELECTSTRING : LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(argv[5]))) == (combo ? CB_ERR : LB_ERR))
            return 2;
        SendTimed(dialog.found, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(hControl));
        return 0;
    }
    if (std::strcmp(argv[3], "click") == 0) {
        CaptionSearch button{process, argv[4], NULL};
        ::EnumChildWindows(dialog.found, FindButtonByText, reinterpret_cast<LPARAM>(&button));
        if (button.found == NULL)
            return 2;
        ::PostMessageA(button.found, BM_CLICK, 0, 0);
        return 0;
    }
    return 2;
}

// A click on the first link the browser control shows (its link colour, topmost first).
int ClickFirstLink(HWND control)
{
    RECT rect{};
    ::GetClientRect(control, &rect);
    HDC dc = ::GetDC(control);
    for (int y = 0; y < rect.bottom; ++y)
        for (int x = 0; x < rect.right; ++x)
            if (::GetPixel(dc, x, y) == RGB(0, 0, 238)) {
                ::ReleaseDC(control, dc);
                const LPARAM at = MAKELPARAM(x + 2, y + 3);
                ::PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
                ::PostMessageA(control, WM_LBUTTONUP, 0, at);
                return 0;
            }
    ::ReleaseDC(control, dc);
    return 2;
}

}  // namespace

int Run(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    HWND hMain = WaitForMainWindow();
    if (hMain == NULL)
        return 1;
    if (std::strcmp(argv[1], "above") == 0) {
        for (int i = 0; i < 50; ++i, ::Sleep(200))
            if (ShownAbove(hMain, argv[2]))
                return 0;
        return 3;
    }
    if (std::strcmp(argv[1], "window") == 0)
        return OnDialog(hMain, argc, argv);
    if (std::strcmp(argv[1], "wizardcode") == 0 && argc >= 3) {
        // The shown keyboard wizard given the code in its edit, as typing fills it, and Enter
        // once its list's first row is that security.
        DWORD process = 0;
        ::GetWindowThreadProcessId(hMain, &process);
        CaptionSearch wizard{process, nullptr, NULL};
        for (int i = 0; i < 100 && wizard.found == NULL; ++i, ::Sleep(100))
            ::EnumWindows(FindShownWizard, reinterpret_cast<LPARAM>(&wizard));
        if (wizard.found == NULL)
            return 2;
        const HWND edit = ::GetDlgItem(wizard.found, 102);
        DWORD_PTR result = 0;
        ::SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(argv[2]), SMTO_ABORTIFHUNG, 5000, &result);
        if (!WizardHolds(hMain, argv[2])) {
            // Escape puts it away, so that it does not stand over the window it was asked for.
            ::PostMessageA(wizard.found, WM_KEYDOWN, VK_ESCAPE, 1);
            return 3;
        }
        ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
        return 0;
    }
    HWND hFrame = ActivePageFrame(hMain);
    if (hFrame == NULL)
        return 2;
    HWND hTarget = NULL;
    if (std::strcmp(argv[1], "grid") == 0) {
        ClassSearch search{"VELGridCtrl", NULL};
        ::EnumChildWindows(hFrame, FindByClass, reinterpret_cast<LPARAM>(&search));
        hTarget = search.found;
    } else if (std::strcmp(argv[1], "browser") == 0) {
        ClassSearch search{"Internet Explorer_Server", NULL};
        ::EnumChildWindows(hFrame, FindByClass, reinterpret_cast<LPARAM>(&search));
        return search.found != NULL && std::strcmp(argv[2], "link") == 0 ? ClickFirstLink(search.found) : 2;
    } else if (std::strcmp(argv[1], "rightbar") == 0) {
        hTarget = RightBarView(hFrame);
    } else if (std::strcmp(argv[1], "focus") == 0) {
        hTarget = FocusOf(hMain);
    } else if (std::strcmp(argv[1], "frame") == 0) {
        hTarget = hFrame;
    } else {
        hTarget = ::GetDlgItem(hFrame, kFirstPaneId);
    }
    if (hTarget == NULL)
        return 2;
    if (std::strcmp(argv[2], "command") == 0) {
        if (argc < 4)
            return 2;
        ::PostMessageA(hTarget, WM_COMMAND, static_cast<WPARAM>(std::strtoul(argv[3], nullptr, 10) & 0xFFFF), 0);
        return 0;
    }
    if (std::strcmp(argv[2], "type") == 0) {
        if (argc < 4)
            return 2;
        TypeText(hMain, hTarget, argv[3]);
        return 0;
    }
    for (int i = 2; i < argc; ++i) {
        const UINT key = KeyOf(argv[i]);
        if (key == 0)
            continue;
        ::PostMessageA(hTarget, WM_KEYDOWN, key, 1);
        ::PostMessageA(hTarget, WM_KEYUP, key, 0xC0000001);
        // Each key as its own step: Enter opens a frame that the next key may need.
        ::Sleep(300);
    }
    return 0;
}

// The exit code is also written to shotkeys-rc.txt beside this program: run inside the
// program's Wine desktop ("explorer /desktop=... shotkeys.exe"), the launcher answers 0
// whatever this program returns, so the caller reads the code from there.
int main(int argc, char** argv)
{
    const int code = Run(argc, argv);
    char text[16];
    wsprintfA(text, "%d\n", code);
    WriteBeside("shotkeys-rc.txt", text);
    return code;
}
