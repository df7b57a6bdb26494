#include "updater/ExtraTargets.h"
#include <windows.h>
#include "platform/classlib/StringArray.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/market/UpdatePaths.h"

void ExtraTargets::Load(const CString& versionFile)
{
    m_pairs.clear();
    CStringArray keys;
    if (!ReadProfileKeys("EXTRA", keys, versionFile))
        return;
    for (int i = 0; i < keys.GetSize(); ++i) {
        char value[260] = {};
        GetPrivateProfileStringA("EXTRA", keys[i], "", value, sizeof value, versionFile);
        CString target(value);
        if (IsSafeRelativeTarget(target))
            m_pairs.emplace_back(keys[i], target);
    }
}

CString ExtraTargets::Find(const CString& name) const
{
    for (const auto& p : m_pairs) {
        if (p.first.CompareNoCase(name) == 0)
            return p.second;
    }
    return CString();
}
