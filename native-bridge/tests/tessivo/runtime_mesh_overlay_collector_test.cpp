// The mesh overlay document: hand-built artboards for the shapes real files
// rarely hold (unskinned weights, stray slots, bone-less tendons, odd view
// sizes), and corpus files for the real mesh and image paths.
#include "tessivo/runtime_mesh_overlay_collector.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/assets/image_decoder.hpp"
#include "rive/factory.hpp"
#include "rive/file.hpp"
#include "rive/generated/bones/bone_base.hpp"
#include "rive/generated/bones/root_bone_base.hpp"
#include "rive/generated/bones/skin_base.hpp"
#include "rive/generated/bones/tendon_base.hpp"
#include "rive/generated/bones/weight_base.hpp"
#include "rive/generated/node_base.hpp"
#include "rive/generated/shapes/image_base.hpp"
#include "rive/generated/shapes/mesh_base.hpp"
#include "rive/generated/shapes/mesh_vertex_base.hpp"
#include "rive/span.hpp"

#include "support/corpus.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using quorlin::tessivo::buildRuntimeMeshOverlayJson;

// The value (object, array or scalar) of the first member named key at or
// after from; opener, when given, picks only values that start with it.
std::string valueOf(const std::string& json, const std::string& key, size_t from = 0,
                    const std::string& opener = "") {
    // The opener is part of the search text, so a member of the same name with another kind of
    // value is passed over. In a mesh, "vertices":"verified" stands in the evidence before
    // "vertices":[...], and an opener of "[" skips the first and finds the array.
    const std::string marker = "\"" + key + "\":" + opener;
    size_t start = json.find(marker, from);
    if (start == std::string::npos) {
        // The placeholder matches no expected value, so a comparison fails with the key's name in
        // its message.
        return "<missing " + key + ">";
    }
    // Steps back over the opener, so the scan below counts that bracket and the returned text
    // includes it.
    start += marker.size() - opener.size();
    int depth = 0;
    bool inString = false;
    for (size_t i = start; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // Steps over the escaped character too; otherwise the quote inside "tip\"bone" would
            // end the string early and later brackets would be miscounted.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // A closer at depth zero belongs to the enclosing object, not to the value. It ends a
            // scalar that is the last member: from "y":70} the result is 70, without the brace.
            if (depth == 0) {
                return json.substr(start, i - start);
            }
            // Back at depth zero the value's own bracket has closed, so unlike the case above the
            // closer is kept.
            if (--depth == 0) {
                return json.substr(start, i + 1 - start);
            }
        } else if (c == ',' && depth == 0) {
            // Commas inside a nested object or array have a depth above zero and do not end the
            // value.
            return json.substr(start, i - start);
        }
    }
    return json.substr(start);
}

// A strict reader of one JSON value with no whitespace anywhere, as the
// document is written on one line; true when the whole text is one value.
class OneLineJson {
public:
    static bool valid(const std::string& text) {
        // The reader holds only a reference to the text, which is sound because it lives no longer
        // than this call. Comparing the final position with the size rejects anything that follows
        // a complete value.
        OneLineJson reader(text);
        return reader.value() && reader.m_at == text.size();
    }

private:
    explicit OneLineJson(const std::string& text) : m_text(text) {}

    bool eat(char c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool literal(const char* word) {
        const std::string w(word);
        // Text cut short, such as "tru", compares unequal because compare stops at the end of the
        // text. The position must not be past the end, which value() checks before it calls this.
        if (m_text.compare(m_at, w.size(), w) != 0) {
            return false;
        }
        m_at += w.size();
        return true;
    }
    bool string() {
        if (!eat('"')) {
            return false;
        }
        while (m_at < m_text.size()) {
            // The unsigned cast matters for the control character test below: where char is
            // signed, bytes of 0x80 and up would be negative and count as below 0x20, so UTF-8
            // names would be refused.
            const auto c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"') {
                return true;
            }
            // JSON allows control characters in strings only as escapes, so a raw tab or newline
            // here means the name was not escaped.
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (m_at >= m_text.size()) {
                    return false;
                }
                const char e = m_text[m_at++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k) {
                        // The index moves on even when the digit is bad; that does no harm, since
                        // a failure ends the whole read.
                        if (m_at >= m_text.size() || !std::isxdigit(static_cast<unsigned char>(m_text[m_at++]))) {
                            return false;
                        }
                    }
                } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool number() {
        // Accepts the exponent form 1.23457e+06 but no leading zeros, no bare decimal point and no
        // leading plus sign. Being static, the pattern is compiled once.
        static const std::regex kNumber("-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?");
        size_t end = m_at;
        // Takes the longest run of number characters first and then tests it as a whole, so "1-2"
        // fails instead of being read as 1 with a rest. Words such as inf give an empty run and
        // fail as well.
        while (end < m_text.size() && std::string("+-.eE0123456789").find(m_text[end]) != std::string::npos) {
            ++end;
        }
        if (end == m_at || !std::regex_match(m_text.substr(m_at, end - m_at), kNumber)) {
            return false;
        }
        m_at = end;
        return true;
    }
    // Reads a bracketed list whose items are parsed by the given callable. Each comma demands
    // another item, so "[1,]" fails: after the comma item() meets the bracket, which is no value.
    // An empty pair is accepted before the loop is entered.
    template <typename Item> bool sequence(char open, char close, Item item) {
        if (!eat(open)) {
            return false;
        }
        if (eat(close)) {
            return true;
        }
        do {
            if (!item()) {
                return false;
            }
        } while (eat(','));
        return eat(close);
    }
    bool value() {
        if (m_at >= m_text.size()) {
            return false;
        }
        switch (m_text[m_at]) {
            // An object item is a key, a colon and a value, where the value recurses into value().
            // Repeated keys are not detected.
            case '{': return sequence('{', '}', [this] { return string() && eat(':') && value(); });
            case '[': return sequence('[', ']', [this] { return value(); });
            case '"': return string();
            case 't': return literal("true");
            case 'f': return literal("false");
            case 'n': return literal("null");
            default: return number();
        }
    }

    const std::string& m_text;
    size_t m_at = 0;
};


// An artboard instance assembled object by object; slot 0 is the artboard.
class HandArtboard : public testing::Test {
protected:
    // The artboard registers itself as object 0, so a parentId of 0 means the artboard and each
    // later add() or addHole() takes the next id. It is registered but not adopted, because the
    // fixture owns it as a member.
    HandArtboard() {
        artboard.name("Artboard");
        artboard.width(500.0f);
        artboard.height(500.0f);
        artboard.addObject(&artboard);
    }

