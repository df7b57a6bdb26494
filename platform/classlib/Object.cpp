#include "platform/classlib/Object.h"
#include "platform/classlib/Archive.h"
#include <cstring>

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), ZQ_NO_SCHEMA, nullptr, nullptr, nullptr};

namespace {

// Head of the chain of registered classes. Filled by static initializers, which run before
// any thread is started, so the chain needs no lock.
CRuntimeClass*& FirstClass()
{
    static CRuntimeClass* first = &CObject::classCObject;
    return first;
}

bool SameClass(const CRuntimeClass* a, const CRuntimeClass* b)
{
    return a == b || std::strcmp(a->m_lpszClassName, b->m_lpszClassName) == 0;
}

}  // namespace

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pClass) const
{
    if (!pClass)
        return FALSE;
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
        if (SameClass(p, pClass))
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    for (CRuntimeClass* p = FirstClass(); p; p = p->m_pNextClass) {
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0)
            return p;
    }
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

void CRuntimeClass::Register(CRuntimeClass* pClass)
{
    for (CRuntimeClass* p = FirstClass(); p; p = p->m_pNextClass) {
        if (p == pClass)
            return;
    }
    pClass->m_pNextClass = FirstClass();
    FirstClass() = pClass;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = (WORD)std::strlen(m_lpszClassName);
    ar << (WORD)m_wSchema << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0, nLen = 0;
    ar >> wSchema >> nLen;
    char szClassName[256];
    if (nLen >= sizeof szClassName)
        return nullptr;
    if (ar.Read(szClassName, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    szClassName[nLen] = '\0';
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    return FromName(szClassName);
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&)
{
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->IsSerializable();
}

CObject* ZqReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested)
{
    return ar.ReadObject(pClassRefRequested);
}
