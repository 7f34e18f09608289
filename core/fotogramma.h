// The size of every frame: the window's, and that of the pictures and films made from the frames.
// The view draws frames of this size and the process opens its window at it.
#pragma once

inline constexpr int LARGHEZZA_FOTOGRAMMA = 800;
inline constexpr int ALTEZZA_FOTOGRAMMA = 600;
