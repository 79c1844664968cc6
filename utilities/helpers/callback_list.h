// CallbackList: listeners that subscribe and unsubscribe at any time, called in subscription
// order. Subscribe returns a token for Unsubscribe. A listener removed during a call is not
// called afterwards; one added during a call waits for the next. Copying gives an empty list
// (listeners belong to the instance they subscribed to).
#pragma once
#include <functional>
#include <vector>

namespace ZUtilities {

template <class... Args>
class CallbackList {
  public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) {}
    CallbackList& operator=(const CallbackList&) { return *this; }

    // 0 for an empty callback, which is not kept.
    int Subscribe(Callback cb) {
        if (!cb) return 0;
        entries.push_back({++lastToken, std::move(cb)});
        return lastToken;
    }
    void Unsubscribe(int token) {
        for (auto& e : entries)
            if (e.token == token) e.token = 0;  // dropped after the current call, if any
        if (depth == 0) Compact();
    }
    void Invoke(Args... args) {
        ++depth;
        const size_t n = entries.size();
        for (size_t i = 0; i < n; ++i)
            if (entries[i].token != 0) entries[i].fn(args...);
        if (--depth == 0) Compact();
    }
    bool Empty() const {
        for (auto& e : entries)
            if (e.token != 0) return false;
        return true;
    }

  private:
    struct Entry {
        int token;
        Callback fn;
    };
    void Compact() {
        std::erase_if(entries, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> entries;
    int lastToken = 0;
    int depth = 0;
};

}  // namespace ZUtilities
