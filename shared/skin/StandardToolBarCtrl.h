// A tool bar built from a list of command ids and one bitmap strip: its buttons send their
// commands to the main window; tips and customisation texts come from the commands' strings.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/String.h"
#include "platform/classlib/ToolBarCtrl.h"
#include "platform/classlib/UIntArray.h"

class CStandardToolBarCtrl : public CToolBarCtrl {
public:
    static constexpr const char* kStateKey = "Software\\Microsoft\\VC40\\Samples\\CtrlDemo";
    static constexpr const char* kStateValue = "Standard Tool Bar";

    CStandardToolBarCtrl() = default;
    ~CStandardToolBarCtrl() override;

    virtual BOOL GetTipTextW(UINT id, NMTTDISPINFOW* request);
    virtual BOOL GetTipText(UINT id, NMTTDISPINFOA* request);
    virtual BOOL CreateAndLoad(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT bitmapId,
                               int bitmapWidth, int bitmapHeight, int buttonWidth, int buttonHeight);
    virtual BOOL LoadButtons(UINT bitmapId, int bitmapWidth, int bitmapHeight, int buttonWidth, int buttonHeight);
    virtual BOOL OnButtonAdded(UINT bitmapId, int index, TBBUTTON* separator);
    virtual int HitTest(int x, int y);
    virtual LRESULT SendCommand(WPARAM wParam, LPARAM lParam);
    virtual void ClearButtons();

    // The command's string resource before its first "\n", at most 79 bytes, no character split.
    static CString GetCommandPrompt(UINT id);

    CUIntArray& CommandIds() { return m_commandIds; }

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The tips of the control's own tool tip window.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

    CUIntArray m_commandIds;
    CBitmap m_bitmap;
    std::vector<TBBUTTON> m_buttons;

private:
    BOOL OnGetButtonInfo(NMTOOLBARA* info);
    BOOL OnGetButtonInfoW(NMTOOLBARW* info);
};
