#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "formulaui/CalcforgeApi.h"
#include "formulaui/manager/ControlColors.h"
#include "formulaui/OpenExpressDispatch.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "shared/market/ControlColourBlock.h"
#include "shared/market/tests/GuardedBuffer.h"

namespace {

// A manager that records which operation a request reached and answers a tool's result.
class RecordingManager : public CDlgFormulaMan {
public:
    explicit RecordingManager(CDlgFormulaMan** cell) : CDlgFormulaMan(cell) { *cell = this; }
    std::vector<std::string> calls;
    int lastKind = 0, lastOption = 0, lastParent = 0;
    bool lastReplace = false;
    int SaveAllTrees() override {
        calls.push_back("save");
        return 0;
    }
    LRESULT ShowUsageNotes(OpenExpressRequest*) override { return Record("notes"); }
    LRESULT ShowParamNotes(OpenExpressRequest*) override { return Record("params"); }
    LRESULT CreateFormulaTree(HWND, int, int) override { return Record("tree"); }
    LRESULT ShowKeyboardWizard(int, const char*, const void*) override { return Record("wizard"); }
    LRESULT NewFormula(int kind, int option) override {
        lastKind = kind;
        lastOption = option;
        return Record("new");
    }
    LRESULT ShowPopupList(int selector, OpenExpressRequest*) override {
        lastReplace = selector == kRequestPopupList;
        return Record("popup");
    }
    LRESULT OpenFormulaTool(int parent, int, OpenExpressRequest*) override {
        lastParent = parent;
        return Record("tool");
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kManagerUpdateFormula && wParam == kUpdateFormulaInTree) calls.push_back("update");
        return CDlgFormulaMan::WindowProc(message, wParam, lParam);
    }

private:
    LRESULT Record(const char* name) {
        calls.push_back(name);
        return 77;
    }
};

// The manager as the library keeps it: on the heap, reached through a cell outside it. The
// window's end deletes the dialog and clears the cell; what is left at the end goes here.
class HeldManager {
public:
    HeldManager() : manager_(new RecordingManager(&cell_)) {}
    ~HeldManager() {
        if (cell_ != nullptr && cell_->GetSafeHwnd() != NULL) cell_->DestroyWindow();
        delete cell_;  // never made a window: no one else deletes it
    }
    HeldManager(const HeldManager&) = delete;
    HeldManager& operator=(const HeldManager&) = delete;
    RecordingManager& operator*() const { return *manager_; }
    // The library's pointer to the manager; null once the manager's window went.
    CDlgFormulaMan* cell() const { return cell_; }

private:
    CDlgFormulaMan* cell_ = nullptr;
    RecordingManager* manager_;
};

TEST(OpenExpressDispatch, TypeGroupSelectsTheOperation) {
    HeldManager held;
    RecordingManager& manager = *held;
    ASSERT_TRUE(manager.Create(kFormulaManagerTemplate, NULL, WS_CHILD));
    EXPECT_FALSE(manager.IsWindowVisible());
    struct Case { uint16_t type; const char* call; LRESULT result; };
    const Case cases[] = {
        {0x0100, "update", 0}, {0x2100, "update", 0}, {0x0200, "notes", 77}, {0x0300, "params", 77},
        {0x0400, "tree", 77},  {0x0500, "popup", 0},  {0x0600, "wizard", 77}, {0x0F00, "new", 77},
        {0x2000, "save", 0},   {0x3000, "", 0},       {0x0700, "tool", 77},  {0x0800, "tool", 77},
        {0x0910, "tool", 77},  {0x0960, "tool", 77},  {0x0B00, "tool", 77},  {0x0D00, "tool", 77},
        {0x1000, "tool", 77},  {0x1F00, "new", 77},   {0x1E00, "tool", 77},  {0x4000, "tool", 77},
    };
    int formula = 0;
    for (const Case& c : cases) {
        manager.calls.clear();
        OpenExpressRequest request(c.type);
        request.argument = &formula;
        EXPECT_EQ(c.result, DispatchOpenExpress(&manager, 9, &request)) << std::hex << c.type;
        if (*c.call == '\0') {
            EXPECT_TRUE(manager.calls.empty()) << std::hex << c.type;
        } else {
            ASSERT_EQ(1u, manager.calls.size()) << std::hex << c.type;
            EXPECT_EQ(c.call, manager.calls[0]) << std::hex << c.type;
        }
    }
    EXPECT_EQ(1, manager.lastKind);
    EXPECT_EQ(12, manager.lastOption);
    EXPECT_EQ(9, manager.lastParent);
    EXPECT_EQ(0, DispatchOpenExpress(&manager, 0, nullptr));
    OpenExpressRequest any(0x100);
    EXPECT_EQ(0, DispatchOpenExpress(nullptr, 0, &any));
    manager.DestroyWindow();  // deletes the manager
    EXPECT_EQ(nullptr, held.cell()) << "a manager without window is no longer reachable";
}

TEST(OpenExpressDispatch, PopupListReplacesItemsOnlyForFirstArgument0x500) {
    HeldManager held;
    RecordingManager& manager = *held;
    ASSERT_TRUE(manager.Create(kFormulaManagerTemplate, NULL, WS_CHILD));
    OpenExpressRequest request(0x500);
    DispatchOpenExpress(&manager, 0x500, &request);
    EXPECT_TRUE(manager.lastReplace);
    DispatchOpenExpress(&manager, 0, &request);
    EXPECT_FALSE(manager.lastReplace);
    manager.DestroyWindow();
}

