/*
 * Steps, updates, queries and instances an artboard. A step first advances data binds, nested
 * artboards, lists, layout and scrolls, then an update pass applies binds and joysticks and lets
 * the scene settle. Most queries bring the lazily created scene up to date before reading it.
 * Instancing clones the objects under their old ids, links parents and children, and then recurses
 * into nested artboards under limits shared by the whole tree.
 */
#include "rive/artboard.hpp"

#include "artboard/artboard_scene.hpp"
#include "data_bind/artboard_bindings.hpp"
#include "rive/animation/artboard_stepping.hpp"

#include "rive/animation/linear_animation.hpp"
#include "rive/animation/state_machine.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/generated/constraints/constraint_base.hpp"
#include "rive/generated/joystick_base.hpp"
#include "rive/generated/shapes/vertex_base.hpp"
#include "rive/generated/world_transform_component_base.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/artboard_component_list.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"

#include <algorithm>

namespace rive {

namespace {
// Limits on the tree of nested instances one instance builds; nested
// artboards past them stay empty instead of exhausting memory.
constexpr size_t kMaxNestingDepth = 32;
constexpr size_t kMaxNestedInstances = 4096;
// Objects all nested instances of one tree may clone: a few instances of a
// large artboard cost as much as thousands of small ones.
constexpr size_t kMaxNestedObjects = size_t{1} << 20;

// One Nesting is passed by reference through the whole recursion. The chain grows and shrinks with
// the depth, while the two budgets only go down, so sibling branches draw on the same allowance.
struct Nesting {
    std::vector<const Artboard*> chain; // artboards being instanced, outermost first
    size_t instancesLeft = kMaxNestedInstances;
    size_t objectsLeft = kMaxNestedObjects;
};

bool isValidBlendMode(uint32_t mode) { return mode == 3 || (mode >= 14 && mode <= 28); }

std::unique_ptr<ArtboardInstance> makeInstance(const Artboard& source, Nesting& nesting);

// Render opacity from the components' current values, for an artboard that has
// not run an update pass yet.
float opacityBeforeUpdate(const Component& component) {
    float opacity = 1.0f;
    for (const Component* at = &component; at != nullptr; at = at->parent()) {
        if (at->is<WorldTransformComponent>()) {
            opacity *= at->as<WorldTransformComponent>()->opacity();
        }
        // The walk stops at the first artboard it meets, after adding the opacity its host handed
        // down. A component at 0.5 in a group at 0.5, under an otherwise opaque artboard with host
        // opacity 0.8, yields 0.2.
        if (at->is<Artboard>()) {
            opacity *= at->as<Artboard>()->hostOpacity();
            break;
        }
    }
    return opacity;
}
} // namespace

Artboard::Artboard() {
    // Artboards clip unless the file says otherwise (other layouts do not).
    m_Clip = true;
}

Artboard::~Artboard() = default;

// Creates the scene on first use. Const methods such as hasUpdateWork and collapsed test m_scene
// directly, so asking them does not build one.
ArtboardScene* Artboard::scene() {
    if (m_scene == nullptr) {
        m_scene = std::make_unique<ArtboardScene>(*this);
    }
    return m_scene.get();
}

bool Artboard::updatePass(bool) {
    // Binds run before joysticks and both before the scene, so values they write are seen by this
    // same pass.
    const bool bound = applyDataBinds();
    applyJoysticks();
    // The scene update stands left of the || so that it runs even when a bind already reported a
    // change.
    return scene()->update(true) || bound;
}

bool Artboard::advance(float elapsedSeconds, uint32_t flags) { return advanceInternal(elapsedSeconds, flags); }

bool Artboard::advanceInternal(float elapsedSeconds, uint32_t flags) {
    const bool changed = advanceTime(elapsedSeconds, flags);
    // Time moves first, then the pass settles the result. The pass is on the left of the || and so
    // is not skipped when advanceTime returned true.
    return updatePass((flags & AdvanceFlag::IsRoot) != 0) || changed;
}

// Without a scene the answer is yes, since nothing has been updated yet. Otherwise the artboard's
// dirt flag gives a cheap no before the objects are scanned one by one.
bool Artboard::hasUpdateWork() const {
    if (m_scene == nullptr || m_scene->hasPendingWork()) {
        return true;
    }
    if (!m_componentDirt) {
        return false;
    }
    for (const Core* object : objects()) {
        if (object == nullptr || !object->is<Component>()) {
            continue;
        }
        const uint32_t dirt = object->as<Component>()->dirt();
        // A solid color whose dirt is exactly Paint does not count as update work; with a further
        // dirt bit set it does.
        if (dirt != ComponentDirt::None && !(object->is<SolidColor>() && dirt == ComponentDirt::Paint)) {
            return true;
        }
    }
    return false;
}

bool Artboard::advanceTime(float elapsedSeconds, uint32_t flags) {
    bool changed = false;
    advanceDataBinds(elapsedSeconds);
    if ((flags & AdvanceFlag::AdvanceNested) != 0) {
        // The opacity a host hands down with this step. A top-level artboard
        // holds back its opacity as of its last update pass: what the caller
        // keyed before this step arrives with the next one, unless the hosted
        // instance has update work of its own (NestedArtboard::advanceNested).
        // A hosted instance hands down its current values: its players posed
        // it just before this step, and its children see that pose at once (a
        // lid that its host's timeline fades out is gone in the same frame).
        auto heldOpacity = [&](const Component& host) {
            const uint32_t id = m_scene != nullptr ? m_scene->idOf(&host) : static_cast<uint32_t>(-1);
            const bool updated = m_scene != nullptr && m_scene->hasWorld(id);
            return updated && m_frameOrigin ? m_scene->renderOpacity(id) : opacityBeforeUpdate(host);
        };
        for (NestedArtboard* nested : m_nestedArtboards) {
            const float current = opacityBeforeUpdate(*nested);
            const float held = heldOpacity(*nested);
            // The call comes before the || so that each nested artboard is advanced, even after an
            // earlier one reported a change.
            changed = nested->advanceNested(elapsedSeconds, flags, collapsed(nested), current, held) || changed;
        }
        for (ArtboardComponentList* list : m_componentLists) {
            const float opacity = heldOpacity(*list);
            // Items are matched to the data before they advance, so an item added by this sync
            // already plays in the same step.
            changed = list->syncItems(m_dataContext) || changed;
            changed = list->advanceItems(elapsedSeconds, flags, collapsed(list), opacity) || changed;
        }
    }
    scene()->advanceLayout(elapsedSeconds);
    return scene()->advanceScrolls(elapsedSeconds) || changed;
}

void Artboard::draw(Renderer* renderer) {
    if (renderer == nullptr) {
        return;
    }
    ArtboardScene* s = scene();
    s->update();
    s->draw(*renderer);
}

// A frame origin puts the top left corner at 0, 0. Otherwise the box is laid around the origin:
// 200 by 100 with both origins at 0.5 spans -100, -50 to 100, 50.
AABB Artboard::bounds() const {
    const float w = width();
    const float h = height();
    if (m_frameOrigin) {
        return AABB(0.0f, 0.0f, w, h);
    }
    return AABB(-w * originX(), -h * originY(), w * (1.0f - originX()), h * (1.0f - originY()));
}

bool Artboard::worldTransform(const Core* component, Mat2D& out) {
    // The scene's id table, not a search: reports read every bone each frame.
    ArtboardScene* s = scene();
    const uint32_t id = s->idOf(component);
    // Returning false leaves the output untouched. The update that follows makes the matrix
    // reflect changes made since the last pass.
    if (!s->hasWorld(id)) {
        return false;
    }
    s->update();
    out = s->world(id);
    return true;
}

bool Artboard::vertexTranslation(const Core* vertex, Vec2D& out) {
    // The id lookup rejects vertices that belong to another artboard, including the source's
    // vertex when this is an instance.
    if (vertex == nullptr || !vertex->is<Vertex>() || idOf(vertex) == static_cast<uint32_t>(-1)) {
        return false;
    }
    ArtboardScene* s = scene();
    s->update();
    out = s->vertexPosition(*vertex->as<Vertex>());
    return true;
}

float Artboard::renderOpacity(const Core* component) {
    ArtboardScene* s = scene();
    const uint32_t id = s->idOf(component);
    // Objects without a world transform have no opacity of their own in the scene and count as
    // fully opaque.
    if (!s->hasWorld(id)) {
        return 1.0f;
    }
    s->update();
    return s->renderOpacity(id);
}

void Artboard::hostOpacity(float value) {
    // Hosts hand down their opacity on every step, so dirt is added only on a real change;
    // otherwise a resting artboard would have update work each time.
    if (value != m_hostOpacity) {
        m_hostOpacity = value;
        addDirt(ComponentDirt::Opacity);
    }
}

// Before a scene exists nothing counts as collapsed. The id is checked against the object count
// before it is used to ask the scene.
bool Artboard::collapsed(const Core* component) const {
    if (m_scene == nullptr) {
        return false;
    }
    const uint32_t id = m_scene->idOf(component);
    return id < m_objects.size() && m_scene->collapsed(id);
}

std::vector<const Core*> Artboard::drawOrder() {
    ArtboardScene* s = scene();
    s->update();
    std::vector<const Core*> order;
    order.reserve(s->drawCount());
    for (size_t i = 0; i < s->drawCount(); ++i) {
        order.push_back(s->drawableAt(i));
    }
    return order;
}

// A linear search, so per-frame reads go through the scene's id table instead. Null is refused
// explicitly because m_objects may hold null slots, and the search would otherwise return the id
// of the first one.
uint32_t Artboard::idOf(const Core* object) const {
    auto found = std::find(m_objects.begin(), m_objects.end(), object);
    return found == m_objects.end() || object == nullptr
               ? static_cast<uint32_t>(-1)
               : static_cast<uint32_t>(found - m_objects.begin());
}

LinearAnimation* Artboard::animation(const std::string& name) const {
    // With duplicate names the first one added wins; an unknown name gives null.
    for (LinearAnimation* candidate : m_animations) {
        if (candidate->name() == name) {
            return candidate;
        }
    }
    return nullptr;
}

StateMachine* Artboard::stateMachine(const std::string& name) const {
    for (StateMachine* candidate : m_stateMachines) {
        if (candidate->name() == name) {
            return candidate;
        }
    }
    return nullptr;
}

// An id out of range falls back to the first machine: with two machines, an id of 5 gives 0.
// Without machines the result is -1, which callers must not use as an index.
int Artboard::defaultStateMachineIndex() const {
    if (defaultStateMachineId() < m_stateMachines.size()) {
        return static_cast<int>(defaultStateMachineId());
    }
    return m_stateMachines.empty() ? -1 : 0;
}

bool Artboard::link() {
    m_nestedArtboards.clear();
    m_componentLists.clear();
    m_joysticks.clear();
    // Slot 0 is the artboard itself and has no parent to resolve, so linking starts at 1. Null
    // slots are skipped, yet an object that names one as its parent makes the link fail.
    for (size_t i = 1; i < m_objects.size(); ++i) {
        Core* object = m_objects[i];
        if (object == nullptr || !object->is<Component>()) {
            continue;
        }
        auto* component = object->as<Component>();
        component->artboard(this);
        Core* parent = resolve(component->parentId());
        if (parent == nullptr || !parent->is<ContainerComponent>() || parent == object) {
            return false;
        }
        auto* container = parent->as<ContainerComponent>();
        component->parent(container);
        container->addChild(component);
        if (object->is<Drawable>() && !isValidBlendMode(object->as<Drawable>()->blendModeValue())) {
            return false;
        }
        // A constraint acts on the transform of its parent, so a parent without one rejects the
        // artboard.
        if (object->is<Constraint>() && !parent->is<TransformComponent>()) {
            return false;
        }
        if (object->is<NestedArtboard>()) {
            m_nestedArtboards.push_back(object->as<NestedArtboard>());
        }
        if (object->is<ArtboardComponentList>()) {
            m_componentLists.push_back(object->as<ArtboardComponentList>());
        }
        if (object->is<Joystick>()) {
            m_joysticks.push_back(object->as<Joystick>());
        }
    }
    return true;
}

std::unique_ptr<ArtboardInstance> Artboard::instance() const {
    // Each top-level call starts with an empty chain and full budgets.
    Nesting nesting;
    return makeInstance(*this, nesting);
}

std::unique_ptr<ArtboardInstance> Artboard::instanceWithin(const std::vector<const Artboard*>& hosts) const {
    // The hosts count towards the depth limit, and an artboard already among them is refused, so a
    // cycle that runs through the hosts ends here.
    if (hosts.size() >= kMaxNestingDepth || std::find(hosts.begin(), hosts.end(), this) != hosts.end()) {
        return nullptr;
    }
    Nesting nesting;
    nesting.chain = hosts;
    return makeInstance(*this, nesting);
}

namespace {
std::unique_ptr<ArtboardInstance> makeInstance(const Artboard& source, Nesting& nesting) {
    auto copy = std::make_unique<ArtboardInstance>();
    copy->copyPropertiesFrom(source);
    copy->source(&source);
    const std::vector<Core*>& objects = source.objects();
    std::vector<Core*>& copies = copy->mutableObjects();
    copies.reserve(objects.size());
    // Slot 0 points back at the copy and is not adopted, since the copy cannot own itself. The
    // clones that follow are adopted, and the vector keeps only their plain pointers.
    copies.push_back(copy.get());
    for (size_t i = 1; i < objects.size(); ++i) {
        if (objects[i] == nullptr) {
            // The gap is kept so that ids match the source: link() resolves parents by id, and the
            // nesting loop below reads objects[id] beside copies[id].
            copies.push_back(nullptr);
            continue;
        }
        std::unique_ptr<Core> clone = objects[i]->clone();
        copies.push_back(clone.get());
        copy->adoptObject(std::move(clone));
    }
    for (size_t i = 0; i < source.animationCount(); ++i) {
        // Animations and state machines are handed over as the source's pointers, not cloned, so
        // the source has to outlive its instances.
        copy->addAnimation(source.animation(i));
    }
    for (size_t i = 0; i < source.stateMachineCount(); ++i) {
        copy->addStateMachine(source.stateMachine(i));
    }
    // Linking fails before the chain is extended, so this early return has nothing to undo.
    if (!copy->link()) {
        return nullptr;
    }
    // Each instance owns its own tree of nested instances; an artboard that
    // (indirectly) nests itself is left empty instead of recursing forever.
    std::vector<const Artboard*>& chain = nesting.chain;
    chain.push_back(&source);
    for (size_t id = 1; id < copies.size(); ++id) {
        if (copies[id] == nullptr || !copies[id]->is<NestedArtboard>()) {
            continue;
        }
        auto* nested = copies[id]->as<NestedArtboard>();
        Artboard* target = objects[id]->as<NestedArtboard>()->sourceArtboard();
        nested->sourceArtboard(target);
        nested->hostChain(chain);
        // The target's whole object count has to fit what is left: an artboard of 1000 objects
        // nested three times uses 3000. A refused host keeps its source artboard and host chain
        // but gets no instance.
        if (target == nullptr || chain.size() >= kMaxNestingDepth || nesting.instancesLeft == 0 ||
            target->objects().size() > nesting.objectsLeft ||
            std::find(chain.begin(), chain.end(), target) != chain.end()) {
            continue;
        }
        --nesting.instancesLeft;
        // Both budgets are charged before the recursion, so the target's own nested artboards
        // already see the reduced amounts.
        nesting.objectsLeft -= target->objects().size();
        nested->nest(makeInstance(*target, nesting));
        // A host that keeps its own view-model instance binds it from the start.
        if (nested->artboardInstance() != nullptr) {
            if (auto context = nested->hostedDataContext(nullptr, source.file())) {
                nested->artboardInstance()->bindDataContext(std::move(context));
            }
        }
    }
    // Restores the chain for the caller, whose next nested artboard may use this same source
    // without being taken for a cycle.
    chain.pop_back();
    return copy;
}
} // namespace

} // namespace rive
