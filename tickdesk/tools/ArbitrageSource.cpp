#include "tickdesk/tools/ArbitrageSource.h"
#include "shared/market/StockEntry.h"

namespace {

const char* const kFields[] = {"open", "close", "HIGH", "low"};
const char* const kOperators[] = {"+", "-", "*", "/"};

bool IsAsciiWordChar(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsPlainName(const CString& name)
{
    const auto* p = reinterpret_cast<const unsigned char*>(name.GetString());
    for (int i = 0; i < name.GetLength(); ++i) {
        if (IsAsciiWordChar(p[i]))
            continue;
        // A double-byte character: lead 0x81-0xFE, trail 0x40-0xFE without 0x7F.
        if (p[i] >= 0x81 && p[i] <= 0xFE && i + 1 < name.GetLength() && p[i + 1] >= 0x40 && p[i + 1] <= 0xFE &&
            p[i + 1] != 0x7F) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

bool IsPlainCode(const CString& code)
{
    if (code.GetLength() != 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        if (!IsAsciiWordChar(static_cast<unsigned char>(code[i])))
            return false;
    }
    return true;
}

// Data texts become part of the formula: nothing that ends a statement or opens a string.
bool IsPlainData(const CString& text) { return text.FindOneOf(";:\"$\r\n") < 0; }

CString SecurityLine(const CString& name, const StockEntry* stock, int field, const CString& style)
{
    CString line;
    line.Format("%s:\"%s$%s\"%s;\r\n", name.GetString(), stock->GetCode().GetString(), kFields[field], style.GetString());
    return line;
}

}  // namespace

CString ArbitrageName(const CString& name, const char* fallback)
{
    CString plain = name;
    plain.Remove(' ');
    plain.Remove('.');
    if (plain.IsEmpty())
        return plain;
    return IsPlainName(plain) ? plain : CString(fallback);
}

int BuildArbitrageSource(const ArbitrageChoice& choice, CString& source, CString& message)
{
    source.Empty();
    message.Empty();
    if (choice.first == nullptr || choice.second == nullptr)
        return -2;
    const CString name1 = ArbitrageName(choice.first->GetName(), "P1");
    const CString name2 = ArbitrageName(choice.second->GetName(), "P2");
    if (name1.IsEmpty() || name2.IsEmpty() || !IsPlainCode(choice.first->GetCode()) || !IsPlainCode(choice.second->GetCode()))
        return -2;
    const int field = choice.field >= 0 && choice.field < 4 ? choice.field : 1;
    CString style;
    if (choice.method == 0)
        style.Format(",%i", kArbitrageStyle);
    const CString lines = SecurityLine(name1, choice.first, field, style) + SecurityLine(name2, choice.second, field, style);
    if (choice.op < 0 || choice.op > 3)
        return -3;
    if (choice.data1.Find("d1") < 0 || !IsPlainData(choice.data1)) {
        message = "请使用默认的变量名\" d1 \"！";
        return -4;
    }
    if (choice.data2.Find("d2") < 0 || !IsPlainData(choice.data2)) {
        message = "请使用默认的变量名\" d2 \"！";
        return -5;
    }
    CString text1 = choice.data1, text2 = choice.data2;
    text1.Replace("d1", name1);
    text2.Replace("d2", name2);
    CString result;
    if (choice.method == 0)
        result.Format("计算结果:%s%s%s;\r\n", text1.GetString(), kOperators[choice.op], text2.GetString());
    else
        result.Format("计算结果:%s%s%s,%i;\r\n", text1.GetString(), kOperators[choice.op], text2.GetString(), kArbitrageStyle);
    source = lines + result;
    return 1;
}
