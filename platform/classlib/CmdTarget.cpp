/*
 * Searches message maps and runs the command handlers found there. A search starts at the map of
 * the object's own class and follows pfnGetBaseMap upwards, so an entry of a derived class wins
 * over one of its base. OnCmdMsg splits its code into message and notification code, finds the
 * entry, then either reports it or calls it.
 */
#include "platform/classlib/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// The null pfn marks the end of the entries; a table without such a row would be read past its
// end.
const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, nullptr, nullptr}};
const AFX_MSGMAP kRootMap = {nullptr, &kNoEntries[0]};

bool IsEnd(const AFX_MSGMAP_ENTRY* p) { return p->pfn == nullptr; }

}  // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() { return &kRootMap; }

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT message)
{
    if (message == 0)
        return nullptr;
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; !IsEnd(p); ++p) {
            if (p->pfnId != nullptr) {
                // Only registered ids match: a variable that holds 0 or a plain number does not.
                const UINT id = p->pfnId();
                if (id >= 0xC000 && id <= 0xFFFF && id == message)
                    return p;
            } else if (p->nMessage == message && message != WM_COMMAND && message != WM_NOTIFY) {
                return p;
            }
        }
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* pMap, UINT message, UINT nCode, UINT nID)
{
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; !IsEnd(p); ++p) {
            // The id range is inclusive at both ends, so a single command has nID equal to
            // nLastID.
            if (p->pfnId == nullptr && p->nMessage == message && p->nCode == nCode && nID >= p->nID &&
                nID <= p->nLastID)
                return p;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT message = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    if (HIWORD(code) == WM_NOTIFY) {
        message = WM_NOTIFY;
        // Widens the code with its sign: NM_CLICK (-2) arrives as low word 0xFFFE and becomes
        // 0xFFFFFFFE, the form compared with nCode in the map.
        code = static_cast<UINT>(static_cast<int>(static_cast<short>(LOWORD(code))));
    }
    // Notification codes of WM_NOTIFY are negative ints; WM_COMMAND codes are 16-bit.
    const AFX_MSGMAP_ENTRY* pEntry =
        AfxFindCommandEntry(GetMessageMap(), message, message == WM_NOTIFY ? code : LOWORD(code), nID);
    if (pEntry == nullptr)
        return FALSE;
    // A probe ends here, before the handler could run.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    AFX_MSGCALL call{};
    call.message = message;
    call.nID = nID;
    call.nCode = nCode;
    call.pExtra = pExtra;
    return CallEntry(pEntry, call);
}
