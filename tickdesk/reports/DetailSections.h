// How many side-by-side sections a detail table uses in its page frame.
#pragma once

constexpr int kDetailPageType = 26043;
constexpr int kDetailKeepPageType = 30066;
// Display option bits that keep the configured sections.
constexpr int kDetailSectionStyleBits = 0x84;

struct DetailFrameFacts {
    bool hasFrame = false;
    int pageType = -1;
    bool splitFrame = false;
    bool layoutInRange = false;  // the frame's layout value lies in 1..20
    int displayStyle = 0;        // the display option bits
};

// One section for a single configured section or without a frame; the configured count where
// the frame keeps it; one otherwise.
int ChooseDetailSectionCount(int configured, const DetailFrameFacts& frame);
