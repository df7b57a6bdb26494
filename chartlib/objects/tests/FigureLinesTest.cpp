// The figure's drawn-line list: the tool click, selection, commands and keys, duplicates,
// the records of every tool and the ".dawline" file with its damaged and failed cases.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "ArchiveBytes.h"
#include "LineFixture.h"
#include "chartlib/objects/DrawRegressionLine.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"

namespace {

// Gives the bytes a line writes about itself, so that two lines can be compared without knowing
// their fields.
std::vector<uint8_t> RecordOf(CDrawLineBase* line)
{
    return ArchiveBytes([&](CArchive& ar) { line->Serialize(ar); });
}

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    // A missing file and an empty one both give an empty string, so the tests ask Exists where the
    // difference counts. Binary mode keeps the bytes free of line-end translation.
    if (file == nullptr)
        return bytes;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

// Returns nothing because ASSERT_NE needs a void function. A failure ends only this helper; the
// calling test runs on.
void WriteAll(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The program folder moved to a temporary one for the run, so that SaveDrawInfo lies there.
std::string DrawInfoFolder()
{
    // Runs once per process, on the first call. The process number in the name keeps test runs at
    // the same time out of each other's files.
    static const std::string folder = [] {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        const std::string root = std::string(temp) + "zq_dawline_" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(root.c_str(), nullptr);
        // Must come before GetFolderPath, so that the folder asked for lies below the temporary
        // one.
        SetModuleFolder(root.c_str());
        return std::string(GetFolderPath(kFolderSaveDrawInfo));
    }();
    return folder;
}

class FigureLinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = DrawInfoFolder();
        stock.key.SetCode("600001");
        // Both files are deleted before and after each test, because the folder is shared by all
        // tests of the run and a leftover file would be loaded or taken for a new one.
        path = folder + "600001.dawline";
        ::DeleteFileA(path.c_str());
        ::DeleteFileA((path + ".bad").c_str());
        // The list reads and writes a file only for the figure with this id.
        f.figure->id = kMainKLineFigureId;
    }
    void TearDown() override
    {
        // The hook outlives the test that set it, so it is cleared here, where it happens even
        // after a failed assertion.
        FileWriteAside::SetFailureHook(nullptr);
        ::DeleteFileA(path.c_str());
        ::DeleteFileA((path + ".bad").c_str());
    }
    // One line of every tool, drawn.
    void AddEveryTool(LineFixture& into)
    {
        // Each tool starts five bars after the one before it, at 20, 25, 30 and so on, so that the
        // lines do not coincide.
        for (int command = kFirstLineTool; command <= kLastLineTool; ++command)
            ASSERT_NE(into.Add(command, 20 + (command - kFirstLineTool) * 5, 10300, 60, 11500), nullptr) << command;
        into.DrawAll();
    }
    // A fresh main figure that loads the file; the result of the load.
    int LoadInto(LineFixture& into)
    {
        // A new fixture does not have the main figure's id, and without it nothing would be
        // loaded. FALSE asks for loading, TRUE for saving.
        into.figure->id = kMainKLineFigureId;
        return into.Lines().SaveLoadDrawLines(&stock, FALSE);
    }
    LineFixture f;
    StockEntry stock;
    std::string folder, path;
};

TEST_F(FigureLinesTest, ToolClickCreatesSelectsAndDragsTheSecondPoint)
{
    // With a tool command set in the host, the next press on the figure creates a line of that
    // type.
    f.host.drawTool = 30294;
    const POINT at = f.Pixel(30, 10500);
    EXPECT_EQ(f.figure->HitTestHandles(at.x, at.y, &f.host, 1, 0), kLineDragCode);
    ASSERT_EQ(f.figure->lines.GetCount(), 1);
    auto* line = static_cast<CDrawLineBase*>(f.figure->lines.GetHead());
    EXPECT_EQ(f.figure->selectedLine, line);
    EXPECT_EQ(line->typeId, 30294);
    EXPECT_STREQ(line->GetName(), "线段");
    // The new line is already held by its second end, so the same mouse press goes on as the drag
    // that stretches it.
    EXPECT_EQ(f.figure->hitHandle, 2);
    EXPECT_EQ(f.host.drawTool, kZqDragState);
    const POINT to = f.Pixel(50, 11000);
    f.figure->MoveHandleTo(kLineDragCode, to.x, to.y, &f.host);
    // Only the second anchor follows the mouse, to bar 50; the first stays at bar 30, where the
    // press was.
    EXPECT_EQ(line->anchors.b.bar, 50);
    EXPECT_EQ(line->anchors.a.bar, 30);
    f.figure->AfterHitTest(kLineDragCode, &f.host);
    // Creating the line and dragging its end count together as one edit.
    EXPECT_EQ(f.host.edits, 1);
    // A command that is no tool of this figure creates nothing.
    f.host.drawTool = 30311;
    EXPECT_EQ(f.figure->HitTestHandles(at.x, at.y, &f.host, 1, 0), 0);
    EXPECT_EQ(f.figure->lines.GetCount(), 1);
}

