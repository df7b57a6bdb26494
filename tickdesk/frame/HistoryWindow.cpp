/*
 * Keeps the pointer to the one history window, creates that window on request and puts it back
 * where it was last saved. The window receives the pointer's address and clears it when destroyed,
 * so a failed creation shows up here as null. Page classes must be set before the first day is
 * shown, because the frame's splitter is built then.
 */
#include "tickdesk/frame/HistoryWindow.h"
#include <cstring>
#include "platform/classlib/WinApp.h"
#include "shared/market/LetterPairs.h"
#include "shared/market/ScreenProbes.h"
#include "tickdesk/frame/FramePlacement.h"
#include "tickdesk/frame/HisFrameWnd.h"
#include "tickdesk/frame/HisMainWnd.h"

namespace {

CHisMainWnd* HistoryMainWindow = nullptr;

// The saved placement: exactly 44 bytes whose length field says 44, corrected onto the screen.
bool ReadSavedPlacement(WINDOWPLACEMENT& placement)
{
    // The spare 8 bytes leave room for an entry longer than the structure, which the letter count
    // below then refuses.
    uint8_t bytes[sizeof(WINDOWPLACEMENT) + 8] = {};
    const char* file = AfxGetApp() != nullptr ? AfxGetApp()->m_pszProfileName : nullptr;
    const int letters = ReadLetterEncodedProfileString(kHistoryPlacementSection, kHistoryPlacementSection, bytes,
                                                       sizeof bytes, file);
    // Two letters stand for one byte, so 44 bytes must come back as 88 letters.
    if (letters != 2 * static_cast<int>(sizeof(WINDOWPLACEMENT)))
        return false;
    std::memcpy(&placement, bytes, sizeof(placement));
    if (placement.length != sizeof(WINDOWPLACEMENT))
        return false;
    CorrectStoredPlacement(placement, IsLowResolutionScreen() != 0);
    return true;
}

}  // namespace

PageCommandRecord* ClearPageCommandRecord(PageCommandRecord* pRecord)
{
    if (pRecord != nullptr)
        *pRecord = PageCommandRecord{};
    return pRecord;
}

void SetHistoryPageClasses(CRuntimeClass* pLeft, CRuntimeClass* pRight)
{
    if (pLeft != nullptr)
        CHisFrameWnd::s_pLeftClass = pLeft;
    if (pRight != nullptr)
        CHisFrameWnd::s_pRightClass = pRight;
}

CHisFrameWnd* GetHistoryFrame(int bCreate)
{
    // A pointer whose window handle is no longer valid counts as no window, and a new one is made.
    if (bCreate != 0 && (HistoryMainWindow == nullptr || !::IsWindow(HistoryMainWindow->m_hWnd))) {
        HistoryMainWindow = new CHisMainWnd(&HistoryMainWindow);
        CWnd* pParent = AfxGetMainWnd();
        // The menu belongs to this function until SetMenu attaches it, which is why both failure
        // paths destroy it; afterwards it goes with the window.
        HMENU menu = ::CreateMenu();
        ::AppendMenuA(menu, MF_STRING, kHistoryPreviousDay, "前一日");
        ::AppendMenuA(menu, MF_STRING, kHistoryNextDay, "后一日");
        ::AppendMenuA(menu, MF_STRING, kHistoryChooseDay, "自定义");
        char title[128] = "历史回忆(PageUp前一日 PageDown后一日)";
        ::LoadStringA(::GetModuleHandleA(nullptr), kHistoryResourceId, title, sizeof title);
        // Create can clear HistoryMainWindow while it runs, so the calls go through a local
        // pointer and the shared one is tested again afterwards.
        CHisMainWnd* pWindow = HistoryMainWindow;
        if (!pWindow->Create(NULL, title, 0xC88000, CRect(0, 0, 600, 500), pParent)) {
            ::DestroyMenu(menu);
            return nullptr;  // the failed frame deleted itself and cleared the pointer
        }
        if (HistoryMainWindow == nullptr) {
            ::DestroyMenu(menu);
            return nullptr;
        }
        ::SetMenu(pWindow->m_hWnd, menu);
        pWindow->SetWindowText(title);
        WINDOWPLACEMENT placement{};
        if (ReadSavedPlacement(placement)) {
            placement.showCmd = SW_HIDE;  // shown by the first day
            ::SetWindowPlacement(pWindow->m_hWnd, &placement);
        } else {
            pWindow->MoveWindow(0, 0, 600, 500);
            pWindow->CenterWindow(pParent);
        }
    }
    return HistoryMainWindow != nullptr ? HistoryMainWindow->GetPageFrame() : nullptr;
}

void HideHistoryWindow()
{
    if (HistoryMainWindow != nullptr && HistoryMainWindow->IsWindow() && HistoryMainWindow->IsWindowVisible())
        HistoryMainWindow->ShowWindow(SW_HIDE);
}
