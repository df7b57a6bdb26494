// The floating commentary window: the packet walk, the item texts, the user's muting, where it
// opens, its caption buttons and the favourites file its "more" items open.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/info/ZqFloatWnd.h"

namespace {

struct Record {
    int32_t date;
    int32_t time;
    std::string summary;
    int16_t more;
    std::string text;
};

std::vector<uint8_t> Packet(uint16_t category, const std::vector<Record>& records, int16_t count = -1)
{
    std::vector<uint8_t> p(20, 0);
    const uint16_t type = kCommentaryAnswer;
    std::memcpy(p.data(), &type, 2);
    std::memcpy(p.data() + 16, &category, 2);
    const int16_t n = count >= 0 ? count : static_cast<int16_t>(records.size());
    std::memcpy(p.data() + 18, &n, 2);
    for (const Record& r : records) {
        std::vector<uint8_t> b(76, 0);
        std::memcpy(b.data(), &r.date, 4);
        std::memcpy(b.data() + 4, &r.time, 4);
        std::memcpy(b.data() + 8, r.summary.data(), std::min<size_t>(r.summary.size(), 64));
        std::memcpy(b.data() + 72, &r.more, 2);
        const uint16_t length = static_cast<uint16_t>(r.text.size());
        std::memcpy(b.data() + 74, &length, 2);
        b.insert(b.end(), r.text.begin(), r.text.end());
        if (r.text.empty())
            b.push_back(0);
        p.insert(p.end(), b.begin(), b.end());
    }
    return p;
}

std::vector<const char*> g_opened;
std::vector<uint8_t> g_selected;
int g_count = 0;

void RecordOpen(CWnd*, const CString& category, const void* selected, const std::vector<uint8_t>&, int count)
{
    static std::vector<std::string> names;
    names.push_back(std::string(category));
    g_opened.push_back(names.back().c_str());
    g_selected.assign(static_cast<const uint8_t*>(selected), static_cast<const uint8_t*>(selected) + (selected ? 520 : 0));
    g_count = count;
}

class FloatWnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        app = new CWinApp("floatwnd");
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        previous = CZqFloatWnd::SetTreePageOpener(RecordOpen);
        g_opened.clear();
    }
    void TearDown() override
    {
        if (HWND window = GetFloatingCommentaryWindow())
            ::DestroyWindow(window);
        CZqFloatWnd::SetTreePageOpener(previous);
        delete app;
        SetModuleFolder("");
    }
    CZqFloatWnd* Window()
    {
        const HWND hWnd = GetFloatingCommentaryWindow();
        return hWnd != NULL ? static_cast<CZqFloatWnd*>(CWnd::FromHandlePermanent(hWnd)) : nullptr;
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        CZqFloatWnd* w = Window();
        for (int i = 0; w != nullptr && i < w->List().GetCount(); ++i)
            if (const FloatInfoItem* item = w->List().ItemAt(i))
                texts.push_back(std::string(item->heading) + std::string(item->body));
        return texts;
    }
    void Profile(const char* key, const char* value)
    {
        ::WritePrivateProfileStringA("UserData", key, value, folder.File("Peltomark.ini").c_str());
    }
    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CZqFloatWnd::TreePageOpener previous = nullptr;
};

TEST(FloatWndRecords, TextLengthsZeroAndTenAreRecordsOf77And86Bytes)
{
    const std::vector<uint8_t> p = Packet(5, {{20240105, 93000, "甲", 0, ""}, {20240105, 93100, "乙", 0, "0123456789"},
                                              {20240105, 93200, "丙", 1, "x"}});
    ASSERT_EQ(p.size(), 20u + 77 + 86 + 77);
    std::vector<int> sizes;
    const auto records = CZqFloatWnd::ReadRecords(p.data(), static_cast<int>(p.size()), &sizes);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(sizes, (std::vector<int>{77, 86, 77}));
    EXPECT_EQ(records[1].text, "0123456789");
    EXPECT_EQ(records[2].summary, "丙");
    EXPECT_EQ(records[2].more, 1);
    // A record running past the bytes ends the walk; those before it stay.
    const auto cut = CZqFloatWnd::ReadRecords(p.data(), static_cast<int>(p.size()) - 1);
    EXPECT_EQ(cut.size(), 2u);
    // A count above what came is bounded by the bytes.
    std::vector<uint8_t> many = p;
    const int16_t big = 3000;
    std::memcpy(many.data() + 18, &big, 2);
    EXPECT_EQ(CZqFloatWnd::ReadRecords(many.data(), static_cast<int>(many.size())).size(), 3u);
    // A summary of 64 bytes without its zero is read within its field.
    const std::vector<uint8_t> full = Packet(5, {{0, 0, std::string(64, 'S'), 1, "t"}});
    EXPECT_EQ(CZqFloatWnd::ReadRecords(full.data(), static_cast<int>(full.size()))[0].summary.GetLength(), 64);
}

