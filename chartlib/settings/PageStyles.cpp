/*
 * Keeps the choice of page style and its templates in windowstyle.ini. Each style has a section of
 * its own, while one common section holds the colour and font templates. Loading a style fills
 * m_currentPageStyle, and the hot-key part of the template methods then works on the section of
 * that name, so a style must be loaded before hot keys can be saved or templates read.
 */
#include "chartlib/settings/PageStyles.h"
#include "chartlib/settings/HotKeys.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/PageStyleSettings.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

const char kStyleSection[] = "页面风格";
const char kColorTemplateKey[] = "配色模板";
const char kFontTemplateKey[] = "字体模板";
const char kStyleIdKey[] = "风格ID";
const char kShowTabKey[] = "是否显示窗口tab";
const char kHotKeyTemplateKey[] = "快键模板";

constexpr uint8_t kShowTabBit = 1;
constexpr uint8_t kKeptTabBit = 2;

}  // namespace

CString GetWindowStyleFilePath()
{
    return GetFolderPath(kFolderSetting) + "windowstyle.ini";
}

CStringArray* GetPageStyleNames()
{
    // Lives until the process ends; a style added while the program runs is not seen.
    static CStringArray* names = new CStringArray;
    if (names->GetSize() == 0) {
        CStringArray sections;
        ReadProfileKeys(nullptr, sections, GetWindowStyleFilePath());
        // The common section sits among the style sections but is not a style, so it is left out.
        for (INT_PTR i = 0; i < sections.GetSize(); ++i)
            if (sections[i].CompareNoCase(kStyleSection) != 0)
                names->Add(sections[i]);
    }
    return names;
}

// A value of -1 toggles the tab bit and keeps bit 1, so flags 3 become 2 and 2 become 3; other
// bits are dropped. Any other value replaces the flags with its low byte.
int PageStyle::SetShowWindowTab(int value)
{
    if (value == -1)
        flags = static_cast<uint8_t>(((flags & kShowTabBit) ^ kShowTabBit) | (flags & kKeptTabBit));
    else
        flags = static_cast<uint8_t>(value & 0xFF);
    return WriteProfileInt(name, kShowTabKey, flags, GetWindowStyleFilePath());
}

// Returns 1 only after a real switch; an empty name, the style already loaded or a style without
// an id gives 0 and leaves the members as they were.
int CPublicData::LoadCurrentPageStyle()
{
    CString path = GetWindowStyleFilePath();
    const CString style = ReadCurrentStyleName();
    if (style.IsEmpty())
        return 0;
    if (style.CompareNoCase(m_currentPageStyle.name) == 0)
        return 0;
    int id = 0;
    if (!ReadProfileIntValue(style, kStyleIdKey, id, path)) {
        // Repaired now, loaded on the next switch to it.
        WriteProfileInt(style, kStyleIdKey, 0, path);
        return 0;
    }
    m_currentPageStyle.id = id;
    m_currentPageStyle.name = style;
    int tabs = 0;
    m_currentPageStyle.flags = ReadProfileIntValue(style, kShowTabKey, tabs, path) ? static_cast<uint8_t>(tabs & 0xFF)
                                                                                   : kShowTabBit;
    // Each style brings its own hot keys.
    LoadStyleHotKeyTemplate(this);
    return 1;
}

// Null or empty arguments leave the stored choice alone. The hot-key template also needs a loaded
// style, whose name is its section.
int CPublicData::SaveTemplateChoice(LPCSTR colorTemplate, LPCSTR fontTemplate, LPCSTR hotKeyTemplate)
{
    CString path = GetWindowStyleFilePath();
    if (colorTemplate != nullptr && colorTemplate[0] != '\0')
        WriteProfileString(kStyleSection, kColorTemplateKey, colorTemplate, path);
    if (hotKeyTemplate != nullptr && hotKeyTemplate[0] != '\0' && !m_currentPageStyle.name.IsEmpty())
        WriteProfileString(m_currentPageStyle.name, kHotKeyTemplateKey, hotKeyTemplate, path);
    if (fontTemplate != nullptr && fontTemplate[0] != '\0')
        WriteProfileString(kStyleSection, kFontTemplateKey, fontTemplate, path);
    return 1;
}

// A missing hot-key template does not affect the result, which asks only for a colour and a font
// template.
int CPublicData::LoadTemplateChoice(CString& colorTemplate, CString& fontTemplate, CString& hotKeyTemplate)
{
    if (m_currentPageStyle.name.IsEmpty())
        return 0;
    CString path = GetWindowStyleFilePath();
    ReadProfileString(kStyleSection, kColorTemplateKey, colorTemplate, path);
    ReadProfileString(m_currentPageStyle.name, kHotKeyTemplateKey, hotKeyTemplate, path);
    ReadProfileString(kStyleSection, kFontTemplateKey, fontTemplate, path);
    return !colorTemplate.IsEmpty() && !fontTemplate.IsEmpty() ? 1 : 0;
}
