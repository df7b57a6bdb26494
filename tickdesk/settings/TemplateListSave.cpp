#include "tickdesk/settings/TemplateListSave.h"
#include <memory>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/ProfileWriteAside.h"
#include "shared/market/RunLog.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pages/SettingListBox.h"

namespace {

constexpr UINT kSystemSectionId = 30759;

// One file's copy, made on its first line.
class TemplateFileWrite {
public:
    explicit TemplateFileWrite(int kind) : m_kind(kind) {}
    ProfileWriteAside& Aside()
    {
        if (m_aside == nullptr)
            m_aside = std::make_unique<ProfileWriteAside>(GetTemplateFilePath(m_kind));
        return *m_aside;
    }
    void Write(LPCSTR section, const TemplateLine& line) { Aside().WriteString(section, line.key, line.value); }
    // True when nothing was to be written or the copy replaced the file.
    bool Commit() { return m_aside == nullptr || m_aside->Commit(); }
    CString FileName() const { return GetTemplateFileName(m_kind); }

private:
    int m_kind;
    std::unique_ptr<ProfileWriteAside> m_aside;
};

void ReportFailedSave(CWnd* pList, const CString& file, LPCSTR name)
{
    CString line;
    line.Format("%s [%s] not saved (%lu)", static_cast<LPCSTR>(file), name, ::GetLastError());
    WriteErrorLog("Tickdesk", "DlgColorSetting", __LINE__, line);
    CString text;
    text.Format("方案“%s”没有保存：%s 无法写入，原来的方案未改动。", name, static_cast<LPCSTR>(file));
    ::MessageBoxA(pList != nullptr ? ::GetParent(pList->GetSafeHwnd()) : NULL, text, "提示", MB_OK | MB_ICONWARNING);
}

}  // namespace

void SaveTemplateFromList(LPCSTR name, CWnd* pList, int kind)
{
    if (name == nullptr || name[0] == '\0')
        return;
    HWND list = pList != nullptr ? pList->GetSafeHwnd() : NULL;
    const int count = list != NULL ? static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0)) : 0;
    CPublicData* data = GetPublicData();
    const bool columnGroup = kind == kTemplateColumnGroup;
    TemplateFileWrite colours(columnGroup ? kTemplateColumnGroup : kTemplateColour), fonts(kTemplateFont);
    if (columnGroup)
        colours.Aside().RemoveSection(name);
    bool colourSeen = false, fontSeen = false;
    for (int i = 0; i < count; ++i) {
        const LRESULT itemData = ::SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        if (columnGroup) {
            if (GetColProperty(static_cast<int>(itemData)) != nullptr)
                colours.Write(name, MakeColumnGroupLine(i, static_cast<int>(itemData)));
            continue;
        }
        const auto* record = reinterpret_cast<const SettingItem*>(itemData);
        if (record == nullptr || itemData == LB_ERR)
            continue;
        switch (record->kind) {
        case SettingItem::kColour:
            if (!colourSeen)
                colours.Aside().RemoveSection(name);
            colourSeen = true;
            if (const ColorItem* item = data->FindColorItem(record->ItemId()))
                colours.Write(name, MakeColourLine(*item));
            kind = kTemplateColour;
            break;
        case SettingItem::kFont:
            if (!fontSeen)
                fonts.Aside().RemoveSection(name);
            fontSeen = true;
            if (const FontItem* item = data->FindFontItem(record->ItemId()))
                fonts.Write(name, MakeFontLine(*item, data->GetFontZoom()));
            kind = kTemplateFont;
            break;
        case SettingItem::kOption:
            if (const OptionItem* option = data->FindOptionItem(record->ItemId()))
                colours.Write(name, MakeOptionLine(*option, kOptionLineKind));
            break;
        default:
            break;
        }
    }
    // Each file whole or not at all; the choice is recorded only for what was saved.
    const bool coloursSaved = colours.Commit();
    const bool fontsSaved = fonts.Commit();
    if (!coloursSaved)
        ReportFailedSave(pList, colours.FileName(), name);
    if (!fontsSaved)
        ReportFailedSave(pList, fonts.FileName(), name);
    if (count > 0) {
        if ((kind & kTemplateColour) != 0 && coloursSaved)
            data->SaveTemplateChoice(name, "", "");
        else if ((kind & kTemplateFont) != 0 && !columnGroup && fontsSaved)
            data->SaveTemplateChoice("", name, "");
        return;
    }
    if (GetCurrentTemplateName(kind) == name)
        WriteProfileStringById(kSystemSectionId, GetTemplateFileName(kind), nullptr);
    WriteErrorLog("Tickdesk", "DlgColorSetting", 957, "色彩出错喽");
}
