#pragma once

#include "rive/data_bind/data_value.hpp"

namespace rive {

class Core;
class File;
class ViewModelInstanceValue;

// The value a view-model value holds (enum values carry their text).
DataValue readViewModelValue(const ViewModelInstanceValue& value, const File* file);
// Stores a value into a view-model value of any kind, converting numbers,
// booleans and text as needed; false when nothing changed.
bool writeViewModelValue(ViewModelInstanceValue& value, const DataValue& data, const File* file);

// A property of any object read and written through the generic property
// access by key, by the key's field type. The write marks the object's dirt
// through its setter; false when the object has no such property or the value
// was already there.
DataValue readProperty(const Core& object, uint16_t key);
bool writeProperty(Core& object, uint16_t key, const DataValue& data);

} // namespace rive
