// COleDropTarget: registration on a window and the effects it answers through IDropTarget.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include "platform/classlib/OleDropTarget.h"

namespace {

// Calls the IDropTarget methods of a COleDropTarget directly, with no drag going on, and reads its
// answers from the effect parameter. CountingTarget answers from the fields the test sets and
// counts the drops and leaves that reach it. One window serves several targets in turn, which
// shows that a registration excludes others and ends with its object.
class CountingTarget : public COleDropTarget {
public:
    DWORD wanted = DROPEFFECT_COPY;
    BOOL take = TRUE;
    int drops = 0, leaves = 0;
    POINT last = {};
    DWORD OnDragEnter(HWND, IDataObject*, DWORD, POINT at) override { last = at; return wanted; }
    DWORD OnDragOver(HWND, IDataObject*, DWORD keys, POINT at) override {
        last = at;
        // Shift overrides wanted: with wanted at copy and MK_SHIFT down this answers move, which
        // the third case then expects to be cut to none because the source allows just copy.
        return (keys & MK_SHIFT) ? DROPEFFECT_MOVE : wanted;
    }
    BOOL OnDrop(HWND, IDataObject*, DWORD, POINT) override { ++drops; return take; }
    void OnDragLeave(HWND) override { ++leaves; }
};

TEST(OleDropTarget, RegistersOnceAndAnswersOnlyAllowedEffects) {
    // OLE has to be initialized on this thread before a window can be registered as a drop target.
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, window);
    {
        // The block ends this object's life while the window still exists, and the registration
        // after the block depends on that.
        CountingTarget target;
        ASSERT_TRUE(target.Register(window));
        EXPECT_EQ(window, target.GetWindow());
        EXPECT_FALSE(target.Register(window)) << "one registration per object";
        CountingTarget other;
        EXPECT_FALSE(other.Register(window)) << "the window has a target already";

        const struct { DWORD wanted; DWORD keys; DWORD allowed; DWORD answer; } cases[] = {
            {DROPEFFECT_COPY, 0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
            {DROPEFFECT_COPY, MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
            {DROPEFFECT_COPY, MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_NONE},  // the source refuses a move
            {DROPEFFECT_NONE, 0, DROPEFFECT_COPY, DROPEFFECT_NONE},
        };
        for (const auto& c : cases) {
            target.wanted = c.wanted;
            // The effect goes in as what the source allows and comes back as the target's answer,
            // so it is set afresh for each case.
            DWORD effect = c.allowed;
            ASSERT_EQ(S_OK, target.DragOver(c.keys, POINTL{7, 9}, &effect));
            EXPECT_EQ(c.answer, effect) << c.wanted << " " << c.keys;
        }
        EXPECT_EQ(7, target.last.x);
        EXPECT_EQ(9, target.last.y);

        target.wanted = DROPEFFECT_COPY;
        target.take = FALSE;
        DWORD effect = DROPEFFECT_COPY;
        ASSERT_EQ(S_OK, target.Drop(nullptr, 0, POINTL{1, 1}, &effect));
        EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_NONE), effect) << "a drop not taken";
        EXPECT_EQ(1, target.drops);
        target.wanted = DROPEFFECT_NONE;
        effect = DROPEFFECT_COPY;
        target.Drop(nullptr, 0, POINTL{1, 1}, &effect);
        EXPECT_EQ(1, target.drops) << "nothing dropped where the target answers none";
        target.DragLeave();
        EXPECT_EQ(1, target.leaves);
    }
    // Gone with its object: the window takes another target.
    CountingTarget later;
    EXPECT_TRUE(later.Register(window));
    // Revoked by hand because this object is destroyed at the end of the test, after the window
    // and OLE are gone.
    later.Revoke();
    ::DestroyWindow(window);
    ::OleUninitialize();
}

}  // namespace
