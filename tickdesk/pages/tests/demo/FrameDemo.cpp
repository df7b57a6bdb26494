// The page frames for a person to look at (scripts/screenshot.sh frame_demo): on the left a
// split page frame whose split view shows red between its two stand-in pages, on the right the
// bitmap page frame painting its background picture.
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/classlib/CreateContext.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/ChildFrameSuperStock.h"
#include "tickdesk/pages/ViewNewSplit.h"

namespace {

// A stand-in page: a white pane with its name.
class StandInPage : public CWnd {
public:
    explicit StandInPage(const char* name) : m_name(name) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        ::FillRect(hdc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::DrawTextA(hdc, m_name.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }

private:
    std::string m_name;
};

// A 24-bit picture of colour bands, written as the bitmap frame's background file.
bool WriteBackground(const std::string& path, int width, int height)
{
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>(y) * stride + x * 3];
            p[0] = static_cast<uint8_t>(255 * x / width);   // blue rises to the right
            p[1] = static_cast<uint8_t>(255 * y / height);  // green rises upwards
            p[2] = 0x30;
        }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(pixels.size());
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = ::WriteFile(h, &file, sizeof(file), &written, nullptr) && ::WriteFile(h, &info, sizeof(info), &written, nullptr) &&
              ::WriteFile(h, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
    ::CloseHandle(h);
    return ok;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "frame_demo\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ::CreateDirectoryA((folder + "Setting").c_str(), nullptr);
    SetModuleFolder(folder.c_str());
    CWinApp app("FrameDemo");
    GetCommDataManager().SetTimersEnabled(false);  // no servers in a demo
    auto* main = new CMDIFrameWnd;
    if (!main->Create(NULL, "页面框架", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 790, 560)))
        return 1;
    app.m_pMainWnd = main;

    // The split page: its split view fills the frame, the two pages leave a gap between them.
    auto* split = new CChildFrameSplit;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CViewNewSplit);
    if (!split->Create(NULL, "拆分页面", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 380, 480), main,
                       &context))
        return 1;
    CWnd* view = split->GetDlgItem(0xE900);
    StandInPage upper("页面一"), lower("页面二");
    if (view != nullptr) {
        MSG pending;  // the frames settle their sizes first
        while (::PeekMessageA(&pending, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&pending);
        RECT client{};
        split->GetClientRect(&client);
        view->MoveWindow(0, 0, client.right, client.bottom);
        view->GetClientRect(&client);
        const int half = client.bottom / 2;
        upper.CreateEx(0, NULL, "", WS_CHILD | WS_VISIBLE, 6, 6, client.right - 12, half - 9, view->GetSafeHwnd(), NULL);
        lower.CreateEx(0, NULL, "", WS_CHILD | WS_VISIBLE, 6, half + 3, client.right - 12, client.bottom - half - 9,
                       view->GetSafeHwnd(), NULL);
    }

    // The bitmap page frame paints its picture at its origin.
    const std::string picture = folder + "background";
    WriteBackground(picture + ".bmp", 300, 200);
    auto* bitmap = new CChildFrameSuperStock;
    bitmap->SetBackgroundName(picture.c_str());
    if (!bitmap->Create(NULL, "锐盈股票池", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(390, 10, 770, 480),
                        main))
        return 1;
    bitmap->Invalidate(TRUE);

    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