    // Appends an object under parentId and hands its ownership to the artboard. The returned
    // pointer stays usable because moving the unique_ptr does not move the object. Ids follow call
    // order, so inserting a call shifts every id written out in a test after it.
    template <typename T> T* add(uint32_t parentId) {
        auto object = std::make_unique<T>();
        T* raw = object.get();
        raw->parentId(parentId);
        artboard.addObject(raw);
        artboard.adoptObject(std::move(object));
        return raw;
    }
    // An empty slot, as the runtime leaves for records it cannot read.
    void addHole() { artboard.addObject(nullptr); }

    rive::MeshVertex* vertex(uint32_t meshId, float x, float y, float u = 0.0f, float v = 0.0f) {
        auto* made = add<rive::MeshVertex>(meshId);
        made->x(x);
        made->y(y);
        made->u(u);
        made->v(v);
        return made;
    }
    // Both arguments are packed a byte per influence, lowest byte first. Indices count from 1 for
    // the skin's first tendon and 0 stands for none: values 0x8080 with indices 0x0201 means 128
    // on the first tendon and 128 on the second.
    rive::Weight* weight(uint32_t vertexId, uint32_t values, uint32_t indices) {
        auto* made = add<rive::Weight>(vertexId);
        made->values(values);
        made->indices(indices);
        return made;
    }

    std::string overlay(int viewWidth = 500, int viewHeight = 500) {
        // Linking turns the parent ids into real parents, so objects must be added and reparented
        // before this call. A failed link is recorded but does not stop the test.
        EXPECT_TRUE(artboard.link());
        linked = true;
        return buildRuntimeMeshOverlayJson(&artboard, 0, viewWidth, viewHeight);
    }

