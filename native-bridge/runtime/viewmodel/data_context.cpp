#include "rive/viewmodel/data_context.hpp"

#include "rive/artboard.hpp"

namespace rive {

void Artboard::bindViewModelInstance(rcp<ViewModelInstance> instance) {
    m_dataContext = instance != nullptr ? std::make_shared<DataContext>(std::move(instance)) : nullptr;
}

void Artboard::clearDataContext() { m_dataContext.reset(); }

} // namespace rive
