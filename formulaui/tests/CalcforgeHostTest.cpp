// The main program's view of the library: Calcforge.dll loaded by file name, its eight exports
// bound by plain name, and the manager window they create observed as a real window.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "formulaui/CalcforgeApi.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "platform/classlib/tests/whole/ModuleClassNames.h"

namespace {

struct Exports {
    VelOpenCompileFn openCompile = nullptr;
    VelCloseCompileFn closeCompile = nullptr;
    VelOpenExpressFn openExpress = nullptr;
    VelOnMessageFn onMessage = nullptr;
    ZqShowExpressionFn showExpression = nullptr;
    ZqFindExpressionFn findExpression = nullptr;
    SetControlColorFn setControlColor = nullptr;
    VelcedifExpressFn identity = nullptr;
};

template <typename Fn>
void Bind(HMODULE module, const char* name, Fn& slot) {
    slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    EXPECT_NE(nullptr, reinterpret_cast<void*>(slot)) << name;
}

// The manager dialogs of this thread.
std::vector<HWND> ManagerWindows() {
    std::vector<HWND> found;
    auto visit = [](HWND window, LPARAM list) -> BOOL {
        char name[64] = {}, caption[64] = {};
        ::GetClassNameA(window, name, sizeof(name));
        ::GetWindowTextA(window, caption, sizeof(caption));
        if (std::string(name) == "#32770" && std::string(caption) == "公式管理")
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
        return TRUE;
    };
    ::EnumThreadWindows(::GetCurrentThreadId(), visit, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Messages the manager window receives, seen through a subclass of the window.
struct Received { UINT message; WPARAM wParam; LPARAM lParam; };
std::vector<Received> g_received;
WNDPROC g_managerProc = nullptr;
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kManagerUpdateFormula || message == g_msgCompileDragData || message == WM_APP + 7)
        g_received.push_back({message, wParam, lParam});
    return ::CallWindowProcA(g_managerProc, window, message, wParam, lParam);
}
void Watch(HWND manager) {
    g_received.clear();
    g_managerProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(manager, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
}
void Unwatch(HWND manager) {
    if (::IsWindow(manager)) ::SetWindowLongPtrA(manager, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_managerProc));
}

class CalcforgeHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        module_ = ::LoadLibraryA("Calcforge.dll");
        ASSERT_NE(nullptr, module_) << "Calcforge.dll beside the test";
    }
    static void TearDownTestSuite() {
        if (module_ != nullptr) ::FreeLibrary(module_);
        module_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(nullptr, module_);
        Bind(module_, "VelOpenCompile", x_.openCompile);
        Bind(module_, "VelCloseCompile", x_.closeCompile);
        Bind(module_, "VelOpenExpress", x_.openExpress);
        Bind(module_, "VelOnMessage", x_.onMessage);
        Bind(module_, "ZqShowExpression", x_.showExpression);
        Bind(module_, "ZqFindExpression", x_.findExpression);
        Bind(module_, "SetControlColor", x_.setControlColor);
        Bind(module_, "VelcedifExpress", x_.identity);
    }
    // Closes whatever manager the test left open.
    void TearDown() override {
        if (x_.closeCompile != nullptr) x_.closeCompile(0);
    }
    static HMODULE module_;
    Exports x_;
};
HMODULE CalcforgeHost::module_ = nullptr;

TEST_F(CalcforgeHost, EveryExportIsBoundByItsPlainName) {
    for (const char* name : kCalcforgeExportNames) EXPECT_NE(nullptr, ::GetProcAddress(module_, name)) << name;
    EXPECT_EQ(nullptr, ::GetProcAddress(module_, "VelcedifExpress@0"));
    EXPECT_EQ(kFormulaEngineIdentity, x_.identity());
}

TEST_F(CalcforgeHost, CarriesTheClassesCreatedByName) {
    // Linked whole: classes that only a file names are there all the same.
    for (const char* name : {"CMapWordToOb", "CStringList", "CMapStringToOb"})
        EXPECT_TRUE(ModuleHoldsClassName(module_, name)) << name;
}

TEST_F(CalcforgeHost, CarriesTheBackTestResultImages) {
    // The result lists cut their two images from the library's own bitmap 7121.
    HIMAGELIST images = ::ImageList_LoadImageA(module_, MAKEINTRESOURCEA(7121), 16, 0, RGB(255, 255, 255),
                                               IMAGE_BITMAP, LR_CREATEDIBSECTION);
    ASSERT_NE(nullptr, images);
    EXPECT_EQ(2, ::ImageList_GetImageCount(images));
    ::ImageList_Destroy(images);
}