TEST_F(FloatWnd, OpensAtTheBottomRightWithTheItemsInOrder)
{
    ASSERT_NE(CreateFloatingCommentaryWindow(nullptr, kFloatWndDialog), nullptr);
    CZqFloatWnd* w = Window();
    ASSERT_NE(w, nullptr);
    CRect screen, rect;
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    w->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(screen.right - 200, screen.bottom - 250, screen.right, screen.bottom - 30));
    const std::vector<uint8_t> p = Packet(5, {{20240105, 93005, "摘要", 1, "全文不显示"}, {19710101, 0, "", 0, "正文"},
                                              {20240106, 5, "", 0, ""}});
    EXPECT_EQ(GiveFloatingCommentaryPacket(w->GetSafeHwnd(), p.data(), static_cast<int>(p.size())), 1);
    const std::vector<std::string> expected = {
        "2024年01月05日09:30:05\r\n摘要...\r\n(点击查看更多)\r\n", "00:00:00\r\n正文\r\n",
        "2024年01月06日00:00:05\r\n\r\n"};
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(w->List().GetDlgCtrlID(), static_cast<int>(kFloatListId));
    const DWORD style = w->List().GetStyle();
    EXPECT_TRUE((style & (WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_DISABLENOSCROLL)) ==
                static_cast<DWORD>(WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_DISABLENOSCROLL));
    EXPECT_TRUE(w->List().GetExStyle() & WS_EX_TRANSPARENT);
    EXPECT_GT(w->List().GetItemHeight(0), w->List().GetItemHeight(2));  // three lines against two
    // A second packet adds; other types are taken without change; empty ones show nothing.
    EXPECT_EQ(GiveFloatingCommentaryPacket(w->GetSafeHwnd(), p.data(), static_cast<int>(p.size())), 1);
    EXPECT_EQ(Texts().size(), 6u);
    std::vector<uint8_t> other = p;
    other[0] = 1;
    EXPECT_EQ(w->OnCommentaryData(other.data(), static_cast<int>(other.size())), 1);
    const std::vector<uint8_t> none = Packet(5, {}, 0);
    EXPECT_EQ(w->OnCommentaryData(none.data(), static_cast<int>(none.size())), 0);
    EXPECT_EQ(w->OnCommentaryData(nullptr, 0), 0);
    EXPECT_EQ(Texts().size(), 6u);
    ::UpdateWindow(w->List().GetSafeHwnd());
    // Resized, the list fills the client area below the caption strip and beside its margin.
    w->SetWindowPos(nullptr, 0, 0, 320, 400, SWP_NOMOVE | SWP_NOZORDER);
    CRect client, list;
    w->GetClientRect(&client);
    w->List().GetWindowRect(&list);
    w->ScreenToClient(&list);
    EXPECT_EQ(list, CRect(6, 20, client.right, client.bottom));
    // Closed, the window goes and the next one starts empty.
    w->SendMessage(WM_CLOSE);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(GetFloatingCommentaryWindow(), nullptr);
    ASSERT_NE(CreateFloatingCommentaryWindow(nullptr, kFloatWndDialog), nullptr);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(FloatWnd, MutedCategoriesAndTheServiceSwitch)
{
    Profile("实时解盘", "3; 7");
    EXPECT_EQ(CZqFloatWnd::IsCategoryShown(3, 0), 0);
    EXPECT_EQ(CZqFloatWnd::IsCategoryShown(7, 0), 0);
    EXPECT_EQ(CZqFloatWnd::IsCategoryShown(5, 0), 1);
    ASSERT_NE(CreateFloatingCommentaryWindow(nullptr, kFloatWndDialog), nullptr);
    CZqFloatWnd* w = Window();
    for (uint16_t category : {3, 7, 5}) {
        const std::vector<uint8_t> p = Packet(category, {{20240105, 93005, "", 0, "x"}});
        EXPECT_EQ(w->OnCommentaryData(p.data(), static_cast<int>(p.size())), category == 5 ? 1 : 0) << category;
    }
    EXPECT_EQ(Texts().size(), 1u);
    Profile("RealtimeInfoOpen", "0");
    EXPECT_EQ(CZqFloatWnd::IsCategoryShown(5, 0), 0);
    EXPECT_EQ(CZqFloatWnd::IsCategoryShown(5, 1), 1);
    EXPECT_EQ(CZqFloatWnd::IsCategoryShown(3, 1), 0);
    const std::vector<uint8_t> p = Packet(5, {{20240105, 93005, "", 0, "x"}});
    EXPECT_EQ(w->OnCommentaryData(p.data(), static_cast<int>(p.size())), 0);
}

