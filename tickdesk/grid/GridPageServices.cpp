#include "tickdesk/grid/GridPageServices.h"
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

int GridTemplateSource::LoadTemplateNames(CStringArray& names)
{
    names.RemoveAll();
    return 0;
}

int GridTemplateSource::LoadTemplateByName(LPCSTR, CString* columns)
{
    if (columns != nullptr)
        columns->Empty();
    return 0;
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
    std::unique_ptr<T> previous = std::move(Slot<T>());
    Slot<T>() = next != nullptr ? std::move(next) : std::make_unique<T>();
    return previous;
}
}  // namespace

GridPageServices& GetGridPageServices() { return *Slot<GridPageServices>(); }
ZQ_SEAM(GridPageServices);
std::unique_ptr<GridPageServices> ReplaceGridPageServices(std::unique_ptr<GridPageServices> services)
{
    ZQ_SEAM_SET(GridPageServices, services);
    return Replace(std::move(services));
}

GridTemplateSource& GetGridTemplateSource() { return *Slot<GridTemplateSource>(); }
std::unique_ptr<GridTemplateSource> ReplaceGridTemplateSource(std::unique_ptr<GridTemplateSource> source)
{
    return Replace(std::move(source));
}
