// The help texts, descriptions and insertion templates of the built-in functions.
#include <windows.h>
#include "formula/engine/FunExpresion.h"
#include "shared/market/ProgramFolders.h"

CString GetFunctionHelpPath() { return GetFolderPath(kFolderSetting) + "FunctionHelp.cfg"; }

CString ReadFunctionHelp(LPCSTR section, LPCSTR key) {
    if (section == nullptr || *section == '\0' || key == nullptr) return CString();
    char buffer[1024] = {};
    GetPrivateProfileStringA(section, key, "", buffer, sizeof(buffer), GetFunctionHelpPath());
    return CString(buffer);
}

double CFunExpresion::GetConstant() { return 0.0; }

void CFunExpresion::LoadHelpText() {
    CString name = GetName();
    CString key;
    key.Format("%s0", (LPCSTR)name);
    CString text = ReadFunctionHelp(name, key);
    if (m_pHelpText == nullptr) m_pHelpText = new CString();
    *m_pHelpText = text;
}

CString CFunExpresion::GetHelpText() {
    if (m_pHelpText == nullptr || m_pHelpText->IsEmpty()) LoadHelpText();
    return m_pHelpText != nullptr ? *m_pHelpText : CString();
}

CString CFunExpresion::GetDescription() {
    if (m_pDescription == nullptr) {
        CString name = GetName();
        m_pDescription = new CString(ReadFunctionHelp(name, name));
    }
    return *m_pDescription;
}

int CFunExpresion::GetInsertText(CString& out) {
    CString name = GetName();
    out = name;
    if (name.IsEmpty()) return 0;
    CString key;
    key.Format("%s1", (LPCSTR)name);
    CString pattern = ReadFunctionHelp(name, key);
    if (!pattern.IsEmpty()) {
        out = pattern;
        return name.GetLength() + 1;
    }
    if (m_argumentCount <= 0) return name.GetLength() + 1;
    out += "( ";
    if (m_argumentCount == 1) {
        out += " )";
    } else {
        for (int i = 0; i < m_argumentCount - 1; ++i) out += ", ";
        out += ")";
    }
    return name.GetLength() + 2;
}

BOOL CFunExpresion::Find(const CString& search, CString& result, uint32_t flags) {
    result.Empty();
    CString name = GetName(), description = GetDescription(), help = GetHelpText();
    name.MakeUpper();
    CString upperDescription = description, upperHelp = help;
    upperDescription.MakeUpper();
    upperHelp.MakeUpper();
    bool nameHit = (flags & 0x200) && name.Find(search) >= 0;
    bool descriptionHit = (flags & 0x400) && upperDescription.Find(search) >= 0;
    bool helpHit = (flags & 0x800) && upperHelp.Find(search) >= 0;
    bool earlier = nameHit;
    if (nameHit) {
        result = name;
        if (!description.IsEmpty()) result += "-" + description;
        if (!help.IsEmpty()) result += "-" + help;
    }
    if (flags & 0x400) {
        result += earlier ? description : upperDescription;
        earlier = earlier || descriptionHit;
    }
    if (flags & 0x800) result += earlier ? help : upperHelp;
    return (nameHit || descriptionHit || helpHit) ? TRUE : FALSE;
}
