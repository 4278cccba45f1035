/*
 * Shows one artboard per entry of a bound list, or a number of generated ones when a number is
 * bound through a list converter. On each step syncItems works out the wanted items and rebuilds
 * only when they or the context differ, and advanceItems then plays them. Under a virtualizing
 * scroll the instances are created and dropped by realize. Copies are further instances of an item
 * on other repeats, renewed between beginCopies and endCopies, and drawing takes items and copies
 * sorted by draw index.
 */
#include "rive/artboard_component_list.hpp"

#include "data_bind/artboard_bindings.hpp"
#include "data_bind/bind_source.hpp"
#include "data_bind/data_converter.hpp"
#include "data_bind/view_model_value_io.hpp"
#include "rive/animation/artboard_stepping.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/file.hpp"
#include "rive/generated/artboard_list_map_rule_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_group_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_group_item_base.hpp"
#include "rive/generated/data_bind/converters/data_converter_number_to_list_base.hpp"
#include "rive/generated/data_bind/data_bind_context_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_number_base.hpp"
#include "rive/generated/viewmodel/viewmodel_instance_symbol_list_index_base.hpp"
#include "rive/viewmodel/data_context.hpp"
#include "rive/viewmodel/viewmodel.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"
#include "rive/viewmodel/viewmodel_instance_list.hpp"
#include "rive/viewmodel/viewmodel_property.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// Lists inside list items inside lists...: deeper than this, items stay
// empty (a view model may list itself).
constexpr int kMaxListDepth = 8;
// Items one list builds at most (a number bound through a list converter
// can ask for any count).
constexpr size_t kMaxItems = 4096;
// Objects one list's item instances may clone.
constexpr size_t kMaxItemObjects = size_t{1} << 20;

// The symbol a view-model number carries when it orders drawing.
constexpr uint32_t kDrawIndexSymbol = 16;

// Counts the list levels being built or advanced on this thread. An item's own lists sync while
// the outer list holds a guard, so the count rises by one per level and syncItems wants no items
// once it reaches the limit.
thread_local int t_listDepth = 0;

// Lowers the count on every way out of a scope, early returns included; a missed decrement would
// leave later lists on this thread empty.
struct DepthGuard {
    DepthGuard() { ++t_listDepth; }
    ~DepthGuard() { --t_listDepth; }
};

float drawIndexOf(const ViewModelInstance* instance) {
    if (instance == nullptr) {
        return 0.0f;
    }
    for (const ViewModelInstanceValue* value : instance->propertyValues()) {
        const ViewModelProperty* property = value->viewModelProperty();
        if (property != nullptr && property->symbolTypeValue() == kDrawIndexSymbol && value->is<ViewModelInstanceNumber>()) {
            const float index = value->as<ViewModelInstanceNumber>()->propertyValue();
            // A NaN key would break the ordering the sorts depend on, so numbers that are not
            // finite sort as 0.
            return std::isfinite(index) ? index : 0.0f;
        }
    }
    return 0.0f;
}

// The number-to-list converter a bind's converter is or ends with, or null.
const Core* numberToList(const Core* converter, const File& file) {
    // The bound of 16 ends the walk when converter groups refer to each other in a circle. Only
    // the last part of a group is followed, since it determines what the group puts out.
    for (int depth = 0; converter != nullptr && depth < 16; ++depth) {
        if (converter->is<DataConverterNumberToList>()) {
            return converter;
        }
        if (!converter->is<DataConverterGroup>()) {
            return nullptr;
        }
        auto parts = file.dataBindTable().converterParts.find(converter);
        if (parts == file.dataBindTable().converterParts.end() || parts->second.empty()) {
            return nullptr;
        }
        const Core* last = parts->second.back();
        converter = last->is<DataConverterGroupItem>()
                        ? file.dataConverter(last->as<DataConverterGroupItem>()->converterId())
                        : nullptr;
    }
    return nullptr;
}
} // namespace

ArtboardComponentList::ArtboardComponentList() = default;
ArtboardComponentList::~ArtboardComponentList() = default;

// Null means either an index past the end or an item that has no instance right now.
ArtboardInstance* ArtboardComponentList::itemArtboard(size_t index) const {
    return index < m_items.size() ? m_items[index].artboard.get() : nullptr;
}

