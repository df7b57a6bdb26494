// 联动分析 of the library (request 0xC00): the companies of UniteAnalyseStock.ini with the main
// program's entries of their shares, the columns of UniteAnalyseColName.def and the header's
// commands, the sort, the double-click's road to the main program and the column file at close.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formulaui/manager/AnalysisHeaderCtrl.h"
#include "formulaui/screening/DlgUniteAnalysis.h"
#include "formulaui/screening/ScreeningTools.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/UniteAnalysisFiles.h"
#include "ScreeningFixture.h"

using formulaui::CDlgUniteAnalysis;
using screening_test::ListColumn;
using screening_test::MainAnswers;
using screening_test::MessageBoxAnswer;
using screening_test::SentToMain;

namespace {

// Opens the linked-analysis window through the manager and checks it against two small files and a
// pretended main program. SetUp writes the stock and column files, fills the field dictionary and
// installs the answers that turn a share's key into a StockEntry or a finance record; all of it
// has to stand before Open, which already fills the list. The tests then send clicks and header
// commands and look at the cells, at the dialog's own share sets and columns, or at what
// SentToMain kept. Changed columns reach their file at the close, where the next window finds
// them.
std::string SettingPath(const char* name) { return std::string(GetFolderPath(kFolderSetting).GetString()) + name; }

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::string> HeaderTitles(HWND list) {
    std::vector<std::string> titles;
    const HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    const int count = static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // A fresh buffer for each column, so a column without a title reads as empty and does not
        // repeat the one before.
        char text[128] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        titles.push_back(text);
    }
    return titles;
}

UniteColumnSpec Column(int id, const char* caption) {
    UniteColumnSpec column;
    // Narrowed to 16 signed bits; the ids used here, up to 11271, lie well below the limit of
    // 32767.
    column.id = static_cast<int16_t>(id);
    column.caption = caption;
    return column;
}

// Company 0 with all three shares; company 1 with an A code but no type, a B share the main
// program does not list and an H share; [2] is missing, so [3] is never read.
constexpr char kStockFile[] =
    "[0]\r\nA-Type=4353\r\nA-Code=600000\r\nB-Type=4610\r\nB-Code=900901\r\nH-Type=8448\r\nH-Code= 00390\r\n"
    "[1]\r\nA-Type=\r\nA-Code=600001\r\nB-Type=4610\r\nB-Code=999999\r\nH-Type=8448\r\nH-Code=00998\r\n"
    "[3]\r\nA-Type=4353\r\nA-Code=600002\r\n";

