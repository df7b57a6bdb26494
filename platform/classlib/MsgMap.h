// Message maps: static tables of entries, one per class, each chained to its base class's
// table. A window message, command or notification is looked up from the object's own class
// towards its bases; the first entry that matches handles it.
//
// Every entry carries a small thunk that casts the target to the class whose map holds the
// entry and calls the named member there. A handler declared virtual in that class is
// therefore reached through its virtual slot: a subclass overrides it by overriding the
// function, without an entry of its own.
//
//   class CMyWnd : public CWnd { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_TIMER()
//       ON_MESSAGE(WM_APP + 1, OnMyMessage)
//       ON_REGISTERED_MESSAGE(g_uMyRegisteredMessage, OnMyRegistered)
//       ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommNotify)
//       ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
//   END_MESSAGE_MAP()
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "platform/classlib/Point.h"
#include "platform/classlib/RegisteredMessage.h"

class CCmdTarget;
class CWnd;

// Marks message handlers in class declarations; it expands to nothing.
#ifndef afx_msg
#define afx_msg
#endif

// Command codes of OnCmdMsg: CN_COMMAND for menu, accelerator and button commands;
// control notifications pass their own code; notifications of WM_NOTIFY are passed as
// MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY as extra data.
#define CN_COMMAND 0

struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Where the handler that OnCmdMsg found is, when the caller only asks (not used to call).
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// One dispatch in progress: what the thunk reads and where it puts its result.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT lResult;  // the window procedure's result
    UINT nID;         // command or control id (commands and notifications)
    int nCode;        // notification code (commands and notifications)
    void* pExtra;     // AFX_NOTIFY* for WM_NOTIFY
};

// Calls the handler; FALSE when the handler declined (ON_COMMAND_EX, ON_NOTIFY_EX).
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call);
// The id of a registered message, read when a message is dispatched.
typedef UINT (*AFX_PMSGID)();

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;       // window message; WM_COMMAND / WM_NOTIFY for commands; 0 for registered
    UINT nCode;          // command or notification code
    UINT nID;            // first control id
    UINT nLastID;        // last control id (ranges), else nID
    AFX_PMSGID pfnId;    // registered messages: the message id, else null
    AFX_PMSGTHUNK pfn;   // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The entry of a window message or registered message that matches, searched from the
// given map towards the bases; null when none does.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT message);
// The command or notification entry for (message, code, id), searched the same way.
const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* pMap, UINT message, UINT nCode, UINT nID);

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, nullptr, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

// The target as the class whose map holds the entry.
#define ZQ_MSG_THIS (static_cast<ThisClass*>(pTarget))
#define ZQ_MSG_THUNK(body) \
    [](CCmdTarget* pTarget, AFX_MSGCALL& call) -> BOOL { (void)call; body; return TRUE; }
#define ZQ_WM_ENTRY(msg, body) {msg, 0, 0, 0, nullptr, ZQ_MSG_THUNK(body)},

// Messages of any number: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    ZQ_WM_ENTRY(message, call.lResult = ZQ_MSG_THIS->memberFxn(call.wParam, call.lParam))
// A registered message kept in a UINT variable (read at dispatch time, so the variable may be
// filled by a static initialiser in any order): LRESULT memberFxn(WPARAM, LPARAM).
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {0, 0, 0, 0, []() -> UINT { return (nMessageVariable); }, \
     ZQ_MSG_THUNK(call.lResult = ZQ_MSG_THIS->memberFxn(call.wParam, call.lParam))},
// A registered message by its name, registered the first time a message is looked up.
#define ON_REGISTERED_MESSAGE_NAME(lpszName, memberFxn) \
    {0, 0, 0, 0, []() -> UINT { static const UINT id = AfxRegisterWindowMessage(lpszName); return id; }, \
     ZQ_MSG_THUNK(call.lResult = ZQ_MSG_THIS->memberFxn(call.wParam, call.lParam))},
// Thread messages (posted to a thread, no window): void memberFxn(WPARAM, LPARAM).
#define ON_THREAD_MESSAGE(message, memberFxn) \
    ZQ_WM_ENTRY(message, ZQ_MSG_THIS->memberFxn(call.wParam, call.lParam))
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn) \
    {0, 0, 0, 0, []() -> UINT { return (nMessageVariable); }, \
     ZQ_MSG_THUNK(ZQ_MSG_THIS->memberFxn(call.wParam, call.lParam))},

