// The information notifier: a small picture window at the main window's bottom right that
// shows an information notice (answer 0x0906) or a short system message, keeps the last
// notices in the ring file PrompList.dat and opens the information on a click of its text.
#pragma once
#include <windows.h>
#include <memory>
#include "platform/classlib/Font.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"
#include "shared/skin/VelBaseDialog.h"
#include "tickdesk/infoservice/InfoNoticeRecord.h"

constexpr UINT kInfoPromptDialog = 139;
constexpr UINT kInfoPromptBackBitmap = 154;
constexpr UINT kInfoPromptCloseBitmap = 158;
constexpr UINT kInfoPromptSmallBox = 1007;
constexpr UINT kInfoPromptCloseBox = 1008;
constexpr UINT kInfoPromptTextArea = 1011;
constexpr WPARAM kDragOpenAddress = 0x1009;

class CDlgAutoInfoPrompt : public CVelBaseDialog {
    DECLARE_DYNAMIC(CDlgAutoInfoPrompt)
public:
    CDlgAutoInfoPrompt(CWnd* pParent, CDlgAutoInfoPrompt** ppHolder);
    ~CDlgAutoInfoPrompt() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;

    // The anchor (null: the main frame) is kept as its window handle only.
    int ShowSystemMessage(const CString& text, const CString& link, CWnd* pAnchor);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    void PlaceWindow();
    int AppendToPromptList();

    // The folder of PrompList.dat for the quotes channel's user; empty when the name is no
    // plain folder name.
    static CString PromptListFolder();
    // Where the user's name comes from (the quotes channel's login unless replaced; null
    // puts it back).
    using UserNameSource = CString (*)();
    static void SetUserNameSource(UserNameSource source);
    // The caption and the body of a title as painted.
    static void SplitTitle(const CString& title, CString& caption, CString& body);
    // The InfoTree.ini item of a notice's file path: its plain name, or empty.
    static CString ItemNameOfPath(const char* path, size_t size) { return ::ItemNameOfPath(path, size); }

    const InfoNoticeRecord& Record() const { return m_record; }
    bool HasRecord() const { return m_bHasRecord != 0; }
    bool IsSystemMessage() const { return m_bSystemMessage != 0; }
    const CRect& TextArea() const { return m_rcText; }
    const CRect& CloseBox() const { return m_rcClose; }
    const CRect& SmallBox() const { return m_rcSmall; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnSmallBox();
    afx_msg void OnCloseBox();
    DECLARE_MESSAGE_MAP()

private:
    void OpenRecord();
    void OpenSystemLink();

    CDlgAutoInfoPrompt** m_ppHolder;
    InfoNoticeRecord m_record{};
    HBITMAP m_hBack = nullptr;
    HBITMAP m_hClose = nullptr;
    CRect m_rcClose, m_rcSmall, m_rcText;
    BOOL m_bSystemMessage = FALSE;
    BOOL m_bHasRecord = FALSE;
    CString m_shown;
    CString m_link;
    HWND m_hAnchor = nullptr;
    std::unique_ptr<CFont> m_font;
};

// With create set: the current notifier goes and a new one comes (the current one when it
// survives); else the current one or null.
CDlgAutoInfoPrompt* ShowAutoInfoPrompt(CWnd* pParent, BOOL bCreate);
