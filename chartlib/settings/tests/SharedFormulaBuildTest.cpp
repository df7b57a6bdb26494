#include <gtest/gtest.h>
#include <string>
#include "chartlib/settings/CommonTech.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "platform/classlib/ImageList.h"

namespace {

int g_failures = 0;
void CountFailure(const char*)
{
    ++g_failures;
}

TEST(SharedFormulaBuildTest, ElevenEntriesBuiltOnce)
{
    SetImageLoadFailureReporter(&CountFailure);
    g_failures = 0;
    CPublicData data;
    int a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(BuildSharedFormulaObjects(&data, {&a, &b, &c, &d}), 11);
    SharedFormulaObjects& objects = *data.m_pSharedFormulaObjects;
    CExpressionMap* first = data.m_formulaMaps[0];
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(objects[i], data.m_formulaMaps[i]);
    EXPECT_NE(data.m_formulaMaps[1], first);
    EXPECT_EQ(objects[3], reinterpret_cast<void*>(&CommonTechCommand));
    EXPECT_EQ(objects.GetDefaultSource(), &data.m_dataSource);
    EXPECT_EQ(objects[5], &data.m_indicatorLineColors);
    EXPECT_EQ(objects[6], data.m_pFormulaImageList);
    auto* images = dynamic_cast<CImageList*>(data.m_pFormulaImageList);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->GetImageCount(), 104);  // the strip of 16-pixel images, the trees' numbers up to 103
    EXPECT_EQ(g_failures, 0);
    EXPECT_EQ(objects[7], &a);
    EXPECT_EQ(objects[10], &d);

    EXPECT_EQ(BuildSharedFormulaObjects(&data, {&a}), 11);  // built once
    EXPECT_EQ(data.m_formulaMaps[0], first);

    CPublicData plain;
    EXPECT_EQ(BuildSharedFormulaObjects(&plain), 7);
    CPublicData cut;
    EXPECT_EQ(BuildSharedFormulaObjects(&cut, {&a, nullptr, &b}), 8);  // the extras end at a null
    EXPECT_EQ(BuildSharedFormulaObjects(nullptr), 0);
}

// The page frame's form: all four extras in their places, a null entry 7 too, so the array the
// library takes whole has 11 entries; built once like the other form.
TEST(SharedFormulaBuildTest, ThePageFramesExtrasKeepANullFieldMap)
{
    SetImageLoadFailureReporter(&CountFailure);
    CPublicData data;
    int b = 0, c = 0, d = 0;
    SharedFormulaExtras extras;
    extras.allocate = &b;
    extras.release = &c;
    extras.stockCodeSlot = &d;
    ASSERT_EQ(BuildSharedFormulaObjects(&data, extras), 11);
    const SharedFormulaObjects& objects = *data.m_pSharedFormulaObjects;
    EXPECT_EQ(objects[0], data.m_formulaMaps[0]);
    EXPECT_EQ(objects[6], data.m_pFormulaImageList);
    EXPECT_EQ(objects[7], nullptr);
    EXPECT_EQ(objects[8], &b);
    EXPECT_EQ(objects[9], &c);
    EXPECT_EQ(objects[10], &d);
    int a = 0;
    extras.fieldNameMap = &a;
    EXPECT_EQ(BuildSharedFormulaObjects(&data, extras), 11) << "built once";
    EXPECT_EQ(objects[7], nullptr);
}

CExpValue* StoreFormula(CExpressionMap* map, const char* name, int kind, bool compiled)
{
    auto* formula = new CExpression;
    formula->SetName(name);
    formula->m_kind = static_cast<uint8_t>(kind);
    if (compiled)
        formula->m_scanPosition = -1;
    else
        formula->SetSource("1+)");
    formula->m_pVariables = new CExpressionMap;
    auto* value = new CExpValue;
    value->SetFormula(formula);
    map->SetAt(MakeFormulaKey(name, kind), value);
    return value;
}

TEST(SharedFormulaBuildTest, LookupsByName)
{
    CPublicData* data = GetPublicData();
    if (data->m_formulaMaps[0] == nullptr) {
        EXPECT_EQ(FindExpressionByName("MACD", 1), nullptr);  // before the maps exist
    }
    SetImageLoadFailureReporter(&CountFailure);
    BuildSharedFormulaObjects(data);
    CExpressionMap* map = data->m_formulaMaps[0];
    CExpValue* macd = StoreFormula(map, "MACD", 1, true);
    // A GBK character whose trail byte is a lower-case letter: only the ASCII letter after it
    // changes case.
    CExpValue* wide = StoreFormula(map, "\x81\x61X", 1, true);
    StoreFormula(map, "BAD", 1, false);

    EXPECT_EQ(FindExpressionByName("macd", 1), macd->GetFormula());
    EXPECT_EQ(FindExpressionByName("MaCd", 1), macd->GetFormula());
    EXPECT_EQ(FindExpressionByName("macd", 2), nullptr);  // another type
    EXPECT_EQ(FindExpressionByName("\x81\x61x", 1), wide->GetFormula());
    EXPECT_EQ(FindExpressionByName("none", 1), nullptr);
    EXPECT_EQ(FindExpressionByName(nullptr, 1), nullptr);
    EXPECT_EQ(FindExpressionByName("bad", 1), nullptr);  // does not compile
    EXPECT_EQ(FindExpressionDataByName("macd", 1), macd->GetFormula()->m_pVariables);
    EXPECT_EQ(FindExpressionDataByName("macd", 4), nullptr);
    DestroyMap(map, false);
}

}  // namespace
