#pragma once

#include <cstdint>

namespace rive {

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
};

} // namespace rive