// Commands and control notifications.
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), nullptr, ZQ_MSG_THUNK(ZQ_MSG_THIS->memberFxn())},
// BOOL memberFxn(UINT nID); FALSE lets the command go on to the next target.
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), nullptr, \
     [](CCmdTarget* pTarget, AFX_MSGCALL& call) -> BOOL { return ZQ_MSG_THIS->memberFxn(call.nID); }},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), nullptr, ZQ_MSG_THUNK(ZQ_MSG_THIS->memberFxn(call.nID))},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), nullptr, ZQ_MSG_THUNK(ZQ_MSG_THIS->memberFxn())},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), nullptr, \
     ZQ_MSG_THUNK(ZQ_MSG_THIS->memberFxn(call.nID))},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// void memberFxn(NMHDR* pNotifyStruct, LRESULT* pResult)
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), nullptr, \
     ZQ_MSG_THUNK(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra); ZQ_MSG_THIS->memberFxn(n->pNMHDR, n->pResult))},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), nullptr, \
     ZQ_MSG_THUNK(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra); \
                  ZQ_MSG_THIS->memberFxn(call.nID, n->pNMHDR, n->pResult))},

// Window messages, each with the handler's usual name and arguments.
#define ON_WM_CREATE() \
    ZQ_WM_ENTRY(WM_CREATE, call.lResult = ZQ_MSG_THIS->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)))
#define ON_WM_DESTROY() ZQ_WM_ENTRY(WM_DESTROY, ZQ_MSG_THIS->OnDestroy())
#define ON_WM_NCDESTROY() ZQ_WM_ENTRY(WM_NCDESTROY, ZQ_MSG_THIS->OnNcDestroy())
#define ON_WM_CLOSE() ZQ_WM_ENTRY(WM_CLOSE, ZQ_MSG_THIS->OnClose())
#define ON_WM_PAINT() ZQ_WM_ENTRY(WM_PAINT, ZQ_MSG_THIS->OnPaint())
#define ON_WM_SIZE() \
    ZQ_WM_ENTRY(WM_SIZE, ZQ_MSG_THIS->OnSize((UINT)call.wParam, (short)LOWORD(call.lParam), (short)HIWORD(call.lParam)))
#define ON_WM_MOVE() \
    ZQ_WM_ENTRY(WM_MOVE, ZQ_MSG_THIS->OnMove((short)LOWORD(call.lParam), (short)HIWORD(call.lParam)))
#define ON_WM_TIMER() ZQ_WM_ENTRY(WM_TIMER, ZQ_MSG_THIS->OnTimer((UINT_PTR)call.wParam))
#define ON_WM_SHOWWINDOW() \
    ZQ_WM_ENTRY(WM_SHOWWINDOW, ZQ_MSG_THIS->OnShowWindow((BOOL)call.wParam, (UINT)call.lParam))
#define ON_WM_SETFOCUS() \
    ZQ_WM_ENTRY(WM_SETFOCUS, ZQ_MSG_THIS->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
#define ON_WM_KILLFOCUS() \
    ZQ_WM_ENTRY(WM_KILLFOCUS, ZQ_MSG_THIS->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
#define ON_WM_ACTIVATE() \
    ZQ_WM_ENTRY(WM_ACTIVATE, ZQ_MSG_THIS->OnActivate(LOWORD(call.wParam), \
        CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), (BOOL)HIWORD(call.wParam)))
#define ZQ_WM_MOUSE(msg, fn) ZQ_WM_ENTRY(msg, ZQ_MSG_THIS->fn((UINT)call.wParam, CPoint(call.lParam)))
#define ON_WM_MOUSEMOVE() ZQ_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() ZQ_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() ZQ_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() ZQ_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() ZQ_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() ZQ_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() ZQ_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ZQ_WM_KEY(msg, fn) \
    ZQ_WM_ENTRY(msg, ZQ_MSG_THIS->fn((UINT)call.wParam, LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_KEYDOWN() ZQ_WM_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() ZQ_WM_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() ZQ_WM_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() ZQ_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_MOUSEWHEEL() \
    ZQ_WM_ENTRY(WM_MOUSEWHEEL, call.lResult = ZQ_MSG_THIS->OnMouseWheel(LOWORD(call.wParam), \
        (short)HIWORD(call.wParam), CPoint(call.lParam)))
#define ON_WM_CONTEXTMENU() \
    ZQ_WM_ENTRY(WM_CONTEXTMENU, ZQ_MSG_THIS->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), \
        CPoint(call.lParam)))
#define ON_WM_GETMINMAXINFO() \
    ZQ_WM_ENTRY(WM_GETMINMAXINFO, ZQ_MSG_THIS->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(call.lParam)))
#define ON_WM_SYSCOMMAND() ZQ_WM_ENTRY(WM_SYSCOMMAND, ZQ_MSG_THIS->OnSysCommand((UINT)call.wParam, call.lParam))
#define ON_WM_COPYDATA() \
    ZQ_WM_ENTRY(WM_COPYDATA, call.lResult = ZQ_MSG_THIS->OnCopyData( \
        CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), reinterpret_cast<COPYDATASTRUCT*>(call.lParam)))
