// The generated object model: type ancestry, typed access by key, copies,
// and generated files that match the definitions.
#include "support/corpus.hpp"

#include "rive/rive.hpp"
#include "rive/generated/shapes/shape_base.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// Checks the object model through the base type and the registry: type tests along the ancestry,
// creation by type key, starting values, access by property key and cloning. Type keys and
// property keys are plain numbers, so the tests also try numbers that belong to nothing or to
// another type. The last test runs the generator into a temporary folder and compares the result
// byte for byte with the committed files, so a change to the definitions or to the script needs a
// fresh run.
TEST(GeneratedCore, TypeTestsFollowTheRuntimeAncestry) {
    rive::LinearAnimation animation;
    EXPECT_TRUE(animation.is<rive::LinearAnimation>());
    // Its definition's parent is editor-only; the runtime parent is Animation.
    EXPECT_TRUE(animation.is<rive::Animation>());
    EXPECT_FALSE(animation.is<rive::Component>());
    rive::Shape shape;
    EXPECT_TRUE(shape.is<rive::Drawable>());
    EXPECT_TRUE(shape.is<rive::Node>());
    EXPECT_TRUE(shape.is<rive::TransformComponent>());
    EXPECT_TRUE(shape.is<rive::ContainerComponent>());
    EXPECT_TRUE(shape.is<rive::Component>());
    EXPECT_FALSE(shape.is<rive::Artboard>());
    const rive::Core& core = shape;
    // Casting from the Core base must lead back to the very same object, not to a copy.
    EXPECT_EQ(core.as<rive::Node>(), &shape);
}

TEST(GeneratedCore, CreatesConcreteTypesOnly) {
    // The caller owns the new object, so it goes straight into a unique_ptr. Abstract or unknown
    // keys give null, which callers reading keys from a file have to expect.
    std::unique_ptr<rive::Core> shape(rive::CoreRegistry::makeCoreInstance(rive::Shape::typeKey));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->coreType(), rive::Shape::typeKey);
    EXPECT_EQ(rive::CoreRegistry::makeCoreInstance(rive::Component::typeKey), nullptr) << "abstract";
    EXPECT_EQ(rive::CoreRegistry::makeCoreInstance(0), nullptr) << "absent key";
    EXPECT_EQ(rive::CoreRegistry::makeCoreInstance(99999), nullptr);
}

TEST(GeneratedCore, InitialValuesComeFromTheDefinitions) {
    rive::LinearAnimation animation;
    EXPECT_EQ(animation.fps(), 60u);
    EXPECT_EQ(animation.duration(), 60u);
    EXPECT_EQ(animation.speed(), 1.0f);
    EXPECT_EQ(animation.workStart(), 0xFFFFFFFFu);
    rive::Node node;
    EXPECT_EQ(node.parentId(), 0u) << "the runtime default, not 'none'";
    EXPECT_EQ(node.scaleX(), 1.0f);
    EXPECT_EQ(node.opacity(), 1.0f);
    rive::SolidColor color;
    EXPECT_EQ(color.colorValue(), 0xFF747474u);
}

TEST(GeneratedCore, TypedAccessByPropertyKey) {
    rive::Shape shape;
    // The setters return whether the object has the property, so true here already tells that the
    // key reached it.
    EXPECT_TRUE(rive::CoreRegistry::setDouble(shape, rive::Node::xPropertyKey, 12.5f));
    EXPECT_EQ(shape.x(), 12.5f);
    EXPECT_EQ(rive::CoreRegistry::getDouble(shape, rive::Node::xPropertyKey), 12.5f);
    // The older alternate key reaches the same property.
    EXPECT_TRUE(rive::CoreRegistry::setDouble(shape, 9, 3.0f));
    EXPECT_EQ(shape.x(), 3.0f);
    EXPECT_TRUE(rive::CoreRegistry::setString(shape, rive::Component::namePropertyKey, "body"));
    EXPECT_EQ(shape.name(), "body");
    // A key the object does not own changes nothing.
    EXPECT_FALSE(rive::CoreRegistry::setDouble(shape, rive::LinearAnimation::speedPropertyKey, 2.0f));
    // A key that no type owns is refused in the same way as a key of another type.
    EXPECT_FALSE(rive::CoreRegistry::setUint(shape, 99999, 1));
    EXPECT_TRUE(rive::CoreRegistry::isPropertyOf(shape, rive::Node::xPropertyKey));
    // The property is declared on Drawable, so finding it on a shape shows that ownership follows
    // the ancestry.
    EXPECT_TRUE(rive::CoreRegistry::isPropertyOf(shape, rive::Drawable::blendModeValuePropertyKey));
    EXPECT_FALSE(rive::CoreRegistry::isPropertyOf(shape, rive::LinearAnimation::fpsPropertyKey));
    // Callbacks carry no value but are properties that timelines key.
    rive::Event event;
    EXPECT_TRUE(rive::CoreRegistry::isPropertyOf(event, 395));
}

// The values set here come from several levels of the ancestry, such as the parent id of Component
// and the blend mode of Drawable, so a clone that copied one level would fail.
TEST(GeneratedCore, CloneCopiesEveryStoredProperty) {
    rive::Shape shape;
    shape.name("body");
    shape.x(4.0f);
    shape.rotation(0.5f);
    shape.blendModeValue(14);
    shape.parentId(7);
    std::unique_ptr<rive::Core> copy = shape.clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->is<rive::Shape>());
    const auto* clone = copy->as<rive::Shape>();
    EXPECT_EQ(clone->name(), "body");
    EXPECT_EQ(clone->x(), 4.0f);
    EXPECT_EQ(clone->rotation(), 0.5f);
    EXPECT_EQ(clone->blendModeValue(), 14u);
    EXPECT_EQ(clone->parentId(), 7u);
}

// The committed tables must be what the generator makes from the definitions.
TEST(GeneratedCore, CommittedFilesMatchTheGenerator) {
    const std::filesystem::path defs = kelvara::test::sharedDir() / "rive-format" / "defs";
    if (!std::filesystem::is_directory(defs)) {
        GTEST_SKIP() << "format definitions not found under " << defs;
    }
    if (std::system("python3 --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 not available";
    }
    // Three steps up from this source file is native-bridge. This relies on the path the compiler
    // recorded still leading to the sources when the test runs.
    const std::filesystem::path committed =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "runtime" / "core" / "generated";
    // The random number keeps test runs at the same time from writing into one another's folder.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("kelvara_generated_check_" + std::to_string(std::random_device()()));
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    // The script takes the definitions folder first and the output folder second. The quotes keep
    // paths with spaces in one piece.
    const std::string command = "python3 '" + (committed / "generate_core_tables.py").string() + "' '" +
                                defs.string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        const auto relative = std::filesystem::relative(entry.path(), out);
        // Binary mode on both sides stops line endings from being translated, so the comparison
        // sees the exact bytes.
        std::ifstream made(entry.path(), std::ios::binary);
        std::ifstream kept(committed / relative, std::ios::binary);
        ASSERT_TRUE(kept) << relative << " is not committed";
        std::stringstream a, b;
        a << made.rdbuf();
        b << kept.rdbuf();
        EXPECT_EQ(a.str(), b.str()) << relative << " is stale: run generate_core_tables.py";
    }
    // Guards the loop above, which would pass without comparing anything if the generator wrote no
    // files.
    EXPECT_GT(files, 300u);
    std::filesystem::remove_all(out);
}

} // namespace
