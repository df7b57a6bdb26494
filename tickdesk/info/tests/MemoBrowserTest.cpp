// The memo browser as a real window over a Memo folder of the test's own: saving, the text
// files named by a free second, the index bytes the chart panes read, deleting, the stock
// switches and damaged index files.
#include <gtest/gtest.h>
#include <windows.h>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockMemoIndex.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/info/InfoTextCtrl.h"
#include "tickdesk/info/MemoFiles.h"
#include "tickdesk/info/MemoInfoDataBrowseDlg.h"
#include "tickdesk/pages/MemoInfoDialog.h"

namespace {

// A global because the hook is a free function with no access to the fixture. SetUp zeroes it, so
// a count read in a test belongs to that test alone.
int g_questions = 0;
// Takes the place of the browser's question box, so no modal window stops the run. Answering IDYES
// lets a deletion go through.
int AnswerYes(HWND, LPCSTR, LPCSTR, UINT)
{
    ++g_questions;
    return IDYES;
}

StockKey Key(MarketType word, const char* code)
{
    StockKey key{};
    key.type = word;
    key.SetCode(code);
    return key;
}

// The folder must end in a backslash, since the pattern is appended as it stands. The result holds
// bare names without a path. Subfolders are skipped, which also drops "." and "..". No match gives
// an empty vector.
std::vector<std::string> FilesOf(const std::string& folder, const char* pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    HANDLE find = ::FindFirstFileA((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(data.cFileName);
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
    return names;
}

// Each test gets its own fixture object, and so its own temporary folder, owner frame and hook
// setting. The fixture market data is the exception: it is loaded once and shared by the whole
// process.
class MemoBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        // A function-local static runs once, in the first test that gets here. The markets are
        // registered only if the defaults loaded, and the comma operator then yields true. After a
        // failure the value stays false, so later tests stop at the assertion as well.
        static const bool loaded = GetPublicData()->LoadDefaults() >= 0 && (RegisterFixtureMarkets(), true);
        ASSERT_TRUE(loaded);
        previous = CMemoInfoDataBrowseDlg::SetQuestionHook(AnswerYes);
        g_questions = 0;
        owner = new CFrameWnd;
        ASSERT_TRUE(owner->Create(NULL, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        InstallMemoBrowser();
    }
    // Runs before the fixture's members are destroyed, so the temporary folder still exists while
    // a browser window closes.
    void TearDown() override
    {
        // A test may end with its browser open, either by design or because an ASSERT returned
        // early. The browser goes first, while its owner window still exists.
        if (CWnd* shown = GetMemoInfoDialog())
            shown->DestroyWindow();
        SetMemoWindowMaker({});
        if (owner->IsWindow())
            owner->DestroyWindow();
        CMemoInfoDataBrowseDlg::SetQuestionHook(previous);
        SetModuleFolder("");
    }
    // A nonzero noLoad opens the window without reading the stored memos. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value, so the
    // caller can receive null.
    CMemoInfoDataBrowseDlg* Open(const StockKey& key, int noLoad = 0)
    {
        auto* dialog = dynamic_cast<CMemoInfoDataBrowseDlg*>(ShowMemoInfoDialog(owner, &key, noLoad, 0));
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Types into an editor as the user does: the text, then the change notice.
    static void Type(CMemoInfoDataBrowseDlg* dialog, CWnd* editor, const char* text)
    {
        editor->SetWindowText(text);
        // Windows sends no EN_CHANGE when a multiline edit gets its text through WM_SETTEXT, so
        // the notice is sent by hand. The low word carries the control's id, the high word the
        // notification code.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(editor->GetDlgCtrlID(), EN_CHANGE), (LPARAM)editor->m_hWnd);
    }
    static void Click(CMemoInfoDataBrowseDlg* dialog, int id)
    {
        // SendMessage returns after the handler has run, so a test can check the outcome on its
        // next line.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dialog->m_hWnd, id));
    }
    // The window is gone when this returns, so the dialog pointer must not be used afterwards.
    static void Close(CMemoInfoDataBrowseDlg* dialog) { Click(dialog, IDCANCEL); }
    // Built from the code alone, without the market type. Two stocks with the same code in
    // different markets therefore share one folder.
    std::string StockFolder(const char* code) const { return std::string(GetFolderPath(kFolderMemo)) + code + "\\"; }
    std::string IndexBytes(const char* code) const
    {
        return MarketTempFolder::ReadBytes(StockFolder(code) + code + ".idx");
    }

    MarketTempFolder folder;
    CFrameWnd* owner = nullptr;  // deletes itself with its window
    CMemoInfoDataBrowseDlg::MemoQuestion previous = nullptr;
    const StockKey pufa = Key(0x1101, "600000");
};

TEST_F(MemoBrowserTest, SavedTextsSubjectsAndTheIndexBytes)
{
    CMemoInfoDataBrowseDlg* dialog = Open(pufa);
    ASSERT_NE(dialog, nullptr);
    std::string caption(256, '\0');
    // The buffer is filled before resize runs, because the returned length is its argument. The
    // string is then cut to the text without the spare zeros.
    caption.resize(::GetWindowTextA(dialog->m_hWnd, caption.data(), 256));
    EXPECT_EQ(caption, "备忘录 [ 600000 浦发银行 ] ");
    EXPECT_EQ(dialog->GetListFlag(), 0);

    // An empty text is stored as "请输入", also as its subject.
    Click(dialog, kMemoSave);
    ASSERT_EQ(dialog->GetList().GetItemCount(), 1);
    // This pointer is read again after a second memo is added, so the record must keep its address
    // while the list grows.
    const MemoRecord* first = dialog->RecordOfRow(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(int32_t(first->created), 0) << "a memo saved without a row still gets its own second";
    // The file is named by the record's creation second in decimal, and holds the bare text
    // without a terminator.
    EXPECT_EQ(MarketTempFolder::ReadBytes(StockFolder("600000") + std::to_string(int32_t(first->created)) + ".cnt"), "请输入");
    EXPECT_STREQ(first->subject, "请输入");

    // A new memo's subject is its text up to the first line break.
    Click(dialog, kMemoNewButton);
    Type(dialog, dialog->GetTextEditor(), "ABC\r\nmore lines");
    Click(dialog, kMemoSave);
    ASSERT_EQ(dialog->GetList().GetItemCount(), 2);
    const MemoRecord* second = dialog->RecordOfRow(1);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->subject, "ABC");
    EXPECT_NE(int32_t(second->created), int32_t(first->created)) << "two memos of one second get two files";
    EXPECT_EQ(FilesOf(StockFolder("600000"), "*.cnt").size(), 2u);
    EXPECT_EQ(dialog->GetList().GetItemText(1, 0), "ABC");

    Close(dialog);
    EXPECT_EQ(GetMemoInfoDialog(), nullptr) << "the window goes and clears its holder";
    const std::string index = IndexBytes("600000");
    // The records lie back to back with no header: two of 335 bytes make 670.
    ASSERT_EQ(index.size(), 2u * 335);
    EXPECT_EQ(index[2], 0) << "the edit state is never written";
    // The subject starts at offset 5 of a record, so the second one is at 335 + 5 = 340. The
    // explicit length of 4 keeps the terminator in the comparison; without it the string would end
    // at "ABC".
    EXPECT_EQ(index.substr(335 + 5, 4), std::string("ABC\0", 4));
    // The chart panes' reader sees the same records.
    CPtrArray blocks;
    // The reader hands back one block per record, and the caller releases them with
    // FreeStockMemoBlocks.
    ASSERT_EQ(ReadStockMemoIndex(&pufa, blocks), 2);
    EXPECT_EQ(std::string(static_cast<const char*>(blocks.GetAt(1)) + 5), "ABC");
    int32_t date = 0;
    // Offset 195 is not aligned for a 32-bit integer, hence the copy instead of a cast.
    std::memcpy(&date, static_cast<const uint8_t*>(blocks.GetAt(0)) + 195, 4);
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    EXPECT_EQ(date, now.wYear * 10000 + now.wMonth * 100 + now.wDay);
    FreeStockMemoBlocks(blocks);

    // Reopened, the list shows both with their dates, the first row's text in the editor.
    dialog = Open(pufa);
    ASSERT_EQ(dialog->GetList().GetItemCount(), 2);
    char expected[16];
    wsprintfA(expected, "%04d/%02d/%02d", now.wYear, now.wMonth, now.wDay);
    EXPECT_EQ(dialog->GetList().GetItemText(0, 1), expected);
    char text[64] = {};
    ::GetWindowTextA(dialog->GetTextEditor()->m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "请输入");
}

TEST_F(MemoBrowserTest, ThePickersDateReachesTheRecordOnlyThroughASave)
{
    CMemoInfoDataBrowseDlg* dialog = Open(pufa);
    Type(dialog, dialog->GetTextEditor(), "note");
    Click(dialog, kMemoSave);
    MemoRecord* record = dialog->RecordOfRow(0);
    ASSERT_NE(record, nullptr);
    const int32_t saved = record->date;
    // The third field of SYSTEMTIME is the day of the week, so this is 3 February 2001.
    SYSTEMTIME other{2001, 2, 0, 3, 0, 0, 0, 0};
    dialog->GetDatePicker().SetTime(other);
    EXPECT_EQ(int32_t(record->date), saved);
    Click(dialog, kMemoSave);
    // 2001 * 10000 + 2 * 100 + 3 = 20010203. The record pointer from before is still used: the
    // second save changes the record in place.
    EXPECT_EQ(int32_t(record->date), 20010203);
    EXPECT_EQ(dialog->GetList().GetItemText(0, 1), "2001/02/03");
}

// A list can be empty because nothing was loaded, because the index was unreadable, or because the
// user deleted the last memo. Only the last case may remove the stock's folder; confusing them
// would lose stored memos.
TEST_F(MemoBrowserTest, OnlyAnEmptiedListTakesTheFolder)
{
    CMemoInfoDataBrowseDlg* dialog = Open(pufa);
    Type(dialog, dialog->GetTextEditor(), "only one");
    Click(dialog, kMemoSave);
    Close(dialog);
    ASSERT_TRUE(MarketTempFolder::IsFolder(StockFolder("600000")));

    // Opened without loading and closed: the memos stay.
    dialog = Open(pufa, 1);
    EXPECT_EQ(dialog->GetList().GetItemCount(), 0);
    Close(dialog);
    EXPECT_EQ(IndexBytes("600000").size(), 335u);

    // An index that cannot be read says nothing either (a folder of that name in its place).
    const std::string index = StockFolder("600000") + "600000.idx";
    // Kept so that the real index can be put back for the deletion below.
    const std::string kept = MarketTempFolder::ReadBytes(index);
    ::DeleteFileA(index.c_str());
    ::CreateDirectoryA(index.c_str(), nullptr);
    // Opening a folder as a file fails although the path exists, so the browser starts with an
    // empty list that it must not take for a deletion.
    Close(Open(pufa));
    EXPECT_TRUE(MarketTempFolder::IsFolder(StockFolder("600000")));
    ::RemoveDirectoryA(index.c_str());
    MarketTempFolder::WriteBytes(index, kept);

    // The user deletes the only memo: the stock's folder goes at the close.
    dialog = Open(pufa);
    ASSERT_EQ(dialog->GetList().GetItemCount(), 1);
    dialog->GetList().SetFocus();
    Click(dialog, kMemoDeleteButton);
    EXPECT_EQ(g_questions, 1);
    EXPECT_EQ(dialog->GetList().GetItemCount(), 0);
    Close(dialog);
    EXPECT_FALSE(MarketTempFolder::Exists(StockFolder("600000")));
}

TEST_F(MemoBrowserTest, StockSwitchesByComboAndDrop)
{
    // Memos of 000001 of Shenzhen.
    CMemoInfoDataBrowseDlg* dialog = Open(Key(0x1201, "000001"));
    Type(dialog, dialog->GetTextEditor(), "shenzhen");
    Click(dialog, kMemoSave);
    // The same code of another market shows the same memos; a drop from no sender of this
    // process changes nothing.
    DragStockInfo info;
    info.key = Key(0x1101, "000001");
    // Windows gives the same number for the same string, so the name alone is enough to match the
    // browser's message.
    const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
    // LPARAM carries an address, which means something only inside the sending process. A plain
    // SendMessage does not vouch for that, so the drop is ignored; AfxSendInProcess below sends
    // the same message and is obeyed.
    dialog->SendMessage(drag, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(dialog->GetStockKey().type, 0x1201);
    AfxSendInProcess(dialog->m_hWnd, drag, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(dialog->GetStockKey().type, 0x1101);
    ASSERT_EQ(dialog->GetList().GetItemCount(), 1);
    EXPECT_EQ(dialog->GetList().GetItemText(0, 0), "shenzhen");

    // The combo lists the codes with memos; choosing the shown one changes nothing.
    CComboBox* combo = static_cast<CComboBox*>(dialog->GetDlgItem(kMemoCodeCombo));
    ASSERT_GE(combo->GetCount(), 1);
    // The unsaved text is the probe: a reload of the memo would replace it with "shenzhen".
    Type(dialog, dialog->GetTextEditor(), "edited, not saved");
    combo->SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE to the parent, so the notice is sent by hand.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kMemoCodeCombo, CBN_SELCHANGE), (LPARAM)combo->m_hWnd);
    EXPECT_EQ(dialog->GetStockKey().type, 0x1101);
    CString shown;
    dialog->GetTextEditor()->GetWindowText(shown);
    EXPECT_EQ(shown, "edited, not saved");

    // A memo of 600000 appears in the combo; choosing it saves the shown memo first.
    MarketTempFolder::WriteBytes(StockFolder("600000").substr(0, StockFolder("600000").size() - 1), "");
    ::DeleteFileA(StockFolder("600000").substr(0, StockFolder("600000").size() - 1).c_str());
    ::CreateDirectoryA(StockFolder("600000").c_str(), nullptr);
    // The folder just made for 600000 holds no memo, yet the reopened window must list its code.
    Close(dialog);
    dialog = Open(Key(0x1201, "000001"));
    combo = static_cast<CComboBox*>(dialog->GetDlgItem(kMemoCodeCombo));
    int pufaEntry = -1;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString entry;
        combo->GetLBText(i, entry);
        if (entry == "600000 浦发银行")
            pufaEntry = i;
    }
    ASSERT_GE(pufaEntry, 0);
    // The subject was taken from the text when the memo was new. Saving an edited text leaves it
    // as it was.
    EXPECT_EQ(dialog->GetList().GetItemText(0, 0), "shenzhen");
    CString saved;
    dialog->GetTextEditor()->GetWindowText(saved);
    EXPECT_EQ(saved, "edited, not saved") << "the close saved the edit";
    combo->SetCurSel(pufaEntry);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kMemoCodeCombo, CBN_SELCHANGE), (LPARAM)combo->m_hWnd);
    EXPECT_EQ(dialog->GetStockKey().GetCode(), "600000");
    EXPECT_EQ(dialog->GetList().GetItemCount(), 0);
    // The switch to a stock without memos leaves the previous stock's single record on disk.
    EXPECT_EQ(IndexBytes("000001").size(), 335u);
}

TEST_F(MemoBrowserTest, TheTextViewsSelectionBecomesANewMemo)
{
    ASSERT_NE(Open(pufa), nullptr);
    ASSERT_TRUE(AddMemoToInfoDialog("第一行\r\n第二行"));
    auto* dialog = dynamic_cast<CMemoInfoDataBrowseDlg*>(GetMemoInfoDialog());
    ASSERT_EQ(dialog->GetList().GetItemCount(), 1);
    EXPECT_EQ(dialog->GetList().GetItemText(0, 0), "第一行");
    // The memo is still marked new here. Closing the window is what writes it, as the index read
    // below shows.
    EXPECT_EQ(int(dialog->RecordOfRow(0)->editState), int(kMemoNew));
    Close(dialog);
    CPtrArray blocks;
    ASSERT_EQ(ReadStockMemoIndex(&pufa, blocks), 1);
    // Copied out before the blocks are freed, because the file name is built from it afterwards.
    const int32_t created = reinterpret_cast<const MemoRecord*>(blocks.GetAt(0))->created;
    FreeStockMemoBlocks(blocks);
    EXPECT_EQ(MarketTempFolder::ReadBytes(StockFolder("600000") + std::to_string(created) + ".cnt"),
              "第一行\r\n第二行");
}

TEST_F(MemoBrowserTest, CodesThatAreNoFolderNamesGoToDefault)
{
    EXPECT_TRUE(IsMemoCodeName("600000"));
    EXPECT_TRUE(IsMemoCodeName("DJI"));
    // The refused names include an empty one, a step to the parent folder, a path separator, a
    // colon, a blank, and seven characters where the six of "600000" pass.
    for (const char* bad : {"", "..", "a\\b", "1234567", "a:b", "CU 07"})
        EXPECT_FALSE(IsMemoCodeName(bad)) << bad;
    CMemoInfoDataBrowseDlg* dialog = Open(Key(0x1101, ".."));
    Type(dialog, dialog->GetTextEditor(), "x");
    Click(dialog, kMemoSave);
    Close(dialog);
    EXPECT_EQ(MarketTempFolder::ReadBytes(std::string(GetFolderPath(kFolderMemo)) + "default\\default.idx").size(), 335u);
    // FilesOf does not descend into subfolders, so this looks only at the level a folder named
    // ".." would lead to.
    EXPECT_TRUE(FilesOf(folder.Path(), "*.cnt").empty()) << "nothing above the Memo folder";
}

// Damaged index files: whole records are read, nothing traps, the rewrite is whole records,
// and nothing is written outside the stock's folder.
TEST_F(MemoBrowserTest, RandomIndexFilesLoadAndRewriteWhole)
{
    // A fixed seed makes each run use the same files, so a failing round can be repeated.
    std::mt19937 random(198);
    const std::string stock = StockFolder("600000");
    for (int round = 0; round < 15; ++round) {
        ::CreateDirectoryA(stock.c_str(), nullptr);
        // Text files left by the previous round would otherwise mix with this round's index.
        for (const std::string& name : FilesOf(stock, "*"))
            ::DeleteFileA((stock + name).c_str());
        // Sizes run from 0 to 1999 bytes, which is zero to five whole records, mostly with a
        // cut-off tail.
        std::string bytes(random() % 2000, '\0');
        // At least about a quarter of the bytes become 0xFF, so negative numbers and texts without
        // a terminator turn up often.
        for (char& c : bytes)
            c = static_cast<char>(random() % 4 == 0 ? 0xFF : random());
        MarketTempFolder::WriteBytes(stock + "600000.idx", bytes);
        CMemoInfoDataBrowseDlg* dialog = Open(pufa);
        ASSERT_NE(dialog, nullptr);
        // The division drops the tail: 700 bytes give two records, and the last 30 bytes are
        // ignored.
        EXPECT_EQ(dialog->GetList().GetItemCount(), static_cast<int>(bytes.size() / 335));
        if (dialog->GetList().GetItemCount() > 0) {
            // Click each row: its text (a file that may not exist) is shown.
            for (int row = 0; row < dialog->GetList().GetItemCount(); ++row)
                dialog->SendMessage(CVelListCtrlBase::kPickMessage, 21,
                                    reinterpret_cast<LPARAM>(dialog->RecordOfRow(row)));
        }
        // A stray address from the list is no record of the browser's.
        dialog->SendMessage(CVelListCtrlBase::kPickMessage, 21, reinterpret_cast<LPARAM>(&bytes));
        Close(dialog);
        if (bytes.size() < 335)
            continue;  // no record: nothing to write back
        const std::string rewritten = MarketTempFolder::ReadBytes(stock + "600000.idx");
        EXPECT_EQ(rewritten.size() % 335, 0u);
        // Offset 2 of each record, at 2, 337, 672 and so on, is the edit state. It held random
        // bytes before and must be zero after the rewrite.
        for (size_t at = 2; at < rewritten.size(); at += 335)
            EXPECT_EQ(rewritten[at], 0);
        // The creation seconds and subjects are random here, so this checks that none of them led
        // to a file directly in the Memo folder. The stock's own subfolder is not counted.
        std::vector<std::string> outside = FilesOf(std::string(GetFolderPath(kFolderMemo)), "*");
        EXPECT_TRUE(outside.empty());
    }
}

}  // namespace
