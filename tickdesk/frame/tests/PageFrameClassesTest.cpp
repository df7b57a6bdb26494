// The page-name map on real frames, the page name as a file name, the page frame's placement
// in the page file, stretching over the MDI client, its page-name answer and its going.
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "FrameFixture.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ScreenProbes.h"
#include "tickdesk/frame/ChildFrame.h"
#include "tickdesk/frame/ChildFrameSuperStock.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "platform/classlib/View.h"
#include "tickdesk/frame/FramePlacement.h"
#include "tickdesk/frame/PageNameMap.h"
#include "tickdesk/globals/ProgramClosing.h"

namespace {

// Creates a page frame of the given class as a child of the test's main window, or returns null
// when creation fails. The definition is set before the window is created, so the frame already
// has its page name and id at that moment. The tests end such a frame with DestroyWindow, not with
// delete.
template <class Frame>
Frame* MakeFrameOf(const char* pageName, int pageId = 28497)
{
    auto* frame = new Frame;
    PageDefinition definition;
    definition.name = pageName;
    definition.pageId = pageId;
    frame->SetPageDefinition(definition);
    if (!frame->Create(NULL, "split", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200),
                       World().main))
        return nullptr;
    return frame;
}

// A page id of -1 makes the frame ignore a stored placement; the default id lets it take one.
CChildFrame* MakeChildFrame(const char* pageName, int pageId = 26201)
{
    return MakeFrameOf<CChildFrame>(pageName, pageId);
}

// Returns the bytes the frame writes into a page file, so that tests can compare them or load them
// into another frame.
std::vector<uint8_t> StoreFrame(CChildFrame* frame)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        frame->Serialize(ar);
        // Closing flushes the archive's buffer; before that the file's length could miss bytes
        // still held there.
        ar.Close();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the position at the end, and a read from there would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// False when the archive refused the bytes.
bool LoadFrame(CChildFrame* frame, std::vector<uint8_t> bytes)
{
    // The vector is passed by value, so the file works on a private copy and the caller's bytes
    // stay as they were.
    CMemFile file(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        frame->Serialize(ar);
    } catch (CException* e) {
        // Class-library exceptions are caught by pointer and must be released with Delete.
        e->Delete();
        return false;
    }
    return true;
}

// Packs values of four bytes each in the order of WINDOWPLACEMENT: length, flags, show command,
// minimised x and y, maximised x and y, then left, top, right and bottom. Eleven values give 44
// bytes.
std::vector<uint8_t> PlacementBytes(const std::vector<LONG>& values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// The reverse of PlacementBytes; a tail of fewer than four bytes is dropped, so 46 bytes still
// give eleven values.
std::vector<LONG> ValuesOf(const std::vector<uint8_t>& bytes)
{
    std::vector<LONG> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

// Reads the placement the system holds now. For a child frame the normal rectangle is relative to
// its parent's client area, unlike GetWindowRect.
WINDOWPLACEMENT PlacementOf(CWnd* frame)
{
    WINDOWPLACEMENT placement{};
    // The system expects the structure's size here before the call.
    placement.length = sizeof(placement);
    ::GetWindowPlacement(frame->GetSafeHwnd(), &placement);
    return placement;
}

// Records what the MDI client receives as WM_MDIACTIVATE.
std::vector<WPARAM> g_clientActivations;
// The client's own procedure, kept while the recording one stands in for it.
WNDPROC g_clientProc = nullptr;
// Passes each message on, so the client behaves as usual while it is being watched.
LRESULT CALLBACK RecordingClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MDIACTIVATE)
        g_clientActivations.push_back(wParam);
    return ::CallWindowProcA(g_clientProc, hWnd, message, wParam, lParam);
}

}  // namespace

