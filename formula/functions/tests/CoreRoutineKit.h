// Calls core routines directly, the way the evaluator does: argument nodes are constants, given
// series or nested routine calls, evaluated by a formula that knows only these three kinds.
#pragma once
#include <gtest/gtest.h>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>
#include "formula/engine/DataSeries.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/ZqDataSource.h"

constexpr double INV = kInvalidValue;
using Values = std::vector<double>;

// The payload of a call node: Call fills it and KitFormula reads it back by a cast. args holds
// pointers to nodes that the kit owns.
struct NestedCall {
    FormulaRoutine routine = nullptr;
    FormulaArgs args;
};

class KitFormula : public CExpression {
public:
    int evaluations = 0;
    // The answer is either a scalar or kSeriesMarker, which says that the values are in series.
    // The caller must test for the marker before using the number.
    double Evaluate(ExprNode* node, FormulaSeries* series) override {
        ++evaluations;
        if (node->operation == kOpConstant) return node->number;
        // Text sets no payload on its node, so this test has to come before the cast to Values
        // below.
        if (node->flags & kNodeStringLiteral) return kInvalidValue;
        if (node->operation == kOpCall) {
            auto* call = static_cast<NestedCall*>(node->payload);
            // A negative status after the call means success, so it starts at -1. Once the routine
            // reports 0 or more, its value is dropped and the caller sees kInvalidValue.
            int status = -1;
            CalcValue v = call->routine(this, &call->args, series, &status);
            return status < 0 ? v.value : kInvalidValue;
        }
        const Values& values = *static_cast<const Values*>(node->payload);
        // One bar is answered as a scalar and the elements stay untouched. An index outside the
        // values, negative ones included, gives kInvalidValue: with 3 values, bar 3 is invalid.
        if (series->TestFlags(kSeriesSingleBar)) {
            int32_t i = series->barIndex;
            return i >= 0 && i < static_cast<int32_t>(values.size()) ? values[i] : kInvalidValue;
        }
        series->SetSize(static_cast<int32_t>(values.size()), CalcValue());
        for (int32_t i = 0; i < series->count; ++i) series->elements[i].value = values[i];
        return kSeriesMarker;
    }
};

class RoutineKit {
public:
    // A data source of the given bar count (its series are set with SetBarSeries).
    explicit RoutineKit(int32_t bars = 10) { source.m_barCount = bars; }

    ExprNode* Const(double x) {
        ExprNode& n = nodes_.emplace_back();
        n.operation = kOpConstant;
        n.number = x;
        return &n;
    }
    ExprNode* Series(const Values& values) {
        ExprNode& n = nodes_.emplace_back();
        n.operation = kOpName;
        n.name = nullptr;
        // The values are copied into the kit, so a caller may pass a temporary list.
        n.payload = &series_.emplace_back(values);
        return &n;
    }
    // A quoted text of the formula (the kit keeps the characters).
    ExprNode* Text(const char* text) {
        ExprNode& n = nodes_.emplace_back();
        n.operation = kOpName;
        n.flags = kNodeStringLiteral | kNodeOwnsName;
        n.name = texts_.emplace_back(text).data();
        return &n;
    }
    ExprNode* Call(FormulaRoutine routine, std::initializer_list<ExprNode*> args) {
        NestedCall& call = calls_.emplace_back();
        call.routine = routine;
        for (ExprNode* a : args) call.args.Append(a);
        ExprNode& n = nodes_.emplace_back();
        n.operation = kOpCall;
        n.payload = &call;
        return &n;
    }
    void SetBarSeries(WORD key, const Values& values) {
        DataSeries* s = source.GetOrCreateSeries(static_cast<int32_t>(values.size()), 0, key, false);
        for (size_t i = 0; i < values.size(); ++i) s->Elements()[i].value = values[i];
        // The last series set decides the bar count, over the one given to the constructor:
        // RoutineKit(10) followed by four closes has 4 bars.
        source.m_barCount = static_cast<int32_t>(values.size());
    }

    // The routine's scalar over the arguments, its series left in result.
    double Run(FormulaRoutine routine, std::initializer_list<ExprNode*> args, FormulaSeries& result,
               int* status = nullptr) {
        return Run(routine, std::vector<ExprNode*>(args), result, status);
    }
    // A status passed in goes to the routine as it stands, so a caller who reads it must set it to
    // -1 before each run. Without one, a local -1 is used.
    double Run(FormulaRoutine routine, const std::vector<ExprNode*>& args, FormulaSeries& result,
               int* status = nullptr) {
        FormulaArgs list;
        for (ExprNode* a : args) list.Append(a);
        result.dataSource = &source;
        int local = -1;
        CalcValue v = routine(&formula, &list, &result, status != nullptr ? status : &local);
        return v.value;
    }
    // The routine's series; fails the test when it does not answer the series marker.
    Values RunSeries(FormulaRoutine routine, std::initializer_list<ExprNode*> args) {
        FormulaSeries result;
        double v = Run(routine, args, result);
        // A wrong scalar fails the test but does not stop it; whatever elements the result has are
        // still returned.
        EXPECT_EQ(kSeriesMarker, v);
        Values out;
        for (int32_t i = 0; i < result.count; ++i) out.push_back(result.elements[i].value);
        return out;
    }
    // Single-bar mode at bar index.
    double RunAt(FormulaRoutine routine, std::initializer_list<ExprNode*> args, int32_t index) {
        FormulaSeries result(kSeriesSingleBar);
        result.barIndex = index;
        return Run(routine, args, result);
    }

    KitFormula formula;
    CZqDataSource source;

private:
    // Nodes point at one another and into these containers by address. A deque keeps its elements
    // in place when it grows at the end; a vector would move them and leave name and payload
    // dangling.
    std::deque<ExprNode> nodes_;
    std::deque<Values> series_;
    std::deque<NestedCall> calls_;
    std::deque<std::string> texts_;
};
