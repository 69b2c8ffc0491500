#pragma once
// The sound of digging: while the Cutter on the same object takes sand away, `digSound` plays on
// `source` every `interval` seconds of real time, so a drag through sand scrapes and a drag
// through empty tunnel is silent.
#include <memory>

#include "platform/core/component.h"

namespace dd {
class AudioSource;
struct AudioClip;
}  // namespace dd

class DigSound : public dd::Component {
public:
    dd::Ref<dd::AudioSource> source;
    std::shared_ptr<dd::AudioClip> digSound;
    float interval = 0.09f;  // seconds between scrapes
    float volume = 0.6f;     // 0..1

    void LateUpdate() override;

private:
    double lastPlay_ = -1e9;
};
