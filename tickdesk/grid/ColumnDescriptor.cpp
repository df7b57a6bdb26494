/*
 * Supplies a grid column's style, heading, font, colour and width from the property record of its
 * id, or from defaults where there is none. mask and format are pointers into that record, so a
 * write through them changes the record and not just this descriptor. UseOwnRecord cuts the tie by
 * moving the descriptor to a private copy. In the style and heading format words -1 means unset,
 * and the constructor fills it in.
 */
#include "tickdesk/grid/ColumnDescriptor.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"

namespace {
constexpr int16_t kColumnFontId = 2005;  // "报表字段文本"

bool InRange(uint16_t id, uint16_t first, uint16_t last)
{
    return id >= first && id <= last;
}

// The shared words of descriptors without a record; each read sets them again.
int32_t g_sharedDataMask = kColumnDefaultMask;
int32_t g_sharedDataFormat = kColumnDefaultFormat;

// Returns the address of a colour, not its value, so a later change of the colour item is seen
// without another lookup. An id of -1, or one with no item, falls back to the grid's default
// colour.
COLORREF* ColourOf(const ColumnProperty* record)
{
    if (record == nullptr || record->colourId == -1)
        return GridDefaultColourWord();
    ColorItem* item = GetPublicData()->FindColorItem(static_cast<int16_t>(record->colourId));
    return item != nullptr ? &item->color : GridDefaultColourWord();
}
}  // namespace

int32_t DefaultColumnStyleExtra(uint16_t id)
{
    // The single ids and the ranges below do not overlap, so the order of the tests does not
    // matter. A new id must keep to that. Id 10050 gives 0x600, 10220 gives 0x18000000, and 10100,
    // which is in no group, gives kColumnStyleAuto.
    switch (id) {
    case 10048: case 10049: case 10083: case 11001: case 11003: case 11004: case 11042: case 11043:
    case 11061: case 11066:
        return 0x400;
    case 10050:
        return 0x600;
    case 10057: case 11002: case 11007:
        return 0xC00;
    default:
        break;
    }
    if (InRange(id, 10053, 10056) || InRange(id, 11021, 11028))
        return 0x400;
    if (InRange(id, 10216, 10227))
        return 0x18000000;
    if (InRange(id, 10128, 10146) || InRange(id, 10204, 10215) || InRange(id, 10228, 10249))
        return kColumnStyleTwoRowHeading;
    return kColumnStyleAuto;
}

// Joins three parts by OR: the kind of cell, the extra bits of the id and the default mask. Id
// 11042 becomes number | 0x400 | mask; 11068 becomes horizontal drawing | auto | mask.
int32_t DefaultColumnStyle(uint16_t id)
{
    int32_t kind = kColumnStyleNumber;
    if (id == 10047 || id == 11000 || id == 11020 || id == 11040 || id == 11060)
        kind = kColumnStyleCharacter;
    else if (id == 11068)
        kind = kColumnStyleHorizontalDrawing;
    return kind | DefaultColumnStyleExtra(id) | kColumnDefaultMask;
}

FontItem* DefaultColumnFont(uint16_t)
{
    return GetPublicData()->GetFontMember(kColumnFontId);
}

ColumnDescriptor::ColumnDescriptor(uint16_t id) : m_columnId(id), m_record(GetColProperty(id))
{
    if (m_record != nullptr) {
        mask = &m_record->styleWord;
        format = &m_record->headingFormat;
    } else {
        mask = &m_ownStyle;
        format = &m_ownHeadingFormat;
        m_ownFlags = kDescriptorOwnStyle | kDescriptorOwnHeadingFormat;
    }
    // Filled through the pointer: where there is a record, the default is stored in it, and the
    // next descriptor built on that record finds the word already set.
    if (*mask == -1)
        *mask = DefaultColumnStyle(id);
    if (*format == -1)
        *format = kColumnDefaultHeadingFormat;
    text = GetColumnName(id);
    m_font = DefaultColumnFont(id);
    textColour = ColourOf(m_record);
    // Points back at this object, so it holds only while the descriptor stays at this address.
    itemData = this;
}

ColumnDescriptor::~ColumnDescriptor() = default;

void ColumnDescriptor::RefreshColour() { textColour = m_ownColour != nullptr ? m_ownColour : ColourOf(GetRecord()); }

void ColumnDescriptor::UseOwnRecord(LPCSTR heading, int width, COLORREF* colour)
{
    // A second call builds on the private record of the first, so its data words and colour id
    // carry over.
    const ColumnProperty* shared = m_own != nullptr ? m_own.get() : GetRecord();
    auto own = std::make_unique<ColumnProperty>(heading != nullptr ? heading : "", shared != nullptr ? shared->dataMask : -1,
                                                shared != nullptr ? shared->dataFormat : -1, *mask, *format, width);
    own->colourId = shared != nullptr ? shared->colourId : -1;
    // The new record must be complete before this line: mask and format may still point into the
    // old private record, which the assignment destroys. They are set to the new one right after.
    m_own = std::move(own);
    m_record = m_own.get();
    mask = &m_own->styleWord;
    format = &m_own->headingFormat;
    m_ownFlags = 0;
    // The colour is borrowed, not copied, so it must live as long as this descriptor uses it. Null
    // goes back to the record's colour.
    m_ownColour = colour;
    text = m_own->headingText;
    RefreshColour();
}

void ColumnDescriptor::UseOwnRecordOf(const ColumnDescriptor& source)
{
    if (source.m_own == nullptr)
        return;
    // This call takes the style and heading format from the descriptor's own current words, so the
    // source's are written over them afterwards.
    UseOwnRecord(source.m_own->headingText, source.m_own->width, source.m_ownColour);
    *mask = source.m_own->styleWord;
    *format = source.m_own->headingFormat;
}

ColumnProperty* ColumnDescriptor::GetRecord()
{
    // A failed lookup is not remembered: while the pointer is null each call asks again, so a
    // record added later is found.
    if (m_record == nullptr)
        m_record = GetColProperty(m_columnId);
    return m_record;
}

CString ColumnDescriptor::GetHeadingText()
{
    ColumnProperty* record = GetRecord();
    return record != nullptr ? record->headingText : GetColumnName(m_columnId);
}

int32_t* ColumnDescriptor::GetDataMaskPtr()
{
    if (ColumnProperty* record = GetRecord())
        return &record->dataMask;
    // Descriptors without a record share this word, so a value written through the pointer lasts
    // until the next such call resets it.
    g_sharedDataMask = kColumnDefaultMask;
    return &g_sharedDataMask;
}

int32_t* ColumnDescriptor::GetDataFormatPtr()
{
    if (ColumnProperty* record = GetRecord())
        return &record->dataFormat;
    g_sharedDataFormat = kColumnDefaultFormat;
    return &g_sharedDataFormat;
}

void ColumnDescriptor::SetFormat(int32_t value, bool dataFlag)
{
    if (dataFlag)
        *GetDataFormatPtr() = value;
    else
        *format = value;
}

int GetColumnWidthById(ColumnDescriptor* descriptor)
{
    ColumnProperty* record = descriptor != nullptr ? descriptor->GetRecord() : nullptr;
    return record != nullptr ? record->width : kColumnUnknownWidth;
}

ColumnProperty* SetColumnWidthById(ColumnDescriptor* descriptor, int width)
{
    ColumnProperty* record = descriptor != nullptr ? descriptor->GetRecord() : nullptr;
    // The width is clamped before it is stored. A null result tells the caller that there was no
    // record and nothing was kept.
    if (record != nullptr)
        record->width = ClampColumnWidth(width);
    return record;
}