    rive::ArtboardInstance artboard;
    bool linked = false;
};

// The index and view size passed here leave no trace in the result: with no artboard only the
// schema version and the status are written.
TEST(MeshOverlayDocument, NullArtboardGivesTheTwoKeyDocument) {
    EXPECT_EQ(buildRuntimeMeshOverlayJson(nullptr, 3, 100, 100),
              "{\"schemaVersion\":\"quorlin.mesh-overlay.v1\",\"status\":\"unavailable\"}");
}

// The width and height expected are those of the 800 x 600 view, not of the 400 x 300 artboard.
// The whole text is compared, which fixes the member order as well as the values.
TEST_F(HandArtboard, AnEmptyArtboardGivesTheFullUnavailableDocument) {
    artboard.width(400.0f);
    artboard.height(300.0f);
    EXPECT_EQ(overlay(800, 600),
              "{\"schemaVersion\":\"quorlin.mesh-overlay.v1\",\"sourceKind\":\"rive-runtime-current-frame\","
              "\"status\":\"unavailable\",\"artboardIndex\":0,\"artboardName\":\"Artboard\",\"width\":800,"
              "\"height\":600,\"meshCount\":0,\"imagePlaneCount\":0,\"vertexCount\":0,\"triangleCount\":0,"
              "\"weightCount\":0,\"tendonCount\":0,\"trianglesAvailable\":false,\"fieldEvidence\":{"
              "\"artboard\":\"verified\",\"frameTransform\":\"verified\",\"mesh.id\":\"unavailable\","
              "\"mesh.parentId\":\"unavailable\",\"mesh.imageId\":\"unavailable\",\"mesh.vertices\":\"unavailable\","
              "\"mesh.triangles\":\"unavailable\",\"mesh.bounds\":\"inferred\",\"weight.vertex\":\"unavailable\","
              "\"weight.tendonSlot\":\"unavailable\",\"weight.bone\":\"unavailable\",\"tendon.bone\":\"unavailable\","
              "\"imagePlane.vertices\":\"unavailable\",\"imagePlane.triangles\":\"unavailable\","
              "\"imagePlane.bounds\":\"unavailable\"},\"tendons\":[],\"meshes\":[],\"imagePlanes\":[]}");
}

TEST_F(HandArtboard, NamesAreEscapedAndHighBytesPassUnchanged) {
    artboard.name("a\"b\x01\tc\xC3\xA9");
    EXPECT_EQ(valueOf(overlay(), "artboardName"), "\"a\\\"b\\u0001\\tc\xC3\xA9\"");
}

// Corner vertices of a 500 x 500 content box, placed as frames are fitted.
TEST_F(HandArtboard, VerticesArePlacedWithTheContainFit) {
    // The node gets id 1, the mesh 2 and the vertices 3 and 4.
    auto* node = add<rive::Node>(0);
    (void)node;
    add<rive::Mesh>(1);
    vertex(2, 0.0f, 0.0f, 0.25f, 0.75f);
    vertex(2, 500.0f, 500.0f);
    // Linked directly rather than through overlay(), because one linked artboard is then drawn at
    // several view sizes.
    ASSERT_TRUE(artboard.link());
    linked = true;
    // The fit uses the smaller of the two scales and centres what is left over. At 1000 x 500 the
    // scale is 1 and half of the 500 spare width puts the left edge at 250. At 250 x 1000 the
    // scale is 0.5, the box is 250 high and (1000 - 250) / 2 gives a top of 375.
    const struct {
        int width;
        int height;
        const char* frame;
        const char* bounds;
    } cases[] = {
        {1000, 500, "\"width\":1000,\"height\":500", "{\"left\":250,\"top\":0,\"right\":750,\"bottom\":500}"},
        {250, 1000, "\"width\":250,\"height\":1000", "{\"left\":0,\"top\":375,\"right\":250,\"bottom\":625}"},
        // No view size: the frame is the content box itself.
        {0, -5, "\"width\":500,\"height\":500", "{\"left\":0,\"top\":0,\"right\":500,\"bottom\":500}"},
    };
    for (const auto& c : cases) {
        const std::string json = buildRuntimeMeshOverlayJson(&artboard, 0, c.width, c.height);
        EXPECT_NE(json.find(c.frame), std::string::npos) << json;
        const std::string mesh = valueOf(json, "meshes");
        // The brace is needed because the mesh's evidence has a "bounds" member of its own,
        // holding a string.
        EXPECT_EQ(valueOf(mesh, "bounds", 0, "{"), c.bounds) << c.width << " x " << c.height;
    }
    // Texture coordinates are not placed in the view: u and v come out as they were set, while x
    // of the first vertex moves from 0 to 250.
    const std::string json = buildRuntimeMeshOverlayJson(&artboard, 0, 1000, 500);
    EXPECT_EQ(valueOf(json, "vertices", 0, "["),
              "[{\"id\":3,\"x\":250,\"y\":0,\"u\":0.25,\"v\":0.75,\"hasWeight\":false},"
              "{\"id\":4,\"x\":750,\"y\":500,\"u\":0,\"v\":0,\"hasWeight\":false}]");
}

// An unskinned mesh under a moved node shows its vertices through the
// node's world transform; an artboard origin shifts everything.
TEST_F(HandArtboard, UnskinnedVerticesFollowTheirParentAndTheArtboardOrigin) {
    auto* node = add<rive::Node>(0);
    node->x(100.0f);
    node->y(50.0f);
    add<rive::Mesh>(1);
    vertex(2, 10.0f, 20.0f);
    // The node's offset is added to the vertex: 100 + 10 = 110 and 50 + 20 = 70. At 500 x 500 the
    // view fit itself changes nothing.
    const std::string plain = overlay();
    EXPECT_EQ(valueOf(valueOf(plain, "vertices", 0, "["), "x"), "110");
    EXPECT_EQ(valueOf(valueOf(plain, "vertices", 0, "["), "y"), "70");
    // An origin of 0.5 on a 500 wide artboard shifts content by 250, so 110 becomes 360 and 70
    // becomes 320. The new origin must show without linking again.
    artboard.originX(0.5f);
    artboard.originY(0.5f);
    const std::string shifted = buildRuntimeMeshOverlayJson(&artboard, 0, 500, 500);
    EXPECT_EQ(valueOf(valueOf(shifted, "vertices", 0, "["), "x"), "360");
    EXPECT_EQ(valueOf(valueOf(shifted, "vertices", 0, "["), "y"), "320");
}

// Both sources of a frame size are zero here, the view and the artboard, so the floor of 1 is what
// remains.
TEST_F(HandArtboard, EmptyBoundsFallBackToTheArtboardSizeAtLeastOne) {
    artboard.width(0.0f);
    artboard.height(0.0f);
    const std::string json = overlay(0, 0);
    EXPECT_NE(json.find("\"width\":1,\"height\":1,"), std::string::npos) << json;
}

// One skin of two tendons (bones 2 and 3) on mesh 5, and a mesh without a
// skin whose vertex still has a weight.
class SkinnedHandArtboard : public HandArtboard {
protected:
    // Runs after the constructor has put the artboard in slot 0, so the ids noted beside each call
    // start at 1. The tendons name bones 1 and 2, the skin is object 5 and it belongs to mesh 4.
    void SetUp() override {
        auto* root = add<rive::RootBone>(0); // 1
        root->name("root");
        root->length(100.0f);
        // A child bone starts at its parent's tip, so with a root length of 100 this one runs from
        // x = 100 to x = 150.
        auto* second = add<rive::Bone>(1); // 2
        second->name("tip\"bone");
        second->length(50.0f);
        add<rive::Node>(0);                     // 3
        mesh = add<rive::Mesh>(3);              // 4
        skin = add<rive::Skin>(4);              // 5
        first = add<rive::Tendon>(5);           // 6
        first->boneId(1);
        auto* other = add<rive::Tendon>(5); // 7
        other->boneId(2);
        // These bind values are picked for how they print: numbers carry six significant digits,
        // so 1234567 appears as 1.23457e+06.
        other->xx(1.0f);
        other->xy(0.333333f);
        other->yx(1234567.0f);
        other->tx(100.0f);
        vertex(4, 0.0f, 0.0f); // 8
        vertex(4, 10.0f, 0.0f); // 9
        vertex(4, 20.0f, 0.0f); // 10
        vertex(4, 30.0f, 0.0f); // 11
        weight(8, 255, 0);          // 12: bone index 0, bound to no bone
        weight(9, 255, 3);          // 13: index 3, past a skin of two tendons
        // 65280 is 0xFF00 and 256 is 0x0100: the low byte has weight 0 and gives no influence, the
        // next has weight 255 on index 1, the tendon with id 6.
        weight(10, 65280, 256);     // 14: second byte only: index 1
        weight(11, 0x8080, 0x0201); // 15: two influences of 128
    }

