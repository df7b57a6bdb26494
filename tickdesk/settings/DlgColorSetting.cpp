/*
 * Runs a settings page that lists colours, options or fonts and keeps them as named schemes in
 * template files. The settings in force live in the shared public data: loading a template changes
 * them there, FillSettingList then rebuilds the rows from them, and ApplyToFrames brings the
 * frames up to date. Choosing a scheme first saves the list under the name in m_shown and only
 * then loads the new one, so m_shown has to follow the selection. m_opening holds the scheme that
 * OnCancel loads again. m_kind is a bit mask that decides which items are listed and which
 * template is used.
 */
#include "tickdesk/settings/DlgColorSetting.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WaitCursor.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProfileWriteAside.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/DisplaySettingsRefresh.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/PublicInputDialog.h"
#include "tickdesk/settings/NewTabDlg.h"
#include "tickdesk/settings/SystemSetProSheet.h"
#include "tickdesk/settings/TemplateListSave.h"

namespace {

constexpr UINT kSettingAnswer2026 = 2026;
// Id of the colour item used as the fill of the font rows; black takes its place when the lookup
// finds nothing.
constexpr int16_t kBackgroundColour = 4;
constexpr char kNameRefusal[] = "方案名称不能含有 [ ] = 或换行";

// Without an active child frame there is no frame to start the refresh from, and the call does
// nothing.
void ApplyToFrames()
{
    if (CZqChildFrame* frame = GetActiveChildFrame())
        ApplyDisplaySettingsToAllFrames(frame);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgColorSetting, CZqPropertyPageBase)
    ON_CBN_SELCHANGE(kSchemes, OnSchemeChanged)
    ON_BN_CLICKED(kSave, OnSave)
    ON_BN_CLICKED(kSaveAs, OnSaveAs)
    ON_BN_CLICKED(kDelete, OnDelete)
    ON_BN_CLICKED(kRestore, OnRestoreDefaults)
    ON_MESSAGE(kSettingRowChosen, OnRowChosen)
    ON_MESSAGE(kSettingAnswer2026, OnAnswerZero)
    ON_MESSAGE(kSettingDeleteAllData, OnAnswerZero)
END_MESSAGE_MAP()

CDlgColorSetting::CDlgColorSetting(UINT nIDTemplate, CZqChildFrame* pFrame, int nKind)
    : CZqPropertyPageBase(nIDTemplate, pFrame), m_kind(nKind)
{
}

// OnSaveAs asks this twice: as the check inside the input dialog and again on the returned name.
// "A=B" is refused because Find gives 1.
bool CDlgColorSetting::IsSchemeName(const CString& name)
{
    // A bracket or line break would open another section, "=" would end the key.
    return CNewTabDlg::IsSectionName(name) && name.Find('=') < 0;
}

BOOL CDlgColorSetting::OnInitDialog()
{
    CZqPropertyPageBase::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_schemes.SubclassDlgItem(kSchemes, this);
    // Only the button is hidden. Its handler still serves OnCancel as the way back when no scheme
    // can be loaded.
    if ((m_kind & (kTemplateColour | kTemplateFont)) != 0)
        if (CWnd* restore = GetDlgItem(kRestore))
            restore->ShowWindow(SW_HIDE);
    CString colour, font, hotKeys;
    GetPublicData()->LoadTemplateChoice(colour, font, hotKeys);
    CString current = IsFontPage() ? font : colour;
    CStringArray names;
    LoadTemplateNames(names, IsFontPage() ? kTemplateFont : kTemplateColour);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_schemes.AddString(names[i]);
    // Three cases: with no templates the remembered name is dropped and the list shows the
    // settings in force; with a remembered name that entry is selected; otherwise the first
    // template is taken and becomes the current one.
    if (names.GetSize() == 0) {
        current.Empty();
    } else if (!current.IsEmpty()) {
        m_schemes.SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(current)));
    } else {
        m_schemes.SetCurSel(0);
        current = names[0];
    }
    m_opening = current;
    // Read back from the control, so it names the entry really selected and not just the
    // remembered name.
    m_shown = ShownScheme();
    // The template is loaded into the settings, but with bApply false the frames are not refreshed
    // while the page opens.
    FillSettingList(current, false);
    CenterWindow();
    return TRUE;
}

CString CDlgColorSetting::ShownScheme() const
{
    CString text;
    if (m_schemes.GetSafeHwnd() != NULL)
        m_schemes.GetWindowText(text);
    return text;
}

int CDlgColorSetting::LoadPageTemplate(const CString& name)
{
    // The font page reloads its own font template: the colour-part name only satisfies the
    // store's guard, and no colour template of the same name is applied.
    if (IsFontPage())
        return LoadTemplates(name, name, kTemplateFont, nullptr);
    return LoadTemplateByName(name, m_kind, nullptr);
}

void CDlgColorSetting::RecordChoice(const CString& name)
{
    if (IsFontPage())
        GetPublicData()->SaveTemplateChoice("", name, "");
    else
        GetPublicData()->SaveTemplateChoice(name, "", "");
}

