// The title button strips of TopTitleButton.cfg (records, loading, saving, painting, clicks),
// the painted caption of the menu bar and the top title bar's layout.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/DisplayItems.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "platform/bars/MenuBar.h"
#include "tickdesk/shell/MainFrmTopTitle.h"
#include "tickdesk/shell/MenuBarHooks.h"
#include "tickdesk/shell/TitleButtonStrip.h"
#include "tickdesk/shell/TitleDrawing.h"
#include "tickdesk/shell/tests/MemorySurface.h"

namespace {

// A bitmap file of one colour.
void WriteBitmap(const std::string& path, int cx, int cy, COLORREF colour)
{
    // Rows of a bitmap file are padded to a multiple of four bytes: 30 pixels take 90 bytes and
    // get a stride of 92.
    const int stride = (cx * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<size_t>(stride) * cy, 0);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            // A 24-bit pixel is stored as blue, green, red. The rows run bottom-up, which makes no
            // difference with one colour.
            unsigned char* p = &pixels[static_cast<size_t>(y) * stride + x * 3];
            p[0] = GetBValue(colour);
            p[1] = GetGValue(colour);
            p[2] = GetRValue(colour);
        }
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes. A 4 x 4 picture has a
    // stride of 12 and so a file of 54 + 48 = 102 bytes.
    const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(offset + pixels.size()), 0, 0, offset};
    BITMAPINFOHEADER info = {sizeof info, cx, cy, 1, 24, BI_RGB, static_cast<DWORD>(pixels.size()), 2835, 2835, 0, 0};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

std::string ReadFileText(const std::string& path)
{
    // Binary mode keeps the line ends, so two reads compare byte for byte. A file that can't be
    // opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the clicks reached, one line each.
struct RecordingActions : TitleButtonActions {
    std::vector<std::string> calls;
    BOOL openResult = TRUE;
    BOOL answerYes = FALSE;
    // Questions are counted here and add no line to calls, so a test can compare the calls without
    // them.
    int asked = 0;
    int menuChoice = 0;
    void Note(const std::string& s) { calls.push_back(s); }
    int TrackMarketMenu(CWnd*, CPoint, int key) override { Note("market " + std::to_string(key)); return 1; }
    void CommandToMainFrame(UINT id) override { Note("main " + std::to_string(id)); }
    void CommandToActivePage(UINT id) override { Note("page " + std::to_string(id)); }
    void ExecuteInfoItem(const CString& name, const CString& address) override
    {
        // The bar keeps name and address apart, so an empty address still shows, as in "item7|".
        Note(std::string("info ") + (LPCSTR)name + "|" + (LPCSTR)address);
    }
    BOOL OpenPage(const char* name, BOOL) override { Note(std::string("open ") + name); return openResult; }
    BOOL ClosePage(const char* name) override { Note(std::string("close ") + name); return TRUE; }
    BOOL LoadGroup(const char* name) override { Note(std::string("group ") + name); return TRUE; }
    int ShowInfoTreeItem(int item) override { Note("tree " + std::to_string(item)); return 1; }
    BOOL AskDelete() override { ++asked; return answerYes; }
    void OpenPageType(int type) override { Note("type " + std::to_string(type)); }
    CString InfoSiteBase() override { return "http://127.0.0.1:9"; }
    // Stands in for the user's pick: the preset number comes back at once and no menu opens.
    int TrackDropDownMenu(const std::vector<CString>&, CPoint) override { return menuChoice; }
    // The fixed name is the one the menu test later looks for on the strip.
    BOOL SaveNewPage(CString* pName) override { *pName = "新页"; return TRUE; }
    void HandCodeToActiveView() override { Note("code"); }
};

// Gives the tests a program folder below the temporary directory, with an empty button file and
// recording actions in place of the real ones. The process id in the folder name keeps parallel
// runs apart. Pictures written by one test stay on disk for the next ones of the same process, so
// a test that needs a picture to be absent has to delete it or use another name.
class TitleStripsTest : public testing::Test {
protected:
    void SetUp() override
    {
        char base[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, base);
        folder = std::string(base) + "titlestrips" + std::to_string(::GetCurrentProcessId()) + "\\";
        // CreateDirectory makes one level at a time, so parents stand before their children; the
        // empty name makes the folder itself. A directory that exists already just makes the call
        // fail, which does no harm.
        for (const char* sub : {"", "Setting", "Face", "Face\\2", "Face\\2\\images", "Face\\3", "Face\\3\\images"})
            ::CreateDirectoryA((folder + sub).c_str(), nullptr);
        SetModuleFolder(folder.c_str());
        cfg = folder + "Setting\\TopTitleButton.cfg";
        ::DeleteFileA(cfg.c_str());
        // In this mode a button shows its text and loads without a picture, which is why the
        // records of many tests leave the first field empty.
        textStyle.mode = 1;
        textStyle.height = 22;
        // The former actions are kept because the setting outlives the test.
        old = SetTitleButtonActions(&actions);
    }
    void TearDown() override
    {
        // Must happen before the fixture goes: the installed pointer leads to its member.
        SetTitleButtonActions(old);
        ResetMenuBarHooks();
        SetModuleFolder("");
    }
    void Write(const char* section, const char* key, const char* value)
    {
        ::WritePrivateProfileStringA(section, key, value, cfg.c_str());
    }
    // A missing key and an empty value both read as "", so the check for a deleted record can't
    // tell them apart.
    std::string Read(const char* section, const char* key)
    {
        char buffer[512] = "";
        ::GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, cfg.c_str());
        return buffer;
    }
    // The title buttons take their pictures from Face\3, the menu bar tests below from Face\2.
    std::string Image(const char* name) { return folder + "Face\\3\\images\\" + name; }

    std::string folder;
    std::string cfg;
    TitleStripStyle textStyle;
    RecordingActions actions;
    TitleButtonActions* old = nullptr;
};

