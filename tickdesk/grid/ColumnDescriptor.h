// One grid column bound to the column dictionary: the heading cell item that a report table
// makes for each of its columns. Its style word and heading format are the dictionary
// record's own words, so a change made through one table is seen by every table that shows
// the column; an id without a record gets words of the descriptor's own, and a column one
// table heads in its own way (a formula line's) a record of its own.
#pragma once
#include <cstdint>
#include <memory>
#include "tickdesk/grid/GridCellItem.h"

class ColumnProperty;
struct FontItem;

// Own-word flags.
constexpr uint8_t kDescriptorOwnStyle = 0x01;
constexpr uint8_t kDescriptorOwnHeadingFormat = 0x02;

// The style word the first descriptor of a column computes: kind | extra bits | 0x75.
int32_t DefaultColumnStyle(uint16_t id);
int32_t DefaultColumnStyleExtra(uint16_t id);
// The font of every column.
FontItem* DefaultColumnFont(uint16_t id);

class ColumnDescriptor : public GridCellItem {
public:
    explicit ColumnDescriptor(uint16_t id);
    ~ColumnDescriptor();
    ColumnDescriptor(const ColumnDescriptor&) = delete;
    ColumnDescriptor& operator=(const ColumnDescriptor&) = delete;

    uint16_t ColumnId() const { return m_columnId; }
    uint8_t OwnWordFlags() const { return m_ownFlags; }
    int32_t StyleWord() const { return *mask; }
    FontItem* Font() const { return m_font; }

    // The cached record, looked up once when empty.
    ColumnProperty* GetRecord();
    CString GetHeadingText();
    int32_t* GetDataMaskPtr();
    int32_t* GetDataFormatPtr();
    // With dataFlag the record's data format, else the heading format.
    void SetFormat(int32_t value, bool dataFlag);
    // The text colour again from the record's colour id, after the record changed.
    void RefreshColour();
    // The column of this table alone (a formula line's): heading, width, style and heading
    // format move into a record of the descriptor's own, started from the shared one, so that
    // another table showing the same id keeps its own heading. The texts are drawn in colour
    // (not owned; null keeps the record's colour).
    void UseOwnRecord(LPCSTR heading, int width, COLORREF* colour);
    // The same own record as source's, when it has one.
    void UseOwnRecordOf(const ColumnDescriptor& source);
    bool HasOwnRecord() const { return m_own != nullptr; }
    // The colour it was given is about to go: no reference to it stays.
    void ForgetOwnColour()
    {
        m_ownColour = nullptr;
        textColour = nullptr;
    }

    // The smallest and largest value of the column's rows, kept by the report table for
    // bar cells.
    float barMin = 0.0f;
    float barMax = 0.0f;

private:
    uint8_t m_ownFlags = 0;
    uint16_t m_columnId;
    ColumnProperty* m_record;
    FontItem* m_font = nullptr;
    int32_t m_ownStyle = -1;
    int32_t m_ownHeadingFormat = -1;
    std::unique_ptr<ColumnProperty> m_own;
    COLORREF* m_ownColour = nullptr;
};

// The record's width in characters, 7 without a record.
int GetColumnWidthById(ColumnDescriptor* descriptor);
// Sets the record's width (clamped to 255 characters, the saved width untouched); the
// record, or null when there is none.
ColumnProperty* SetColumnWidthById(ColumnDescriptor* descriptor, int width);