StateMachineInstance* ArtboardComponentList::itemMachine(size_t index) const {
    return index < m_items.size() ? m_items[index].machine.get() : nullptr;
}

std::vector<size_t> ArtboardComponentList::drawOrder() const {
    std::vector<size_t> order(m_items.size());
    std::vector<float> keys(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        order[i] = i;
        keys[i] = drawIndexOf(m_items[i].viewModel.get());
    }
    // Lower keys draw first and ties keep list order: keys 2, 0, 0 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    return order;
}

const File* ArtboardComponentList::file() const {
    const Artboard* host = artboard();
    if (host == nullptr) {
        return nullptr;
    }
    if (host->file() != nullptr) {
        return host->file();
    }
    // An instance without a file of its own uses the file of the artboard it was made from.
    const Artboard* source = host->isInstance() ? static_cast<const ArtboardInstance*>(host)->source() : nullptr;
    return source != nullptr ? source->file() : nullptr;
}

const Artboard* ArtboardComponentList::artboardFor(const ViewModelInstance& instance) const {
    const File* owner = file();
    if (owner == nullptr || instance.viewModel() == nullptr) {
        return nullptr;
    }
    uint32_t viewModelIndex = static_cast<uint32_t>(-1);
    // View models are referred to by their index in the file, so the pointer is turned into an
    // index first. The loop relies on viewModel returning null past the last one.
    for (size_t i = 0; owner->viewModel(i) != nullptr; ++i) {
        if (owner->viewModel(i) == instance.viewModel()) {
            viewModelIndex = static_cast<uint32_t>(i);
            break;
        }
    }
    // A rule for the view model names its artboard; a rule without one (and
    // no rule at all) leaves the view model's own artboard.
    for (const Component* child : children()) {
        if (!child->is<ArtboardListMapRule>()) {
            continue;
        }
        const auto* rule = child->as<ArtboardListMapRule>();
        if (rule->viewModelId() == viewModelIndex && owner->artboard(rule->artboardId()) != nullptr) {
            return owner->artboard(rule->artboardId());
        }
    }
    // Reached when no rule settled the matter; the first artboard in file order made for this view
    // model is taken.
    for (size_t i = 0; i < owner->artboardCount(); ++i) {
        if (owner->artboard(i)->viewModelId() == viewModelIndex) {
            return owner->artboard(i);
        }
    }
    return nullptr;
}