    // Borrowed pointers into objects the artboard owns; they are set in SetUp().
    rive::Mesh* mesh = nullptr;
    rive::Skin* skin = nullptr;
    rive::Tendon* first = nullptr;
};

// An influence's slot is the index byte itself, counted from 1, while a tendon's own slot in the
// tendons list counts from 0. Index 1 thus names tendon 6, which is listed with slot 0. Bytes of
// zero value are dropped, but an index that finds no tendon keeps its influence with ids of -1.
// The normalized value is the byte over 255: 128 / 255 = 0.501961.
TEST_F(SkinnedHandArtboard, WeightBytesResolveToTendonSlots) {
    const std::string json = overlay();
    EXPECT_TRUE(OneLineJson::valid(json)) << json;
    EXPECT_EQ(valueOf(json, "weights", 0, "["),
              "[{\"id\":12,\"vertexId\":8,\"indices\":0,\"values\":255,\"influences\":["
              "{\"slot\":0,\"value\":255,\"normalized\":1,\"tendonId\":-1,\"boneId\":-1,\"boneName\":\"\"}]},"
              "{\"id\":13,\"vertexId\":9,\"indices\":3,\"values\":255,\"influences\":["
              "{\"slot\":3,\"value\":255,\"normalized\":1,\"tendonId\":-1,\"boneId\":-1,\"boneName\":\"\"}]},"
              "{\"id\":14,\"vertexId\":10,\"indices\":256,\"values\":65280,\"influences\":["
              "{\"slot\":1,\"value\":255,\"normalized\":1,\"tendonId\":6,\"boneId\":1,\"boneName\":\"root\"}]},"
              "{\"id\":15,\"vertexId\":11,\"indices\":513,\"values\":32896,\"influences\":["
              "{\"slot\":1,\"value\":128,\"normalized\":0.501961,\"tendonId\":6,\"boneId\":1,\"boneName\":\"root\"},"
              "{\"slot\":2,\"value\":128,\"normalized\":0.501961,\"tendonId\":7,\"boneId\":2,"
              "\"boneName\":\"tip\\\"bone\"}]}]");
    EXPECT_NE(json.find("\"meshCount\":1,\"imagePlaneCount\":0,\"vertexCount\":4,\"triangleCount\":0,"
                        "\"weightCount\":4,\"tendonCount\":2,\"trianglesAvailable\":false"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"weight.vertex\":\"verified\",\"weight.tendonSlot\":\"verified\","
                        "\"weight.bone\":\"verified\",\"tendon.bone\":\"verified\""),
              std::string::npos);
    const std::string meshJson = valueOf(json, "meshes");
    // The mesh's parent is a plain node, so imageId is -1 and its evidence is unavailable. The
    // text stops at the opening of the bounds, and only that much is compared.
    const std::string head =
        "[{\"id\":4,\"parentId\":3,\"imageId\":-1,\"skinId\":5,\"name\":\"\",\"imageName\":\"\",\"skinned\":true,"
        "\"vertexCount\":4,\"triangleCount\":0,\"weightCount\":4,\"trianglesAvailable\":false,\"evidence\":{"
        "\"id\":\"verified\",\"parentId\":\"verified\",\"imageId\":\"unavailable\",\"skinId\":\"verified\","
        "\"vertices\":\"verified\",\"triangles\":\"unavailable\",\"weights\":\"verified\",\"bounds\":\"inferred\"},"
        "\"bounds\":{";
    EXPECT_EQ(meshJson.substr(0, head.size()), head);
    EXPECT_NE(meshJson.find("],\"triangles\":[],\"weights\":["), std::string::npos);
}

// Skinned vertices are shown where their bones put them; moving the mesh's
// parent changes nothing, moving the bound bone carries its vertices.
TEST_F(SkinnedHandArtboard, SkinnedVerticesFollowTheirBonesNotTheirParent) {
    // The object list is indexed by id: 3 is the mesh's parent node and 1 the root bone. Both are
    // moved before overlay() links the artboard.
    artboard.mutableObjects()[3]->as<rive::Node>()->x(1000.0f);
    artboard.mutableObjects()[1]->as<rive::RootBone>()->x(50.0f);
    const std::string vertices = valueOf(overlay(), "vertices", 0, "[");
    // Vertex 8 binds to no bone and 9 to a missing slot: both stay at the
    // skin's (identity) bind; 10 is fully on the root bone, moved by 50.
    const std::string expected = "[{\"id\":8,\"x\":0,\"y\":0,\"u\":0,\"v\":0,\"hasWeight\":true},"
                                 "{\"id\":9,\"x\":10,\"y\":0,\"u\":0,\"v\":0,\"hasWeight\":true},"
                                 "{\"id\":10,\"x\":70,\"y\":0,\"u\":0,\"v\":0,\"hasWeight\":true},";
    // Compares only the first three vertices; the fourth also depends on the second tendon, whose
    // bind holds the unusual numbers. Vertex 10 has its full weight on the root bone, so 20 + 50
    // gives 70.
    EXPECT_EQ(vertices.substr(0, expected.size()), expected);
}

TEST_F(SkinnedHandArtboard, TendonsCarryBoneGeometryAndBindInNamedOrder) {
    // The tendon still takes slot 2 of the skin, but with no bone to show it has a boneId of -1
    // and no boneStart or boneEnd.
    auto* boneless = add<rive::Tendon>(5); // 16: names the node, not a bone
    boneless->boneId(3);
    const std::string json = overlay();
    EXPECT_TRUE(OneLineJson::valid(json)) << json;
    const std::string tendons = valueOf(json, "tendons");
    // Root bone at the origin pointing along x, 100 long; the second bone
    // starts at its tip and is 50 long.
    EXPECT_EQ(tendons,
              "[{\"id\":6,\"skinId\":5,\"slot\":0,\"boneId\":1,\"boneName\":\"root\","
              "\"boneStart\":{\"x\":0,\"y\":0},\"boneEnd\":{\"x\":100,\"y\":0},"
              "\"bind\":{\"xx\":1,\"xy\":0,\"yx\":0,\"yy\":1,\"tx\":0,\"ty\":0}},"
              "{\"id\":7,\"skinId\":5,\"slot\":1,\"boneId\":2,\"boneName\":\"tip\\\"bone\","
              "\"boneStart\":{\"x\":100,\"y\":0},\"boneEnd\":{\"x\":150,\"y\":0},"
              "\"bind\":{\"xx\":1,\"xy\":0.333333,\"yx\":1.23457e+06,\"yy\":1,\"tx\":100,\"ty\":0}},"
              "{\"id\":16,\"skinId\":5,\"slot\":2,\"boneId\":-1,\"boneName\":\"\","
              "\"bind\":{\"xx\":1,\"xy\":0,\"yx\":0,\"yy\":1,\"tx\":0,\"ty\":0}}]");
}

TEST_F(SkinnedHandArtboard, WeightsWithoutAnyTendonStayUnresolved) {
    // A second, unskinned mesh; the skin loses its tendons by pointing them
    // at a skin-less parent (they are then ignored).
    first->parentId(3);
    // Object 7 is the skin's other tendon. Both are moved before linking, so the skin is left with
    // none.
    artboard.mutableObjects()[7]->as<rive::Tendon>()->parentId(3);
    auto* bare = add<rive::Mesh>(3); // 16
    vertex(16, 1.0f, 2.0f);          // 17
    weight(17, 255, 1);              // 18
    const std::string json = overlay();
    // Four weights come from SetUp() and one from the new mesh. They are still counted and their
    // slots reported, but with no tendon no bone can be verified.
    EXPECT_NE(json.find("\"weightCount\":5,\"tendonCount\":0"), std::string::npos) << json;
    EXPECT_NE(json.find("\"weight.vertex\":\"verified\",\"weight.tendonSlot\":\"verified\","
                        "\"weight.bone\":\"unavailable\",\"tendon.bone\":\"unavailable\""),
              std::string::npos);
    EXPECT_EQ(valueOf(json, "tendons"), "[]");
    // The unskinned mesh's weight has no influences, and its vertex keeps its
    // own position.
    const size_t second = json.find("{\"id\":16,\"parentId\":3");
    // The position found here is where the next lookups start; without it they would return the
    // first mesh's arrays.
    ASSERT_NE(second, std::string::npos) << json;
    // The weight's raw bytes are still written out, although with no skin they resolve to nothing.
    EXPECT_EQ(valueOf(json, "weights", second, "["),
              "[{\"id\":18,\"vertexId\":17,\"indices\":1,\"values\":255,\"influences\":[]}]");
    EXPECT_EQ(valueOf(json, "vertices", second, "["), "[{\"id\":17,\"x\":1,\"y\":2,\"u\":0,\"v\":0,\"hasWeight\":true}]");
    (void)bare;
}

// Walking the tree would reach mesh 5 first, as it hangs under node 1, whereas ordering by id puts
// mesh 3 first. The vertices are crossed in the same way: 6 belongs to mesh 5 and 7 to mesh 3.
TEST_F(HandArtboard, MeshesAndVerticesFollowObjectIdsAndStrayObjectsAreIgnored) {
    add<rive::Node>(0);      // 1
    add<rive::Node>(0);      // 2
    add<rive::Mesh>(2);      // 3: under the later node, first by id
    addHole();               // 4
    add<rive::Mesh>(1);      // 5
    vertex(5, 1.0f, 1.0f);   // 6
    vertex(3, 2.0f, 2.0f);   // 7
    add<rive::Weight>(1);    // 8: not under a vertex
    add<rive::Tendon>(1);    // 9: not under a skin
    add<rive::MeshVertex>(1); // 10: not under a mesh
    const std::string json = overlay();
    EXPECT_TRUE(OneLineJson::valid(json)) << json;
    // Only the two vertices under meshes are counted; the stray vertex, weight and tendon add
    // nothing, and the hole does not end the walk.
    EXPECT_NE(json.find("\"meshCount\":2,\"imagePlaneCount\":0,\"vertexCount\":2,\"triangleCount\":0,"
                        "\"weightCount\":0,\"tendonCount\":0"),
              std::string::npos)
        << json;
    // The text up to the array's opening bracket is part of the search, so this finds mesh 3 only
    // if it comes first.
    const size_t firstMesh = json.find("\"meshes\":[{\"id\":3,");
    const size_t secondMesh = json.find(",{\"id\":5,\"parentId\":1,");
    ASSERT_NE(firstMesh, std::string::npos) << json;
    ASSERT_NE(secondMesh, std::string::npos) << json;
    EXPECT_EQ(valueOf(json, "vertices", firstMesh, "["), "[{\"id\":7,\"x\":2,\"y\":2,\"u\":0,\"v\":0,\"hasWeight\":false}]");
}

TEST_F(HandArtboard, AMeshWithoutVerticesHasZeroBounds) {
    add<rive::Mesh>(0);
    const std::string json = overlay();
    EXPECT_EQ(valueOf(json, "bounds", 0, "{"), "{\"left\":0,\"top\":0,\"right\":0,\"bottom\":0}");
    EXPECT_EQ(valueOf(json, "vertices", 0, "["), "[]");
    EXPECT_NE(json.find("\"vertices\":\"unavailable\",\"triangles\":\"unavailable\",\"weights\":\"unavailable\","
                        "\"bounds\":\"inferred\"}"),
              std::string::npos)
        << json;
    // One mesh is enough to lift the status from unavailable to partial, even when it has no
    // vertices.
    EXPECT_NE(json.find("\"status\":\"partial\""), std::string::npos);
    EXPECT_NE(json.find("\"mesh.id\":\"verified\",\"mesh.parentId\":\"verified\",\"mesh.imageId\":\"verified\","
                        "\"mesh.vertices\":\"unavailable\""),
              std::string::npos);
}

// Images with their decoded size and no pixels, so planes get real bounds.
class SizedImage : public rive::RenderImage {
public:
    // Sets the size fields inherited from RenderImage.
    SizedImage(int width, int height) {
        m_width = width;
        m_height = height;
    }
};

class SizingFactory : public rive::Factory {
public:
    // The bytes are really decoded to learn the size; the pixels go away with the local result.
    // Undecodable bytes give null instead of an image.
    rive::rcp<rive::RenderImage> decodeImage(rive::Span<const uint8_t> encodedBytes) override {
        rive::DecodedImage decoded;
        if (!rive::decodeImageBytes(encodedBytes, decoded)) {
            return nullptr;
        }
        return rive::make_rcp<SizedImage>(decoded.width, decoded.height);
    }
};

// Real files, imported without a renderer.
class CorpusOverlay : public testing::Test {
protected:
    std::unique_ptr<rive::ArtboardInstance> load(const std::string& name) {
        bytes = kelvara::test::readFileBytes(kelvara::test::corpusRivDir() / name);
        file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory);
        if (file == nullptr) {
            // A failed import is recorded here and null is returned, so callers check the pointer
            // before using it.
            ADD_FAILURE() << "cannot import " << name;
            return nullptr;
        }
        return file->artboard()->instance();
    }

