#pragma once

#include "rive/generated/event_base.hpp"

namespace rive {

// A named event of an artboard; its custom-property children are its payload.
class Event : public EventBase {};

} // namespace rive
