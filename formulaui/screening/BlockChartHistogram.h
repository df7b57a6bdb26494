// The distribution behind the block analysis chart: one item's per-stock values over a block
// category cut into 100 classes, counted for the whole category and for one block, with the
// scale maxima and the value axis's divisor.
#pragma once
#include <array>
#include <vector>
#include "platform/classlib/String.h"

struct BlockGroup;
class BlockCodeMap;

class BlockChartHistogram {
public:
    static constexpr int kClasses = 100;

    // One listed stock of the block: its universe index, display text and value.
    struct Line {
        int stock;
        CString text;
        double value;
    };

    void Build(const BlockGroup& group, const BlockCodeMap& codes, int block, int item);

    // The class of a value, or -1 outside every class.
    int ClassOf(double value) const;
    // The exponent e of the value axis's divisor 10^e, and its caption ("X1千" and the like).
    int DivisorExponent() const;
    double Divisor() const;
    CString DivisorCaption() const;

    double Min() const { return m_min; }
    double Max() const { return m_max; }
    const std::array<int, kClasses>& BlockCounts() const { return m_block; }
    const std::array<int, kClasses>& CategoryCounts() const { return m_category; }
    int BlockScale() const { return m_blockScale; }
    int CategoryScale() const { return m_categoryScale; }
    const std::vector<Line>& Lines() const { return m_lines; }

    // A histogram's scale maximum: its largest count c as c / 10 + c + 1.
    static int ScaleOf(const std::array<int, kClasses>& counts);

private:
    void Count(double value, std::array<int, kClasses>& counts) const;

    double m_min = 99999.0;
    double m_max = -99999.0;
    std::array<int, kClasses> m_block{};
    std::array<int, kClasses> m_category{};
    int m_blockScale = 1;
    int m_categoryScale = 1;
    std::vector<Line> m_lines;
};