// Two companies seen through three shares each, with gaps placed so that missing, unknown and
// blank entries all occur. The column file is the real one, written by the shared saver and read
// back by the shared loader.
class LinkedAnalysis : public screening_test::ScreeningFixture {
protected:
    void SetUp() override {
        ScreeningFixture::SetUp();
        InstallScreeningTools();
        // The dictionary that gives a newly chosen column its title. It leaves out 11230, which a
        // test needs, and ids such as 11224, whose titles come from the column file instead.
        FieldNameGroup& linked = names_.AddGroup("联动分析");
        for (const auto& [id, text] : std::vector<std::pair<int, const char*>>{
                 {11223, "A股代码"}, {11237, "B股代码"}, {11252, "H股名称"}, {11267, "总股本"}, {11271, "删除..."}})
            linked.Add(static_cast<uint16_t>(id), text);
        // The stock file writes the types in decimal: 4353 is 0x1101, 4610 is 0x1202 and 8448 is
        // 0x2100. A type changed here has to be changed there too, or the share is no longer
        // found.
        a_ = Stock(0x1101, "600000", "浦发银行");
        b_ = Stock(0x1202, "900901", "云赛B股");
        h_ = Stock(0x2100, "00390", "中国中铁");
        h2_ = Stock(0x2100, "00998", "中信银行");
        // Its code stands nowhere in the stock file, so seeing it in a share set would mean that
        // an answer was taken without comparing its key.
        stranger_ = Stock(0x1101, "600999", "默认");
        // 总股本 1000, 流通A股 250, B股 100, H股 400.
        finance_[3] = 1000;
        // Handed to the dialog as a bare array read by index. The ratios expected in the first
        // test follow from it: 250 / 1000 is 25.00% for the A share and 400 / 1000 is 40.00% for
        // the H share.
        finance_[7] = 100;
        finance_[8] = 400;
        finance_[9] = 250;
        MainAnswers() = [this](WPARAM code, LPARAM value) -> LRESULT {
            if (code == CDlgUniteAnalysis::kServiceStock) {
                const auto* key = reinterpret_cast<const StockKey*>(value);
                for (const auto& stock : stocks_)
                    if (stock->key == *key) return reinterpret_cast<LRESULT>(stock.get());
                // The main program answers an unknown key with its default entry.
                return reinterpret_cast<LRESULT>(stranger_);
            }
            // One record exists, that of the first company's A share; other keys get 0. That is
            // why the second company's figures stay blank though its H share is known.
            if (code == CDlgUniteAnalysis::kServiceFinance)
                return *reinterpret_cast<const StockKey*>(value) == a_->key ? reinterpret_cast<LRESULT>(finance_) : 0;
            return 0;
        };
        WriteText(SettingPath(kUniteStockFileName), kStockFile);
        // A failed assertion in SetUp keeps the test's body from running, so no test goes on with
        // a half-written column file.
        ASSERT_TRUE(SaveUniteColumns(SettingPath(kUniteColumnFileName).c_str(),
                                     {Column(11223, "A股代码"), Column(11224, "A名"), Column(11238, "B名"),
                                      Column(11251, "H码"), Column(11228, "A比例"), Column(11256, "H比例"),
                                      Column(11267, "总股本"), Column(11229, "A涨幅")}));
    }
    void TearDown() override {
        // Several tests close the window themselves and leave the old handle in dialog_, hence the
        // question whether it is still a window.
        if (dialog_ != NULL && ::IsWindow(dialog_)) ::DestroyWindow(dialog_);
        ::DeleteFileA(SettingPath(kUniteStockFileName).c_str());
        ::DeleteFileA(SettingPath(kUniteColumnFileName).c_str());
        ScreeningFixture::TearDown();
    }
    // The pointer returned stays good while more stocks are added, since the vector moves its
    // unique_ptrs and not the entries.
    StockEntry* Stock(uint16_t type, const char* code, const char* name) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.Clear();
        stock->key.type = type;
        stock->key.SetCode(code);
        // Copies one byte less than the field holds and writes no end of its own for a longer
        // name, so the last byte has to be zero already.
        strncpy(stock->name, name, sizeof stock->name - 1);
        stocks_.push_back(std::move(stock));
        return stocks_.back().get();
    }
    // Request 0xC00 through the manager's tool request, as the main program sends it.
    CDlgUniteAnalysis* Open() {
        // The request lives on the stack for the length of the call. dialog_ then follows the
        // newest window; a test that opens a second one has to end the first itself.
        OpenExpressRequest request(0xC00);
        dialog_ = reinterpret_cast<HWND>(manager_->OpenFormulaTool(0, 0xC00, &request));
        // Gives null both when no window was made and when the window is of another class, so the
        // callers' null check covers the two.
        return dynamic_cast<CDlgUniteAnalysis*>(CWnd::FromHandlePermanent(dialog_));
    }
    // Asked for anew each time, because dialog_ changes with every Open.
    HWND List() const { return ::GetDlgItem(dialog_, CDlgUniteAnalysis::kList); }
    // Sends the dialog the notice a real header click would bring, so no mouse position or column
    // width comes into it.
    void ClickHeader(int column) {
        NMLISTVIEW click{};
        click.hdr = {List(), CDlgUniteAnalysis::kList, LVN_COLUMNCLICK};
        click.iSubItem = column;
        ::SendMessageA(dialog_, WM_NOTIFY, CDlgUniteAnalysis::kList, reinterpret_cast<LPARAM>(&click));
    }
    // The line is passed on unchecked, so a test can also name one past the end, as a double-click
    // on the empty area would.
    void DoubleClick(int line) {
        NMITEMACTIVATE activate{};
        activate.hdr = {List(), CDlgUniteAnalysis::kList, NM_DBLCLK};
        activate.iItem = line;
        activate.iSubItem = 1;
        ::SendMessageA(dialog_, WM_NOTIFY, CDlgUniteAnalysis::kList, reinterpret_cast<LPARAM>(&activate));
    }
    // The header's right click names the column, then its menu sends the command.
    void HeaderCommand(int column, UINT command) {
        ::SendMessageA(dialog_, g_msgCompileData, CDlgUniteAnalysis::kHeaderColumn, column);
        ::SendMessageA(dialog_, WM_COMMAND, command, 0);
    }

    std::vector<std::unique_ptr<StockEntry>> stocks_;
    // Shortcuts into stocks_, which owns the entries. The tests compare these addresses with what
    // the dialog holds.
    StockEntry *a_ = nullptr, *b_ = nullptr, *h_ = nullptr, *h2_ = nullptr, *stranger_ = nullptr;
    float finance_[40] = {};
    HWND dialog_ = NULL;
};

