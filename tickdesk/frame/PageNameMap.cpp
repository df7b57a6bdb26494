#include "tickdesk/frame/PageNameMap.h"
#include "platform/classlib/MapStringToPtr.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

CMapStringToPtr& NameMap()
{
    static CMapStringToPtr map(10);
    return map;
}

CZqChildFrame* Lookup(LPCSTR lpszPageName)
{
    void* pValue = nullptr;
    if (lpszPageName == nullptr || !NameMap().Lookup(lpszPageName, pValue))
        return nullptr;
    return static_cast<CZqChildFrame*>(pValue);
}

}  // namespace

CZqChildFrame* RegisterPageName(LPCSTR lpszPageName, CZqChildFrame* pFrame)
{
    if (pFrame == nullptr || lpszPageName == nullptr)
        return nullptr;
    if (pFrame->m_strPageName.CompareNoCase(lpszPageName) != 0) {
        // Only the frame's own entry goes: a name another frame holds stays with it.
        if (Lookup(pFrame->m_strPageName) == pFrame)
            NameMap().RemoveKey(pFrame->m_strPageName);
    }
    if (CZqChildFrame* pHolder = Lookup(lpszPageName))
        return pHolder;
    NameMap().SetAt(lpszPageName, pFrame);
    return pFrame;
}

int UnregisterPageName(LPCSTR lpszPageName)
{
    if (lpszPageName == nullptr || Lookup(lpszPageName) == nullptr)
        return 0;
    return NameMap().RemoveKey(lpszPageName) ? 1 : 0;
}

void UnregisterPageFrame(CZqChildFrame* pFrame)
{
    CMapStringToPtr& map = NameMap();
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString name;
        void* pValue = nullptr;
        map.GetNextAssoc(pos, name, pValue);
        if (pValue == pFrame)
            map.RemoveKey(name);
    }
}

int GetPageNameMapCount() { return static_cast<int>(NameMap().GetCount()); }

CZqChildFrame* FindPageFrameByName(LPCSTR lpszPageName)
{
    if (lpszPageName == nullptr || lpszPageName[0] == '\0')
        return nullptr;
    CZqChildFrame* pFrame = Lookup(lpszPageName);
    return pFrame != nullptr && pFrame->IsWindow() ? pFrame : nullptr;
}

int GetNamedPageCount() { return GetPageNameMapCount(); }

void ForEachNamedPage(void (*visit)(const char* name, CZqChildFrame* pFrame, void* context), void* context)
{
    CMapStringToPtr& map = NameMap();
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString name;
        void* pValue = nullptr;
        map.GetNextAssoc(pos, name, pValue);
        visit(name, static_cast<CZqChildFrame*>(pValue), context);
    }
}
