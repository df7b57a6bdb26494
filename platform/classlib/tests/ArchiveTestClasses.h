// Small serialisable classes for the archive and object tests.
#pragma once
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include <functional>
#include <vector>

// Every test object is listed here while it lives, so a test can free what an archive
// created before it failed part-way.
class CArTestObject : public CObject {
    DECLARE_DYNAMIC(CArTestObject)
public:
    CArTestObject();
    ~CArTestObject() override;
    static void DeleteAll();
    static size_t LiveCount();
};

class CArTestPoint : public CArTestObject {
    DECLARE_SERIAL(CArTestPoint)
public:
    CArTestPoint(LONG x0 = 0, LONG y0 = 0) : x(x0), y(y0) {}
    void Serialize(CArchive& ar) override;
    LONG x, y;
};

// A named node with a list of children (not owned).
class CArTestNode : public CArTestObject {
    DECLARE_SERIAL(CArTestNode)
public:
    void Serialize(CArchive& ar) override;
    CString name;
    std::vector<CObject*> children;
};

// A class that reads every stored version of itself.
class CArTestVersioned : public CArTestObject {
    DECLARE_SERIAL(CArTestVersioned)
public:
    void Serialize(CArchive& ar) override;
    UINT loadedSchema = 0;
    LONG value = 0;
    CString extra;  // from version 3 on
};

// Creatable by name but not serialisable.
class CArTestDynCreate : public CObject {
    DECLARE_DYNCREATE(CArTestDynCreate)
};

// Dynamic only: neither creatable nor serialisable.
class CArTestDynamic : public CObject {
    DECLARE_DYNAMIC(CArTestDynamic)
};

// The bytes an archive stores.
std::vector<BYTE> StoreBytes(const std::function<void(CArchive&)>& fill);
// Runs read over an archive loading the bytes. Returns the cause of the archive exception
// raised, or -1 when none was.
int LoadBytes(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& read);
