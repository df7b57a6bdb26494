// CViewInfo: the information page. A tab strip of the current stock's information items
// (with a "^" menu tab and, for two or more providers, the "配置^" provider button), the text
// view that shows plain texts, and a browser page made on first use for addresses and for
// HTML content, which is written to the html folder first. Item lists and contents come
// from the information server through the page frame's request road.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/InfoListAnswer.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CDlgZqInfoDataBrowse;
class CInfoTextCtrl;
class CPtrArray;
class CVelCoolTab;
class CZqHtmlManView;
struct CommNotify;
struct FavoriteList;
struct TabNotify;

// The owner word of answers that carry a local page's content rather than a list.
constexpr uint32_t kInfoLocalPageOwner = 0x0502;
// Page sub-types of the view.
constexpr uint32_t kInfoSubStock = 96;
constexpr uint32_t kInfoSubIndexList = 101;
constexpr uint32_t kInfoSubFundamental = 104;
constexpr uint32_t kInfoSubBrowser = 28490;
constexpr uint32_t kInfoSubUserFirst = 28513;
constexpr uint32_t kInfoSubUserBase = 28514;
constexpr uint32_t kInfoSubUserLast = 28690;
constexpr int32_t kInfoOpenType = 80;
// Tab keys of the strip's two special tabs.
constexpr int32_t kInfoMenuTabKey = 0x1000;
constexpr int32_t kInfoProviderTabKey = 0x4000;
constexpr UINT kInfoProviderSettings = 1024;
constexpr UINT kInfoBrowserId = 1001;
constexpr UINT kInfoPrintPreview = 57609;
constexpr int kInfoPictureExport = 2;

// Whether an address from a settings file or a server may be opened: http: or https:, or a
// file of the program's html or Setting folder.
bool IsOpenableInfoAddress(const CString& address);

