// Run-time classes: kind tests, creation by name, and class records of other modules.
#include "ArchiveTestClasses.h"
#include "platform/classlib/FileException.h"
#include "platform/classlib/MemFile.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ObjectTest, KindFollowsTheBaseChain)
{
    CArTestPoint pt;
    // Asked through the base pointer, so the answers depend on the virtual class lookup and not on
    // the static type.
    CObject* ob = &pt;
    EXPECT_STREQ(ob->GetRuntimeClass()->m_lpszClassName, "CArTestPoint");
    EXPECT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CArTestPoint)));
    EXPECT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CArTestObject)));
    EXPECT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CObject)));
    // CArTestNode also descends from CArTestObject, but a shared base does not make one class a
    // kind of the other.
    EXPECT_FALSE(ob->IsKindOf(RUNTIME_CLASS(CArTestNode)));
    EXPECT_FALSE(ob->IsKindOf(nullptr));
    EXPECT_TRUE(ob->IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CArTestPoint)->m_wSchema, 1u);
    EXPECT_EQ(RUNTIME_CLASS(CArTestPoint)->m_nObjectSize, (int)sizeof(CArTestPoint));

    CMemFile file;
    EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_FALSE(file.IsSerializable());
    CFileException* e = new CFileException(CFileException::diskFull);
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    // Exceptions made with new are released by their own Delete rather than by a delete
    // expression.
    e->Delete();
}

TEST(ObjectTest, ClassRecordOfAnotherModuleMatchesByName)
{
    // Another module's copy of a class record: same name, different address.
    CRuntimeClass otherBase = *RUNTIME_CLASS(CArTestObject);
    CRuntimeClass otherNode = *RUNTIME_CLASS(CArTestNode);
    // The copied record still points to this module's base record, so it is redirected to make the
    // whole chain foreign.
    otherNode.m_pBaseClass = &otherBase;
    CArTestNode node;
    // The address of otherBase is nowhere in the node's own chain, so this can succeed only by
    // comparing names.
    EXPECT_TRUE(node.IsKindOf(&otherBase));
    EXPECT_TRUE(node.IsKindOf(&otherNode));
    // The other direction: the walk starts at a foreign record and has to recognise the local base
    // by name.
    EXPECT_TRUE(otherNode.IsDerivedFrom(RUNTIME_CLASS(CArTestObject)));

    CRuntimeClass stranger = otherBase;
    // Nothing but the name differs from otherBase, so the refusal shows that a matching size or
    // schema counts for nothing.
    stranger.m_lpszClassName = "CArTestStranger";
    EXPECT_FALSE(node.IsKindOf(&stranger));
}

TEST(ObjectTest, ObjectsAreCreatedFromTheirClassName)
{
    // The caller owns the created object, hence the unique_ptr.
    std::unique_ptr<CObject> ob(CRuntimeClass::CreateObject("CArTestNode"));
    ASSERT_NE(ob, nullptr);
    EXPECT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CArTestNode)));

    std::unique_ptr<CObject> dyn(CRuntimeClass::CreateObject("CArTestDynCreate"));
    ASSERT_NE(dyn, nullptr);
    EXPECT_EQ(dyn->GetRuntimeClass(), RUNTIME_CLASS(CArTestDynCreate));
    // Being creatable by name and being serializable are separate abilities; this class has just
    // the first.
    EXPECT_FALSE(dyn->IsSerializable());

    // The lookup returns the registered record itself, not a copy, so the addresses can be
    // compared.
    EXPECT_EQ(CRuntimeClass::FromName("CArTestPoint"), RUNTIME_CLASS(CArTestPoint));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::CreateObject("CArTestDynamic"), nullptr);  // not creatable
    // An unknown name and a null name both give a null object, so callers have to test the result.
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject((LPCSTR) nullptr), nullptr);
    // The class has a record but no way to create an object, so asking the record directly gives
    // null just as asking by name does.
    EXPECT_EQ(RUNTIME_CLASS(CArTestDynamic)->CreateObject(), nullptr);
}

}  // namespace
