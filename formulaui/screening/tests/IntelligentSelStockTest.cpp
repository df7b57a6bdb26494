// 智能选股: the batch condition built from IntelligentGroup.ini, the dialog hidden until the
// batch's end, the lines of a group and the stocks of IntelligentSelect.ini handed to the host.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/screening/DlgIntelligentSelStock.h"
#include "formulaui/screening/ScreeningTools.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "ScreeningFixture.h"

using screening_test::SentToMain;

namespace {

// Runs the selection dialog against a pretended main program and checks what passes between the
// two. SetUp writes both catalogue files and installs an answer function, which copies a batch
// request into a Batch during the call and notes the codes asked for and the stocks shown.
// Creating the dialog in Open already sends the first batch, so the files, the stocks and refuse_
// have to be settled before it. A test then drives the window with messages, kBatchDone above all,
// and compares the notes. The last test needs no window and tries the key parser alone.
struct Batch {
    uint16_t flags = 0;
    bool nothingElse = false;
    int32_t endDate = 0;
    std::vector<std::string> groups;
    std::vector<std::string> items;
    int allFlag = -1;
};

// Appends the name directly, so the folder path has to end in its own separator. The folder
// follows the module folder, which the base fixture switches, so this is right only between the
// base's SetUp and TearDown.
std::string SettingFile(const char* name) { return std::string(GetFolderPath(kFolderSetting).GetString()) + name; }

// Binary keeps the \r\n of the texts as written; text mode would turn it into \r\r\n. An existing
// file is replaced.
void WriteFile(const char* name, const std::string& text) {
    std::ofstream out(SettingFile(name), std::ios::binary | std::ios::trunc);
    out << text;
}

// The raw bytes of the whole key, so that lists of keys compare by market type and code together
// and not by code alone.
std::string Key(const StockKey& key) { return std::string(reinterpret_cast<const char*>(&key), sizeof key); }

class TestDialog : public CDlgIntelligentSelStock {
public:
    using CDlgIntelligentSelStock::CDlgIntelligentSelStock;
    void OnCancel() override {
        // Comes first because the window is still there at this point. The object stays with the
        // fixture's dialog_: a cancel ends the window and deletes nothing here.
        OnBeforeCancel();
        DestroyWindow();
    }
};

class IntelligentSelStock : public screening_test::ScreeningFixture {
protected:
    void SetUp() override {
        // The base goes first: it empties the answers and switches to the temporary program
        // folder, so answers or files set before it would be lost or land elsewhere.
        ScreeningFixture::SetUp();
        InstallScreeningTools();
        WriteFile(kIntelligentGroupFile,
                  "[技术选股]\r\n 均线多头 =\r\n   =\r\n阳线=\r\n[量价]\r\n均线多头=\r\n放量上涨=\r\n");
        // The sections are named after formulas, not groups: 均线多头 of both groups shares one
        // section, and 放量上涨 has none.
        WriteFile(kIntelligentSelectFile, "[均线多头]\r\n600000=\r\nA600001=\r\n6000=\r\n000009=\r\n[阳线]\r\n000001=\r\n");
        // The order matters, as the tests use the indexes 0 to 2. 0x41 is the character 'A', the
        // market that the key A600001 names.
        for (auto [type, code] : std::vector<std::pair<uint16_t, const char*>>{{0x1101, "600000"}, {0x41, "600001"}, {0x1201, "000001"}}) {
            auto stock = std::make_unique<StockEntry>();
            stock->key.Clear();
            stock->key.type = type;
            stock->key.SetCode(code);
            stocks_.push_back(std::move(stock));
        }
        // Holds the fixture's this; the base TearDown drops the function before the fixture ends.
        screening_test::MainAnswers() = [this](WPARAM code, LPARAM value) -> LRESULT {
            if (code == CDlgIntelligentSelStock::kServiceBatch) {
                const auto* request = reinterpret_cast<const CalcRequest*>(value);
                Batch batch;
                batch.flags = request->flags;
                batch.endDate = request->endDate;
                // True when the request carries no other way to choose stocks or days: the
                // combined condition has to be its sole content.
                batch.nothingElse = request->range == nullptr && request->condition == nullptr && request->daySpan == 0;
                // A request without a combined condition leaves groups empty and allFlag at -1,
                // which the test's expected 0 tells apart from a flag that was really sent.
                for (int g = 0; request->combined != nullptr && g < request->combined->GetGroupCount(); ++g) {
                    const UnionGroup* group = request->combined->GetGroup(g);
                    batch.groups.push_back(group->m_title.GetString());
                    batch.allFlag = group->m_allFlag;
                    for (int i = 0; i < group->GetItemCount(); ++i) {
                        const UnionItem* item = group->GetItem(i);
                        // An item of another kind or comparison is not listed, so it shows up as a
                        // missing name when the test compares the whole list.
                        if (item->m_formulaKind == 2 && item->m_comparison == 8) batch.items.push_back(item->m_formulaName.GetString());
                    }
                }
                // Noted before the answer is chosen, so a refused batch counts here too.
                batches_.push_back(batch);
                return refuse_ ? 0 : 1;
            }
            if (code == CDlgIntelligentSelStock::kServiceStock) {
                const auto* key = reinterpret_cast<const StockKey*>(value);
                // The whole key has to match. This is the road by which 600001 of market 0x41 is
                // found.
                for (const auto& stock : stocks_)
                    if (stock->key == *key) return reinterpret_cast<LRESULT>(stock.get());
                return 0;
            }
            if (code == CDlgIntelligentSelStock::kServiceCodeStock) {
                // The value points to a pointer to the text, not to the text itself, hence the
                // second step.
                const std::string text = *reinterpret_cast<const char* const*>(value);
                // Noted before the search, so a code that no stock has, such as 000009, is kept as
                // well.
                asked_.push_back(text);
                // A code without a market finds just the types from 0x1000 up: 600000 (0x1101) is
                // found, while 600001 (0x41) would not be.
                for (const auto& stock : stocks_)
                    if (stock->key.GetCode().GetString() == text && stock->key.type >= 0x1000) return reinterpret_cast<LRESULT>(stock.get());
                return 0;
            }
            if (code == CDlgIntelligentSelStock::kServiceShowStocks) {
                // shown_ holds the latest list and not a sum of them; an empty array leaves it
                // empty.
                shown_.clear();
                const auto* array = reinterpret_cast<const CPtrArray*>(value);
                for (INT_PTR i = 0; i < array->GetSize(); ++i) shown_.push_back(Key(static_cast<StockEntry*>(array->GetAt(i))->key));
                return 1;
            }
            // Other codes, kServiceResultArea among them, get 0 but can still be read from
            // SentToMain, where the window procedure notes them before it asks here.
            return 0;
        };
    }
    void TearDown() override {
        // The window ends while the stocks and the main window it knows still exist. Deleting the
        // files has to come before the base TearDown, which switches the program folder back.
        if (dialog_ != nullptr && dialog_->GetSafeHwnd() != NULL) dialog_->DestroyWindow();
        dialog_.reset();
        ::DeleteFileA(SettingFile(kIntelligentGroupFile).c_str());
        ::DeleteFileA(SettingFile(kIntelligentSelectFile).c_str());
        ScreeningFixture::TearDown();
    }
    CDlgIntelligentSelStock* Open() {
        dialog_ = std::make_unique<TestDialog>(nullptr, manager_);
        // Set before Create, because creation already sends the result area and the first batch to
        // this window.
        dialog_->SetMainWindow(main_);
        if (!dialog_->Create(kIntelligentSelTemplate, nullptr)) return nullptr;
        return dialog_.get();
    }
    HWND Window() const { return dialog_->GetSafeHwnd(); }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const HWND list = ::GetDlgItem(Window(), CDlgIntelligentSelStock::kList);
        const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            LVITEMA item{};
            item.iSubItem = 0;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
            lines.push_back(text);
        }
        return lines;
    }
    // The list view tells its dialog about a changed state within this call, so shown_ and the
    // status text are up to date on return. A line that already has the state brings no notice.
    void Select(int line) {
        LVITEMA state{};
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendDlgItemMessageA(Window(), CDlgIntelligentSelStock::kList, LVM_SETITEMSTATE, line, reinterpret_cast<LPARAM>(&state));
    }

    std::unique_ptr<CDlgIntelligentSelStock> dialog_;
    // Held by pointer, so the addresses answered to the dialog do not depend on the vector's
    // growth.
    std::vector<std::unique_ptr<StockEntry>> stocks_;
    std::vector<Batch> batches_;
    std::vector<std::string> shown_;
    std::vector<std::string> asked_;
    // Read when the batch arrives, so it has to be set before Open.
    bool refuse_ = false;
};

