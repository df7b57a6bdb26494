#include "tickdesk/pageviews/ReportTabItem.h"
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/pageviews/ReportTabTable.h"

void CopyToNameField(char* field, size_t size, LPCSTR text)
{
    if (field == nullptr || size == 0)
        return;
    size_t n = 0;
    const size_t limit = size - 1;
    while (text != nullptr && text[n] != '\0' && n < limit) {
        const bool lead = ::IsDBCSLeadByte(static_cast<BYTE>(text[n])) && text[n + 1] != '\0';
        if (lead && n + 2 > limit)
            break;  // never half a character
        n += lead ? 2 : 1;
    }
    if (n > 0)
        std::memcpy(field, text, n);
    std::memset(field + n, 0, size - n);
}

ReportTabTable* AsReportTabTable(CWnd* pWnd) { return dynamic_cast<ReportTabTable*>(pWnd); }

void ReportTabItem::SetName(LPCSTR lpszName) { CopyToNameField(name, sizeof name, lpszName); }

void ReportTabItem::SetSource(LPCSTR lpszSource) { CopyToNameField(source, sizeof source, lpszSource); }

ReportTabItem* ReportTabItem::AddChild(LPCSTR lpszName)
{
    children.push_back(std::make_unique<ReportTabItem>());
    ReportTabItem* pChild = children.back().get();
    pChild->SetName(lpszName);
    pChild->owner = owner;
    return pChild;
}

CString ReportTabItem::GetBlockFileName() const
{
    char text[sizeof source + 1] = {};
    std::memcpy(text, source, sizeof source);
    return text;
}

int ReportTabItem::ShowSubItemMenu(CPoint point)
{
    CWnd* pOwnerWnd = owner != nullptr ? owner->GetTableWindow() : nullptr;
    if (children.empty() || pOwnerWnd == nullptr)
        return 0;
    CVelMenu menu;
    menu.CreatePopupMenu();
    for (size_t i = 0; i < children.size(); ++i) {
        CString text;
        text.Format("%s", children[i]->name);
        menu.AppendMenu(MF_STRING, i + 1, text);
    }
    const int chosen = TrackVelMenuPopup(pOwnerWnd, menu, point.x, point.y,
                                         TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | kVelTrackReturnOnly);
    if (chosen <= 0 || chosen > static_cast<int>(children.size()))
        return 0;
    ReportTabItem& sub = *children[chosen - 1];
    const uint32_t kind = sub.request.subType & kKindMask;
    if (kind == kKindBlock || kind == kKindUserBlock)
        CopyToNameField(sub.request.name, sizeof sub.request.name, sub.name);
    return owner->OpenTabRequest(sub.request, this, 0);
}

void ReportTabItem::LoadBlockSubItems()
{
    CStringArray sections;
    CPublicData::ReadIniSectionNames(nullptr, sections, GetFolderPath(kFolderBlock) + "block.def", "");
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        ReportTabItem* pChild = AddChild(sections[i]);
        pChild->request.openType = kReportPageTag;
        pChild->request.subType = kKindBlock;
    }
}

void ReportTabItem::RefreshOwner()
{
    if (owner != nullptr)
        owner->RefreshTable();
}
