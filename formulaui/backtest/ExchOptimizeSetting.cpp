/*
 * Keeps a range and a mark for each parameter of a formula and numbers the runs over the marked
 * ones. InitFromFormula or Serialize fills the set, GetRunCount tells how many runs there are, and
 * ApplyRun turns a run number into parameter values. Items and marks are two parallel arrays of
 * m_capacity entries owned by the set; m_count says how many are in use. Allocate empties the set
 * first, so a failure leaves it empty rather than with old data.
 */
#include "formulaui/backtest/ExchOptimizeSetting.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/Value.h"
#include "formulaui/backtest/ExchArchiveBounds.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "platform/classlib/Archive.h"

namespace {

// The least one stored item takes: an empty name string and three doubles.
constexpr uint64_t kMinStoredItem = 1 + 3 * 8;

}  // namespace

ExchOptimizeSetting::ExchOptimizeSetting() : ExchSettingPart(kExchOptimizePart) {}

ExchOptimizeSetting::~ExchOptimizeSetting() { Free(); }

void ExchOptimizeSetting::Free() {
    delete[] m_pItems;
    delete[] m_pMarks;
    m_pItems = nullptr;
    m_pMarks = nullptr;
    m_count = 0;
    m_capacity = 0;
}

int ExchOptimizeSetting::Allocate(int32_t n) {
    Free();
    if (n <= 0) return 0;
    m_pItems = new (std::nothrow) ExchOptimizeParam[static_cast<size_t>(n)];
    m_pMarks = new (std::nothrow) char[static_cast<size_t>(n)];
    if (m_pItems == nullptr || m_pMarks == nullptr) {
        Free();
        return 0;
    }
    m_capacity = n;
    return 1;
}

void ExchOptimizeSetting::CopyFrom(const ExchOptimizeSetting& other) {
    // Allocate frees the arrays first, so copying from itself must be caught here. An invalid
    // source, or no memory, leaves this set empty.
    if (&other == this) return;
    m_kind = other.m_kind;
    if (!other.IsValid()) {
        Free();
        return;
    }
    if (!Allocate(other.m_capacity)) return;
    m_count = other.m_count;
    std::memcpy(m_pItems, other.m_pItems, sizeof(ExchOptimizeParam) * static_cast<size_t>(m_count));
    std::memcpy(m_pMarks, other.m_pMarks, static_cast<size_t>(m_count));
}

// An emptied set is not valid, since its arrays are null and its capacity is 0.
bool ExchOptimizeSetting::IsValid() const {
    return m_pItems != nullptr && m_pMarks != nullptr && m_capacity > 0 && m_count >= 0 && m_count <= m_capacity;
}

int ExchOptimizeSetting::IsSelected(int index) const {
    return IsValid() && index >= 0 && index < m_count && m_pMarks[index] == 'y' ? 1 : 0;
}

int ExchOptimizeSetting::CountSelected() const {
    if (!IsValid()) return 0;
    return static_cast<int>(std::count(m_pMarks, m_pMarks + m_count, 'y'));
}

// k counts marks, not positions: with marks n, y, n, y, k = 1 gives position 3.
int ExchOptimizeSetting::GetSelectedIndex(int k) const {
    if (!IsValid() || k < 0) return -1;
    for (int i = 0; i < m_count; ++i)
        if (m_pMarks[i] == 'y' && k-- == 0) return i;
    return -1;
}

const ExchOptimizeParam* ExchOptimizeSetting::GetSelectedItem(int k) const { return GetItem(GetSelectedIndex(k)); }

const ExchOptimizeParam* ExchOptimizeSetting::GetItem(int index) const {
    return IsValid() && index >= 0 && index < m_count ? &m_pItems[index] : nullptr;
}

ExchOptimizeParam* ExchOptimizeSetting::GetItem(int index) {
    return IsValid() && index >= 0 && index < m_count ? &m_pItems[index] : nullptr;
}

