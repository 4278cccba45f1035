/*
 * Rewrites world matrices in place as a component's constraint asks, with applyConstraint picking
 * the solver by type. The usual path is to resolve the target, bring its matrix into the wanted
 * space and blend the current world towards it by the constraint's strength; a collapsed target
 * leaves the world as it was. Results go straight into the host's matrices, so a second constraint
 * on a component starts from what the first one left. The IK solver also rewrites the parent bones
 * that ikChain collects.
 */
#include "constraints/constraint_solver.hpp"

#include "constraints/transform_components.hpp"
#include "rive/artboard.hpp"
#include "rive/generated/bones/bone_base.hpp"
#include "paint/contour_measure.hpp"
#include "rive/generated/constraints/distance_constraint_base.hpp"
#include "rive/generated/constraints/follow_path_constraint_base.hpp"
#include "rive/generated/constraints/ik_constraint_base.hpp"
#include "rive/generated/constraints/list_follow_path_constraint_base.hpp"
#include "rive/generated/constraints/rotation_constraint_base.hpp"
#include "rive/generated/constraints/scale_constraint_base.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/generated/constraints/scrolling/scroll_bar_constraint_base.hpp"
#include "rive/generated/constraints/transform_constraint_base.hpp"
#include "rive/generated/constraints/translation_constraint_base.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kNone = static_cast<uint32_t>(-1);

// Gives kNone when there is no artboard, the id resolves to nothing or the object is not a
// component; transformId answers the same for a component without a transform. Callers test for it
// before they use the id.
uint32_t targetOf(const TargetedConstraint& constraint, const ConstraintHost& host) {
    Artboard* artboard = constraint.artboard();
    Core* target = artboard != nullptr ? artboard->resolve(constraint.targetId()) : nullptr;
    if (target == nullptr || !target->is<Component>()) {
        return kNone;
    }
    return host.transformId(target->as<Component>());
}

// The target's world, or its world relative to its parent for a local source.
Mat2D sourceMatrix(const TransformSpaceConstraint& c, uint32_t target, ConstraintHost& host) {
    Mat2D m = host.world(target);
    if (c.sourceSpaceValue() == 1) {
        // Derived from the world rather than from localMatrix, so whatever constraints already did
        // to the target is included.
        m = host.parentWorld(target).invertOrIdentity() * m;
    }
    return m;
}

void setTranslation(Mat2D& m, Vec2D p) {
    m[4] = p.x;
    m[5] = p.y;
}

// The two overloads let clampInSpace carry either a point or a set of components from one space to
// the other.
Vec2D mapped(const Mat2D& m, Vec2D p) { return m * p; }

TransformComponents mapped(const Mat2D& m, const TransformComponents& t) {
    return TransformComponents::decompose(m * t.compose());
}

// Applies `clamp` to `b`, in the parent's space when the limits are local.
template <typename Value, typename Clamp>
void clampInSpace(Value& b, const TransformComponentConstraint& c, const Mat2D& parent, Clamp clamp) {
    const bool localClamp = c.minMaxSpaceValue() == 1;
    if (localClamp) {
        b = mapped(parent.invertOrIdentity(), b);
    }
    clamp(b);
    if (localClamp) {
        b = mapped(parent, b);
    }
}

// The upper limit goes first, so the lower one wins when they cross: with max 5 and min 10, a
// value of 7 becomes 5 and then 10.
void clampX(float& v, const TransformComponentConstraint& c) {
    if (c.max()) v = std::min(v, c.maxValue());
    if (c.min()) v = std::max(v, c.minValue());
}

void clampY(float& v, const TransformComponentConstraintY& c) {
    if (c.maxY()) v = std::min(v, c.maxValueY());
    if (c.minY()) v = std::max(v, c.minValueY());
}