TEST_F(FigureLinesTest, SelectionDeleteAndCommands)
{
    // Without a tool, a click selects instead of creating.
    f.host.drawTool = kZqMouseNone;
    EXPECT_EQ(f.figure->OnKeyDown(VK_DELETE, 0, 0, &f.host), 0);  // nothing selected
    EXPECT_EQ(f.figure->OnPaneCommand(0, 3, 1), 0);                // forced, no lines
    // Both lines run through the same points, so a click in the middle, at bar 30 and price 10750,
    // hits both and the drawing order has to decide.
    CDrawLineBase* first = f.Add(30294, 20, 10500, 40, 11000);
    CDrawLineBase* second = f.Add(30295, 20, 10500, 40, 11000);
    f.DrawAll();
    const POINT mid = f.Pixel(30, 10750);
    EXPECT_EQ(f.figure->HitTestHandles(mid.x, mid.y, &f.host, 1, 0), kLineDragCode);
    EXPECT_EQ(f.figure->selectedLine, second);  // the one drawn last
    // No end was hit but the line itself, so there is no handle number.
    EXPECT_EQ(f.figure->hitHandle, -1);
    EXPECT_EQ(f.figure->OnPaneCommand(0, 6, 0), 2);
    EXPECT_EQ(f.figure->OnKeyDown(VK_DELETE, 0, 0, &f.host), 1);
    // The deleted line must not stay selected, or the figure would keep a pointer to a freed
    // object.
    EXPECT_EQ(f.figure->selectedLine, nullptr);
    ASSERT_EQ(f.figure->lines.GetCount(), 1);
    EXPECT_EQ(f.figure->lines.GetHead(), first);
    // Without a selection and not forced, commands do nothing; forced they run.
    EXPECT_EQ(f.figure->OnPaneCommand(0, 4, 0), 0);
    EXPECT_EQ(f.figure->OnPaneCommand(0, 4, 1), 1);
    ASSERT_EQ(f.host.commands.size(), 1u);
    // Command 4 is passed on to the host as 30311, with the figure itself as the parameter.
    EXPECT_EQ(f.host.commands[0].first, 30311);
    EXPECT_EQ(f.host.commands[0].second, reinterpret_cast<LPARAM>(f.figure.get()));
    // Command 3 removes all lines when it is forced.
    EXPECT_EQ(f.figure->OnPaneCommand(0, 3, 1), 1);
    EXPECT_TRUE(f.figure->lines.IsEmpty());
    // A click on empty ground is the bar under it.
    EXPECT_EQ(f.figure->HitTestHandles(mid.x, mid.y, &f.host, 1, 0), f.figure->PointToBar(mid.x, mid.y, 1) + 1);
}

