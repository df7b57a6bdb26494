// The animated picture: the GIF block walk on made files (frames, delays, cut files, mutated
// files), still pictures, the frame waits of the animation thread, and stopping it.
#include <gtest/gtest.h>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>
#include "shared/skin/AnimatedPicture.h"
#include "shared/skin/GifBlocks.h"
#include "GifSamples.h"

namespace {

using gifsample::FrameSpec;
using gifsample::MakeGif;

// A visible popup that only serves as the parent of the picture control. The tests declare it
// before the picture, so it is destroyed after it: locals go in reverse order.
class ParentWindow : public CWnd {
public:
    ParentWindow() { CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL); }
    ~ParentWindow() override { DestroyWindow(); }
};

// Copies the bytes into a movable global block, the form in which Load takes its data. The caller
// owns the returned handle and has to free it.
HGLOBAL ToGlobal(const std::vector<uint8_t>& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(::GlobalLock(h), bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    return h;
}

// Frees the block as soon as Load returns, on success and on refusal alike. Every later Draw or
// pixel check in these tests therefore runs without the source block.
BOOL LoadBytes(CAnimatedPicture& picture, const std::vector<uint8_t>& bytes)
{
    HGLOBAL h = ToGlobal(bytes);
    const BOOL ok = picture.Load(h, static_cast<DWORD>(bytes.size()));
    ::GlobalFree(h);
    return ok;
}

// Pairs OleInitialize with OleUninitialize on the test's thread. It has to be the first local of a
// test, so that the picture and its window are gone before OLE is shut down.
struct Ole {
    Ole() { ::OleInitialize(nullptr); }
    ~Ole() { ::OleUninitialize(); }
};

TEST(GifBlocks, TheWalkFindsEachFrameWithItsDelayAndDisposalAndCutsSingleFrameFiles)
{
    // The values after the first in each frame are delay, disposal, left, top, width and height,
    // as the checks below show. A delay of -1 makes a frame without a graphic control extension.
    const auto gif = MakeGif(8, 6, {{0, 0, 2}, {1, 20, 3, 2, 1, 4, 3}, {2, -1}});
    GifLayout layout;
    ASSERT_TRUE(ReadGifLayout(gif.data(), gif.size(), layout));
    EXPECT_EQ(layout.width, 8);
    EXPECT_EQ(layout.height, 6);
    // 6 bytes of signature, 7 of screen descriptor and 12 of colour table (4 entries of 3 bytes)
    // make 25.
    EXPECT_EQ(layout.headerSize, 25u);
    EXPECT_EQ(layout.background, RGB(255, 255, 255));
    ASSERT_EQ(layout.frames.size(), 3u);
    EXPECT_EQ(layout.frames[0].delay, 0);
    EXPECT_EQ(layout.frames[0].disposal, 2);
    EXPECT_EQ(layout.frames[1].delay, 20);
    EXPECT_EQ(layout.frames[1].disposal, 3);
    EXPECT_EQ(layout.frames[1].left, 2);
    EXPECT_EQ(layout.frames[1].top, 1);
    EXPECT_EQ(layout.frames[1].width, 4);
    EXPECT_EQ(layout.frames[1].height, 3);
    // -1 keeps "no delay given" apart from a stated delay of 0, as in frame 0.
    EXPECT_EQ(layout.frames[2].delay, -1);
    EXPECT_EQ(gif[layout.frames[0].begin], 0x21) << "a frame starts at its graphic control extension";
    EXPECT_EQ(gif[layout.frames[2].begin], ',') << "or at its image without one";
    EXPECT_EQ(layout.frames[2].end, gif.size() - 1) << "the last ends before the trailer";

    // A single-frame file is the shared header, the frame's own bytes unchanged, and the trailer.
    // Its length is thus 25 plus the span plus 1.
    const auto single = BuildSingleFrameGif(gif.data(), layout, layout.frames[1]);
    std::vector<uint8_t> expected(gif.begin(), gif.begin() + 25);
    expected.insert(expected.end(), gif.begin() + static_cast<long>(layout.frames[1].begin),
                    gif.begin() + static_cast<long>(layout.frames[1].end));
    expected.push_back(';');
    EXPECT_EQ(single, expected);

    // Cut inside the third frame: the two before it remain; cut inside the first: none.
    ASSERT_TRUE(ReadGifLayout(gif.data(), layout.frames[2].begin + 5, layout));
    // The length argument was computed from the old layout before the call refilled it. Frame 2
    // starts at its 10-byte image descriptor, so 5 bytes more end inside that descriptor and the
    // frame is dropped.
    EXPECT_EQ(layout.frames.size(), 2u);
    // A fresh full layout is needed here, because the one above now describes the cut file.
    GifLayout first;
    ASSERT_TRUE(ReadGifLayout(gif.data(), gif.size(), first));
    ASSERT_TRUE(ReadGifLayout(gif.data(), first.frames[0].end - 1, layout));
    // An intact header is enough for TRUE, so callers have to check for an empty frame list
    // themselves.
    EXPECT_TRUE(layout.frames.empty());
    // 12 bytes end one byte before the signature and screen descriptor are complete (6 + 7 = 13).
    EXPECT_FALSE(ReadGifLayout(gif.data(), 12, layout)) << "a header cut short";
}

TEST(GifBlocks, FrameWaits)
{
    // Delays count hundredths of a second, so 20 becomes 200 ms. The limit lies between 4 and 5:
    // below 5, and for a missing delay (-1), the wait is 100 ms, while 5 gives its true 50 ms. The
    // largest 16-bit delay, 65535, gives 655350 ms without being cut.
    struct Case { int delay; DWORD ms; };
    for (const Case c : {Case{0, 100}, Case{4, 100}, Case{5, 50}, Case{20, 200}, Case{-1, 100}, Case{65535, 655350}})
        EXPECT_EQ(GifFrameWaitMs(c.delay), c.ms) << c.delay;
}

TEST(GifBlocks, MutatedFilesNeverReadPastTheirBytes)
{
    // The fixed seed gives the same edits on every run, so a failing round can be repeated.
    std::mt19937 random(20261219);
    const auto base = MakeGif(9, 7, {{0, 10}, {1, 0, 2, 1, 1, 5, 5}, {2, -1}, {3, 30, 3}});
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> gif = base;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The modulo needs a file that isn't empty. That holds because the cut below keeps at
            // least one byte and the other edits never shrink the file.
            const size_t at = random() % gif.size();
            switch (random() % 3) {
            case 0: gif[at] = static_cast<uint8_t>(random()); break;
            case 1: gif.resize(at + 1); break;
            default: gif.insert(gif.begin() + static_cast<long>(at), static_cast<uint8_t>(random()));
            }
        }
        // Read from a block of exactly its size, so a read past it lands outside the vector.
        std::vector<uint8_t> exact(gif);
        GifLayout layout;
        // Refusing a damaged file is a valid outcome; only accepted layouts have to meet the
        // bounds below.
        if (!ReadGifLayout(exact.data(), exact.size(), layout))
            continue;
        ASSERT_LE(layout.headerSize, exact.size());
        ASSERT_LE(layout.frames.size(), kGifMaxFrames);
        // Carries the end of the previous frame, starting at the header's end, so that overlapping
        // or backward spans fail the check.
        size_t last = layout.headerSize;
        for (const GifFrameSpan& frame : layout.frames) {
            ASSERT_GE(frame.begin, last) << "frames in file order, after the header";
            ASSERT_LT(frame.begin, frame.end);
            ASSERT_LE(frame.end, exact.size());
            last = frame.end;
            ASSERT_EQ(BuildSingleFrameGif(exact.data(), layout, frame).size(),
                      layout.headerSize + (frame.end - frame.begin) + 1);
        }
    }
}

