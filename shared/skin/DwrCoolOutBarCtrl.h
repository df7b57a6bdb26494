// A vertical bar of stacked folder headers; the selected folder's child window fills the
// space between them. Folder changes slide; the owner is told of every change.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "platform/classlib/DC.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CImageList;

constexpr UINT kFolderBarOpen = 65296;
constexpr UINT kFolderBarLayout = 65297;
constexpr UINT kFolderBarLastCommand = 65306;
constexpr UINT kFolderBarStackedButton = 28619;
constexpr UINT kFolderBarMaximisedButton = 28618;
// Sent to the owner after every selection: wParam kFolderBarNotice, lParam the folder.
constexpr UINT kFolderBarNotify = WM_USER + 1;
constexpr WPARAM kFolderBarNotice = 5;

class CDwrCoolOutBarCtrl : public CWnd {
    DECLARE_DYNCREATE(CDwrCoolOutBarCtrl)
public:
    static constexpr DWORD kAnimate = 0x80;
    static constexpr DWORD kSmallIcons = 0x1;
    // Hit codes: header and header button carry the folder in the index.
    static constexpr int kHitHeader = 1;
    static constexpr int kHitHeaderButton = 2;

    CDwrCoolOutBarCtrl();
    ~CDwrCoolOutBarCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlags = 0x1FC);
    int AddFolder(const char* name, DWORD data);
    int AddFolderBar(const char* name, CWnd* child, DWORD data, CWnd* newParent);
    int GetFolderCount() const { return static_cast<int>(m_folders.size()); }
    CWnd* GetFolderChild(int index = -1) const;
    DWORD GetFolderData(int index = -1) const;
    CImageList* SetImageList(CImageList* list, int which);
    void SetSmallIconView(BOOL on);
    BOOL GetFolderRect(int index, CRect* rect) const;
    void GetInsideRect(CRect* rect) const;
    // The hit code under a client point (-1 for none), the folder in index.
    int HitTest(CPoint point, int* index) const;
    int GetSelFolder() const { return m_selFolder; }
    BOOL IsStacked() const { return m_bStacked; }
    void SetSelFolder(int index);
    void ToggleStacked(int index);
    void SetOwnerWindow(CWnd* owner) { m_pOwner = owner; }
    void SetHeaderHeight(int height) { m_headerHeight = height; }
    void SetStepDelay(int ms) { m_stepDelay = ms; }
    DWORD GetFlags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }
    void SetBackColor(COLORREF colour) { m_backColour = colour; }
    // Frames drawn by the last folder change (0 when it switched at once).
    int GetAnimationFrames() const { return m_animationFrames; }

    virtual void DrawFolderContents(CDC* pDC, int index, CRect rect);
    virtual void DrawFolder(CDC* pDC, int index, CRect rect, BOOL pressed);

protected:
    struct Folder {
        CString name;
        DWORD data = 0;
        CImageList* largeImages = nullptr;
        CImageList* smallImages = nullptr;
        CWnd* child = nullptr;
    };

    // Shows the context menu at the screen point; the chosen command or 0.
    virtual UINT RunContextMenu(HMENU menu, CPoint screen);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMenuCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* Notified() const;
    void PlaceSelectedChild();
    void HighlightFolder(int index);
    void DrawHeaderAt(int index, BOOL pressed);
    void PressedHeaderLoop(int index);
    void AnimateChange(int from, int to);
    void CaptureContent(HDC dc, int index, int top, int width, int height);

    COLORREF m_backColour;
    COLORREF m_lineColour;
    COLORREF m_face, m_light, m_highlight, m_shadow, m_darkShadow;
    BOOL m_bStacked;
    int m_headerHeight;
    int m_stepDelay;
    DWORD m_flags;
    std::vector<std::unique_ptr<Folder>> m_folders;
    int m_highlighted;
    int m_selFolder;
    CImageList* m_pLargeImages;
    CImageList* m_pSmallImages;
    CWnd* m_pOwner;
    int m_menuHit;
    int m_menuIndex;
    int m_animationFrames;
};