TEST_F(TitleStripsTest, RightStripLoadsInTextModeAndSavesWithoutTips)
{
    // The first field names the picture, then come flags, id and name; the sixth is the tip and
    // the seventh the caption.
    Write("Right", "1", ",256,1,A,,tip A,A");
    Write("Right", "2", " , 256 , 1 , B , , , B ");
    TitleButtonStrip strip;
    ASSERT_EQ(strip.Load("Right", "TopTitleButton.cfg", &textStyle, 1), 2);
    EXPECT_STREQ(strip.GetAt(1)->m_strName, "B");  // trimmed
    EXPECT_STREQ(strip.GetAt(0)->m_strTip, "tip A");
    EXPECT_EQ(strip.m_nGap, textStyle.butGap);
    EXPECT_GE(strip.m_nMaxHeight, 20);
    // Saving renumbers from key 1, writes the fields trimmed and leaves the sixth one empty, so
    // "tip A" is gone from the file though it was loaded.
    ASSERT_TRUE(strip.SaveRight());
    EXPECT_EQ(Read("Right", "1"), ",256,1,A,,,A");
    EXPECT_EQ(Read("Right", "2"), ",256,1,B,,,B");
    EXPECT_EQ(::GetFileAttributesA((cfg + ".new").c_str()), INVALID_FILE_ATTRIBUTES) << "no copy left behind";

    // A default style wants pictures. The same records name none, so the load gives no buttons.
    TitleStripStyle imageStyle;
    TitleButtonStrip none;
    EXPECT_EQ(none.Load("Right", "TopTitleButton.cfg", &imageStyle, 1), 0) << "no image named";
    TitleButtonStrip missing;
    EXPECT_EQ(missing.Load("Right", "no-such.cfg", &textStyle, 1), 0);
}

TEST_F(TitleStripsTest, RecordsNeedThreeFieldsAndImageModeNeedsThePicture)
{
    WriteBitmap(Image("p.bmp"), 30, 18, RGB(0, 128, 0));
    struct Case {
        const char* record;
        bool made;
    } cases[] = {{"p.bmp,0,5", true}, {"p.bmp,0", false}, {"", false}, {"q.bmp,0,5,x", false}, {",0,5", false}};
    // A null style means image mode too. "p.bmp,0" fails for its missing third field, "q.bmp"
    // because no such file exists, and ",0,5" because it names no picture.
    for (const Case& c : cases) {
        CStringArray f;
        SplitTitleRecord(c.record, f);
        TitleButtonStrip strip;
        // With a strip given, the new button goes onto it, as the count shows, and isn't freed
        // here. Without a strip the caller owns the result, as in the random test below.
        TitleButton* b = ParseTitleButton(&strip, f, nullptr);
        EXPECT_EQ(b != nullptr, c.made) << c.record;
        if (b != nullptr) {
            EXPECT_EQ(strip.GetCount(), 1);
            // The strip's largest cell follows the picture, 30 x 18 here.
            EXPECT_EQ(strip.m_nMaxWidth, 30);
            EXPECT_EQ(strip.m_nMaxHeight, 18);
        }
    }
}

TEST_F(TitleStripsTest, LastMenuButtonWinsAndGoesLast)
{
    Write("Top", "a", ",32768,7,First,,,菜单一");
    Write("Top", "b", ",256,1,P,,,P");
    Write("Top", "c", ",32768,8,Second,,,菜单二");
    Write("Top", "d", ",32,9,Q,,,Q");
    Write("Second", "1", ",256,1,Sub,,,Sub");
    TitleButtonStrip strip;
    // Four records give three buttons: the menu with id 7 is dropped for the later one with id 8,
    // which moves behind P and Q although it was read before Q.
    ASSERT_EQ(strip.Load("Top", "TopTitleButton.cfg", &textStyle, 1), 3);
    EXPECT_EQ(strip.GetAt(2)->m_nId, 8);
    // The menu's entries come from the section called like the menu button, here [Second].
    ASSERT_EQ(strip.GetAt(2)->m_subButtons.size(), 1u);
    // An entry points to the strip that holds its menu button, which a click on it needs to reach
    // the strip.
    EXPECT_EQ(strip.GetAt(2)->m_subButtons[0]->m_pStrip, &strip);
    EXPECT_STREQ(strip.GetAt(1)->m_strName, "Q");
}

