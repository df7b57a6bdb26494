#include "formulaui/manager/ManagerImages.h"
#include <memory>
#include "formulaui/manager/FormulaManagerStartup.h"
#include "platform/classlib/ImageList.h"

namespace {

constexpr int kImageWidth = 16;

struct OwnImages {
    std::unique_ptr<CImageList> tabs, checks, formulas;
};

OwnImages& Images() {
    static OwnImages images;
    return images;
}

CImageList* Load(std::unique_ptr<CImageList>& slot, UINT bitmap, COLORREF mask) {
    if (!slot) {
        auto list = std::make_unique<CImageList>();
        if (!list->Create(bitmap, kImageWidth, 0, mask)) return nullptr;
        slot = std::move(list);
    }
    return slot.get();
}

}  // namespace

CImageList* GetManagerTabImages() { return Load(Images().tabs, kTabImagesBitmap, RGB(255, 0, 0)); }
CImageList* GetCheckStateImages() { return Load(Images().checks, kCheckStateBitmap, RGB(255, 0, 0)); }

HIMAGELIST GetFormulaTreeImages() {
    if (auto* shared = static_cast<CImageList*>(GetSharedImageList()); shared != nullptr && shared->GetSafeHandle() != NULL)
        return shared->GetSafeHandle();
    CImageList* own = Load(Images().formulas, kOwnFormulaImagesBitmap, RGB(0, 128, 128));
    return own != nullptr ? own->GetSafeHandle() : NULL;
}

void ReleaseManagerImages() { Images() = OwnImages(); }
