#pragma once

#include "rive_preview/probes/weight/rev_weight_probe_bytes.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Object-level readers of the weight probe: object headers, parent and name
// fields, lookups of objects and Mesh child lists by id.
namespace quorlin::rive_preview::weight_probe {

// One object found by id.
struct RevParentObjectEvidence {
    std::uint8_t type = 0;
    std::uint64_t id = 0;
    std::uint64_t parentId = 0;
    bool hasParent = false;
    std::string name;
};

// The 11 bytes 04 09 "Component": a name field holding "Component".
const std::vector<std::uint8_t>& componentNameField();

// Type byte 1..180 and kind byte 0..6, 9 or 13.
bool isRevObjectHeader(std::uint8_t type, std::uint8_t kind);

// Parent field of form A (06|07 05 04 00 + 3 varint bytes) or form B
// (05 02|03 flag varint) that begins at pos and ends by both limit and the end.
bool decodeRevParentFieldAt(const Bytes& bytes, std::uint64_t pos, std::uint64_t limit,
                            std::uint64_t& parentId);

// The first printable name field (04, 1..48, text) at pos or later that ends
// by min(pos + 180, size); empty when none.
std::string decodeRevAsciiNameFieldAfter(const Bytes& bytes, std::uint64_t pos);

// Builds the evidence of the object whose header id varint starts at p (m bytes).
RevParentObjectEvidence readRevObjectAt(const Bytes& bytes, std::uint64_t p, std::uint64_t m,
                                        std::uint64_t id);

// Plain linear search over the whole buffer; RevObjectIndex gives the same answers faster.
bool findRevParentObjectById(const Bytes& bytes, std::uint64_t id, RevParentObjectEvidence& evidence);

bool hasRevComponentNameBefore(const Bytes& bytes, std::uint64_t offset, std::uint64_t window);
bool hasRevComponentShellHeaderBefore(const Bytes& bytes, std::uint64_t offset, std::uint64_t window);

// Every object header of the buffer by id, built on first use, with the
// memoised lookups of one probe run. Answers exactly what a fresh search over
// the buffer answers: a header position is listed under an id when the bytes
// there equal that id's canonical encoding.
class RevObjectIndex {
public:
    explicit RevObjectIndex(const Bytes& bytes) : m_bytes(bytes) {}

    struct Header {
        std::uint64_t id;
        std::uint64_t position; // of the id varint
        bool operator<(const Header& other) const {
            return id != other.id ? id < other.id : position < other.position;
        }
    };

    // Every object header carrying `id`, in ascending position.
    std::pair<const Header*, const Header*> headers(std::uint64_t id);

    // Number of object headers carrying `id`.
    std::uint64_t headerHits(std::uint64_t id);

    // findRevParentObjectById, memoised per id; fills `evidence` only on true.
    bool findParentObject(std::uint64_t id, RevParentObjectEvidence& evidence);

    // True when exactly one complete Mesh object (6D 06 id, then key/value
    // pairs up to a 0 key) carries `id`; `children` then receives its key-6 values.
    bool meshChildListById(std::uint64_t id, std::set<std::uint64_t>& children);

    // The typed parent of a shell at `shellOffset` whose parent is `id`: the
    // 6C 06 / 6F 06 header named "Component" with that id that ends before the
    // shell; true only when exactly one does.
    bool uniqueTypedParentBefore(std::uint64_t id, std::uint64_t shellOffset, RevParentObjectEvidence& typedParent);

    const Bytes& bytes() const { return m_bytes; }

private:
    struct TypedParents {
        std::vector<std::uint64_t> ends; // end of the id varint of each qualifying header, ascending
        RevParentObjectEvidence first;
    };

    void build();

    const Bytes& m_bytes;
    bool m_built = false;
    std::vector<Header> m_headers; // sorted by id, then position
    std::unordered_map<std::uint64_t, TypedParents> m_typedParents;
    std::unordered_map<std::uint64_t, std::pair<bool, RevParentObjectEvidence>> m_parents;
    std::unordered_map<std::uint64_t, std::pair<bool, std::set<std::uint64_t>>> m_meshLists;
};

} // namespace quorlin::rive_preview::weight_probe
