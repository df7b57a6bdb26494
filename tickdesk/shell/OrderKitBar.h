// COrderKitBar: the main frame's bar 4103, the docked host of the order bar window that holds
// the outside order-entry container.
#pragma once
#include <vector>
#include "tickdesk/shell/DlgToolBarBase.h"

class CDlgToolBarInfoXiaDan;
class StockEntry;

class COrderKitBar : public CDlgToolBarBase {
    DECLARE_DYNAMIC(COrderKitBar)
public:
    COrderKitBar();
    ~COrderKitBar() override;

    CSize GetDefaultSize() override;
    void LayoutContent() override;
    void DestroyContent() override;
    CDlgToolBarInfoXiaDan* GetOrderBar() const { return m_pOrderBar; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()

private:
    CDlgToolBarInfoXiaDan* m_pOrderBar = nullptr;
};

// The securities of the map's order bar while it is shown: its list A, then list B; empty
// when the bar is hidden or not made.
std::vector<StockEntry*> GetOrderBarStocks(CMapWordToPtr* pBarMap);
// Bar 4103 comes from here, and the watch requests read its securities.
void InstallOrderBarServices();
// The order bar of the frame's map, made and shown; null when it cannot be made.
CDlgToolBarInfoXiaDan* OpenOrderBar(CMapWordToPtr* pBarMap, CWnd* pFrame);
