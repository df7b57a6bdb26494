// Finding a formula's texts and listing its parameter prompts and output lines.
#include <cmath>
#include <cstring>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/OutputLineRecord.h"

OutputLineRecord::OutputLineRecord() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

namespace {

CStringArray g_promptLines;
CString g_titleParameters;

bool ContainsUpper(const CString& field, LPCSTR search) {
    CString upper(field.GetString());
    upper.MakeUpper();
    return upper.Find(search) >= 0;
}

CString FormatBound(double x) {
    CString text;
    text.Format("%f", x);
    return TrimNumberText(text);
}

int32_t ToInt(double x) {
    if (!std::isfinite(x) || x >= 2147483648.0 || x <= -2147483649.0) return 0;
    return static_cast<int32_t>(x);
}

}  // namespace

CString TrimNumberText(const CString& text) {
    CString out(text);
    if (out.Find('.') >= 0) {
        out.TrimRight('0');
        if (!out.IsEmpty() && out[out.GetLength() - 1] == '.') out.Truncate(out.GetLength() - 1);
    }
    if (out == "0") out.Empty();
    return out;
}

BOOL CExpression::Find(LPCSTR search, CString& result, uint32_t flags) {
    LPCSTR what = search != nullptr ? search : "";
    CString source(m_source.GetString());
    struct Field { uint32_t flag; const CString* text; };
    const Field fields[] = {{kFindName, &m_name}, {kFindDescription, &m_description}, {kFindNotes, &m_notes},
                            {kFindWizard, &m_wizardText}, {kFindSource, &source}};
    bool found = false;
    for (const Field& f : fields)
        if ((flags & f.flag) && ContainsUpper(*f.text, what)) found = true;
    result = GetKey() + "公式全名" + m_description + "公式描述" + m_notes + "公式注释" + m_wizardText + "参数精灵" +
             source + "公式表达式";
    return found ? TRUE : FALSE;
}

CStringArray& CExpression::GetParamPromptLines() {
    g_promptLines.RemoveAll();
    CExpressionMap* params = GetParamMap();
    if (params == nullptr) return g_promptLines;
    g_promptLines.Add(" 请设置计算参数：");
    for (int i = 0; i < params->GetOrderCount(); ++i) {
        auto* value = static_cast<CValue*>(params->GetOrderAt(i));
        if (value == nullptr || !value->TestFlags(kValueNumeric)) continue;
        auto* numeric = static_cast<CNumericValue*>(value);
        CString name;
        name.Format("%s:", (LPCSTR)params->GetKeyOf(value));
        CString line;
        line.Format("%sParam#%i(%s-%s)", (LPCSTR)name, i + 1, (LPCSTR)FormatBound(numeric->GetMinimum()),
                    (LPCSTR)FormatBound(numeric->GetMaximum()));
        g_promptLines.Add(line);
    }
    return g_promptLines;
}

int CExpression::GetOutputLines(CString& title, CPtrList& lines) {
    if (m_pVariables == nullptr || m_pVariables->GetCount() == 0) return 0;
    if (m_pVariables->m_pOrder == nullptr) return static_cast<int>(lines.GetCount());
    try {
        for (int i = 0; i < m_pVariables->GetOrderCount(); ++i) {
            auto* entry = static_cast<CValue*>(m_pVariables->GetOrderAt(i));
            if (entry == nullptr) continue;
            if (i == 0 && entry->GetExpression() != nullptr) title = FormatParameterValues(entry->GetExpression());
            if (!entry->TestFlags(kValueOutputLine)) continue;
            auto* record = new OutputLineRecord();
            record->styleFlags = kValueOutputLine;
            if (!entry->TestFlags(kValueUnnamedLine)) {
                CString name = m_pVariables->GetKeyOf(entry).Left(256);
                std::memcpy(record->name, name.GetString(), static_cast<size_t>(name.GetLength()));
            }
            CExpressionMap* styles = entry->IsKindOf(RUNTIME_CLASS(CExpValue))
                                         ? static_cast<CExpValue*>(entry)->GetStyleItems()
                                         : nullptr;
            for (int s = 0; styles != nullptr && s < styles->GetOrderCount() && s < 4; ++s) {
                auto* item = static_cast<CValue*>(styles->GetOrderAt(s));
                int32_t value = item != nullptr ? ToInt(item->GetNumber(nullptr)) : 0;
                if (s == 0) record->styleFlags |= value;
                else record->styleArgs[s - 1] = value;
            }
            lines.AddTail(static_cast<void*>(record));
        }
    } catch (...) {
        return 0;
    }
    return static_cast<int>(lines.GetCount());
}

CString FormatParameterValues(CExpression* formula) {
    CString text;
    CExpressionMap* params = formula != nullptr ? formula->GetParamMap() : nullptr;
    for (int i = 0; params != nullptr && i < params->GetOrderCount(); ++i) {
        auto* value = static_cast<CValue*>(params->GetOrderAt(i));
        if (i > 0) text += ",";
        text.AppendFormat("%d", value != nullptr ? ToInt(value->GetNumber(nullptr)) : 0);
    }
    return text;
}

CString& GetTitleParameters(CExpression* formula) {
    g_titleParameters.Empty();
    CExpressionMap* variables = formula != nullptr ? formula->GetVariableMap() : nullptr;
    auto* first = variables != nullptr ? static_cast<CValue*>(variables->GetOrderAt(0)) : nullptr;
    if (first != nullptr) g_titleParameters = FormatParameterValues(first->GetExpression());
    return g_titleParameters;
}
