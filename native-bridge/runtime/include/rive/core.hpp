#pragma once

#include <cassert>
#include <cstdint>
#include <memory>

namespace rive {

class BinaryReader;

// Base of every object a .riv file holds. Type tests come from the generated
// type keys (no RTTI): is<T>() is true for T and all of T's subtypes.
class Core {
public:
    virtual ~Core() = default;

    virtual uint16_t coreType() const = 0;
    virtual bool isTypeOf(uint16_t typeKey) const {
        (void)typeKey;
        return false;
    }

    template <typename T> bool is() const { return isTypeOf(T::typeKey); }
    template <typename T> T* as() {
        assert(is<T>());
        return static_cast<T*>(this);
    }
    template <typename T> const T* as() const {
        assert(is<T>());
        return static_cast<const T*>(this);
    }

    // Reads the value of one property this type (or an ancestor) owns;
    // false when the key is not one of them.
    virtual bool deserialize(uint16_t propertyKey, BinaryReader& reader) {
        (void)propertyKey;
        (void)reader;
        return false;
    }

    // Copies every stored property value of source (same type) into this.
    virtual void copyPropertiesFrom(const Core& source) { (void)source; }

    // A new object of the same type with the same stored property values.
    std::unique_ptr<Core> clone() const;
};

} // namespace rive