TEST(PageNameMap, ANameStaysWithItsFirstFrameAndLeavesWithIt)
{
    // Both closing flags are program-wide, so they are cleared in case an earlier test left them
    // set.
    SetProgramClosing(false);
    g_bClosingAllPages = FALSE;
    const int before = GetNamedPageCount();
    TestPageFrame* first = MakeFrame("名甲");
    // An empty name is not registered, which is why the count below grows by one for two frames.
    TestPageFrame* second = MakeFrame("");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(FindPageFrameByName("名甲"), first);
    ASSERT_EQ(GetNamedPageCount(), before + 1);

    struct Case {
        const char* what;
        CZqChildFrame* frame;
        const char* name;
        CZqChildFrame* expected;
        int countChange;
    };
    // The order matters: the last case registers the name with a trailing blank for the second
    // frame, and the lines after the loop take that entry out again.
    const Case cases[] = {
        {"a null frame registers nothing", nullptr, "名乙", nullptr, 0},
        {"a name held by another frame stays with it", second, "名甲", first, 0},
        {"the same name again returns its holder", first, "名甲", first, 0},
        {"names compare exactly", second, "名甲 ", second, 1},
    };
    for (const Case& c : cases) {
        const int count = GetNamedPageCount();
        // The call returns the frame that holds the name afterwards, which need not be the one
        // passed in.
        EXPECT_EQ(RegisterPageName(c.name, c.frame), c.expected) << c.what;
        EXPECT_EQ(GetNamedPageCount(), count + c.countChange) << c.what;
        EXPECT_EQ(FindPageFrameByName("名甲"), first) << c.what;
    }
    EXPECT_EQ(UnregisterPageName("名甲 "), 1);
    EXPECT_EQ(UnregisterPageName("名甲 "), 0) << "a name not registered is not removed twice";

    // Renaming a registered frame takes its old name out of the map.
    PageDefinition renamed;
    renamed.name = "名丙";
    // One name leaves and one enters, so the count stays at one above the start.
    first->SetPageDefinition(renamed, TRUE);
    EXPECT_EQ(FindPageFrameByName("名甲"), nullptr);
    EXPECT_EQ(FindPageFrameByName("名丙"), first);
    EXPECT_EQ(first->m_strPageName, "名丙");
    EXPECT_EQ(GetNamedPageCount(), before + 1);

    // A frame whose definition names a page another frame shows does not take it over.
    second->SetPageDefinition(renamed, TRUE);
    EXPECT_EQ(FindPageFrameByName("名丙"), first);
    // Nor does its going take the other frame's name with it.
    second->DestroyWindow();
    EXPECT_EQ(FindPageFrameByName("名丙"), first);

    // The rename is in force by now, so it is the new name that must leave with the window.
    first->DestroyWindow();
    EXPECT_EQ(FindPageFrameByName("名丙"), nullptr) << "WM_DESTROY unregisters the frame's name";
    EXPECT_EQ(GetNamedPageCount(), before);
}

TEST(PageNameMap, CloseNeedsAnotherNamedPage)
{
    SetProgramClosing(false);
    g_bClosingAllPages = FALSE;
    // The close rule depends on the number of named pages in the whole program, so a named frame
    // left over from another test would spoil the result.
    ASSERT_EQ(GetNamedPageCount(), 0);
    TestPageFrame* only = MakeFrame("独页");
    ASSERT_NE(only, nullptr);
    // The last named page may not be closed. A second one lifts the ban, and its going brings the
    // ban back.
    EXPECT_FALSE(CanCloseChildFrame());
    TestPageFrame* other = MakeFrame("另页");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(CanCloseChildFrame());
    other->DestroyWindow();
    EXPECT_FALSE(CanCloseChildFrame());
    only->DestroyWindow();
}

TEST(PageName, OnlyPlainFileNamesBecomePaths)
{
    struct Case {
        const char* name;
        bool plain;
    };
    // Device names are refused with an extension or a trailing blank too, and whatever their case.
    // COM without a digit and CONSOLE are ordinary names. A single dot inside a name is fine, but
    // two in a row or one at the end are not.
    const Case cases[] = {
        {"动态显示牌", true}, {"my page", true},  {"a.b", true},     {"", false},       {"..\\x", false},
        {"../x", false},      {"a\\b", false},    {"a/b", false},    {"C:x", false},    {"..", false},
        {"x..y", false},      {"CON", false},     {"con.qte", false}, {"LPT1", false},  {"COM9.txt", false},
        {"nul ", false},      {"a.", false},      {"a ", false},     {"a\tb", false},   {"a*b", false},
        {"COM", true},        {"CONSOLE", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlainPageName(c.name), c.plain) << c.name;
        PageDefinition definition;
        definition.name = c.name;
        // A refused name gives an empty path, so callers can tell by that alone.
        EXPECT_EQ(definition.GetFilePath().IsEmpty(), !c.plain) << c.name;
    }
}

