// CJointHeaderCtrl: the header of the joint-analysis list, keeping one value its dialog gives;
// buttons and keys keep their default processing.
#pragma once
#include <cstdint>
#include "platform/classlib/HeaderCtrl.h"

class CJointHeaderCtrl : public CHeaderCtrl {
public:
    explicit CJointHeaderCtrl(int32_t nValue) : m_nValue(nValue) {}
    int32_t GetValue() const { return m_nValue; }

private:
    int32_t m_nValue;
};
