// CObject, the root of the class library, and CRuntimeClass, its run-time class record.
#pragma once
#include <windows.h>

class CArchive;
class CObject;

// A class whose schema carries this bit accepts every stored schema; its Serialize
// asks the archive for the stored one with GetObjectSchema.
#define VERSIONABLE_SCHEMA 0x80000000u
// Schema of a class that is dynamic or creatable but never stored through an archive.
#define ZQ_NO_SCHEMA 0xFFFFu

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass;  // chain of registered classes

    CObject* CreateObject() const;
    // True when this class is pClass or derives from it. Classes are compared by name as
    // well as by address: each module has its own copy of a class's record.
    BOOL IsDerivedFrom(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const { return m_wSchema != ZQ_NO_SCHEMA; }

    // The registered class of that name, or NULL.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);
    // A new object of the registered class of that name; NULL when unknown or not creatable.
    static CObject* CreateObject(LPCSTR lpszClassName);

    // The class part of an archive's new-class record: schema WORD, name length WORD, name.
    void Store(CArchive& ar) const;
    // Reads that record; the registered class or NULL when no class has that name.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);

    // Adds a class record to the chain (done by the IMPLEMENT_ macros at start-up).
    static void Register(CRuntimeClass* pClass);
};

// CArchive::ReadObject, for the IMPLEMENT_SERIAL extraction operator.
CObject* ZqReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested);

// Registers a class record from a static initializer.
struct ZqClassInit {
    explicit ZqClassInit(CRuntimeClass* pClass) { CRuntimeClass::Register(pClass); }
};

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    // The exact class is tested inline: most callers ask of the object's own class.
    BOOL IsKindOf(const CRuntimeClass* pClass) const {
        const CRuntimeClass* own = GetRuntimeClass();
        return own == pClass || own->IsDerivedFrom(pClass);
    }
    BOOL IsSerializable() const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define ZQ_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, (int)sizeof(class_name), (UINT)(schema), pfnNew, \
        RUNTIME_CLASS(base_class_name), nullptr}; \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); } \
    static ZqClassInit _zq_init_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    ZQ_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, ZQ_NO_SCHEMA, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    ZQ_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, ZQ_NO_SCHEMA, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* class_name::CreateObject() { return new class_name; } \
    ZQ_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    CArchive& operator>>(CArchive& ar, class_name*& pOb) { \
        pOb = (class_name*)ZqReadObject(ar, RUNTIME_CLASS(class_name)); \
        return ar; \
    }

// Sources may say "new" through this name, as is the custom.
#ifndef DEBUG_NEW
#define DEBUG_NEW new
#endif
