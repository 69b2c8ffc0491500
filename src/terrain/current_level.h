#pragma once
// The number of the level being played, 0 until the scene flow sets it. The game manager's
// `Currentlevel` refers to this same int; the terrain reads it (to seed the obstacle choice)
// without depending on the flow room.
inline int& CurrentLevelNumber() {
    static int level = 0;
    return level;
}
