#pragma once

#include "rive/animation/artboard_stepping.hpp"
#include "rive/generated/artboard_base.hpp"
#include "rive/math/aabb.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/refcnt.hpp"

#include <memory>
#include <string>
#include <vector>

namespace rive {

class ArtboardBindings;
class ArtboardComponentList;
class ArtboardInstance;
class DataContext;
class ViewModelInstance;
class ArtboardScene;
class File;
class Joystick;
class Renderer;
class LinearAnimation;
class NestedArtboard;
class StateMachine;

// An artboard of a file. The source artboard (owned by its File) holds the
// definitions; instances made from it own copies of its objects and share its
// animations and state machines.
// Whether a property key is one of a node's computed values, which binds
// read and never write.
bool isComputedNodeKey(uint16_t key);

class Artboard : public ArtboardBase {
public:
    Artboard();
    Artboard(const Artboard&) = delete;
    Artboard& operator=(const Artboard&) = delete;
    ~Artboard() override;

    // Object list: slot 0 is the artboard; empty slots (null) stand for
    // records this runtime could not read, so indices match the file's ids.
    const std::vector<Core*>& objects() const { return m_objects; }
    // The object with this id, or null when out of range or empty.
    Core* resolve(uint32_t id) const { return id < m_objects.size() ? m_objects[id] : nullptr; }
    // Id of an object of this artboard, or -1 (as unsigned) when absent.
    uint32_t idOf(const Core* object) const;

    size_t animationCount() const { return m_animations.size(); }
    LinearAnimation* animation(size_t index) const {
        return index < m_animations.size() ? m_animations[index] : nullptr;
    }
    LinearAnimation* animation(const std::string& name) const;
    size_t stateMachineCount() const { return m_stateMachines.size(); }
    StateMachine* stateMachine(size_t index) const {
        return index < m_stateMachines.size() ? m_stateMachines[index] : nullptr;
    }
    StateMachine* stateMachine(const std::string& name) const;
    // Index of the state machine an instance should autoplay, or -1.
    int defaultStateMachineIndex() const;

    const std::vector<NestedArtboard*>& nestedArtboards() const { return m_nestedArtboards; }
    const std::vector<ArtboardComponentList*>& componentLists() const { return m_componentLists; }

    // Every object of type T, in object order.
    template <typename T> std::vector<T*> find() const {
        std::vector<T*> found;
        for (Core* object : m_objects) {
            if (object != nullptr && object->is<T>()) {
                found.push_back(static_cast<T*>(object));
            }
        }
        return found;
    }
    // First object of type T with this name, or null.
    template <typename T> T* find(const std::string& name) const {
        for (Core* object : m_objects) {
            if (object != nullptr && object->is<T>() && static_cast<T*>(object)->name() == name) {
                return static_cast<T*>(object);
            }
        }
        return nullptr;
    }

    // The render opacity of the nested artboard hosting this instance (1 at
    // top level); it scales the artboard's own opacity.
    float hostOpacity() const { return m_hostOpacity; }
    void hostOpacity(float value);

    // True for top-level instances: drawing starts at the frame's corner.
    // False for hosted ones (nested artboards, list items), which also hand
    // their current opacity down to what they host (artboard.cpp).
    bool frameOrigin() const { return m_frameOrigin; }
    void frameOrigin(bool value) { m_frameOrigin = value; }
    // The nested artboard hosting this instance, or null (top level, list
    // items): root-space values follow the hosts up to the top.
    const NestedArtboard* host() const { return m_host; }
    void host(const NestedArtboard* value) { m_host = value; }