TEST_F(LinkedAnalysis, ReadsTheCompaniesUpToTheGapAndFillsTheCells) {
    CDlgUniteAnalysis* analysis = Open();
    ASSERT_NE(analysis, nullptr);
    char caption[32] = {};
    ::GetWindowTextA(dialog_, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), "联动分析");
    EXPECT_TRUE(::IsWindowVisible(dialog_));
    EXPECT_EQ(::GetWindow(dialog_, GW_OWNER), manager_->m_hWnd) << "the manager is its parent";
    ASSERT_NE(analysis->List().GetAnalysisHeader(), nullptr);
    EXPECT_EQ(analysis->List().GetAnalysisHeader()->GetMode(), CAnalysisHeaderCtrl::kLinkedFieldMenu);

    ASSERT_EQ(analysis->ShareSets().size(), 2u) << "[0] and [1]; [3] comes after the gap";
    // Compares addresses: the share set keeps the main program's own entry and not a copy of it.
    EXPECT_EQ(analysis->ShareSets()[0].shares[kUniteSideA], a_);
    EXPECT_EQ(analysis->ShareSets()[0].shares[kUniteSideB], b_);
    EXPECT_EQ(analysis->ShareSets()[0].shares[kUniteSideH], h_) << "the code's blank is trimmed";
    EXPECT_EQ(analysis->ShareSets()[1].shares[kUniteSideA], nullptr) << "a code without a type";
    EXPECT_EQ(analysis->ShareSets()[1].shares[kUniteSideB], nullptr) << "the default entry is no share of it";
    EXPECT_EQ(analysis->ShareSets()[1].shares[kUniteSideH], h2_);

    EXPECT_EQ(HeaderTitles(List()), (std::vector<std::string>{"A股代码", "A名", "B名", "H码", "A比例", "H比例", "总股本", "A涨幅"}));
    // A company keeps its line even when a share is missing: the second has no A share and a blank
    // cell here, while its H code still shows in column 3.
    EXPECT_EQ(ListColumn(List(), 0), (std::vector<std::string>{"600000", ""}));
    EXPECT_EQ(ListColumn(List(), 1), (std::vector<std::string>{"浦发银行", ""}));
    EXPECT_EQ(ListColumn(List(), 2), (std::vector<std::string>{"云赛B股", ""}));
    EXPECT_EQ(ListColumn(List(), 3), (std::vector<std::string>{"00390", "00998"}));
    EXPECT_EQ(ListColumn(List(), 4), (std::vector<std::string>{"25.00%", ""})) << "流通A股 / 总股本 of the A share";
    EXPECT_EQ(ListColumn(List(), 5), (std::vector<std::string>{"40.00%", ""})) << "H股 / 总股本; no A share, no record";
    EXPECT_EQ(ListColumn(List(), 6), (std::vector<std::string>{"1000.000000", ""}));
    EXPECT_EQ(ListColumn(List(), 7), (std::vector<std::string>{"", ""})) << "figures the dialog does not compute";
}

