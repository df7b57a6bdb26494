/*
 * Holds the process-wide settings: colours, fonts, options, display flags and the font zoom
 * factor. One instance is built during static initialisation and registers its data source with
 * the formula engine; its destructor undoes that and stores a changed zoom factor. Lookups return
 * pointers into the live lists and members, or null when the id is unknown. The restore methods
 * copy the default tables over the live lists in place, pairing entries by position and checking
 * their ids.
 */
#include "chartlib/settings/PublicData.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include "chartlib/settings/SettingsFiles.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/OwnedElements.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/DrawingResources.h"
#include "shared/market/ProfileWriteAside.h"

namespace {

const char kFontZoomKey[] = "Software\\Qorvel Corp\\Client Software\\kvt股票分析软件\\Font Settings";
const char kFontZoomValue[] = "Font Zoom";
constexpr double kFontZoomStep = 0.1;

uint32_t g_defaultDisplayFlags[2] = {0, 0};

// *pStoredAsIs tells whether the key held exactly the factor returned (a missing key counts
// as holding the default 1.0).
float ReadStoredFontZoom(bool* pStoredAsIs)
{
    *pStoredAsIs = true;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kFontZoomKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 1.0f;
    BYTE bytes[4] = {};
    DWORD size = sizeof bytes;
    DWORD type = 0;
    LONG status = ::RegQueryValueExA(key, kFontZoomValue, nullptr, &type, bytes, &size);
    ::RegCloseKey(key);
    // A stored 0.0 comes back as 1.0 with the flag false, and so does a key that lacks the value;
    // the destructor then writes the mended factor even if nobody zoomed.
    const float zoom = status == ERROR_SUCCESS ? FontZoomFromStoredBytes(bytes, size) : 1.0f;
    *pStoredAsIs = status == ERROR_SUCCESS && size == sizeof zoom && std::memcmp(bytes, &zoom, sizeof zoom) == 0;
    return zoom;
}

// The key is never created: the factor survives only where the key already exists.
void WriteStoredFontZoom(float zoom)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kFontZoomKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    ::RegSetValueExA(key, kFontZoomValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&zoom), sizeof zoom);
    ::RegCloseKey(key);
}

// Building the object on first use lets static initialisers in other source files call in before
// this one's globals are set.
CPublicData& Instance()
{
    static CPublicData data;
    return data;
}

// Built during static initialisation, before the application object starts.
CPublicData* const g_builtAtStart = &Instance();

}  // namespace

// Accepts exactly four bytes and copies them, so the buffer needs no alignment. NaN, infinity and
// zero count as no setting and give 1.0, while other values out of range are moved to the nearer
// limit.
float FontZoomFromStoredBytes(const void* bytes, DWORD size)
{
    if (bytes == nullptr || size != sizeof(float))
        return 1.0f;
    float zoom = 0.0f;
    std::memcpy(&zoom, bytes, sizeof zoom);
    if (!std::isfinite(zoom) || zoom == 0.0f)
        return 1.0f;
    if (zoom < kFontZoomMin)
        return static_cast<float>(kFontZoomMin);
    if (zoom > kFontZoomMax)
        return static_cast<float>(kFontZoomMax);
    return zoom;
}

CPublicData* GetPublicData()
{
    // The pointer is still null when another static initialiser calls early; Instance then builds
    // the object.
    return g_builtAtStart != nullptr ? g_builtAtStart : &Instance();
}

// The result is never null. Ids are checked before they are narrowed, as 65540 would otherwise
// turn into 4 and find the wrong colour. Unknown ids share one fallback item, so callers should
// not write through the pointer without knowing the id exists.
COLORREF* GetPublicItemById(int id)
{
    static ColorItem fallback;  // white, the items' own default
    ColorItem* item = id >= INT16_MIN && id <= INT16_MAX ? GetPublicData()->FindColorItem(static_cast<int16_t>(id)) : nullptr;
    return item != nullptr ? &item->color : &fallback.color;
}

COLORREF FindColorOr(int16_t id, COLORREF fallback)
{
    const ColorItem* item = GetPublicData()->FindColorItem(id);
    return item != nullptr ? item->color : fallback;
}

// These process-wide defaults are what RestoreDefaultOptions copies into the object's own flags.
uint32_t* GetDefaultDisplayFlags()
{
    return g_defaultDisplayFlags;
}

CPublicData::CPublicData() : m_dataSource(nullptr, kSourceDefaultFlags)
{
    m_pEvaluationContext = SetEngineDataSource(&m_dataSource);
    m_selfBlockName = "自选板块";
    m_currentPageStyle.id = 0x80;
    m_currentPageStyle.flags = 1;
    m_fontZoom = ReadStoredFontZoom(&m_fontZoomStoredAsIs);
    // The destructor compares against this value to see whether the factor changed during the run.
    m_fontZoomAtStart = m_fontZoom;
}

