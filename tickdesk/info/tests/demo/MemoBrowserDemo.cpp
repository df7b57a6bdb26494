// The memo browser for a person to look at: two memos of 600000 in a Memo folder of the demo's
// own, the second one shown (scripts/screenshot.sh memo_browser_demo).
#include <windows.h>
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/info/MemoInfoDataBrowseDlg.h"
#include "tickdesk/pages/MemoInfoDialog.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // GetTempPathA ends its path with a backslash, so the name is simply appended. The folder may
    // be there from an earlier run; that failure is ignored.
    CString folder = CString(temp) + "memo_browser_demo\\";
    ::CreateDirectoryA(folder, nullptr);
    // Comes before the browser is installed or shown, so both already find the demo's folder set.
    SetModuleFolder(folder);
    CFrameWnd* owner = new CFrameWnd;
    owner->Create(NULL, "Peltomark", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400));
    InstallMemoBrowser();
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    auto* browser = dynamic_cast<CMemoInfoDataBrowseDlg*>(ShowMemoInfoDialog(owner, &key, 0, 0));
    if (browser == nullptr)
        return 1;
    // Only an empty list is filled, so a run that finds the earlier memos adds no second pair.
    if (browser->GetList().GetItemCount() == 0) {
        browser->AddMemoFromText("", "年报预告\r\n净利润同比增长，关注分红方案。");
        browser->SaveCurrentMemo(false);
        browser->AddMemoFromText("", "季度回顾\r\n成交放量，站上二十日均线。");
        browser->SaveCurrentMemo(false);
    }
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (!browser->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        // Tested after each dispatch, because that message may have closed the browser and the
        // next pass would use its pointer.
        if (GetMemoInfoDialog() == nullptr)
            break;
    }
    return 0;
}
