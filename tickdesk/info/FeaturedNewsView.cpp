/*
 * Relays messages packed in a byte record to the view itself or to the main frame's active frame,
 * and sends the news library a close request. The close runs from both destroy handlers and again
 * from the destructor, so one view can send it several times. Each call loads the library afresh
 * and keeps no state between calls.
 */
#include "tickdesk/info/FeaturedNewsView.h"
#include <cstring>
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/OutDataPlugin.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/globals/RegisteredMessages.h"

IMPLEMENT_DYNCREATE(CViewSpecial, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewSpecial, CViewCutPage)
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr size_t kMessageAt = 6;
constexpr size_t kWParamAt = 10;
constexpr size_t kLParamAt = 14;
constexpr int16_t kCloseRequest = 2;

// The fields are four bytes wide at offsets 6, 10 and 14, so the record must hold at least 18
// bytes. They are copied out because these offsets are not multiples of four.
uint32_t FieldAt(LPARAM record, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(record) + at, sizeof value);
    return value;
}

}  // namespace

CViewSpecial::CViewSpecial() = default;

CViewSpecial::~CViewSpecial() { CloseNewsLibrary(); }

int CViewSpecial::CloseNewsLibrary()
{
    int16_t close = kCloseRequest;
    auto* request = new OutDataBuffer(false);
    request->size = 0;
    // The data points at a local variable, hence owns is 0 and the pointer is cleared before the
    // record is deleted.
    request->data = reinterpret_cast<uint8_t*>(&close);
    request->owns = 0;
    request->allocate = nullptr;
    // The library may replace this pointer; request keeps the address of our own record for the
    // release.
    OutDataBuffer* answer = request;
    // Only the program folder's library, by its full path.
    const CString path = GetModuleFolder() + kNewsLibraryName;
    OutDataPlugin library(path);
    int called = 0;
    if (library.getOutData != nullptr) {
        library.GetOutData(request, &answer, 0);
        called = 1;
    }
    // Our record is released; one the library put in its place is the library's to free.
    request->data = nullptr;
    delete request;
    library.Unload();
    return called;
}

LRESULT CViewSpecial::OnCommData(WPARAM wParam, LPARAM lParam)
{
    const UINT own = GetRegisteredMessageId(kMsgCommData);
    // The record carries addresses: only a sender of this process is heard.
    if (wParam != own || lParam == 0 || !AfxCameFromThisProcess(m_hWnd, own, wParam, lParam))
        return 0;
    const UINT message = FieldAt(lParam, kMessageAt);
    const WPARAM relayedW = FieldAt(lParam, kWParamAt);
    const LPARAM relayedL = static_cast<LPARAM>(FieldAt(lParam, kLParamAt));
    if (message == WM_KEYDOWN && relayedW == VK_ESCAPE) {
        SendMessage(WM_KEYDOWN, VK_ESCAPE, relayedL);
        return 1;
    }
    if (message == WM_CHAR) {
        SendMessage(WM_CHAR, relayedW, relayedL);
        return 1;
    }
    if (message == GetRegisteredMessageId(kMsgZiXunDataRequest)) {
        // Without a main frame or an active frame the request is dropped. The answer is 0 in
        // either case, unlike the 1 for relayed keys.
        if (auto* main = dynamic_cast<CFrameWnd*>(GetMainFrame()))
            if (CFrameWnd* active = main->GetActiveFrame())
                ::SendMessageA(active->GetSafeHwnd(), message, relayedW, relayedL);
        return 0;
    }
    return 0;
}

void CViewSpecial::OnDestroy()
{
    CloseNewsLibrary();
    CViewCutPage::OnDestroy();
}

void CViewSpecial::OnNcDestroy()
{
    CloseNewsLibrary();
    CViewCutPage::OnNcDestroy();
}

void CViewSpecial::OnSize(UINT nType, int cx, int cy)
{
    // The base class handles the new size first, then the inner splitter is laid out again.
    CViewCutPage::OnSize(nType, cx, cy);
    RelayoutInnerSplitter();
}
