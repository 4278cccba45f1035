#pragma once

#include "rive/generated/viewmodel/viewmodel_instance_list_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_list_item_base.hpp"

#include <vector>

namespace rive {

// A list value of a view-model instance. Its items are the list-item records
// that follow it in the file (owned by the file); copies share them, and the
// instance holding the list makes its own copies of their view-model
// instances (ViewModelInstance::listItems).
class ViewModelInstanceList : public ViewModelInstanceListBase {
public:
    const std::vector<const ViewModelInstanceListItem*>& items() const { return m_items; }
    void addItem(const ViewModelInstanceListItem* item) { m_items.push_back(item); }

    void copyPropertiesFrom(const Core& source) override {
        m_items = static_cast<const ViewModelInstanceList&>(source).m_items;
        ViewModelInstanceListBase::copyPropertiesFrom(source);
    }

private:
    std::vector<const ViewModelInstanceListItem*> m_items;
};

} // namespace rive