    // These are members so that they outlive the artboard instance, which is a local of the test
    // body. Being destroyed in reverse order, the file goes before the factory and the bytes it
    // was imported from.
    std::vector<unsigned char> bytes;
    SizingFactory factory;
    rive::rcp<rive::File> file;
};

int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++n;
    }
    return n;
}

// The tape: one image carrying a skinned mesh (so no image plane), with
// every vertex weighted to the skin's tendons.
TEST_F(CorpusOverlay, TapeMeshesAreSkinnedAndWeighted) {
    KELVARA_REQUIRE_CORPUS();
    auto artboard = load("artwork/tape.riv");
    ASSERT_NE(artboard, nullptr);
    const std::string json = buildRuntimeMeshOverlayJson(artboard.get(), 0, 256, 256);
    EXPECT_TRUE(OneLineJson::valid(json)) << json.substr(0, 400);
    // The expected counts are taken from the loaded artboard, not written out as numbers. The
    // check for at least one mesh keeps the equalities below from passing as zero against zero.
    const size_t meshes = artboard->find<rive::Mesh>().size();
    const size_t vertices = artboard->find<rive::MeshVertex>().size();
    ASSERT_GT(meshes, 0u);
    EXPECT_EQ(valueOf(json, "status"), "\"partial\"");
    EXPECT_EQ(valueOf(json, "meshCount"), std::to_string(meshes));
    EXPECT_EQ(valueOf(json, "vertexCount"), std::to_string(vertices));
    EXPECT_EQ(valueOf(json, "weightCount"), std::to_string(vertices));
    EXPECT_EQ(valueOf(json, "triangleCount"), "0");
    EXPECT_EQ(valueOf(json, "imagePlaneCount"), "0");
    EXPECT_EQ(valueOf(json, "trianglesAvailable"), "false");
    EXPECT_EQ(countOf(json, "\"skinned\":true"), static_cast<int>(meshes));
    EXPECT_EQ(countOf(json, "\"hasWeight\":true"), static_cast<int>(vertices));
    // Unresolved influences are written with ids of -1, so finding none means each one reached a
    // tendon and a bone.
    EXPECT_EQ(countOf(json, "\"tendonId\":-1"), 0);
    EXPECT_EQ(countOf(json, "\"boneId\":-1"), 0);
    // Every mesh sits on an image, and every shown vertex inside the view.
    EXPECT_EQ(countOf(json, "\"imageId\":\"verified\""), static_cast<int>(meshes));
    // Matches x and y but not u and v. Only the meshes text is searched, because the tendons hold
    // x and y too, so each vertex gives exactly two matches.
    const std::regex coordinate("\"[xy]\":(-?[0-9.e+-]+)");
    // The conditional in the loop picks one of these counters and increments it.
    int inside = 0, outside = 0;
    const std::string meshText = valueOf(json, "meshes");
    for (std::sregex_iterator it(meshText.begin(), meshText.end(), coordinate), end; it != end; ++it) {
        const double value = std::stod((*it)[1].str());
        (value >= 0.0 && value <= 256.0 ? inside : outside)++;
    }
    EXPECT_EQ(inside, static_cast<int>(2 * vertices));
    EXPECT_EQ(outside, 0);
}

