// CTLFXdlg: the modal "套利分析": two securities, a price field, an operator and two data
// expressions become the source of the formula "TLFX", which the formula engine compiles;
// the arbitrage page then shows security 1 with that formula.
#pragma once
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/tools/ArbitrageSource.h"

class CExpression;
class StockEntry;
struct StockKey;

constexpr UINT kArbitrageDialog = 10204;
constexpr int kArbitrageFirst = 10036;
constexpr int kArbitrageSecond = 10037;
constexpr int kArbitrageChooseFirst = 10070;
constexpr int kArbitrageChooseSecond = 10064;
constexpr int kArbitrageFieldOpen = 10307;  // 10307, 10324, 10308, 10325: 开盘, 收盘, 最高, 最低
constexpr int kArbitrageMethodSpread = 10349;
constexpr int kArbitrageMethodOverlay = 10350;
constexpr int kArbitrageData1 = 10038;
constexpr int kArbitrageData2 = 10039;
constexpr int kArbitrageOperator = 10042;
constexpr int kArbitragePageType = 30268;

// What the dialog asks of the formula engine and of the page frame, which sit elsewhere;
// installed at start-up, tests put stand-ins.
struct ArbitrageServices {
    // The formula of the name; null when it is not defined.
    CExpression* (*findFormula)(const char* name) = nullptr;
    // Compiles the source into the formula; the engine's answer (-6 without an engine).
    int (*compile)(const char* source, CExpression* formula) = nullptr;
    // The arbitrage page shows the stock and the indicator list (entry 0 the list's name);
    // 0 done, 1 no arbitrage page frame, 2 the frame has no page.
    int (*showOnPage)(const StockEntry* stock, const CStringArray& indicators) = nullptr;
    // The favourite combination's indicators (entry 0 its name); empty without one.
    void (*readFavourite)(const char* name, CStringArray& indicators) = nullptr;
};
void SetArbitrageServices(const ArbitrageServices& services);
const ArbitrageServices& GetArbitrageServices();

class CTLFXdlg : public CVelBaseDialog {
public:
    explicit CTLFXdlg(CWnd* pParent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // -1 without a formula, else BuildArbitrageSource's refusals or the engine's answer.
    int BuildFormulaSource(CExpression* formula);
    void SetSecurity(int field, const StockEntry* stock);
    const StockEntry* Security(int field) const { return field == 0 ? m_choice.first : m_choice.second; }
    const ArbitrageChoice& Choice() const { return m_choice; }

private:
    void ChooseSecurity(int field);
    void ReadControls();
    void OnDroppedStock(const StockKey& key);
    void Prompt(const CString& text);

    ArbitrageChoice m_choice;
    int m_targetField = 0;
};