TEST_F(IntelligentSelStock, TheBatchListsEveryKeyOnceAndStaysHiddenUntilItsEnd) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(::IsWindowVisible(Window()));
    int areas = 0;
    for (const auto& sent : SentToMain())
        if (sent.code == CDlgIntelligentSelStock::kServiceResultArea) {
            ++areas;
            EXPECT_EQ(reinterpret_cast<HWND>(sent.value), ::GetDlgItem(Window(), CDlgIntelligentSelStock::kResultArea));
        }
    // Without the count the check inside the loop would pass even if no result area had been sent.
    EXPECT_EQ(areas, 1);
    ASSERT_EQ(batches_.size(), 1u);
    // A copy and not a reference: the second batch below makes batches_ grow, which may move its
    // elements.
    const Batch batch = batches_[0];
    EXPECT_EQ(batch.flags, 0x8000);
    EXPECT_TRUE(batch.nothingElse);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // The date as one number, year, month and day: day 5 of month 3 adds 305 to the year times
    // 10000.
    EXPECT_EQ(batch.endDate, now.wYear * 10000 + now.wMonth * 100 + now.wDay);
    EXPECT_EQ(batch.groups, (std::vector<std::string>{"批量选股"}));
    EXPECT_EQ(batch.allFlag, 0);
    // " 均线多头 " trimmed, "   " skipped, and a formula of two groups listed twice.
    EXPECT_EQ(batch.items, (std::vector<std::string>{"均线多头", "阳线", "均线多头", "放量上涨"}));

    // Sent before the first batch has been reported done, so the window has to remain hidden
    // through both.
    AfxSendInProcess(Window(), g_msgCompileData, CDlgIntelligentSelStock::kRunBatch, 0);
    ASSERT_EQ(batches_.size(), 2u);
    EXPECT_EQ(batches_[1].groups, batch.groups) << "a second batch does not double the items";
    EXPECT_EQ(batches_[1].items, batch.items);
    EXPECT_FALSE(::IsWindowVisible(Window()));

    AfxSendInProcess(Window(), g_msgCompileData, CDlgIntelligentSelStock::kBatchDone, 0);
    EXPECT_TRUE(::IsWindowVisible(Window()));
    // One tab for each of the two sections in the group file, with the first one's lines in the
    // list.
    EXPECT_EQ(::SendDlgItemMessageA(Window(), CDlgIntelligentSelStock::kTab, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"均线多头", "阳线"}));
}

