// The actions a news line's action link "#argument#number" may call. dynnews.ini comes from the
// server, so the table holds only what a user could do from the ticker itself.
#include "formula/engine/DragStockInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/infoservice/DynNewsInstall.h"
#include "tickdesk/infoservice/DynNewsLinks.h"
#include "tickdesk/infoservice/DynNewsMenu.h"
#include "tickdesk/infoservice/DynNewsWnd.h"

namespace {

constexpr WPARAM kShowStockDrag = 4096;
constexpr int kLongestCode = 8;

// The stock of the code shown in the main window.
bool ShowStockOfCode(const CString& code)
{
    if (code.IsEmpty() || code.GetLength() > kLongestCode)
        return false;
    StockEntry* stock = FindStockByCode(code, 0, kSearchCode, false);
    if (stock == nullptr)
        return false;
    DragStockInfo info;
    info.Reset();
    info.SetCode(&stock->key);
    ActivateMainWindow();
    SendToDynNewsOwner("Compile Drag Data", kShowStockDrag, &info);
    return true;
}

// The ticker's settings sheet, as its menu's 高级设置 opens it.
bool OpenTickerSettings(const CString&)
{
    const auto& tickers = GetDynNewsShared().tickers;
    if (tickers.empty() || tickers.front()->GetSafeHwnd() == NULL)
        return false;
    tickers.front()->RunMenuCommand(20);
    return true;
}

}  // namespace

void RegisterDynNewsStandardActions()
{
    RegisterDynNewsAction(kDynNewsShowStockAction, &ShowStockOfCode);
    RegisterDynNewsAction(kDynNewsSettingsAction, &OpenTickerSettings);
}
