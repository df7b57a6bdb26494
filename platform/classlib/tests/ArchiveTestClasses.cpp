/*
 * Gives the archive tests small object classes with fixed stored forms, plus helpers that turn a
 * callback into stored bytes and bytes back into objects. Objects derived from the common test
 * base enter one shared set when built and leave it when destroyed, so a test can count or free
 * what a broken-off load left behind.
 */
#include "ArchiveTestClasses.h"
#include <set>

namespace {
std::set<CArTestObject*>& Live()
{
    static std::set<CArTestObject*> live;
    return live;
}
}  // namespace

IMPLEMENT_DYNAMIC(CArTestObject, CObject)
IMPLEMENT_SERIAL(CArTestPoint, CArTestObject, 1)
IMPLEMENT_SERIAL(CArTestNode, CArTestObject, 2)
IMPLEMENT_SERIAL(CArTestVersioned, CArTestObject, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_DYNCREATE(CArTestDynCreate, CObject)
IMPLEMENT_DYNAMIC(CArTestDynamic, CObject)

CArTestObject::CArTestObject()
{
    Live().insert(this);
}

CArTestObject::~CArTestObject()
{
    Live().erase(this);
}

void CArTestObject::DeleteAll()
{
    // Each delete runs the destructor, which erases the object from this set, so begin() is taken
    // afresh on every pass; a kept iterator would be invalid.
    while (!Live().empty())
        delete *Live().begin();
}

size_t CArTestObject::LiveCount()
{
    return Live().size();
}

void CArTestPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << x << y;
    else
        ar >> x >> y;
}

void CArTestNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << name;
        ar.WriteCount(children.size());
        for (CObject* child : children)
            ar << child;
        return;
    }
    ar >> name;
    DWORD_PTR n = ar.ReadCount();
    for (DWORD_PTR i = 0; i < n; ++i) {
        CObject* child = nullptr;
        ar >> child;
        children.push_back(child);
    }
}

void CArTestVersioned::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << value << extra;
        return;
    }
    loadedSchema = ar.GetObjectSchema();
    ar >> value;
    // Data stored under schema 2 ends after value, so extra keeps what it held.
    if (loadedSchema >= 3)
        ar >> extra;
}

std::vector<BYTE> StoreBytes(const std::function<void(CArchive&)>& fill)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fill(ar);
        // Closing flushes the archive's buffer into the file before its bytes are copied.
        ar.Close();
    }
    const BYTE* p = file.GetBuffer();
    return std::vector<BYTE>(p, p + file.GetLength());
}

int LoadBytes(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read)
{
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.data(), (UINT)copy.size());
    CArchive ar(&file, CArchive::load);
    try {
        read(ar);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}