TEST_F(TitleStripsTest, MenuChoiceOfAPageOnTheStripOpensItAndAddsNothing)
{
    Write("Right", "1", ",256,1,A,,,A");
    Write("Right", "2", ",32768,8,Pages,,,页面");
    Write("Pages", "1", ",256,1,a,,,A");   // the same page, another case
    Write("Pages", "2", ",256,1,C,,,C");
    TitleButtonStrip strip;
    ASSERT_EQ(strip.Load("Right", "TopTitleButton.cfg", &textStyle, 1), 2);
    const std::string before = ReadFileText(cfg);
    TitleButton* menu = strip.GetAt(1);
    // Choices count from 1, so this is the entry "a". It matches the button "A" despite the case,
    // so the page opens but strip and file stay as they were.
    actions.menuChoice = 1;
    EXPECT_EQ(menu->OnClick(nullptr, CPoint(0, 0), nullptr), 1);
    EXPECT_EQ(actions.calls, std::vector<std::string>{"open a"});
    EXPECT_EQ(strip.GetCount(), 2);
    EXPECT_EQ(ReadFileText(cfg), before);
    actions.menuChoice = 2;  // a new one goes before the menu button and is saved
    menu->OnClick(nullptr, CPoint(0, 0), nullptr);
    // The strip now holds A, C and the menu button, and C has taken key 2 in the file, where the
    // menu button stood.
    ASSERT_EQ(strip.GetCount(), 3);
    EXPECT_STREQ(strip.GetAt(1)->m_strName, "C");
    EXPECT_EQ(Read("Right", "2"), ",256,1,C,,,C");
    actions.menuChoice = 40502;  // a new page's button, made in the process's text mode
    TitleStripStyle& shared = GetTitleStripStyle();
    // This style is shared by the whole process, so it is copied and put back right after the
    // click; otherwise later tests would run in text mode.
    const TitleStripStyle kept = shared;
    shared.mode = 1;
    menu->OnClick(nullptr, CPoint(0, 0), nullptr);
    shared = kept;
    // The order is now A, C, 新页 and the menu button: new buttons go in just before the last place.
    ASSERT_EQ(strip.GetCount(), 4);
    EXPECT_STREQ(strip.GetAt(2)->m_strName, "新页");
}

TEST_F(TitleStripsTest, DeleteAsksOnceAndNoKeepsStripAndFile)
{
    Write("Right", "1", ",256,1,A,,,A");
    Write("Right", "2", ",256,1,B,,,B");
    TitleButtonStrip strip;
    ASSERT_EQ(strip.Load("Right", "TopTitleButton.cfg", &textStyle, 1), 2);
    const std::string before = ReadFileText(cfg);
    // The answer is preset to no. The question is still put once, and neither the strip nor the
    // file may change.
    EXPECT_FALSE(strip.DeleteButton(*strip.GetAt(0)));
    EXPECT_EQ(actions.asked, 1);
    EXPECT_EQ(strip.GetCount(), 2);
    EXPECT_EQ(ReadFileText(cfg), before);
    actions.answerYes = TRUE;
    EXPECT_TRUE(strip.DeleteButton(*strip.GetAt(0)));
    EXPECT_EQ(actions.asked, 2);
    ASSERT_EQ(strip.GetCount(), 1);
    // The section is written anew without A: B moves up to key 1 and the old key 2 must not
    // survive, or B would load twice.
    EXPECT_EQ(Read("Right", "1"), ",256,1,B,,,B");
    EXPECT_EQ(Read("Right", "2"), "");
}

TEST_F(TitleStripsTest, PageNameWithCommaRoundTripsAsOneButton)
{
    // The caller owns the button made here, hence the unique_ptr. An empty name makes none.
    std::unique_ptr<TitleButton> page(CreatePageButton("甲,乙", &textStyle));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CreatePageButton("", &textStyle), nullptr);
    TitleButtonStrip strip;
    strip.AddButton(*page);
    ASSERT_EQ(strip.GetCount(), 1);
    strip.AddButton(*page);  // already there
    EXPECT_EQ(strip.GetCount(), 1);
    TitleButtonStrip again;
    // SaveRight isn't called in this test: AddButton itself has written the record that is loaded
    // here.
    ASSERT_EQ(again.Load("Right", "TopTitleButton.cfg", &textStyle, 1), 1);
    // A plain comma would split the name into two fields, so the name comes back with the
    // full-width comma instead.
    EXPECT_STREQ(again.GetAt(0)->m_strName, "甲，乙");
    EXPECT_STREQ(again.GetAt(0)->m_strCaption, "甲，乙");
    EXPECT_EQ(again.GetAt(0)->m_nFlags, 256);
    EXPECT_EQ(again.GetAt(0)->m_nId, 1);
}

TEST_F(TitleStripsTest, RightToLeftDrawsTheRightmostEvenPastTheLimit)
{
    WriteBitmap(Image("r.bmp"), 40, 20, RGB(255, 0, 0));
    WriteBitmap(Image("g.bmp"), 40, 20, RGB(0, 255, 0));
    Write("Top", "1", "g.bmp,0,5");
    Write("Top", "2", "r.bmp,0,6");
    // Loaded without a style, so both buttons take the 40-pixel cells of their pictures.
    TitleButtonStrip strip;
    ASSERT_EQ(strip.Load("Top", "TopTitleButton.cfg", nullptr, 1), 2);
    MemorySurface surface(200, 30);
    strip.SetArea(0, 0, 100, 22, 1);
    // The limit 80 is right of where the rightmost cell (60..100) starts.
    strip.PaintRightToLeft(surface.dc, 80, 0, 100, nullptr, -1);
    // The rightmost cell is drawn although it starts left of the limit. The green one would cover
    // 15..55, starts below 80 and is left out, so the surface keeps its white.
    EXPECT_EQ(surface.At(70, 5), RGB(255, 0, 0));
    EXPECT_EQ(surface.At(30, 5), RGB(255, 255, 255)) << "the next one stops at the limit";
    MemorySurface wide(200, 30);
    strip.PaintRightToLeft(wide.dc, 15, 0, 100, nullptr, -1);  // 15..55 starts at the limit
    EXPECT_EQ(wide.At(30, 5), RGB(0, 255, 0));
    // The hit test goes from the last for order code 1 and takes only drawn buttons.
    EXPECT_EQ(strip.HitTest(CPoint(70, 5)), strip.GetAt(1));
    // A hit also stores the button's index as the selected one, so HitTest is more than a query.
    EXPECT_EQ(strip.m_nSelected, 1);
    // 150 lies right of the area, which ends at 100.
    EXPECT_EQ(strip.HitTest(CPoint(150, 5)), nullptr);
}

