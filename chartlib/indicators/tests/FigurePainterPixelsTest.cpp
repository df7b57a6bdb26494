// The figure painter's pixels against a stored hash, and seeded random series through every
// drawing and hit-test operation.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "chartlib/indicators/ChartValues.h"
#include "chartlib/indicators/FigurePainter.h"
#include "chartlib/indicators/tests/PainterFixture.h"
#include "chartlib/settings/DisplayItems.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "platform/classlib/String.h"
#include "shared/market/BarRecord.h"

namespace {

// Drives the figure painter over memory bitmaps and metafiles and checks what it paints, what its
// hit tests answer and which GDI objects it leaves behind. One test hashes a fixed picture and
// compares it with a stored text, another reads candle bodies back from the pixels and clicks on
// them, and the last feeds seeded random input to the drawing and hit-test calls. They share a
// setup helper that ties painter, owner and icons together. Drawing happens inside a DrawScope,
// and the bitmap tests flush GDI before reading pixels.
ColorItem Pen(COLORREF colour, int style = PS_SOLID)
{
    ColorItem item{};
    item.color = colour;
    item.penStyle = style;
    item.penWidth = 1;
    return item;
}

class BarsOwner : public StubOwner {
public:
    // Borrowed, not owned: the vector has to outlive the painter calls that ask for it, or be
    // replaced before the next one.
    const std::vector<BarRecord>* bars = nullptr;
    const BarRecord* GetFigureBars(int* count) override
    {
        *count = bars != nullptr ? static_cast<int>(bars->size()) : 0;
        // An absent or empty vector answers null with a count of 0.
        return *count > 0 ? bars->data() : nullptr;
    }
};

void SetUpPainter(CFigurePainter& p, StubOwner& owner, RecordingIcons& icons, int w, int h)
{
    EnsureDisplayDefaults();
    owner.painter = &p;
    // The painter is given the addresses of owner and icons, so both have to stay alive while it
    // is used.
    p.SetOwner(&owner);
    p.SetIcons(&icons);
    p.m_flags = 0;
    p.SetMargins(0, 0, 0, 0);
    p.Layout(RECT{0, 0, w, h});
    // The world rectangle gets the same corners as the layout rectangle, and the margins are zero.
    p.SetWorldRect(0, 0, w, h);
}

// Releases the attachments that the tests allocate with new. The text goes before the attachment
// that holds its pointer, and both pointers are cleared, so a second call on the same vector finds
// nothing to delete.
void FreeItems(std::vector<CalcValue>& es)
{
    for (CalcValue& e : es) {
        if (e.attachment != nullptr) {
            delete e.attachment->text;
            e.attachment->text = nullptr;
            delete e.attachment;
            e.attachment = nullptr;
        }
    }
}

// Folds the three low bytes of each pixel into the hash, lowest first, by xor and then multiply.
// The top byte is left out because it carries no colour in a 32-bit RGB bitmap. Pixel 0x00FF3C3C
// feeds in 3C, 3C and FF. Changing the constants or this order invalidates the stored hash.
uint64_t Fnv(const uint32_t* pixels, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i)
        for (int b = 0; b < 3; ++b) {
            h ^= (pixels[i] >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    return h;
}

// The objects of a metafile: made, selected, deleted.
struct ObjectLedger {
    std::map<DWORD, bool> live;  // handle-table index -> selected at least once
    int selected = 0;
    // Metafile enumeration callback, static with the ledger passed through the LPARAM. For the
    // record kinds handled here, the first parameter is the object's handle-table index.
    static int CALLBACK Record(HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM self)
    {
        auto* me = reinterpret_cast<ObjectLedger*>(self);
        switch (r->iType) {
        case EMR_CREATEPEN:
        case EMR_EXTCREATEPEN:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_CREATEDIBPATTERNBRUSHPT:
        // Plain assignment rather than insert, so an index reused after a deletion starts again as
        // not yet selected.
        case EMR_EXTCREATEFONTINDIRECTW: me->live[r->dParm[0]] = false; break;
        case EMR_SELECTOBJECT: {
            auto found = me->live.find(r->dParm[0]);
            // Stock objects are selected without a creation record, so they are not in the map and
            // are passed over. An object selected repeatedly counts once.
            if (found != me->live.end() && !found->second) {
                found->second = true;
                ++me->selected;
            }
            break;
        }
        case EMR_DELETEOBJECT: me->live.erase(r->dParm[0]); break;
        default: break;
        }
        // A nonzero return continues the enumeration; zero would end it at this record.
        return 1;
    }
    // Counts objects that were selected but not deleted. If 1 is created, selected and deleted, 2
    // is created and selected, and 3 is only created, the answer is 1.
    int Left() const
    {
        int n = 0;
        for (const auto& entry : live)
            n += entry.second ? 1 : 0;
        return n;
    }
};

}  // namespace

// The candles, a value line with a gap, coloured bars and a crossing band in one picture.
TEST(FigurePainterPixels, ACandleLineBarsAndBandPictureMatchesItsStoredHash)
{
    constexpr int kW = 320, kH = 200;
    CFigurePainter p;
    BarsOwner owner;
    RecordingIcons icons;
    SetUpPainter(p, owner, icons, kW, kH);
    p.SetScale(0, 2000, -1, -1, 1000, 2, -1);
    std::vector<BarRecord> bars;
    for (int i = 0; i < 24; ++i) {
        BarRecord b{};
        b.date = 20240101 + i;
        // The remainders vary the bodies without random numbers. Bar 0 opens at 800 and closes at
        // 890, so it rises; bar 5 opens at 985 and closes at 835, so it falls.
        b.open = 800 + (i * 37) % 300;
        b.close = 800 + (i * 53 + 90) % 320;
        // Measured from the higher of open and close, so a wick always extends beyond the body.
        // Bar 0 gets a high of 890 + 40 = 930 and a low of 800 - 30 = 770.
        b.high = std::max(b.open, b.close) + 40 + i % 3 * 10;
        b.low = std::min(b.open, b.close) - 30 - i % 4 * 10;
        bars.push_back(b);
    }
    owner.bars = &bars;
    std::vector<ChartXPosition> xs;
    for (int i = 0; i < 24; ++i)
        xs.push_back(ChartXPosition{8.0f + i * 13.0f, i});
    const ColorItem rise = Pen(RGB(255, 60, 60)), fall = Pen(RGB(0, 255, 230)), black = Pen(RGB(0, 0, 0));
    const ColorItem line = Pen(RGB(255, 255, 0)), white = Pen(RGB(255, 255, 255));

    MemoryPicture picture(kW, kH);
    const uint32_t* const bits = picture.Bits();
    CDC& dc = *picture.dc();
    {
        // The scope ends before the flush and the hash, so whatever it does on closing is already
        // in the picture.
        CFigurePainter::DrawScope scope(p, &dc);
        p.DrawCandles(CandleRequest{}, xs.data(), 24, bars.data(), 24, 0, 24, 8, &rise, &fall, &black, &fall);
        std::vector<int32_t> values;
        // Element 11 is the invalid marker and makes the gap; the others lie between 900 and 1099.
        for (int i = 0; i < 24; ++i)
            values.push_back(i == 11 ? kChartInvalidHigh : 900 + (i * 29) % 200);
        p.DrawValueLine(0, xs.data(), values.data(), 24, 2000, 0, &line, 0, 0, nullptr);
        // Replaces the price scale before the sticks, whose values stay within -60 and 60 and
        // would be tiny on a scale of 0 to 2000.
        p.SetScale(-100, 100, -1, -1, 1000, 2, -1);
        std::vector<CalcValue> sticks;
        for (int i = 0; i < 24; ++i)
            sticks.emplace_back(std::sin(i * 0.5) * 60);
        SeriesPens pens{&white, &rise, &fall, &black, &fall};
        ColorItem bars100 = white;
        bars100.penStyle = -100;
        // The pens hold addresses, so bars100 must live until the draw is done. The pointer is set
        // back to white before the band.
        pens.pen1 = &bars100;
        p.DrawSeries(kSeriesColorStick, xs.data(), 0, 24, sticks.data(), 24, 0, 24, 6, pens, 1, nullptr, nullptr);
        std::vector<CalcValue> band;
        // Gives -30, -10, 10 and 30. Only the third element carries an attachment.
        for (int i = 0; i < 4; ++i)
            band.emplace_back(i * 20.0 - 30);
        band[2].attachment = new CalcAttachment();
        band[2].attachment->flags[0] = 22;
        band[2].attachment->flags[1] = 1;
        band[2].attachment->tag = 60;
        band[2].attachment->text = new CString("8000FF,FF8000,-60,50");
        pens.pen1 = &white;
        // The positions start at index 10, so the four elements stand at x = 138, 151, 164 and
        // 177.
        p.DrawSeries(kSeriesItems, xs.data() + 10, 0, 4, band.data(), 4, 0, 4, 6, pens, 2, nullptr, nullptr);
        FreeItems(band);
    }
    ::GdiFlush();
    // The bits are read straight from memory. GDI may still hold batched drawing calls, which is
    // why the flush comes first.
    const uint64_t hash = Fnv(bits, static_cast<size_t>(kW) * kH);
    if (std::getenv("ZQ_WRITE_PIXEL_FIXTURE") != nullptr) {
        // The picture beside the run, to look at before the hash is stored.
        BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + kW * kH * 4),
                              0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
        FILE* out = std::fopen("figure-painter-pixels.bmp", "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(&file, sizeof file, 1, out);
        // The negative height marks the rows as running from the top down, which lets the pixel
        // block be written in one piece without flipping it.
        const BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB};
        std::fwrite(&header, sizeof header, 1, out);
        std::fwrite(bits, 4, static_cast<size_t>(kW) * kH, out);
        std::fclose(out);
    }

