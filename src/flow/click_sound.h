#pragma once
// The button click: SoundManager::Instance->Ball() when there is a sound manager.
void ClickSound();
