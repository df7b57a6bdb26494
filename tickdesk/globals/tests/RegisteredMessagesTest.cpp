// The table of registered names: exact spellings, one id per name in every module and
// process, the modules' own lists as the table's columns, and handlers bound to the table.
#include "commlib/LinkwireMessages.h"  // first: winsock2.h before windows.h
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "ForeignProcess.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/globals/RegisteredMessages.h"

namespace {

// WM_APP + 41 is 0x8029, below 0xC000 where registered ids begin, so it cannot be taken for one of
// the ids it reports.
constexpr UINT kIdReport = WM_APP + 41;  // a value message: wParam the row, lParam its id

template <typename F>
F Export(HMODULE module, const char* name)
{
    // A missing export gives null, and the casts keep it null, so callers assert the pointer
    // before they call through it.
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// Collects the names of the rows whose given bool member is set. The member is passed as a pointer
// to member, so one loop serves each column; being a set, the result ignores row order and would
// merge a repeated name.
std::set<std::string> Column(bool RegisteredMessageName::*column)
{
    std::set<std::string> names;
    for (int i = 0; i < kRegisteredMessageCount; ++i) {
        const RegisteredMessageName row = GetRegisteredMessageName(i);
        if (row.*column)
            names.insert(row.name);
    }
    return names;
}

TEST(RegisteredMessages, NamesAreSpelledExactlyAndOnlyThoseOfTheTableAreFound)
{
    ASSERT_EQ(41, kRegisteredMessageCount);
    std::set<std::string> names;
    for (int i = 0; i < kRegisteredMessageCount; ++i)
        names.insert(GetRegisteredMessageName(i).name);
    EXPECT_EQ(41u, names.size()) << "a name twice";
    // Odd spellings are part of the contract: the id depends on the text, so a corrected letter
    // would give a different message from the one other modules register.
    const struct {
        int index;
        const char* name;
    } spelled[] = {
        {kMsgConnectTcp, "VEL CONNNECT TCP"},   {kMsgDisconnectTcp, "VEL DISCONNNECT TCP"},
        {kMsgWmUser6, "WM_USER+6"},             {kMsgStatusBarSendParent, "CZqStatusBarMsgWnd_Send_Parent"},
        {kMsgInfoModuleOperate, "Info Module Operate Message"},
        {kMsgDownloadDataOther, "VEL_DOWNLOADDATA_Other_MSG"},
        {kMsgNumEditUpdate, "VEL NumEdit EditUpdate"}, {kMsgOrderContainer, "VELMSZQ"},
    };
    for (const auto& s : spelled) {
        EXPECT_STREQ(s.name, GetRegisteredMessageName(s.index).name);
        EXPECT_EQ(GetRegisteredMessageId(s.index), FindRegisteredMessage(s.name)) << s.name;
    }
    // Two Ns in place of three are enough to miss, as are a lower-case text, an empty one and
    // null. Each gives 0, which is no valid registered id.
    EXPECT_EQ(0u, FindRegisteredMessage("VEL CONNECT TCP"));
    EXPECT_EQ(0u, FindRegisteredMessage("vel comm data"));
    EXPECT_EQ(0u, FindRegisteredMessage(""));
    EXPECT_EQ(0u, FindRegisteredMessage(nullptr));
    EXPECT_NE(static_cast<UINT>(WM_USER + 6), FindRegisteredMessage("WM_USER+6")) << "a name, not the number";
}

TEST(RegisteredMessages, FormulaNamesAreTheEnginesOwnAndTheColumnsAreTheModulesLists)
{
    // Taken from the engine's list, not spelled again.
    for (int i = 0; i < 21; ++i) {
        bool found = false;
        for (int row = 0; row < kRegisteredMessageCount; ++row)
            found = found || GetRegisteredMessageName(row).name == g_formulaMessageNames[i];
        EXPECT_TRUE(found) << g_formulaMessageNames[i];
    }
    // Comparing whole sets fails both for an engine name without the column's mark and for a
    // marked row that the engine does not list.
    const std::set<std::string> calcforge(g_formulaMessageNames, g_formulaMessageNames + 21);
    EXPECT_EQ(calcforge, Column(&RegisteredMessageName::inCalcforge));
    for (int i = 0; i < kRegisteredMessageCount; ++i) {
        const RegisteredMessageName row = GetRegisteredMessageName(i);
        // The flag is checked in both directions: a marked row must be known to the other library,
        // and an unmarked one must be unknown there.
        EXPECT_EQ(row.inLinkwire, FindLinkwireMessage(row.name) != 0) << row.name;
    }
    EXPECT_EQ(17u, Column(&RegisteredMessageName::inLinkwire).size());
    EXPECT_EQ(40u, Column(&RegisteredMessageName::inPeltomark).size());
}

TEST(RegisteredMessages, IdsBelowTheRegisteredRangeOrZeroNeverMatch)
{
    // The two arguments are equal in these three cases, so it is the range test that refuses them.
    // 0xBFFF is the last number below the registered range, which starts at 0xC000.
    EXPECT_FALSE(IsRegisteredMessage(0, 0));
    EXPECT_FALSE(IsRegisteredMessage(WM_USER + 6, WM_USER + 6));
    EXPECT_FALSE(IsRegisteredMessage(0xBFFF, 0xBFFF));
    const UINT id = GetRegisteredMessageId(kMsgCompileData);
    EXPECT_TRUE(IsRegisteredMessage(id, id));
    EXPECT_FALSE(IsRegisteredMessage(id + 1, id));
    EXPECT_EQ(-1, FindRegisteredMessageIndex(0));
    EXPECT_EQ(-1, FindRegisteredMessageIndex(WM_USER + 6));
    // Goes round from name to id and from id back to row index, and must end at the row it started
    // from.
    EXPECT_EQ(kMsgWmUser6, FindRegisteredMessageIndex(FindRegisteredMessage("WM_USER+6")));
    EXPECT_FALSE(NeedsThisProcess(FindRegisteredMessage("WM_USER+6"))) << "outside programs use it";
    EXPECT_TRUE(NeedsThisProcess(FindRegisteredMessage("VEL_DOWNLOADDATA_MSG")));
}

// A window whose map binds one entry to the table and one to a number below the range.
class CBoundWnd : public CWnd {
public:
    // Static because the message map refers to it outside any window object. The tests change it
    // for the whole class, so they must put it back.
    static UINT s_lowVariable;
    std::vector<std::pair<WPARAM, bool>> compileData;  // wParam, came from this process
    int lowCalls = 0;

protected:
    afx_msg LRESULT OnCompileData(WPARAM wParam, LPARAM lParam)
    {
        // The gate gets the same window, id and operands that the message arrived with. Its
        // verdict is recorded instead of acted on, so a test can see refused messages as well as
        // accepted ones.
        const bool accepted =
            AcceptRegisteredMessage(m_hWnd, GetRegisteredMessageId(kMsgCompileData), wParam, lParam);
        compileData.emplace_back(wParam, accepted);
        return 0;  // no shared objects: the manager then makes its own
    }
    afx_msg LRESULT OnLow(WPARAM, LPARAM)
    {
        ++lowCalls;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};
UINT CBoundWnd::s_lowVariable = WM_USER + 6;

BEGIN_MESSAGE_MAP(CBoundWnd, CWnd)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgCompileData), OnCompileData)
    ON_REGISTERED_MESSAGE(CBoundWnd::s_lowVariable, OnLow)
END_MESSAGE_MAP()

TEST(RegisteredMessages, AHandlerBoundToANumberBelowTheRangeIsNeverReached)
{
    // Sends the very number the second map entry is bound to, first 0x406 and then 0. Both reach
    // the window, yet OnLow must stay uncalled, because a registered entry matches from 0xC000
    // upwards.
    CBoundWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    ::SendMessageA(wnd.m_hWnd, WM_USER + 6, 1, 0);
    EXPECT_EQ(0, wnd.lowCalls);
    CBoundWnd::s_lowVariable = 0;
    ::SendMessageA(wnd.m_hWnd, 0, 0, 0);
    EXPECT_EQ(0, wnd.lowCalls);
    // Restored because the variable outlives this window and is shared with later tests that
    // create a CBoundWnd.
    CBoundWnd::s_lowVariable = WM_USER + 6;
    wnd.DestroyWindow();
}

// Checks the road from another module into this program's handler. The library registers the name
// by itself, so the message arrives only if both sides got the same id, and it passes the gate
// only if the library announced it in the program's register.
TEST(RegisteredMessages, CalcforgeSendingCompileDataWithItsOwnIdReachesTheBoundHandler)
{
    HMODULE calcforge = ::LoadLibraryA("Calcforge.dll");
    ASSERT_NE(nullptr, calcforge) << "Calcforge.dll beside the test";
    auto openCompile = Export<VelOpenCompileFn>(calcforge, "VelOpenCompile");
    auto closeCompile = Export<VelCloseCompileFn>(calcforge, "VelCloseCompile");
    ASSERT_TRUE(openCompile && closeCompile);
    {
        // This scope ends the window's life before the library is freed.
        CBoundWnd main;
        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
        // No message loop runs between this call and the check after it, so the request has to
        // arrive before VelOpenCompile returns.
        openCompile(main.m_hWnd, nullptr, 0, 0);  // the manager asks for the shared objects
        ASSERT_FALSE(main.compileData.empty());
        EXPECT_EQ(0u, main.compileData[0].first);
        EXPECT_TRUE(main.compileData[0].second) << "Calcforge entered the program's register";
        // The same message from a plain sender is refused by the gate.
        main.compileData.clear();
        ::SendMessageA(main.m_hWnd, GetRegisteredMessageId(kMsgCompileData), 0, 0);
        // Same id and same zero operands as the library's request; what differs is that plain
        // SendMessageA makes no entry in the register. The handler still runs, but the gate
        // answers false.
        ASSERT_EQ(1u, main.compileData.size());
        EXPECT_FALSE(main.compileData[0].second);
        // The library is closed while the window it was given still exists.
        closeCompile(0);
        main.DestroyWindow();
    }
    ::FreeLibrary(calcforge);
}

// Compares the ids three ways: from the program's table, from a DLL with its own copy of the class
// library, and from a second process. Windows gives equal strings equal ids within a session, so a
// difference means that the texts differ.
TEST(RegisteredMessages, TheProgramATestDllAndASecondProcessGetTheSameIds)
{
    HMODULE dll = ::LoadLibraryA("globals_testdll.dll");
    ASSERT_NE(nullptr, dll) << ::GetLastError();
    auto dllRegister = Export<UINT (*)(const char*)>(dll, "GlobalsDllRegister");
    ASSERT_NE(nullptr, dllRegister);
    for (int i = 0; i < kRegisteredMessageCount; ++i) {
        const RegisteredMessageName row = GetRegisteredMessageName(i);
        const UINT id = GetRegisteredMessageId(i);
        // RegisterWindowMessage returns 0 on failure, which this lower bound catches too.
        EXPECT_GE(id, 0xC000u) << row.name;
        EXPECT_LE(id, 0xFFFFu) << row.name;
        EXPECT_EQ(id, dllRegister(row.name)) << row.name;
    }
    ::FreeLibrary(dll);

    // The second process reports each row's id by value.
    struct Window : CWnd {
        // Zero marks a row not yet reported. It can match no id of 0xC000 or more, so a missing
        // report fails the comparison.
        std::vector<UINT> ids = std::vector<UINT>(kRegisteredMessageCount, 0);
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // The index comes from a message, so it is checked against the size before it is used.
            if (message == kIdReport && wParam < ids.size())
                ids[wParam] = static_cast<UINT>(lParam);
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } window;
    ASSERT_TRUE(window.CreateMessageOnly());
    // The child uses SendMessageA, which waits for this window's answer, so the ids are in place
    // when its test has ended.
    ASSERT_EQ(0, foreign::Run("ForeignRegistrar.ReportsItsIds", window.m_hWnd, 1));
    for (int i = 0; i < kRegisteredMessageCount; ++i)
        EXPECT_EQ(GetRegisteredMessageId(i), window.ids[i]) << GetRegisteredMessageName(i).name;
    window.DestroyWindow();
}

// Runs in the second process and is skipped in an ordinary run, where there is no target window.
// It registers each name again instead of reading the table's id, so the report holds what this
// process was given.
TEST(ForeignRegistrar, ReportsItsIds)
{
    const HWND target = foreign::Target();
    if (target == nullptr)
        GTEST_SKIP() << "run by TheProgramATestDllAndASecondProcessGetTheSameIds";
    for (int i = 0; i < kRegisteredMessageCount; ++i)
        ::SendMessageA(target, kIdReport, i, ::RegisterWindowMessageA(GetRegisteredMessageName(i).name));
}

}  // namespace