TEST(AnimatedPicture, OneFrameIsShownStillWithoutAThreadAndABitmapAtItsSize)
{
    Ole ole;
    ParentWindow parent;
    CAnimatedPicture picture;
    // Made 50 x 50 on purpose, so the 8 x 6 window checked below can only come from the loaded
    // picture.
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, CRect(0, 0, 50, 50), &parent, 100));
    ASSERT_TRUE(LoadBytes(picture, MakeGif(8, 6, {{2, 10}})));
    EXPECT_TRUE(picture.Draw());
    EXPECT_FALSE(picture.HasThread());
    EXPECT_EQ(picture.GetPictureSize(), CSize(8, 6));
    EXPECT_EQ(picture.GetShownPixel(3, 3), RGB(0, 0, 255));
    CRect rect;
    picture.GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(8, 6)) << "the window takes the picture's size";

    // A 24-bit bitmap file of 7 x 5 green pixels.
    std::vector<uint8_t> bmp(54 + 5 * 24, 0);
    // 0x4D42 is "BM" in little-endian order, and the pixels start after the two headers, at 14 +
    // 40 = 54. A row of 7 pixels takes 21 bytes and is padded to 24.
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(bmp.size()), 0, 0, 54};
    BITMAPINFOHEADER info{40, 7, 5, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(bmp.data(), &file, 14);
    std::memcpy(bmp.data() + 14, &info, 40);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            bmp[54 + y * 24 + x * 3 + 1] = 255;
    // Loaded over the GIF without UnLoad, so Load itself has to replace the earlier picture.
    ASSERT_TRUE(LoadBytes(picture, bmp));
    EXPECT_FALSE(picture.IsGif());
    EXPECT_EQ(picture.GetPictureSize(), CSize(7, 5));
    EXPECT_TRUE(picture.Draw());
    EXPECT_FALSE(picture.HasThread());
    // The last column and row, next to the row padding, show that the padding isn't taken for
    // pixels.
    EXPECT_EQ(picture.GetShownPixel(6, 4), RGB(0, 255, 0));
    EXPECT_FALSE(LoadBytes(picture, {'n', 'o', 'n', 'e'}));
    // The walk accepts a header without frames, but the picture refuses to load such a file.
    EXPECT_FALSE(LoadBytes(picture, MakeGif(8, 6, {})));
    picture.DestroyWindow();
}