class CViewInfo : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfo)
public:
    CViewInfo();
    ~CViewInfo() override;

    // --- content operations
    BOOL OpenUrl(LPCSTR lpszUrl, int option = 0);
    // Mode -1 lets the content decide; the content becomes the text written (header included).
    void ShowContent(CString& content, int mode, const CString& title);
    void ShowContent(const CString& content, int mode, const CString& title);
    void SetBrowserOption(int option);
    int GetBrowserOption() const { return m_nBrowserOption; }
    // Setting\temp.htm while the browser shows (isHtml 1), else the text view's text.
    void GetContentText(CString& out, int& isHtml) const;
    int ShowIndexList(int how);
    int OnItemListAnswer(int kind, const CommNotify* pNotify);
    void ClearItems(int keepTabs);
    const InfoItem* GetSelectedItem() const;
    CZqHtmlManView* GetBrowser();
    CZqHtmlManView* GetBrowserIfMade() const { return m_pBrowser; }
    void FillItemTabs(BOOL request);
    void RequestSelectedItem();
    void RefreshData();
    // The request of the page's current kind (null when nothing is to be asked); *length 0 first.
    uint8_t* BuildRequest(uint8_t sequence, int16_t* length);
    int SetStock(const StockEntry* pStock, int16_t refresh, const char* kind);
    void RecalcLayout();
    void SetInfoMode(int mode) { m_nInfoMode = mode; }
    // The address a configured page of the information tab bar opens; the browser page opens
    // it in place of its blank page.
    void SetPageAddress(const CString& address) { m_strPageAddress = address; }
    const CString& GetPageAddress() const { return m_strPageAddress; }
    int GetInfoMode() const { return m_nInfoMode; }
    // The provider menu of infopath.ini's sections; the caller owns it.
    HMENU BuildProviderMenu() const;
    // What the provider menu's command does.
    void RunProviderCommand(UINT command);
    // What a tab-strip notice does (the strip's item or index, the notice's code).
    int OnTabNotify(WPARAM item, const TabNotify* notice);

    CVelCoolTab* GetTabStrip() const { return m_pTabStrip; }
    CInfoTextCtrl* GetTextView() const { return m_pTextView; }
    const CString& GetPageCaption() const { return m_strCaption; }
    BOOL IsBrowserShown() const { return m_nBrowserShown != 0; }
    const std::vector<InfoItemCopy>& GetItems() const { return m_items; }
    const CString& GetPathKeyFormat() const { return m_strPathKeyFormat; }
    const CString& GetFallbackUrl() const { return m_strFallbackUrl; }
    // The owner word of this view's requests.
    uint32_t GetRequesterId() const { return m_nRequesterId; }
    // The local page file of ShowContent.
    CString GetContentFileName() const;

    // A list handed on by the browser's mode 1: shown in the page's own browser form (made
    // on first use over the client area). The extra value is the list's kind.
    void ShowInfoList(const CString& listName, const void* pPreselect, const void* pStockRecord, CPtrArray* pDayGroups,
                      CPtrArray* pGraded, const CString& title, const CString& text2, const CString& text3,
                      const CString& text4, const FavoriteList& favorites, int32_t extra);
    CDlgZqInfoDataBrowse* GetListBrowser() const { return m_pListBrowser; }

    // --- page hooks
    void OnInitialUpdate() override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int ShowStock(const StockEntry* pStock, int nFlags, int nReserved, const std::vector<StockKey>* pStockList) override;
    int ProcessAnswer(int nReserved, CommNotify* pNotify) override;
    void CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                         std::vector<int>& lengths) override;
    void SetOpenRequest(const ChartOpenRequest& request) override;
    int OpenChart(const ChartOpenRequest& request, int resolveStock, int notify, int c, int forceTrend) override;
    void Serialize(CArchive& ar) override;
    void GetTitleText(CString* out) const override;
    LRESULT OnCompileDragData(WPARAM code, LPARAM data) override;

    // --- printing: the text view's pages; its preview shows the text in print colours
    // until "VEL PRINT ONPRINT" (0, 0) says the preview window went.
    void StartPrintPreview();
    BOOL IsPreviewActive() const { return m_bPreview != 0; }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    LRESULT OnPrintMessage(WPARAM wParam, LPARAM lParam) override;
    // Export kind 2 is the page's picture (what its text view or browser shows); a failed
    // write says "导出文件失败!" and gives -1. Other kinds: the base.
    int ExportView(LPCSTR lpszFile, int nKind, CWnd* pParent) override;
    int SaveViewBitmap(LPCSTR lpszFile, CWnd* pWnd, int nKind) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreateChildWindows();
    void SendToText(WPARAM wParam, LPARAM lParam);
    void SendPacket(uint8_t* packet, int16_t length);
    bool IsListBoxMode() const;
    void ShowItemMenu();
    // Shows a page of the content in the browser; the page keeps its sub-type.
    void ShowContentPage(const CString& address);
    void ShowProviderMenu();
    uint32_t SubType() { return GetOpenRequest()->subType; }

    CVelCoolTab* m_pTabStrip = nullptr;     // owned
    CInfoTextCtrl* m_pTextView = nullptr;   // a child view: deletes itself with its window
    CString m_strCaption;
    uint8_t m_bPreview = 0;
    CZqHtmlManView* m_pBrowser = nullptr;   // a child view: deletes itself with its window
    int32_t m_nBrowserShown = 0;
    int32_t m_nLastTab = -1;
    std::vector<InfoItemCopy> m_items;
    CString m_strPathKeyFormat;
    int32_t m_nBrowserOption = 1;
    int32_t m_nInfoMode = 0;
    CString m_strFallbackUrl;
    CString m_strPageAddress;
    uint32_t m_nRequesterId;
    CDlgZqInfoDataBrowse* m_pListBrowser = nullptr;  // cleared by the form when it goes
    int32_t m_nListKind = 0;
};