TEST_F(IntelligentSelStock, ALinesStocksAreItsSectionByWholeKey) {
    ASSERT_NE(Open(), nullptr);
    // The end of the batch also selects the first line: the stocks arrive below without any
    // Select.
    AfxSendInProcess(Window(), g_msgCompileData, CDlgIntelligentSelStock::kBatchDone, 0);
    // 均线多头: 600000 (six characters, any market), A600001 (market 0x41, its last six),
    // 6000 skipped, 000009 unknown.
    EXPECT_EQ(shown_, (std::vector<std::string>{Key(stocks_[0]->key), Key(stocks_[1]->key)}));
    // A600001 names its market and goes through the whole-key service, so it is absent here too.
    EXPECT_EQ(asked_, (std::vector<std::string>{"600000", "000009"})) << "the short key is never looked up";
    EXPECT_EQ(Text(Window(), CDlgIntelligentSelStock::kStatus), "共选中2支股票！");
    Select(1);
    EXPECT_EQ(shown_, (std::vector<std::string>{Key(stocks_[2]->key)}));
    EXPECT_EQ(Text(Window(), CDlgIntelligentSelStock::kStatus), "共选中1支股票！");
    // A formula without a section shows none.
    ::SendDlgItemMessageA(Window(), CDlgIntelligentSelStock::kTab, TCM_SETCURSEL, 1, 0);
    // TCM_SETCURSEL changes the tab without telling the parent, so the notice a user's click would
    // bring is sent by hand.
    NMHDR change{::GetDlgItem(Window(), CDlgIntelligentSelStock::kTab), CDlgIntelligentSelStock::kTab, static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageA(Window(), WM_NOTIFY, CDlgIntelligentSelStock::kTab, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"均线多头", "放量上涨"}));
    Select(1);
    // shown_ was filled before and is cleared by a kServiceShowStocks message alone, so this
    // proves that an empty list was sent.
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(Text(Window(), CDlgIntelligentSelStock::kStatus), "共选中0支股票！");
    // 注释... shows the notes in place of the stocks.
    Click(Window(), CDlgIntelligentSelStock::kToggleNotes);
    EXPECT_TRUE(Shown(Window(), CDlgIntelligentSelStock::kNotes));
    EXPECT_FALSE(Shown(Window(), CDlgIntelligentSelStock::kResultArea));
    EXPECT_EQ(Text(Window(), CDlgIntelligentSelStock::kToggleNotes), "选出股票...");
}