    // The update pass: brings world transforms, paths, paints and clips up to
    // date with the components' values (and nested artboards with theirs).
    // True when anything had to be recomputed. flags are AdvanceFlag bits
    // (rive/animation/artboard_stepping.hpp); nested artboards advance only
    // with AdvanceNested. A plain advance is a new frame: nested machines
    // step even by zero seconds (their first step takes their entry states).
    bool advance(float elapsedSeconds,
                 uint32_t flags = AdvanceFlag::AdvanceNested | AdvanceFlag::Animate | AdvanceFlag::NewFrame);
    bool advanceInternal(float elapsedSeconds, uint32_t flags);
    // advanceInternal without its update pass: true while anything keeps going.
    bool advanceTime(float elapsedSeconds, uint32_t flags);
    // Whether the next update pass has more to do than take new solid
    // colours, which reach the paint without an update.
    bool hasUpdateWork() const;
    // Set when a component of this artboard gets dirt; the update pass takes
    // it, so that a pass with nothing noted skips its walk over the objects
    // (hit tests run a pass each, by the thousand in one pointer event).
    void noteComponentDirt() { m_componentDirt = true; }
    bool takeComponentDirt() {
        const bool noted = m_componentDirt;
        m_componentDirt = false;
        return noted;
    }
    // Only the update pass of this artboard (nested ones untouched).
    bool updatePass(bool isRoot);
    bool updateComponents() { return updatePass(true); }
    // Draws the artboard (background, drawables in order, clips) with the
    // renderer's current transform as the host's placement.
    void draw(Renderer* renderer);
    // (0, 0, width, height) with a frame origin, else the artboard rectangle
    // around its origin.
    AABB bounds() const;
    // World matrix of a transform component of this artboard after the last
    // update pass; false (out untouched) for anything else.
    bool worldTransform(const Core* component, Mat2D& out);
    // A node's computed place or size (Node.computedLocalX/Y, computedWorldX/Y,
    // computedRootX/Y, computedWidth/Height) after the last update pass;
    // false (out untouched) for other keys or objects
    // (artboard/artboard_computed_values.cpp).
    bool computedValue(const Core* component, uint16_t key, float& out);
    // From this artboard's world space to the top-level artboard's, through
    // the nested artboards hosting it (identity at top level).
    Mat2D rootPlacement() const;
    // Render opacity (own times inherited) after the last update pass; 1 for
    // anything that is not a transform component.
    float renderOpacity(const Core* component);
    // Position of a vertex (path or mesh vertex) of this artboard after the
    // last update pass: deformed into artboard space when its path or mesh is
    // skinned, else its own x, y. false (out untouched) for anything else.
    bool vertexTranslation(const Core* vertex, Vec2D& out);
    // Whether the world-space point lies inside the filled outline (non-zero
    // winding) of a shape or path of this artboard after the last update
    // pass; false for anything else.
    bool hitTest(const Core* component, float x, float y);
    // Whether the component's ancestors let a hit at (x, y) through: none
    // of them hidden, and inside every clipping layout (or artboard) box.
    bool ancestorsAdmit(const Core* component, float x, float y);
    // Whether a component is collapsed (hidden by a solo) after the last
    // update pass.
    bool collapsed(const Core* component) const;
    // The drawables in drawing order, back to front, after an update pass.
    std::vector<const Core*> drawOrder();

    bool isInstance() const { return m_isInstance; }
    File* file() const { return m_file; }

    // A new instance of this (source) artboard, or null when it cannot link.
    std::unique_ptr<ArtboardInstance> instance() const;
    // An instance made to be nested under hosts (their sources, outermost
    // first): null when this artboard is one of them or they nest too deep.
    std::unique_ptr<ArtboardInstance> instanceWithin(const std::vector<const Artboard*>& hosts) const;

    // Import-side building (used by the importer and instancing).
    void addObject(Core* object) { m_objects.push_back(object); }
    void addAnimation(LinearAnimation* animation) { m_animations.push_back(animation); }
    void addStateMachine(StateMachine* machine) { m_stateMachines.push_back(machine); }
    void file(File* value) { m_file = value; }
    std::vector<Core*>& mutableObjects() { return m_objects; }
    // Links parents and children and collects nested artboards; false when an
    // object is invalid (the import then fails).
    bool link();

    // Data context: the view-model instance bound to this artboard (see
    // viewmodel/data_context.cpp), or null.
    DataContext* dataContext() const { return m_dataContext.get(); }
    const std::shared_ptr<DataContext>& sharedDataContext() const { return m_dataContext; }
    void bindViewModelInstance(rcp<ViewModelInstance> instance);
    // Binds a context (with its parents) and hands it down to the nested
    // artboards; null unbinds. Data binds apply at the start of each update
    // pass (see data_bind/artboard_bindings.cpp).
    void bindDataContext(std::shared_ptr<DataContext> context);
    void clearDataContext();
    // Moves changed values between the context and the bound properties;
    // true when a property was written.
    bool applyDataBinds();
    // Time for binds whose converters animate.
    void advanceDataBinds(float seconds);
    // A keyframe's number value as this instance plays it: a keyframe bound
    // to a view-model value plays that value instead of the stored one.
    float boundKeyFrameValue(const Core& keyFrame, float stored) const;

protected:
    std::vector<Core*> m_objects;
    std::vector<LinearAnimation*> m_animations;
    std::vector<StateMachine*> m_stateMachines;
    std::vector<NestedArtboard*> m_nestedArtboards;
    std::vector<ArtboardComponentList*> m_componentLists;
    File* m_file = nullptr;
    bool m_frameOrigin = true;
    float m_hostOpacity = 1.0f;
    const NestedArtboard* m_host = nullptr;
    bool m_isInstance = false;

    std::shared_ptr<DataContext> m_dataContext;
    std::unique_ptr<ArtboardBindings> m_bindings;
private:
    ArtboardScene* scene();
    // Plays each joystick's animations at its position (animation/joystick.cpp).
    void applyJoysticks();
    std::unique_ptr<ArtboardScene> m_scene;
    std::vector<Joystick*> m_joysticks;
    // Dirt from before the artboard was linked counts too.
    bool m_componentDirt = true;
};

} // namespace rive
