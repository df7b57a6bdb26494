// The process list's three kinds over the test's own child processes, the window activator,
// and the performance-data walk over built and mutated blocks.
#include <gtest/gtest.h>
#include <windows.h>
#include <winperf.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "tickdesk/shell/PerfDataProcessEnumerator.h"
#include "tickdesk/shell/ProcessEnumLoaders.h"
#include "tickdesk/shell/ProcessEnumerator.h"
#include "tickdesk/shell/ProcessWindowActivator.h"
#include "tickdesk/shell/PsapiProcessEnumerator.h"
#include "tickdesk/shell/ToolhelpProcessEnumerator.h"

namespace {

// A child program started with a show command; ended with the test.
class Child {
public:
    // Makes up to five attempts, half a second apart, and leaves ok false when none succeeds, so
    // each test must assert ok before it uses info. After a start it waits up to ten seconds for
    // the child to become idle, so that its window has had time to appear.
    explicit Child(WORD show)
    {
        // 32 spare characters hold the two quotes, the 12 characters of \notepad.exe and the
        // terminator. The quotes keep a system path with a space in it from being split into
        // program and arguments.
        char command[MAX_PATH + 32];
        char system[MAX_PATH] = "";
        ::GetSystemDirectoryA(system, MAX_PATH);
        std::snprintf(command, sizeof command, "\"%s\\notepad.exe\"", system);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        // Without this flag Windows ignores wShowWindow, and the hidden and minimised cases would
        // both start with a normal window.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = show;
        // A loaded machine can refuse a start now and then (the child dies in its own start-up);
        // a few tries keep that out of the activator's checks, and the last error is told.
        for (int tries = 0; tries < 5 && !ok; ++tries) {
            ok = ::CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info) != 0;
            if (!ok) {
                std::printf("note: starting notepad failed, error %lu\n", ::GetLastError());
                ::Sleep(500);
            }
        }
        if (ok)
            ::WaitForInputIdle(info.hProcess, 10000);
    }
    ~Child()
    {
        // After a failed start info is still all zeros, so there is no process to end and no
        // handle to close.
        if (!ok)
            return;
        ::TerminateProcess(info.hProcess, 0);
        ::WaitForSingleObject(info.hProcess, 5000);
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
    }
    // The child's top-level windows with a caption.
    HWND MainWindow() const
    {
        // EnumWindows takes a plain function pointer, so the lambda can't capture. The id looked
        // for and the result travel through its LPARAM in this struct.
        struct Find {
            DWORD id;
            HWND found;
        } find{info.dwProcessId, NULL};
        // Asks up to 100 times with 50 ms between, about five seconds in all, since the window may
        // get its caption only after the process is running. Returns NULL when the time is up.
        for (int tries = 0; tries < 100 && find.found == NULL; ++tries) {
            ::EnumWindows(
                [](HWND hWnd, LPARAM lp) -> BOOL {
                    auto* f = reinterpret_cast<Find*>(lp);
                    DWORD owner = 0;
                    ::GetWindowThreadProcessId(hWnd, &owner);
                    // Visibility is deliberately no condition here: EnumWindows also reports
                    // hidden windows, and the activator test needs the handle of a hidden one.
                    // GetParent also returns the owner of a popup, so owned dialogs are passed
                    // over.
                    if (owner == f->id && ::GetParent(hWnd) == NULL && ::GetWindowTextLengthA(hWnd) > 0) {
                        f->found = hWnd;
                        // FALSE ends the enumeration at the first match.
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&find));
            if (find.found == NULL)
                ::Sleep(50);
        }
        return find.found;
    }
    bool ok = false;
    PROCESS_INFORMATION info{};
};

// Drains the list through GetNext until it returns null. Id and name are copied at each step, so
// nothing here relies on an entry staying valid after the next call. A second walk needs a new
// Enumerate first.
std::vector<std::pair<DWORD, std::string>> Walk(ProcessEnumerator& list)
{
    std::vector<std::pair<DWORD, std::string>> all;
    while (ProcessEntry* entry = list.GetNext())
        all.emplace_back(entry->processId, entry->imageName);
    return all;
}

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 would be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The name the kind gave the child; empty when it is not listed (or listed twice).
std::string NameOf(const std::vector<std::pair<DWORD, std::string>>& all, DWORD id)
{
    std::string name;
    int found = 0;
    for (const auto& [pid, image] : all)
        if (pid == id) {
            name = image;
            ++found;
        }
    // A duplicate gives the same empty result as a missing id, so comparing with a name checks in
    // one step that the child is listed exactly once. Lower-casing makes the comparison
    // independent of how the system spells the file.
    return found == 1 ? Lower(name) : std::string();
}

TEST(ProcessList, TheKindsNameTheChildrenTheirWay)
{
    Child first(SW_HIDE), second(SW_HIDE);
    ASSERT_TRUE(first.ok && second.ok);
    const ProcessEnumLoaders& loaders = GetProcessEnumLoaders();
    ASSERT_TRUE(loaders.HasToolhelp());
    ASSERT_TRUE(loaders.HasPsapi());
    // The temporary returned by the factory lives to the end of this expression, which is long
    // enough for the cast. With both libraries present the factory is expected to choose the
    // toolhelp kind.
    EXPECT_NE(dynamic_cast<ToolhelpProcessEnumerator*>(CreateProcessEnumerator().get()), nullptr);

    ToolhelpProcessEnumerator toolhelp;
    EXPECT_EQ(toolhelp.GetNext(), nullptr);  // nothing before Enumerate
    ASSERT_TRUE(toolhelp.Enumerate());
    ASSERT_TRUE(toolhelp.Enumerate());  // a second run starts from an empty list
    const auto tools = Walk(toolhelp);
    // The walk has used the list up, and asking again must still give null.
    EXPECT_EQ(toolhelp.GetNext(), nullptr);
    PsapiProcessEnumerator psapi;
    ASSERT_TRUE(psapi.Enumerate());
    const auto paths = Walk(psapi);
    for (const Child* child : {&first, &second}) {
        const DWORD id = child->info.dwProcessId;
        EXPECT_EQ(NameOf(tools, id), "notepad.exe");
        // This kind reports the full path, where the toolhelp kind gives the bare file name, hence
        // the checks for a drive and for a folder before the name.
        const std::string path = NameOf(paths, id);
        EXPECT_GT(path.size(), std::strlen("\\notepad.exe"));
        EXPECT_NE(path.find(":\\"), std::string::npos) << path;
        // 12 is the length of \notepad.exe with its leading backslash.
        EXPECT_EQ(path.substr(path.size() - 12), "\\notepad.exe") << path;
    }
    // The performance data, where the platform provides it; else its error text.
    PerfDataProcessEnumerator perf;
    try {
        ASSERT_TRUE(perf.Enumerate());
        const auto instances = Walk(perf);
        // Wine answers with a block that holds no process object: an empty list.
        if (instances.empty())
            std::printf("note: the performance data holds no process object here\n");
        for (const Child* child : {&first, &second})
            if (!instances.empty())
                EXPECT_EQ(NameOf(instances, child->info.dwProcessId), "notepad.exe");
    } catch (const ProcessEnumError& error) {
        const std::string text = error.what();
        // These two registry failures are the accepted ways to have no performance data; another
        // text fails the test.
        EXPECT_TRUE(text == "RegOpenKeyEx() failed" || text == "RegQueryValueEx() failed") << text;
    }
}

TEST(ProcessList, TheActivatorBringsForwardOnlyAVisibleCaptionedWindow)
{
    ProcessWindowActivator activator;
    {
        Child hidden(SW_HIDE);
        ASSERT_TRUE(hidden.ok);
        // Proves that a captioned window exists, so the refusal below comes from its being hidden
        // and not from its absence.
        ASSERT_NE(hidden.MainWindow(), nullptr);
        EXPECT_FALSE(activator.ActivateProcessWindow(hidden.info.dwProcessId));
        EXPECT_FALSE(::IsWindowVisible(hidden.MainWindow()));
    }
    // A minimised window still counts as visible to Windows, so the activator has to accept it and
    // restore it.
    Child minimised(SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(minimised.ok);
    const HWND hMain = minimised.MainWindow();
    ASSERT_NE(hMain, nullptr);
    EXPECT_TRUE(::IsIconic(hMain));
    EXPECT_TRUE(activator.ActivateProcessWindow(minimised.info.dwProcessId));
    EXPECT_FALSE(::IsIconic(hMain));
    // An id for which no window is expected: the activator has to report failure.
    EXPECT_FALSE(activator.ActivateProcessWindow(0xFFFFFFF0u));
}

// A "Process" object with two counters (the id second, at offset 8) and named instances.
std::vector<uint8_t> BuildBlock(const std::vector<std::pair<std::wstring, DWORD>>& instances, DWORD idIndex)
{
    // The fixed part is zero-filled: block header, object header, two counter definitions. The
    // instances are appended behind it, and the total lengths can be set only when they are all in
    // place.
    std::vector<uint8_t> bytes(sizeof(PERF_DATA_BLOCK) + sizeof(PERF_OBJECT_TYPE) + 2 * sizeof(PERF_COUNTER_DEFINITION));
    auto* block = reinterpret_cast<PERF_DATA_BLOCK*>(bytes.data());
    // Copies four 2-byte characters; the terminator would not fit the field.
    std::memcpy(block->Signature, L"PERF", 8);
    block->HeaderLength = sizeof(PERF_DATA_BLOCK);
    block->NumObjectTypes = 1;
    auto* object = reinterpret_cast<PERF_OBJECT_TYPE*>(bytes.data() + sizeof(PERF_DATA_BLOCK));
    object->HeaderLength = sizeof(PERF_OBJECT_TYPE);
    object->DefinitionLength = sizeof(PERF_OBJECT_TYPE) + 2 * sizeof(PERF_COUNTER_DEFINITION);
    object->NumCounters = 2;
    object->NumInstances = static_cast<LONG>(instances.size());
    auto* counters = reinterpret_cast<PERF_COUNTER_DEFINITION*>(object + 1);
    for (int i = 0; i < 2; ++i) {
        counters[i].ByteLength = sizeof(PERF_COUNTER_DEFINITION);
        counters[i].CounterNameTitleIndex = i == 0 ? 6 : idIndex;
        // The first four bytes of an instance's counter block hold the block's own length, so the
        // first counter can start at 4 at the earliest.
        counters[i].CounterOffset = i == 0 ? 4 : 8;
    }
    for (const auto& [name, id] : instances) {
        PERF_INSTANCE_DEFINITION instance{};
        const DWORD nameBytes = static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t));
        instance.NameOffset = sizeof instance;
        instance.NameLength = nameBytes;
        // Rounds up to a multiple of 8. For "notepad" the name takes 16 bytes with its terminator,
        // so 24 + 16 = 40 stays 40; for "a" 24 + 4 = 28 becomes 32.
        instance.ByteLength = (sizeof instance + nameBytes + 7) & ~7u;
        std::vector<uint8_t> part(instance.ByteLength + 16);
        std::memcpy(part.data(), &instance, sizeof instance);
        std::memcpy(part.data() + sizeof instance, name.c_str(), nameBytes);
        // The length includes these four bytes themselves. A walk adds it to the end of the
        // instance definition to reach the next instance.
        const DWORD blockLength = 16;
        std::memcpy(part.data() + instance.ByteLength, &blockLength, 4);
        std::memcpy(part.data() + instance.ByteLength + 8, &id, 4);
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    // The inserts may have moved the vector's storage, so the earlier block, object and counters
    // pointers must not be used any more; the addresses are taken afresh.
    object = reinterpret_cast<PERF_OBJECT_TYPE*>(bytes.data() + sizeof(PERF_DATA_BLOCK));
    object->TotalByteLength = static_cast<DWORD>(bytes.size() - sizeof(PERF_DATA_BLOCK));
    reinterpret_cast<PERF_DATA_BLOCK*>(bytes.data())->TotalByteLength = static_cast<DWORD>(bytes.size());
    return bytes;
}

// The bytes placed right before a page no one may read: a read past them traps.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<uint8_t>& bytes)
    {
        // Whole pages for the data plus one guard page. 5000 bytes need 2 + 1 pages, and data then
        // starts at 8192 - 5000 = 3192 from base, ending exactly at the guard. Zero bytes leave
        // only the guard page, with data pointing at it.
        const size_t pages = (bytes.size() + 4095) / 4096 + 1;
        base = static_cast<uint8_t*>(::VirtualAlloc(nullptr, pages * 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(base + (pages - 1) * 4096, 4096, PAGE_NOACCESS, &old);
        data = base + (pages - 1) * 4096 - bytes.size();
        if (!bytes.empty())
            std::memcpy(data, bytes.data(), bytes.size());
    }
    // MEM_RELEASE demands size 0 and the address VirtualAlloc returned, which is why base is kept
    // beside data.
    ~GuardedBytes() { ::VirtualFree(base, 0, MEM_RELEASE); }
    uint8_t* base = nullptr;
    uint8_t* data = nullptr;
};

TEST(PerfDataWalk, ReadsTheInstancesAndSkipsIdZero)
{
    const auto bytes = BuildBlock({{L"notepad", 40}, {L"Idle", 0}, {L"记事本", 72}}, 784);
    GuardedBytes guarded(bytes);
    std::vector<std::pair<DWORD, std::string>> processes;
    ASSERT_TRUE(PerfDataProcessEnumerator::ParseBlock(guarded.data, bytes.size(), 784, processes));
    ASSERT_EQ(processes.size(), 2u);
    EXPECT_EQ(processes[0], (std::pair<DWORD, std::string>{40, "notepad.exe"}));
    EXPECT_EQ(processes[1], (std::pair<DWORD, std::string>{72, "记事本.exe"}));
    // Another counter index finds no id counter: nothing.
    EXPECT_TRUE(PerfDataProcessEnumerator::ParseBlock(guarded.data, bytes.size(), 785, processes));
    // The vector still held two entries from the first call, so this also shows that a parse
    // replaces old results. An absent counter is a success with nothing listed, whereas a wrong
    // signature below is a failure.
    EXPECT_TRUE(processes.empty());
    std::vector<uint8_t> notPerf = bytes;
    notPerf[0] = 'Q';
    EXPECT_FALSE(PerfDataProcessEnumerator::ParseBlock(notPerf.data(), notPerf.size(), 784, processes));

    // Index and name alternate, each ended by a zero. The literals are split because a digit right
    // after \0 would be read as part of the octal escape.
    const char names[] = "1\0" "1847\0" "230\0" "process\0" "784\0" "ID Process\0";
    DWORD object = 0, counter = 0;
    PerfDataProcessEnumerator::FindIndices(names, sizeof names, object, counter);
    EXPECT_EQ(object, 230u);
    EXPECT_EQ(counter, 784u);
    // Twelve bytes hold "1", "1847" and "230" with their zeros (11 bytes) and then only the "p" of
    // "process". The unfinished name must not match, and the 230 from the call before must be
    // reset to 0.
    PerfDataProcessEnumerator::FindIndices(names, 12, object, counter);  // cut inside the list
    EXPECT_EQ(object, 0u);
}

TEST(PerfDataWalk, MutatedAndCutBlocksNeverReadPast)
{
    const auto valid = BuildBlock({{L"a", 11}, {L"bb", 22}, {L"ccc", 33}, {L"dddd", 44}}, 784);
    std::vector<std::pair<DWORD, std::string>> whole;
    ASSERT_TRUE(PerfDataProcessEnumerator::ParseBlock(valid.data(), valid.size(), 784, whole));
    ASSERT_EQ(whole.size(), 4u);
    // A cut block gives a prefix of the whole list.
    for (size_t size = 0; size <= valid.size(); ++size) {
        GuardedBytes guarded(std::vector<uint8_t>(valid.begin(), valid.begin() + static_cast<long>(size)));
        std::vector<std::pair<DWORD, std::string>> part;
        PerfDataProcessEnumerator::ParseBlock(guarded.data, size, 784, part);
        // Has to stop the test on failure: std::equal below would otherwise read beyond the end of
        // whole.
        ASSERT_LE(part.size(), whole.size());
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin())) << size;
    }
    // The fixed seed repeats the same mutations in each run, so a reported round can be
    // reproduced.
    std::mt19937 random(20261219);
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes = valid;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i) {
            const size_t at = random() % bytes.size();
            // A third of the changes write 0xFF, which tends to turn lengths, offsets and counts
            // into huge or negative values.
            bytes[at] = static_cast<uint8_t>(random() % 3 == 0 ? 0xFF : random());
        }
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        GuardedBytes guarded(bytes);
        std::vector<std::pair<DWORD, std::string>> processes;
        PerfDataProcessEnumerator::ParseBlock(guarded.data, bytes.size(), 784, processes);
        // Each listed process needs at least one instance definition inside the block, so a larger
        // number would mean that the walk revisited bytes or left the block.
        ASSERT_LE(processes.size(), bytes.size() / sizeof(PERF_INSTANCE_DEFINITION)) << round;
        for (const auto& [id, name] : processes) {
            EXPECT_NE(id, 0u);
            // Guards the substr below, whose start would wrap round for a name shorter than four
            // characters.
            ASSERT_GE(name.size(), 4u);
            EXPECT_EQ(name.substr(name.size() - 4), ".exe");
        }
    }
}

}  // namespace