TEST_F(FigureLinesTest, DuplicateOfEveryToolIsItsOwnObject)
{
    // Counts are compared with this starting value, so lines that live elsewhere do not disturb
    // them.
    const int live = CDrawLineBase::LiveCount();
    for (int command = kFirstLineTool; command <= kLastLineTool; ++command) {
        // The two passes differ in who goes first: in one the fixture destroys both lines, in the
        // other the copy is released while the source lives on. Data shared between them would
        // show in one of the orders.
        for (int order = 0; order < 2; ++order) {
            {
                // The inner block destroys the fixture and its lines before the live count is
                // checked again.
                LineFixture g;
                CDrawLineBase* source = g.Add(command, 20, 10300, 60, 11500);
                g.DrawAll();
                ASSERT_EQ(g.Lines().DuplicateLine(source, &g.host), 1) << command;
                ASSERT_EQ(g.figure->lines.GetCount(), 2);
                auto* copy = static_cast<CDrawLineBase*>(g.figure->lines.GetTail());
                EXPECT_EQ(g.figure->selectedLine, copy);
                EXPECT_NE(copy->id, source->id);
                EXPECT_EQ(copy->typeId, command);
                EXPECT_EQ(copy->Figure(), g.figure.get());
                // The copy is placed 10 pixels right of and below its source, so the two can be
                // told apart on the screen.
                RECT moved = source->PixelRect();
                ::OffsetRect(&moved, 10, 10);
                if (command == 30296) {  // the parallel lines snap to the bars
                    ChartAnchor pair[2];
                    // Going from pixels to anchors and back rounds the rectangle to whole bars, as
                    // the copy of this tool does.
                    g.figure->RectToAnchors(moved, pair);
                    moved = g.figure->AnchorsToRect(pair);
                }
                EXPECT_TRUE(::EqualRect(&moved, &copy->bounds)) << command;
                EXPECT_STREQ(copy->GetName(), source->GetName());
                EXPECT_EQ(CDrawLineBase::LiveCount(), live + 2);
                if (order == 1) {  // the copy goes first
                    // The copy is taken out of the list and the selection before it is released;
                    // otherwise the figure would reach it again on its own destruction.
                    g.figure->lines.RemoveTail();
                    g.figure->selectedLine = nullptr;
                    copy->Release();
                    EXPECT_EQ(CDrawLineBase::LiveCount(), live + 1);
                }
            }
            EXPECT_EQ(CDrawLineBase::LiveCount(), live) << command;
        }
    }
}

TEST_F(FigureLinesTest, EveryToolsRecordRoundTrips)
{
    for (int command = kFirstLineTool; command <= kLastLineTool; ++command) {
        CDrawLineBase* line = f.Add(command, 20, 10300, 60, 11500);
        f.DrawAll();
        const std::vector<uint8_t> bytes = RecordOf(line);
        ASSERT_EQ(static_cast<int>(bytes.size()), RecordSizeOf(command)) << command;
        int32_t type = 0;
        // Fields lie at fixed byte offsets: the colour at 61, the first anchor's bar as a double
        // at 73 and the type at 141. They are not aligned, hence memcpy and not a pointer cast.
        std::memcpy(&type, bytes.data() + 141, 4);
        EXPECT_EQ(type, command);
        uint32_t colour = 0;
        std::memcpy(&colour, bytes.data() + 61, 4);
        // 255 is pure red, since a COLORREF holds red in its lowest byte.
        EXPECT_EQ(colour, 255u);
        double x1 = 0;
        std::memcpy(&x1, bytes.data() + 73, 8);
        EXPECT_EQ(x1, line->anchors.a.bar);
        // The second line starts with an empty rectangle, so whatever matches afterwards came out
        // of the record.
        std::unique_ptr<CDrawLineBase> back(CFigureLines::CreateLine(command, RECT{}, f.figure.get()));
        ASSERT_EQ(LoadArchive(bytes, [&](CArchive& ar) { back->Serialize(ar); }), 0);
        EXPECT_EQ(RecordOf(back.get()), bytes) << command;
    }
}