CPublicData::~CPublicData()
{
    for (CExpressionMap*& map : m_formulaMaps) {
        delete map;
        map = nullptr;
    }
    delete m_pFormulaImageList;
    delete m_pSharedFormulaObjects;
    delete m_pSystemBlockNames;
    // The live colour and font lists are only emptied, in contrast to the lists handed to
    // DeleteOwnedElements, whose items are deleted as well.
    m_colorList.RemoveAll();
    m_fontList.RemoveAll();
    DeleteOwnedElements(m_defaultColors);
    DeleteOwnedElements(m_defaultFonts);
    DeleteOwnedElements(m_defaultOptions);
    DeleteOwnedElements(m_indicatorLineColors);
    DeleteOwnedElements(m_optionList);
    m_optionKeyMap.RemoveAll();
    // Only a factor this process changed (or mended) is written: an unchanged one would
    // overwrite what another running program stored since.
    if (m_fontZoom != m_fontZoomAtStart || !m_fontZoomStoredAsIs)
        WriteStoredFontZoom(m_fontZoom);
    delete m_pSolidBrush;
    delete m_pUnderlineFont;
    // A second object (tests build their own) must not leave evaluation a dead source.
    if (GetDefaultDataSource() == &m_dataSource)
        SetEngineDataSource(nullptr);
}

ColorItem* CPublicData::FindColorItem(int16_t id)
{
    // Shortcut for lists whose positions match the ids; the default tables start at id 4.
    if (id >= 0 && id < m_colorList.GetSize() && m_colorList.GetAt(id)->id == id)
        return m_colorList.GetAt(id);
    // With ids 4, 5 and 6 at positions 0, 1 and 2, id 5 misses the shortcut and is found here at
    // position 1.
    for (INT_PTR i = 0; i < m_colorList.GetSize(); ++i)
        if (m_colorList.GetAt(i)->id == id)
            return m_colorList.GetAt(i);
    return nullptr;
}

FontItem* CPublicData::FindFontItem(int16_t id)
{
    for (INT_PTR i = 0; i < m_fontList.GetSize(); ++i)
        if (m_fontList.GetAt(i)->id == id)
            return m_fontList.GetAt(i);
    return nullptr;
}

OptionItem* CPublicData::FindOptionItem(int16_t id)
{
    for (INT_PTR i = 0; i < m_optionList.GetSize(); ++i)
        if (m_optionList.GetAt(i)->id == id)
            return m_optionList.GetAt(i);
    return nullptr;
}

// The key itself is stored in the map's pointer slot. Code that adds entries must widen it the
// same way, through intptr_t, or negative keys will not match on 64-bit builds.
OptionItem* CPublicData::FindOptionByKey(int32_t key)
{
    void* item = nullptr;
    if (!m_optionKeyMap.Lookup(reinterpret_cast<void*>(static_cast<intptr_t>(key)), item))
        return nullptr;
    return static_cast<OptionItem*>(item);
}

ColorItem* CPublicData::GetColorMember(int16_t id)
{
    for (ColorItem& item : m_colorMembers)
        if (item.id == id)
            return &item;
    return nullptr;
}

FontItem* CPublicData::GetFontMemberAt(int row)
{
    return row >= 0 && row < kFontMemberCount ? &m_fontMembers[row] : nullptr;
}

FontItem* CPublicData::GetFontMember(int16_t id)
{
    for (FontItem& item : m_fontMembers)
        if (item.id == id)
            return &item;
    return nullptr;
}

ColorItem* CPublicData::GetIndicatorLineColor(int index)
{
    auto position = static_cast<int16_t>(index);
    if (position < 0 || position >= m_indicatorLineColors.GetSize())
        return nullptr;
    return m_indicatorLineColors.GetAt(position);
}

// The factor is a float: 0.8 is stored a little above it, and one step down must still count
// as reaching 0.7.
constexpr double kFontZoomTolerance = 1e-6;

// Reports whether one more step would reach the limit, which ZoomFont refuses. At 0.8 a step down
// gives about 0.70000001, which the tolerance counts as 0.7, so the answer is 1.
int CPublicData::IsFontZoomAtLimit(int up) const
{
    double zoom = m_fontZoom;
    if (up != 0)
        return zoom + kFontZoomStep >= kFontZoomMax - kFontZoomTolerance ? 1 : 0;
    return zoom - kFontZoomStep <= kFontZoomMin + kFontZoomTolerance ? 1 : 0;
}

// Zero steps reset the factor to 1.0. A move that would reach or pass a limit is refused whole
// rather than shortened: from 1.0, -2 gives 0.8, but -3 would give 0.7 and changes nothing. The
// result is 1 only if the factor changed.
int CPublicData::ZoomFont(int steps)
{
    float before = m_fontZoom;
    if (steps == 0) {
        m_fontZoom = 1.0f;
    } else {
        // The limits themselves are never reached.
        double next = m_fontZoom + steps * kFontZoomStep;
        if (next > kFontZoomMin + kFontZoomTolerance && next < kFontZoomMax - kFontZoomTolerance)
            m_fontZoom = static_cast<float>(next);
    }
    return m_fontZoom != before ? 1 : 0;
}