// Works in two passes: a call with a name loads that template and calls itself once with an empty
// name, which builds the rows from the settings as they stand after the load. Callers that have
// already loaded a template pass the empty name directly.
void CDlgColorSetting::FillSettingList(LPCSTR lpszName, bool bApply)
{
    if (m_list.GetSafeHwnd() == NULL)
        return;
    if (lpszName != nullptr && lpszName[0] != '\0') {
        LoadPageTemplate(lpszName);
        if (bApply)
            ApplyToFrames();
        FillSettingList("", bApply);
        return;
    }
    m_list.ResetContent();
    m_list.DeleteAllItemData();
    CPublicData* data = GetPublicData();
    // One row counter runs through all three sections, because skipped fonts and options make the
    // row differ from the array index.
    int row = 0;
    CString text;
    if ((m_kind & kTemplateColour) != 0) {
        ColorItemArray& colours = data->GetColorList();
        for (INT_PTR i = 0; i < colours.GetSize(); ++i) {
            const ColorItem* item = colours[i];
            text.Format(" %s ", static_cast<LPCSTR>(item->name));
            const SettingItem record = SettingItem::Of(SettingItem::kColour, 0, static_cast<uint16_t>(item->id), item->color, text);
            m_list.InsertItem(row++, &record);
        }
    }
    if ((m_kind & kTemplateFont) != 0) {
        const COLORREF fill = FindColorOr(kBackgroundColour, RGB(0, 0, 0));
        FontItemArray& fonts = data->GetFontList();
        for (INT_PTR i = 0; i < fonts.GetSize(); ++i) {
            const FontItem* item = fonts[i];
            if (item->font == nullptr)
                continue;
            // GetLogFont returns 0 on failure, and the row then shows the name alone. Otherwise a
            // font X of face Arial and height -12 reads " X ( Arial,-12. ) ".
            LOGFONTA font{};
            if (item->font->GetLogFont(&font) != 0)
                text.Format(" %s ( %s,%i. ) ", static_cast<LPCSTR>(item->name), font.lfFaceName, static_cast<int>(font.lfHeight));
            else
                text.Format(" %s ", static_cast<LPCSTR>(item->name));
            const SettingItem record = SettingItem::Of(SettingItem::kFont, 0, static_cast<uint16_t>(item->id), fill, text);
            m_list.InsertItem(row++, &record);
        }
    }
    if ((m_kind & kTemplateOptions) != 0) {
        OptionItemArray& options = data->GetOptionList();
        for (INT_PTR i = 0; i < options.GetSize(); ++i) {
            const OptionItem* option = options[i];
            // Items of this type get no row here.
            if (option->type == kOptionValue)
                continue;
            text.Format(" %s ", static_cast<LPCSTR>(option->name));
            const SettingItem record = SettingItem::Of(SettingItem::kOption, option->type, static_cast<uint16_t>(option->id),
                                                       static_cast<uint32_t>(option->key), text);
            m_list.InsertItem(row++, &record);
        }
    }
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(0);
}

void CDlgColorSetting::OnSchemeChanged()
{
    if (m_list.GetSafeHwnd() == NULL)
        return;
    const CString old = m_shown;
    CString selected;
    // The index and its entry are read rather than the window text, since a combo box with an edit
    // field may still hold the old text while the selection change is being reported.
    const int at = m_schemes.GetCurSel();
    if (at >= 0)
        m_schemes.GetLBText(at, selected);
    // Must come before LoadPageTemplate, which replaces the settings behind the rows: the edits
    // made under the old scheme would be lost. Choosing the same entry again skips the save and
    // reloads the template, which drops unsaved edits.
    if (old != selected)
        SaveTemplateFromList(old, &m_list, kTemplateColour);
    m_shown = selected;
    if (selected.IsEmpty())
        return;
    for (UINT id : {kRestore, kSave, kDelete})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->EnableWindow(TRUE);
    LoadPageTemplate(selected);
    ApplyToFrames();
    // From here on OnCancel returns to this scheme: after opening with A and choosing B, it loads
    // B.
    m_opening = selected;
    // The hot-key template is the user's own choice of the keyboard page: a colour or font
    // scheme's name is not written over it.
    RecordChoice(selected);
    FillSettingList("", true);
}

void CDlgColorSetting::OnSave()
{
    const CString text = ShownScheme();
    // With no scheme shown there is no section to write to, so the user is asked for a name.
    if (text.IsEmpty()) {
        OnSaveAs();
        return;
    }
    SaveTemplateFromList(text, &m_list, kTemplateColour);
}