// An image without a mesh becomes a plane; a quarter turn keeps the corner
// order and the box still encloses every corner.
TEST_F(CorpusOverlay, ImagesWithoutMeshesBecomePlanes) {
    KELVARA_REQUIRE_CORPUS();
    auto artboard = load("unit/custom_image_name.riv");
    ASSERT_NE(artboard, nullptr);
    auto images = artboard->find<rive::Image>();
    ASSERT_EQ(images.size(), 1u);
    const std::string json = buildRuntimeMeshOverlayJson(artboard.get(), 0, 0, 0);
    EXPECT_TRUE(OneLineJson::valid(json)) << json;
    EXPECT_EQ(valueOf(json, "status"), "\"partial\"");
    EXPECT_EQ(valueOf(json, "trianglesAvailable"), "true");
    // The document's count covers mesh triangles only: it stays 0 although the plane below lists
    // two.
    EXPECT_EQ(valueOf(json, "triangleCount"), "0");
    EXPECT_NE(json.find("\"imagePlane.vertices\":\"inferred\",\"imagePlane.triangles\":\"inferred\","
                        "\"imagePlane.bounds\":\"inferred\"}"),
              std::string::npos);
    const std::string plane = valueOf(json, "imagePlanes");
    EXPECT_EQ(plane.find("[{\"id\":" + std::to_string(artboard->idOf(images[0])) +
                         ",\"assetId\":" + std::to_string(images[0]->assetId()) +
                         ",\"vertexCount\":4,\"triangleCount\":2,\"evidence\":{\"id\":\"verified\","
                         "\"assetId\":\"verified\",\"vertices\":\"inferred\",\"triangles\":\"inferred\","
                         "\"bounds\":\"inferred\"},\"bounds\":{"),
              0u)
        << plane;
    // The two triangles share the diagonal from corner 0 to corner 2 and together cover the quad.
    // The closing brackets in the text also show that this is the last plane.
    EXPECT_NE(plane.find(",\"triangles\":[{\"a\":0,\"b\":1,\"c\":2},{\"a\":0,\"b\":2,\"c\":3}]}]"), std::string::npos);

    auto corners = [](const std::string& text) {
        std::vector<std::pair<double, double>> out;
        const std::regex corner("\\{\"id\":[0-3],\"x\":([^,]+),\"y\":([^}]+)\\}");
        for (std::sregex_iterator it(text.begin(), text.end(), corner), end; it != end; ++it) {
            out.emplace_back(std::stod((*it)[1].str()), std::stod((*it)[2].str()));
        }
        return out;
    };
    const auto upright = corners(valueOf(plane, "vertices", 0, "["));
    ASSERT_EQ(upright.size(), 4u);
    EXPECT_LT(upright[0].first, upright[1].first); // (minX, minY) -> (maxX, minY)
    EXPECT_LT(upright[1].second, upright[2].second);

    // The angle is in radians, a quarter turn. The next build must show it without a new link.
    images[0]->rotation(1.5707964f);
    const std::string turnedJson = buildRuntimeMeshOverlayJson(artboard.get(), 0, 0, 0);
    const std::string turned = valueOf(turnedJson, "imagePlanes");
    const auto rotated = corners(valueOf(turned, "vertices", 0, "["));
    ASSERT_EQ(rotated.size(), 4u);
    // A quarter turn clockwise (y down): the local +x edge now runs down.
    EXPECT_NEAR(rotated[0].first, rotated[1].first, 1e-3);
    EXPECT_LT(rotated[0].second, rotated[1].second);
    // Asks for the object, since the plane's evidence also has a "bounds" member.
    const std::string box = valueOf(turned, "bounds", 0, "{");
    const double left = std::stod(valueOf(box, "left")), right = std::stod(valueOf(box, "right"));
    const double top = std::stod(valueOf(box, "top")), bottom = std::stod(valueOf(box, "bottom"));
    for (const auto& [x, y] : rotated) {
        EXPECT_GE(x, left - 1e-3);
        EXPECT_LE(x, right + 1e-3);
        EXPECT_GE(y, top - 1e-3);
        EXPECT_LE(y, bottom + 1e-3);
    }
    // The turned box has the upright box's height as its width.
    EXPECT_NEAR(right - left, upright[2].second - upright[1].second, 1e-3);
}

