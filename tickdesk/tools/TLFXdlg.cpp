/*
 * Turns two securities and the dialog's controls into a formula source, has it compiled and shows
 * the result on the arbitrage page. SetSecurity fills m_choice from the active page, the picker or
 * a dropped stock, while the other controls are read when OK is pressed. OnOK then finds the
 * formula, compiles into it, gathers the indicators and asks for the page, in that order, because
 * each step needs the one before. A failing step prompts and returns with the dialog still open.
 * The engine and page are reached through one shared ArbitrageServices; without its findFormula,
 * OK stops at the prompt for an undefined formula.
 */
#include "tickdesk/tools/TLFXdlg.h"
#include "chartlib/settings/MainDataObject.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/StockPickRequest.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/SeamRegistry.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/DlgSelectStock.h"
#include "tickdesk/tools/ToolFrameServices.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

constexpr const char* kArbitrageFormula = "TLFX";
constexpr const char* kArbitrageFavourite = "套利分析";
constexpr MarketType kFuturesGroup = 0x4000;
// A button's position here becomes m_choice.field, so the order matters: 10308 at index 2 selects
// 最高.
const int kFieldButtons[] = {10307, 10324, 10308, 10325};

ArbitrageServices& Services()
{
    static ArbitrageServices services;
    return services;
}

UINT DragMessage()
{
    // Windows gives every caller of this name the same number during a session, so asking once is
    // enough.
    static const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
    return message;
}

// The engine library compiles the source into the formula; -6 when it is not there.
int CompileWithEngine(const char* source, CExpression* formula)
{
    FormulaEngineLibrary& library = GetFormulaEngineLibrary();
    if (!library.IsLoaded() && library.Load() == 0)
        return -6;
    // The drag message's number also serves as the compile command, with the source in wParam and
    // the formula in lParam.
    return library.VelOnMessage(DragMessage(), reinterpret_cast<WPARAM>(source), reinterpret_cast<LPARAM>(formula));
}

CString SecurityText(const StockEntry* stock) { return stock->GetCode() + " - " + stock->GetName(); }

}  // namespace

ZQ_SEAM(ArbitrageServices);
void SetArbitrageServices(const ArbitrageServices& services)
{
    ZQ_SEAM_SET(ArbitrageServices, services.showOnPage);
    // The whole struct is copied over the old one, so a reference from GetArbitrageServices sees
    // the new functions at once.
    Services() = services;
}

const ArbitrageServices& GetArbitrageServices() { return Services(); }

CTLFXdlg::CTLFXdlg(CWnd* pParent) : CVelBaseDialog(kArbitrageDialog, pParent) {}

BOOL CTLFXdlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND operators = ::GetDlgItem(m_hWnd, kArbitrageOperator);
    // The selected index is later stored as m_choice.op, so the order of adding counts; index 1
    // preselects "-" in an unsorted list.
    for (const char* op : {"+", "-", "*", "/"})
        ::SendMessageA(operators, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(op));
    ::SendMessageA(operators, CB_SETCURSEL, 1, 0);
    ::CheckRadioButton(m_hWnd, kArbitrageFieldOpen, kArbitrageFieldOpen, kArbitrageFieldOpen);
    ::CheckDlgButton(m_hWnd, kArbitrageMethodSpread, BST_CHECKED);
    if (const StockEntry* shown = GetToolFrameServices().GetActivePageStock()) {
        StockKey key = shown->key;
        SetSecurity(0, FindStockOrDefault(&key, false));
    }
    ::SetDlgItemTextA(m_hWnd, kArbitrageData1, "d1");
    ::SetDlgItemTextA(m_hWnd, kArbitrageData2, "d2");
    return TRUE;
}

void CTLFXdlg::SetSecurity(int field, const StockEntry* stock)
{
    // A lookup that found nothing keeps the previous security and its text.
    if (stock == nullptr)
        return;
    (field == 0 ? m_choice.first : m_choice.second) = stock;
    if (m_hWnd != NULL)
        ::SetDlgItemTextA(m_hWnd, field == 0 ? kArbitrageFirst : kArbitrageSecond, SecurityText(stock));
}

void CTLFXdlg::ChooseSecurity(int field)
{
    // Set before the picker runs and kept even if it is cancelled, so a later drop goes to the
    // field last chosen; before any choice that is field 0.
    m_targetField = field;
    StockPickRequest chosen;
    CDlgSelectStock dialog(this);
    dialog.m_nMode = kSelectStockReturnStock;
    dialog.m_marketFilter = kFuturesGroup;
    dialog.m_pRequest = &chosen;
    // The frame is checked after the modal loop, during which it may have gone; a key type of 0
    // counts as nothing picked.
    if (dialog.DoModal() != IDOK || GetToolActiveFrame() == NULL || chosen.key.type == 0)
        return;
    SetSecurity(field, FindStockOrDefault(&chosen.key, true));
}

