/*
 * Chooses the data context for the nested artboard. An instance that the host context resolves
 * from the data bind path comes first, then one built from the node's own child record, and
 * otherwise the host context itself is used. The own instance is built once and shared by later
 * calls.
 */
#include "rive/nested_artboard.hpp"

#include "rive/file.hpp"
#include "rive/viewmodel/data_context.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_value.hpp"

namespace rive {

rcp<ViewModelInstance> NestedArtboard::ownViewModelInstance(const File* file) {
    if (m_ownViewModelBuilt) {
        return m_ownViewModel;
    }
    // Set before the search, so a missing record or model is remembered too and later calls return
    // null without looking again, whatever file they pass.
    m_ownViewModelBuilt = true;
    for (Component* child : children()) {
        if (!child->is<ViewModelInstance>()) {
            continue;
        }
        const auto* record = child->as<ViewModelInstance>();
        ViewModel* model = file != nullptr ? file->viewModel(static_cast<size_t>(record->viewModelId())) : nullptr;
        if (model == nullptr) {
            return nullptr;
        }
        // The values stay the host instance's objects (keyed and bound by
        // id there); the instance only lists them.
        rcp<ViewModelInstance> own(new ViewModelInstance());
        own->copyPropertiesFrom(*record);
        own->viewModel(model);
        for (Component* value : record->children()) {
            if (value->is<ViewModelInstanceValue>()) {
                own->addValue(value->as<ViewModelInstanceValue>());
            }
        }
        own->linkProperties();
        m_ownViewModel = std::move(own);
        // Only the first view model record among the children counts.
        break;
    }
    return m_ownViewModel;
}

std::shared_ptr<DataContext> NestedArtboard::hostedDataContext(const std::shared_ptr<DataContext>& host,
                                                               const File* file) {
    if (host != nullptr) {
        rcp<ViewModelInstance> named = host->resolveInstance(decodeIdList(dataBindPathIds()), file);
        if (named != nullptr) {
            return std::make_shared<DataContext>(std::move(named), host);
        }
    }
    rcp<ViewModelInstance> own = ownViewModelInstance(file);
    if (own != nullptr) {
        // host may be null here, and the own instance is then used without one.
        return std::make_shared<DataContext>(std::move(own), host);
    }
    return host;
}

} // namespace rive
