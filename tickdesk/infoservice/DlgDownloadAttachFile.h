// The attachment download dialog: a name line, a progress bar and buttons. It fetches one
// thing and then opens it (or shows it) and closes itself: a report web page's link over HTTP
// in a worker (template 30873, HTTP mode), an information item's attachment over a
// connection of its own (template 10289), or a column's title list (template 30873).
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommDataSink.h"
#include "shared/market/LoginRecord.h"
#include "shared/skin/ColorStatic.h"
#include "shared/skin/GradientProgressBar.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/infoservice/InfoHttpTransfer.h"

constexpr UINT kDownloadItemDialog = 10289;
constexpr UINT kDownloadLinkDialog = 30873;
constexpr UINT kDownloadOpenButton = 10431;
constexpr UINT kDownloadAutoOpen = 10432;
constexpr UINT kDownloadNameLine = 10433;
constexpr UINT kDownloadDetectLine = 10434;
constexpr UINT kDownloadIcon = 10444;
constexpr UINT kDownloadNameLabel = 10447;
constexpr UINT kDownloadProgress = 10247;

// What the worker is handed; it frees it.
struct AttachmentTask {
    HANDLE stop;
    CString fileUrl;
    CString localFile;
    int showErrors;
    HWND dialog;
    int keepText;
};

class CDlgDownloadAttachFile : public CVelBaseDialog, public CommDataSink {
    DECLARE_DYNAMIC(CDlgDownloadAttachFile)
public:
    CDlgDownloadAttachFile(CWnd* pParent, CDlgDownloadAttachFile** ppOwnerSlot, UINT nTemplate);
    ~CDlgDownloadAttachFile() override;

    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    void OnOK() override { OnDownload(); }
    void OnCancel() override { OnExit(); }

    // Set by the caller before Create.
    CString m_strCaption;
    CString m_strLabel;
    CString m_strFileName;
    int m_bHttpMode = 0;
    int m_bAutoSend = 1;
    void SetRequest(std::vector<uint8_t> request) { m_request = std::move(request); }

    void OnDownload();
    void OnExit();
    void OnOpenData();
    // Whether the link may be fetched: an http or https address on the report server's host.
    static bool IsReportServerAddress(const CString& fileUrl);
    // The worker routine: 1 when the whole body was saved.
    static DWORD WINAPI AttachmentWorker(LPVOID task);

    // Read by the tests.
    const CString& GetLocalFile() const { return m_strLocalFile; }
    bool IsWorkerRunning() const;
    const std::vector<uint8_t>& GetKeptAttachment() const { return m_received; }
    uint32_t GetRequesterId() const { return m_requesterId; }
    CString GetProgressText() const { return m_progressText; }
    int GetProgressPos() const { return m_progressPos; }
    int GetProgressTotal() const { return m_progressTotal; }
    void RequestStop() { ::SetEvent(m_hStop); }
    int OnQuoteNotify(WPARAM wParam, CommNotify* notify) override;
    int OnInfoNotify(WPARAM wParam, CommNotify* notify) override { return OnQuoteNotify(wParam, notify); }
    void HandleAnswer(CommNotify* notify);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStartDownload(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnOpenButton() { OnOpenData(); }
    DECLARE_MESSAGE_MAP()

private:
    void StartTimeout();
    void StopTimeout();
    void SetProgressText(const CString& text);
    void SetProgressRange(int total);
    void SetProgressPos(int position);
    void OnProgress(const HttpProgressRecord* progress);
    void OpenBytes(const uint8_t* bytes, size_t length);
    void HandleTitleList(CommNotify* notify, const uint8_t* packet, int length);
    uint16_t Channel() const { return m_nChannel; }

    UINT m_nTemplate;
    CDlgDownloadAttachFile** m_ppOwnerSlot;
    UINT_PTR m_nTimer = static_cast<UINT_PTR>(-1);
    CommDataManager m_comm;
    LoginRecord m_login{};
    std::vector<uint8_t> m_request;
    std::vector<uint8_t> m_received;
    CColorStatic m_nameLine;
    CColorStatic m_detectLine;
    HANDLE m_hWorker = NULL;
    HANDLE m_hStop;
    CString m_strLocalFile;
    CString m_strPlaceholder;  // the empty file Windows made for the name
    uint16_t m_nChannel = 1;
    uint32_t m_requesterId = 0;
    int m_progressTotal = 0;
    int m_progressPos = 0;
    CGradientProgressBar m_progress;
    bool m_bProgressStarted = false;
    CString m_progressText;
    std::vector<char*> m_pendingBlocks;  // addresses posted to itself, freed with the dialog
};

// The single dialogs of the information side's callers.
CDlgDownloadAttachFile*& LinkDownloadDialogSlot();
CDlgDownloadAttachFile*& ItemDownloadDialogSlot();
// A clicked report link: the single dialog made anew on the desktop in HTTP mode (30873) and
// sent the address; false when the link is not taken.
bool OpenLinkDownload(const CString& address);
// An information item's attachment (10289) with its prepared request.
bool OpenItemDownload(const CString& caption, const CString& label, const CString& fileName,
                      std::vector<uint8_t> request);
// A column's title list (30873 over a connection of its own): the single dialog of the
// template made anew on the desktop with its prepared 0x0502 request; the answer's items go to
// the information-tree page. False when nothing could be shown.
bool OpenTitleListDownload(const CString& column, std::vector<uint8_t> request);