// Guards g_waits, which the animation thread fills while the test reads it.
std::mutex g_waitLock;
std::vector<DWORD> g_waits;

// Stands in for the frame wait. The first seven calls report a timeout at once, so the thread
// moves to the next frame without delay. The eighth blocks until the event is signalled, which
// freezes the animation at a known frame. The lock is released before blocking, or the test could
// never read the list.
DWORD RecordWait(HANDLE hEvent, DWORD ms)
{
    {
        std::lock_guard<std::mutex> guard(g_waitLock);
        g_waits.push_back(ms);
        if (g_waits.size() < 8)
            return WAIT_TIMEOUT;
    }
    return ::WaitForSingleObject(hEvent, INFINITE);
}

TEST(AnimatedPicture, FramesWaitTheirDelaysAndDestroyingTheWindowStopsTheThread)
{
    Ole ole;
    ParentWindow parent;
    CAnimatedPicture picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, CRect(0, 0, 50, 50), &parent, 100));
    ASSERT_TRUE(LoadBytes(picture, MakeGif(8, 6, {{0, 0}, {1, 4}, {2, 20}, {3, -1}})));
    ASSERT_EQ(picture.GetFrameCount(), 4u);
    g_waits.clear();
    // Installed before Draw, so the first wait is already recorded.
    const auto old = CAnimatedPicture::SetFrameWaiter(RecordWait);
    EXPECT_FALSE(picture.Draw()) << "an animation answers 0";
    EXPECT_TRUE(picture.HasThread());
    // Polls for at most 200 x 10 ms, about two seconds, so a stuck thread fails the test instead
    // of hanging it.
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard<std::mutex> guard(g_waitLock);
            if (g_waits.size() >= 8)
                break;
        }
        ::Sleep(10);
    }
    {
        std::lock_guard<std::mutex> guard(g_waitLock);
        ASSERT_EQ(g_waits.size(), 8u);
        // Delays 0, 4, 20 and -1 give 100, 100, 200 and 100 ms. The second four show that the
        // animation starts again at frame 0.
        EXPECT_EQ(g_waits, (std::vector<DWORD>{100, 100, 200, 100, 100, 100, 200, 100}));
    }
    // The thread now sits in its wait on frame 3 (white), drawn over the picture.
    EXPECT_EQ(picture.GetShownPixel(0, 0), RGB(255, 255, 255));
    // The unsigned difference of two tick counts stays right when the counter wraps. The recorder
    // waits without a limit, so DestroyWindow can return in time only by ending that wait.
    const DWORD start = ::GetTickCount();
    picture.DestroyWindow();
    EXPECT_LT(::GetTickCount() - start, 5000u);
    EXPECT_FALSE(picture.HasThread());
    EXPECT_FALSE(picture.IsPlaying());
    // Put back only after HasThread has shown that no thread is left to call the recorder.
    CAnimatedPicture::SetFrameWaiter(old);

    // Played with the real clock, destroyed mid-animation.
    CAnimatedPicture live;
    ASSERT_TRUE(live.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 101));
    // A delay of 5 is 50 ms per frame, so the 120 ms sleep leaves time for about two waits.
    ASSERT_TRUE(LoadBytes(live, MakeGif(8, 6, {{0, 5}, {1, 5}})));
    live.Draw();
    ::Sleep(120);
    live.DestroyWindow();
    EXPECT_FALSE(live.HasThread());
    // Unloading has to work after the window is gone.
    live.UnLoad();
    EXPECT_EQ(live.GetFrameCount(), 0u);
}

TEST(AnimatedPicture, MutatedFilesLoadOrFailCleanly)
{
    Ole ole;
    std::mt19937 random(1219);
    const auto base = MakeGif(6, 5, {{0, 10}, {1, 0, 2, 1, 1, 3, 3}, {2, -1}});
    // One picture without a window takes all 300 files, so each Load also has to clear what the
    // previous one left.
    CAnimatedPicture picture;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> gif = base;
        // The bound is drawn again before each pass, so a file gets one to four edits.
        for (int e = 0; e < 1 + static_cast<int>(random() % 4); ++e) {
            // Leaves the first 6 bytes, the signature, intact so that damage reaches the later
            // blocks. The cut keeps at least 7 bytes, so the modulo never sees zero.
            const size_t at = 6 + random() % (gif.size() - 6);
            if (random() % 4 == 0)
                gif.resize(at + 1);
            else if (at < gif.size())
                gif[at] = static_cast<uint8_t>(random());
        }
        if (LoadBytes(picture, gif)) {
            ASSERT_GT(picture.GetPictureSize().cx, 0);
            ASSERT_LE(picture.GetPictureSize().cx, kGifMaxSide);
            ASSERT_LE(picture.GetFrameCount(), kGifMaxFrames);
        } else {
            ASSERT_EQ(picture.GetFrameCount(), 0u) << "a refused file leaves nothing loaded";
        }
    }
}

}  // namespace
