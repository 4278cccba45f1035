/*
 * Holds the parsing state that lets a flat sequence of records become a nested object graph.
 * Importing steps share raw pointers to the latest opened contexts, so the order in which records
 * arrive decides what a later record can attach to.
 */
#pragma once

#include "rive/file.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rive {

// Forward declarations suffice while this header only uses these types through pointers and
// references; an inline body that touches their members would need the full definitions.
class Artboard;
class BinaryReader;
class DataBind;
class DataEnum;
class FileAsset;
class FileAssetContents;
class KeyedObject;
class KeyedProperty;
class LayerState;
class LinearAnimation;
class StateMachine;
class StateMachineLayer;
class StateMachineListener;
class StateTransition;
class ViewModel;
class ViewModelInstance;

// Reads a .riv byte stream into a File: header, records, the attachment of
// records to their open contexts, and the finalisation of each context.
class FileImporter {
public:
    // Keeps the reference and both pointers without copying what they refer to, so those objects
    // must outlive their use by the importer.
    FileImporter(File& file, Factory* factory, FileAssetLoader* loader)
        : m_file(file), m_factory(factory), m_loader(loader) {}

    ImportResult run(BinaryReader& reader);

private:
    // Three results, because a bool could not tell a dropped record from a failed import.
    enum class Outcome { kept, discarded, failed };

    bool readHeader(BinaryReader& reader, ImportResult& result);
    bool readRecord(BinaryReader& reader);
    bool skipProperty(BinaryReader& reader, uint32_t propertyKey);
    void unknownRecord();
    Outcome importRecord(Core* object);
    Outcome importComponentLike(Core* object);
    Outcome importStateMachinePart(Core* object);
    Outcome importViewModelPart(Core* object);
    Outcome importDataPart(Core* object);
    Outcome importAnimationPart(Core* object);
    void recordDataBind(const DataBind& bind, const Core* target, bool machineOwned);

    bool finalizeArtboard(Artboard* artboard);
    // Returns nothing, unlike the other finalising steps, so a caller gets no failure result from
    // it.
    void finalizeAsset();
    bool finalizeLayer();
    bool finish();

    File& m_file;
    Factory* m_factory;
    FileAssetLoader* m_loader;
    // Look keys up with find: operator[] would insert 0 for an absent key, making it look like a
    // stored 0.
    std::unordered_map<uint32_t, int> m_tocFieldIds;

    // Open contexts (most recent record of each opening type) and the record
    // count when they opened, which decides who takes an unknown record.
    uint64_t m_recordCount = 0;
    bool m_fileOpen = false;
    Artboard* m_artboard = nullptr;
    // For example, an artboard opened at 4 and a layer opened at 9 make the layer the more recent
    // context.
    uint64_t m_artboardOpened = 0;
    FileAsset* m_asset = nullptr;
    FileAssetContents* m_assetContents = nullptr;
    DataEnum* m_enum = nullptr;
    ViewModel* m_viewModel = nullptr;
    ViewModelInstance* m_viewModelInstance = nullptr;
    Core* m_instanceList = nullptr;
    LinearAnimation* m_animation = nullptr;
    KeyedObject* m_keyedObject = nullptr;
    KeyedProperty* m_keyedProperty = nullptr;
    uint64_t m_keyedPropertyOpened = 0;
    StateMachine* m_stateMachine = nullptr;
    uint64_t m_stateMachineOpened = 0;
    StateMachineLayer* m_layer = nullptr;
    uint64_t m_layerOpened = 0;
    LayerState* m_layerState = nullptr;
    StateTransition* m_transition = nullptr;
    // Unlike an opening count, this flag does not age as records arrive; it stays true until it is
    // cleared.
    bool m_transitionIsLatest = false;
    StateMachineListener* m_listener = nullptr;
    Core* m_viewModelCondition = nullptr;
    Core* m_converterGroup = nullptr;
    Core* m_formula = nullptr;
    Core* m_lastUnderstood = nullptr;
    Core* m_lastBindable = nullptr;
    uint32_t m_largestAssetId = 0;
    // A vector keeps insertion order and any duplicate ids.
    std::vector<uint32_t> m_assetIds;
};

} // namespace rive
