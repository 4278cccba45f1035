/*
 * Maps the stored target value to a link target name; values outside the enum give "_blank", so
 * the result is never null.
 */
#include "rive/open_url_event.hpp"

namespace rive {

const char* OpenUrlEvent::targetName() const {
    switch (static_cast<OpenUrlTarget>(targetValue())) {
        case OpenUrlTarget::parent:
            return "_parent";
        case OpenUrlTarget::self:
            return "_self";
        case OpenUrlTarget::top:
            return "_top";
        case OpenUrlTarget::blank:
        default:
            return "_blank";
    }
}

} // namespace rive