TEST_F(LinkedAnalysis, SortsByTheHeaderAndOpensTheCompanysShares) {
    ASSERT_NE(Open(), nullptr);
    ClickHeader(3);
    EXPECT_EQ(ListColumn(List(), 3), (std::vector<std::string>{"00998", "00390"})) << "a new header: descending";
    ClickHeader(3);
    EXPECT_EQ(ListColumn(List(), 3), (std::vector<std::string>{"00390", "00998"})) << "the same again: reversed";
    // Another header starts descending again. The filled cell comes before the blank one;
    // ascending order would put the blank first.
    ClickHeader(0);
    EXPECT_EQ(ListColumn(List(), 0), (std::vector<std::string>{"600000", ""}));

    // The line under the cursor, whatever the order: A opened, then H and B as further shares.
    SentToMain().clear();
    DoubleClick(0);
    ASSERT_EQ(SentToMain().size(), 3u);
    EXPECT_EQ(SentToMain()[0].message, g_msgCompileDragData);
    // The code repeats the message's own number, which sets this opening apart from the service
    // codes that follow.
    EXPECT_EQ(SentToMain()[0].code, g_msgCompileDragData);
    // SentToMain keeps the bare pointer, so this reads the DragStockInfo after the send has
    // returned: it has to outlive the message.
    EXPECT_EQ(reinterpret_cast<const DragStockInfo*>(SentToMain()[0].value)->key, a_->key);
    EXPECT_EQ(SentToMain()[1].code, CDlgUniteAnalysis::kServiceFurtherShare);
    // The H share goes out before the B share; the order is part of the check.
    EXPECT_EQ(SentToMain()[1].value, reinterpret_cast<LPARAM>(h_));
    EXPECT_EQ(SentToMain()[2].code, CDlgUniteAnalysis::kServiceFurtherShare);
    EXPECT_EQ(SentToMain()[2].value, reinterpret_cast<LPARAM>(b_));

    SentToMain().clear();
    DoubleClick(1);
    ASSERT_EQ(SentToMain().size(), 1u) << "only an H share: it is opened alone";
    EXPECT_EQ(SentToMain()[0].message, g_msgCompileDragData);
    EXPECT_EQ(reinterpret_cast<const DragStockInfo*>(SentToMain()[0].value)->key, h2_->key);
    SentToMain().clear();
    DoubleClick(5);
    EXPECT_TRUE(SentToMain().empty()) << "no line there";
}