TEST_F(TitleStripsTest, ClicksTakeTheFirstTestThatApplies)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "title owner", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
    // Where several flags are set, the row shows which one wins: 0x0002 before 0x0100, 0x0008
    // before 0x0100, and 0x0100 before 0x0004. With 0x0004 the group named by the button loads,
    // and 0x0010 adds the tree item from the parameter; without that flag the "12" is ignored.
    struct Case {
        int flags;
        int id;
        const char* name;
        const char* param;
        std::vector<std::string> calls;
    } cases[] = {
        {0x0002 | 0x0100, 33, "P", "", {"market 33"}},
        {0x0008, 500, "", "", {"main 26203"}},
        {0x0008, 300, "", "", {"page 29122"}},
        {0x0008, 400, "", "", {"page 28508"}},
        {0x0008 | 0x0100, 77, "item7", "", {"info item7|"}},
        {0x0100 | 0x0004, 1, "P", "", {"open P"}},
        {0x0004 | 0x0010, 28508, "G", "12", {"group G", "tree 12"}},
        {0x0004, 28508, "G", "12", {"group G"}},
        {0, 28508, "42", "", {"tree 42"}},
        {0, 502, "", "", {"page 28508"}},
        {0, 503, "", "", {"page 28803"}},
        {0, 504, "", "", {"info http://127.0.0.1:9/zx/xwzx.html;urlnotbar|http://127.0.0.1:9/zx/xwzx.html;urlnotbar"}},
        {0, 515, "", "", {"info http://127.0.0.1:9/zx/hqgz.html;urlnotbar|http://127.0.0.1:9/zx/hqgz.html;urlnotbar"}},
        {0, 505, "", "", {"code"}},
        {0, 516, "", "", {"page 30235"}},
        {0, 517, "", "", {"page 30113"}},
        {0, 28770, "", "", {"type 26201"}},
        {0, 0, "", "", {}},
    };
    // Rows without flags are decided by the id: 28508 reads its tree item from the name "42",
    // while 502 sends the page command 28508. With id 0 nothing is called at all.
    for (const Case& c : cases) {
        actions.calls.clear();
        // The button is on no strip, so these clicks must work without one.
        TitleButton b;
        b.m_nFlags = c.flags;
        b.m_nId = c.id;
        b.m_strName = c.name;
        b.m_strParam = c.param;
        b.OnClick(&owner, CPoint(1, 1), nullptr);
        EXPECT_EQ(actions.calls, c.calls) << "flags " << c.flags << " id " << c.id;
    }
    // The close glyph of a page button closes the page and removes the button when asked.
    TitleButtonStrip strip;
    std::unique_ptr<TitleButton> page(CreatePageButton("P", &textStyle));
    strip.AddButton(*page);
    TitleButton* onStrip = strip.GetAt(0);
    // The glyph's place is set by hand because nothing has been painted. The point (15, 5) lies
    // inside it.
    onStrip->m_closeRect.SetRect(10, 0, 20, 10);
    actions.calls.clear();
    actions.answerYes = TRUE;
    const CPoint inGlyph(15, 5);
    // The page is closed first, then the button leaves the strip. After this click onStrip must
    // not be used any more.
    EXPECT_EQ(onStrip->OnClick(&owner, CPoint(0, 0), &inGlyph), 0);
    EXPECT_EQ(actions.calls, std::vector<std::string>{"close P"});
    EXPECT_EQ(strip.GetCount(), 0);
    owner.DestroyWindow();
}

// Records the title button message the owner receives.
LPARAM g_titleMessageId = -1;
// Shared by both kinds of message, so it stands at 1 after the first click and at 2 after the
// second.
UINT g_titleMessageCount = 0;
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kTitleButtonMessage) {
        ++g_titleMessageCount;
        g_titleMessageId = lParam;
        return 0;
    }
    // The whole wParam is compared, so the command must arrive with a zero high word, as a menu
    // command does.
    if (message == WM_COMMAND && wParam == 4321) {
        ++g_titleMessageCount;
        return 0;
    }
    // The remaining messages need the default handling: a zero answer to WM_NCCREATE would already
    // make CreateWindowA fail.
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(TitleStripsTest, SendIdButtonAndPlainCommandReachTheOwner)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TitleStripOwner";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA("TitleStripOwner", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    CWnd owner;
    // The CWnd borrows a window made outside it, so it is detached again before the window is
    // destroyed.
    owner.Attach(hwnd);
    TitleButton b;
    b.m_nFlags = 0x0020 | 0x8000;  // the send comes before the menu
    b.m_nId = 1234;
    g_titleMessageCount = 0;
    b.OnClick(&owner, CPoint(0, 0), nullptr);
    EXPECT_EQ(g_titleMessageCount, 1u);
    // The button's id travels in lParam.
    EXPECT_EQ(g_titleMessageId, 1234);
    TitleButton command;
    // With no flags and an id outside the special ones, the click ends as a plain WM_COMMAND to
    // the owner.
    command.m_nId = 4321;
    command.OnClick(&owner, CPoint(0, 0), nullptr);
    EXPECT_EQ(g_titleMessageCount, 2u);
    owner.Detach();
    DestroyWindow(hwnd);
}

