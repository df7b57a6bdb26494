// The strip's push buttons (commands 1201 to 1208) and the report-tab commands 27870 to 27882.
#include "platform/classlib/Menu.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/TradingEntryLabel.h"
#include "tickdesk/pageviews/ReportCommandDialogs.h"
#include "tickdesk/pageviews/ReportTabFiles.h"
#include "tickdesk/pageviews/ReportTabTable.h"
#include "tickdesk/pageviews/TabButton.h"
#include "tickdesk/pageviews/TabStripServices.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/tools/ORNBlockWIZDlg.h"

namespace {

constexpr UINT kListFlags = 0xE86;
constexpr UINT kPageMenuResource = 10192;
constexpr UINT kSettingsMenuResource = 10281;
constexpr UINT kCmdIndicatorTree = 28508;
constexpr UINT kCmdNewPage = 40502;
constexpr UINT kCmdOpenPage = 40506;
constexpr UINT kFirstCategoryCommand = 27870;
constexpr UINT kLastCategoryCommand = 27880;
constexpr UINT kCmdTabSettings = 27881;
constexpr UINT kCmdBlockWizard = 27882;
constexpr int kMaxCategories = 11;
constexpr char kOrderSection[] = "外部委托设置";

CPoint ButtonCorner(const CVelCoolTab* pStrip, UINT id, bool bottom)
{
    TabButton* pButton = pStrip->GetButton(id);
    RECT rc = {0, 0, 0, 0};
    if (pButton != nullptr && pButton->GetSafeHwnd() != NULL)
        ::GetWindowRect(pButton->GetSafeHwnd(), &rc);
    return CPoint(rc.left, bottom ? rc.bottom : rc.top);
}

bool HasSections(const CString& file)
{
    CStringArray sections;
    ReadProfileKeys(nullptr, sections, file);
    return sections.GetSize() > 0;
}

}  // namespace

// The user's report-tab file, replaced by the shipped one when it is missing or empty: the
// copy is made beside it and then put in its place, so a failed copy leaves it as it was.
CString PrepareReportTabUserFile()
{
    const CString folder = GetFolderPath(kFolderSetting);
    const CString user = folder + "ReportTabUsr.ini";
    if (HasSections(user))
        return user;
    const CString aside = user + ".new";
    if (::CopyFileA(folder + "ReportTab.ini", aside, FALSE)) {
        if (!::MoveFileExA(aside, user, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            ::DeleteFileA(aside);
    }
    return user;
}

void CVelCoolTab::OnButtonCommand(UINT nID)
{
    TabStripServices* pServices = GetTabStripServices();
    CWnd* pFrame = pServices != nullptr ? pServices->GetActivePageFrame() : nullptr;
    const UINT change = GetRegisteredMessageId(kMsgTabChangeActive);
    switch (nID) {
    case 1201:
    case 1202: {
        CVelMenu menu;
        menu.CreatePopupMenu();
        for (size_t i = 0; i < m_pageTabs.size(); ++i)
            menu.AppendMenu(MF_STRING, i + 1, m_pageTabs[i]->text);
        const CPoint at = ButtonCorner(this, 1202, false);
        const int chosen = TrackVelMenuPopup(this, menu, at.x, at.y, kListFlags);
        if (chosen <= 0 || chosen > static_cast<int>(m_pageTabs.size()))
            return;
        m_nSelection = static_cast<int16_t>(chosen - 1);
        m_nFirstVisible = 0;
        EnsureVisible(chosen - 1);
        Invalidate(FALSE);
        Notify(change, static_cast<WPARAM>(chosen - 1), -1);
        return;
    }
    case 1203:
        Notify(change, static_cast<WPARAM>(GetCurSel()), -8);
        if (!m_pageTabs.empty() && m_pageTabs[0]->text == "指标树" && pFrame != nullptr)
            pFrame->SendMessage(WM_COMMAND, kCmdIndicatorTree, 0);
        return;
    case 1204: {
        if (pFrame != nullptr) {
            CMenu menu;
            if (!menu.LoadMenu(kPageMenuResource))
                return;
            HMENU popup = ::GetSubMenu(menu, 0);
            UpdateMenuCmdUI(popup, pFrame, TRUE);
            const CPoint at = ButtonCorner(this, 1204, true);
            TrackVelMenuPopup(pFrame, popup, at.x, at.y, 0x801);
            return;
        }
        CVelMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kCmdNewPage, "新建");
        menu.AppendMenu(MF_STRING, kCmdOpenPage, "打开");
        const CPoint at = ButtonCorner(this, 1204, true);
        if (TrackVelMenuPopup(this, menu, at.x, at.y, 0xE81) == static_cast<int>(kCmdNewPage) && pServices != nullptr)
            pServices->NewPage();
        return;
    }
    case 1205: {
        CWinApp* pApp = AfxGetApp();
        if (pFrame == nullptr || pApp == nullptr)
            return;
        CStringArray keys, values;
        ReadProfileKeys(kOrderSection, keys, pApp->m_pszProfileName);
        CVelMenu menu;
        menu.CreatePopupMenu();
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            CString value;
            ReadProfileString(kOrderSection, keys[i], value, pApp->m_pszProfileName);
            if (value.IsEmpty())
                continue;
            values.Add(value);
            menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(values.GetSize()), TradingEntryLabel(keys[i], value));
        }
        const CPoint at = ButtonCorner(this, 1205, true);
        const int chosen = TrackVelMenuPopup(this, menu, at.x, at.y, kListFlags);
        if (chosen >= 1 && chosen <= values.GetSize() && pServices != nullptr)
            pServices->ExecuteInfoItem(pFrame, chosen - 1, kOrderSection, values[chosen - 1]);
        return;
    }
    case 1206:
        if (TabButton* pButton = GetButton(1206))
            pButton->RunAction();
        return;
    case 1208: {
        ReportTabTable* pTable = AsReportTabTable(GetParent());
        const CPoint at = ButtonCorner(this, 1208, false);
        if (pTable != nullptr && pTable->AcceptsReportTabSettings()) {
            CVelMenu menu;
            menu.CreatePopupMenu();
            menu.AppendMenu(MF_STRING, 1, "设置Tab标签");
            menu.AppendMenu(MF_STRING, 2, "设置商品分类");
            const int chosen = TrackVelMenuPopup(this, menu, at.x, at.y, kListFlags);
            if (chosen > 0)
                OnItemCommand(kLastCategoryCommand + static_cast<UINT>(chosen));
            return;
        }
        CMenu menu;
        if (!menu.LoadMenu(kSettingsMenuResource))
            return;
        HMENU popup = ::GetSubMenu(menu, 0);
        CStringArray sections;
        ReadProfileKeys(nullptr, sections, PrepareReportTabUserFile());
        const CString current = pTable != nullptr ? pTable->GetReportTabKey() : CString();
        UINT command = kFirstCategoryCommand;
        for (INT_PTR i = 0; i < sections.GetSize() && command <= kLastCategoryCommand; ++i) {
            if (sections[i] == "股票风格")
                continue;
            const CString name = ReportCategoryName(sections[i]);
            ::AppendMenuA(popup, MF_STRING, command, name);
            if (m_commandNames.find(static_cast<uint16_t>(command)) == m_commandNames.end())
                m_commandNames[static_cast<uint16_t>(command)] = name;
            if (!current.IsEmpty() && sections[i].CompareNoCase(current) == 0)
                ::CheckMenuRadioItem(popup, kFirstCategoryCommand, kCmdTabSettings, command, MF_BYCOMMAND);
            ++command;
        }
        TrackVelMenuPopup(this, popup, at.x, at.y, 0);
        return;
    }
    default:
        return;
    }
}

