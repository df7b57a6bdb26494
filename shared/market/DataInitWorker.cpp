/*
 * Runs one background thread that turns queued initialisation packets into built answers and
 * passes them, one at a time, to the thread of the window that owns them. Start queues an item;
 * the loop pauses, takes the oldest item, builds its answer and publishes it as the single pending
 * answer. A posted message carries just a number, with which the owner's thread claims that answer
 * and applies it while the worker waits. One mutex guards the shared state, and one condition
 * variable ends both the pause and the wait. Building and applying run outside the mutex, so the
 * queue stays usable meanwhile.
 */
#include "shared/market/DataInitWorker.h"
#include "shared/market/SeamRegistry.h"
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include "shared/market/InitAnswer.h"
#include "shared/market/RunLog.h"

namespace {
// Lets the queue and the loop own items through unique_ptr, so an item is freed on every way out,
// also when an exception passes.
struct ItemRelease {
    void operator()(InitPacketItem* item) const { FreeInitPacketItem(item); }
};
using ItemPtr = std::unique_ptr<InitPacketItem, ItemRelease>;

// An answer built by the worker and waiting for its owner's thread.
// An invalid answer is handed over too: it changes no table, but its owner gets its job back.
struct PendingApply {
    WPARAM number = 0;
    HWND owner = nullptr;
    uint32_t tag = 0;
    bool taken = false;  // the owner's thread applies it
    BuiltInitAnswer answer;
};

class DataInitWorker {
public:
    void Start(InitPacketItem* item);
    void Stop();
    bool IsRunning();
    bool IsLockFree()
    {
        // The lock is given back at once, so the answer describes just that moment.
        if (!m_lock.try_lock())
            return false;
        m_lock.unlock();
        return true;
    }
    int HandleApply(WPARAM number, HWND receiver, uint32_t* tag);

    // The interval is atomic and needs no lock; a pause already under way keeps its old length.
    void SetInterval(DWORD milliseconds) { m_interval = milliseconds; }
    void SetStartHook(std::function<bool()> hook)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_startHook = std::move(hook);
    }
    void SetCodeIndexBuilder(std::function<void(MarketInfo*, int)> builder)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_codeIndex = std::move(builder);
    }
    void SetKeyboardRebuilder(std::function<void()> rebuild)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_keyboard = std::move(rebuild);
    }

private:
    void Run(std::promise<void>* running);
    // Waits the pause, or less when stopping; false when stopping.
    bool Pause(std::chrono::milliseconds pause);
    ItemPtr TakeItem();
    void Handle(ItemPtr item);
    void HandOver(HWND owner, uint32_t tag, BuiltInitAnswer answer);

    std::mutex m_lock;  // queue, pending answer, hooks, state
    std::condition_variable m_wake;
    std::deque<ItemPtr> m_queue;
    // Shared ownership keeps the answer alive for the applying thread even if Stop clears this
    // pointer meanwhile.
    std::shared_ptr<PendingApply> m_pending;  // shared with an apply under way
    // Counted up for each handover, starting with 1, so a late message for an earlier answer no
    // longer matches.
    WPARAM m_lastNumber = 0;
    std::thread m_thread;
    bool m_running = false;
    bool m_stopping = false;
    std::atomic<DWORD> m_interval{1000};
    std::function<bool()> m_startHook;
    std::function<void(MarketInfo*, int)> m_codeIndex;
    std::function<void()> m_keyboard;
};

DataInitWorker& Worker()
{
    static auto* worker = new DataInitWorker;  // stopped explicitly, never destroyed
    return *worker;
}

void DataInitWorker::Start(InitPacketItem* item)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The item is queued before the running check: a running worker finds it after a later pause,
    // and a failed start leaves it for the next attempt.
    if (item) {
        item->state = kInitPacketQueued;
        m_queue.emplace_back(item);
    }
    if (m_running)
        return;
    // The new thread gets a pointer to this local promise, so Start may not return before Run has
    // signalled through it.
    std::promise<void> running;
    std::future<void> started = running.get_future();
    try {
        // The hook runs with the mutex held and must not call back into functions that lock it. A
        // refusal is thrown as an error so that it shares the path of a failed thread creation.
        if (m_startHook && !m_startHook())
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        m_stopping = false;
        m_thread = std::thread(&DataInitWorker::Run, this, &running);
    } catch (const std::exception&) {
        guard.unlock();
        WriteErrorLog("Tickdesk", ".\\DataInitThread", __LINE__, "初始化线程启动失败，下次收到初始化包时重试");
        return;
    }
    // Set before the mutex is released, so a second Start just queues its item instead of creating
    // another thread.
    m_running = true;
    guard.unlock();
    started.wait();
}

void DataInitWorker::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_running)
            return;
        m_stopping = true;
        // The thread object is moved out so that the join runs without the mutex, which the worker
        // needs to see m_stopping and leave its wait. m_running stays true until the join is over;
        // an item queued in between is released below with the rest.
        thread = std::move(m_thread);
    }
    m_wake.notify_all();
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> guard(m_lock);
    m_queue.clear();
    m_pending.reset();
    m_running = false;
    m_stopping = false;
}

bool DataInitWorker::IsRunning()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_running;
}

bool DataInitWorker::Pause(std::chrono::milliseconds pause)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate makes the pause last its full time when the wake-up comes from an applied
    // answer; stopping alone cuts it short.
    return !m_wake.wait_for(guard, pause, [this] { return m_stopping; });
}

ItemPtr DataInitWorker::TakeItem()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_queue.empty())
        return nullptr;
    ItemPtr item = std::move(m_queue.front());
    m_queue.pop_front();
    return item;
}

