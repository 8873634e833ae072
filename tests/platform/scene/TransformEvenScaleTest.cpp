#include "platform/scene/Transform.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using namespace Platform;

// A block on a boom on a mast, all turned and evenly scaled (0.3 x 0.3 x 0.7), beside a winch
// scaled by 2. Each edit below lands on the chain, then the block's one world scale is read
// before anything composes its pose (from the scales up the chain) and after (from its
// composed pose): the two must be the same value, exactly, and the expected one. These
// scales round differently when multiplied from the bottom up.
struct ScaleEdit {
    // Goes into the trace message, so a failure names its edit.
    const char* what;
    void (*apply)(Transform& mast, Transform& boom, Transform& block, Transform& winch);
    // Signed, so a mirrored chain expects a negative value; nullopt where some scale in the chain
    // differs between axes.
    std::optional<float> expected;
};

// The even values are plain products up the chain: 0.3 x 0.3 x 0.7 = 0.063, with the mast at 4 it
// is 4 x 0.3 x 0.7 = 0.84, and under the winch with its local pose kept it is 2 x 0.7 = 1.4.
const ScaleEdit ScaleEdits[] = {
    {"none", [](Transform&, Transform&, Transform&, Transform&) {}, 0.063f},
    {"the mast scaled evenly",
     [](Transform& mast, Transform&, Transform&, Transform&) { mast.SetLocalScale(Vec3{4.0f}); },
     0.84f},
    {"the mast mirrored",
     [](Transform& mast, Transform&, Transform&, Transform&) { mast.SetLocalScale(Vec3{-0.3f}); },
     -0.063f},
    {"the boom stretched",
     [](Transform&, Transform& boom, Transform&, Transform&) {
         boom.SetLocalScale({0.3f, 1.0f, 0.3f});
     },
     std::nullopt},
    {"the block stretched",
     [](Transform&, Transform&, Transform& block, Transform&) {
         block.SetLocalScale({0.7f, 0.7f, 2.0f});
     },
     std::nullopt},
    {"the boom stretched, then even again",
     [](Transform&, Transform& boom, Transform& block, Transform&) {
         boom.SetLocalScale({0.3f, 1.0f, 0.3f});
         // Composes the block while the boom is stretched, so an uneven result is there to be
         // overturned by the next line.
         static_cast<void>(block.GetPosition());
         boom.SetLocalScale(Vec3{0.3f});
     },
     0.063f},
    {"the block hung on the winch, keeping its world pose",
     [](Transform&, Transform&, Transform& block, Transform& winch) { block.SetParent(&winch); },
     0.063f},
    {"the block hung on the winch, keeping its local pose",
     [](Transform&, Transform&, Transform& block, Transform& winch) {
         block.SetParent(&winch, false);
     },
     1.4f},
    {"the block hung on a stretched winch",
     [](Transform&, Transform&, Transform& block, Transform& winch) {
         winch.SetLocalScale({2.0f, 1.0f, 2.0f});
         block.SetParent(&winch, false);
     },
     std::nullopt},
    {"the block taken to the top of the scene",
     [](Transform&, Transform&, Transform& block, Transform&) { block.SetParent(nullptr, false); },
     0.7f},
};

class TransformEvenScaleTest : public Testing::SceneTest {
protected:
    // The same offset and turn go to each object, so the chain has real rotations to compose and
    // not just scales.
    Transform& Create(const char* name, Transform* parent, float scale) {
        Transform& made = scene.CreateObject(name, parent).GetTransform();
        made.SetLocalPosition({1.0f, 2.0f, -1.0f});
        made.SetLocalEulerAngles({15.0f, -40.0f, 25.0f});
        made.SetLocalScale(Vec3{scale});
        return made;
    }
};

TEST_F(TransformEvenScaleTest, ReadsTheComposedScaleWithoutComposingAndFollowsEveryChange) {
    for (const bool composedBefore : {false, true}) {
        for (const ScaleEdit& edit : ScaleEdits) {
            SCOPED_TRACE(testing::Message()
                         << edit.what << (composedBefore ? ", composed before" : ""));
            // A new chain for each edit, as edits change scales and parents for good.
            Transform& mast = Create("Mast", nullptr, 0.3f);
            Transform& boom = Create("Boom", &mast, 0.3f);
            Transform& block = Create("Block", &boom, 0.7f);
            Transform& winch = Create("Winch", nullptr, 2.0f);
            if (composedBefore) {
                // Reading a position composes the pose up the chain; the winch stands apart from
                // the block and needs its own read.
                static_cast<void>(block.GetPosition());
                static_cast<void>(winch.GetPosition());
            }
            edit.apply(mast, boom, block, winch);

            // This read has to come before the position read below, which would compose the pose
            // and leave the other path untested.
            const std::optional<float> unread = block.EvenWorldScale();
            static_cast<void>(block.GetPosition());
            const std::optional<float> composed = block.EvenWorldScale();
            // Asserted rather than expected, because the optionals are dereferenced below.
            ASSERT_EQ(unread.has_value(), edit.expected.has_value());
            ASSERT_EQ(composed.has_value(), edit.expected.has_value());
            if (edit.expected) {
                EXPECT_FLOAT_EQ(*composed, *edit.expected);
                // Exact on purpose: a product taken in another order may differ in its last bit,
                // which EXPECT_FLOAT_EQ would let through.
                EXPECT_EQ(*unread, *composed);
                // The lossy scale is compared without the sign, which matters for the mirrored
                // mast at -0.063.
                EXPECT_EQ(std::abs(*composed), block.GetLossyScale().x);
            }
            // The block goes first, since after some edits it hangs on the winch and otherwise on
            // the boom or nothing; this way no transform is reached after its parent is gone.
            for (Transform* t : {&block, &boom, &mast, &winch}) {
                scene.DestroyImmediate(t->GetSceneObject());
            }
        }
    }
}

// Rigs deeper than a skeleton (a long ladder, a crane's boom of links) are read the same.
TEST_F(TransformEvenScaleTest, ADeepChainReadsTheScaleItsPoseIsComposedWith) {
    for (const int depth : {3, 16, 17, 40}) {
        SCOPED_TRACE(depth);
        Transform* link = nullptr;
        for (int i = 0; i < depth; ++i) {
            link = &Create("Link", link, i % 2 == 0 ? 0.9f : 1.3f);
        }
        const std::optional<float> unread = link->EvenWorldScale();
        static_cast<void>(link->GetPosition());
        ASSERT_TRUE(unread.has_value());
        EXPECT_EQ(*unread, *link->EvenWorldScale());
        link->GetParent()->SetLocalScale({1.0f, 1.0f, 2.0f});
        EXPECT_FALSE(link->EvenWorldScale().has_value());
    }
}

}  // namespace
