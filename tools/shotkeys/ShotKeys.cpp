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
// Exit code: 0 when the keys were posted, 1 when no main window came, 2 when no target.
#include <windows.h>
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

void TypeText(HWND hMain, HWND hTarget, const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        HWND hTo = hTarget;
        if (p != text) {
            HWND hFocus = FocusOf(hMain);
            if (hFocus != NULL)
                hTo = hFocus;
        }
        ::PostMessageA(hTo, WM_CHAR, static_cast<unsigned char>(*p), 1);
        // The first character opens the wizard, which takes the focus before the next one.
        ::Sleep(p == text ? 1000 : 300);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    HWND hMain = WaitForMainWindow();
    if (hMain == NULL)
        return 1;
    HWND hFrame = ActivePageFrame(hMain);
    if (hFrame == NULL)
        return 2;
    HWND hTarget = NULL;
    if (std::strcmp(argv[1], "grid") == 0) {
        ClassSearch search{"VELGridCtrl", NULL};
        ::EnumChildWindows(hFrame, FindByClass, reinterpret_cast<LPARAM>(&search));
        hTarget = search.found;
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
