// The information-column dialog in reservation mode with three reservation items, the second
// chosen and the contact form filled, for a person to look at
// (scripts/screenshot.sh info_column_demo).
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/InfoGradeRights.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/TextTableCodec.h"
#include "tickdesk/infoservice/DlgWQZiXunInfo.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp app("info_column_demo");
    InitCommonControls();
    GetInfoGradeRights().SetUserName("演示用户");
    auto* dialog = new CDlgWQZiXunInfo(nullptr);
    dialog->m_nMode = CDlgWQZiXunInfo::kReservation;
    dialog->m_preselectNumber = 2;
    if (!dialog->Create(IDD_WQ_ZIXUN_INFO, nullptr))
        return 1;
    app.m_pMainWnd = dialog;
    // The server's reservation list, as the page frame hands it on.
    const std::string text = "3\x01" "3\x01" "l_reservation_no\x01" "vc_reservation_name\x01" "vc_comments\x01"
                             "1\x01" "一对一投资咨询\x01" "投资顾问电话回访, 解答您的投资问题\x01"
                             "2\x01" "投资策略讲座\x01" "每周六下午在营业部举办的策略讲座\x01"
                             "3\x01" "新股申购提醒\x01" "新股发行前一天短信提醒\x01";
    const std::vector<uint8_t> block = BuildTextTableAnswerBlock(20105, text, 0);
    std::vector<uint8_t> packet(20, 0);
    PutValue<uint16_t>(packet.data(), 0, kInfoTextPacketType);
    PutValue<uint32_t>(packet.data(), 4, dialog->GetRequesterId());
    PutValue<uint32_t>(packet.data(), 16, static_cast<uint32_t>(block.size()));
    packet.insert(packet.end(), block.begin(), block.end());
    CommNotify notify{};
    notify.subKind = kCommComplete;
    notify.data = packet.data();
    notify.total = notify.done = static_cast<int32_t>(packet.size());
    AfxSendInProcess(dialog->GetSafeHwnd(), AfxRegisterWindowMessage("VEL Comm Data"), 0,
                     reinterpret_cast<LPARAM>(&notify));
    ::SetDlgItemTextA(dialog->GetSafeHwnd(), IDC_ZX_PHONE, "010-1234567");
    ::SetDlgItemTextA(dialog->GetSafeHwnd(), IDC_ZX_EMAIL, "demo@example.cn");
    dialog->CenterWindow();
    dialog->ShowWindow(SW_SHOW);
    MSG msg;
    while (::IsWindow(dialog->GetSafeHwnd()) && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageA(dialog->GetSafeHwnd(), &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return 0;
}
