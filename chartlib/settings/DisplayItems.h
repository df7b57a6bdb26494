// The named display items: one colour, one font, one option, and the pointer arrays that list
// them. An item's Set fills it and, given a list, registers it: it joins the list and a copy
// of it is kept as the default that restoring the defaults copies back.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/MapPtrToPtr.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/TypedPtrArray.h"

class CFont;
struct ColorItem;
struct FontItem;
struct OptionItem;

using ColorItemArray = CTypedPtrArray<CPtrArray, ColorItem*>;
using FontItemArray = CTypedPtrArray<CPtrArray, FontItem*>;
using OptionItemArray = CTypedPtrArray<CPtrArray, OptionItem*>;

// Option types.
enum OptionType : uint8_t { kOptionBit = 1, kOptionValue = 2 };

struct ColorItem {
    int16_t id = -1;
    COLORREF color = 0xFFFFFF;
    int32_t penStyle = 0;  // GDI pen style for line colours, -1 for others
    int32_t penWidth = 0;  // pixels for line colours, 0 where it does not apply
    CString name;

    // Registers into list when given; the default copy goes to defaults, or to the global
    // object's default colours when defaults is null.
    void Set(int16_t newId, COLORREF newColor, LPCSTR newName, ColorItemArray* list, int32_t newPenStyle,
             int32_t newPenWidth, ColorItemArray* defaults = nullptr);
    // A painter makes a pen of the item only then.
    bool IsLine() const { return penStyle > -1 && penWidth > 0; }
};

struct FontItem {
    FontItem() = default;
    ~FontItem();
    FontItem(const FontItem&) = delete;
    FontItem& operator=(const FontItem&) = delete;

    // Takes over newFont (the old font deleted). Registered as ColorItem::Set does; the
    // default copy holds its own font made from the same description.
    void Set(int16_t newId, CFont* newFont, LPCSTR newName, FontItemArray* list, FontItemArray* defaults = nullptr);

    int16_t id = -1;
    CFont* font = nullptr;  // owned
    CString name;
};

struct OptionItem {
    // Fills the item; with a list it joins the list and, with a key map too, is mapped by its
    // key unless an earlier item holds that key. A default copy is always made (into
    // defaults, or the global object's default options when null).
    void Set(int16_t newId, LPCSTR newName, int32_t newKey, OptionItemArray* list, uint8_t newType,
             LPCSTR newValue, CMapPtrToPtr* keyMap, OptionItemArray* defaults = nullptr);

    CString name;
    int16_t id = 0;
    uint8_t type = 0;   // OptionType
    int32_t key = 0;    // bit mask (kOptionBit) or reader's key (kOptionValue)
    CString value;      // parsed by each reader; for a bit option only the registered text
};

// The value stored under key, or else stores value under key and returns it: the first
// option registered under a key stays.
void* FindOrAddMapValue(CMapPtrToPtr& map, void* key, void* value);
