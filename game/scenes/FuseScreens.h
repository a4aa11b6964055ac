#pragma once

class UIPopupFusionReward;
class UIScreenFuse;

namespace game {

// The fusion screen's content under its screen root: the three slots, the fuse and back buttons
// and the scrolled grid of item tiles (registers the tile's template).
void BuildFuseScreen(UIScreenFuse& screen);
// The fusion reward popup's content inside its frame's window: the three item views with their
// pivots, the glow and the comparison panel; the frame's close button is its exit.
void BuildFusionRewardPopup(UIPopupFusionReward& popup);

}  // namespace game
