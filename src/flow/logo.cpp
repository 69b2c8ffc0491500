/*
 * The static instance tells the first controller, which keeps the level's logo, from later ones,
 * which remove it.
 */
#include "flow/logo.h"

#include "platform/core/engine.h"

void Logo::Awake() {
    dd::Engine& engine = gameObject().engine();
    logo = engine.FindWithTag("Logo");
    if (!instance) {
        instance = this;
        engine.DontDestroyOnLoad(&gameObject());
        return;
    }
    if (logo) engine.Destroy(logo.get());
    engine.Destroy(&gameObject());
}

void Logo::Remove() {
    // Cleared so that the next controller finds no instance and keeps its logo.
    instance = nullptr;
    gameObject().engine().Destroy(&gameObject());
}
