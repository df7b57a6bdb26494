// Pane hosts for the tests, demos and benchmarks: one without a window (its drawing area set
// by its user) and one with a shown pop-up window.
#pragma once
#include <windows.h>
#include <vector>
#include "chartlib/objects/ZqBase.h"
#include "chartlib/objects/ZqView.h"

class PlainHost : public CZqView {
public:
    void PointToLogical(CPoint&) override {}
    void RectToLogical(CRect&) override {}
    void PointToDevice(CPoint&) override {}
    void RectToDevice(CRect&) override {}
    PlainHost() = default;
    explicit PlainHost(const CRect& area) : drawRect(area) {}
    void GetDrawRect(CRect& rect) override { rect = drawRect; }
    void InvalidateObject(CZqBase* object) override { redraws.push_back(object->repaintRect); }
    void BlitLastFrame(CDC*) override {}
    void SetTotalSize(int, int, int) override {}
    void RedrawHost() override { ++hostRedraws; }
    CDocument* GetPageDocument() override { return nullptr; }

    CRect drawRect{0, 0, 400, 400};
    std::vector<CRect> redraws;
    int hostRedraws = 0;
};

class TestHost : public PlainHost {
public:
    TestHost()
    {
        window = ::CreateWindowExA(0, "STATIC", "drag host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, NULL, NULL,
                                   ::GetModuleHandleA(nullptr), nullptr);
    }
    ~TestHost() override { ::DestroyWindow(window); }
    HWND GetHostWindow() const override { return window; }

    HWND window = NULL;
};

// One shown window for the executable: showing one costs seconds under the display.
inline TestHost& SharedHost()
{
    static TestHost* host = new TestHost;
    return *host;
}
