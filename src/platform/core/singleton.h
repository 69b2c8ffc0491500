#pragma once
// Base of single-instance components: one static slot per concrete type T.
// At creation, a second instance logs
//   "[Singleton] Trying to instantiate a second instance of a singleton class"
// and stays alive but unregistered; its OnSingletonAwake does not run. A destroyed instance
// clears the slot if it holds it. Each engine of its own state (engine_local.h) has its own slot.
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/log.h"

namespace dd {

template <class T>
class Singleton : public Component {
public:
    static T* Instance() { return slot_.get(); }
    static bool IsInitialized() { return slot_.get() != nullptr; }

    void Awake() final {
        (void)kept_;
        if (IsInitialized()) {
            log::Error("[Singleton] Trying to instantiate a second instance of a singleton class");
            return;
        }
        slot_ = Ref<T>(static_cast<T*>(this));
        OnSingletonAwake();
    }
    void OnDestroy() override {
        if (slot_.get() == this) slot_ = nullptr;
    }

protected:
    // The derived component's own creation work.
    virtual void OnSingletonAwake() {}

private:
    static inline Ref<T> slot_;
    static inline const bool kept_ = KeepPerEngine(slot_);
};

// Marks its object to survive scene changes.
class DontDestroyOnLoad : public Component {
public:
    void Awake() override;
};

}  // namespace dd
