// A part of the back-test settings: its kind byte and its archive form.
#pragma once
#include <cstdint>

class CArchive;

enum ExchSettingKind : uint8_t {
    kExchFormulaPart = 1,
    kExchModelPart = 2,
    kExchBuyPart = 3,
    kExchClosePart = 4,
    kExchOptimizePart = 5,
};

class ExchSettingPart {
public:
    explicit ExchSettingPart(uint8_t kind) : m_kind(kind) {}
    virtual ~ExchSettingPart() = default;
    virtual void Serialize(CArchive& ar) = 0;

    uint8_t m_kind;
};
