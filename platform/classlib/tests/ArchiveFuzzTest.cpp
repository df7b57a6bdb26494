// Random and damaged archives: loading may fail with an exception but must never crash,
// trap, or read past the bytes it was given.
#include "ArchiveTestClasses.h"
#include "platform/classlib/MemoryException.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using Bytes = std::vector<BYTE>;

// A memory file that records how far any read reached.
class CCheckedMemFile : public CMemFile {
public:
    CCheckedMemFile(BYTE* p, UINT n) : CMemFile(p, n) {}
    UINT Read(void* lpBuf, UINT nCount) override
    {
        // The position is compared after each read, and the flag is not reset, so one read that
        // ends past the file's length marks the whole round.
        UINT n = CMemFile::Read(lpBuf, nCount);
        if (GetPosition() > GetLength())
            overrun = true;
        return n;
    }
    bool overrun = false;
};

// The objects are locals, which is enough because only the stored bytes leave the function. The
// seeds cover repeated objects, a null, a cycle and string lengths on both sides of the prefix
// limits.
Bytes Seeds(int which)
{
    CArTestPoint pt(1, 2);
    CArTestNode node, inner;
    node.name = "根节点";
    inner.name = CString('x', 300);
    // The second &pt is stored as a reference and nullptr as a null tag; inner's child below
    // points back to node and closes a cycle.
    node.children = {&pt, &inner, &pt, nullptr};
    inner.children = {&node};
    CArTestVersioned v;
    v.extra = "v";
    switch (which % 3) {
    case 0:
        return StoreBytes([&](CArchive& ar) { ar << &node << &v << CString("tail") << 5; });
    case 1:
        return StoreBytes([&](CArchive& ar) {
            ar.WriteCount(3);
            ar << CString('y', 70000) << &pt << &pt;
        });
    default:
        return StoreBytes([&](CArchive& ar) { ar << &inner << CString("中文") << (WORD)0xFFFF; });
    }
}

// Makes one to four edits on its own copy. A cut can leave nothing for the next edit, so the edits
// test for empty first: rng() % 0 would be undefined.
Bytes Mutate(Bytes bytes, std::mt19937& rng)
{
    int edits = 1 + (int)(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 5) {
        case 0:  // flip a byte
            if (!bytes.empty())
                bytes[rng() % bytes.size()] = (BYTE)rng();
            break;
        case 1:  // cut short
            // The remainder is below the old size, so at least one byte goes and the result may be
            // empty.
            if (!bytes.empty())
                bytes.resize(rng() % bytes.size());
            break;
        case 2:  // a marker byte where it hurts
            if (!bytes.empty())
                bytes[rng() % bytes.size()] = (rng() & 1) ? 0xFF : 0x80;
            break;
        case 3:  // insert random bytes
        {
            size_t at = bytes.empty() ? 0 : rng() % bytes.size();
            int n = 1 + (int)(rng() % 8);
            for (int i = 0; i < n; ++i)
                bytes.insert(bytes.begin() + at, (BYTE)rng());
            break;
        }
        default:  // drop a range
            if (bytes.size() > 2) {
                size_t at = rng() % bytes.size();
                // The length is clamped to what follows the start: with 10 bytes and at = 7, at
                // most 3 are erased.
                size_t n = std::min<size_t>(bytes.size() - at, 1 + rng() % 16);
                bytes.erase(bytes.begin() + at, bytes.begin() + at + n);
            }
            break;
        }
    }
    return bytes;
}

Bytes RandomBytes(std::mt19937& rng)
{
    Bytes bytes(rng() % 64);
    for (BYTE& b : bytes)
        b = (BYTE)rng();
    return bytes;
}

// Reads a mix of strings, counts, lines and objects until the archive gives out.
void LoadAll(CArchive& ar, std::mt19937& rng)
{
    // The cap ends the loop even when steps stop raising: ReadString, for one, reports the end of
    // data by its result and throws nothing.
    for (int step = 0; step < 64; ++step) {
        switch (rng() % 6) {
        case 0: {
            CString s;
            ar >> s;
            break;
        }
        case 1:
            ar.ReadCount();
            break;
        case 2: {
            CString line;
            ar.ReadString(line);
            break;
        }
        case 3: {
            CArTestNode* node = nullptr;
            ar >> node;
            break;
        }
        case 4: {
            BYTE b;
            ar >> b;
            break;
        }
        default: {
            CObject* ob = nullptr;
            ar >> ob;
            break;
        }
        }
    }
}

TEST(ArchiveFuzzTest, DamagedArchivesFailCleanly)
{
    // The fixed seed repeats the same sequence on each run, so the round number in a failure
    // message is enough to find the input again.
    std::mt19937 rng(20261216);
    for (int round = 0; round < 3000; ++round) {
        // Rounds 3, 7, 11 and so on use pure noise; the rest damage one of the three seeds, chosen
        // by round % 3.
        Bytes bytes = (round % 4 == 3) ? RandomBytes(rng) : Mutate(Seeds(round), rng);
        // An exact heap copy, so that a read past its end would leave the buffer.
        BYTE* exact = static_cast<BYTE*>(std::malloc(bytes.size() + 1));
        if (!bytes.empty())
            std::memcpy(exact, bytes.data(), bytes.size());
        CCheckedMemFile file(exact, (UINT)bytes.size());
        {
            // Buffer sizes run from 128 to 639 bytes, so refills fall at different places in the
            // data.
            CArchive ar(&file, CArchive::load, 128 + (int)(rng() % 512));
            try {
                // Just the two exception types below count as an orderly failure; another type
                // would escape and fail the test.
                LoadAll(ar, rng);
            } catch (CArchiveException* e) {
                EXPECT_NE(e->m_cause, CArchiveException::none);
                e->Delete();
            } catch (CMemoryException* e) {
                e->Delete();
            }
            EXPECT_LE(file.GetPosition(), bytes.size());
        }
        EXPECT_FALSE(file.overrun) << "round " << round;
        // The file object lives until the round ends, so it must let go of the buffer before the
        // buffer is freed.
        file.Detach();
        std::free(exact);
        // Objects created before an exception have no other owner here, so they are cleared before
        // the next round.
        CArTestObject::DeleteAll();
    }
}

}  // namespace
