#pragma once

#include "rive/math/mat2d.hpp"
#include "rive/math/raw_path.hpp"

#include <cstdint>
#include <vector>

namespace rive {

class Component;
class Constraint;
class ScrollBarConstraint;
class ScrollConstraint;

// What the constraints read and rewrite: the world matrices of the update
// pass, by object id.
class ConstraintHost {
public:
    virtual ~ConstraintHost() = default;
    virtual Mat2D& world(uint32_t id) = 0;
    // World of the direct parent, identity when it is not a transform component.
    virtual Mat2D parentWorld(uint32_t id) const = 0;
    // Local matrix from the component's own properties.
    virtual Mat2D localMatrix(uint32_t id) const = 0;
    virtual Component* component(uint32_t id) const = 0;
    // Id of a transform component of the artboard, or -1 (as unsigned).
    virtual uint32_t transformId(const Component* component) const = 0;
    virtual bool collapsed(uint32_t id) const = 0;
    // Outline of a shape (all its paths) or path in world space; false when
    // the component is neither.
    virtual bool worldOutline(uint32_t id, RawPath& out) const = 0;
    // The laid-out size of a layout component; false for anything else.
    virtual bool layoutSize(uint32_t id, Vec2D& out) const = 0;
};

// Rewrites the world of the constrained component (and, for IK, its chain)
// right after that world was computed.
void applyConstraint(const Constraint& constraint, uint32_t constrainedId, ConstraintHost& host);

// Moves a scroll constraint's content (its parent layout) by the scroll
// offset inside the content's own parent layout (scroll_constraint.cpp).
void scrollConstraint(const Constraint& constraint, uint32_t constrainedId, ConstraintHost& host);

// Moves a scroll bar's thumb (its parent layout) along its track (the
// thumb's parent) to the scroll's position (scroll_bar_constraint.cpp). A
// thumb that sizes itself was laid out at its length before.
void scrollBarConstraint(const Constraint& constraint, uint32_t constrainedId, ConstraintHost& host);

// The scroll a bar drives, or null.
ScrollConstraint* scrollOfBar(const ScrollBarConstraint& bar);
// A bar's thumb along an axis, for the thumb's and track's laid-out sizes:
// its length and its distance from the track's start. False when the bar
// does not move along the axis or its scroll was not measured yet.
bool scrollBarGeometry(const ScrollBarConstraint& bar, Vec2D thumb, Vec2D track, int axis, float& length,
                       float& position);
// The length of a bar that sizes itself along an axis: the track's share of
// the content in view. False when the bar keeps its thumb's own length
// there (it does not size itself, does not move along the axis, or its
// scroll has no content measured yet).
bool scrollBarAutoLength(const ScrollBarConstraint& bar, Vec2D track, int axis, float& length);

// Transform components whose worlds an IK constraint rewrites: its chain,
// top first. Empty for other constraints.
void ikChain(const Constraint& constraint, uint32_t constrainedId, const ConstraintHost& host,
             std::vector<uint32_t>& chain);

} // namespace rive