TEST_F(CalcforgeHost, RequestsCreateTheHiddenManagerAndDispatchByGroup) {
    EXPECT_EQ(0, x_.openExpress(0, nullptr));
    EXPECT_TRUE(ManagerWindows().empty());

    OpenExpressRequest nothing(kRequestNothing);
    EXPECT_EQ(0, x_.openExpress(0, &nothing));
    std::vector<HWND> managers = ManagerWindows();
    ASSERT_EQ(1u, managers.size());
    HWND manager = managers[0];
    EXPECT_FALSE(::IsWindowVisible(manager));
    Watch(manager);

    int formula = 0;
    struct Case { uint16_t type; bool updates; };
    const Case cases[] = {{0x2100, true}, {0x0100, true}, {0x2000, false}, {0x3000, false}, {0x0130, true}};
    for (const Case& c : cases) {
        g_received.clear();
        OpenExpressRequest request(c.type);
        request.argument = &formula;
        EXPECT_EQ(0, x_.openExpress(0, &request)) << std::hex << c.type;
        ASSERT_EQ(c.updates ? 1u : 0u, g_received.size()) << std::hex << c.type;
        if (c.updates) {
            EXPECT_EQ(kManagerUpdateFormula, g_received[0].message);
            EXPECT_EQ(kUpdateFormulaInTree, g_received[0].wParam);
            EXPECT_EQ(reinterpret_cast<LPARAM>(&formula), g_received[0].lParam);
        }
    }
    EXPECT_EQ(1u, ManagerWindows().size()) << "requests reuse the manager";

    // The message bridge: drag data 4106 reaches the manager unchanged, other messages go on.
    g_received.clear();
    EXPECT_EQ(0, x_.onMessage(g_msgCompileDragData, 4106, 1234));
    EXPECT_EQ(0, x_.onMessage(g_msgCompileDragData, 4106, 0)) << "needs both parameters";
    EXPECT_EQ(0, x_.onMessage(WM_APP + 7, 5, 6));
    ASSERT_EQ(2u, g_received.size());
    EXPECT_EQ(g_msgCompileDragData, g_received[0].message);
    EXPECT_EQ(1234, g_received[0].lParam);
    EXPECT_EQ(static_cast<UINT>(WM_APP + 7), g_received[1].message);
    Unwatch(manager);

    EXPECT_EQ(nullptr, x_.findExpression("NOSUCH"));
    EXPECT_EQ(nullptr, x_.findExpression(nullptr));
    EXPECT_EQ(nullptr, x_.showExpression("NOSUCH"));

    EXPECT_EQ(0, x_.closeCompile(0));
    EXPECT_FALSE(::IsWindow(manager));
    EXPECT_TRUE(ManagerWindows().empty());
    EXPECT_EQ(0, x_.closeCompile(0)) << "nothing left to close";
    EXPECT_EQ(0, x_.onMessage(WM_APP + 7, 0, 0)) << "no manager: nothing relayed";
    EXPECT_EQ(nullptr, x_.showExpression("MA"));
}

TEST_F(CalcforgeHost, PopupModeOpensOneWindowAndAnswersItsHandle) {
    LRESULT first = x_.openCompile(NULL, nullptr, 2, 0);
    ASSERT_NE(0, first);
    HWND window = reinterpret_cast<HWND>(first);
    ASSERT_TRUE(::IsWindow(window));
    LONG style = ::GetWindowLongA(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(::IsWindowVisible(window)) << "no show request";
    EXPECT_EQ(first, x_.openCompile(NULL, nullptr, 0, 0)) << "the same manager, shown";
    EXPECT_TRUE(::IsWindowVisible(window));
}

// A main window that answers "Compile Data" as a main program without shared objects would.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) return 0;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// A top-level test window of a class of its own.
HWND MakeWindow(WNDPROC proc, const char* className, DWORD style, int width, int height) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, className, className, style, 0, 0, width, height, NULL, NULL, wc.hInstance, nullptr);
}