TEST_F(FloatWnd, CaptionButtonsAtTheirEdges)
{
    ASSERT_NE(CreateFloatingCommentaryWindow(nullptr, kFloatWndDialog), nullptr);
    CZqFloatWnd* w = Window();
    CRect client;
    w->GetClientRect(&client);
    const int r = client.right;
    struct Case { int x, y, hit; } cases[] = {
        {r - 1, 0, 2}, {r - 26, 19, 2}, {r - 27, 5, -1}, {r - 32, 5, -1}, {r - 33, 5, 1}, {r - 58, 5, 1},
        {r - 59, 5, -1}, {r - 64, 5, -1}, {r - 65, 5, 0}, {r - 90, 5, 0}, {r - 91, 5, -1}, {r - 1, 20, -1},
        {r - 1, -1, -1},
    };
    for (const Case& c : cases) {
        CPoint point(c.x, c.y);
        w->ClientToScreen(&point);
        EXPECT_EQ(w->HitTestCaptionButtons(point), c.hit) << c.x - r << "," << c.y;
    }
    // The top 22 pixels drag the window.
    CPoint top(40, 21), below(40, 22);
    w->ClientToScreen(&top);
    w->ClientToScreen(&below);
    EXPECT_EQ(w->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(top.x, top.y)), HTCAPTION);
    EXPECT_NE(w->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(below.x, below.y)), HTCAPTION);
    // The close button closes.
    CPoint close(r - 5, 5);
    w->ClientToScreen(&close);
    w->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(close.x, close.y));
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(GetFloatingCommentaryWindow(), nullptr);
}

// What the screen shows of the client area, row by row.
std::vector<COLORREF> CaptureClient(CWnd* w, CRect& client)
{
    w->GetClientRect(&client);
    CPoint origin(0, 0);
    w->ClientToScreen(&origin);
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, client.Width(), client.Height(), screen, origin.x, origin.y, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            pixels.push_back(::GetPixel(memory, x, y));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
    return pixels;
}