TEST_F(IntelligentSelStock, AMissingCatalogueIsMadeEmptyAndTheBatchStillGoes) {
    ::DeleteFileA(SettingFile(kIntelligentGroupFile).c_str());
    ASSERT_NE(Open(), nullptr);
    // The file was deleted just before Open, so its presence comes from the dialog.
    EXPECT_NE(::GetFileAttributesA(SettingFile(kIntelligentGroupFile).c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(batches_.size(), 1u);
    EXPECT_TRUE(batches_[0].items.empty());
    EXPECT_EQ(::SendDlgItemMessageA(Window(), CDlgIntelligentSelStock::kTab, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(IntelligentSelStock, ARefusedBatchShowsTheDialogAnyway) {
    refuse_ = true;
    ASSERT_NE(Open(), nullptr);
    // No kBatchDone is sent in this test. What was queued during Open is dispatched instead; the
    // loop stops at an empty queue and so cannot hang.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    EXPECT_TRUE(::IsWindowVisible(Window()));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"均线多头", "阳线"}));
}

TEST(IntelligentKeys, KeysToStocks) {
    // The rule the rows fix: six characters are a code for any market; with more, the first
    // character is the market and the last six the code. XY000001 gives 'X' = 0x58 and 000001, the
    // Y counting for nothing. Four characters or none are refused.
    struct Case {
        const char* key;
        bool ok;
        bool anyMarket;
        uint16_t type;
        const char* code;
    } cases[] = {
        {"600000", true, true, 0, "600000"},  {"A600001", true, false, 0x41, "600001"},
        {"XY000001", true, false, 0x58, "000001"}, {"6000", false, false, 0, ""}, {"", false, false, 0, ""},
    };
    for (const Case& c : cases) {
        StockKey key{};
        // Starts anew for each row, so a true can come from this call alone and not from the row
        // before.
        bool anyMarket = false;
        EXPECT_EQ(IntelligentKeyToStock(c.key, &key, &anyMarket), c.ok) << c.key;
        // What a refused key leaves in the outputs is not part of the check.
        if (!c.ok) continue;
        EXPECT_EQ(anyMarket, c.anyMarket) << c.key;
        EXPECT_EQ(key.type, c.type) << c.key;
        EXPECT_EQ(key.GetCode(), c.code) << c.key;
    }
}

}  // namespace