TEST_F(CalcforgeHost, ChildModeCreatesTheManagerInsideTheMainWindow) {
    HWND main = MakeWindow(&MainProc, "CalcforgeHostMain", WS_OVERLAPPEDWINDOW, 400, 300);
    ASSERT_NE(nullptr, main);
    int show = 1;
    int* showCell = &show;
    LRESULT answer = x_.openCompile(main, &showCell, 0, 0);
    HWND manager = reinterpret_cast<HWND>(answer);
    ASSERT_TRUE(::IsWindow(manager));
    EXPECT_EQ(main, ::GetParent(manager));
    EXPECT_TRUE(::GetWindowLongA(manager, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(::GetWindowLongA(manager, GWL_STYLE) & WS_VISIBLE) << "the show request was set";
    EXPECT_NE(0, x_.openCompile(main, nullptr, 1, 0)) << "open mode 1 answers the object";
    EXPECT_NE(answer, x_.openCompile(main, nullptr, 1, 0));
    x_.openCompile(main, nullptr, 0, 0);
    x_.closeCompile(0);
    ::DestroyWindow(main);
}

// A window that keeps the focus and records what it is sent.
std::vector<Received> g_focusReceived;
LRESULT CALLBACK FocusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 9) g_focusReceived.push_back({message, wParam, lParam});
    return ::DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(CalcforgeHost, WindowExchangeRelaysToTheFocusedWindowWhileTheManagerIsHidden) {
    HWND focus = MakeWindow(&FocusProc, "CalcforgeHostFocus", WS_POPUP, 50, 50);
    ASSERT_NE(nullptr, focus);
    OpenExpressRequest nothing(kRequestNothing);
    x_.openExpress(0, &nothing);
    ::SetFocus(focus);
    if (::GetFocus() != focus) {
        ::DestroyWindow(focus);
        GTEST_SKIP() << "no keyboard focus on this display";
    }
    struct Record { uint32_t window, message, wParam, lParam; } record = {0, WM_APP + 9, 11, 22};
    g_focusReceived.clear();
    EXPECT_EQ(1, x_.onMessage(g_msgWindowDataExchange, 0, reinterpret_cast<LPARAM>(&record)));
    EXPECT_EQ(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(focus)), record.window);
    ASSERT_EQ(1u, g_focusReceived.size());
    EXPECT_EQ(11u, g_focusReceived[0].wParam);
    EXPECT_EQ(22, g_focusReceived[0].lParam);
    EXPECT_EQ(0, x_.onMessage(g_msgWindowDataExchange, 0, 0)) << "no record";
    ::DestroyWindow(focus);
}

