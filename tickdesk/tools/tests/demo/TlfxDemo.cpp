// The arbitrage analysis dialog on its own, for a person to look at: two futures contracts of
// a fixture market chosen, the spread method and the default data texts.
#include <windows.h>
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/TLFXdlg.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

class DemoFrame : public ToolFrameServices {
public:
    const StockEntry* GetActivePageStock() override
    {
        StockKey key = FixtureKey(0x4101, "CU0703");
        return FindStock(&key, false);
    }
};

class DemoDialog : public CTLFXdlg {
public:
    DemoDialog() : CTLFXdlg(nullptr) {}
    BOOL OnInitDialog() override
    {
        const BOOL result = CTLFXdlg::OnInitDialog();
        StockKey key = FixtureKey(0x4101, "CU0705");
        SetSecurity(1, FindStock(&key, false));
        return result;
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    RegisterMarketInfo(BuildMarket(0x4100, 20070305,
        {{"期货", 0x4101, 1, 0, {{"CU0703", "沪铜0703", "HT", 0}, {"CU0705", "沪铜0705", "HT", 0}}}}));
    DemoFrame frame;
    SetToolFrameServices(&frame);
    DemoDialog dialog;
    dialog.DoModal();
    SetToolFrameServices(nullptr);
    return 0;
}