TEST(PageName, RandomNamesNeverLeaveThePagesFolder)
{
    const std::string folder = GetFolderPath(kFolderSelfDir).GetString();
    ASSERT_FALSE(folder.empty());
    // A fixed seed gives the same names on each run, so a failure can be repeated.
    std::mt19937 random(59);
    // Mixes separators, wildcards, letters that can form device names, and bytes that can form
    // double-byte characters.
    const char alphabet[] = "ab.\\/:*?\"<>| \t~$CONULPTM19\x81\x5c\xfe";
    int plain = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string name;
        // Lengths run from 0 to 11, so empty names are tried as well.
        const int length = static_cast<int>(random() % 12);
        // The minus one leaves out the string's terminating zero.
        for (int k = 0; k < length; ++k)
            name += alphabet[random() % (sizeof(alphabet) - 1)];
        PageDefinition definition;
        definition.name = name.c_str();
        const std::string path = definition.GetFilePath().GetString();
        if (path.empty())
            continue;
        ++plain;
        ASSERT_EQ(path.compare(0, folder.size(), folder), 0) << name;
        const std::string rest = path.substr(folder.size());
        // An accepted name is used unchanged: nothing is stripped or replaced on the way to the
        // path.
        ASSERT_EQ(rest, name + ".qte");
        ASSERT_EQ(rest.find_first_of("/:"), std::string::npos) << name;
        ASSERT_EQ(rest.find(".."), std::string::npos) << name;
        // A lead byte may carry a backslash as its trail byte; a real separator never passes.
        for (size_t k = 0; k < rest.size(); ++k) {
            const auto c = static_cast<unsigned char>(rest[k]);
            // The pair 0x81 0x5C is one character, so both bytes are skipped and its second byte
            // is not taken for a backslash. After a plain letter, 0x5C is reached on its own and
            // fails the test.
            if (c >= 0x81 && c <= 0xFE) {
                ++k;
                continue;
            }
            ASSERT_NE(c, '\\') << name;
        }
    }
    // Without this the loop would also pass if every name were refused.
    EXPECT_GT(plain, 100) << "the random names reach the accepted side too";
}

TEST(FramePlacement, StoredRectanglesAreCorrected)
{
    struct Case {
        const char* what;
        bool lowResolution;
        RECT stored;
        UINT showCmd;
        RECT expected;
        UINT expectedShow;
    };
    // Each direction is corrected by itself: left 1500 turns the horizontal pair into 0 and 984
    // but keeps 10 and 300 vertically. In the far too wide case the left edge of 100 is in range,
    // but the width of 99900 resets the pair all the same. An inverted rectangle loses both pairs.
    // Maximised and minimised are kept as show commands, while hidden and unknown ones become
    // normal.
    const Case cases[] = {
        {"left beyond the width", false, {1500, 10, 1900, 300}, SW_SHOWNORMAL, {0, 10, 984, 300}, SW_SHOWNORMAL},
        {"top above the screen", false, {10, -10, 400, 300}, SW_SHOWMAXIMIZED, {10, 0, 400, 638}, SW_SHOWMAXIMIZED},
        {"low-resolution limits", true, {-5, 700, 300, 900}, SW_SHOWMINIMIZED, {0, 0, 760, 470}, SW_SHOWMINIMIZED},
        {"far too wide", false, {100, 10, 100000, 300}, SW_SHOWNORMAL, {0, 10, 984, 300}, SW_SHOWNORMAL},
        {"inverted", false, {400, 300, 100, 20}, SW_SHOWNORMAL, {0, 0, 984, 638}, SW_SHOWNORMAL},
        {"a hidden page is shown", false, {10, 10, 400, 300}, SW_HIDE, {10, 10, 400, 300}, SW_SHOWNORMAL},
        {"an odd show command", false, {10, 10, 400, 300}, 77, {10, 10, 400, 300}, SW_SHOWNORMAL},
        {"on the screen stays", false, {0, 0, 1024, 768}, SW_SHOWNORMAL, {0, 0, 1024, 768}, SW_SHOWNORMAL},
    };
    for (const Case& c : cases) {
        WINDOWPLACEMENT placement{};
        // A wrong length on purpose: the correction must put the structure's real size in its
        // place.
        placement.length = 7;
        placement.showCmd = c.showCmd;
        placement.rcNormalPosition = c.stored;
        CorrectStoredPlacement(placement, c.lowResolution);
        EXPECT_EQ(placement.length, sizeof(WINDOWPLACEMENT)) << c.what;
        EXPECT_EQ(placement.showCmd, c.expectedShow) << c.what;
        EXPECT_TRUE(::EqualRect(&placement.rcNormalPosition, &c.expected)) << c.what;
    }
}

