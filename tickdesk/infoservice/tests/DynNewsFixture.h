// The ticker tests' fixture: an application with a profile of its own, a program folder of
// its own, the shared state back at its defaults, and an owner window that answers the
// ticker's services and keeps what it was sent.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/infoservice/DynNewsWnd.h"

// An item of a fixed extent that paints its rectangle in one colour.
class FixedItem : public DynNewsItem {
public:
    FixedItem(int w, int h, COLORREF c) : width(w), height(h), colour(c) {}
    RECT Draw(HDC dc, int flags) override
    {
        if (flags & kDynNewsMeasure) {
            rect.right = rect.left + width;
            rect.bottom = rect.top + height;
            return rect;
        }
        if (dc != NULL) {
            ::SetBkColor(dc, colour);
            ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        }
        return rect;
    }
    int width, height;
    COLORREF colour;
};

// What the owner window was sent.
struct OwnerLog {
    std::vector<std::pair<WPARAM, std::string>> drags;  // code, text
    std::vector<StockKey> dragKeys;
    std::vector<WPARAM> services;
    std::vector<LPARAM> serviceArgs;
    std::vector<StockEntry*> block;  // what "Compile Data" 80 answers
    std::string blockAsked;
};

inline OwnerLog& TheOwnerLog()
{
    static OwnerLog log;
    return log;
}

inline LRESULT CALLBACK OwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    static const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
    static const UINT compile = ::RegisterWindowMessageA("Compile Data");
    OwnerLog& log = TheOwnerLog();
    if (message == drag) {
        const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
        log.drags.emplace_back(wParam, info != nullptr ? std::string(info->text) : std::string());
        log.dragKeys.push_back(info != nullptr ? info->key : StockKey{});
        return 1;
    }
    if (message == compile) {
        log.services.push_back(wParam);
        log.serviceArgs.push_back(lParam);
        if (wParam == 80) {
            const auto* request = reinterpret_cast<const BlockStocksRequest*>(lParam);
            log.blockAsked = request->name;
            const int n = std::min<int>(static_cast<int>(log.block.size()), request->capacity);
            for (int i = 0; i < n; ++i)
                request->stocks[i] = log.block[static_cast<size_t>(i)];
            return n;
        }
        if (wParam == 65538)
            return 1000;
        if (wParam == 65539)
            return 2;
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

class DynNewsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("infoservice");
        app = AfxGetApp();
        profile = folder.File("profile.ini");
        savedProfile = app->m_pszProfileName;
        app->m_pszProfileName = profile.c_str();
        SetModuleFolder(folder.Path().c_str());
        DynNewsShared& shared = GetDynNewsShared();
        shared.settings = MakeDefaultDynNewsSettings();
        EnsureDynNewsFieldText(shared.settings);
        shared.fieldIds = ReadDynNewsFieldIds(shared.settings);
        shared.owner = NULL;
        shared.host = NULL;
        shared.strip = nullptr;
        shared.scrollAllowed = true;
        shared.firstClickSeen = false;
        TheOwnerLog() = OwnerLog();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &OwnerProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "DynNewsTestOwner";
        ::RegisterClassA(&wc);
        owner = ::CreateWindowExA(0, "DynNewsTestOwner", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, nullptr);
        host = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 300, 300, 600, 40, NULL, NULL,
                                 wc.hInstance, nullptr);
    }
    void TearDown() override
    {
        CDynNewsWnd::SetTickSource(nullptr);
        DestroyDynNewsWnds(nullptr);
        windows.clear();
        GetDynNewsShared().owner = NULL;
        GetDynNewsShared().host = NULL;
        ::DestroyWindow(host);
        ::DestroyWindow(owner);
        SetModuleFolder(savedModule.c_str());
        app->m_pszProfileName = savedProfile;
    }
    // A docked ticker in the host, the drawing area 0..width − 18.
    CDynNewsWnd* Docked(int width = 218, int height = 26)
    {
        GetDynNewsShared().owner = owner;
        CDynNewsWnd* wnd = CreateDynNewsWnd(host, owner, nullptr);
        EXPECT_NE(wnd, nullptr);
        wnd->MoveWindow(0, 0, width, height, TRUE);
        return wnd;
    }
    // The record's fields are packed: read into a value before a check takes a reference.
    static int32_t Direction() { return GetDynNewsShared().settings.direction; }
    void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

    MarketTempFolder folder;
    std::string profile;
    std::string savedModule = GetModuleFolder().GetString();
    const char* savedProfile = nullptr;
    CWinApp* app = nullptr;
    HWND owner = NULL;
    HWND host = NULL;
    std::vector<std::unique_ptr<CDynNewsWnd>> windows;
};