TEST_F(FigureLinesTest, RegressionBandKeepsItsTypeAndExtension)
{
    auto* band = static_cast<CDrawRegressionBand*>(f.Add(30301, 10, 10500, 30, 10900));
    const POINT end = f.Pixel(30, 10900);
    band->MoveHandle(2, end.x, end.y, &f.host);
    f.DrawAll();
    ASSERT_EQ(f.Lines().SaveLoadDrawLines(&stock, TRUE), 1);
    LineFixture g;
    ASSERT_EQ(LoadInto(g), 1);
    ASSERT_EQ(g.figure->lines.GetCount(), 1);
    // The cast gives null for another type, so the check after it shows that the file brought back
    // a band and not a plain line.
    auto* back = dynamic_cast<CDrawRegressionBand*>(static_cast<CZqDrawObj*>(g.figure->lines.GetHead()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->typeId, 30301);
    const std::vector<uint8_t> a = RecordOf(band), b = RecordOf(back);
    // The common part of a record is 153 bytes and the band adds 112 of its own. Only these added
    // bytes are compared, from 153 to the end.
    ASSERT_EQ(a.size(), 153u + 112u);
    EXPECT_TRUE(std::equal(a.begin() + 153, a.end(), b.begin() + 153));
    EXPECT_EQ(back->upperDeviation, band->upperDeviation);
}

// Offsets of each record's head in a file of the tools in command order.
std::vector<size_t> RecordOffsets()
{
    std::vector<size_t> out;
    // The records follow a 16 byte header and 4 more bytes, and each has its 4 byte type in front,
    // so the first one starts at 16 + 4 + 4 = 24.
    size_t at = 16 + 4;
    for (int command = kFirstLineTool; command <= kLastLineTool; ++command) {
        out.push_back(at + 4);
        at += 4 + static_cast<size_t>(RecordSizeOf(command));
    }
    // The last entry is no record but the size of the whole file. Loops over the records must stop
    // one short of it.
    out.push_back(at);
    return out;
}

TEST_F(FigureLinesTest, FileLoadedAndSavedAgainIsTheSameAndZoomChangesOnlyPixels)
{
    AddEveryTool(f);
    ASSERT_EQ(f.Lines().SaveLoadDrawLines(&stock, TRUE), 1);
    const std::string first = ReadAll(path);
    const std::vector<size_t> offsets = RecordOffsets();
    // Checks the computed layout against a real file first, since the byte checks below depend on
    // these offsets.
    ASSERT_EQ(first.size(), offsets.back());
    LineFixture g;
    ASSERT_EQ(LoadInto(g), 1);
    EXPECT_EQ(g.figure->lines.GetCount(), kLastLineTool - kFirstLineTool + 1);
    ASSERT_EQ(g.Lines().SaveLoadDrawLines(&stock, TRUE), 1);
    EXPECT_EQ(ReadAll(path), first);
    for (int zoom : {3, 8, 14}) {
        // The anchors stay as they are while the zoom changes. Drawing again recalculates the
        // pixel bounds, the only part that may then differ in the file.
        g.figure->SetZoom(zoom, &g.host, nullptr, -1);
        g.DrawAll();
        ASSERT_EQ(g.Lines().SaveLoadDrawLines(&stock, TRUE), 1);
        const std::string now = ReadAll(path);
        ASSERT_EQ(now.size(), first.size());
        bool pixelsMoved = false;
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == first[i])
                continue;
            // Bytes 4 to 19 of a record hold its bounds, four 32-bit numbers. A difference
            // anywhere else means that zooming changed the line itself.
            bool inBounds = false;
            for (size_t k = 0; k + 1 < offsets.size(); ++k)
                inBounds |= i >= offsets[k] + 4 && i < offsets[k] + 20;
            EXPECT_TRUE(inBounds) << "zoom " << zoom << " byte " << i;
            pixelsMoved = true;
        }
        // Without this the test would also pass if nothing had been recalculated at all.
        EXPECT_TRUE(pixelsMoved);
    }
}

TEST_F(FigureLinesTest, FailedWriteLeavesThePreviousFile)
{
    f.Add(30294, 20, 10500, 40, 11000);
    f.DrawAll();
    ASSERT_EQ(f.Lines().SaveLoadDrawLines(&stock, TRUE), 1);
    const std::string before = ReadAll(path);
    // The second line makes the new contents differ from the file on disk, so an overwritten file
    // could not go unnoticed.
    f.Add(30303, 20, 10500, 40, 11000);
    for (int failing : {0, 1, 2, 3}) {
        // Each pass lets exactly one step of the write fail. Whichever it is, the save answers 0
        // and the earlier file keeps its bytes.
        FileWriteAside::SetFailureHook([failing](int step) { return step == failing; });
        EXPECT_EQ(f.Lines().SaveLoadDrawLines(&stock, TRUE), 0) << failing;
        EXPECT_EQ(ReadAll(path), before) << failing;
    }
}

TEST_F(FigureLinesTest, CodesThatAreNoPlainFileNameWriteNothing)
{
    f.Add(30294, 20, 10500, 40, 11000);
    // An empty code, two that lead to other folders, a device name that Windows reserves and the
    // parent folder itself. Used as a file name, each would miss the folder or name no ordinary
    // file.
    for (const char* code : {"", "..\\x", "a/b", "CON", ".."}) {
        StockEntry other;
        other.key.SetCode(code);
        EXPECT_EQ(f.Lines().SaveLoadDrawLines(&other, TRUE), 0) << code;
        EXPECT_TRUE(CFigureLines::DrawLineFilePath(&other).IsEmpty()) << code;
    }
    EXPECT_FALSE(Exists(folder + "..\\x.dawline"));
    // A null stock is refused in the same way as an unusable code.
    EXPECT_EQ(f.Lines().SaveLoadDrawLines(nullptr, TRUE), 0);
    // Only the main figure keeps a file.
    f.figure->id = 77;
    EXPECT_EQ(f.Lines().SaveLoadDrawLines(&stock, TRUE), 0);
    EXPECT_FALSE(Exists(path));
}

