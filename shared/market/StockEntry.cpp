#include "shared/market/StockEntry.h"
#include <cstring>
#include "platform/classlib/Archive.h"
#include "shared/market/FixedText.h"

StockEntry::StockEntry()
{
    ClearFields();
}

StockEntry::~StockEntry() = default;

void StockEntry::ClearFields()
{
    key.Clear();
    std::memset(name, 0, sizeof(name));
    std::memset(pinyin, 0, sizeof(pinyin));
    previousClose = 0;
    averageVolume = 0;
}

CString StockEntry::GetName() const
{
    CString text = FixedFieldText(name, sizeof(name));
    text.TrimRight();
    text.TrimLeft();
    return text;
}

void StockEntry::CopyFrom(const StockEntry* other)
{
    if (!other || other == this)
        return;
    key = other->key;
    std::memcpy(name, other->name, sizeof(name));
    std::memcpy(pinyin, other->pinyin, sizeof(pinyin));
    previousClose = other->previousClose;
    averageVolume = other->averageVolume;
}

void StockEntry::Serialize(CArchive& ar)
{
    SerializeBase(ar);
}

void StockEntry::SerializeBase(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(key.type);
        ar << key.GetCode();
        ar << GetName();
        ar << FixedFieldText(pinyin, sizeof(pinyin));
        ar << static_cast<LONG>(previousClose);
        ar << static_cast<LONG>(averageVolume);
        return;
    }
    WORD type = 0;
    CString text;
    ar >> type;
    key.type = type;
    ar >> text;
    SetFixedField(key.code, sizeof(key.code), text);
    ar >> text;
    SetFixedField(name, sizeof(name), text);
    ar >> text;
    SetFixedField(pinyin, sizeof(pinyin), text);
    LONG value = 0;
    ar >> value;
    previousClose = value;
    ar >> value;
    averageVolume = value;
}
