/*
 * Fills an image widget from a skin once; without a skin, icon or widget, nothing changes.
 */
#include "shop/skin_icon.h"

#include "platform/core/game_object.h"  // GetComponent
#include "platform/ui/widgets.h"
#include "shop/ball_data.h"

void SkinIcon::Awake() {
    if (!image) image = GetComponent<dd::UIImage>();
    if (image && skin && skin->icon) image->sprite = skin->icon;
}
