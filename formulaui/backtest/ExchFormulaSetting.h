// The formula part of the back-test settings: the formula under test and its data period.
#pragma once
#include <cstdint>
#include "formulaui/backtest/ExchSettingPart.h"

class CExpression;
class CExpressionMap;

class ExchFormulaSetting : public ExchSettingPart {
public:
    ExchFormulaSetting();
    // Only the kind byte: the fields travel through SerializeFormulaPart.
    void Serialize(CArchive& ar) override;
    // Store: name and type byte (empty and 0 without a formula), exact ex-rights, period. Load:
    // the same fields; the formula is the one the map holds under that type and name, or none.
    void SerializeFormulaPart(CArchive& ar, CExpressionMap* formulas);
    void CopyFrom(const ExchFormulaSetting& other);

    CExpression* m_pFormula = nullptr;  // one of the shared formulas, not owned
    int32_t m_period = 6;
    int32_t m_exactExRights = 1;
};