// Returns true only when the items were rebuilt. An unresolved source or reached depth limit
// leaves the wanted list empty, which removes existing items.
bool ArtboardComponentList::syncItems(const std::shared_ptr<DataContext>& context) {
    const File* owner = file();
    const Artboard* host = artboard();
    std::vector<Wanted> wanted;
    // Identifies what the list was built from: the source value, then each record or the generated
    // count. Comparing it with the last one spares a rebuild on steps where nothing moved.
    std::vector<const void*> signature;
    if (context != nullptr && owner != nullptr && host != nullptr && t_listDepth < kMaxListDepth) {
        // The bind table refers to the artboard as defined in the file, so an instance looks
        // itself up through its source. The id can be used as it is because instancing keeps ids.
        const Artboard* definition =
            host->isInstance() ? static_cast<const ArtboardInstance*>(host)->source() : host;
        const uint32_t id = host->idOf(this);
        for (const DataBindEntry& entry : owner->dataBindTable().binds) {
            if (entry.artboard != definition || entry.targetId != id || entry.bind->propertyKey() != listSourcePropertyKey ||
                !entry.bind->is<DataBindContext>()) {
                continue;
            }
            const DataContextValue source = resolveBindSource(*context, *entry.bind, owner);
            if (!source) {
                break;
            }
            signature.push_back(source.value);
            if (source.value->is<ViewModelInstanceList>()) {
                for (const ViewModelInstanceListItem* item : source.value->as<ViewModelInstanceList>()->items()) {
                    if (wanted.size() >= kMaxItems) {
                        break;
                    }
                    const ViewModel* model = owner->viewModel(item->viewModelId());
                    // The record's named instance may be missing; the null is kept here and
                    // rebuild makes a blank one instead.
                    wanted.push_back({item, model, model != nullptr ? model->instance(item->viewModelInstanceId()) : nullptr});
                    signature.push_back(item);
                }
                break;
            }
            // A number made into a list: that many blank items of the
            // converter's view model.
            const Core* converter = owner->dataConverter(entry.bind->converterId());
            const Core* maker = numberToList(converter, *owner);
            if (maker == nullptr) {
                break;
            }
            ConverterScope scope;
            scope.file = owner;
            scope.context = context.get();
            const DataValue list = convertForward(converter, readViewModelValue(*source.value, owner), scope);
            const float count = list.kind == DataValue::Kind::list ? list.number : 0.0f;
            // A count of 2.7 gives 2 items and 5000 gives 4096. NaN, infinity, zero and negative
            // counts give none.
            const size_t n = std::isfinite(count) && count > 0.0f
                                 ? std::min(kMaxItems, static_cast<size_t>(count))
                                 : 0;
            const ViewModel* model = owner->viewModel(maker->as<DataConverterNumberToList>()->viewModelId());
            for (size_t i = 0; i < n && model != nullptr; ++i) {
                wanted.push_back({nullptr, model, nullptr});
            }
            // The count is stored as a pointer value purely for comparison and is never followed.
            // Going from 3 items to 5 changes the entry from 4 to 6, and adding one keeps a count
            // of 0 from becoming a null pointer.
            signature.push_back(reinterpret_cast<const void*>(n + 1));
            break;
        }
    }
    if (context == m_context && signature == m_signature) {
        return false;
    }
    m_signature = std::move(signature);
    // Under the same context the items that are still wanted keep their
    // instances (and so their machines' state); a new context starts over.
    if (context != m_context) {
        m_items.clear();
    }
    // Set before the rebuild, because new item artboards are bound with m_context.
    m_context = context;
    rebuild(wanted);
    return true;
}

void ArtboardComponentList::rebuild(const std::vector<Wanted>& wanted) {
    std::vector<Item> old = std::move(m_items);
    // Marks old items already handed out, so a record that appears twice in the list gets two
    // separate items rather than the same one twice.
    std::vector<bool> taken(old.size(), false);
    // The same list record is the same item wherever it moved; a generated
    // item is the one at the same place.
    auto reusable = [&](const Wanted& want, size_t at) -> Item* {
        if (want.source != nullptr) {
            for (size_t k = 0; k < old.size(); ++k) {
                if (!taken[k] && old[k].source == want.source) {
                    taken[k] = true;
                    return &old[k];
                }
            }
            return nullptr;
        }
        // Generated items have no record to recognize them by, so place and view model must both
        // match. Shrinking from 5 to 3 keeps the first three and drops the rest.
        if (at < old.size() && !taken[at] && old[at].source == nullptr && old[at].viewModel != nullptr &&
            old[at].viewModel->viewModel() == want.model) {
            taken[at] = true;
            return &old[at];
        }
        return nullptr;
    };
    const File* owner = file();
    m_items.clear();
    m_transforms.clear();
    // Copies follow their items' places, which may all have moved.
    m_copies.clear();
    m_copyObjects = 0;
    m_leads.clear();
    ++m_version;
    DepthGuard depth;
    // Kept items are charged as well as new ones. An item that does not fit keeps its place and
    // view model but loses its artboard, while a smaller one after it may still fit.
    size_t objectsLeft = kMaxItemObjects;
    for (size_t i = 0; i < wanted.size(); ++i) {
        Item item;
        if (Item* kept = reusable(wanted[i], i)) {
            // Moves the view model, chosen artboard, instance and machine together, so a kept item
            // carries on where it was.
            item = std::move(*kept);
        } else if (owner != nullptr) {
            item.source = wanted[i].source;
            // A named instance is copied, so the item does not write into the shared original. A
            // record without one gets a blank instance, and a generated item gets what
            // createViewModelInstance makes.
            item.viewModel = wanted[i].made != nullptr ? wanted[i].made->copy()
                             : wanted[i].source != nullptr ? owner->createBlankViewModelInstance(wanted[i].model)
                                                           : owner->createViewModelInstance(wanted[i].model);
        }
        if (item.viewModel != nullptr) {
            // Each item knows its place in the list.
            for (ViewModelInstanceValue* value : item.viewModel->propertyValues()) {
                if (value->is<ViewModelInstanceSymbolListIndex>()) {
                    // Kept items are written too: a record that moved from place 3 to place 0 now
                    // reads 0.
                    value->as<ViewModelInstanceSymbolListIndex>()->propertyValue(static_cast<uint32_t>(i));
                }
            }
            if (item.chosen == nullptr) {
                item.chosen = artboardFor(*item.viewModel);
            }
        }
        if (item.chosen != nullptr && item.chosen->objects().size() <= objectsLeft) {
            objectsLeft -= item.chosen->objects().size();
        } else {
            item.chosen = nullptr;
            // The machine goes before the artboard here and in realize, since it was made from
            // that artboard and plays on it.
            item.machine.reset();
            item.artboard.reset();
        }
        // An item that is never in view never plays (so never writes back
        // into its view model).
        if (item.artboard == nullptr && virtualizingScroll() == nullptr) {
            makeArtboard(item);
        }
        // Items, transforms and leads grow together, so one index means the same item in all
        // three; shownBackToFront reads m_transforms by item index.
        m_items.push_back(std::move(item));
        m_transforms.push_back(Mat2D());
        m_leads.push_back(Vec2D(NAN, NAN));
    }
}

