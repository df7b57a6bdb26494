// The A/H price comparison on its own, for a person to look at: a fixture market with two A
// shares and their H shares, HACompare.txt in a folder of its own, and the prices the
// server's answer and a push would bring.
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/Stock2HKDlg.h"

namespace {

// The notice points into this function's own copy of the packet, so the dialog has to finish
// reading before the send returns.
void Deliver(HWND dialog, std::vector<uint8_t> packet)
{
    // Advancing by 0 reads the current sequence without changing it.
    packet[2] = AdvanceRequestSequence(0);
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = 4;
    notice.subKind = kCommComplete;
    notice.total = static_cast<int32_t>(packet.size());
    notice.data = packet.data();
    AfxSendInProcess(dialog, ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notice));
}

// A 20-byte header with the count 1 at +16 and one 32-byte record: the key at 20, the price in
// thousandths at 28.
std::vector<uint8_t> Push(MarketType word, const char* code, int32_t price)
{
    std::vector<uint8_t> packet(20 + 32, 0);
    PutValue<uint16_t>(packet.data(), 0, 0x0A02);
    PutValue<int16_t>(packet.data(), 16, 1);
    const StockKey key = FixtureKey(word, code);
    std::memcpy(packet.data() + 20, &key, 8);
    PutValue<int32_t>(packet.data(), 28, price);
    return packet;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    // The folder may be left from an earlier run. Creating it then fails, but the result is not
    // looked at and the run goes on.
    const std::string folder = std::string(temp) + "ah_compare_demo\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // Set before GetFolderPath is asked, so the pairs file lands below the demo's folder.
    SetModuleFolder(folder.c_str());
    RegisterMarketInfo(BuildMarket(0x1100, 20070305,
        {{"A股", 0x1101, 1000, 2, {{"601939", "建设银行", "JSYH", 6500}, {"601398", "工商银行", "GSYH", 5200}}}}));
    RegisterMarketInfo(BuildMarket(0x2100, 20070305,
        {{"H股", 0x2101, 1000, 3, {{"00939", "建设银行", "JSYH", 7100}, {"01398", "工商银行", "GSYH", 5600}}}}));
    // The markets and this file must be ready before the dialog is shown, as it takes its pairs
    // from them.
    const std::string pairs = std::string(GetFolderPath(kFolderSetting)) + "HACompare.txt";
    if (HANDLE file = ::CreateFileA(pairs.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr); file != INVALID_HANDLE_VALUE) {
        const char text[] = "601939,00939\r\n601398,01398\r\n";
        DWORD written = 0;
        ::WriteFile(file, text, sizeof text - 1, &written, nullptr);
        ::CloseHandle(file);
    }
    CStock2HKDlg* dialog = ShowStock2HKDialog(nullptr);
    if (dialog == nullptr) {
        ::MessageBoxA(NULL, "Error creating Dialog", "提示", MB_OK | MB_ICONWARNING);
        return 1;
    }
    // With 6600 and 7050 the first pair shows H minus A as 7.05 - 6.60 = 0.45, which is 6.82
    // percent of the A price.
    Deliver(dialog->m_hWnd, Push(0x1101, "601939", 6600));
    Deliver(dialog->m_hWnd, Push(0x2101, "00939", 7050));
    Deliver(dialog->m_hWnd, Push(0x1101, "601398", 5100));
    Deliver(dialog->m_hWnd, Push(0x2101, "01398", 5650));
    MSG msg;
    // The slot is tested before GetMessage, which would otherwise wait for a further message once
    // the dialog has closed. Closing the dialog thus ends the program without a WM_QUIT.
    while (GetStock2HKDialog() != nullptr && ::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
