#pragma once
// Multicast notification, called in subscription order. Handlers added or removed while it is
// being raised take effect from the next raise. A handler bound to a component is skipped once
// the component is gone.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace dd {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token for Remove.
    int Add(Handler handler) { return AddEntry({}, {}, std::move(handler)); }
    void Remove(int token) {
        std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
    }
    template <class T>
    void Add(T* owner, void (T::*method)(Args...)) {
        Ref<T> ref(owner);
        AddEntry(owner->id(), Key(method), [ref, method](Args... args) {
            if (T* t = ref.get()) (t->*method)(args...);
        });
    }
    // Removes the latest matching subscription of this owner's method.
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        std::string key = Key(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->owner == owner->id() && it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = entries_;
        for (auto& e : snapshot) {
            if (!e.owner.IsNull() && !ResolveComponent(e.owner)) continue;
            e.handler(args...);
        }
    }

private:
    struct Entry {
        int token;
        Id owner;
        std::string key;
        Handler handler;
    };
    template <class M>
    static std::string Key(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    int AddEntry(Id owner, std::string key, Handler h) {
        entries_.push_back({++lastToken_, owner, std::move(key), std::move(h)});
        return lastToken_;
    }
    std::vector<Entry> entries_;
    int lastToken_ = 0;
};

}  // namespace dd