// On failure the artboard is null, and a machine left from before is dropped so that none remains
// without its artboard.
void ArtboardComponentList::makeArtboard(Item& item) {
    if (!instantiate(item, item.artboard, item.machine)) {
        item.machine.reset();
    }
}

// Writes into the references it is given, so it serves an item's own instance and its copies
// alike. False means the artboard is null and the machine was not touched.
bool ArtboardComponentList::instantiate(const Item& item, std::unique_ptr<ArtboardInstance>& artboard,
                                        std::unique_ptr<StateMachineInstance>& machine) {
    artboard = item.chosen != nullptr ? item.chosen->instance() : nullptr;
    if (artboard == nullptr) {
        return false;
    }
    // Bounds are then measured around the artboard's origin instead of from its top left corner.
    artboard->frameOrigin(false);
    // The x, y an artboard is saved with is where it sat in the editor: an
    // item starts at the list's origin, and only a bound x, y moves it.
    artboard->x(0.0f);
    artboard->y(0.0f);
    // A copy binds the same view model as its item, so both show the same data while each has its
    // own machine.
    artboard->bindDataContext(std::make_shared<DataContext>(item.viewModel, m_context));
    // Binding takes effect at once: a property bound towards the view model
    // gives it its own value before the machine first reads the view model.
    artboard->applyDataBinds();
    // Null when the artboard has no machine; advanceItems tests for that and still advances the
    // artboard.
    machine = artboard->defaultStateMachine();
    return true;
}

// Starts a round: the current copies become stale, showCopy takes back those still wanted, and
// endCopies destroys the others. Their objects stay counted in m_copyObjects until then.
void ArtboardComponentList::beginCopies() {
    m_staleCopies = std::move(m_copies);
    m_copies.clear();
}

// False means a limit was hit and no copy was made. True also covers an item that has nothing to
// show, so the caller can go on to the next one.
bool ArtboardComponentList::showCopy(size_t item, int32_t stepX, int32_t stepY, uint32_t repeat,
                                     const Mat2D& transform) {
    if (item >= m_items.size() || m_items[item].chosen == nullptr) {
        return true;
    }
    for (Copy& stale : m_staleCopies) {
        // A copy is the same one when its item and both steps match; taking it back preserves its
        // machine's state, while repeat and transform are renewed.
        if (stale.artboard != nullptr && stale.item == item && stale.stepX == stepX && stale.stepY == stepY) {
            stale.repeat = repeat;
            stale.transform = transform;
            m_copies.push_back(std::move(stale));
            // An empty artboard marks the entry as taken, so it is neither matched again nor
            // subtracted in endCopies.
            stale.artboard.reset();
            return true;
        }
    }
    const size_t objects = m_items[item].chosen->objects().size();
    // Stale copies not yet taken back still count here, so the limit covers instances that really
    // exist at this moment.
    if (m_copies.size() >= kMaxCopies || m_copyObjects + objects > kMaxItemObjects) {
        return false;
    }
    Copy copy;
    copy.item = item;
    copy.stepX = stepX;
    copy.stepY = stepY;
    copy.repeat = repeat;
    copy.transform = transform;
    DepthGuard depth;
    if (!instantiate(m_items[item], copy.artboard, copy.machine)) {
        return true;
    }
    // Charged after the instance was made, so a failed one costs nothing.
    m_copyObjects += objects;
    m_copies.push_back(std::move(copy));
    return true;
}

