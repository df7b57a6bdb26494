// One single condition of a combination condition: a line of a formula on a period compared
// with one or two values.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

class CArchive;

class UnionItem {
public:
    UnionItem();
    virtual ~UnionItem() = default;
    UnionItem(const UnionItem&) = delete;
    UnionItem& operator=(const UnionItem&) = delete;

    // The text that describes the item, written to out and returned: "[日线]heading:MACD(12,26,9)
    // 指标线DIF上穿0" for an indicator. Kinds 1, 2, 4 and 8 need the heading; other kinds but 18
    // give the empty text.
    virtual CString& Describe(CString& out, LPCSTR heading);
    virtual int Reserved() { return 0; }

    // Nothing for a null source.
    void CopyFrom(const UnionItem* source);
    void Serialize(CArchive& ar);

    CString m_formulaName;
    int32_t m_formulaKind;   // the low byte is the formula kind; the low sentinel when unset
    int16_t m_period;        // 1-9 of the analysis periods; 64 when new
    CString m_lineName;      // the output line tested
    uint8_t m_comparison;    // ComparisonKind; 255 for none
    CString m_firstValue;    // texts holding numbers
    CString m_secondValue;
};