void DataInitWorker::Run(std::promise<void>* running)
{
    running->set_value();
    // The pause comes before the first item too, so a freshly queued packet is not handled at
    // once.
    while (Pause(std::chrono::milliseconds(m_interval.load()))) {
        ItemPtr item = TakeItem();
        if (!item)
            continue;
        try {
            Handle(std::move(item));
        } catch (...) {
            // The item is released with its owner pointer; the loop goes on.
        }
    }
}

void DataInitWorker::Handle(ItemPtr item)
{
    // Without an owner nobody could apply the answer, so the item is released unbuilt and no
    // message is posted.
    if (!item->owner)
        return;
    item->state = kInitPacketApplying;
    // Whatever the answer holds, its owner gets the item back: an invalid one only changes
    // no table.
    BuiltInitAnswer answer;
    // A missing answer or one of 20 bytes or fewer is not parsed or logged; the owner still
    // receives an empty answer.
    if (item->answer && item->length > 20) {
        bool failed = false;
        try {
            answer = BuildInitAnswer(item->answer, static_cast<size_t>(item->length));
        } catch (...) {
            // A partly built answer is dropped for an empty one. The failed flag keeps an
            // exception from being logged as an invalid answer.
            answer = BuiltInitAnswer();
            failed = true;
        }
        if (!failed && !answer.valid)
            LogInvalidInitAnswer();
    }
    HandOver(item->owner, item->tag, std::move(answer));
    // Done means that the handover has ended, also when the window vanished or the worker stopped
    // before the answer was applied.
    item->state = kInitPacketDone;
}

// Posts the built answer to the owner's thread and waits until it has been applied, the
// owner is gone or the worker stops; an answer not taken by then is released here.
void DataInitWorker::HandOver(HWND owner, uint32_t tag, BuiltInitAnswer answer)
{
    auto pending = std::make_shared<PendingApply>();
    pending->owner = owner;
    pending->tag = tag;
    pending->answer = std::move(answer);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        pending->number = ++m_lastNumber;
        // Published before the message is posted, because the owner's thread may handle the
        // message before PostMessageA returns here.
        m_pending = pending;
    }
    const bool posted = ::IsWindow(owner) && ::PostMessageA(owner, DataInitApplyMessage(), pending->number, 0);
    std::unique_lock<std::mutex> guard(m_lock);
    // The wait wakes at least every 100 ms because a destroyed window sends no signal. Once the
    // answer is taken, the window's end no longer matters: the worker waits for the apply to
    // finish or for a stop.
    while (posted && m_pending == pending && !m_stopping) {
        m_wake.wait_for(guard, std::chrono::milliseconds(100));
        if (m_pending == pending && !pending->taken && !::IsWindow(owner))
            break;
    }
    // Withdrawing an untaken answer makes a message that still arrives return 0.
    if (m_pending == pending && !pending->taken)
        m_pending.reset();
}

int DataInitWorker::HandleApply(WPARAM number, HWND receiver, uint32_t* tag)
{
    std::shared_ptr<PendingApply> pending;
    std::function<void(MarketInfo*, int)> codeIndex;
    std::function<void()> keyboard;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The number rejects stale messages and the taken flag repeated ones. The thread check
        // also fails for a destroyed window, whose thread id comes back as 0.
        if (!m_pending || m_pending->number != number || m_pending->taken ||
            (receiver != NULL && receiver != m_pending->owner) ||
            ::GetWindowThreadProcessId(m_pending->owner, nullptr) != ::GetCurrentThreadId())
            return 0;
        pending = m_pending;
        // Set under the mutex, so the worker cannot withdraw the answer from here on. The hooks
        // are copied in the same step and can be replaced while this apply runs.
        pending->taken = true;
        codeIndex = m_codeIndex;
        keyboard = m_keyboard;
    }
    if (tag != nullptr)
        *tag = pending->tag;
    ApplyInitAnswer(pending->answer, codeIndex, keyboard);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Stop may have cleared the pointer during the apply, and a newer answer may stand there
        // by now; that one must stay.
        if (m_pending == pending)
            m_pending.reset();
    }
    m_wake.notify_all();
    return 1;
}
}  // namespace

void StartDataInitThread(InitPacketItem* item)
{
    Worker().Start(item);
}

void StopDataInitThread()
{
    Worker().Stop();
}

bool IsDataInitThreadRunning()
{
    return Worker().IsRunning();
}

bool IsDataInitQueueLockFree() { return Worker().IsLockFree(); }

UINT DataInitApplyMessage()
{
    // Windows returns the same id for the same string, so registering once per process is enough.
    static const UINT message = ::RegisterWindowMessageA("VEL Init Apply");
    return message;
}

int HandleDataInitApply(WPARAM wParam, HWND receiver, uint32_t* tag)
{
    return Worker().HandleApply(wParam, receiver, tag);
}

ZQ_SEAM(MarketCodeIndexBuilder);
void SetMarketCodeIndexBuilder(std::function<void(MarketInfo*, int)> builder)
{
    // This line has to precede the move, after which builder no longer holds a usable value.
    ZQ_SEAM_SET(MarketCodeIndexBuilder, builder);
    Worker().SetCodeIndexBuilder(std::move(builder));
}

ZQ_SEAM(KeyboardIndexRebuilder);
void SetKeyboardIndexRebuilder(std::function<void()> rebuild)
{
    ZQ_SEAM_SET(KeyboardIndexRebuilder, rebuild);
    Worker().SetKeyboardRebuilder(std::move(rebuild));
}

void SetDataInitPollInterval(DWORD milliseconds)
{
    Worker().SetInterval(milliseconds);
}

void SetDataInitThreadStartHook(std::function<bool()> hook)
{
    Worker().SetStartHook(std::move(hook));
}