void translationConstraint(const TranslationConstraint& c, uint32_t id, ConstraintHost& host) {
    Mat2D& world = host.world(id);
    const Vec2D a = world.translation();
    // Without a target b stays the component's own position, and the constraint works as a clamp
    // alone.
    Vec2D b = a;
    const uint32_t target = targetOf(c, host);
    const Mat2D parent = host.parentWorld(id);
    const bool destLocal = c.destSpaceValue() == 1;
    if (target != kNone) {
        if (host.collapsed(target)) {
            return;
        }
        b = sourceMatrix(c, target, host).translation();
        const Mat2D own = host.localMatrix(id);
        // The offset adds the component's own local position: target x 40, factor 0.5 and own x 10
        // give 30. An axis that is not copied keeps its place, which is 0 inside the parent or a.x
        // in the world.
        if (c.doesCopy()) {
            b.x = b.x * c.copyFactor() + (c.offset() ? own[4] : 0.0f);
        } else {
            b.x = destLocal ? 0.0f : a.x;
        }
        if (c.doesCopyY()) {
            b.y = b.y * c.copyFactorY() + (c.offset() ? own[5] : 0.0f);
        } else {
            b.y = destLocal ? 0.0f : a.y;
        }
        if (destLocal) {
            // A local destination has b in the parent's coordinates up to here; the clamp and the
            // blend with a both expect world ones.
            b = parent * b;
        }
    }
    clampInSpace(b, c, parent, [&](Vec2D& v) {
        clampX(v.x, c);
        clampY(v.y, c);
    });
    const float s = c.strength();
    // Only the translation is replaced, so the rotation and scale already in the world matrix
    // survive.
    setTranslation(world, a * (1.0f - s) + b * s);
}

void rotationConstraint(const RotationConstraint& c, uint32_t id, ConstraintHost& host) {
    Mat2D& world = host.world(id);
    // The world is taken apart so that only its rotation changes; position, scale and skew are put
    // back as they were.
    TransformComponents a = TransformComponents::decompose(world);
    TransformComponents b = a;
    const uint32_t target = targetOf(c, host);
    const Mat2D parent = host.parentWorld(id);
    const bool destLocal = c.destSpaceValue() == 1;
    if (target != kNone) {
        if (host.collapsed(target)) {
            return;
        }
        b = TransformComponents::decompose(sourceMatrix(c, target, host));
        if (c.doesCopy()) {
            // The offset is the rotation property of the component itself, not the rotation found
            // in its world matrix.
            b.rotation = b.rotation * c.copyFactor() +
                         (c.offset() ? static_cast<TransformComponent*>(host.component(id))->rotation() : 0.0f);
        } else {
            b.rotation = destLocal ? 0.0f : a.rotation;
        }
        if (destLocal) {
            b = mapped(parent, b);
        }
    }
    // Without limits the clamp is skipped, because local limits send b through compose and
    // decompose twice, which can alter it even when nothing is clamped.
    if (c.max() || c.min()) {
        clampInSpace(b, c, parent, [&](TransformComponents& v) { clampX(v.rotation, c); });
    }
    a.rotation = blendAngle(a.rotation, b.rotation, c.strength());
    world = a.compose();
}

void scaleConstraint(const ScaleConstraint& c, uint32_t id, ConstraintHost& host) {
    Mat2D& world = host.world(id);
    TransformComponents a = TransformComponents::decompose(world);
    TransformComponents b = a;
    const uint32_t target = targetOf(c, host);
    const Mat2D parent = host.parentWorld(id);
    const bool destLocal = c.destSpaceValue() == 1;
    if (target != kNone) {
        if (host.collapsed(target)) {
            return;
        }
        b = TransformComponents::decompose(sourceMatrix(c, target, host));
        const auto* own = static_cast<TransformComponent*>(host.component(id));
        if (c.doesCopy()) {
            // The offset multiplies here instead of adding: a target scale of 2, factor 0.5 and
            // own scale 3 give 3.
            b.scaleX *= c.copyFactor() * (c.offset() ? own->scaleX() : 1.0f);
        } else {
            // A scale of 1 is neutral inside the parent, so an axis that is not copied takes on
            // the parent's scale once b is mapped to the world.
            b.scaleX = destLocal ? 1.0f : a.scaleX;
        }
        if (c.doesCopyY()) {
            b.scaleY *= c.copyFactorY() * (c.offset() ? own->scaleY() : 1.0f);
        } else {
            b.scaleY = destLocal ? 1.0f : a.scaleY;
        }
        if (destLocal) {
            b = mapped(parent, b);
        }
    }
    if (c.max() || c.min() || c.maxY() || c.minY()) {
        clampInSpace(b, c, parent, [&](TransformComponents& v) {
            clampX(v.scaleX, c);
            clampY(v.scaleY, c);
        });
    }
    const float s = c.strength();
    a.scaleX = a.scaleX * (1.0f - s) + b.scaleX * s;
    a.scaleY = a.scaleY * (1.0f - s) + b.scaleY * s;
    world = a.compose();
}