// The three caption buttons are on the screen where their clicks land, and stay there, clear of
// the list, when the window is made wider.
TEST_F(FloatWnd, CaptionButtonsAreDrawnWhereTheyAct)
{
    ASSERT_NE(CreateFloatingCommentaryWindow(nullptr, kFloatWndDialog), nullptr);
    CZqFloatWnd* w = Window();
    const std::vector<uint8_t> p = Packet(5, {{20240105, 93005, "", 0, "正文"}});
    ASSERT_EQ(w->OnCommentaryData(p.data(), static_cast<int>(p.size())), 1);
    for (int width : {200, 330}) {
        CRect screen;
        ::GetWindowRect(::GetDesktopWindow(), &screen);
        CRect client;
        std::vector<COLORREF> pixels;
        auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * client.Width() + x]; };
        // The picture is read from the screen, where another test program's top-most window
        // may lie over it for a while: raised and read again, a few times, until the strip shows.
        for (int tries = 0; tries < 10; ++tries) {
            w->SetWindowPos(&CWnd::wndTopMost, screen.right - width - 10, 10, width, 220, SWP_SHOWWINDOW | SWP_NOACTIVATE);
            w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            pixels = CaptureClient(w, client);
            if (at(client.right - 29, 10) == CZqFloatWnd::kStripColour && at(client.right - 61, 10) == CZqFloatWnd::kStripColour)
                break;
            ::Sleep(300);
        }
        for (int button = 0; button < 3; ++button) {
            const CRect r = w->CaptionButtonRect(button);
            int glyph = 0, face = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    glyph += at(x, y) == CZqFloatWnd::kGlyphColour ? 1 : 0;
                    face += at(x, y) == CZqFloatWnd::kButtonColour ? 1 : 0;
                }
            EXPECT_GT(glyph, 10) << "button " << button << " at width " << width;
            EXPECT_GT(face, 100) << "button " << button << " at width " << width;
            // A click in the middle of what is drawn is that button's.
            CPoint middle = r.CenterPoint();
            w->ClientToScreen(&middle);
            EXPECT_EQ(w->HitTestCaptionButtons(middle), button);
        }
        // The gaps between the buttons are the strip's; below the strip the list draws.
        EXPECT_EQ(at(client.right - 29, 10), CZqFloatWnd::kStripColour);
        EXPECT_EQ(at(client.right - 61, 10), CZqFloatWnd::kStripColour);
        EXPECT_NE(at(client.right - 13, 30), CZqFloatWnd::kStripColour);
        // The menu button's three lines differ from the close button's cross.
        const CRect menu = w->CaptionButtonRect(0), close = w->CaptionButtonRect(2);
        EXPECT_EQ(at(menu.CenterPoint().x - 5, menu.CenterPoint().y - 4), CZqFloatWnd::kGlyphColour);
        EXPECT_NE(at(close.CenterPoint().x - 5, close.CenterPoint().y + 1), CZqFloatWnd::kGlyphColour);
    }
}

TEST_F(FloatWnd, AMoreItemOpensItsCategorysFavourites)
{
    ASSERT_NE(CreateFloatingCommentaryWindow(nullptr, kFloatWndDialog), nullptr);
    CZqFloatWnd* w = Window();
    const CString file = w->FavoritesFile();
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_EQ(std::string(file.Right(static_cast<int>(std::strlen("实时解盘\\实时解盘.fav")))), "实时解盘\\实时解盘.fav");
    FloatInfoItem item{20240105, 93005, "", 1, ""};
    w->OpenCommentaryItem(&item);  // no file: nothing
    EXPECT_TRUE(g_opened.empty());
    std::vector<uint8_t> bytes(3 * 520, 0);
    for (int i = 0; i < 3; ++i) {
        const int32_t date = 20240105, time = 93000 + i * 5;
        std::memcpy(bytes.data() + i * 520 + 3, &date, 4);
        std::memcpy(bytes.data() + i * 520 + 7, &time, 4);
        bytes[i * 520 + 11] = static_cast<uint8_t>('a' + i);
    }
    MarketTempFolder::WriteBytes(file.GetString(), std::string(bytes.begin(), bytes.end()));
    w->OpenCommentaryItem(&item);
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_STREQ(g_opened[0], "实时解盘");
    EXPECT_EQ(g_count, 3);
    ASSERT_EQ(g_selected.size(), 520u);
    EXPECT_EQ(g_selected[11], 'b');
    item.time = 1;  // no record of that time: the list with none chosen
    w->OpenCommentaryItem(&item);
    EXPECT_EQ(g_opened.size(), 2u);
    EXPECT_TRUE(g_selected.empty());
}

TEST(FloatWndRecords, RandomPacketsStayInTheirBytes)
{
    std::mt19937 random(2013);
    const std::vector<uint8_t> base = Packet(5, {{20240105, 93005, "摘要", 1, "正文内容"}, {20240105, 93006, "", 0, "x"}});
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> p = base;
        p.resize(static_cast<size_t>(random() % (base.size() + 40)));
        for (uint8_t& b : p)
            if (random() % 16 == 0)
                b = static_cast<uint8_t>(random());
        std::vector<int> sizes;
        const auto records = CZqFloatWnd::ReadRecords(p.data(), static_cast<int>(p.size()), &sizes);
        size_t total = 20;
        for (int s : sizes)
            total += static_cast<size_t>(s);
        if (!records.empty())
            EXPECT_LE(total, p.size());
        for (const auto& r : records) {
            EXPECT_LE(r.summary.GetLength(), 64);
            EXPECT_LE(r.text.GetLength(), 65535);
        }
    }
}

}  // namespace