// Called with the number of repeats an item's own place moved by. Without copies there is nothing
// to do: the item's instance simply goes along.
void ArtboardComponentList::wentRound(size_t item, int32_t turnsX, int32_t turnsY) {
    if (item >= m_items.size() || (turnsX == 0 && turnsY == 0)) {
        return;
    }
    Copy* onto = nullptr;
    bool copied = false;
    for (Copy& copy : m_copies) {
        if (copy.item != item) {
            continue;
        }
        copied = true;
        if (copy.stepX == turnsX && copy.stepY == turnsY) {
            onto = &copy;
        }
        // Steps are counted from the item's own place. When that place moves on by 1, a copy at
        // step 2 is at step 1 without having moved itself.
        copy.stepX -= turnsX;
        copy.stepY -= turnsY;
    }
    if (!copied) {
        return;
    }
    Item& own = m_items[item];
    if (onto != nullptr) {
        // The instances trade places: the item's old one is now a copy on
        // the repeat it left (dropped with the others out of view).
        std::swap(own.artboard, onto->artboard);
        std::swap(own.machine, onto->machine);
        // An item out of view had no instance to give in the trade, so the entry is now empty. Its
        // objects are taken off the count and it is erased; onto is invalid from then on, hence
        // the return right after.
        if (onto->artboard == nullptr) {
            m_copyObjects -= std::min(m_copyObjects, own.chosen != nullptr ? own.chosen->objects().size() : 0);
            m_copies.erase(m_copies.begin() + (onto - m_copies.data()));
        }
        return;
    }
    if (own.artboard == nullptr || own.chosen == nullptr) {
        return;
    }
    // No copy stood where the item went, so its instance stays behind as a copy: after one turn in
    // x it is at step -1. The item gets a fresh instance, whose machine starts from the beginning.
    Copy left;
    left.item = item;
    left.stepX = -turnsX;
    left.stepY = -turnsY;
    left.artboard = std::move(own.artboard);
    left.machine = std::move(own.machine);
    m_copyObjects += own.chosen->objects().size();
    m_copies.push_back(std::move(left));
    DepthGuard depth;
    makeArtboard(own);
}

void ArtboardComponentList::endCopies() {
    for (const Copy& stale : m_staleCopies) {
        if (stale.artboard != nullptr && stale.item < m_items.size() && m_items[stale.item].chosen != nullptr) {
            // Takes off what the copy was charged, the object count of the item's chosen artboard.
            // The min keeps the unsigned count from wrapping below zero.
            m_copyObjects -= std::min(m_copyObjects, m_items[stale.item].chosen->objects().size());
        }
    }
    m_staleCopies.clear();
}

