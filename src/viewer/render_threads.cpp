#include "viewer/render_threads.h"

#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace vz {

namespace {

using Renderers = std::vector<std::unique_ptr<Renderer>>;

struct State {
    std::mutex mutex;
    std::set<std::thread::id> live;
    std::map<std::thread::id, Renderers> waiting;
    Renderers kept;  // of ended threads
};

// Never destroyed: at process exit no renderer may be shut down off its own thread.
State& state() {
    static State* const instance = new State;
    return *instance;
}

// Lives on an enlisted thread; its end destroys what waits for the thread.
struct Enlisted {
    ~Enlisted() {
        RenderThreads::drain();
        std::lock_guard lock(state().mutex);
        state().live.erase(std::this_thread::get_id());
    }
};

}  // namespace

void RenderThreads::enlist() {
    thread_local Enlisted enlisted;
    std::lock_guard lock(state().mutex);
    state().live.insert(std::this_thread::get_id());
}

bool RenderThreads::release(std::unique_ptr<Renderer> renderer, std::thread::id owner) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.live.count(owner)) {
        s.kept.push_back(std::move(renderer));
        return false;
    }
    s.waiting[owner].push_back(std::move(renderer));
    return true;
}

void RenderThreads::drain() {
    Renderers due;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        auto it = s.waiting.find(std::this_thread::get_id());
        if (it == s.waiting.end()) return;
        due = std::move(it->second);
        s.waiting.erase(it);
    }
    // Destroyed outside the lock: shutting an engine down takes a while.
}

}  // namespace vz
