// Finds where a text mask is drawn in captured pixels. Each place is judged against its own
// background (taken from the ring of pixels around the mask), so that a cell drawn in another
// back colour (a flash box) reads the same: a pixel is ink when it differs from the
// background by at least half as much as the text's colour does, as the mask's smoothed
// edges count from half strength. The ring must be background: a longer text that contains
// the one looked for does not match it.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>
#include "ScreenPixels.h"
#include "TextMask.h"

struct TextMatch {
    bool found = false;   // some place missed fewer pixels than the mask has ink
    int x = 0, y = 0;     // top-left of the mask's ink
    int misses = 0;       // pixels that disagree with the mask (ring included)
    int ink = 0;          // ink pixels of the mask
    double MissRatio() const { return found && ink > 0 ? static_cast<double>(misses) / ink : 1.0; }
    int CentreY(const TextMask& mask) const { return y + mask.Height() / 2; }
};

class TextFinder {
public:
    explicit TextFinder(const ScreenPixels& screen) : screen_(screen) {}

    // The best place for the mask's top-left within the area (inclusive left/top, exclusive
    // right/bottom), the ring kept inside the pixels.
    TextMatch Best(const TextMask& mask, RECT area) const
    {
        TextMatch best;
        if (mask.Empty())
            return best;
        const int ink = InkCount(mask);
        const std::vector<POINT> probes = Probes(mask);
        area.left = std::max(area.left, 1L);
        area.top = std::max(area.top, 1L);
        area.right = std::min<LONG>(area.right, screen_.Width() - mask.Width());
        area.bottom = std::min<LONG>(area.bottom, screen_.Height() - mask.Height());
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const int limit = best.found ? best.misses : ink + 1;
                const int misses = MissesAt(mask, probes, x, y, limit);
                if (misses < limit)
                    best = {true, x, y, misses, ink};
            }
        return best;
    }

private:
    static int InkCount(const TextMask& mask)
    {
        int n = 0;
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x)
                n += mask.Ink(x, y);
        return n;
    }

    static int Distance(uint32_t a, uint32_t b)
    {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8)
            d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return d;
    }

    // The pixels of the ring around the mask placed at x, y.
    std::vector<uint32_t> Ring(const TextMask& mask, int x, int y) const
    {
        std::vector<uint32_t> ring;
        for (int i = -1; i <= mask.Width(); ++i) {
            ring.push_back(screen_.At(x + i, y - 1));
            ring.push_back(screen_.At(x + i, y + mask.Height()));
        }
        for (int j = 0; j < mask.Height(); ++j) {
            ring.push_back(screen_.At(x - 1, y + j));
            ring.push_back(screen_.At(x + mask.Width(), y + j));
        }
        return ring;
    }

    static uint32_t Commonest(const std::vector<uint32_t>& colours)
    {
        std::vector<std::pair<uint32_t, int>> counts;
        for (uint32_t c : colours) {
            auto it = std::find_if(counts.begin(), counts.end(), [c](const auto& p) { return p.first == c; });
            if (it == counts.end())
                counts.push_back({c, 1});
            else
                ++it->second;
        }
        return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                   return a.second < b.second;
               })->first;
    }

    // Disagreeing pixels at x, y; stops counting at limit. The background comes from a few
    // pixels of the ring, the text colour from the mask's inmost ink pixels, so that most
    // wrong places are turned down after a handful of reads.
    int MissesAt(const TextMask& mask, const std::vector<POINT>& probes, int x, int y, int limit) const
    {
        const uint32_t back = Background(mask, x, y);
        int strongest = 0;
        for (const POINT& p : probes)
            strongest = std::max(strongest, Distance(screen_.At(x + p.x, y + p.y), back));
        if (strongest < kLeastContrast)
            return limit;
        const int half = (strongest + 1) / 2;
        int misses = 0;
        for (int j = 0; j < mask.Height() && misses < limit; ++j)
            for (int i = 0; i < mask.Width(); ++i)
                misses += (Distance(screen_.At(x + i, y + j), back) >= half) != mask.Ink(i, j);
        if (misses >= limit)
            return limit;
        for (uint32_t c : Ring(mask, x, y))
            misses += Distance(c, back) >= half;
        return misses;
    }

    // The commonest of eight pixels of the ring: its corners and the middles of its sides.
    uint32_t Background(const TextMask& mask, int x, int y) const
    {
        const int l = x - 1, t = y - 1, r = x + mask.Width(), b = y + mask.Height();
        const int cx = x + mask.Width() / 2, cy = y + mask.Height() / 2;
        return Commonest({screen_.At(l, t), screen_.At(r, t), screen_.At(l, b), screen_.At(r, b), screen_.At(cx, t),
                          screen_.At(cx, b), screen_.At(l, cy), screen_.At(r, cy)});
    }

    // The mask's ink pixels with the most ink around them (a few), where the text's own
    // colour shows best.
    static std::vector<POINT> Probes(const TextMask& mask)
    {
        std::vector<std::pair<int, POINT>> scored;
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x) {
                if (!mask.Ink(x, y))
                    continue;
                int around = 0;
                for (int j = std::max(0, y - 1); j <= std::min(mask.Height() - 1, y + 1); ++j)
                    for (int i = std::max(0, x - 1); i <= std::min(mask.Width() - 1, x + 1); ++i)
                        around += mask.Ink(i, j);
                scored.push_back({around, POINT{x, y}});
            }
        std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<POINT> probes;
        for (size_t i = 0; i < scored.size() && i < kProbes; ++i)
            probes.push_back(scored[i].second);
        return probes;
    }

    static constexpr size_t kProbes = 6;
    static constexpr int kLeastContrast = 48;
    const ScreenPixels& screen_;
};
