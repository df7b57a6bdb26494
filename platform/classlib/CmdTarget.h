// CCmdTarget: the base of every class that has a message map (windows, threads, the
// application). It routes commands through its map with OnCmdMsg.
#pragma once
#include <windows.h>
#include "platform/classlib/Object.h"
#include "platform/classlib/MsgMap.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks for a command (nCode CN_COMMAND or a control notification code) or a WM_NOTIFY
    // notification (nCode MAKELONG(code, WM_NOTIFY), pExtra an AFX_NOTIFY) in the map and calls
    // it. With pHandlerInfo given, only tells whether a handler exists (and fills it).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Calls one map entry for this object; FALSE when the handler declined. Exceptions of
    // the handler are left to the caller.
    BOOL CallEntry(const AFX_MSGMAP_ENTRY* pEntry, AFX_MSGCALL& call) { return pEntry->pfn(this, call); }

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