    char text[32];
    // Padding to 16 digits keeps leading zeros, so equal hashes give equal text.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    // The name is appended without a separator, so the directory macro has to end with one.
    const std::string fixture = std::string(ZQ_TEST_DATA_DIR) + "figure-painter-pixels.txt";
    if (std::getenv("ZQ_WRITE_PIXEL_FIXTURE") != nullptr) {
        // Regenerated by hand only, after a change of the picture was looked at.
        FILE* out = std::fopen(fixture.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fprintf(out, "%s\n", text);
        std::fclose(out);
    }
    // Read back even after a rewrite, so a run that stores the hash compares it with itself and
    // says nothing about earlier pictures.
    FILE* in = std::fopen(fixture.c_str(), "r");
    ASSERT_NE(in, nullptr) << fixture;
    char stored[32] = {};
    // At most 31 characters leave room for the terminator, and the conversion stops at the line
    // break.
    ASSERT_EQ(std::fscanf(in, "%31s", stored), 1);
    std::fclose(in);
    EXPECT_STREQ(text, stored);
}

// Every pixel a candle's body paints (outline and fill, both edges' rows and columns) takes a
// click on that candle, and the rows just above and below the body beside its wick take none:
// bodies of an odd and an even width, rising, falling and flat, at whole and half pixels.
TEST(FigurePainterPixels, EveryPixelOfACandlesBodyHitsThatCandle)
{
    constexpr int kW = 200, kH = 200;
    const COLORREF riseColour = RGB(255, 60, 60), fallColour = RGB(0, 255, 230);
    const ColorItem rise = Pen(riseColour), fall = Pen(fallColour), black = Pen(RGB(0, 0, 0));
    // The third bar opens and closes at 1100, the flat case. Every bar has a wick above and below
    // its body, which the checks beside the wick rely on.
    const std::vector<BarRecord> bars = {
        {20240102, 1200, 1500, 800, 1000}, {20240103, 900, 1300, 700, 1250}, {20240104, 1100, 1400, 900, 1100},
        {20240105, 1600, 1700, 1000, 1040}, {20240108, 600, 1100, 500, 1000}};
    for (const int width : {7, 8}) {
        for (const float offset : {0.0f, 0.5f}) {
            CFigurePainter p;
            BarsOwner owner;
            RecordingIcons icons;
            SetUpPainter(p, owner, icons, kW, kH);
            p.SetScale(0, 2000, -1, -1, 1000, 2, -1);
            owner.bars = &bars;
            std::vector<ChartXPosition> xs;
            for (int i = 0; i < static_cast<int>(bars.size()); ++i)
                xs.push_back(ChartXPosition{20.0f + offset + i * 30.0f, i});
            MemoryPicture picture(kW, kH);
            const uint32_t* const bits = picture.Bits();
            CDC& dc = *picture.dc();
            {
                CFigurePainter::DrawScope scope(p, &dc);
                // Rising bodies hollow (a black fill), falling ones filled.
                p.DrawCandles(CandleRequest{}, xs.data(), 5, bars.data(), 5, 0, 5, width, &rise, &fall, &black, &fall);
            }
            ::GdiFlush();
            // The bitmap keeps red in the higher byte and blue in the lowest, the reverse of a
            // COLORREF, so the channels are swapped before comparing. There is no bounds check;
            // callers keep x and y inside the picture.
            const auto at = [&](int x, int y) -> COLORREF {
                const uint32_t v = bits[static_cast<size_t>(y) * kW + x];
                return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
            };
            for (int i = 0; i < static_cast<int>(bars.size()); ++i) {
                const int from = static_cast<int>(xs[i].x) - width, to = static_cast<int>(xs[i].x) + width;
                // The body's rows: those where its colours stand on more than the wick's column.
                int top = -1, bottom = -1, left = kW, right = -1, bodyPixels = 0;
                for (int y = 0; y < kH; ++y) {
                    int lo = kW, hi = -1;
                    for (int x = from; x <= to; ++x)
                        if (at(x, y) == riseColour || at(x, y) == fallColour) {
                            lo = std::min(lo, x);
                            hi = std::max(hi, x);
                        }
                    // Skips blank rows, where hi stays -1, and wick rows, where one column gives
                    // hi equal to lo.
                    if (hi <= lo)
                        continue;
                    top = top < 0 ? y : top;
                    bottom = y;
                    left = std::min(left, lo);
                    right = std::max(right, hi);
                    // Walks from edge to edge, not just over coloured pixels, so the black inside
                    // of a hollow body must hit too.
                    for (int x = lo; x <= hi; ++x) {
                        ++bodyPixels;
                        EXPECT_EQ(p.HitCandles(0x80, POINT{x, y}, xs.data(), 5, bars.data(), 5, 0, 5, width, 241), i)
                            << "width " << width << " offset " << offset << ": bar " << i << " at " << x << "," << y;
                    }
                }
                // Without a body the edges would keep their starting values and the checks below
                // would test meaningless points.
                ASSERT_GT(bodyPixels, 0) << "bar " << i << " has a body";
                for (const int y : {top - 1, bottom + 1})
                    EXPECT_EQ(p.HitCandles(0x80, POINT{left, y}, xs.data(), 5, bars.data(), 5, 0, 5, width, 241), -1)
                        << "width " << width << " offset " << offset << ": beside bar " << i << "'s body at " << left
                        << "," << y;
                for (const int x : {left - 1, right + 1})
                    EXPECT_EQ(p.HitCandles(0x80, POINT{x, (top + bottom) / 2}, xs.data(), 5, bars.data(), 5, 0, 5, width, 241), -1)
                        << "width " << width << " offset " << offset << ": beside bar " << i << "'s body at " << x;
            }
        }
    }
}

// Thousands of random series: no crash, no read outside the arrays (the checked build traps),
// every pen and brush that reached the context deleted again, the context's objects put back.
TEST(FigurePainterPixels, RandomSeriesThroughEveryOperationLeaveNoObjectsBehind)
{
    CFigurePainter p;
    BarsOwner owner;
    RecordingIcons icons;
    SetUpPainter(p, owner, icons, 300, 200);
    // The fixed seed makes a failing round come back when the same build runs again.
    std::mt19937 rng(20241229);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Half of the draws are ordinary numbers from -250 to 250 in steps of 0.5. The rest are split
    // evenly between the invalid marker, NaN, huge values of either sign, infinity and zero.
    auto value = [&]() -> double {
        switch (pick(0, 9)) {
        case 0: return kInvalidValue;
        case 1: return std::numeric_limits<double>::quiet_NaN();
        case 2: return pick(0, 1) ? 1e300 : -1e300;
        case 3: return std::numeric_limits<double>::infinity();
        case 4: return 0;
        default: return pick(-500, 500) * 0.5;
        }
    };
    // Mostly malformed band texts: too few or too many fields, digits that are not hexadecimal, a
    // colour too long for 32 bits and a number beyond the range of double.
    const char* bandTexts[] = {"FF,FF00,10,20", "FFFFFFFFF,0,1,2", "1,2,3", "1,2,3,4,5", "zz,1,2,3", "1,2,1e999,3",
                               "", "0x10,0x20,-5,5", ",,,"};
    const ColorItem a = Pen(RGB(255, 0, 0)), b = Pen(RGB(0, 255, 0)), c = Pen(RGB(0, 0, 255), -100);
    const DWORD gdiBefore = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    MemoryPicture pic(300, 200);
    HDC hdc = pic.dc()->GetSafeHdc();
    // Noted before the first draw, to prove at the end that the painter put the context's own pen
    // and brush back.
    const HGDIOBJ penBefore = ::GetCurrentObject(hdc, OBJ_PEN);
    const HGDIOBJ brushBefore = ::GetCurrentObject(hdc, OBJ_BRUSH);
    int selected = 0;
    for (int round = 0; round < 2500; ++round) {
        const int n = pick(0, 9) == 0 ? pick(0, 5000) : pick(0, 60);
        // One element more than n, because xCount below can reach n + 1. It also keeps the array
        // from being empty when n is 0.
        std::vector<ChartXPosition> xs(static_cast<size_t>(n) + 1);
        for (auto& x : xs)
            x.x = pick(0, 12) == 0 ? static_cast<float>(kChartInvalidLow) : static_cast<float>(pick(-50, 350)) + 0.5f;
        std::vector<CalcValue> es(static_cast<size_t>(n));
        std::vector<int32_t> ints(static_cast<size_t>(n));
        std::vector<SeriesMarkRecord> records(static_cast<size_t>(n));
        std::vector<BarRecord> bars(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            es[i].value = value();
            ints[i] = pick(0, 15) == 0 ? kChartInvalidHigh : pick(-100000, 100000);
            records[i] = SeriesMarkRecord{ints[i], static_cast<uint8_t>(pick(0, 255)), {}};
            bars[i].date = pick(0, 20) == 0 ? kChartInvalidLow : 20240101;
            bars[i].open = pick(-1000, 3000);
            bars[i].close = pick(0, 30) == 0 ? kChartInvalidHigh : pick(-1000, 3000);
            // High and low are drawn without regard to open, close or each other, so a high may
            // lie below its low.
            bars[i].high = pick(-1000, 3000);
            bars[i].low = pick(-1000, 3000);
            if (pick(0, 3) == 0) {
                es[i].attachment = new CalcAttachment();
                CalcAttachment* item = es[i].attachment;
                item->flags[0] = static_cast<uint8_t>(pick(0, 30));
                item->flags[1] = static_cast<uint8_t>(pick(0, 255));
                item->flags[2] = static_cast<uint8_t>(pick(0, 255));
                item->flags[3] = static_cast<uint8_t>(pick(0, 255));
                // Drawn from the same generator as the values, so a tag can be NaN, infinite or
                // the invalid marker.
                item->tag = value();
                if (pick(0, 1))
                    item->text = new CString(bandTexts[pick(0, 8)]);
            }
        }
        // The vector is rebuilt every round, so the owner must be given the new one before any
        // painter call; the previous address belongs to a destroyed vector.
        owner.bars = &bars;
        // Random bits with two cleared. 0x10000 is put back in about one round of six, while
        // 0x40000 stays off throughout.
        const uint32_t flags = static_cast<uint32_t>(rng()) & ~(0x10000u | 0x40000u) | (pick(0, 5) == 0 ? 0x10000u : 0);
        // First can be negative or equal to n, and count can be negative or run past the end, so
        // the range handed over often does not fit the arrays.
        const int first = pick(-3, std::max(0, n));
        const int count = pick(-2, n + 3);
        const int xCount = std::min(pick(-1, n + 1), n + 1);
        // The first two limits can both be 0, which gives a scale without any height.
        p.SetScale(pick(-2, 0) * 100.0, pick(0, 2) * 1000.0, -1, -1, pick(0, 1) ? 1000 : 0, 2, -1);
        p.m_selectedId = static_cast<int16_t>(pick(0, 1) ? kSelectedCandles : pick(0, 3));
        p.m_twoSided = pick(0, 1);
        p.m_legendFlag = static_cast<uint8_t>(pick(0, 1));
        const float width = pick(0, 8) == 0 ? std::numeric_limits<float>::quiet_NaN() : pick(-5, 30) * 0.7f;
        ColumnGroup group{static_cast<int16_t>(pick(-30, 30))};
        IndicatorLine lineOwner;
        SeriesPens pens{pick(0, 1) ? &a : &c, &a, &b, &a, &b};
        // Puts one number in the low 16 bits and another above them: 2 and 3 give 0x30002.
        const uint32_t id = static_cast<uint32_t>(pick(0, 5)) | static_cast<uint32_t>(pick(0, 3)) << 16;
        // For the calls that receive a count but no array length, so they could not notice an
        // overrun themselves. With n = 10, a count of 13 becomes 10 and a count of -2 becomes 0.
        const int safeCount = std::max(0, std::min(count, n));
        const POINT pt{pick(-10, 310), pick(-10, 210)};
        // Shared by the bitmap and metafile rounds. Picks inside it are drawn anew on each call,
        // while the arrays, flags and range are those of the round.
        auto draw = [&](CDC* dc) {
            CFigurePainter::DrawScope scope(p, dc);
            p.DrawSeries(flags, xs.data(), pick(-2, 2), xCount, es.data(), n, first, count, width, pens, id,
                         pick(0, 1) ? &group : nullptr, &lineOwner);
            CandleRequest request{flags, pick(0, 1) ? kBarCandle : pick(28724, 28731)};
            p.DrawCandles(request, xs.data(), xCount, bars.data(), n, first, count, pick(-3, 20), &a, &b, &a, &b);
            p.DrawSticks(flags, xs.data(), pick(0, 1) ? records.data() : nullptr, ints.data(), safeCount,
                         pick(-1, 3) * 1000.0, pick(-1, 1) * 1000.0, &a, &b);
            p.DrawSticksInt(flags, xs.data(), ints.data(), ints.data(), safeCount, 1000, -1000, &a, &b);
            p.DrawZeroSticks(flags, xs.data(), ints.data(), safeCount, pick(-1, 1) * 5000.0, &a, &b);
            p.DrawValueLine(flags, xs.data(), ints.data(), safeCount, pick(0, 2) * 1e5, pick(-1, 0) * 1e5, &a,
                            static_cast<COLORREF>(pick(0, 1)), pick(-1, 3), pick(0, 1) ? "MA" : nullptr);
            p.DrawMarkedLine(flags, xs.data(), records.data(), safeCount, 1e5, -1e5, &b, RGB(1, 2, 3), 1, "L");
        };
        // 100 of the 2500 rounds record into a metafile, where object creation and deletion can be
        // read back as records.
        if (round % 25 == 0) {
            // A metafile round: every object created in it is deleted in it.
            HDC screen = ::GetDC(nullptr);
            HDC ref = ::CreateCompatibleDC(screen);
            ::ReleaseDC(nullptr, screen);
            CDC emf;
            emf.Attach(::CreateEnhMetaFileA(ref, nullptr, nullptr, nullptr));
            draw(&emf);
            // Detach comes first because closing the metafile consumes the context handle, and the
            // CDC must not delete it again in its destructor.
            HENHMETAFILE file = ::CloseEnhMetaFile(emf.Detach());
            // Objects selected into the context and never deleted there (fills through a region
            // take their brush without a selection and are not counted).
            ObjectLedger ledger;
            ::EnumEnhMetaFile(nullptr, file, &ObjectLedger::Record, &ledger, nullptr);
            ::DeleteEnhMetaFile(file);
            ::DeleteDC(ref);
            selected += ledger.selected;
            EXPECT_EQ(ledger.Left(), 0) << "round " << round;
        } else {
            draw(pic.dc());
        }
        // The hit tests get an end index, first + count, where the drawing calls got the count.
        // They run on the same arrays, so the attachments are freed only after them.
        const int hit1 = p.HitSeries(flags, pt, xs.data(), xCount, es.data(), n, first, first + count, bars.data(), n,
                                     width, id, &group);
        const int hit2 = p.HitCandles(flags, pt, xs.data(), xCount, bars.data(), n, first, first + count,
                                      pick(-3, 20), 241);
        EXPECT_TRUE(hit1 == -1 || (hit1 >= first && hit1 < n)) << hit1;
        EXPECT_TRUE(hit2 == -1 || (hit2 >= first && hit2 < n)) << hit2;
        FreeItems(es);
    }
    // Guards against an empty proof: had the metafiles recorded no selected objects, every ledger
    // would report nothing left over.
    EXPECT_GT(selected, 100);
    EXPECT_EQ(::GetCurrentObject(hdc, OBJ_PEN), penBefore);
    EXPECT_EQ(::GetCurrentObject(hdc, OBJ_BRUSH), brushBefore);
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
}
