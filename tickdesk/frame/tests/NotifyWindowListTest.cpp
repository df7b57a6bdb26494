// The program-wide list of windows that receive every answer.
#include "FrameFixture.h"

namespace {

// Removes itself (and a neighbour) from the list on its first answer.
class SelfRemovingSink : public AnswerSink {
public:
    // Shrinks the list while the broadcast is still walking it, then records the answer through
    // the base class.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam)
    {
        RemoveNotifyWindow(this);
        if (other != nullptr)
            RemoveNotifyWindow(other);
        return AnswerSink::OnCommData(wParam, lParam);
    }
    CWnd* other = nullptr;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfRemovingSink, AnswerSink)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
END_MESSAGE_MAP()

CommNotify Record()
{
    // Static, so the packet outlives the records built from it.
    static const auto packet = MakeAnswer(0x0301, 24, 0);
    return DataNotice(kQuotesSession, packet);
}

}  // namespace

TEST(NotifyWindowList, TwiceAddedReceivesTwiceAndOneRemoveTakesBoth)
{
    AnswerSink sink;
    // Counts are compared with this start value, because the list belongs to the whole program and
    // need not be empty here.
    const int before = GetNotifyWindowCount();
    AddNotifyWindow(&sink);
    AddNotifyWindow(&sink);
    // A null window is not listed: the count grows by two, not three.
    AddNotifyWindow(nullptr);
    EXPECT_EQ(GetNotifyWindowCount(), before + 2);
    CommNotify record = Record();
    BroadcastCommData(3, &record);
    ASSERT_EQ(sink.answers.size(), 2u);
    EXPECT_EQ(sink.answers[0].wParam, 3u);
    // The result is the number of entries removed, so one call undoes both additions.
    EXPECT_EQ(RemoveNotifyWindow(&sink), 2);
    EXPECT_EQ(GetNotifyWindowCount(), before);
    BroadcastCommData(0, &record);
    EXPECT_EQ(sink.answers.size(), 2u);
    EXPECT_EQ(RemoveNotifyWindow(nullptr), 0);
}

TEST(NotifyWindowList, WalksFromTheLastAndSkipsGoneWindows)
{
    AnswerSink first;
    AnswerSink gone;
    AnswerSink last;
    AddNotifyWindow(&first);
    AddNotifyWindow(&gone);
    AddNotifyWindow(&last);
    // Only the window goes; the sink object and its list entry stay until the removal at the end
    // of the test.
    gone.DestroyWindow();
    // The handle of a destroyed window may come back for another: not to the old object.
    CommNotify record = Record();
    BroadcastCommData(0, &record);
    EXPECT_EQ(first.answers.size(), 1u);
    EXPECT_TRUE(gone.answers.empty());
    EXPECT_EQ(last.answers.size(), 1u);
    // The sinks are locals, so their entries must leave the program-wide list before they go out
    // of scope.
    RemoveNotifyWindow(&first);
    RemoveNotifyWindow(&gone);
    RemoveNotifyWindow(&last);
}

TEST(NotifyWindowList, ReceiverMayRemoveItselfAndOthersDuringTheWalk)
{
    AnswerSink early;
    AnswerSink middle;
    SelfRemovingSink late;
    // The walk starts at the last entry, so this sink is served first and takes out the middle one
    // while that is still waiting.
    late.other = &middle;
    AddNotifyWindow(&early);
    AddNotifyWindow(&middle);
    AddNotifyWindow(&late);
    CommNotify record = Record();
    BroadcastCommData(0, &record);
    EXPECT_EQ(late.answers.size(), 1u);
    EXPECT_TRUE(middle.answers.empty()) << "removed before its turn";
    EXPECT_EQ(early.answers.size(), 1u);
    BroadcastCommData(0, &record);
    // Its entry is gone, so the second broadcast passes it by and only the early sink counts on to
    // two.
    EXPECT_EQ(late.answers.size(), 1u);
    EXPECT_EQ(early.answers.size(), 2u);
    // The other two entries were already removed during the first walk.
    RemoveNotifyWindow(&early);
}
