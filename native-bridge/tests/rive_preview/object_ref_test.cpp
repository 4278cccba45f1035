/*
 * Checks how an ObjectRef forms its stable key and display name, and what counts as equal.
 */
#include "rive_preview/model/object_ref.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

TEST(ObjectRef, StableKeyPrefersRuntimeThenLocalThenName) {
    ObjectRef ref{ObjectIdSpace::output, 7, 42, "Bone", "Bone"};
    EXPECT_EQ(ref.stableKey(), "output:runtime:42");
    ref.space = ObjectIdSpace::source;
    // Zero means no id, so the key falls back to local id 7.
    ref.runtimeId = 0;
    EXPECT_EQ(ref.stableKey(), "source:local:7");
    // A space outside the named ones gets the prefix "unknown".
    ObjectRef named{static_cast<ObjectIdSpace>(9), 0, 0, "Idle", ""};
    EXPECT_EQ(named.stableKey(), "unknown:name:Idle:type:");
    EXPECT_EQ(named.displayName(), "Idle");
}

TEST(ObjectRef, PredicatesDisplayNameAndEquality) {
    const ObjectRef empty;
    EXPECT_FALSE(empty.hasLocalId());
    EXPECT_FALSE(empty.hasRuntimeId());
    EXPECT_FALSE(empty.hasName());
    EXPECT_EQ(empty.displayName(), "unknown:name::type:");

    const ObjectRef a{ObjectIdSpace::template_, 3, 0, "", "Shape"};
    EXPECT_TRUE(a.hasLocalId());
    // Without a name the stable key is shown.
    EXPECT_EQ(a.displayName(), "template:local:3");
    ObjectRef b = a;
    EXPECT_TRUE(a == b);
    // The type counts for equality although "template:local:3" does not contain it.
    b.type = "Path";
    EXPECT_TRUE(a != b);
}