TEST(OpenExpressRequest, ConstructorClearsAllButTheType) {
    OpenExpressRequest r(0x910);
    EXPECT_EQ(nullptr, r.text);
    EXPECT_EQ(nullptr, r.argument);
    EXPECT_EQ(0x910, r.type);
    EXPECT_EQ(0, r.first);
    EXPECT_EQ(0, r.second);
}

// The colour block as the main program lays it out: group 1 at 48, groups 2-9 from 64 in steps of 20.
std::vector<uint8_t> ColourBlock(COLORREF base) {
    std::vector<uint8_t> block(sizeof(ControlColourBlock), 0xEE);
    auto put = [&](int offset, int32_t v) { std::memcpy(block.data() + offset, &v, 4); };
    put(0, static_cast<int32_t>(block.size()));
    put(48, static_cast<int32_t>(base));
    put(52, 5);
    for (int k = 2; k <= 9; ++k) {
        put(64 + 20 * (k - 2), static_cast<int32_t>(base + k));
        put(68 + 20 * (k - 2), k * 10);
        put(72 + 20 * (k - 2), k * 100);
    }
    return block;
}

COLORREF BrushColour(HBRUSH brush) {
    LOGBRUSH lb = {};
    ::GetObjectA(brush, sizeof(lb), &lb);
    return lb.lbColor;
}

TEST(ControlColors, KindOneKeepsTheBlockOtherKindsCopyGroupsAndBrushes) {
    std::vector<uint8_t> first = ColourBlock(RGB(10, 20, 30));
    ApplyControlColors(0, first.data());
    const ControlColorGroup* g1 = GetControlColorGroup(1);
    const ControlColorGroup* g9 = GetControlColorGroup(9);
    ASSERT_NE(nullptr, g1);
    ASSERT_NE(nullptr, g9);
    EXPECT_EQ(nullptr, GetControlColorGroup(0));
    EXPECT_EQ(nullptr, GetControlColorGroup(10));
    EXPECT_EQ(RGB(10, 20, 30), g1->colour);
    EXPECT_EQ(5, g1->values[0]);
    EXPECT_EQ(RGB(10, 20, 30) + 9, g9->colour);
    EXPECT_EQ(90, g9->values[0]);
    EXPECT_EQ(900, g9->values[1]);
    EXPECT_EQ(g9->colour, BrushColour(g9->brush));

    HBRUSH before = g9->brush;
    std::vector<uint8_t> kept = ColourBlock(RGB(1, 2, 3));
    ApplyControlColors(1, kept.data());
    EXPECT_EQ(kept.data(), GetKeptColorBlock());
    EXPECT_EQ(before, g9->brush) << "kind 1 changes no brush";
    EXPECT_EQ(RGB(10, 20, 30), g1->colour);

    ApplyControlColors(3, nullptr);
    EXPECT_EQ(before, g9->brush);
    std::vector<uint8_t> second = ColourBlock(RGB(40, 50, 60));
    ApplyControlColors(2, second.data());
    EXPECT_EQ(RGB(40, 50, 60) + 9, BrushColour(g9->brush));
    ReleaseControlColorBrushes();
    EXPECT_EQ(nullptr, g9->brush);
}

// A block shorter than the record, ending at an inaccessible page: only the groups wholly inside
// the size it states change, nothing past its end is read, and a size beyond the record is held to it.
TEST(ControlColors, AShortBlockIsReadOnlyAsFarAsItsSize) {
    const std::vector<uint8_t> whole = ColourBlock(RGB(10, 20, 30));
    ApplyControlColors(0, whole.data());
    struct Case { size_t size; int changed; };
    const Case cases[] = {{4, 0}, {55, 0}, {56, 1}, {75, 1}, {76, 2}, {128, 4}, {175, 6}, {176, 7}, {224, 9}};
    GuardedBuffer guarded;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = ColourBlock(RGB(70, 80, 90));
        const uint32_t size = static_cast<uint32_t>(c.size);
        std::memcpy(bytes.data(), &size, 4);
        bytes.resize(c.size);
        ApplyControlColors(0, guarded.Place(bytes.data(), bytes.size()));
        for (int group = 1; group <= 9; ++group) {
            const COLORREF expected = group <= c.changed ? RGB(70, 80, 90) + (group == 1 ? 0 : group)
                                                         : RGB(10, 20, 30) + (group == 1 ? 0 : group);
            EXPECT_EQ(expected, GetControlColorGroup(group)->colour) << c.size << " bytes, group " << group;
        }
        ApplyControlColors(0, whole.data());
    }
    // Kind 1 keeps a short block; its colours are read only inside its size.
    std::vector<uint8_t> bytes = ColourBlock(RGB(70, 80, 90));
    const uint32_t size = 128;
    std::memcpy(bytes.data(), &size, 4);
    const void* placed = guarded.Place(bytes.data(), size);
    uint32_t colour = 0;
    EXPECT_TRUE(ReadControlColourGroupColour(placed, 4, &colour));
    EXPECT_EQ(RGB(70, 80, 90) + 4, colour);
    EXPECT_FALSE(ReadControlColourGroupColour(placed, 7, &colour)) << "the trees' colour at 164 lies past 128";
    std::vector<uint8_t> large = ColourBlock(RGB(1, 1, 1));
    const uint32_t huge = 0x7FFFFFFF;
    std::memcpy(large.data(), &huge, 4);
    ApplyControlColors(0, guarded.Place(large.data(), large.size()));
    EXPECT_EQ(RGB(1, 1, 1) + 9, GetControlColorGroup(9)->colour) << "a larger size reads the record, no more";
    ReleaseControlColorBrushes();
}

}  // namespace