void CDlgColorSetting::OnSaveAs()
{
    // Repeats until an unused name is saved, the input is cancelled or the user declines to try
    // another name. An existing scheme is not overwritten from here.
    for (;;) {
        const CString name = ShowPublicInputDialog(this, "方案另存为", IsFontPage() ? "字体方案名称：" : "色彩方案名称：", "",
                                                   nullptr, 0, [](const CString& typed) {
                                                       // An empty string accepts the typed name; any other
                                                       // text is the reason shown for refusing it.
                                                       return IsSchemeName(typed) ? CString() : CString(kNameRefusal);
                                                   });
        if (name.IsEmpty() || m_schemes.GetSafeHwnd() == NULL || !IsSchemeName(name))
            return;
        bool exists = false;
        for (int i = 0; i < m_schemes.GetCount() && !exists; ++i) {
            CString entry;
            m_schemes.GetLBText(i, entry);
            // Case is ignored, so "Night" and "night" count as the same scheme.
            exists = entry.CompareNoCase(name) == 0;
        }
        if (!exists) {
            // AddString returns where the entry landed, which in a sorted combo box need not be
            // the end.
            const int at = m_schemes.AddString(name);
            m_schemes.SetCurSel(at);
            // SetCurSel raises no selection message, so OnSchemeChanged does not run and the shown
            // name has to be set by hand.
            m_shown = name;
            SaveTemplateFromList(name, &m_list, kTemplateColour);
            return;
        }
        CString question;
        question.Format("命名为：\"%s\"的摸板已经存在，重新输入新的名字吗？", static_cast<LPCSTR>(name));
        if (::MessageBoxA(m_hWnd, question, "提示", MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
    }
}

void CDlgColorSetting::OnDelete()
{
    const int at = m_schemes.GetCurSel();
    if (at < 0)
        return;
    CString name;
    m_schemes.GetLBText(at, name);
    if (name.IsEmpty())
        return;
    CString question;
    question.Format("您确定删除命名为：\"%s\"的摸板吗？", static_cast<LPCSTR>(name));
    if (::MessageBoxA(m_hWnd, question, "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The file is changed first and the combo entry removed only after Commit succeeds, so a
    // failed write leaves the scheme in both places.
    ProfileWriteAside aside(GetTemplateFilePath(IsFontPage() ? kTemplateFont : kTemplateColour));
    if (!aside.RemoveSection(name) || !aside.Commit()) {
        ::MessageBoxA(m_hWnd, "方案没有删除：模板文件无法写入。", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    m_schemes.DeleteString(static_cast<UINT>(at));
    m_schemes.SetCurSel(0);
    m_shown = ShownScheme();
}

void CDlgColorSetting::OnRestoreDefaults()
{
    CPublicData* data = GetPublicData();
    // The colour bit resets the options as well, since the colour page shows both. The font page
    // resets only fonts.
    if ((m_kind & kTemplateColour) != 0) {
        data->RestoreDefaultColors();
        data->RestoreDefaultOptions();
    }
    if ((m_kind & kTemplateFont) != 0)
        data->RestoreDefaultFonts();
    FillSettingList("", true);
    // The high word of the command is 0, which is a button click, so each page behaves as if its
    // own button with this id had been pressed. The message is posted and so handled from the
    // message loop, after the display flags below are back at their defaults. Pages without a
    // window yet are passed over.
    if (auto* sheet = dynamic_cast<CSystemSetProSheet*>(GetParent()))
        for (int key : kParameterPages)
            if (CPropertyPage* page = sheet->FindPage(key); page != nullptr && page->GetSafeHwnd() != NULL)
                page->PostMessage(WM_COMMAND, kRestore, 0);
    const uint32_t* defaults = GetDefaultDisplayFlags();
    data->m_displayFlags[0] = defaults[0];
    data->m_displayFlags[1] = defaults[1];
    ApplyToFrames();
}

void CDlgColorSetting::Refresh()
{
    SendControlColours(0);  // the formula library's windows take the new colours
    if (CWnd* main = AfxGetMainWnd())
        if (main->GetSafeHwnd() != NULL)
            main->Invalidate();
    ApplyToFrames();
}

void CDlgColorSetting::OnOK()
{
    {
        // The inner block ends the wait cursor before the base class goes on with closing.
        CWaitCursor wait;
        try {
            // Both controls exist only once OnInitDialog has run; a page that was never shown has
            // nothing to save.
            if (m_schemes.GetSafeHwnd() != NULL)
                SaveTemplateFromList(ShownScheme(), &m_list, kTemplateColour);
            if (m_list.GetSafeHwnd() != NULL)
                m_list.SendMessage(kSettingDeleteAllData);
            Refresh();
        } catch (...) {
            // The sheet closes all the same.
        }
    }
    CZqPropertyPageBase::OnOK();
}

void CDlgColorSetting::OnCancel()
{
    if (m_list.GetSafeHwnd() != NULL) {
        // A known scheme is loaded again from its template, which undoes edits not yet saved to
        // it. Without one, or when the load answers -1, the defaults are the only state left to
        // return to.
        if (m_schemes.GetSafeHwnd() != NULL && !m_opening.IsEmpty()) {
            if (LoadPageTemplate(m_opening) == -1)
                OnRestoreDefaults();
            else
                ApplyToFrames();
            // Recorded even after the fallback to the defaults, so the remembered choice keeps its
            // name.
            RecordChoice(m_opening);
        } else {
            OnRestoreDefaults();
        }
    }
    CZqPropertyPageBase::OnCancel();
}

LRESULT CDlgColorSetting::OnRowChosen(WPARAM, LPARAM)
{
    // The record's address is not used here; the answer tells the list to go on.
    return 1;
}

LRESULT CDlgColorSetting::OnAnswerZero(WPARAM, LPARAM) { return 0; }
