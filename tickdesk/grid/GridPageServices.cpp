/*
 * Holds the replaceable services a report table calls: page services, template source and settings
 * dialogs. The base GridPageServices methods are neutral answers, so callers need no check for
 * whether real services were installed. The two service objects each live in a Slot, filled on
 * first use and swapped through Replace, while the dialogs are a plain struct of function pointers
 * that is copied in. GridTemplateSource is not neutral: its base methods read the template files'
 * column group through the global loaders.
 */
#include "tickdesk/grid/GridPageServices.h"
#include <cstdlib>
#include "chartlib/settings/TemplateSettings.h"
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/StringArray.h"

CWnd* GridPageServices::FindPageFrame(int, BOOL) { return nullptr; }
CWnd* GridPageServices::GetFrameActiveView(CWnd*) { return nullptr; }
int GridPageServices::PaneHostOperation(CWnd*, int, int) { return 0; }
const StockEntry* GridPageServices::GetPageStock(CWnd*) { return nullptr; }
void GridPageServices::ToggleUnitZoom(CWnd*) {}
int GridPageServices::OpenStockAnalysisPage(const StockEntry*, CZqGridTable*, CWnd*, int) { return 0; }
// Block pages live above the grid.
int GridPageServices::NotifyBlockPage(CWnd*, const StockEntry*, int) { return 0; }

namespace {
GridSettingsDialogs& SettingsDialogs()
{
    // A function-local static is built on first use, so setters may run during static
    // initialisation elsewhere. Both pointers are null until set, and callers must test them.
    static GridSettingsDialogs dialogs;
    return dialogs;
}
}  // namespace

ZQ_SEAM(GridSettingsDialogs);
const GridSettingsDialogs& GetGridSettingsDialogs() { return SettingsDialogs(); }
void SetGridSettingsDialogs(const GridSettingsDialogs& dialogs)
{
    ZQ_SEAM_SET(GridSettingsDialogs, dialogs.runFields != nullptr || dialogs.runColumnFormat != nullptr);
    SettingsDialogs() = dialogs;
}

int GridTemplateSource::LoadTemplateNames(CStringArray& names)
{
    names.RemoveAll();
    // The :: is needed: without it the name would resolve to this member function.
    return ::LoadTemplateNames(names, kTemplateColumnGroup);
}

// The group's column ids in the order of its lines, as the comma list the grid takes; the
// number of lines read.
int GridTemplateSource::LoadTemplateByName(LPCSTR name, CString* columns)
{
    // Cleared before the name check, so a failed load leaves an empty list and no old text.
    if (columns != nullptr)
        columns->Empty();
    if (name == nullptr || name[0] == '\0')
        return 0;
    CPtrArray lines;
    const int count = ::LoadTemplateByName(name, kTemplateColumnGroup, &lines);
    // With columns null the loop is skipped and only the count is returned. Lines whose first
    // fields are "5" and "12" give "5,12"; a line without fields adds neither an id nor a comma.
    for (INT_PTR i = 0; columns != nullptr && i < lines.GetSize(); ++i) {
        const auto* fields = static_cast<const CStringArray*>(lines[i]);
        if (fields->GetSize() < 1)
            continue;
        if (!columns->IsEmpty())
            *columns += ",";
        columns->AppendFormat("%d", std::atoi((*fields)[0]));
    }
    // The field arrays are read through pointers held in lines, so they are freed only after the
    // text is built.
    FreeTemplateLines(lines);
    return count < 0 ? 0 : count;
}

namespace {
template <class T>
std::unique_ptr<T>& Slot()
{
    static std::unique_ptr<T> slot = std::make_unique<T>();
    return slot;
}

template <class T>
std::unique_ptr<T> Replace(std::unique_ptr<T> next)
{
    // The old object moves out to the caller, who then owns it; dropping the result destroys it,
    // and references obtained earlier from the getter dangle. A null next installs a fresh base
    // object, so the slot is never left empty for the getters to dereference.
    std::unique_ptr<T> previous = std::move(Slot<T>());
    Slot<T>() = next != nullptr ? std::move(next) : std::make_unique<T>();
    return previous;
}
}  // namespace

GridPageServices& GetGridPageServices() { return *Slot<GridPageServices>(); }
ZQ_SEAM(GridPageServices);
std::unique_ptr<GridPageServices> ReplaceGridPageServices(std::unique_ptr<GridPageServices> services)
{
    // Must come before the move, which leaves services null.
    ZQ_SEAM_SET(GridPageServices, services);
    return Replace(std::move(services));
}

GridTemplateSource& GetGridTemplateSource() { return *Slot<GridTemplateSource>(); }
std::unique_ptr<GridTemplateSource> ReplaceGridTemplateSource(std::unique_ptr<GridTemplateSource> source)
{
    return Replace(std::move(source));
}