// The result borrows pointers to instances and transforms, so it is valid only until items or
// copies next change.
std::vector<ArtboardComponentList::Shown> ArtboardComponentList::shownBackToFront() const {
    std::vector<Shown> shown;
    std::vector<float> keys;
    shown.reserve(m_items.size() + m_copies.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Items without an instance are skipped here, though their copies may still be listed.
        if (m_items[i].artboard != nullptr) {
            shown.push_back({i, m_items[i].artboard.get(), m_items[i].machine.get(), &m_transforms[i]});
            keys.push_back(drawIndexOf(m_items[i].viewModel.get()));
        }
    }
    // Copies are kept repeat by repeat, in list order.
    for (const Copy& copy : m_copies) {
        shown.push_back({copy.item, copy.artboard.get(), copy.machine.get(), &copy.transform});
        keys.push_back(drawIndexOf(m_items[copy.item].viewModel.get()));
    }
    std::vector<size_t> order(shown.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Indices are sorted rather than the entries, because the keys are in a separate vector. On
    // equal keys the items come before the copies and so draw beneath them.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<Shown> sorted;
    sorted.reserve(shown.size());
    for (size_t i : order) {
        sorted.push_back(shown[i]);
    }
    return sorted;
}

const ScrollConstraint* ArtboardComponentList::virtualizingScroll() const {
    const Component* layoutParent = parent();
    if (layoutParent == nullptr || !layoutParent->is<ContainerComponent>()) {
        return nullptr;
    }
    // The scroll is looked for among the children of the list's parent, beside the list itself;
    // the first one that virtualizes is used.
    for (const Component* child : layoutParent->as<ContainerComponent>()->children()) {
        if (child->is<ScrollConstraint>() && child->as<ScrollConstraint>()->virtualize()) {
            return child->as<ScrollConstraint>();
        }
    }
    return nullptr;
}

// Can be called repeatedly with the same answer without effect. Leaving the view destroys the
// instance but keeps the view model, so the data survives while the machine starts anew on return.
void ArtboardComponentList::realize(size_t index, bool inView) {
    if (index >= m_items.size()) {
        return;
    }
    Item& item = m_items[index];
    if (!inView && item.artboard != nullptr) {
        item.machine.reset();
        item.artboard.reset();
    } else if (inView && item.artboard == nullptr && item.chosen != nullptr) {
        DepthGuard depth;
        makeArtboard(item);
    }
}

Vec2D ArtboardComponentList::itemSize(size_t index) const {
    if (index >= m_items.size()) {
        return Vec2D();
    }
    // An item without an instance answers with the artboard it would use, so its size is known
    // before it has ever been in view.
    const Artboard* artboard = m_items[index].artboard != nullptr ? m_items[index].artboard.get() : m_items[index].chosen;
    return artboard != nullptr ? Vec2D(artboard->width(), artboard->height()) : Vec2D();
}

Vec2D ArtboardComponentList::itemOrigin(size_t index) const {
    if (index >= m_items.size()) {
        return Vec2D();
    }
    // Same fallback as in itemSize, so size and origin come from the same artboard.
    const Artboard* artboard = m_items[index].artboard != nullptr ? m_items[index].artboard.get() : m_items[index].chosen;
    return artboard != nullptr ? Vec2D(artboard->originX(), artboard->originY()) : Vec2D();
}

bool ArtboardComponentList::advanceItems(float seconds, uint32_t flags, bool collapsed, float hostOpacity) {
    // A collapsed list stands still: its items neither play nor update, and no further step is
    // asked for.
    if (collapsed) {
        return false;
    }
    DepthGuard depth;
    const bool newFrame = (flags & AdvanceFlag::NewFrame) != 0;
    bool keepGoing = false;
    auto step = [&](ArtboardInstance* artboard, StateMachineInstance* machine) {
        if (artboard == nullptr) {
            return;
        }
        // Handed down before anything advances, so the update pass within this same step already
        // uses it.
        artboard->hostOpacity(hostOpacity);
        if (machine != nullptr) {
            // On a further pass in the same frame with no time elapsed, the machine only moves if
            // it can change state, and then by zero seconds. This lets new data take effect
            // without playing time twice.
            if (newFrame || seconds != 0.0f) {
                keepGoing = machine->advance(seconds, true) || keepGoing;
            } else if (machine->tryChangeState()) {
                machine->advance(0.0f, false);
                keepGoing = true;
            }
        }
        // An item is hosted, so the root flag is removed before its artboard advances. The call
        // precedes the || so that each artboard gets its step and its update pass.
        keepGoing = artboard->advanceInternal(seconds, flags & ~AdvanceFlag::IsRoot) || keepGoing;
    };
    for (Item& item : m_items) {
        step(item.artboard.get(), item.machine.get());
    }
    // Copies receive the same time and flags as the items but play through their own machines, so
    // a copy may be in a different state from its item.
    for (Copy& copy : m_copies) {
        step(copy.artboard.get(), copy.machine.get());
    }
    return keepGoing;
}

} // namespace rive
