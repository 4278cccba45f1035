#pragma once

#include "data_bind/data_converter.hpp"
#include "rive/data_bind/data_value.hpp"
#include "rive/viewmodel/data_context.hpp"

#include <memory>
#include <unordered_map>
#include <vector>

namespace rive {

class Artboard;
class Core;
class DataBind;
class File;

// Bits of DataBind.flags.
namespace DataBindFlags {
constexpr uint32_t ToSource = 1u << 0;
constexpr uint32_t TwoWay = 1u << 1;
constexpr uint32_t Once = 1u << 2;
constexpr uint32_t SourceToTargetFirst = 1u << 3;
constexpr uint32_t NameBased = 1u << 4;
} // namespace DataBindFlags

// One resolved bind: a view-model value on one side, a property of an
// object on the other, and what was last moved between them.
class BoundProperty {
public:
    BoundProperty(const DataBind& bind, Core& target, DataContextValue source, const File* file);

    // Moves a changed value across in the bind's direction(s); true when
    // the target was written.
    bool apply(const DataContext* context, float elapsedSeconds);
    bool writesTarget() const;
    bool writesSource() const;
    // Done: a bind-once that has run.
    bool spent() const { return m_spent; }

private:
    bool pushToTarget(const DataValue& source, ConverterScope& scope);
    void pushToSource(const DataValue& target, ConverterScope& scope);

    const DataBind* m_bind;
    Core* m_target;
    uint16_t m_key;
    DataContextValue m_source;
    const File* m_file;
    const Core* m_converter;
    bool m_animates = false;
    bool m_synced = false;
    bool m_spent = false;
    DataValue m_lastSource;
    DataValue m_lastTarget;
    std::unordered_map<const Core*, InterpolatorState> m_states;
};

// The binds of one artboard instance against its data context, applied at
// the start of each update pass.
class ArtboardBindings {
public:
    ArtboardBindings(Artboard& artboard, std::shared_ptr<DataContext> context);

    void advance(float seconds) { m_elapsed += seconds; }
    // True when any bound property was written.
    bool update();
    size_t boundCount() const { return m_bound.size(); }
    // The value a bound keyframe plays; `stored` when it is not bound.
    float keyFrameValue(const Core& keyFrame, float stored) const;

private:
    // A keyframe whose number comes from the view model: read each pass,
    // played by this instance's animations in place of the stored value.
    struct BoundKeyFrame {
        const Core* keyFrame = nullptr;
        DataContextValue source;
        const Core* converter = nullptr;
        std::unordered_map<const Core*, InterpolatorState> states;
    };
    bool readKeyFrame(BoundKeyFrame& bound, float elapsedSeconds);

    std::shared_ptr<DataContext> m_context;
    const File* m_file = nullptr;
    std::vector<BoundProperty> m_bound;
    std::vector<BoundKeyFrame> m_keyFrames;
    std::unordered_map<const Core*, float> m_keyFrameValues;
    float m_elapsed = 0.0f;
};

} // namespace rive