// Has neither limits nor a choice per axis: all six components move towards the target's by the
// strength, so x goes from 0 to 25 for a target at 100 and strength 0.25. Without a target there
// is nothing to do.
void transformConstraint(const TransformConstraint& c, uint32_t id, ConstraintHost& host) {
    const uint32_t target = targetOf(c, host);
    if (target == kNone || host.collapsed(target)) {
        return;
    }
    Mat2D m = sourceMatrix(c, target, host);
    if (c.destSpaceValue() == 1) {
        m = host.parentWorld(id) * m;
    }
    Mat2D& world = host.world(id);
    TransformComponents a = TransformComponents::decompose(world);
    TransformComponents b = TransformComponents::decompose(m);
    const float s = c.strength();
    const float inv = 1.0f - s;
    a.rotation = blendAngle(a.rotation, b.rotation, s);
    a.x = a.x * inv + b.x * s;
    a.y = a.y * inv + b.y * s;
    a.scaleX = a.scaleX * inv + b.scaleX * s;
    a.scaleY = a.scaleY * inv + b.scaleY * s;
    a.skew = a.skew * inv + b.skew * s;
    world = a.compose();
}

void distanceConstraint(const DistanceConstraint& c, uint32_t id, ConstraintHost& host) {
    const uint32_t target = targetOf(c, host);
    if (target == kNone || host.collapsed(target)) {
        return;
    }
    Mat2D& world = host.world(id);
    const Vec2D p = world.translation();
    const Vec2D g = host.world(target).translation();
    const float d = Vec2D::distance(p, g);
    // Mode 0 pulls in a component that is too far away, mode 1 pushes out one that is too near,
    // and other values do both. Below 0.001 the two points give no usable direction, and dividing
    // by d would blow up.
    if ((c.modeValue() == 0 && d < c.distance()) || (c.modeValue() == 1 && d > c.distance()) || d < 0.001f) {
        return;
    }
    // Keeps the direction from the target and changes the length: at d 100 and distance 50 the
    // point goes halfway to the target. The strength then decides how much of that move is made.
    const Vec2D moved = g + (p - g) * (c.distance() / d);
    setTranslation(world, Vec2D::lerp(p, moved, c.strength()));
}

void followPathConstraint(const FollowPathConstraint& c, uint32_t id, ConstraintHost& host) {
    const uint32_t target = targetOf(c, host);
    if (target == kNone || host.collapsed(target)) {
        return;
    }
    // Stays the target's own world when there is no outline or the measure yields no point, so the
    // component then follows the target itself.
    Mat2D m = host.world(target);
    RawPath outline;
    if (host.worldOutline(target, outline)) {
        ContourMeasure measure(outline);
        // The distance is a fraction of the outline's whole length and wraps around. fmod keeps
        // the sign, so -0.25 needs the added 1 to become 0.75, while 2.0 leaves 0 and is moved to
        // the end below.
        float d = std::fmod(c.distance(), 1.0f);
        if (d < 0.0f) {
            d += 1.0f;
        }
        if (d == 0.0f && c.distance() != 0.0f) {
            d = 1.0f; // a whole number of turns ends at the very end
        }
        Vec2D position, tangent;
        if (measure.pointAt(d * measure.totalLength(), position, tangent)) {
            if (c.offset()) {
                const Mat2D own = host.localMatrix(id);
                // The local position is added along the world axes; it does not turn with the
                // path.
                position = position + Vec2D(own[4], own[5]);
            }
            if (c.orient()) {
                // The strength is used up here, between the target's rotation and the tangent,
                // which is why b.rotation is taken whole further down. The scale lost with
                // fromRotation doesn't matter, since only position and rotation are read from b.
                float angle = blendAngle(TransformComponents::decompose(m).rotation,
                                         std::atan2(tangent.y, tangent.x), c.strength());
                m = Mat2D::fromRotation(angle);
            }
            setTranslation(m, position);
        }
    }
    if (c.sourceSpaceValue() == 1) {
        m = host.parentWorld(target).invertOrIdentity() * m;
    }
    if (c.destSpaceValue() == 1) {
        m = host.parentWorld(id) * m;
    }
    Mat2D& world = host.world(id);
    TransformComponents a = TransformComponents::decompose(world);
    TransformComponents b = TransformComponents::decompose(m);
    const float s = c.strength();
    a.x = a.x * (1.0f - s) + b.x * s;
    a.y = a.y * (1.0f - s) + b.y * s;
    // Without orient the component keeps its own rotation, reduced to less than one turn either
    // way.
    a.rotation = c.orient() ? b.rotation : std::fmod(a.rotation, 2.0f * kPi);
    world = a.compose();
}

