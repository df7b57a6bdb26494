// TitleButtonStrip: a row of title buttons read from a section of TopTitleButton.cfg,
// painted in one of four orders into an area; the "Right" strip is the user's own and is
// saved after every change.
#pragma once
#include <memory>
#include <vector>
#include "tickdesk/shell/TitleButton.h"

class TitleButtonStrip {
public:
    TitleButtonStrip() = default;
    TitleButtonStrip(const TitleButtonStrip&) = delete;
    TitleButtonStrip& operator=(const TitleButtonStrip&) = delete;

    // The section of fileName in the settings folder; the number of buttons.
    int Load(const char* section, const char* fileName, const TitleStripStyle* style, int orderCode);
    void SetArea(int left, int top, int right, int bottom, int orientation);
    int PaintRightToLeft(HDC hdc, int leftLimit, int top, int right, const TitleStripStyle* style, int selected);
    int PaintLeftToRight(HDC hdc, int left, int top, int rightLimit, const TitleStripStyle* style, int selected);
    int PaintTopToBottom(HDC hdc, int left, int top, int right, int bottomLimit, const TitleStripStyle* style,
                         int selected);
    int PaintBottomToTop(HDC hdc, int left, int topLimit, int right, int bottom, const TitleStripStyle* style,
                         int selected);
    TitleButton* HitTest(CPoint point);
    int OnMouseHover(CPoint point, CWnd* pOwner);
    void ClearHover();
    TitleButton* FindByName(const TitleButton& button, int* pIndex);
    // A copy before the last button unless the name is there; then saved.
    void AddButton(const TitleButton& button);
    // Asks first; TRUE when removed (and saved).
    BOOL DeleteButton(const TitleButton& button);
    // Rewrites section "Right" of the file; FALSE, with the file unchanged, when it fails.
    BOOL SaveRight();

    // Appends (the drop-down button replaces an earlier one and stays last).
    void Append(TitleButton* pButton);
    void GrowCell(int width, int height);
    // Cell sizes and gap from the captions in text mode.
    void MeasureCaptions(const TitleStripStyle* style);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    TitleButton* GetAt(int i) const { return m_buttons[i].get(); }
    int GetPitch() const { return m_nMaxWidth + m_nGap; }

    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
    int m_nGap = 5;
    int m_nOffset = 0;
    int m_nSelected = -1;
    int m_nFirstVisible = 0;
    int m_nVisibleCount = 0;
    int m_nButtonCount = 0;  // kept for the move buttons
    CRect m_area;
    int m_nOrderCode = 0;
    CString m_strFileName = "TopTitleButton.cfg";

private:
    int CellWidth(const TitleButton& b) const;
    std::vector<std::unique_ptr<TitleButton>> m_buttons;
};

// Seams of what a click reaches outside the strip; tests put recorders in place.
class TitleButtonActions {
public:
    virtual ~TitleButtonActions() = default;
    virtual int TrackMarketMenu(CWnd* pOwner, CPoint point, int key);
    virtual void CommandToMainFrame(UINT id);
    virtual void CommandToActivePage(UINT id);
    virtual void ExecuteInfoItem(const CString& name, const CString& address);
    // The page opened (activated when asked); FALSE when there is none.
    virtual BOOL OpenPage(const char* name, BOOL bActivate);
    // Closes an open page; FALSE when it is not open.
    virtual BOOL ClosePage(const char* name);
    virtual BOOL LoadGroup(const char* name);
    virtual int ShowInfoTreeItem(int item);
    virtual BOOL AskDelete();
    virtual void OpenPageType(int type);
    virtual CString InfoSiteBase();
    // The drop-down menu of the captions with "新建..." (40502) and "保存" (40504): the
    // chosen command (1.. for the captions), 0 when nothing is chosen.
    virtual int TrackDropDownMenu(const std::vector<CString>& captions, CPoint point);
    // Asks for a new page's name and saves the current page; FALSE when cancelled.
    virtual BOOL SaveNewPage(CString* pName);
    // The six-character code of the active page's security to its pane host.
    virtual void HandCodeToActiveView();
};
TitleButtonActions* GetTitleButtonActions();
// Null puts the real ones back; the earlier ones are returned.
TitleButtonActions* SetTitleButtonActions(TitleButtonActions* pActions);
// The information tree bar shows the item; 0 when the bar had to be made, else 1.
int ShowInfoTreeItem(int item);