void CVelCoolTab::OnItemCommand(UINT nID)
{
    ReportTabTable* pTable = AsReportTabTable(GetParent());
    const bool ownList = pTable != nullptr && pTable->AcceptsReportTabSettings();
    switch (nID) {
    case kCmdTabSettings: {
        CStringArray lines;
        CString group;
        if (ownList)
            lines.Copy(pTable->GetReportTabList());
        else
            group = ReportCategoryName(pTable != nullptr ? pTable->GetReportTabKey() : CString());
        if (RunReportTabManagerDialog(this, ownList, lines, group) != IDOK || pTable == nullptr)
            return;
        if (ownList)
            pTable->LoadReportTabs(2, "", &lines, -1);
        else
            pTable->LoadReportTabs(1, "", nullptr, -1);
        return;
    }
    case kCmdBlockWizard: {
        if (!ownList)
            return;
        ORNBlockWIZDlg wizard(this);
        if (wizard.DoModal() != IDOK || wizard.m_strBlockName.IsEmpty())
            return;
        CStringArray& list = pTable->GetReportTabList();
        const CString entry = MakeBlockWizardEntry(wizard.m_strBlockName);
        INT_PTR at = 0;
        for (; at < list.GetSize(); ++at) {
            const int equals = list[at].Find('=');
            if (list[at].Left(equals < 0 ? list[at].GetLength() : equals).CompareNoCase(wizard.m_strBlockName) == 0)
                break;
        }
        if (at < list.GetSize())
            list[at] = entry;
        else
            at = list.Add(entry);
        // The block's own tab is selected, where it replaced one as well as when appended.
        pTable->LoadReportTabs(2, "", &list, static_cast<int>(at));
        return;
    }
    default:
        break;
    }
    if (nID < kFirstCategoryCommand || nID > kLastCategoryCommand || pTable == nullptr)
        return;
    const auto name = m_commandNames.find(static_cast<uint16_t>(nID));
    if (name != m_commandNames.end())
        pTable->LoadReportTabs(1, ReportCategoryKey(name->second), nullptr, -1);
}
