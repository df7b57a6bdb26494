/*
 * Shows a stock in a finance grid and answers the view's notice with the packets that grid asks
 * for. CreateGrid publishes the grid in a file-wide pointer and DeleteGrid withdraws it. ShowStock
 * makes the grid request its data, while a notice reaching OnGridMessage runs through
 * MakePanelRequest and carries the packet back in its own record.
 */
#include "tickdesk/pages/DefRightChartValue.h"
#include "tickdesk/pageviews/RightPanels.h"
#include "tickdesk/pages/RightPaneGrids.h"
#include "tickdesk/reports/GridFinance.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/panes/RightPageNotice.h"

IMPLEMENT_DYNAMIC(CDefRightChartValue, CDefRightBase)

namespace {
CGridFinance* g_currentValueGrid = nullptr;
constexpr int kLabelColumn = 11080;
}  // namespace

CGridFinance* GetCurrentValueGrid() { return g_currentValueGrid; }

// The base destructor calls only the base's DeleteGrid, so the shared pointer has to be cleared
// here.
CDefRightChartValue::~CDefRightChartValue() { CDefRightChartValue::DeleteGrid(); }

void CDefRightChartValue::DeleteGrid()
{
    // Never left pointing at the grid about to be freed.
    if (m_grid != nullptr && g_currentValueGrid == m_grid)
        g_currentValueGrid = nullptr;
    CDefRightBase::DeleteGrid();
}

CZqGridTable* CDefRightChartValue::CreateGrid()
{
    // A repeated call makes no second grid; AdoptGrid takes the same pointer back without freeing
    // it.
    if (m_grid != nullptr)
        return m_grid;
    CGridFinance* grid = CreateFinanceGrid(this, kValuePaneGridId, "[个股-右小图值]");
    if (grid == nullptr)
        return nullptr;
    grid->SetColumnWidths(kLabelColumn, kValuePaneLabelChars, 0, FALSE);
    g_currentValueGrid = grid;
    return grid;
}

int CDefRightChartValue::ShowStock(const StockEntry* stock)
{
    // Runs first because it may create the grid that the next line reads from m_grid.
    CDefRightBase::ShowStock(stock);
    auto* grid = dynamic_cast<CGridFinance*>(m_grid);
    if (stock == nullptr || grid == nullptr)
        return 0;
    grid->ResetScrollBars();
    grid->RequestData(0);
    return 1;
}

uint8_t* CDefRightChartValue::MakePanelRequest(int panelId, uint8_t sequence, int* length,
                                               std::vector<uint8_t*>* packets, std::vector<int>* lengths)
{
    if (length != nullptr)
        *length = 0;
    if (panelId != kPanelValue || m_grid == nullptr)
        return nullptr;
    uint32_t requester = 0;
    return m_grid->MakeReportRequest(&requester, sequence, length, 0, nullptr, packets, lengths);
}

LRESULT CDefRightChartValue::OnGridMessage(WPARAM sender, LPARAM record)
{
    // The view sends the panel id with its own notice (in-process only, checked by the base).
    if (sender != static_cast<WPARAM>(kPanelValue) || record == 0)
        return CDefRightBase::OnGridMessage(sender, record);
    auto* notice = reinterpret_cast<PageNotice*>(record);
    if (notice->action != kPanelValue)
        return 0;
    // The area field holds a number here, not an address; its low 8 bits are the sequence, so
    // 0x105 gives 5.
    const auto sequence = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(notice->area));
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    auto* lists = static_cast<DispatchArgs*>(notice->packets);
    int length = 0;
    // Without a dispatch list in the notice both vectors are withheld and stay empty, so the loop
    // below does not run and the null lists pointer is not used.
    uint8_t* packet = MakePanelRequest(kPanelValue, sequence, &length, lists != nullptr ? &packets : nullptr,
                                       lists != nullptr ? &lengths : nullptr);
    for (size_t i = 0; i < packets.size(); ++i)
        lists->AddPacket(packets[i], lengths[i]);  // frees what it refuses
    if (notice->lengthOut != nullptr)
        *static_cast<int16_t*>(notice->lengthOut) = static_cast<int16_t>(packet != nullptr ? length : 0);
    // The packet leaves through the record and is not freed here.
    notice->answer = packet;
    return packet != nullptr ? 1 : 0;
}
