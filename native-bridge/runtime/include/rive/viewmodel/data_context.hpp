#pragma once

#include "rive/refcnt.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

namespace rive {

// What an artboard is bound to: one view-model instance, kept alive while
// bound.
class DataContext {
public:
    explicit DataContext(rcp<ViewModelInstance> instance) : m_instance(std::move(instance)) {}
    const rcp<ViewModelInstance>& viewModelInstance() const { return m_instance; }

private:
    rcp<ViewModelInstance> m_instance;
};

} // namespace rive
