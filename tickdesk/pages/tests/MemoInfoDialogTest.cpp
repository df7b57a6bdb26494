// The single memo window: made once by the information pages' maker, given each stock, and
// hidden, shown or restored as asked.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "platform/classlib/Wnd.h"
#include "shared/market/StockKey.h"
#include "tickdesk/pages/MemoInfoDialog.h"

namespace {

// Checks the one memo window through the maker's two callbacks: the first builds a window when
// none exists, the second receives the stock and value of each request. The test window is given
// the address of the pointer that refers to it and nulls that pointer when destroyed, so the
// getter gives null afterwards. It also deletes itself at that moment, so the test ends it with
// DestroyWindow.
class MemoWnd : public CWnd {
public:
    CWnd** holder = nullptr;
    void PostNcDestroy() override
    {
        *holder = nullptr;
        delete this;
    }
};

TEST(MemoInfoDialogTest, OneWindowGivenEachStockAndShownAsAsked)
{
    EXPECT_EQ(ShowMemoInfoDialog(nullptr, nullptr, 0, 0), nullptr);  // no maker yet
    int made = 0;
    std::vector<int32_t> values;
    SetMemoWindowMaker({[&](CWnd*, CWnd** holder, const StockKey*, int32_t) -> CWnd* {
                            ++made;
                            auto* wnd = new MemoWnd;
                            wnd->holder = holder;
                            if (!wnd->CreateEx(0, nullptr, "备忘录", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL)) {
                                delete wnd;
                                return nullptr;
                            }
                            return wnd;
                        },
                        [&](CWnd*, const StockKey* key, int32_t value) {
                            EXPECT_NE(key, nullptr);
                            values.push_back(value);
                        }});
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    CWnd* memo = ShowMemoInfoDialog(nullptr, &key, 5, 0);
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(::IsWindowVisible(memo->m_hWnd));
    EXPECT_EQ(ShowMemoInfoDialog(nullptr, &key, 6, 0x101), memo);  // the low byte hides
    EXPECT_FALSE(::IsWindowVisible(memo->m_hWnd));
    ::ShowWindow(memo->m_hWnd, SW_MINIMIZE);
    // The low byte of 0x100 is 0, so this call shows the window, and it also restores it from
    // minimized. The request that hid it still handed over its value, 6.
    EXPECT_EQ(ShowMemoInfoDialog(nullptr, &key, 7, 0x100), memo);
    EXPECT_FALSE(::IsIconic(memo->m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(memo->m_hWnd));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(values, (std::vector<int32_t>{5, 6, 7}));
    EXPECT_FALSE(AddMemoToInfoDialog("备忘")) << "a maker without memos takes none";
    memo->DestroyWindow();
    EXPECT_EQ(GetMemoInfoDialog(), nullptr);
    // The maker's lambdas hold made and values by reference, so an empty maker replaces them
    // before those locals go away.
    SetMemoWindowMaker({});
}

}  // namespace