#define ON_WM_SETCURSOR() \
    ZQ_WM_ENTRY(WM_SETCURSOR, call.lResult = ZQ_MSG_THIS->OnSetCursor( \
        CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_NCHITTEST() ZQ_WM_ENTRY(WM_NCHITTEST, call.lResult = ZQ_MSG_THIS->OnNcHitTest(CPoint(call.lParam)))
#define ON_WM_DRAWITEM() \
    ZQ_WM_ENTRY(WM_DRAWITEM, ZQ_MSG_THIS->OnDrawItem((int)call.wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)))
#define ON_WM_MEASUREITEM() \
    ZQ_WM_ENTRY(WM_MEASUREITEM, \
        ZQ_MSG_THIS->OnMeasureItem((int)call.wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam)))
#define ON_WM_ENABLE() ZQ_WM_ENTRY(WM_ENABLE, ZQ_MSG_THIS->OnEnable((BOOL)call.wParam))
#define ON_WM_QUERYENDSESSION() ZQ_WM_ENTRY(WM_QUERYENDSESSION, call.lResult = ZQ_MSG_THIS->OnQueryEndSession())
#define ON_WM_ENDSESSION() ZQ_WM_ENTRY(WM_ENDSESSION, ZQ_MSG_THIS->OnEndSession((BOOL)call.wParam))

// --- Drawing, non-client and dialog messages. Handlers taking a CDC* need DC.h where the
// map is written; the DC wraps the message's handle for the call and is not deleted.
#define ZQ_MSG_WITH_DC(hdc, stmt) \
    { CDC dcMsg; dcMsg.Attach(reinterpret_cast<HDC>(hdc)); CDC* pDC = &dcMsg; stmt; dcMsg.Detach(); }
#define ON_WM_ERASEBKGND() \
    ZQ_WM_ENTRY(WM_ERASEBKGND, ZQ_MSG_WITH_DC(call.wParam, call.lResult = ZQ_MSG_THIS->OnEraseBkgnd(pDC)))
// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), nCtlColor CTLCOLOR_MSGBOX..CTLCOLOR_STATIC.
#define ZQ_WM_CTLCOLOR(msg) \
    ZQ_WM_ENTRY(msg, ZQ_MSG_WITH_DC(call.wParam, call.lResult = reinterpret_cast<LRESULT>(ZQ_MSG_THIS->OnCtlColor( \
        pDC, CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), (UINT)(msg - WM_CTLCOLORMSGBOX)))))
#define ON_WM_CTLCOLOR() \
    ZQ_WM_CTLCOLOR(WM_CTLCOLORMSGBOX) ZQ_WM_CTLCOLOR(WM_CTLCOLOREDIT) ZQ_WM_CTLCOLOR(WM_CTLCOLORLISTBOX) \
    ZQ_WM_CTLCOLOR(WM_CTLCOLORBTN) ZQ_WM_CTLCOLOR(WM_CTLCOLORDLG) ZQ_WM_CTLCOLOR(WM_CTLCOLORSCROLLBAR) \
    ZQ_WM_CTLCOLOR(WM_CTLCOLORSTATIC)
#define ON_WM_NCPAINT() ZQ_WM_ENTRY(WM_NCPAINT, ZQ_MSG_THIS->OnNcPaint())
#define ON_WM_NCACTIVATE() ZQ_WM_ENTRY(WM_NCACTIVATE, call.lResult = ZQ_MSG_THIS->OnNcActivate((BOOL)call.wParam))
#define ON_WM_NCCALCSIZE() \
    ZQ_WM_ENTRY(WM_NCCALCSIZE, ZQ_MSG_THIS->OnNcCalcSize((BOOL)call.wParam, \
        reinterpret_cast<NCCALCSIZE_PARAMS*>(call.lParam)))
#define ON_WM_NCLBUTTONDOWN() \
    ZQ_WM_ENTRY(WM_NCLBUTTONDOWN, ZQ_MSG_THIS->OnNcLButtonDown((UINT)call.wParam, CPoint(call.lParam)))
#define ON_WM_NCMOUSEMOVE() \
    ZQ_WM_ENTRY(WM_NCMOUSEMOVE, ZQ_MSG_THIS->OnNcMouseMove((UINT)call.wParam, CPoint(call.lParam)))
#define ON_WM_HELPINFO() \
    ZQ_WM_ENTRY(WM_HELP, call.lResult = ZQ_MSG_THIS->OnHelpInfo(reinterpret_cast<HELPINFO*>(call.lParam)))
#define ON_WM_MOUSELEAVE() ZQ_WM_ENTRY(WM_MOUSELEAVE, ZQ_MSG_THIS->OnMouseLeave())
// void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar): the bar's window, or null for the window's own.
#define ON_WM_HSCROLL() \
    ZQ_WM_ENTRY(WM_HSCROLL, ZQ_MSG_THIS->OnHScroll(LOWORD(call.wParam), HIWORD(call.wParam), \
        CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))))
#define ON_WM_VSCROLL() \
    ZQ_WM_ENTRY(WM_VSCROLL, ZQ_MSG_THIS->OnVScroll(LOWORD(call.wParam), HIWORD(call.wParam), \
        CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))))
// --- end drawing, non-client and dialog messages
