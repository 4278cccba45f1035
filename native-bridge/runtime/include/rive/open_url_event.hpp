#pragma once

#include "rive/generated/open_url_event_base.hpp"

namespace rive {

// How a host opens the url of an OpenUrlEvent (targetValue).
enum class OpenUrlTarget : uint32_t { blank = 0, parent = 1, self = 2, top = 3 };

class OpenUrlEvent : public OpenUrlEventBase {
public:
    // "_blank", "_parent", "_self" or "_top"; "_blank" for unknown values.
    const char* targetName() const;
};

} // namespace rive
