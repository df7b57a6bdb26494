/*
 * Fills colour, font and option items and registers them. The list receives the item itself, so
 * the item must outlive its use there, while the defaults receive a separate heap copy. Because
 * that copy is taken after the fields are set, later changes to the item do not reach the default.
 */
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"

void ColorItem::Set(int16_t newId, COLORREF newColor, LPCSTR newName, ColorItemArray* list, int32_t newPenStyle,
                    int32_t newPenWidth, ColorItemArray* defaults)
{
    id = newId;
    color = newColor;
    penStyle = newPenStyle;
    penWidth = newPenWidth;
    name = newName != nullptr ? newName : "";
    if (list == nullptr)
        return;
    list->Add(this);
    auto* copy = new ColorItem(*this);
    (defaults != nullptr ? defaults : &GetPublicData()->m_defaultColors)->Add(copy);
}

FontItem::~FontItem()
{
    delete font;
}

void FontItem::Set(int16_t newId, CFont* newFont, LPCSTR newName, FontItemArray* list, FontItemArray* defaults)
{
    id = newId;
    // Passing the font already held must not delete it, as the pointer is stored again below.
    if (font != newFont)
        delete font;
    font = newFont;
    name = newName != nullptr ? newName : "";
    if (list == nullptr)
        return;
    list->Add(this);
    CFont* second = nullptr;
    LOGFONTA lf{};
    if (font != nullptr && font->GetLogFont(&lf) > 0) {
        second = new CFont;
        if (!second->CreateFontIndirect(&lf)) {
            delete second;
            second = nullptr;
        }
    }
    // Copied field by field, since FontItem forbids copying: two items sharing one owned font
    // would both delete it. The default's font stays null when the description cannot be read or
    // the font cannot be created.
    auto* copy = new FontItem;
    copy->id = id;
    copy->font = second;
    copy->name = name;
    (defaults != nullptr ? defaults : &GetPublicData()->m_defaultFonts)->Add(copy);
}

void OptionItem::Set(int16_t newId, LPCSTR newName, int32_t newKey, OptionItemArray* list, uint8_t newType,
                     LPCSTR newValue, CMapPtrToPtr* keyMap, OptionItemArray* defaults)
{
    name = newName != nullptr ? newName : "";
    id = newId;
    type = newType;
    key = newKey;
    value = newValue != nullptr ? newValue : "";
    if (list != nullptr) {
        list->Add(this);
        if (keyMap != nullptr) {
            FindOrAddMapValue(*keyMap, reinterpret_cast<void*>(static_cast<intptr_t>(key)), this);
        }
    }
    (defaults != nullptr ? defaults : &GetPublicData()->m_defaultOptions)->Add(new OptionItem(*this));
}

void* FindOrAddMapValue(CMapPtrToPtr& map, void* key, void* value)
{
    void* earlier = nullptr;
    // The test is whether the key exists, so a stored null also counts as taken and is returned.
    if (map.Lookup(key, earlier))
        return earlier;
    map.SetAt(key, value);
    return value;
}
