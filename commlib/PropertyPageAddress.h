// CPropertyPageAddress: the server sites of one site kind on a page of the communication
// settings: add, modify and delete sites, choose the current one and the main login server.
// Every change is written at once.
#pragma once
#include <cstdint>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"
#include "shared/market/ConnectInfo.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/skin/VelPropertyPage.h"

class CDlgSiteInfo;
class CommSiteSettings;

class CPropertyPageAddress : public CVelPropertyPage {
public:
    static constexpr int kReadOnly = 0x20;

    // record and commIni: the settings record the page works on and its file.
    CPropertyPageAddress(UINT templateId, int flags, SiteCommonInfo& record, const char* commIni);
    ~CPropertyPageAddress() override;

    int GetSiteKind() const;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void SelectSiteByName(const char* displayName);
    // The settings object the page reads and writes through (the library's unless set).
    void SetSettings(CommSiteSettings& settings) { m_settings = &settings; }
    int FillSiteRow(const ConnectInfo& site, int row, bool insert);

    // The live address page of a kind while a settings sheet runs (main-login boxes).
    static void SetLivePage(int kind, CPropertyPageAddress* page);
    static void ClearLivePages();

    CListCtrl m_list;

protected:
    afx_msg void OnAutoSelectSite();
    afx_msg void OnMainLoginServer();
    afx_msg void OnSetDefault();
    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    afx_msg void UpdateButtons();
    afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    virtual int ConfirmDelete();

private:
    bool IsTrading() const;
    void MarkRow(int row);
    bool ReadSite(const CString& section, ConnectInfo& site);
    void FillFromDialog(const CDlgSiteInfo& dialog, ConnectInfo& site) const;
    CString CurrentSiteText() const;
    uint8_t* MainLoginField();

    CImageList m_markers;
    UINT m_templateId;
    int m_editable;
    SiteCommonInfo& m_record;
    CString m_commIni;
    CommSiteSettings* m_settings;
};