int32_t ExchOptimizeSetting::GetRunCount() const {
    if (!IsValid() || CountSelected() == 0) return 0;
    int64_t runs = 1;
    for (int i = 0; i < m_count; ++i) {
        if (m_pMarks[i] != 'y') continue;
        const int32_t values = m_pItems[i].GetStepCount();
        if (values < 1) return 0;  // a damaged range has no value to try
        // Both factors are at most INT32_MAX, so the 64-bit product cannot overflow before it is
        // cut back.
        runs = std::min<int64_t>(runs * values, INT32_MAX);
    }
    return static_cast<int32_t>(runs);
}

int ExchOptimizeSetting::ApplyRun(int32_t run, ExchRunResult& result) const {
    if (!IsValid() || run < 0 || run >= GetRunCount() || result.m_parameterValues.empty()) return 0;
    int k = CountSelected() - 1;
    int32_t r = run;
    // With two marked parameters of 3 and 4 values, run 6 gives digit 6 % 4 = 2 for the last and 6
    // / 4 = 1 for the first. Once r is 0 the marked parameters before that are not written and
    // keep what the result already holds.
    while (r > 0 && k >= 0) {
        const int position = GetSelectedIndex(k);
        const ExchOptimizeParam& p = m_pItems[position];
        // d is at least 1: GetRunCount is 0 if a marked range has no value, and the check at the
        // top then refuses the run.
        const int32_t d = p.GetStepCount();
        const int32_t digit = r % d;
        r /= d;
        if (static_cast<size_t>(position) < result.m_parameterValues.size())
            result.m_parameterValues[static_cast<size_t>(position)] = std::min(p.min + digit * p.step, p.max);
        --k;
    }
    return 1;
}

int ExchOptimizeSetting::InitFromFormula(CExpression* formula, bool selectAll) {
    if (formula == nullptr) return 0;
    CExpressionMap* params = formula->GetParamMap();
    if (params == nullptr) {
        Free();
        return 1;
    }
    const int count = params->GetOrderCount();
    if (!Allocate(count)) return 0;
    for (int i = 0; i < count; ++i) {
        ExchOptimizeParam& item = m_pItems[i];
        // Allocate does not clear the memory; a parameter that is not numeric keeps an empty name
        // and a range from 0 to 0, which counts as one value.
        std::memset(&item, 0, sizeof item);
        item.step = 1.0;
        auto* value = static_cast<CValue*>(params->GetOrderAt(i));
        if (value != nullptr && value->TestFlags(kValueNumeric))
            item.InitFromParameter(static_cast<CNumericValue*>(value), formula, selectAll);
        m_pMarks[i] = selectAll ? 'y' : 'n';
    }
    m_count = count;
    return 1;
}

void ExchOptimizeSetting::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The capacity is stored as the count it holds: a reader refuses a capacity that the
        // items after it cannot fill, so room beyond the count is not kept in files.
        const int32_t count = IsValid() ? m_count : 0;
        ar << count << count;
        for (int i = 0; i < count; ++i) m_pItems[i].Serialize(ar);
        ar << CString(m_pMarks != nullptr ? m_pMarks : "", count);
        return;
    }
    Free();
    int32_t count = 0, capacity = 0;
    ar >> count >> capacity;
    // Checked before Allocate: the loop below writes count items into capacity places.
    if (count > capacity) AfxThrowArchiveException(CArchiveException::badIndex);
    CheckArchiveCount(ar, count, kMinStoredItem);
    CheckArchiveCount(ar, capacity, kMinStoredItem);
    try {
        if (capacity > 0 && !Allocate(capacity)) {
            // No room: the items and the marks are read and dropped.
            ExchOptimizeParam dropped{};
            for (int i = 0; i < count; ++i) dropped.Serialize(ar);
            CString marks;
            ar >> marks;
            return;
        }
        for (int i = 0; i < count; ++i) m_pItems[i].Serialize(ar);
        CString marks;
        ar >> marks;
        if (m_pMarks != nullptr) {
            // A marks string shorter than the set leaves the rest unmarked; a longer one is cut.
            std::memset(m_pMarks, 'n', static_cast<size_t>(m_capacity));
            std::memcpy(m_pMarks, marks.GetString(), std::min<size_t>(static_cast<size_t>(m_capacity), static_cast<size_t>(marks.GetLength())));
        }
        // The count stays 0 until all items and marks are read; an exception on the way empties
        // the set and is passed on.
        m_count = count;
    } catch (...) {
        Free();
        throw;
    }
}