TEST_F(FigureLinesTest, UnknownTypeKeepsTheLinesBeforeItAndTheFileAside)
{
    AddEveryTool(f);
    ASSERT_EQ(f.Lines().SaveLoadDrawLines(&stock, TRUE), 1);
    std::string bytes = ReadAll(path);
    const std::vector<size_t> offsets = RecordOffsets();
    const int32_t unknown = 31999;
    // The type stands in the 4 bytes before its record, so this overwrites only the type and
    // leaves the record's own bytes as they were.
    std::memcpy(&bytes[offsets[3] - 4], &unknown, 4);  // the fourth line's type
    WriteAll(path, bytes);
    LineFixture g;
    // The load answers 0 although the three lines before the unknown one stay in the list: 0 means
    // that the file was not read in full, not that nothing was read.
    EXPECT_EQ(LoadInto(g), 0);
    EXPECT_EQ(g.figure->lines.GetCount(), 3);
    EXPECT_EQ(ReadAll(path + ".bad"), bytes);
    // The file is moved aside with its bytes unchanged, so a later save starts with a new one.
    EXPECT_FALSE(Exists(path));
}

TEST_F(FigureLinesTest, DamagedFilesLoadWithoutTrapsAndAreSetAside)
{
    AddEveryTool(f);
    ASSERT_EQ(f.Lines().SaveLoadDrawLines(&stock, TRUE), 1);
    const std::string good = ReadAll(path);
    const std::vector<size_t> offsets = RecordOffsets();
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(6767);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        // The 300 rounds are shared evenly, 100 for each kind of damage.
        const int kind = round % 3;
        size_t cut = bytes.size();
        if (kind == 0) {  // truncated
            // The cut is below the full size, so at least one byte is lost.
            cut = random() % bytes.size();
            bytes.resize(cut);
        } else if (kind == 1) {  // mutated
            // One to eight bytes are overwritten. A byte may be hit twice or get its old value, so
            // such a file can still load in full, which is why the result is tested before the
            // set-aside file is expected.
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < flips; ++i)
                bytes[random() % bytes.size()] = static_cast<char>(random());
        } else {  // random after the header
            // Between 20 and 619 bytes, with the first 16 kept so that the load gets past the
            // header to the random part.
            bytes.resize(20 + random() % 600);
            for (size_t i = 16; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(random());
        }
        WriteAll(path, bytes);
        ::DeleteFileA((path + ".bad").c_str());
        LineFixture g;
        const int loaded = LoadInto(g);
        // Lines built from damaged values are also drawn and clicked, because a bad number may do
        // harm only when it is used.
        g.DrawAll();
        const POINT mid = g.Pixel(40, 11000);
        g.figure->HitTestHandles(mid.x, mid.y, &g.host, 1, 0);
        if (loaded == 0) {
            EXPECT_TRUE(Exists(path + ".bad")) << round;
            EXPECT_FALSE(Exists(path)) << round;
        }
        if (kind == 0) {
            // Every record complete before the cut is kept, none after it.
            int whole = 0;
            // A record ends 4 bytes before the next offset, where the next type starts; the last
            // entry is already the end of the file. A first record of 153 bytes would end at 24 +
            // 153 = 177, with offsets[1] at 181.
            for (size_t k = 1; k < offsets.size(); ++k)
                whole += cut >= offsets[k] - (k + 1 < offsets.size() ? 4 : 0) ? 1 : 0;
            // A cut below 20 falls in the header or the 4 bytes after it, so no line can be read.
            EXPECT_EQ(g.figure->lines.GetCount(), cut < 20 ? 0 : whole) << round << " cut " << cut;
        }
        // What was read saves and reads back the same.
        if (g.figure->lines.GetCount() > 0) {
            ASSERT_EQ(g.Lines().SaveLoadDrawLines(&stock, TRUE), 1);
            const std::string saved = ReadAll(path);
            LineFixture h;
            // The file saved from the surviving lines must load in full, whatever the damaged one
            // held.
            ASSERT_EQ(LoadInto(h), 1) << round;
            EXPECT_EQ(h.figure->lines.GetCount(), g.figure->lines.GetCount());
            ASSERT_EQ(h.Lines().SaveLoadDrawLines(&stock, TRUE), 1);
            EXPECT_EQ(ReadAll(path), saved) << round;
        }
        ::DeleteFileA(path.c_str());
    }
}

}  // namespace