TEST(FramePlacement, PageFileKeepsTheElevenValues)
{
    CChildFrame* source = MakeChildFrame("位置源");
    CChildFrame* target = MakeChildFrame("位置靶");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    source->ShowWindow(SW_SHOWNORMAL);
    // Position and size become edges in the file: 30 + 420 = 450 and 40 + 330 = 370.
    source->MoveWindow(30, 40, 420, 330);
    const std::vector<uint8_t> stored = StoreFrame(source);
    // Eleven values of four bytes, with no header or padding around them.
    ASSERT_EQ(stored.size(), 44u);
    LONG values[11];
    std::memcpy(values, stored.data(), 44);
    EXPECT_EQ(values[0], static_cast<LONG>(sizeof(WINDOWPLACEMENT)));
    EXPECT_EQ(values[7], 30);
    EXPECT_EQ(values[8], 40);
    EXPECT_EQ(values[9], 450);
    EXPECT_EQ(values[10], 370);

    ASSERT_TRUE(LoadFrame(target, stored));
    // Storing the target again shows what it really took over, not only that the load went
    // through.
    const std::vector<LONG> again = ValuesOf(StoreFrame(target));
    const std::vector<LONG> first = ValuesOf(stored);
    // The system keeps its own maximised position; the rest comes back as it was stored.
    for (int i : {0, 1, 2, 3, 4, 7, 8, 9, 10})
        EXPECT_EQ(again[i], first[i]) << "value " << i;

    // The eleven values read are the eleven written, byte for byte.
    const std::vector<uint8_t> written = PlacementBytes({44, 2, SW_SHOWMAXIMIZED, -1, -1, 7, 8, 30, 40, 450, 370});
    {
        // The memory file needs a writable buffer, so it gets a copy and the original stays as the
        // reference for the comparison.
        std::vector<uint8_t> copy = written;
        CMemFile in(copy.data(), static_cast<UINT>(copy.size()));
        CArchive load(&in, CArchive::load);
        WINDOWPLACEMENT read{};
        ASSERT_TRUE(ReadPlacement(load, &read));
        CMemFile out;
        {
            CArchive store(&out, CArchive::store);
            WritePlacement(store, read);
            store.Close();
        }
        std::vector<uint8_t> bytes(static_cast<size_t>(out.GetLength()));
        out.SeekToBegin();
        out.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        EXPECT_EQ(bytes, written);
    }

    // A page file that ends where the placement begins was written before frames stored it:
    // nothing is read and nothing taken; one that ends among the values is damaged.
    {
        CMemFile in;
        CArchive load(&in, CArchive::load);
        WINDOWPLACEMENT read{};
        // A marker value: if it is still there afterwards, the structure was not written to.
        read.showCmd = 77;
        EXPECT_FALSE(ReadPlacement(load, &read));
        EXPECT_EQ(read.showCmd, 77u);
    }
    {
        // 20 bytes hold five of the eleven values, the show command among them.
        std::vector<uint8_t> shortCopy(written.begin(), written.begin() + 20);
        CMemFile in(shortCopy.data(), static_cast<UINT>(shortCopy.size()));
        CArchive load(&in, CArchive::load);
        WINDOWPLACEMENT read{};
        read.showCmd = 77;
        bool threw = false;
        try {
            ReadPlacement(load, &read);
        } catch (CException* e) {
            threw = true;
            e->Delete();
        }
        EXPECT_TRUE(threw);
        // The show command was there to be read, yet the caller's structure is unchanged: a
        // placement is taken whole or not at all.
        EXPECT_EQ(read.showCmd, 77u);
    }

    // Off the screen: left 1500 opens at 0 .. 984 (the screen is wider than 800 here).
    ASSERT_FALSE(IsLowResolutionScreen());
    // Left 1500 and top -10 are both out of range, so right 1900 and bottom 300 are replaced along
    // with them.
    ASSERT_TRUE(LoadFrame(target, PlacementBytes({44, 0, SW_SHOWNORMAL, 0, 0, 0, 0, 1500, -10, 1900, 300})));
    const RECT corrected = PlacementOf(target).rcNormalPosition;
    EXPECT_EQ(corrected.left, 0);
    EXPECT_EQ(corrected.right, 984);
    EXPECT_EQ(corrected.top, 0);
    EXPECT_EQ(corrected.bottom, 638);
    source->DestroyWindow();
    target->DestroyWindow();
}

