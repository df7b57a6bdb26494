// The page "定义常用指标" in the frame's sheet over a fixture formula map, with a stand-in formula
// library that records the notices and requests it gets.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/settings/CommonTech.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formulaui/CalcforgeApi.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/SettingsDialogServices.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/settings/CommonTechSetDlg.h"
#include "tickdesk/settings/SettingsServices.h"
#include "tickdesk/settings/SystemSetProSheet.h"

namespace {

class CommonTechPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        InstallSettingsServices();
        GetPublicData()->m_formulaMaps[0] = &formulas;
        CommonTechCommand(nullptr, 0, nullptr, kCommonTechClear);
        previous = CCommonTechSetDlg::SetLibraryCalls(
            {[this](UINT message, WPARAM wParam, LPARAM lParam) {
                 EXPECT_EQ(message, GetRegisteredMessageId(kMsgCompileDragData));
                 EXPECT_EQ(wParam, 4106u);
                 auto* formula = reinterpret_cast<CExpression*>(lParam);
                 calls.push_back(std::string(formula->TestFlags(1) ? "+" : "-") + formula->GetName().GetString());
                 return 1;
             },
             [this](OpenExpressRequest& request) {
                 calls.push_back("request " + std::to_string(request.type));
                 return LRESULT(0);
             }});
        // The sheet, shown modeless; the action runs on the common indicators page.
        SetSettingsSheetRunner([this](CSystemSetProSheet& sheet) -> INT_PTR {
            if (!sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE))
                return -1;
            auto* page = dynamic_cast<CCommonTechSetDlg*>(sheet.GetActivePage());
            EXPECT_NE(page, nullptr);
            if (page != nullptr && onPage)
                onPage(*page);
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetSettingsSheetRunner(nullptr);
        CCommonTechSetDlg::SetLibraryCalls(previous);
        CommonTechCommand(nullptr, 0, nullptr, kCommonTechClear);
        GetPublicData()->m_formulaMaps[0] = nullptr;
        DestroyMap(&formulas, false);
        SetModuleFolder("");
    }
    CExpValue* Add(const char* name, const char* full, const char* key, int kind = 1)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetDescription(full);
        formula->m_kind = static_cast<uint8_t>(kind);
        auto* value = new CExpValue;
        value->SetFormula(formula);
        formulas.SetAt(key, value);
        return value;
    }
    void Run() { GetSettingsDialogServices().RunSystemSettingsSheet(nullptr, 30849); }
    static std::vector<std::string> Rows(CListBox& list)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            rows.emplace_back(text.GetString());
        }
        return rows;
    }
    static bool Enabled(CWnd& page, int id) { return ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, id)) != FALSE; }
    static CString CommonNames()
    {
        CString names;
        for (int i = 0; i < GetCommonTechCount(); ++i)
            names += GetCommonTechName(i) + "|";
        return names;
    }

    MarketTempFolder folder;
    CExpressionMap formulas;
    std::vector<std::string> calls;
    std::function<void(CCommonTechSetDlg&)> onPage;
    CCommonTechSetDlg::LibraryCalls previous;
};

}  // namespace

