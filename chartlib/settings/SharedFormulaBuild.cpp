/*
 * Fills the ordered array of shared formula objects once and looks up compiled formulas by name.
 * Both build overloads let BuildFixedEntries lay down the common entries, add their own extras
 * only if that call did the filling, and return the size, so a repeated call merely reports it.
 * The lookups go through GetPublicData() to the first formula map and compile a formula when it is
 * first asked for.
 */
#include "chartlib/settings/SharedFormulaBuild.h"
#include <windows.h>
#include "chartlib/settings/CommonTech.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/SharedFormulaObjects.h"
#include "platform/classlib/ImageList.h"

namespace {

// Says that the images could not be loaded and that displays which depend on them will not work.
const char kImageLoadFailure[] = "图片装入不成功,和图片相关的显示将无法进行!";

void ShowImageLoadFailure(const char* text)
{
    ::MessageBoxA(nullptr, text, nullptr, MB_OK | MB_ICONWARNING);
}

// A null reporter is allowed and silences the message.
ImageLoadFailureReporter g_reportImageFailure = &ShowImageLoadFailure;

CImageList* MakeFormulaImages()
{
    // The list is returned even when loading its bitmap fails, so its array entry is never null
    // and the entries after it keep their places.
    auto* images = new CImageList;
    if (!images->Create(kFormulaImagesBitmap, kFormulaImageWidth, 0, RGB(0, 128, 128)) && g_reportImageFailure)
        g_reportImageFailure(kImageLoadFailure);
    return images;
}

}  // namespace

void SetImageLoadFailureReporter(ImageLoadFailureReporter reporter)
{
    g_reportImageFailure = reporter;
}

namespace {

// Steps 1 to 4 of the build; false when the array held entries already.
bool BuildFixedEntries(CPublicData* data)
{
    if (data->m_pSharedFormulaObjects == nullptr) {
        data->m_pSharedFormulaObjects = new SharedFormulaObjects;
        data->m_pSharedFormulaObjects->RemoveAll();  // filled in order below
    }
    SharedFormulaObjects& objects = *data->m_pSharedFormulaObjects;
    // Filling again would repeat the entries and leave later ones in the wrong places.
    if (objects.GetSize() > 0)
        return false;
    // The loop variable refers to the member pointer, so a map created here is also kept in
    // CPublicData; existing maps are reused.
    for (CExpressionMap*& map : data->m_formulaMaps) {
        if (map == nullptr)
            map = new CExpressionMap;
        objects.Add(map);
    }
    // Entries 3 to 5 are the addresses of a function and of two members of data, so data must
    // outlive every use of the array.
    objects.Add(reinterpret_cast<void*>(&CommonTechCommand));
    objects.Add(&data->m_dataSource);
    objects.Add(&data->m_indicatorLineColors);
    if (data->m_pFormulaImageList == nullptr)
        data->m_pFormulaImageList = MakeFormulaImages();
    objects.Add(data->m_pFormulaImageList);
    return true;
}

}  // namespace

int BuildSharedFormulaObjects(CPublicData* data, std::initializer_list<void*> extras)
{
    if (data == nullptr)
        return 0;
    if (BuildFixedEntries(data)) {
        // The extras a, null, b add just a, giving a size of 8 after the seven fixed entries.
        for (void* extra : extras) {
            if (extra == nullptr)
                break;
            data->m_pSharedFormulaObjects->Add(extra);
        }
    }
    return static_cast<int>(data->m_pSharedFormulaObjects->GetSize());
}

int BuildSharedFormulaObjects(CPublicData* data, const SharedFormulaExtras& extras)
{
    if (data == nullptr)
        return 0;
    if (BuildFixedEntries(data)) {
        // The order in this list decides the entry numbers and must stay in step with the struct.
        for (void* extra : {extras.fieldNameMap, extras.allocate, extras.release, extras.stockCodeSlot})
            data->m_pSharedFormulaObjects->Add(extra);
    }
    return static_cast<int>(data->m_pSharedFormulaObjects->GetSize());
}

namespace {

CExpression* CompiledFormula(const char* name, int type)
{
    CExpressionMap* map = GetPublicData()->m_formulaMaps[0];
    if (map == nullptr || name == nullptr)
        return nullptr;
    CString upper(name);
    // The lookup uses the upper-case name, so "ma" and "MA" find the same formula.
    upper.MakeUpper();  // double-byte aware: trail bytes keep their case
    CObject* stored = nullptr;
    if (!LookupFormula(map, upper, type, stored))
        return nullptr;
    // Gives null both for an empty entry and for an object of another class.
    auto* value = dynamic_cast<CExpValue*>(stored);
    CExpression* formula = value != nullptr ? value->GetExpression() : nullptr;
    if (formula == nullptr)
        return nullptr;
    // Tested before the refusal below, so formulas already compiled stay available while the
    // background calculation runs.
    if (formula->HasCompiledBody())
        return formula;
    // The background calculation reads the maps: compiling waits for its end.
    if (IsSharedCompileRefused())
        return nullptr;
    return CompileAndCountErrors(*formula) == 0 ? formula : nullptr;
}

}  // namespace

CExpression* FindExpressionByName(const char* name, int type)
{
    return CompiledFormula(name, type);
}

CExpressionMap* FindExpressionDataByName(const char* name, int type)
{
    CExpression* formula = CompiledFormula(name, type);
    // The map belongs to the formula; the caller gets a pointer into it, not a copy.
    return formula != nullptr ? formula->m_pVariables : nullptr;
}