TEST(FramePlacement, PageIdMinusOneIgnoresThePlacement)
{
    CChildFrame* frame = MakeChildFrame("无位置", -1);
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(5, 6, 200, 150);
    const RECT before = PlacementOf(frame).rcNormalPosition;
    // The rectangle is valid and the load succeeds, so it is the page id alone that keeps the
    // frame where it was.
    ASSERT_TRUE(LoadFrame(frame, PlacementBytes({44, 0, SW_SHOWNORMAL, 0, 0, 0, 0, 100, 100, 600, 500})));
    const RECT after = PlacementOf(frame).rcNormalPosition;
    EXPECT_TRUE(::EqualRect(&before, &after));
    frame->DestroyWindow();
}

TEST(FramePlacement, MutatedPageFilesLeaveAVisibleFrameOnTheScreen)
{
    CChildFrame* frame = MakeChildFrame("乱位置");
    ASSERT_NE(frame, nullptr);
    std::mt19937 random(1059);
    // The starting point for the mutations: a placement that would be accepted as it stands.
    const std::vector<uint8_t> good = PlacementBytes({44, 0, SW_SHOWNORMAL, 0, 0, 0, 0, 10, 10, 300, 200});
    int refused = 0;
    // The same frame goes through all rounds, so each load starts from whatever the last accepted
    // one left behind.
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> bytes = good;
        const int mode = static_cast<int>(random() % 3);
        if (mode == 0) {
            // Gives 0 to 43 bytes, never a complete placement. Length 0 counts as a page without a
            // placement, not as a damaged one, so it is not among the refusals.
            bytes.resize(random() % 44);  // cut short
        } else if (mode == 1) {
            for (int k = 0; k < 4; ++k)
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        } else {
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
        }
        const RECT before = PlacementOf(frame).rcNormalPosition;
        if (!LoadFrame(frame, bytes)) {
            ++refused;
            const RECT after = PlacementOf(frame).rcNormalPosition;
            ASSERT_TRUE(::EqualRect(&before, &after)) << "a short page file changes nothing";
            continue;
        }
        // From here on the bytes were accepted, however odd their values, so the frame itself must
        // be in order.
        const WINDOWPLACEMENT placement = PlacementOf(frame);
        ASSERT_NE(placement.showCmd, static_cast<UINT>(SW_HIDE)) << i;
        // The style is checked too, because the show command alone does not tell whether the
        // window is visible.
        ASSERT_TRUE(::GetWindowLongA(frame->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) << i << " show " << placement.showCmd;
        const RECT& r = placement.rcNormalPosition;
        ASSERT_GE(r.left, 0) << i;
        ASSERT_LE(r.left, 1024) << i;
        ASSERT_GE(r.top, 0) << i;
        ASSERT_LE(r.top, 768) << i;
        // Only the corner and the size are bounded: a frame may start at 1000 and reach past the
        // right edge.
        ASSERT_LE(r.right - r.left, 1024) << i;
        ASSERT_LE(r.bottom - r.top, 768) << i;
    }
    // Makes sure the refusal branch was really taken during the run.
    EXPECT_GT(refused, 0);
    frame->DestroyWindow();
}

