#pragma once

namespace rive {

class ArtboardInstance;
class ListenerAlignTarget;

// Moves the action's target node to the pointer (in its parent's space), or
// by the pointer's move when it keeps its offset.
void alignTarget(ArtboardInstance* artboard, const ListenerAlignTarget& action, float x, float y, float previousX,
                 float previousY);

} // namespace rive
