#pragma once

#include <cstdint>
#include <string>

namespace rive {

class Core;

// Field ids a property key is stored with in a .riv file.
enum class CoreFieldId : int {
    unknown = -1,
    uint = 0,    // varuint (also ids and small integers)
    string = 1,  // varuint length + bytes (also byte blocks)
    double_ = 2, // 32-bit float
    color = 3,   // 32-bit ARGB
    boolean = 4, // one byte
};

class CoreRegistry {
public:
    // Field id of a property key (0 uint, 1 string/bytes, 2 double, 3 colour,
    // 4 bool), or -1 for a key this runtime does not know.
    static int propertyFieldId(int propertyKey);

    // A new object of a concrete runtime type, or null for an unknown or
    // abstract type key. The caller owns it.
    static Core* makeCoreInstance(int typeKey);

    // Whether object's type (or an ancestor) owns propertyKey.
    static bool isPropertyOf(const Core& object, int propertyKey);

    // Typed property access by key (the animation and data-binding path).
    // Setters return false when the object has no such property.
    static bool setUint(Core& object, int propertyKey, uint32_t value);
    static bool setDouble(Core& object, int propertyKey, float value);
    static bool setColor(Core& object, int propertyKey, uint32_t value);
    static bool setBool(Core& object, int propertyKey, bool value);
    static bool setString(Core& object, int propertyKey, const std::string& value);
    static uint32_t getUint(const Core& object, int propertyKey);
    static float getDouble(const Core& object, int propertyKey);
    static uint32_t getColor(const Core& object, int propertyKey);
    static bool getBool(const Core& object, int propertyKey);
    static std::string getString(const Core& object, int propertyKey);
};

} // namespace rive
