// The settings building blocks for a person to look at (scripts/screenshot.sh settings_demo):
// a settings list with colour rows (one with its line style), font rows, an on/off and a
// valued option, a link and a command row, beside the keyboard settings page over the
// program folder's Keyboard templates.
#include <windows.h>
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/HotKeys.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/KeyboardSet.h"
#include "tickdesk/pages/SettingListBox.h"

namespace {

// The main window of the demo. Its destruction posts the quit message that ends app.Run, so
// closing the window ends the program.
class DemoWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DESTROY)
            ::PostQuitMessage(0);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Two templates to choose from, written once.
void WriteDemoTemplates()
{
    for (const char* name : {"默认键盘", "我的键盘"}) {
        const CString path = HotKeyTemplatePath(name);
        // A template already on disk is left alone, so changes made to it last over later starts.
        if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
            continue;
        // The hot key list is shared by the whole program, so it is emptied and filled afresh for
        // each template. The rows 0 and 4 used below exist only after the fill.
        ClearHotKeys();
        FillHotKeyList(nullptr);
        GetHotKeyItemList().GetAt(0)->chord = ParseKeyText("Ctrl+F5");
        GetHotKeyItemList().GetAt(0)->text = "600000";
        GetHotKeyItemList().GetAt(4)->chord = ParseKeyText("F5");
        // Despite its name the call saves here: kHotKeyWrite sends the current list to the file,
        // while WinMain reads it back with kHotKeyReplace.
        LoadHotKeyTemplate(path, kHotKeyWrite);
    }
    ClearHotKeys();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp app("SettingsDemo");
    CPublicData* data = GetPublicData();
    data->LoadDefaults();
    RegisterProgramMessages();
    WriteDemoTemplates();
    // Comes after WriteDemoTemplates, since on a first start the file does not exist before that.
    LoadHotKeyTemplate(HotKeyTemplatePath("我的键盘"), kHotKeyReplace);

    DemoWindow window;
    // Created without WS_VISIBLE and shown at the end, when the list and the page are filled.
    if (!window.CreateEx(0, nullptr, "设置列表与自定义键盘", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10, 780, 470,
                         NULL, NULL))
        return 1;
    app.m_pMainWnd = &window;
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

    CSettingListBox list;
    if (!list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                     CRect(10, 10, 290, 420), &window, 300))
        return 1;
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    // Rows of a fixed owner-drawn list box share one height, so setting it for index 0 sets it for
    // all.
    list.SetItemHeight(0, 20);
    int row = 0;
    ColorItemArray& colours = data->GetColorList();
    for (INT_PTR i = 0; i < colours.GetSize() && row < 6; ++i, ++row) {
        ColorItem* c = colours.GetAt(i);
        // The second colour gets a solid line of width 2 in the shared colour table itself. This
        // is the row that is selected further down.
        if (row == 1) {
            c->penStyle = PS_SOLID;
            c->penWidth = 2;
        }
        const SettingItem r = SettingItem::Of(SettingItem::kColour, 0, static_cast<uint16_t>(c->id), c->color, c->name);
        list.InsertItem(row, &r);
    }
    // An id without a font item is skipped and row does not advance, so the list has no gap.
    for (int16_t id : {2009, 2001}) {
        if (const FontItem* f = data->FindFontItem(id)) {
            const SettingItem r = SettingItem::Of(SettingItem::kFont, SettingItem::kValuedOption, static_cast<uint16_t>(id), 0, f->name);
            list.InsertItem(row++, &r);
        }
    }
    OptionItemArray& options = data->GetOptionList();
    // These two let the loop take one option of each sort: the first bit option whose key is not
    // 0, and the first valued one.
    bool bit = false, valued = false;
    for (INT_PTR i = 0; i < options.GetSize(); ++i) {
        OptionItem* o = options.GetAt(i);
        if (!bit && o->type == kOptionBit && o->key != 0) {
            bit = true;
            // Sets the option's bit in the first display flag word, so that the option is on in
            // the settings it is read from.
            data->m_displayFlags[0] |= static_cast<uint32_t>(o->key);
            const SettingItem r = SettingItem::Of(SettingItem::kOption, SettingItem::kCheckOption, static_cast<uint16_t>(o->id),
                                      static_cast<uint32_t>(o->key), o->name);
            list.InsertItem(row++, &r);
        } else if (!valued && o->type == kOptionValue) {
            valued = true;
            const SettingItem r = SettingItem::Of(SettingItem::kOption, SettingItem::kValuedOption, static_cast<uint16_t>(o->id), 0, o->name);
            list.InsertItem(row++, &r);
        }
    }
    const SettingItem link = SettingItem::Of(SettingItem::kLink, 0, 1, 0, "查看公告");
    const SettingItem command = SettingItem::Of(SettingItem::kCommand, 0, 0, 0, "财务/除权数据");
    list.InsertItem(row++, &link);
    list.InsertItem(row++, &command);
    list.SetCurSel(1);

    // Declared after the window, as the list is, so both objects are destroyed before it.
    CKeyboardSet page;
    if (!page.Create(CKeyboardSet::IDD, &window))
        return 1;
    ::SetWindowLongA(page.m_hWnd, GWL_STYLE, (::GetWindowLongA(page.m_hWnd, GWL_STYLE) & ~WS_CAPTION) | WS_BORDER);
    // Windows keeps the old frame after a style change until SWP_FRAMECHANGED makes it work out
    // the borders again; without it the removed caption could stay visible.
    page.SetWindowPos(nullptr, 300, 10, 460, 410, SWP_NOZORDER | SWP_FRAMECHANGED);
    // The name matches the template loaded above, so the box names the keys that are in force. The
    // search from -1 starts at the first entry.
    page.m_templates.SetCurSel(page.m_templates.FindStringExact(-1, "我的键盘"));
    page.m_keys.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    page.ShowWindow(SW_SHOW);
    window.ShowWindow(SW_SHOW);
    return app.Run();
}
