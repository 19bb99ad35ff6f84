/*
 * Runs coroutines as routines that pause for time, frames or conditions. Start puts a coroutine in
 * an entry, whose Frames stack holds the routines awaiting one another, innermost last, and Resume
 * runs the top one until it waits or ends. The Arm methods write into the entry what it waits for,
 * which ResumeDue and ResumeEndOfFrame test against the current world's clock. Stopping only sets
 * Done; Compact later frees the frames and recycles the entry, and never while a routine is being
 * resumed.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
// Two clock readings closer than this count as equal, so a 0.1 s wait made of six 1/60 s frames
// is over on the sixth frame despite float rounding.
constexpr double kClockEpsilon = 1e-6;

// With no world the clock stands still, so a wait armed for the next frame does not come due until
// a world exists.
const Time& Clock() {
    static const Time kNoWorld{};
    World* world = World::Current();
    return world != nullptr ? world->GetTime() : kNoWorld;
}
}  // namespace

namespace detail {
RoutineEntry::~RoutineEntry() {
    DestroyFrames();
}

void RoutineEntry::DestroyFrames() {
    // Innermost first: an outer frame holds nothing that the inner one needs to unwind.
    while (!Frames.empty()) {
        // Taken off the stack before it is destroyed, so code run by a local's destructor finds no
        // handle to a dying frame.
        std::coroutine_handle<> frame = Frames.back();
        Frames.pop_back();
        frame.destroy();
    }
}
}  // namespace detail

// Runs when a routine has reached its end. It frees the finished frame and hands control straight
// to the routine that awaited it, which therefore goes on in the same frame of the game.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    detail::RoutineEntry* entry = self.promise().Entry;
    if (entry == nullptr) {
        return std::noop_coroutine();
    }
    if (!entry->Frames.empty() && entry->Frames.back() == self) {
        entry->Frames.pop_back();
    }
    // This destroys the awaiter as well, so from here on only the local entry may be used.
    self.destroy();
    // Done may already be set, by a stop or an error during the run. The outer routines are then
    // not continued, and Resume destroys their frames.
    if (entry->Frames.empty() || entry->Done) {
        entry->Done = true;
        return std::noop_coroutine();
    }
    entry->Wait = detail::WaitKind::NONE;
    return entry->Frames.back();
}

// The error goes no further than the log. The coroutine then reaches its final suspend with Done
// set, so an error in an inner routine also ends those awaiting it.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("A routine was stopped by an error: " + what);
    if (Entry != nullptr) {
        Entry->Done = true;
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) {
            m_Handle.destroy();
        }
        m_Handle = other.m_Handle;
        other.m_Handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) {
        m_Handle.destroy();
    }
}

// The caller takes over the frame; the destructor then has nothing to destroy.
std::coroutine_handle<Routine::promise_type> Routine::Release() {
    auto handle = m_Handle;
    m_Handle = nullptr;
    return handle;
}

// Must be called on a routine that still holds its coroutine. The entry takes over the inner frame
// on top of the outer one, so Resume continues the inner routine until it ends and FinalAwaiter
// pops it.
std::coroutine_handle<> Routine::AwaitFrom(detail::RoutineEntry* entry) noexcept {
    auto inner = Release();
    inner.promise().Entry = entry;
    entry->Frames.push_back(inner);
    return inner;
}

// Entries are reused, so being alive is not enough: a handle made at generation 5 gets null once
// its entry serves generation 9.
std::shared_ptr<detail::RoutineEntry> RoutineHandle::Lock() const {
    auto entry = m_Entry.lock();
    return entry != nullptr && entry->Generation == m_Generation ? entry : nullptr;
}

bool RoutineHandle::IsRunning() const {
    auto entry = Lock();
    return entry != nullptr && !entry->Done;
}

void WaitForSeconds::Arm(detail::RoutineEntry& entry) const {
    const Time& t = Clock();
    entry.Wait = detail::WaitKind::GAME_SECONDS;
    entry.ResumeAt = t.GameTime + static_cast<double>(Seconds);
    // Even a wait of 0 seconds lasts until the next frame. Armed at game time 2.0 in frame 100, a
    // wait of 0.5 is due at 2.5, and from frame 101 at the earliest.
    entry.ResumeFrame = t.FrameCount + 1;
}

void WaitForSecondsRealtime::Arm(detail::RoutineEntry& entry) const {
    const Time& t = Clock();
    entry.Wait = detail::WaitKind::REAL_SECONDS;
    entry.ResumeAt = t.RealTime + static_cast<double>(Seconds);
    entry.ResumeFrame = t.FrameCount + 1;
}

void NextFrame::Arm(detail::RoutineEntry& entry) const {
    entry.Wait = detail::WaitKind::NEXT_FRAME;
    entry.ResumeFrame = Clock().FrameCount + 1;
}

// Sets no frame number, so a routine that arms this before the frame's ResumeEndOfFrame is resumed
// in that same frame.
void WaitForEndOfFrame::Arm(detail::RoutineEntry& entry) const {
    entry.Wait = detail::WaitKind::END_OF_FRAME;
}

void WaitUntil::Arm(detail::RoutineEntry& entry) const {
    entry.Wait = detail::WaitKind::UNTIL;
    entry.Condition = Condition;
    entry.ResumeFrame = Clock().FrameCount + 1;
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// Runs the routine at once, up to its first wait, before returning. An empty Routine gives an
// empty handle.
RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    auto handle = routine.Release();
    if (!handle) {
        return {};
    }
    std::shared_ptr<detail::RoutineEntry> entry = NewEntry();
    entry->Owner = owner;
    // Remembered apart from Owner, so that a routine whose owner has gone can be told from one
    // that never had an owner.
    entry->HasOwner = owner != nullptr;
    handle.promise().Entry = entry.get();
    entry->Frames.push_back(handle);
    // Listed before its first run, so a StopAll made from inside the routine reaches it too.
    m_Entries.push_back(entry);
    RoutineHandle result(entry, entry->Generation);
    Resume(*entry);
    return result;
}

std::shared_ptr<detail::RoutineEntry> RoutineScheduler::NewEntry() {
    std::shared_ptr<detail::RoutineEntry> entry;
    if (!m_Spare.empty()) {
        entry = std::move(m_Spare.back());
        m_Spare.pop_back();
    } else {
        entry = std::allocate_shared<detail::RoutineEntry>(BlockAllocator<detail::RoutineEntry>());
        entry->Frames.reserve(4);  // routines awaiting routines rarely nest deeper
    }
    // A new number for each start, whether the entry is fresh or reused, is what lets Lock tell
    // old handles apart.
    entry->Generation = m_NextGeneration++;
    return entry;
}

void RoutineScheduler::Resume(detail::RoutineEntry& entry) {
    if (entry.Done || entry.Frames.empty()) {
        entry.Done = true;
        return;
    }
    // Cleared before running, so what stands here afterwards was set by this run.
    entry.Wait = detail::WaitKind::NONE;
    entry.Condition = nullptr;
    // While this is above zero Compact does nothing, so a routine may stop itself or others
    // without a running frame being destroyed.
    ++m_PassDepth;
    entry.Frames.back().resume();
    --m_PassDepth;
    if (entry.Done) {
        // Covers a routine that was stopped or failed during its run. Control has come back from
        // it, so its remaining frames can go.
        entry.DestroyFrames();
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto entry = handle.Lock()) {
        entry->Done = true;
        // Frames are freed at the next compaction, never while one of them may be running.
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& entry : m_Entries) {
        // HasOwner keeps routines started without an owner out of the match.
        if (entry->HasOwner && entry->Owner.Address() == owner) {
            entry->Done = true;
        }
    }
    Compact();
}

void RoutineScheduler::StopAll() {
    for (auto& entry : m_Entries) {
        entry->Done = true;
    }
    Compact();
}

void RoutineScheduler::ResumeDue() {
    const Time& t = Clock();
    // Routines started during this pass are added past count and wait for the next one. The size
    // is checked as well, because a condition runs outside Resume and a Stop inside it can shorten
    // the list.
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count && i < m_Entries.size(); ++i) {
        // A copy, not a reference: a start may reallocate the list, and the extra count keeps
        // Compact from recycling the entry while it is in use here.
        std::shared_ptr<detail::RoutineEntry> entry = m_Entries[i];
        if (entry->Done) {
            continue;
        }
        if (entry->HasOwner && !entry->Owner) {
            entry->Done = true;
            continue;
        }
        bool due = false;
        switch (entry->Wait) {
            case detail::WaitKind::GAME_SECONDS:
                due = t.FrameCount >= entry->ResumeFrame &&
                      t.GameTime + kClockEpsilon >= entry->ResumeAt;
                break;
            case detail::WaitKind::REAL_SECONDS:
                due = t.FrameCount >= entry->ResumeFrame &&
                      t.RealTime + kClockEpsilon >= entry->ResumeAt;
                break;
            case detail::WaitKind::NEXT_FRAME:
                due = t.FrameCount >= entry->ResumeFrame;
                break;
            case detail::WaitKind::UNTIL:
                // The frame is tested first, so a condition is not called in the frame that armed
                // it.
                due =
                    t.FrameCount >= entry->ResumeFrame && (!entry->Condition || entry->Condition());
                break;
            // End-of-frame waits are left to ResumeEndOfFrame, and NONE means that there is no
            // wait to come due.
            case detail::WaitKind::END_OF_FRAME:
            case detail::WaitKind::NONE:
                break;
        }
        if (due) {
            Resume(*entry);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count && i < m_Entries.size(); ++i) {
        std::shared_ptr<detail::RoutineEntry> entry = m_Entries[i];
        if (!entry->Done && entry->Wait == detail::WaitKind::END_OF_FRAME) {
            Resume(*entry);
        }
    }
    Compact();
}

// Moves finished entries out of the list, frees their frames and keeps the entries for reuse. The
// finished list is local, so a Compact set off by a destructor below works on a list of its own.
void RoutineScheduler::Compact() {
    if (m_PassDepth > 0) {
        return;
    }
    std::vector<std::shared_ptr<detail::RoutineEntry>> finished = m_Finished.Take();
    auto done = [](const std::shared_ptr<detail::RoutineEntry>& e) { return e->Done; };
    for (auto& entry : m_Entries) {
        if (done(entry)) {
            finished.push_back(entry);
        }
    }
    if (finished.empty()) {
        m_Finished.Give(std::move(finished));
        return;
    }
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(), done), m_Entries.end());
    // Destroying a frame runs destructors of its locals, which may start or stop routines: do it
    // after the list is consistent again.
    for (auto& entry : finished) {
        entry->DestroyFrames();
    }
    // Entries nobody else holds (handles only watch) wait for the next start.
    for (auto& entry : finished) {
        // A count of 1 means that only this list holds the entry. One still held by a loop in
        // ResumeDue or by Start has a higher count and is not reused.
        if (entry.use_count() == 1) {
            entry->Owner = {};
            entry->HasOwner = false;
            entry->Wait = detail::WaitKind::NONE;
            entry->Condition = nullptr;
            entry->Done = false;
            // Reset along with Done, since an old handle that still matched would report the
            // routine as running again.
            entry->Generation = 0;
            m_Spare.push_back(std::move(entry));
        }
    }
    m_Finished.Give(std::move(finished));
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_Entries.begin(), m_Entries.end(), [](const auto& e) { return !e->Done; }));
}

// Gives infinity when nothing is waiting on the clock or on a frame.
double RoutineScheduler::RealSecondsUntilDue(const Time& now) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& entry : m_Entries) {
        if (entry->Done) {
            continue;
        }
        switch (entry->Wait) {
            case detail::WaitKind::GAME_SECONDS:
                // Game time is turned into real time: 1 second left at a scale of 0.5 takes 2 real
                // seconds. At scale 0 game time stands still, so the wait sets no limit.
                if (now.TimeScale > 0.0f) {
                    soonest = std::min(soonest, std::max(entry->ResumeAt - now.GameTime, 0.0) /
                                                    static_cast<double>(now.TimeScale));
                }
                break;
            case detail::WaitKind::REAL_SECONDS:
                soonest = std::min(soonest, std::max(entry->ResumeAt - now.RealTime, 0.0));
                break;
            case detail::WaitKind::NEXT_FRAME:
            case detail::WaitKind::END_OF_FRAME:
            case detail::WaitKind::UNTIL:
                // These depend on frames, not on a time that can be worked out, so the next frame
                // is wanted at once and no other entry can be sooner.
                return 0.0;
            case detail::WaitKind::NONE:
                break;
        }
    }
    return soonest;
}

}  // namespace engine