CFont* CPublicData::CreateFontByName(LPCSTR face, int height, int flags)
{
    // The leading :: selects the free function; without it the method would call itself endlessly.
    return ::CreateFontByName(face, height, flags);
}

CString CPublicData::GetCodeText(const StockKey* key)
{
    return GetStockCodeText(key);
}

// Values are copied into the existing items, so pointers handed out by GetPublicItemById stay
// valid. A position whose ids differ is skipped, and items past the shorter list keep their
// colours.
void CPublicData::RestoreDefaultColors()
{
    for (INT_PTR i = 0; i < m_colorList.GetSize() && i < m_defaultColors.GetSize(); ++i) {
        ColorItem* live = m_colorList.GetAt(i);
        const ColorItem* copy = m_defaultColors.GetAt(i);
        if (live->id != copy->id)
            continue;
        live->color = copy->color;
        live->penStyle = copy->penStyle;
        live->penWidth = copy->penWidth;
        live->name = copy->name;
    }
}

void CPublicData::RestoreDefaultFonts()
{
    for (INT_PTR i = 0; i < m_fontList.GetSize() && i < m_defaultFonts.GetSize(); ++i) {
        FontItem* live = m_fontList.GetAt(i);
        const FontItem* copy = m_defaultFonts.GetAt(i);
        // The default font is cloned through its LOGFONT, so the live item and the default copy
        // each have a font object of their own to delete.
        LOGFONTA lf{};
        if (live->id != copy->id || copy->font == nullptr || copy->font->GetLogFont(&lf) <= 0)
            continue;
        auto* font = new CFont;
        if (!font->CreateFontIndirect(&lf)) {
            delete font;
            continue;
        }
        // The old font goes only after its replacement exists, so a failed creation leaves the
        // item usable. Pointers to the old CFont are dead from here on and must be fetched again.
        delete live->font;
        live->font = font;
        live->name = copy->name;
    }
}

void CPublicData::RestoreDefaultOptions()
{
    for (INT_PTR i = 0; i < m_optionList.GetSize() && i < m_defaultOptions.GetSize(); ++i) {
        OptionItem* live = m_optionList.GetAt(i);
        const OptionItem* copy = m_defaultOptions.GetAt(i);
        if (live->id == copy->id)
            live->value = copy->value;
    }
    // The flags are reset even when no option matched.
    m_displayFlags[0] = g_defaultDisplayFlags[0];
    m_displayFlags[1] = g_defaultDisplayFlags[1];
}

// The path is the first non-empty one of file, secondFile and the general settings file. A missing
// file is created before anything else, so a call with a null key merely makes sure it exists. An
// unknown mode returns 1 without committing a change.
int CPublicData::EditIniKey(LPCSTR key, LPCSTR section, LPCSTR file, int mode, LPCSTR newKey, LPCSTR secondFile)
{
    CString path = file != nullptr ? file : "";
    if (path.IsEmpty())
        path = secondFile != nullptr ? secondFile : "";
    if (path.IsEmpty())
        path = GetSettingsFilePath();
    if (path.IsEmpty())
        return 0;
    if (!SettingsFileExists(path)) {
        // CREATE_NEW fails if another program made the file in the meantime, so its contents are
        // not cut off.
        HANDLE created = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created != INVALID_HANDLE_VALUE)
            ::CloseHandle(created);
    }
    if (key == nullptr)
        return 1;
    // The user's definitions change through a copy put in place whole: a failed or stopped
    // write leaves the old file, and a reader never sees it half written.
    ProfileWriteAside aside(path);
    switch (mode) {
    case kEditIniEmptyValue:
        aside.WriteString(section, key, "");
        break;
    // The section argument plays no part here: the key is removed from each section listed in the
    // file.
    case kEditIniDeleteEverywhere: {
        CStringArray sections;
        ReadIniSectionNames(nullptr, sections, path, "");
        for (INT_PTR i = 0; i < sections.GetSize(); ++i)
            aside.WriteString(sections[i], key, nullptr);
        break;
    }
    case kEditIniDelete:
        aside.WriteString(section, key, nullptr);
        break;
    // Also works across the listed sections and ignores the section argument. The new key starts
    // with an empty value; the old value is not carried over.
    case kEditIniRename: {
        CStringArray sections;
        ReadIniSectionNames(nullptr, sections, path, "");
        for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
            CStringArray entries;
            ReadIniSectionNames(sections[i], entries, path, "");
            for (INT_PTR j = 0; j < entries.GetSize(); ++j) {
                if (entries[j].CompareNoCase(key) != 0)
                    continue;
                // Names are compared without regard to case, and the entry is removed under the
                // spelling found in the file. Only the first match in a section is handled.
                aside.WriteString(sections[i], entries[j], nullptr);
                // A null new key would remove the whole section: then the entry only goes.
                if (newKey != nullptr)
                    aside.WriteString(sections[i], newKey, "");
                break;
            }
        }
        break;
    }
    default:
        return 1;
    }
    // The edits take effect with this commit, so a failure here is reported as 0.
    return aside.Commit() ? 1 : 0;
}