// Runs this module's own loop (no pre-translation of the library's windows) until the queue
// is empty, as the main program's loop does.
void PumpOwnLoop() {
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

void SetControlKey(bool down) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

void PostKey(HWND window, UINT key) {
    ::PostMessageA(window, WM_KEYDOWN, key, 1);
    ::PostMessageA(window, WM_KEYUP, key, 0xC0000001);
    PumpOwnLoop();
}

TEST_F(CalcforgeHost, KeysReachTheManagerThroughTheLibrarysHookInsideTheHostsLoop) {
    HWND main = MakeWindow(&MainProc, "CalcforgeHostKeysMain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300);
    ASSERT_NE(nullptr, main);
    EXPECT_TRUE(ManagerWindows().empty()) << "no manager before the first open";
    const LRESULT first = x_.openCompile(main, nullptr, 2, 0);
    HWND manager = reinterpret_cast<HWND>(first);
    ASSERT_TRUE(::IsWindow(manager));
    EXPECT_EQ(first, x_.openCompile(main, nullptr, 0, 0)) << "the same window, shown";
    EXPECT_TRUE(::IsWindowVisible(manager));
    HWND tab = ::GetDlgItem(manager, 1080);
    ASSERT_NE(nullptr, tab);
    HWND tree = ::GetDlgItem(tab, 1001);
    ASSERT_NE(nullptr, tree);
    ::SetActiveWindow(manager);

    SetControlKey(true);
    TabCtrl_SetCurSel(tab, 0);
    PostKey(tree, VK_LEFT);
    EXPECT_EQ(3, TabCtrl_GetCurSel(tab)) << "Ctrl+Left on the first tab wraps to the last";
    PostKey(::GetDlgItem(tab, 1004), VK_RIGHT);
    EXPECT_EQ(0, TabCtrl_GetCurSel(tab)) << "Ctrl+Right on the last tab wraps to the first";
    SetControlKey(false);
    PostKey(::GetDlgItem(tab, 1001), VK_RIGHT);
    EXPECT_EQ(0, TabCtrl_GetCurSel(tab)) << "without Ctrl the tab stays";

    PostKey(::GetDlgItem(manager, 1069), VK_RETURN);
    EXPECT_TRUE(::IsWindowVisible(manager)) << "Enter never closes the manager";
    PostKey(::GetDlgItem(tab, 1001), VK_ESCAPE);
    EXPECT_FALSE(::IsWindowVisible(manager));
    EXPECT_EQ(main, ::GetActiveWindow());

    x_.closeCompile(0);
    EXPECT_FALSE(::IsWindow(manager));
    ::DestroyWindow(main);
}

}  // namespace

namespace {

// Whether Calcforge.dll was loaded when each of the host's holders was destroyed.
std::vector<bool> g_holderEnds;

// The host's own holder class: its destructor is host code and records when it ran.
class RecordingHolder : public CExpValue {
public:
    ~RecordingHolder() override { g_holderEnds.push_back(::GetModuleHandleA("Calcforge.dll") != nullptr); }
};

SharedFormulaObjects* g_hostAnswer = nullptr;
LRESULT CALLBACK HostMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData && wParam == 0) return reinterpret_cast<LRESULT>(g_hostAnswer);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The host's maps hold a formula the library made (a dropped text replaces the host's formula)
// and the library's built-in functions: the library's end deletes all of it with its own code,
// the host's map objects stay; unloading the library and destroying the maps afterwards runs no
// library code.
TEST(CalcforgeUnload, TheLibrarysEndLeavesNoObjectOfItsCodeInTheHostsMaps) {
    auto* formulas = new CExpressionMap();
    auto* second = new CExpressionMap();
    auto* functions = new CExpressionMap();
    SharedFormulaObjects shared;
    shared.SetAt(kSharedFormulaMap, formulas);
    shared.SetAt(kSharedSecondMap, second);
    shared.SetAt(kSharedFunctionMap, functions);
    shared.SetAllocServices(&AllocFormulaObject, &FreeFormulaObject);
    g_hostAnswer = &shared;
    g_holderEnds.clear();
    auto* hostFormula = new CExpression();
    hostFormula->SetName("HM");
    hostFormula->m_kind = kFormulaIndicator;
    auto* holder = new RecordingHolder();
    holder->SetFormula(hostFormula);
    formulas->SetAt(hostFormula->GetKey(), holder);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = &HostMainProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "CalcforgeUnloadHost";
    ::RegisterClassA(&wc);
    HWND main = ::CreateWindowExA(0, wc.lpszClassName, "host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, main);
    HMODULE module = ::LoadLibraryA("Calcforge.dll");
    ASSERT_NE(nullptr, module);
    auto open = reinterpret_cast<VelOpenCompileFn>(reinterpret_cast<void*>(::GetProcAddress(module, "VelOpenCompile")));
    auto close = reinterpret_cast<VelCloseCompileFn>(reinterpret_cast<void*>(::GetProcAddress(module, "VelCloseCompile")));
    auto onMessage = reinterpret_cast<VelOnMessageFn>(reinterpret_cast<void*>(::GetProcAddress(module, "VelOnMessage")));
    auto find = reinterpret_cast<ZqFindExpressionFn>(reinterpret_cast<void*>(::GetProcAddress(module, "ZqFindExpression")));
    ASSERT_TRUE(open != nullptr && close != nullptr && onMessage != nullptr && find != nullptr);

    ASSERT_NE(0, open(main, nullptr, 2, 0));
    EXPECT_GT(functions->GetCount(), 0) << "the library registered its built-in functions into the host's map";
    static const char text[] = "M1:MA(CLOSE,5);";
    ASSERT_EQ(1, onMessage(g_msgCompileDragData, reinterpret_cast<WPARAM>(text), reinterpret_cast<LPARAM>(hostFormula)));
    auto* made = static_cast<CExpression*>(find("HM"));
    ASSERT_NE(nullptr, made);
    EXPECT_NE(static_cast<void*>(hostFormula), static_cast<void*>(made)) << "the library's own formula now";
    EXPECT_EQ(static_cast<CExpression*>(made), holder->GetFormula());

    close(0);
    EXPECT_EQ(0, formulas->GetCount()) << "every formula deleted by the library's end";
    EXPECT_EQ(0, functions->GetCount()) << "every function node too";
    EXPECT_EQ(std::vector<bool>{true}, g_holderEnds) << "the host's holder went while the library was there";
    ::FreeLibrary(module);
    EXPECT_EQ(nullptr, ::GetModuleHandleA("Calcforge.dll")) << "unloaded";
    // The host's map objects are its own and hold nothing that calls into the gone library.
    delete formulas;
    delete second;
    delete functions;
    EXPECT_EQ(1u, g_holderEnds.size()) << "no destructor ran after the library's end";
    g_hostAnswer = nullptr;
    ::DestroyWindow(main);
}