// One chain bone while solving: its parent-inverse and its components.
struct ChainBone {
    uint32_t id;
    // Goes stale as soon as a bone further up moves, so the solver renews it between steps.
    Mat2D parentInverse;
    TransformComponents components;
    // The angle from the bone's own properties; the strength blends from it to ikAngle at the end.
    float fkAngle = 0.0f;
    float ikAngle = 0.0f;
};

// Builds on the parent's present world, so bones must be set from the top down. The other
// components of the bone stay as they were taken at the start.
void setRotation(ChainBone& bone, float angle, ConstraintHost& host) {
    bone.components.rotation = angle;
    host.world(bone.id) = host.parentWorld(bone.id) * bone.components.compose();
}

float boneLength(const ConstraintHost& host, uint32_t id) {
    Component* component = host.component(id);
    return component->is<Bone>() ? component->as<Bone>()->length() : 0.0f;
}

// A goal out of reach, or rounding, takes the quotient outside -1 to 1, where acos gives NaN.
// Clamping it stretches or folds the bones instead, and a side of length zero gives angle 0.
float safeAcos(float numerator, float denominator) {
    if (denominator == 0.0f) {
        return 0.0f;
    }
    return std::acos(std::min(1.0f, std::max(-1.0f, numerator / denominator)));
}

// Solves a triangle by the law of cosines in the first bone's parent space: la runs from the
// second joint to the chain's tip, lb between the joints and lc from the first joint to the goal.
// With all three equal to 1, alpha and gamma are 60 degrees, so the first bone turns to theta + 60
// and the second by -120, which puts the tip on the goal.
void solveTwo(std::vector<ChainBone>& chain, size_t first, const IKConstraint& c, Vec2D goal, ConstraintHost& host) {
    ChainBone& b1 = chain[first];
    ChainBone& c1 = chain[first + 1];
    ChainBone& b2 = chain.back();
    const Mat2D& p = b1.parentInverse;
    const Vec2D a = p * host.world(b1.id).translation();
    const Vec2D cPoint = p * host.world(c1.id).translation();
    const Vec2D tip = host.world(b2.id) * Vec2D(boneLength(host, b2.id), 0.0f);
    const Vec2D b = p * tip;
    const Vec2D t = p * goal;
    const float la = Vec2D::distance(b, cPoint);
    const float lb = Vec2D::distance(cPoint, a);
    const float lc = Vec2D::distance(t, a);
    const float alpha = safeAcos(-la * la + lb * lb + lc * lc, 2.0f * lb * lc);
    const float gamma = safeAcos(la * la + lb * lb - lc * lc, 2.0f * la * lb);
    const float theta = std::atan2(t.y - a.y, t.x - a.x);
    float r1 = c.invertDirection() ? theta - alpha : theta + alpha;
    // gamma is the inner angle at the joint, so a straight chain has gamma equal to pi and needs a
    // turn of 0. Inverting the direction mirrors both angles and bends the joint to the other
    // side.
    float r2 = c.invertDirection() ? kPi - gamma : gamma - kPi;
    if (first + 2 < chain.size()) {
        const ChainBone& s = chain[first + 2];
        // When more bones follow, the tip need not lie on c1's x axis. s.parentInverse undoes c1's
        // world from before this step, so dir shows how far the tip is off that axis, and r2 is
        // turned back by as much.
        Vec2D dir = s.parentInverse.mapVector(tip - host.world(c1.id).translation());
        r2 += -std::atan2(dir.y, dir.x);
    }
    // The parent comes first because c1 is rebuilt from its world. The last bone is then rebuilt
    // with its own rotation unchanged, as the next pair reads the tip from it.
    setRotation(b1, r1, host);
    setRotation(c1, r2, host);
    if (&c1 != &b2) {
        host.world(b2.id) = host.parentWorld(b2.id) * b2.components.compose();
    }
    b1.ikAngle = r1;
    c1.ikAngle = r2;
}

