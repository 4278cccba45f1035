#pragma once

#include "rive/data_bind/bind_manifest.hpp"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rive {

class Artboard;
class Core;
class DataBind;
class StateMachine;

// Where one data-bind record of a file points: the record it binds (a
// definition object) and who owns it.
struct DataBindEntry {
    const DataBind* bind = nullptr;
    const Core* target = nullptr;
    // Component targets: the owning source artboard and the target's id in
    // its object list (-1 when the target did not survive validation).
    const Artboard* artboard = nullptr;
    uint32_t targetId = static_cast<uint32_t>(-1);
    // Bindable properties, view-model comparators and transitions.
    const StateMachine* machine = nullptr;
};

// The links between data-binding records that only their order in the file
// gives, collected while importing.
struct DataBindTable {
    std::vector<DataBindEntry> binds;
    // Converter groups to their items, formulas to their tokens (file order).
    std::unordered_map<const Core*, std::vector<const Core*>> converterParts;
    // View-model conditions to their comparators (left, then right).
    std::unordered_map<const Core*, std::vector<const Core*>> conditionComparators;
    // Property comparators and view-model change actions to the bindable
    // property written just before them.
    std::unordered_map<const Core*, const Core*> bindableOf;
    // Binds whose target is a converter or formula token (converter
    // parameters bound to the view model), by target.
    std::unordered_map<const Core*, std::vector<const DataBind*>> parameterBinds;
    // Binds whose target is a bindable property, by target.
    std::unordered_map<const Core*, std::vector<const DataBind*>> bindableBinds;
    // Keyframes whose value is bound: with nothing bound they play 0.
    std::unordered_set<const Core*> boundKeyFrames;
    // The last manifest asset's tables, for name-based binds.
    BindManifest manifest;
};

} // namespace rive