// The jellyfish: each mesh names its image, and no image that carries a
// mesh is also drawn as a plane.
TEST_F(CorpusOverlay, ImagesCarryingMeshesGiveNoPlanes) {
    KELVARA_REQUIRE_CORPUS();
    auto artboard = load("unit/jellyfish_test.riv");
    ASSERT_NE(artboard, nullptr);
    // The index is only echoed into the document; the artboard drawn is the one passed in.
    const std::string json = buildRuntimeMeshOverlayJson(artboard.get(), 2, 640, 480);
    EXPECT_TRUE(OneLineJson::valid(json));
    EXPECT_EQ(valueOf(json, "artboardIndex"), "2");
    for (rive::Mesh* mesh : artboard->find<rive::Mesh>()) {
        const std::string id = std::to_string(artboard->idOf(mesh));
        const std::string image = std::to_string(artboard->idOf(mesh->parent()));
        EXPECT_NE(json.find("{\"id\":" + id + ",\"parentId\":" + image + ",\"imageId\":" + image + ","),
                  std::string::npos)
            << id;
    }
    const std::string planes = valueOf(json, "imagePlanes");
    size_t planeCount = 0;
    for (rive::Image* image : artboard->find<rive::Image>()) {
        // Including the assetId key keeps plane ids apart from corner ids, which are followed by
        // "x", and the comma stops id 1 from matching 12.
        const std::string id = "{\"id\":" + std::to_string(artboard->idOf(image)) + ",\"assetId\":";
        const bool meshed = !image->children().empty() && image->children()[0]->is<rive::Mesh>();
        const bool hasPlane = planes.find(id) != std::string::npos;
        if (meshed) {
            EXPECT_FALSE(hasPlane) << id;
        }
        planeCount += hasPlane ? 1 : 0;
    }
    // Without at least one plane, the checks that meshed images have none would prove nothing.
    EXPECT_GT(planeCount, 0u);
    EXPECT_EQ(valueOf(json, "imagePlaneCount"), std::to_string(planeCount));
}

} // namespace
