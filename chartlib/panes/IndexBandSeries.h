// IndexBandSeries: the minutes of an index ADL pane: the index's price and minute volume and
// one band under them (the advance/decline line, the long/short balance, or the buy and sell
// force), from the minute answers 0x0703 to 0x0706 and from pushed quotes. The packets stay
// read-only, as for the index minute pane.
#pragma once
#include "chartlib/panes/IndexMinuteSeries.h"

class IndexBandSeries : public IndexMinuteSeries {
public:
    enum Band { kNoBand, kAdl, kLongShort, kBuySell };
    static constexpr uint16_t kAdlAnswer = 0x0704;
    static constexpr uint16_t kLongShortAnswer = 0x0705;
    static constexpr uint16_t kBuySellAnswer = 0x0706;
    // The pushed record's fields read here end with the ADL at +252.
    static constexpr size_t kBandPushSize = 256;

    explicit IndexBandSeries(Band band = kNoBand) : m_band(band) {}

    Band GetBand() const { return m_band; }
    // The price and volume slots and the band's own (two for the buy and sell force); false
    // and no slot at all when they cannot be had.
    bool SetCapacity(int count) override;
    // An answer of any of the four types: each fills the band it carries when the pane has it.
    bool TakeAnswer(const uint8_t* packet, int length, int32_t previousClose) override;
    bool TakePush(const uint8_t* record, size_t length, int32_t previousClose) override;

    // The ADL or the long/short balance, or the buy force (0) and the sell force (1).
    const std::vector<int32_t>& Values(int which = 0) const { return m_values[which & 1]; }

private:
    void TakeBandPoint(uint16_t type, int i, const uint8_t* point);
    void TakeBandPush(int c, const uint8_t* record);

    Band m_band;
    std::vector<int32_t> m_values[2];
};

// The answer type and band of an ADL pane's open type (21-23 Shanghai, 30-32 Shenzhen); 0 and
// no band for another type.
uint16_t IndexBandRequestType(int openType);
IndexBandSeries::Band IndexBandOfOpenType(int openType);
