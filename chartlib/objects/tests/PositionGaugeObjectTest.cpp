// The position gauge as a chart object: every update reads its file again and asks the host
// to repaint it; its stock is its own.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "chartlib/objects/PositionGauge.h"
#include "chartlib/objects/ZqView.h"
#include "shared/market/StockEntry.h"

namespace {

// A host that does nothing but note which objects were asked to repaint. The other overrides are
// empty, and there is no page document.
class RecordingHost : public CZqView {
public:
    void PointToLogical(CPoint&) override {}
    void RectToLogical(CRect&) override {}
    void PointToDevice(CPoint&) override {}
    void RectToDevice(CRect&) override {}
    void GetDrawRect(CRect&) override {}
    // Keeps the plain pointer in order of arrival, so a test can check the count and the identity.
    void InvalidateObject(CZqBase* pObject) override { invalidated.push_back(pObject); }
    void BlitLastFrame(CDC*) override {}
    void SetTotalSize(int, int, int) override {}
    void RedrawHost() override {}
    CDocument* GetPageDocument() override { return nullptr; }
    std::vector<CZqBase*> invalidated;
};

std::string TempFile()
{
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps test runs at the same time from sharing one file.
    return std::string(temp) + "zq_gauge_object_" + std::to_string(::GetCurrentProcessId()) + ".ini";
}

void Write(const std::string& path, const std::string& text)
{
    // Binary mode writes the line ends as given, and opening with w drops the old content, so a
    // second call replaces the whole file.
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

TEST(PositionGauge, EveryUpdateRereadsTheFileAndRepaints)
{
    const std::string path = TempFile();
    CPositionGauge gauge(CRect(0, 0, 300, 300), 0);
    // The path is set before the file is written, so the values checked below come from the
    // update.
    gauge.SetSettingsFile(path.c_str());
    Write(path, "[仓位马力表]\r\n画图类型=1\r\n仓位=30\r\n[提示内容]\r\n看多\r\n");
    RecordingHost host;
    EXPECT_EQ(0, gauge.OnUpdate(nullptr, &host));
    EXPECT_EQ(1, gauge.m_drawType);
    EXPECT_EQ(30.0f, gauge.m_position);
    ASSERT_EQ(1u, host.invalidated.size());
    EXPECT_EQ(&gauge, host.invalidated[0]);
    Write(path, "[仓位马力表]\r\n画图类型=2\r\n仓位=80\r\n");
    // The sender differs from the first call, but the file is read and the repaint requested just
    // the same.
    gauge.OnUpdate(&host, &host);
    EXPECT_EQ(2, gauge.m_drawType);
    EXPECT_EQ(80.0f, gauge.m_position);
    EXPECT_EQ(2u, host.invalidated.size());
    EXPECT_EQ(0u, gauge.m_helpText.find(L"看多"));  // the block went missing: the old help stays
    gauge.OnUpdate(nullptr, nullptr);               // without a host nothing is asked
    // No stock was ever set, yet the gauge has a record with an empty code, because it holds its
    // own.
    ASSERT_NE(nullptr, gauge.GetStockRecord());
    EXPECT_TRUE(gauge.GetStockRecord()->GetCode().IsEmpty());
    EXPECT_TRUE(gauge.IsKindOf(RUNTIME_CLASS(CZqDrawObj)));
    ::DeleteFileA(path.c_str());
}

TEST(PositionGauge, DrawsIntoTheBoundsItWasMovedTo)
{
    CPositionGauge gauge(CRect(0, 0, 10, 10), 0);
    RecordingHost host;
    const CRect moved(0, 0, 300, 200);
    gauge.SetBounds(&moved, &host);
    EXPECT_EQ(moved, gauge.GetGaugeBounds());
    // Runs after the move because the dial follows from the current bounds: 180 pixels square and
    // centred on x = 150, half of the width 300.
    gauge.ComputeGeometry();
    EXPECT_EQ(CRect(60, 70, 240, 250), gauge.m_dialRect);
}

}  // namespace
