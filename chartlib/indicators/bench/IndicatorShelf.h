// MACD, KDJ and three moving averages compiled into the display settings' formula map, for
// the series benchmark and the demo.
#pragma once
#include <initializer_list>
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/NumericValue.h"
#include "formula/functions/BuiltinFunctionTable.h"

// Owns a function table and a formula map, publishes both through process-wide pointers and
// compiles the sample indicators while it is being constructed. The functions are registered and
// shared before the first Add, because Add compiles its formula at once. One shelf should exist at
// a time, since a second one would replace the pointers of the first.
class IndicatorShelf {
public:
    IndicatorShelf()
    {
        RegisterBuiltinFunctions(&m_functions);
        SetSharedNameMaps(nullptr, &m_functions);
        GetPublicData()->m_formulaMaps[0] = &m_formulas;
        Add("MACD", "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,M);MACD:(DIF-DEA)*2,COLORSTICK;",
            {{"SHORT", 12}, {"LONG", 26}, {"M", 9}});
        Add("KDJ",
            "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;",
            {{"N", 9}, {"M1", 3}, {"M2", 3}});
        Add("MA", "MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);", {});
    }
    ~IndicatorShelf()
    {
        // Each map is taken out of the shared place before it is destroyed, so that no global
        // pointer is left to freed entries.
        GetPublicData()->m_formulaMaps[0] = nullptr;
        DestroyMap(&m_formulas, false);
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&m_functions, false);
    }
    IndicatorShelf(const IndicatorShelf&) = delete;
    IndicatorShelf& operator=(const IndicatorShelf&) = delete;

    struct Param {
        const char* name;
        double value;
    };
    // A formula of kind 1 compiled into the map.
    void Add(const char* name, const char* source, std::initializer_list<Param> params)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->m_kind = 1;
        for (const Param& p : params) {
            auto* value = new CNumericValue;
            // Every parameter gets the same limits of 1 to 300 around its default, such as 26 for
            // LONG.
            value->SetMinimum(1);
            value->SetMaximum(300);
            value->SetValue(p.value);
            formula->AddParameter(p.name, value);
        }
        formula->SetSource(source);
        auto* value = new CExpValue;
        value->SetFormula(formula);
        // The map entry, keyed by name and kind, is in place before compiling.
        m_formulas.SetAt(MakeFormulaKey(name, 1), value);
        formula->Compile();
    }

private:
    CExpressionMap m_formulas;
    CExpressionMap m_functions;
};