void ikConstraint(const IKConstraint& c, uint32_t id, ConstraintHost& host) {
    const uint32_t target = targetOf(c, host);
    if (target == kNone || host.collapsed(target)) {
        return;
    }
    std::vector<uint32_t> ids;
    ikChain(c, id, host, ids);
    if (ids.empty()) {
        return;
    }
    std::vector<ChainBone> chain;
    for (uint32_t boneId : ids) {
        ChainBone bone;
        bone.id = boneId;
        bone.parentInverse = host.parentWorld(boneId).invertOrIdentity();
        // Taken from the present world, so a position or scale set by earlier constraints is kept;
        // the rotation is replaced in the next loop.
        bone.components = TransformComponents::decompose(bone.parentInverse * host.world(boneId));
        chain.push_back(bone);
    }
    // Puts the bones back to the angles of their own properties before solving. It needs a second
    // loop, top first, because each parent inverse must come from a parent that has already been
    // reset.
    for (ChainBone& bone : chain) {
        bone.fkAngle = TransformComponents::decompose(host.localMatrix(bone.id)).rotation;
        bone.parentInverse = host.parentWorld(bone.id).invertOrIdentity();
        setRotation(bone, bone.fkAngle, host);
        bone.ikAngle = bone.fkAngle;
    }
    const Vec2D goal = host.world(target).translation();
    if (chain.size() == 1) {
        ChainBone& bone = chain[0];
        // A single bone just points at the goal: a bone lies along its x axis, so the direction in
        // its parent's space is the angle.
        Vec2D v = bone.parentInverse.mapVector(goal - host.world(bone.id).translation());
        bone.ikAngle = std::atan2(v.y, v.x);
        setRotation(bone, bone.ikAngle, host);
    } else {
        // Walks down the chain in overlapping pairs, 0-1 and then 1-2 for three bones, and aims
        // the tip of the whole chain each time. The inverses are renewed after a pair because it
        // moved the space in which the next one is solved.
        for (size_t i = 0; i + 1 < chain.size(); ++i) {
            solveTwo(chain, i, c, goal, host);
            for (size_t j = i + 1; j + 1 < chain.size(); ++j) {
                chain[j].parentInverse = host.parentWorld(chain[j].id).invertOrIdentity();
            }
        }
    }
    // The worlds hold the full solution by now, which is already right for strength 1; otherwise
    // they are rebuilt from the top with blended angles.
    if (c.strength() != 1.0f) {
        for (ChainBone& bone : chain) {
            setRotation(bone, blendAngle(bone.fkAngle, bone.ikAngle, c.strength()), host);
        }
    }
}
} // namespace

void ikChain(const Constraint& constraint, uint32_t constrainedId, const ConstraintHost& host,
             std::vector<uint32_t>& chain) {
    chain.clear();
    if (!constraint.is<IKConstraint>()) {
        return;
    }
    Component* tip = host.component(constrainedId);
    if (tip == nullptr || !tip->is<Bone>()) {
        return;
    }
    chain.push_back(constrainedId);
    Component* bone = tip;
    // Counts the bones above the constrained one, so 1 gives a chain of two. The climb ends early
    // at a parent that is not a bone or has no transform id.
    for (uint32_t i = 0; i < constraint.as<IKConstraint>()->parentBoneCount(); ++i) {
        Component* parent = bone->parent();
        if (parent == nullptr || !parent->is<Bone>()) {
            break;
        }
        uint32_t parentId = host.transformId(parent);
        if (parentId == kNone) {
            break;
        }
        // Inserting at the front keeps the topmost bone first, the order in which setRotation
        // needs them.
        chain.insert(chain.begin(), parentId);
        bone = parent;
    }
}

// The first type that matches decides, and a constraint of no listed type changes nothing.
void applyConstraint(const Constraint& constraint, uint32_t id, ConstraintHost& host) {
    if (constraint.is<TranslationConstraint>()) {
        translationConstraint(*constraint.as<TranslationConstraint>(), id, host);
    } else if (constraint.is<ScaleConstraint>()) {
        scaleConstraint(*constraint.as<ScaleConstraint>(), id, host);
    } else if (constraint.is<RotationConstraint>()) {
        rotationConstraint(*constraint.as<RotationConstraint>(), id, host);
    } else if (constraint.is<TransformConstraint>()) {
        transformConstraint(*constraint.as<TransformConstraint>(), id, host);
    } else if (constraint.is<DistanceConstraint>()) {
        distanceConstraint(*constraint.as<DistanceConstraint>(), id, host);
    } else if (constraint.is<ListFollowPathConstraint>()) {
        return; // places a component list's items (artboard_scene_lists.cpp), not its owner
    } else if (constraint.is<FollowPathConstraint>()) {
        followPathConstraint(*constraint.as<FollowPathConstraint>(), id, host);
    } else if (constraint.is<IKConstraint>()) {
        ikConstraint(*constraint.as<IKConstraint>(), id, host);
    } else if (constraint.is<ScrollConstraint>()) {
        scrollConstraint(constraint, id, host);
    } else if (constraint.is<ScrollBarConstraint>()) {
        scrollBarConstraint(constraint, id, host);
    }
}

} // namespace rive