TEST_F(LinkedAnalysis, HeaderCommandsReplaceAppendAndDeleteAndTheCloseKeepsThem) {
    CDlgUniteAnalysis* analysis = Open();
    ASSERT_NE(analysis, nullptr);
    // Column 0 exists, so the command replaces it in place; the number of columns stays at eight.
    HeaderCommand(0, 11237);
    EXPECT_EQ(HeaderTitles(List())[0], "B股代码") << "the dictionary's title in place of the current column";
    EXPECT_EQ(ListColumn(List(), 0), (std::vector<std::string>{"900901", ""}));
    // The columns are 0 to 7, so 8 stands for the empty header area to the right of them.
    HeaderCommand(8, 11252);
    ASSERT_EQ(analysis->Columns().size(), 9u) << "right of the last column: appended";
    EXPECT_EQ(HeaderTitles(List())[8], "H股名称");
    EXPECT_EQ(ListColumn(List(), 8), (std::vector<std::string>{"中国中铁", "中信银行"}));
    // Column 9 is again one past the end, so this appends a tenth column even though its title is
    // blank.
    HeaderCommand(9, 11230);
    EXPECT_EQ(HeaderTitles(List())[9], "") << "an id the dictionary lacks has no title";
    HeaderCommand(1, 11300);
    EXPECT_EQ(analysis->Columns().size(), 10u) << "no column has that id";
    HeaderCommand(10, 11271);
    EXPECT_EQ(analysis->Columns().size(), 10u) << "no current column to delete";
    // Takes out 11224, so 11238 moves from index 2 to 1 and nine columns remain.
    HeaderCommand(1, 11271);
    ASSERT_EQ(analysis->Columns().size(), 9u);
    EXPECT_EQ(HeaderTitles(List())[1], "B名");
    EXPECT_EQ(ListColumn(List(), 1), (std::vector<std::string>{"云赛B股", ""})) << "the cells went with the column";

    ::SendMessageA(dialog_, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindow(dialog_)) << "closed and gone";
    std::vector<UniteColumnSpec> saved;
    ASSERT_TRUE(LoadUniteColumns(SettingPath(kUniteColumnFileName).c_str(), saved)) << "the main program's reader";
    std::vector<int> ids;
    for (const UniteColumnSpec& column : saved) ids.push_back(column.id);
    // The eight ids of SetUp with 11223 replaced by 11237 and 11224 deleted, followed by the two
    // appended ones. The untitled 11230 is saved as well.
    EXPECT_EQ(ids, (std::vector<int>{11237, 11238, 11251, 11228, 11256, 11267, 11229, 11252, 11230}));
    EXPECT_EQ(std::string(saved[0].caption), "B股代码");
    EXPECT_EQ(std::string(saved[7].caption), "H股名称");

    // The next window reads what the last one wrote; deleting every column empties the list.
    analysis = Open();
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(HeaderTitles(List())[0], "B股代码");
    // Deleting column 0 moves the next one into its place, so nine equal commands clear the nine
    // saved columns.
    for (int i = 0; i < 9; ++i) HeaderCommand(0, 11271);
    EXPECT_TRUE(analysis->Columns().empty());
    EXPECT_EQ(::SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(LinkedAnalysis, EveryRequestMakesANewWindow) {
    CDlgUniteAnalysis* first = Open();
    // Kept aside because the next Open overwrites dialog_, and TearDown would then know the second
    // window alone.
    const HWND firstWindow = dialog_;
    CDlgUniteAnalysis* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(firstWindow, dialog_);
    EXPECT_TRUE(::IsWindow(firstWindow));
    ::DestroyWindow(firstWindow);
    EXPECT_TRUE(::IsWindow(dialog_));
}

TEST_F(LinkedAnalysis, MissingFilesLeaveTheListEmpty) {
    ::DeleteFileA(SettingPath(kUniteStockFileName).c_str());
    {
        // Empties the texts kept so far, so the count below belongs to this Open. The block
        // removes its hook before the second half of the test.
        MessageBoxAnswer answer(IDOK);
        CDlgUniteAnalysis* analysis = Open();
        ASSERT_NE(analysis, nullptr);
        ASSERT_EQ(MessageBoxAnswer::Texts().size(), 1u) << "once";
        EXPECT_EQ(MessageBoxAnswer::Texts()[0], "文件" + SettingPath(kUniteStockFileName) + "不存在!");
        EXPECT_TRUE(analysis->ShareSets().empty());
        EXPECT_EQ(::SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0), 0);
        ::DestroyWindow(dialog_);
    }
    WriteText(SettingPath(kUniteStockFileName), kStockFile);
    ::DeleteFileA(SettingPath(kUniteColumnFileName).c_str());
    CDlgUniteAnalysis* analysis = Open();
    ASSERT_NE(analysis, nullptr);
    EXPECT_EQ(analysis->ShareSets().size(), 2u);
    EXPECT_TRUE(analysis->Columns().empty()) << "no column file: no columns";
    EXPECT_EQ(::SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0), 0) << "and no lines";
    // With no columns at all, index 0 is already past the end, so the command appends; the lines
    // of both companies come back with the first column.
    HeaderCommand(0, 11223);
    EXPECT_EQ(ListColumn(List(), 0), (std::vector<std::string>{"600000", ""}));
}

}  // namespace