TEST(ChildFrame, FullClientTwiceRestoresTheRectangle)
{
    CChildFrame* frame = MakeChildFrame("铺满");
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNORMAL);
    frame->MoveWindow(20, 25, 240, 180);
    const HWND hClient = ::GetParent(frame->GetSafeHwnd());
    // Screen coordinates, taken before the first toggle, so the way back can be compared exactly.
    RECT start{};
    ::GetWindowRect(frame->GetSafeHwnd(), &start);
    CChildFrame::ToggleFullClient(frame);
    EXPECT_TRUE(frame->IsFilled());
    RECT filled{}, client{};
    ::GetWindowRect(frame->GetSafeHwnd(), &filled);
    ::GetClientRect(hClient, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height the
    // frame's outer size must match.
    EXPECT_EQ(filled.right - filled.left, client.right);
    EXPECT_EQ(filled.bottom - filled.top, client.bottom);
    CChildFrame::ToggleFullClient(frame);
    EXPECT_FALSE(frame->IsFilled());
    RECT back{};
    ::GetWindowRect(frame->GetSafeHwnd(), &back);
    EXPECT_TRUE(::EqualRect(&start, &back));
    frame->DestroyWindow();
}

TEST(ChildFrame, AnswersItsPageNameText)
{
    CChildFrame* frame = MakeChildFrame("名答");
    ASSERT_NE(frame, nullptr);
    // The message result is itself the pointer to the text.
    const auto text = reinterpret_cast<LPCSTR>(frame->SendMessage(kPageNameTextMessage));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "名答");
    // The same address, not just equal text: the answer points into the frame's own string, so the
    // receiver must not free it or keep it after the frame has gone.
    EXPECT_EQ(text, static_cast<LPCSTR>(frame->m_strPageName));
    frame->DestroyWindow();
}

TEST(ChildFrame, GoingTellsTheClientAndForgetsTheCurrentFrame)
{
    CChildFrame* frame = MakeChildFrame("将去");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(GetCurrentPageFrame(), frame) << "a new page frame is the current one";
    const HWND hClient = ::GetParent(frame->GetSafeHwnd());
    g_clientActivations.clear();
    // Put in place only after creation, so that what is recorded comes from the frame's going.
    g_clientProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hClient, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingClientProc)));
    // The handle is saved because the frame object must not be asked for it once destroyed; the
    // old pointer is only compared below.
    const HWND hFrame = frame->GetSafeHwnd();
    EXPECT_TRUE(frame->DestroyWindow());
    ::SetWindowLongPtrA(hClient, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_clientProc));
    // The client's own procedure is back by now, so a failing check cannot leave the recorder
    // behind on the client that other tests share.
    EXPECT_FALSE(::IsWindow(hFrame));
    ASSERT_FALSE(g_clientActivations.empty());
    // The last activation counts; earlier ones on the way may still name a window.
    EXPECT_EQ(g_clientActivations.back(), 0u) << "the client hears that no child is active";
    EXPECT_NE(GetCurrentPageFrame(), frame);
}

TEST(ChildFrame, FrameClassesDeriveInOneLine)
{
    // No window is created: the class relations come from the runtime class data alone.
    CChildFrameSuperStock frame;
    EXPECT_TRUE(frame.IsKindOf(RUNTIME_CLASS(CChildFrameSplit)));
    EXPECT_TRUE(frame.IsKindOf(RUNTIME_CLASS(CChildFrame)));
    EXPECT_TRUE(frame.IsKindOf(RUNTIME_CLASS(CZqChildFrame)));
}

