// CViewSzbSmall: a small page that asks the server for a stock's daily bars and mirrors them
// into "LMEDATA\%d-%s.dat" of the program folder, telling a host window after each write.
#pragma once
#include <cstdint>
#include "tickdesk/pageviews/DayBarFile.h"
#include "tickdesk/pageviews/ViewCutPage.h"

constexpr size_t kDayBarNameBufferSize = 25;

class CViewSzbSmall : public CViewCutPage {
    DECLARE_DYNCREATE(CViewSzbSmall)
public:
    CViewSzbSmall();
    ~CViewSzbSmall() override;

    // The host's fields: the window told of each write (a window of this process), the
    // buffer of kDayBarNameBufferSize bytes that receives the file name, the message's
    // wParam and the first day wanted (0: as many bars as the server gives).
    void SetHost(HWND notifyWindow, char* nameBuffer, int32_t notifyParam, int32_t startDate);
    uint32_t GetRequesterId() const { return m_requesterId; }
    // The folder the files go to (the program folder's "LMEDATA\" unless set).
    void SetDataFolder(const CString& folder) { m_folder = folder; }
    CString GetFilePath(const StockKey& key) const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pStockList) override;
    void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                         std::vector<int>& lengths) override;
    // The records written, 0 for an answer not taken or a failed write.
    int ProcessAnswer(int nReserved, CommNotify* pNotify) override;
    // Inside the main frame the request's stock is shown; no pane is opened.
    int OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int c, int forceTrend) override;
    void InvalidateObject(CZqBase* pObject) override;
    void PaintBackground(CDC* pDC, LPCRECT lpRect) override;

private:
    HWND m_notifyWindow = NULL;
    char* m_nameBuffer = nullptr;
    int32_t m_notifyParam = 0;
    int32_t m_startDate = 0;
    uint32_t m_requesterId = 0;
    CString m_folder;
};
