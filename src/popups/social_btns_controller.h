#pragma once
// The social panel: one "follow us" button at a time, for the next network not yet followed, in
// the order Facebook, YouTube, Twitter, Instagram, starting at the stored position
// "ScocialBtnType" and wrapping; once all four were followed it stays empty. A press follows
// the link with that network's reward (credited 2 s later) and shows the next one.
// Takes the SocialBtns slot (ads/popup_slots.h) when created.
#include "platform/core/component.h"

namespace dd {
class Text;
}

class SocialBtnsController : public dd::Component {
public:
    static inline dd::Ref<SocialBtnsController> instance;

    dd::ObjectRef FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
    dd::Ref<dd::Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
    int FBRewardCoins = 0, YoutubeRewardCoins = 0, TwitterRewardCoins = 0, InstagramRewardCoins = 0;

    // Shows the panel with each network's reward written on its button and the next button.
    void Open();
    void Close();
    void FacebookBtnClick();
    void YoutubeBtnClick();
    void TwitterBtnClick();
    void InstagramBtnClick();

    void Awake() override;
    void OnEnable() override;

private:
    void hideAllBtns();
    void GetBtnDisplay();
    dd::ObjectRef& Btn(int position);

    int BtnType = 0;
    bool IsFoundPossibility = false;
};
