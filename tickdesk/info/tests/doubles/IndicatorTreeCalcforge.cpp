// A stand-in for the formula library that answers the indicator-tree request as the library
// does: a tree control (id 1001) made as a child of the window whose handle the request
// carries, filling it, and its handle as the answer. It keeps the last request it saw.
#include <windows.h>
#include <commctrl.h>
#include <cstdint>
#include "formula/engine/OpenExpressRequest.h"
#include "shared/market/FormulaEngineIdentity.h"

namespace {

uint16_t g_lastType = 0;
void* g_lastArgument = nullptr;

}  // namespace

extern "C" {

uint16_t WINAPI LastRequestType() { return g_lastType; }
void* WINAPI LastRequestArgument() { return g_lastArgument; }

LRESULT WINAPI VelOpenExpress(int, OpenExpressRequest* request)
{
    if (request == nullptr)
        return 0;
    g_lastType = request->type;
    g_lastArgument = request->argument;
    const HWND parent = static_cast<HWND>(request->argument);
    if ((request->type & 0xF00) != 0x400 || parent == NULL || !::IsWindow(parent))
        return 0;
    RECT area;
    ::GetClientRect(parent, &area);
    const HWND tree = ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, 0, 0,
                                        area.right, area.bottom, parent, reinterpret_cast<HMENU>(1001), nullptr, nullptr);
    if (tree == NULL)
        return 0;
    TVINSERTSTRUCTA insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>("技术指标");
    const auto root = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    insert.hParent = root;
    insert.item.pszText = const_cast<char*>("MACD");
    ::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert));
    return reinterpret_cast<LRESULT>(tree);
}

int32_t WINAPI VelcedifExpress() { return kFormulaEngineIdentity; }

}  // extern "C"
