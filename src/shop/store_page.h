#pragma once
// The store page: five fixed shapes, Ball, Cone, Cube, Diamond and Donut (indices 0 to 4). A locked
// shape's button reads "WATCH" on the red picture and unlocks the shape for a watched reward
// video; an unlocked one reads "SELECT" on the green picture and selects it; the selected one reads
// "SELECTED". Both end in the catalogue's SelectBall.
//
// Its lock flags ("object_lock_status") and selected index ("selected_object") are stored as
// before, and read together with the catalogue's records: a shape is unlocked here when its flag
// is '1' or its skin is owned in the catalogue (bought there), and the catalogue counts the flag
// the same way, so neither page sells what the other gave. The shape marked "SELECTED" is the one
// whose skin the stored "Selected" names (the page's own index before any choice); a catalogue
// skin that is no shape marks none. While shown the page follows ShopManager::OnSkinsChanged and
// reports what it shows ("shop SHAPES Ball=SELECT Cone=SELECTED Cube=WATCH ...").
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

struct BallDATA;
namespace dd {
class Button;
struct Image;
}  // namespace dd

class StorePage : public dd::Component {
public:
    // ---- set in the scene ----
    std::shared_ptr<BallDATA> Ball_Data, Cone_Data, Cube_Data, Diamond_Data, Donut_Data;
    // The five shape buttons in shape order; each one's first child carries its Text, the button
    // itself a UIImage.
    std::vector<dd::Ref<dd::Button>> buttons;
    std::shared_ptr<dd::Image> Spr_Red;  // a locked shape's button
    std::shared_ptr<dd::Image> Spr_Grn;  // an unlocked shape's button
    dd::Ref<dd::Button> Btn_close;

    // Refreshes the five buttons from the stored flags and selection.
    void SetObjStatus();
    // A shape button, passing the shape's name: selects an unlocked shape, or plays a reward video
    // and unlocks it when the video was watched. Any other name does nothing.
    void Btn_Clicked(std::string str);
    // Stores shape `i` as unlocked and selected, then refreshes.
    void UnlockObject(int i);
    // Click sound, hides the page.
    void CloseClicked();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The skin of shape `index`, or none outside 0 to 4.
    std::shared_ptr<BallDATA> ShapeData(int index) const;
    // Shape `index` is unlocked, by its flag or in the catalogue.
    bool ShapeOwned(int index) const;
    // The shape of the current choice, or -1 when the choice is no shape.
    int SelectedShape() const;

private:
    std::string reported_;  // the last report line while shown
};