TEST_F(CommonTechPageTest, ChosenIndicatorsAreMarkedAndAddedOnce)
{
    CExpValue* macd = Add("MACD", "平滑异同平均", "MACD1");
    Add("EMA", "", "EMA1");
    Add("MA", "短期", "MA1");
    Add("MA", "长期", "MA2");  // two of one name are both listed
    Add("XG", "", "XG2", 2);    // not an indicator
    CommonTechCommand(macd, 0, nullptr, kCommonTechAdd);
    onPage = [&](CCommonTechSetDlg& page) {
        EXPECT_EQ(Rows(page.m_allList), (std::vector<std::string>{"EMA", "MA-长期", "MA-短期", "MACD-平滑异同平均*"}));
        EXPECT_EQ(Rows(page.m_chosenList), (std::vector<std::string>{"MACD-平滑异同平均"}));
        page.m_allList.SetCurSel(3);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CCommonTechSetDlg::kAllList, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(page.m_allList.m_hWnd));
        EXPECT_FALSE(Enabled(page, CCommonTechSetDlg::kAdd)) << "a chosen indicator cannot be added again";
        page.m_allList.SetCurSel(1);
        page.OnAllListSelChange();
        EXPECT_TRUE(Enabled(page, CCommonTechSetDlg::kAdd));
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CCommonTechSetDlg::kAdd, BN_CLICKED), 0);
        EXPECT_EQ(Rows(page.m_chosenList), (std::vector<std::string>{"MACD-平滑异同平均", "MA-长期"}));
        EXPECT_EQ(Rows(page.m_allList), (std::vector<std::string>{"EMA", "MA-长期*", "MA-短期", "MACD-平滑异同平均*"}))
            << "only the added one is marked";
        // Removing MACD clears its mark only.
        page.m_chosenList.SetCurSel(0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CCommonTechSetDlg::kRemove, BN_CLICKED), 0);
        EXPECT_EQ(Rows(page.m_allList), (std::vector<std::string>{"EMA", "MA-长期*", "MA-短期", "MACD-平滑异同平均"}));
        EXPECT_EQ(Rows(page.m_chosenList), (std::vector<std::string>{"MA-长期"}));
        EXPECT_FALSE(Enabled(page, CCommonTechSetDlg::kMoveUp));
        EXPECT_FALSE(Enabled(page, CCommonTechSetDlg::kMoveDown));
    };
    Run();
}

TEST_F(CommonTechPageTest, OkRewritesTheMapInTheChosenOrder)
{
    CExpValue* kdj = Add("KDJ", "随机指标", "KDJ1");
    CExpValue* macd = Add("MACD", "", "MACD1");
    CExpValue* rsi = Add("RSI", "", "RSI1");
    for (CExpValue* one : {kdj, macd, rsi})
        CommonTechCommand(one, 0, nullptr, kCommonTechAdd);
    onPage = [&](CCommonTechSetDlg& page) {
        page.OnOK();  // no changes
        EXPECT_EQ(calls, (std::vector<std::string>{"-KDJ", "-MACD", "-RSI", "+KDJ", "+MACD", "+RSI", "request 8192"}));
        EXPECT_STREQ(CommonNames(), "KDJ|MACD|RSI|");
        calls.clear();
        page.m_chosenList.SetCurSel(2);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CCommonTechSetDlg::kMoveUp, BN_CLICKED), 0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CCommonTechSetDlg::kMoveUp, BN_CLICKED), 0);
        EXPECT_EQ(Rows(page.m_chosenList), (std::vector<std::string>{"RSI", "KDJ-随机指标", "MACD"}));
        EXPECT_EQ(page.m_chosenList.GetCurSel(), 0);
        page.m_chosenList.SetCurSel(2);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CCommonTechSetDlg::kRemove, BN_CLICKED), 0);
        page.OnOK();
        EXPECT_EQ(calls, (std::vector<std::string>{"-KDJ", "-MACD", "-RSI", "+RSI", "+KDJ", "request 8192"}));
        EXPECT_STREQ(CommonNames(), "RSI|KDJ|");
        EXPECT_EQ(macd->GetFormula()->TestFlags(1), 0u);
        EXPECT_NE(rsi->GetFormula()->TestFlags(1), 0u);
        // Remove all, then add all: every indicator once, in the all list's order.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(CCommonTechSetDlg::kRemoveAll, BN_CLICKED), 0);
        EXPECT_EQ(Rows(page.m_allList), (std::vector<std::string>{"KDJ-随机指标", "MACD", "RSI"}));
        page.OnAddAll();
        EXPECT_EQ(Rows(page.m_chosenList), (std::vector<std::string>{"KDJ-随机指标", "MACD", "RSI"}));
        EXPECT_EQ(Rows(page.m_allList), (std::vector<std::string>{"KDJ-随机指标*", "MACD*", "RSI*"}));
    };
    Run();
}
