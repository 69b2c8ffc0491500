#pragma once
// A list of calls bound in a scene file (a button's clicks, a pointer trigger's down/up), plus
// listeners added in code. Scene loading resolves each bound call to its target component and a
// registered method; a call whose target is gone is skipped.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace dd {

struct BoundCall {
    Ref<Component> target;
    std::string method;                      // as written in the scene, for messages
    std::function<void(Component&)> invoke;  // set by the loader from the method registry
};

class CallList {
public:
    std::vector<BoundCall> calls;

    int AddListener(std::function<void()> f) {
        listeners_.push_back({++lastToken_, std::move(f)});
        return lastToken_;
    }
    void RemoveListener(int token) {
        std::erase_if(listeners_, [&](auto& l) { return l.first == token; });
    }
    void RemoveAllListeners() { listeners_.clear(); }

    void Invoke() const {
        std::vector<BoundCall> bound = calls;
        auto extra = listeners_;
        for (auto& c : bound)
            if (Component* t = c.target.get())
                if (c.invoke) c.invoke(*t);
        for (auto& l : extra) l.second();
    }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int lastToken_ = 0;
};

}  // namespace dd