namespace {

// A view that handles one command and records its activations.
class CommandView : public CView {
public:
    // Pure virtual in CView, so a body is needed even though nothing is drawn.
    void OnDraw(CDC*) override {}
    void OnActivateView(BOOL bActivate, CView* pActivate, CView* pDeactive) override
    {
        // The call also comes with FALSE when a view loses its place, and that must not count.
        if (bActivate)
            ++activations;
        CView::OnActivateView(bActivate, pActivate, pDeactive);
    }
    void OnViewCommand() { ++viewCommands; }
    int activations = 0;
    int viewCommands = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandView, CView)
    ON_COMMAND(41001, OnViewCommand)
END_MESSAGE_MAP()

class CountingSplitFrame : public CChildFrameSplit {
public:
    // Counts the call and still runs the real layout, so the frame behaves as it would without the
    // counter.
    BOOL LayoutSplitter() override
    {
        ++layouts;
        return CChildFrameSplit::LayoutSplitter();
    }
    // Serves both commands. The view also handles 41001, so that one shows who is asked first,
    // while 41002 can only end here.
    void OnFrameCommand() { ++frameCommands; }
    int layouts = 0;
    int frameCommands = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingSplitFrame, CChildFrameSplit)
    ON_COMMAND(41001, OnFrameCommand)
    ON_COMMAND(41002, OnFrameCommand)
END_MESSAGE_MAP()

CommandView* AddCommandView(CFrameWnd* frame, UINT id)
{
    // The view is not made active here; each test does that itself when it needs to.
    auto* view = new CommandView;
    if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, id, nullptr))
        return nullptr;
    return view;
}

}  // namespace

TEST(SplitFrame, CommandsGoToTheActiveViewFirst)
{
    auto* frame = MakeFrameOf<CountingSplitFrame>("拆分命令");
    ASSERT_NE(frame, nullptr);
    CommandView* view = AddCommandView(frame, 0xE900);
    ASSERT_NE(view, nullptr);
    // Commands are routed through the active view, so without this line the frame would take 41001
    // itself.
    frame->SetActiveView(view, FALSE);
    frame->SendMessage(WM_COMMAND, 41001, 0);
    EXPECT_EQ(view->viewCommands, 1);
    EXPECT_EQ(frame->frameCommands, 0) << "a command the view handles does not reach the frame";
    // The view has no entry for this command, so it falls through to the frame.
    frame->SendMessage(WM_COMMAND, 41002, 0);
    EXPECT_EQ(frame->frameCommands, 1);
    frame->DestroyWindow();
}

TEST(SplitFrame, OnlyAMaximisedResizeLaysOut)
{
    auto* frame = MakeFrameOf<CountingSplitFrame>("拆分布局");
    ASSERT_NE(frame, nullptr);
    frame->ShowWindow(SW_SHOWNORMAL);
    // Creating and showing the frame may already have laid it out, so the count starts afresh
    // here.
    frame->layouts = 0;
    // A real resize and a hand-sent restored size must both leave the count at zero.
    frame->MoveWindow(0, 0, 260, 190);
    frame->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(250, 150));
    EXPECT_EQ(frame->layouts, 0);
    // Maximised but with a width of 0, so the size is empty in one direction only.
    frame->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(0, 150));
    EXPECT_EQ(frame->layouts, 0) << "an empty size lays nothing out";
    frame->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(250, 150));
    EXPECT_EQ(frame->layouts, 1);
    EXPECT_TRUE(frame->GetStoredClientRect().IsRectEmpty()) << "no rectangle stored: nothing changes";
    frame->DestroyWindow();
}

TEST(SplitFrame, TheHiddenViewIsMadeActiveBeforeTheFrameGoes)
{
    auto* frame = MakeFrameOf<CountingSplitFrame>("拆分隐藏");
    ASSERT_NE(frame, nullptr);
    CommandView* hidden = AddCommandView(frame, 0xE901);
    CommandView* shown = AddCommandView(frame, 0xE900);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(shown, nullptr);
    frame->SetActiveView(shown, FALSE);
    hidden->ShowWindow(SW_HIDE);
    frame->SetHiddenView(hidden);
    // Setting up the views may already have activated this one, so only the difference counts.
    const int before = hidden->activations;
    EXPECT_FALSE(frame->IsSplitFrame() == FALSE);
    frame->DestroyWindow();
    EXPECT_EQ(hidden->activations, before + 1);
}

