/*
 * Searches a byte buffer, one offset at a time, for compact Component shells and collects what can
 * be read from each. A match needs the two header bytes and the name field at a fixed distance
 * after them. The bytes between hold the id and possibly a parent field, and the bytes after the
 * name may hold weight fields. Weight fields are read first, then id and parent, and the caller's
 * index looks the parent up. Shells without weight fields still enter the full list.
 */
#include "rive_preview/probes/weight/rev_weight_probe_shells.hpp"

#include <algorithm>

namespace quorlin::rive_preview::weight_probe {

namespace {

constexpr std::uint64_t kNameOffset = 14;
// The name field takes 11 bytes (04, 09 and nine letters), so the weight fields start at 14 + 11 =
// 25.
constexpr std::uint64_t kFieldsOffset = 25;

void readShellWeightFields(const Bytes& bytes, std::uint64_t start, RevComponentShellObjectEvidence& shell) {
    const std::uint64_t n = bytes.size();
    std::uint64_t p = start;
    while (p < n) {
        std::uint64_t key = 0;
        std::uint64_t q = 0;
        // The first other key ends the walk, and what was read before it is kept.
        if (!decodeUVarIntAt(bytes, p, key, q) || q >= n || (key != 102 && key != 103)) {
            return;
        }
        const std::uint64_t length = bytes[q];
        const std::uint64_t next = q + 1 + length;
        if (next > n) {
            return;
        }
        std::uint64_t value = 0;
        // An empty or undecodable value is skipped and the walk goes on; a repeated key overwrites
        // the earlier value.
        if (length != 0 && decodeUVarBytesExactly(bytes, q + 1, length, value)) {
            if (key == 102) {
                shell.hasValues = true;
                shell.values = value;
            } else {
                shell.hasIndices = true;
                shell.indices = value;
            }
        }
        p = next;
    }
}

std::uint64_t nonZeroLowBytes(std::uint64_t word) {
    std::uint64_t count = 0;
    for (int i = 0; i < 4; ++i) {
        // 0x00FF0080 has two non-zero bytes and counts as 2; bits above 31 are ignored.
        if (((word >> (8 * i)) & 0xFFu) != 0) {
            ++count;
        }
    }
    return count;
}

} // namespace

RevComponentShellScan scanRevComponentShellWeightObjects(const Bytes& bytes, RevObjectIndex& index) {
    RevComponentShellScan scan;
    const std::uint64_t n = bytes.size();
    const std::vector<std::uint8_t>& name = componentNameField();
    for (std::uint64_t s = 0; s + kFieldsOffset < n; ++s) {
        if (bytes[s] != 0x2D || bytes[s + 1] != 0x06 || !bytesEqualAt(bytes, s + kNameOffset, name)) {
            continue;
        }
        RevComponentShellObjectEvidence shell;
        shell.offset = s;
        readShellWeightFields(bytes, s + kFieldsOffset, shell);
        shell.hasWeightFields = shell.hasValues || shell.hasIndices;
        if (shell.hasWeightFields) {
            // With only an index field, values keeps its default 255, which gives 1 slot.
            shell.influenceSlots = nonZeroLowBytes(shell.values);
        }

        std::uint64_t idEnd = 0;
        const bool idRead = decodeUVarIntAt(bytes, s + 2, shell.id, idEnd);
        if (idRead && idEnd <= s + kNameOffset) {
            // Tries each position after the id that leaves four bytes before the name; the first
            // parent field that decodes wins.
            for (std::uint64_t q = idEnd; q + 4 <= s + kNameOffset; ++q) {
                std::uint64_t parentId = 0;
                if (decodeRevParentFieldAt(bytes, q, s + kNameOffset, parentId)) {
                    shell.parentId = parentId;
                    shell.hasParent = true;
                    break;
                }
            }
            if (shell.hasParent) {
                shell.parentResolved = index.findParentObject(shell.parentId, shell.parent);
                shell.typedParentUnique = index.uniqueTypedParentBefore(shell.parentId, s, shell.typedParent);
            }
        }
        scan.objects.push_back(shell);
        if (shell.hasWeightFields) {
            // The copy into objects must come first, because this moves from shell.
            scan.weightObjects.push_back(std::move(shell));
        }
    }
    return scan;
}

} // namespace quorlin::rive_preview::weight_probe