void CTLFXdlg::OnDroppedStock(const StockKey& key)
{
    StockKey copy = key;
    SetSecurity(m_targetField, FindStockOrDefault(&copy, false));
}

void CTLFXdlg::ReadControls()
{
    m_choice.field = 0;
    for (int i = 0; i < 4; ++i) {
        if (::IsDlgButtonChecked(m_hWnd, kFieldButtons[i]) == BST_CHECKED)
            m_choice.field = i;
    }
    m_choice.method = ::IsDlgButtonChecked(m_hWnd, kArbitrageMethodOverlay) == BST_CHECKED ? 1 : 0;
    // CB_GETCURSEL gives -1 when nothing is selected, and that value goes on to
    // BuildArbitrageSource.
    m_choice.op = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kArbitrageOperator, CB_GETCURSEL, 0, 0));
    // Holds 255 bytes and the terminator; longer expressions are cut. The buffer serves both
    // fields, so data1 is taken before the second read.
    char text[256] = "";
    ::GetDlgItemTextA(m_hWnd, kArbitrageData1, text, sizeof text);
    m_choice.data1 = text;
    ::GetDlgItemTextA(m_hWnd, kArbitrageData2, text, sizeof text);
    m_choice.data2 = text;
}

void CTLFXdlg::Prompt(const CString& text) { ToolMessageBox(m_hWnd, text, "提示", MB_OK | MB_ICONWARNING); }

int CTLFXdlg::BuildFormulaSource(CExpression* formula)
{
    if (formula == nullptr)
        return -1;
    CString source, message;
    const int built = BuildArbitrageSource(m_choice, source, message);
    // The message is shown whatever the result; only a negative result keeps the source from the
    // compiler.
    if (!message.IsEmpty())
        Prompt(message);
    if (built < 0)
        return built;
    const ArbitrageServices& services = Services();
    return services.compile != nullptr ? services.compile(source, formula) : CompileWithEngine(source, formula);
}

void CTLFXdlg::OnOK()
{
    ReadControls();
    if (m_choice.first == nullptr || m_choice.second == nullptr) {
        Prompt("必须选择代码！");
        return;
    }
    const ArbitrageServices& services = Services();
    CExpression* formula = services.findFormula != nullptr ? services.findFormula(kArbitrageFormula) : nullptr;
    if (formula == nullptr) {
        Prompt("套利分析公式没有定义！");
        return;
    }
    const int result = BuildFormulaSource(formula);
    // Zero counts as failure too, so only a positive answer goes on. With no engine library the
    // prompt ends in [-6].
    if (result <= 0) {
        CString text;
        text.Format("解析套利分析公式错误 [%i]", result);
        Prompt(text);
        return;
    }
    CStringArray indicators;
    if (services.readFavourite != nullptr)
        services.readFavourite(kArbitrageFavourite, indicators);
    // Entry 0 is the combination's name, so fewer than two entries means no indicator; the list
    // then becomes that name followed by TLFX.
    if (indicators.GetSize() < 2) {
        indicators.RemoveAll();
        indicators.Add(kArbitrageFavourite);
        indicators.Add(kArbitrageFormula);
    }
    // An absent showOnPage is treated like answer 1, a missing arbitrage page.
    const int shown = services.showOnPage != nullptr ? services.showOnPage(m_choice.first, indicators) : 1;
    if (shown == 1) {
        Prompt("套利分析页面不存在！");
        return;
    }
    if (shown != 0) {
        Prompt("打开套利分析页面错误！");
        return;
    }
    CVelBaseDialog::OnOK();
}

BOOL CTLFXdlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == kArbitrageChooseFirst || LOWORD(wParam) == kArbitrageChooseSecond)) {
        ChooseSecurity(LOWORD(wParam) == kArbitrageChooseFirst ? 0 : 1);
        return TRUE;
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

LRESULT CTLFXdlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == DragMessage()) {
        // lParam is a pointer that only has meaning inside the sending process, so the origin is
        // checked before it is read.
        if (lParam == 0 || !AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            return 0;
        if (GetToolActiveFrame() == NULL)
            return 1;
        OnDroppedStock(reinterpret_cast<const DragStockInfo*>(lParam)->key);
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
