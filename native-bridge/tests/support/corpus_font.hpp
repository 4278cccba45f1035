#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvara::test {

// The bytes of the index-th font embedded in a corpus file (relative to the
// corpus folder); empty when the file or the font is not there.
std::vector<uint8_t> corpusFontBytes(const std::string& relative = "unit/double_line.riv", size_t index = 0);

} // namespace kelvara::test
