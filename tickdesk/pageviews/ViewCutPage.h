// CViewCutPage: the page view. So far its record in the page file and the queries the page
// document and the templates ask of it.
#pragma once
#include <utility>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"
#include "tickdesk/pageviews/ZqBaseView.h"

class CViewCutPage : public CZqBaseView {
    DECLARE_DYNCREATE(CViewCutPage)
public:
    CViewCutPage();

    // The base view's record; the content view's class name (archive string, empty for
    // none); from page-file version 6 a byte (1: a second pane-host record follows); the
    // unit number as 16 bits.
    void Serialize(CArchive& ar) override;

    int GetUnitNumber() const { return m_nUnitNumber; }
    void SetUnitNumber(int n) { m_nUnitNumber = n; }
    BOOL IsUnitNumber() const { return m_nUnitNumber >= 0; }
    // The content category of the page's pane host (categories 4 and 5 are saved pages).
    virtual BOOL HasContentCategory(int category) const;
    // Links the view again with the pages its frame lists (after the view was read).
    virtual void RelinkFramePages();

    // The stock the page last showed (its ShowStock records it); null before any.
    const StockKey* GetLastShownStock() const { return m_bHasShownStock ? &m_lastShownStock : nullptr; }
    void SetLastShownStock(const StockKey& key);
    // The stocks handed with it (a report's list), for stepping through them.
    void SetStepStocks(std::vector<StockKey> stocks) { m_stepStocks = std::move(stocks); }
    const std::vector<StockKey>& GetStepStocks() const { return m_stepStocks; }
    // The text of the page's title: its window text unless a page names itself otherwise.
    virtual CString GetPageTitle() const;
    // The page's data asked for again and repainted; a page with contents of its own asks
    // for them.
    void Refresh() override;

    CString m_strContentClass;

    DECLARE_MESSAGE_MAP()

private:
    int m_nUnitNumber;
    StockKey m_lastShownStock;
    bool m_bHasShownStock;
    std::vector<StockKey> m_stepStocks;
};