TEST_F(TitleStripsTest, CellsOfTheLeftStripAndGradientEnds)
{
    // 1280 / 40 would be 32, so 18 is the upper limit. Below it the count is the whole quotient:
    // 400 / 40 is 10, and 39 / 40 is 0.
    EXPECT_EQ(TitleStripCells(1280, 40), 18);
    EXPECT_EQ(TitleStripCells(400, 40), 10);
    EXPECT_EQ(TitleStripCells(39, 40), 0);
    EXPECT_EQ(TitleStripCells(1280, 0), 0) << "an empty strip divides nothing";
    EXPECT_EQ(TitleStripCells(-5, 40), 0);

    for (BOOL horizontal : {FALSE, TRUE}) {
        MemorySurface ours(64, 64);
        // The system's own GradientFill draws the reference picture with the same colours and
        // rectangle.
        MemorySurface system(64, 64);
        const RECT rc = {4, 4, 60, 60};
        FillGradientRect(ours.dc, &rc, RGB(200, 10, 10), RGB(10, 10, 200), horizontal);
        // Vertex colours have 16 bits a channel, hence the shift by 8. The corner (60, 60) is
        // exclusive, so the last painted pixel is (59, 59).
        TRIVERTEX v[2] = {{4, 4, 200 << 8, 10 << 8, 10 << 8, 0}, {60, 60, 10 << 8, 10 << 8, 200 << 8, 0}};
        GRADIENT_RECT gr = {0, 1};
        GradientFill(system.dc, v, 2, &gr, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
        for (POINT p : {POINT{4, 4}, POINT{59, 59}, POINT{30, 30}})
            EXPECT_EQ(ours.At(p.x, p.y), system.At(p.x, p.y)) << p.x << "," << p.y;
        EXPECT_NE(ours.At(4, 4), ours.At(59, 59));
        // One pixel outside the rectangle keeps the surface's white, so the fill stays within its
        // bounds.
        EXPECT_EQ(ours.At(2, 2), RGB(255, 255, 255));
    }
    MemorySurface solid(20, 20);
    const RECT rc = {0, 0, 20, 20};
    // With equal ends the colour must come out exact up to the last pixel, without rounding.
    FillGradientRect(solid.dc, &rc, RGB(1, 2, 3), RGB(1, 2, 3), FALSE);
    EXPECT_EQ(solid.At(19, 19), RGB(1, 2, 3));
    FillGradientRect(solid.dc, nullptr, 0, 0, FALSE);  // nothing, no fault
}

// Pixels of one colour in a column range.
int CountColour(const MemorySurface& s, int width, int height, COLORREF colour)
{
    // Only exact matches count. Text edges smoothed into other shades are missed, so the tests ask
    // for more than 0 pixels of text and not for a fixed number.
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += s.At(x, y) == colour ? 1 : 0;
    return n;
}

// Gives background, middle, edges, title and subtitle a colour of their own, so that a pixel's
// colour tells which part painted it. Each change of the caption pictures is followed by
// ResetMenuBarHooks before the next painting, so that no picture from before is used.
class MenuBarCaptionTest : public TitleStripsTest {
protected:
    void SetUp() override
    {
        TitleStripsTest::SetUp();
        WriteBitmap(folder + "Face\\2\\images\\menu_back.bmp", 8, 8, kBack);
        WriteBitmap(folder + "Setting\\title_Mid.bmp", 8, 8, kMid);
        WriteBitmap(folder + "Setting\\title_LeftRight.bmp", 6, 8, kEdge);
        ::DeleteFileA((folder + "Setting\\title_Caption.bmp").c_str());
        // The named colours, or the painter's own defaults while none are listed.
        title = GetPublicData()->GetColorMember(93);
        sub = GetPublicData()->GetColorMember(94);
        // The colour items belong to the shared settings: they are changed in place and the old
        // values kept for TearDown. Where an item is missing, the expected colour is changed
        // instead. A COLORREF holds red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
        if (title != nullptr) {
            saved[0] = title->color;
            title->color = kTitle;
        } else {
            kTitle = 0x0000FF;
        }
        if (sub != nullptr) {
            saved[1] = sub->color;
            sub->color = kSub;
        } else {
            kSub = 0xFF0000;
        }
        ResetMenuBarHooks();
    }
    void TearDown() override
    {
        // The colours are put back before the base class clears the module folder.
        if (title != nullptr)
            title->color = saved[0];
        if (sub != nullptr)
            sub->color = saved[1];
        TitleStripsTest::TearDown();
    }
    int Paint(MemorySurface& s, int width, COLORREF colour)
    {
        // The hook's result is not looked at here; a test that needs it calls the hook itself.
        MenuBarPaintHook(nullptr, s.dc, CRect(0, 0, width, 24), "客户端标题", "[子标题页面]");
        return CountColour(s, width, 24, colour);
    }
    static constexpr COLORREF kBack = RGB(10, 20, 30);
    static constexpr COLORREF kMid = RGB(0, 96, 0);
    static constexpr COLORREF kEdge = RGB(0, 0, 96);
    // Not constant like the picture colours, because SetUp may replace it with the painter's
    // default.
    COLORREF kTitle = RGB(255, 255, 0);
    COLORREF kSub = RGB(0, 255, 255);
    ColorItem* title = nullptr;
    ColorItem* sub = nullptr;
    COLORREF saved[2] = {};
};

TEST_F(MenuBarCaptionTest, TitleAndSubTitleFitOrGiveWay)
{
    MemorySurface wide(600, 24);
    EXPECT_GT(Paint(wide, 600, kTitle), 0);
    EXPECT_GT(CountColour(wide, 600, 24, kSub), 0);
    // The edge picture is 6 wide, so it covers columns 0..5 and 594..599; column 20 shows the
    // middle picture.
    EXPECT_EQ(wide.At(2, 10), kEdge);
    EXPECT_EQ(wide.At(597, 10), kEdge);
    EXPECT_EQ(wide.At(20, 10), kMid);
    // Measure what each needs: narrower than both, the title alone.
    SIZE t = {};
    SIZE s = {};
    {
        MemorySurface probe(10, 10);
        // Takes the caption's fonts from the settings and falls back to the system font where a
        // row is empty.
        auto font = [](int row) {
            FontItem* item = GetPublicData()->GetFontMemberAt(row);
            return item != nullptr && item->font != nullptr ? item->font->GetSafeHandle() : GetStockObject(SYSTEM_FONT);
        };
        HGDIOBJ o = SelectObject(probe.dc, font(kFontRowPlainBold));
        // The length counts bytes, not characters: five Chinese characters of two bytes make 10,
        // and the two brackets bring the subtitle to 12. This holds for a double-byte Chinese code
        // page.
        GetTextExtentPoint32A(probe.dc, "客户端标题", 10, &t);
        SelectObject(probe.dc, font(kFontRowPlainNormal));
        GetTextExtentPoint32A(probe.dc, "[子标题页面]", 12, &s);
        // The old font is selected back before the surface with its device context goes.
        SelectObject(probe.dc, o);
    }
    // Wide enough for the title but not for both. With measured widths of 80 and 84, this bar
    // would be 122 wide and the narrow one below 76, where even the title gives way.
    const int between = t.cx + s.cx / 2;
    MemorySurface mid(between, 24);
    EXPECT_GT(Paint(mid, between, kTitle), 0);
    EXPECT_EQ(CountColour(mid, between, 24, kSub), 0);
    const int narrow = t.cx - 4;
    MemorySurface small(narrow, 24);
    EXPECT_EQ(Paint(small, narrow, kTitle), 0);
    EXPECT_EQ(CountColour(small, narrow, 24, kSub), 0);
}

TEST_F(MenuBarCaptionTest, CaptionPictureTurnsTheSubTitleOff)
{
    WriteBitmap(folder + "Setting\\title_Caption.bmp", 50, 12, RGB(255, 0, 255));
    ResetMenuBarHooks();
    MemorySurface s(600, 24);
    EXPECT_EQ(Paint(s, 600, kSub), 0);
    // Exactly 600 pixels means the picture is drawn once in its own size and nothing covers it.
    EXPECT_EQ(CountColour(s, 600, 24, RGB(255, 0, 255)), 50 * 12);
    // (600 - 50) / 2 is 275, so this is the picture's first column; its rows run from 6 to 17.
    EXPECT_EQ(s.At(275, 12), RGB(255, 0, 255)) << "centred";
    ::DeleteFileA((folder + "Setting\\title_Caption.bmp").c_str());
}

TEST_F(MenuBarCaptionTest, WithoutTheMiddlePictureOnlyTheBackground)
{
    ::DeleteFileA((folder + "Setting\\title_Mid.bmp").c_str());
    ResetMenuBarHooks();
    MemorySurface s(300, 24);
    // FALSE reports that no caption was painted. All 7200 pixels show the background, so neither
    // texts nor edges were drawn.
    EXPECT_FALSE(MenuBarPaintHook(nullptr, s.dc, CRect(0, 0, 300, 24), "标题", "[页]"));
    EXPECT_EQ(CountColour(s, 300, 24, kBack), 300 * 24);
}

TEST_F(MenuBarCaptionTest, PressDragsAndDoubleClickToggles)
{
    CFrameWnd frame;  // the bar's frame stands for the main window here
    ASSERT_TRUE(frame.Create(nullptr, "caption owner", WS_OVERLAPPEDWINDOW, CRect(10, 10, 310, 210)));
    frame.ShowWindow(SW_SHOWNORMAL);
    CMenuBar bar;
    ASSERT_TRUE(bar.Create(&frame, 0xE81A));
    // The hooks send to the process's main window if there is one. The messages would then miss
    // this frame, so the test is skipped.
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->GetSafeHwnd() != NULL)
        GTEST_SKIP() << "a main window of this process takes the hooks' messages";
    MSG msg;
    // Empties the queue of earlier messages of this kind, so that the next one found comes from
    // the hook.
    while (PeekMessageA(&msg, frame.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) {
    }
    EXPECT_TRUE(MenuBarMouseHook(&bar, WM_LBUTTONDOWN, CPoint(5, 5)));
    // The message is taken off the queue and not dispatched; dispatching it would start the
    // system's modal move loop and hold up the test.
    ASSERT_TRUE(PeekMessageA(&msg, frame.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_TRUE(MenuBarMouseHook(&bar, WM_LBUTTONDBLCLK, CPoint(5, 5)));
    EXPECT_TRUE(IsZoomed(frame.m_hWnd));
    EXPECT_FALSE(MenuBarMouseHook(&bar, WM_LBUTTONDOWN, CPoint(5, 5))) << "maximised: no drag";
    EXPECT_FALSE(PeekMessageA(&msg, frame.m_hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
    // The second double click restores the window, so the state is read from the window each time.
    EXPECT_TRUE(MenuBarMouseHook(&bar, WM_LBUTTONDBLCLK, CPoint(5, 5)));
    EXPECT_FALSE(IsZoomed(frame.m_hWnd));
    // FALSE leaves the message to the bar, which needs mouse moves for its own items.
    EXPECT_FALSE(MenuBarMouseHook(&bar, WM_MOUSEMOVE, CPoint(5, 5)));
    bar.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(TitleStripsTest, RandomRecordsAndFilesNeverFault)
{
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(119);
    // The repeated comma makes records of several fields likely. Characters are drawn byte by
    // byte, so halves of the two-byte 甲 turn up too.
    const char alphabet[] = ",,,,  0123456789-abc甲\t;=[]\r";
    WriteBitmap(Image("x.bmp"), 4, 4, RGB(1, 1, 1));
    for (int round = 0; round < 3000; ++round) {
        // Every third record starts with a picture that exists; without it image mode would hardly
        // get past the picture check.
        std::string text = round % 3 == 0 ? "x.bmp," : "";
        const int length = static_cast<int>(rng() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet[rng() % (sizeof alphabet - 1)];
        CStringArray f;
        SplitTitleRecord(text.c_str(), f);
        // Even an empty text splits into one field.
        ASSERT_GE(f.GetSize(), 1);
        TitleButtonStrip strip;
        // Odd rounds parse in text mode, even ones in image mode. No strip is given, so the button
        // belongs to the test.
        std::unique_ptr<TitleButton> b(ParseTitleButton(nullptr, f, round % 2 ? &textStyle : nullptr));
        if (f.GetSize() < 3)
            EXPECT_EQ(b, nullptr);
        // A comma inside the name would shift the fields on reading back, so such names are left
        // out of the round trip.
        if (b != nullptr && b->m_strName.Find(',') < 0) {
            // What was read writes back to a record of the same texts.
            CStringArray again;
            SplitTitleRecord(b->Format(), again);
            // Format writes the full seven fields even if the record read had only three.
            ASSERT_EQ(again.GetSize(), 7);
            EXPECT_STREQ(again[3], b->m_strName);
            EXPECT_STREQ(again[6], b->m_strCaption);
        }
    }
    for (int round = 0; round < 60; ++round) {
        std::string file = "[Left]\r\n";
        for (int k = 0; k < 6; ++k) {
            file += std::to_string(k) + "=";
            for (int i = 0; i < 30; ++i)
                file += alphabet[rng() % (sizeof alphabet - 1)];
            file += "\r\n";
            // A stray section header ends [Left] early, so the number of buttons varies from file
            // to file; the test therefore compares Load's result with the strip and not with 6.
            if (rng() % 4 == 0)
                file += "[" + std::to_string(k) + "]\r\n";
        }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Load reads it.
        std::ofstream(cfg, std::ios::binary) << file;
        TitleButtonStrip strip;
        const int n = strip.Load("Left", "TopTitleButton.cfg", &textStyle, 0);
        EXPECT_EQ(n, strip.GetCount());
        MemorySurface s(300, 30);
        strip.SetArea(0, 0, 300, 30, 1);
        strip.PaintLeftToRight(s.dc, 0, 0, 300, &textStyle, 0);
        EXPECT_LE(strip.m_nVisibleCount, n);
    }
}

TEST_F(TitleStripsTest, TitleBarLaysOutEighteenCellsAndScrollsToTheEnd)
{
    WriteBitmap(Image("cell.bmp"), 40, 20, RGB(0, 0, 200));
    WriteBitmap(Image("mv.bmp"), 10, 20, RGB(0, 200, 0));
    WriteBitmap(Image("mv.bmp.bmp"), 10, 20, RGB(0, 100, 0));
    // Thirty buttons with the ids 100 to 129, more than the bar can show at once.
    for (int i = 0; i < 30; ++i)
        Write("Left", std::to_string(i).c_str(), ("cell.bmp,0," + std::to_string(100 + i)).c_str());
    Write("LeftMove", "1", "mv.bmp");
    Write("RightMove", "1", "mv.bmp");
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "title host", WS_POPUP, CRect(0, 0, 1280, 200)));
    CMainFrmTopTitle bar(0, TRUE, "TopTitleButton.cfg");
    ASSERT_TRUE(bar.Create(&frame, kTopTitleBarId, 0x2830, kTopTitleBarId));
    bar.MoveWindow(CRect(0, 0, 1280, 30));
    ASSERT_EQ(bar.GetLeftStrip().GetCount(), 30);
    // 1280 pixels would hold 28 cells of 45, so the upper limit of 18 applies.
    EXPECT_EQ(bar.GetCellCount(), 18);
    EXPECT_EQ(bar.GetStripLeft(), 10 + 10 + 5);
    const TitleButtonStrip& left = bar.GetLeftStrip();
    // A cell is the 40-pixel picture and a gap of 5, which gives 810 for the area.
    EXPECT_EQ(left.m_area.Width(), 18 * 45);
    MemorySurface s(1280, 30);
    bar.PaintTo(s.dc);
    EXPECT_EQ(left.m_nVisibleCount, 18);
    EXPECT_EQ(s.At(bar.GetStripLeft() + 1, 10), RGB(0, 0, 200));
    CToolbarMoveButton* right = bar.GetRightMove();
    ASSERT_NE(right, nullptr);
    // The right button follows the area after another 5 pixels: 25 + 810 + 5 = 840.
    EXPECT_EQ(right->GetButtonRect().left, bar.GetStripLeft() + 18 * 45 + 5);
    // Twelve steps reach the end, since 30 - 18 is 12; the other eight must change nothing.
    for (int i = 0; i < 20; ++i)
        right->Step();
    EXPECT_EQ(bar.GetLeftStrip().m_nFirstVisible + 18, 30) << "stops at the end";
    bar.GetLeftMove().Step();
    // One step back from 12. Had the extra steps been counted, the strip would not move yet.
    EXPECT_EQ(bar.GetLeftStrip().m_nFirstVisible, 11);
    bar.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace

// The menu bar's items: their skin pictures by state, else their text in the bar's colours.
class MenuBarItemsTest : public TitleStripsTest {
protected:
    void SetUp() override
    {
        TitleStripsTest::SetUp();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "menu bar items", WS_POPUP, 0, 0, 700, 60, NULL, NULL));
        ASSERT_TRUE(bar.Create(&frame, 0xE881));
        // The items appended below bring a popup each. DestroyMenu frees these together with the
        // menu, so TearDown needs one call.
        menu = ::CreateMenu();
        for (const char* text : {"报价(&Q)", "分析(&A)", "资讯(&I)", "工具(&T)", "系统(&S)", "窗口(&W)", "特色资讯", "帮助(&H)"})
            ::AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), text);
        bar.SetMenu(menu);
        bar.SetHooks(MakeMenuBarHooks());
        bar.MoveWindow(0, 0, 700, 30);
    }
    void TearDown() override
    {
        // The bar goes before the menu it was given, so it can't use a destroyed handle.
        bar.DestroyWindow();
        frame.DestroyWindow();
        ::DestroyMenu(menu);
        ::DeleteFileA((folder + "Face\\2\\images\\报价.bmp").c_str());
        ::DeleteFileA((folder + "Face\\2\\images\\报价2.bmp").c_str());
        TitleStripsTest::TearDown();
    }
    // The pixels of a button painted as the bar paints: those of the colour.
    int Count(int index, COLORREF colour)
    {
        // A fresh surface for each count, so nothing of an earlier state is left in the picture.
        MemorySurface s(700, 30);
        bar.Paint(s.dc);
        const CRect rc = bar.GetButtonRect(index);
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += s.At(x, y) == colour ? 1 : 0;
        return n;
    }
    void Hover(int index)
    {
        const CPoint at = bar.GetButtonRect(index).CenterPoint();
        // Sent and not posted, so the hot item is set when the call returns. The real mouse
        // pointer isn't moved.
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    }
    CFrameWnd frame;
    CMenuBar bar;
    HMENU menu = NULL;
};

TEST_F(MenuBarItemsTest, PicturesByStateElseTextColours)
{
    ASSERT_EQ(bar.GetButtonCount(), 8);
    // Without pictures: the seventh is red, the others light grey, red again under the pointer.
    EXPECT_GT(Count(6, kMenuBarHotText), 0);
    EXPECT_EQ(Count(6, kMenuBarPlainText), 0);
    EXPECT_GT(Count(0, kMenuBarPlainText), 0);
    EXPECT_EQ(Count(0, kMenuBarHotText), 0);
    Hover(0);
    EXPECT_EQ(bar.GetHotButton(), 0);
    EXPECT_GT(Count(0, kMenuBarHotText), 0);
    EXPECT_EQ(Count(1, kMenuBarHotText), 0);

    constexpr COLORREF kPlain = RGB(0, 128, 0);
    constexpr COLORREF kActive = RGB(0, 0, 128);
    // The bar has painted without these pictures already, and no reset follows: a picture that
    // appears later must still be found.
    WriteBitmap(folder + "Face\\2\\images\\报价.bmp", 6, 6, kPlain);
    WriteBitmap(folder + "Face\\2\\images\\报价2.bmp", 6, 6, kActive);
    // The pictures are 6 x 6, but the whole button has to take their colour.
    const int area = bar.GetButtonRect(0).Width() * bar.GetButtonRect(0).Height();
    EXPECT_EQ(Count(0, kActive), area) << "报价2.bmp under the pointer";
    // Moving on to the next item puts the first one back into its plain state.
    Hover(1);
    EXPECT_EQ(Count(0, kPlain), area) << "报价.bmp when plain";
    EXPECT_EQ(Count(0, kMenuBarPlainText), 0) << "no text over the picture";
    // The second item has no picture and still draws its text.
    EXPECT_GT(Count(1, kMenuBarHotText), 0);
}

TEST(MenuBarItemPictures, NamesUpToTheParenthesisAndOnlyPlainOnes)
{
    // The name ends before the parenthesis with the access key, and the second argument adds a "2"
    // before the extension. With nothing in front of the parenthesis just ".bmp" is left.
    EXPECT_STREQ(MenuBarItemPictureName("报价(&Q)", false), "报价.bmp");
    EXPECT_STREQ(MenuBarItemPictureName("帮助(&H)", true), "帮助2.bmp");
    EXPECT_STREQ(MenuBarItemPictureName("(甲)", false), ".bmp");
    EXPECT_STREQ(MenuBarItemPictureName("特色资讯", true), "特色资讯2.bmp");
    // A name that is no plain file name is never looked up: the text is drawn.
    MemorySurface s(120, 24);
    // TRUE together with grey pixels shows that the item was painted as text.
    EXPECT_TRUE(PaintMenuBarItem(s.dc, CRect(0, 0, 120, 24), "..\\..\\x(&X)", 0, 0));
    int grey = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 120; ++x)
            grey += s.At(x, y) == kMenuBarPlainText ? 1 : 0;
    EXPECT_GT(grey, 0);
}
