#pragma once
// Shows a skin's icon on an image widget when it is created: the shape previews of the store page
// and of the watch-to-unlock offer.
#include <memory>

#include "platform/core/component.h"

struct BallDATA;
namespace dd {
class UIImage;
}

class SkinIcon : public dd::Component {
public:
    // ---- set in the scene ----
    std::shared_ptr<BallDATA> skin;
    dd::Ref<dd::UIImage> image;  // this object's own UIImage when left empty

    void Awake() override;
};