TEST(BitmapFrame, TypedCharactersOpenTheWizardButNotOperators)
{
    auto* frame = MakeFrameOf<CChildFrameSuperStock>("位图键");
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> opened;
    struct Recorder : ExpressLibrary {
        // Has no value of its own, so it must be set before the recorder is put in place.
        std::vector<std::string>* texts;
        // Reports the library as present, so that requests can reach the recorder.
        bool IsBound() override { return true; }
        LRESULT OpenExpress(int, OpenExpressRequest* request) override
        {
            // Other kinds of request are answered but not recorded; a missing text is stored as an
            // empty one, since a string cannot be built from null.
            if (request->type == kRequestKeyboardWizard)
                texts->push_back(request->text != nullptr ? request->text : "");
            return 0;
        }
    };
    auto recorder = std::make_unique<Recorder>();
    recorder->texts = &opened;
    auto previous = ReplaceExpressLibrary(std::move(recorder));
    // An operator opens nothing, while the letter after it opens the wizard with itself as the
    // first text.
    frame->SendMessage(WM_CHAR, '+', 0);
    EXPECT_TRUE(opened.empty());
    frame->SendMessage(WM_CHAR, 'A', 0);
    // The former library goes back before the checks, because a failing ASSERT leaves the test at
    // once and the recorder would then point at a list that no longer exists.
    ReplaceExpressLibrary(std::move(previous));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "A");
    frame->DestroyWindow();
}

TEST(BitmapFrame, PaintsItsPictureAtTheOrigin)
{
    auto* frame = MakeFrameOf<CChildFrameSuperStock>("位图");
    ASSERT_NE(frame, nullptr);
    // A 4 x 3 picture of one blue colour, written as a ".bmp" file.
    const std::string base = std::string(GetFolderPath(kFolderSelfDir)) + "背景";
    {
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof(info);
        info.biWidth = 4;
        info.biHeight = 3;
        info.biPlanes = 1;
        info.biBitCount = 24;
        // Four pixels of three bytes make 12, already a multiple of four, so the rows need no
        // padding.
        const int stride = 12;
        std::vector<uint8_t> pixels(stride * 3);
        // The bytes of a pixel are stored blue, green, red, so they come back as RGB(0x10, 0x20,
        // 0xC0). With one colour throughout, the bottom-up order of the rows makes no difference.
        for (int i = 0; i < 12; ++i) {
            pixels[i * 3] = 0xC0;  // blue
            pixels[i * 3 + 1] = 0x20;
            pixels[i * 3 + 2] = 0x10;
        }
        file.bfType = 0x4D42;
        // The pixels follow both headers directly: 14 + 40 = 54, and with 36 bytes of pixels the
        // file is 90 bytes long.
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
        FILE* out = std::fopen((base + ".bmp").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(&file, sizeof(file), 1, out);
        std::fwrite(&info, sizeof(info), 1, out);
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
    }
    // The name goes in without the extension that the file on disk carries.
    frame->SetBackgroundName(base.c_str());
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    // Made to match the screen, not the memory context: a fresh memory context holds a monochrome
    // bitmap, and the colours would be lost.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 10, 10);
    // The former bitmap is kept, because the new one must be taken out of the context before it is
    // deleted.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::PatBlt(memory, 0, 0, 10, 10, WHITENESS);
    EXPECT_EQ(frame->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), 1);
    EXPECT_EQ(::GetPixel(memory, 0, 0), RGB(0x10, 0x20, 0xC0));
    EXPECT_EQ(::GetPixel(memory, 3, 2), RGB(0x10, 0x20, 0xC0));
    // The first pixel beyond the 4 x 3 picture on both axes is still white, so the picture was
    // neither stretched nor repeated.
    EXPECT_EQ(::GetPixel(memory, 4, 3), RGB(255, 255, 255)) << "drawn in its own size";
    // No picture exists under this name, and the frame must still answer 1 to the erase message.
    frame->SetBackgroundName("没有的图");
    EXPECT_EQ(frame->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), 1);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
    frame->DestroyWindow();
}
