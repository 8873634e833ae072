/*
 * Checks the point layouts that box and radial formations produce, along with the authored fields
 * they declare. Tests build a formation by writing values through the field list that its own
 * DeclareFields fills, optionally size it with InitializeFormation, then walk EvaluatePoints and
 * compare the collected points in order. Layout checks first take out the constant noise shift, so
 * the expected tables hold plain positions. The later tests set noise and spread on both kinds of
 * formation at once, then check that walks can be repeated and that walking does not allocate.
 */
#include "enemies/FormationBox.h"
#include "enemies/FormationRadial.h"

#include "platform/maths/Noise.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ranges>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace {

using Platform::PerlinNoise;
using Platform::Vec2;
using Platform::Vec3;
using Skyhoist::FormationBase;
using Skyhoist::FormationBox;
using Skyhoist::FormationPoints;
using Skyhoist::FormationRadial;

// Checked at compile time because the tests read the sequence through range-for and begin().
static_assert(std::ranges::input_range<FormationPoints>);

using Authored = std::variant<float, int, bool>;

// A formation's authored fields as its DeclareFields lists them, so tests author formations the
// way the spawner's data will.
template <class Formation>
class FieldList {
public:
    using Member = std::variant<float Formation::*, int Formation::*, bool Formation::*>;
    // The range stays empty unless a Range call follows the Add that made the field.
    struct Field {
        std::string name;
        Member member;
        std::optional<std::pair<float, float>> range;
    };

    // DeclareFields calls back into Add and Range on this object, so the list is complete once
    // construction ends and keeps the order of declaration.
    FieldList() { Formation::DeclareFields(*this); }

    // V is deduced from the member pointer, and only float, int and bool members fit the variant.
    template <class V>
    FieldList& Add(std::string name, V Formation::*member) {
        _fields.push_back({std::move(name), member, std::nullopt});
        return *this;
    }
    // Applies to the field added last, so an Add must come first: back() on an empty list is
    // undefined. Bounds are floats even for int fields, as with _amount and its 3 to 100.
    FieldList& Range(float min, float max) {
        _fields.back().range = std::pair{min, max};
        return *this;
    }

    const std::vector<Field>& Fields() const { return _fields; }

    // The value must have the field's own type: an int for an int field, and so on.
    void Set(Formation& formation, std::string_view name, Authored value) const {
        const auto field = std::ranges::find(_fields, name, &Field::name);
        // A failed ASSERT returns from Set only, before the end iterator is dereferenced. The
        // calling test runs on with the field unchanged, but is marked as failed.
        ASSERT_NE(field, _fields.end()) << "no field " << name;
        std::visit(
            [&](auto member) {
                using V = std::remove_reference_t<decltype(formation.*member)>;
                // No conversion is made: writing 5 to a float field fails here, where 5.0f passes.
                // The return leaves just the lambda, before std::get could throw.
                ASSERT_TRUE(std::holds_alternative<V>(value)) << name << " has another type";
                formation.*member = std::get<V>(value);
            },
            field->member);
    }

    Authored Get(const Formation& formation, const Field& field) const {
        // Wrapping the value in the variant keeps its type, so a comparison tells int 10 from
        // float 10.
        return std::visit([&](auto member) { return Authored{formation.*member}; }, field.member);
    }

private:
    std::vector<Field> _fields;
};

// Starts from a default formation, so fields not named keep their defaults. Declared ranges are
// not applied, which lets tests use values outside them, such as 0 for _rings or 2 for _amount.
template <class Formation>
Formation Make(std::initializer_list<std::pair<std::string_view, Authored>> values) {
    Formation formation;
    const FieldList<Formation> fields;
    for (const auto& [name, value] : values) {
        fields.Set(formation, name, value);
    }
    return formation;
}

std::vector<Vec3> Collect(const FormationPoints& sequence) {
    std::vector<Vec3> points;
    for (const Vec3& point : sequence) {
        points.push_back(point);
    }
    return points;
}

// The temporary sequence lives until Collect returns, and the result holds copies, so it stays
// valid after the sequence is gone.
std::vector<Vec3> Walk(FormationBase& formation) { return Collect(formation.EvaluatePoints()); }

// With the noise scale at 0 every point samples the noise at the origin, so the layout itself is
// each point less that one shift.
std::vector<Vec2> Layout(const std::vector<Vec3>& points) {
    const float shift = PerlinNoise(0.0f, 0.0f);
    std::vector<Vec2> layout;
    for (const Vec3& point : points) {
        // The ground plane is x and z, so the y of each Vec2 holds a world z. Only the noise shift
        // is undone, not the spread, so callers must leave _spread at its default of 1.
        layout.emplace_back(point.x - shift, point.z - shift);
    }
    return layout;
}

// Order counts, since points are compared index by index; the size check comes first to keep those
// indexes in bounds. Height is compared exactly, while x and z get a tolerance for the rounding of
// adding and removing the shift.
void ExpectLayout(const std::vector<Vec3>& points, const std::vector<Vec2>& expected) {
    ASSERT_EQ(points.size(), expected.size());
    const std::vector<Vec2> layout = Layout(points);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(points[i].y, 0.0f) << "point " << i;
        EXPECT_NEAR(layout[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(layout[i].y, expected[i].y, 1e-5f) << "point " << i;
    }
}

// Values are compared exactly, so this counts columns or rows only while their points share one
// coordinate. An _offset breaks that for x: two columns with odd rows moved by 0.75 give four
// values.
std::size_t DistinctCount(const std::vector<Vec3>& points, float Vec3::*axis) {
    std::set<float> values;
    for (const Vec3& point : points) {
        values.insert(point.*axis);
    }
    return values.size();
}

struct DeclaredField {
    std::string name;
    Authored fallback;
    std::optional<std::pair<float, float>> range;
};

// Names, defaults and ranges must match in declaration order. Defaults are read from a freshly
// constructed formation, not from the declaration, which carries none.
template <class Formation>
void ExpectDeclared(const std::vector<DeclaredField>& expected) {
    const FieldList<Formation> fields;
    const Formation fresh;
    ASSERT_EQ(fields.Fields().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& field = fields.Fields()[i];
        EXPECT_EQ(field.name, expected[i].name);
        EXPECT_EQ(fields.Get(fresh, field), expected[i].fallback) << field.name;
        EXPECT_EQ(field.range, expected[i].range) << field.name;
    }
}

TEST(FormationFields, BoxDeclaresItsAuthoredFieldsWithDefaultsAndRanges) {
    ExpectDeclared<FormationBox>({
        {"_noise", 0.0f, std::pair{0.0f, 1.0f}},
        {"_spread", 1.0f, std::pair{0.0f, 10.0f}},
        {"_unitWidthRatio", 5.0f, std::pair{0.0f, 10.0f}},
        {"_unitDepthRatio", 5.0f, std::pair{0.0f, 10.0f}},
        {"_hollow", false, std::nullopt},
        {"_offset", 0.0f, std::pair{0.0f, 10.0f}},
    });
}

TEST(FormationFields, RadialDeclaresItsAuthoredFieldsWithDefaultsAndRanges) {
    ExpectDeclared<FormationRadial>({
        {"_noise", 0.0f, std::pair{0.0f, 1.0f}},
        {"_spread", 1.0f, std::pair{0.0f, 10.0f}},
        {"_amount", 10, std::pair{3.0f, 100.0f}},
        {"_radius", 1.0f, std::pair{0.5f, 20.0f}},
        {"_radiusGrowthMultiplier", 0.0f, std::pair{0.0f, 10.0f}},
        {"_rotations", 1.0f, std::pair{1.0f, 10.0f}},
        {"_rings", 1, std::pair{1.0f, 10.0f}},
        {"_ringDepthOffset", 1.0f, std::pair{0.0f, 10.0f}},
        {"_ringWidthOffset", 0.0f, std::pair{0.0f, 10.0f}},
    });
}

// Columns first, each walked front to back; the box runs from -size / 2 to size / 2 - 1.
TEST(FormationBox, NeverSizedTakesItsCountsFromTheDefaultRatios) {
    FormationBox box;
    const std::vector<Vec3> points = Walk(box);
    const std::vector<float> steps = {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f};
    std::vector<Vec2> expected;
    for (const float x : steps) {
        for (const float z : steps) {
            expected.emplace_back(x, z);
        }
    }
    ExpectLayout(points, expected);
}

// The total is what InitializeFormation is asked for; columns times rows may be less. Cases that
// never size the box pass 0, which then shows up only in failure messages.
struct SizeCase {
    float widthRatio;
    float depthRatio;
    int total;
    std::size_t columns;
    std::size_t rows;
};

// The point count alone could not tell a 2 x 8 box from an 8 x 2 or 4 x 4 one, so each axis is
// counted too.
void ExpectSize(FormationBox& box, const SizeCase& c) {
    const std::vector<Vec3> points = Walk(box);
    EXPECT_EQ(points.size(), c.columns * c.rows) << "total " << c.total;
    EXPECT_EQ(DistinctCount(points, &Vec3::x), c.columns) << "total " << c.total;
    EXPECT_EQ(DistinctCount(points, &Vec3::z), c.rows) << "total " << c.total;
}

TEST(FormationBox, SizedForAnAmountMayHoldFewer) {
    // The expected columns are the rounded square root of total x width ratio / depth ratio, and
    // the rows are total / columns rounded down. For 7 at equal ratios the root is about 2.65,
    // giving 3 columns and 2 rows: six points, one short.
    const std::vector<SizeCase> cases = {
        {5.0f, 5.0f, 25, 5, 5}, {5.0f, 5.0f, 10, 3, 3}, {5.0f, 5.0f, 12, 3, 4},
        {5.0f, 5.0f, 7, 3, 2},  {2.0f, 8.0f, 16, 2, 8},
    };
    for (const SizeCase& c : cases) {
        auto box = Make<FormationBox>(
            {{"_unitWidthRatio", c.widthRatio}, {"_unitDepthRatio", c.depthRatio}});
        box.InitializeFormation(c.total);
        ExpectSize(box, c);
    }
}

// Widths of exactly 2.5, 3.5 and 1.5 columns: halves go to the even neighbour.
TEST(FormationBox, SizedWidthRoundsHalvesToEven) {
    // The roots are exact: 6.25 / 4 x 4 = 6.25 gives 2.5, 12.25 gives 3.5 and 2.25 gives 1.5.
    // Rounding halves up would make the first 3 columns; rounding them down would make the other
    // two 3 and 1.
    const std::vector<SizeCase> cases = {
        {6.25f, 4.0f, 4, 2, 2},
        {1.75f, 1.0f, 7, 4, 1},
        {0.25f, 1.0f, 9, 2, 4},
    };
    for (const SizeCase& c : cases) {
        auto box = Make<FormationBox>(
            {{"_unitWidthRatio", c.widthRatio}, {"_unitDepthRatio", c.depthRatio}});
        box.InitializeFormation(c.total);
        ExpectSize(box, c);
    }
}

TEST(FormationBox, NeverSizedRoundsRatioHalvesToEven) {
    // Without sizing, the ratios themselves are rounded to counts, and the minimum of one column
    // does not apply: 0.5 becomes 0. The last case expects 0 rows despite its depth of 5, because
    // an empty walk has no z values to count.
    const std::vector<SizeCase> cases = {
        {2.5f, 3.5f, 0, 2, 4},
        {4.5f, 1.5f, 0, 4, 2},
        {0.5f, 5.0f, 0, 0, 0},  // no columns at all, so nothing
    };
    for (const SizeCase& c : cases) {
        auto box = Make<FormationBox>(
            {{"_unitWidthRatio", c.widthRatio}, {"_unitDepthRatio", c.depthRatio}});
        ExpectSize(box, c);
    }
}

// Widths that round to nothing, or ratios of 0, still give a box of at least one row and one
// column, never more positions than asked for.
TEST(FormationBox, DegenerateRatiosKeepAtLeastOneColumnAndRow) {
    // The width is held between 1 and the total. Ratios 5 and 0 give an infinite width, cut to 6
    // columns; 0 and 0 give no number at all and fall to 1 column; 10 and 1 for a single unit give
    // about 3.16, cut to 1.
    const std::vector<SizeCase> cases = {
        {0.1f, 10.0f, 1, 1, 1}, {0.0f, 5.0f, 6, 1, 6},  {5.0f, 0.0f, 6, 6, 1},
        {0.0f, 0.0f, 4, 1, 4},  {10.0f, 1.0f, 1, 1, 1},
    };
    for (const SizeCase& c : cases) {
        auto box = Make<FormationBox>(
            {{"_unitWidthRatio", c.widthRatio}, {"_unitDepthRatio", c.depthRatio}});
        box.InitializeFormation(c.total);
        ExpectSize(box, c);
    }
}

struct HollowCase {
    float widthRatio;
    float depthRatio;
    std::vector<Vec2> corners;
};

TEST(FormationBox, HollowKeepsOnlyTheCorners) {
    // Corners come in walking order, column by column. In a box one unit wide or deep the corners
    // coincide, and each position must appear once: 1 x 3 gives two points and 1 x 1 gives one.
    const std::vector<HollowCase> cases = {
        {3.0f, 3.0f, {{-1.5f, -1.5f}, {-1.5f, 0.5f}, {0.5f, -1.5f}, {0.5f, 0.5f}}},
        {4.0f, 2.0f, {{-2.0f, -1.0f}, {-2.0f, 0.0f}, {1.0f, -1.0f}, {1.0f, 0.0f}}},
        {1.0f, 3.0f, {{-0.5f, -1.5f}, {-0.5f, 0.5f}}},
        {2.0f, 1.0f, {{-1.0f, -0.5f}, {0.0f, -0.5f}}},
        {1.0f, 1.0f, {{-0.5f, -0.5f}}},
    };
    for (const HollowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widthRatio << " x " << c.depthRatio);
        auto box = Make<FormationBox>({{"_unitWidthRatio", c.widthRatio},
                                       {"_unitDepthRatio", c.depthRatio},
                                       {"_hollow", true}});
        ExpectLayout(Walk(box), c.corners);
    }
}

// Sizing ignores _hollow: ten units give a 3 x 3 grid either way, and only its corners are then
// kept.
TEST(FormationBox, HollowSizedForTenKeepsFourOfNine) {
    auto solid = Make<FormationBox>({});
    auto hollow = Make<FormationBox>({{"_hollow", true}});
    solid.InitializeFormation(10);
    hollow.InitializeFormation(10);
    EXPECT_EQ(Walk(solid).size(), 9u);
    EXPECT_EQ(Walk(hollow).size(), 4u);
}

TEST(FormationBox, OddRowsShiftSideways) {
    auto box = Make<FormationBox>(
        {{"_unitWidthRatio", 2.0f}, {"_unitDepthRatio", 3.0f}, {"_offset", 0.75f}});
    // Rows are counted from 0 within each column, so only the middle row, z = -0.5, is odd: its x
    // goes from -1 to -0.25 and from 0 to 0.75.
    ExpectLayout(Walk(box), {{-1.0f, -1.5f},
                             {-0.25f, -0.5f},
                             {-1.0f, 0.5f},
                             {0.0f, -1.5f},
                             {0.75f, -0.5f},
                             {0.0f, 0.5f}});
}

struct RingCase {
    int amount;
    int rings;
    std::size_t perRing;
};

// Each ring is a radius further out (the default depth offset of 1).
TEST(FormationRadial, EveryRingGetsTheAmountOverTheRingCount) {
    // The share is an integer division, so leftovers are dropped: 10 over 3 rings gives 3 each and
    // nine points in all, and 2 over 3 gives none.
    const std::vector<RingCase> cases = {{10, 3, 3}, {10, 1, 10}, {12, 4, 3}, {7, 2, 3}, {2, 3, 0}};
    for (const RingCase& c : cases) {
        auto radial = Make<FormationRadial>({{"_amount", c.amount}, {"_rings", c.rings}});
        const std::vector<Vec2> layout = Layout(Walk(radial));
        ASSERT_EQ(layout.size(), c.perRing * static_cast<std::size_t>(c.rings)) << c.amount;
        for (std::size_t i = 0; i < layout.size(); ++i) {
            // The integer division turns a point index into its ring: with 3 per ring, point 4 is
            // on ring 1, at radius 2. When perRing is 0 the size check above has required an empty
            // layout, so the loop body never divides by it.
            const float ringRadius = 1.0f + static_cast<float>(i / c.perRing);
            EXPECT_NEAR(glm::length(layout[i]), ringRadius, 1e-5f) << c.amount << ", point " << i;
        }
    }
}

TEST(FormationRadial, InitializeSetsTheAmount) {
    auto single = Make<FormationRadial>({});
    auto five = Make<FormationRadial>({{"_rings", 5}});
    single.InitializeFormation(12);
    // Twelve over five rings is 2 each, so ten points are walked below, while the single ring
    // holds all twelve.
    five.InitializeFormation(12);
    EXPECT_EQ(Walk(single).size(), 12u);
    EXPECT_EQ(Walk(five).size(), 10u);
}

TEST(FormationRadial, NoRingsGiveNoPoints) {
    // Zero is below the declared range and would be the divisor of each ring's share, so it has to
    // end in an empty walk.
    auto radial = Make<FormationRadial>({{"_rings", 0}});
    EXPECT_TRUE(Walk(radial).empty());
}

TEST(FormationRadial, ARingSpacesItsPointsEvenlyFromThePlusXAxis) {
    auto radial = Make<FormationRadial>({{"_amount", 6}});
    // The height of the point at 60 degrees: six points are 60 degrees apart, with x as the cosine
    // and z as the sine, so the second is (0.5, h).
    const float h = std::sqrt(3.0f) * 0.5f;
    ExpectLayout(Walk(radial),
                 {{1.0f, 0.0f}, {0.5f, h}, {-0.5f, h}, {-1.0f, 0.0f}, {-0.5f, -h}, {0.5f, -h}});
}

TEST(FormationRadial, OddRingsAreTurnedByTheWidthOffset) {
    auto radial = Make<FormationRadial>({{"_amount", 6},
                                         {"_rings", 3},
                                         {"_radius", 2.0f},
                                         {"_ringDepthOffset", 0.5f},
                                         {"_ringWidthOffset", Platform::Pi * 0.5f}});
    // Two points per ring at radii 2, 2.5 and 3. Only ring 1 is odd, so its pair moves a quarter
    // turn onto the z axis while rings 0 and 2 stay on x.
    ExpectLayout(
        Walk(radial),
        {{2.0f, 0.0f}, {-2.0f, 0.0f}, {0.0f, 2.5f}, {0.0f, -2.5f}, {3.0f, 0.0f}, {-3.0f, 0.0f}});
}

// The radius grows with each point of a ring and starts again on the next ring.
TEST(FormationRadial, GrowthTurnsEachRingIntoASpiral) {
    auto single = Make<FormationRadial>({{"_amount", 4}, {"_radiusGrowthMultiplier", 0.5f}});
    ExpectLayout(Walk(single), {{1.0f, 0.0f}, {0.0f, 1.5f}, {-2.0f, 0.0f}, {0.0f, -2.5f}});

    auto twoRings = Make<FormationRadial>({{"_amount", 4},
                                           {"_rings", 2},
                                           {"_radiusGrowthMultiplier", 0.5f},
                                           {"_ringDepthOffset", 2.0f}});
    // Ring 1 starts at 1 + 2 = 3 and grows to 3.5. Had the growth carried on from ring 0, it would
    // start at 4.
    ExpectLayout(Walk(twoRings), {{1.0f, 0.0f}, {-1.5f, 0.0f}, {3.0f, 0.0f}, {-3.5f, 0.0f}});
}

TEST(FormationRadial, RotationsWindARingRoundMoreThanOnce) {
    auto radial = Make<FormationRadial>({{"_amount", 4}, {"_rotations", 2.0f}});
    // Two turns over four points make each step half a turn, so the third point lands on the
    // first. Coinciding points are kept, not merged.
    ExpectLayout(Walk(radial), {{1.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}});
}

// A box and a ring with known layouts, the shared fields set alike: the 2 x 2 box and four
// points on the unit circle.
std::vector<std::pair<std::unique_ptr<FormationBase>, std::vector<Vec2>>> KnownLayouts(
    std::initializer_list<std::pair<std::string_view, Authored>> shared) {
    // The paired layouts are the positions before noise and spread, so a test that sets those
    // fields must apply them to the expected values itself.
    std::vector<std::pair<std::unique_ptr<FormationBase>, std::vector<Vec2>>> formations;
    auto box = std::make_unique<FormationBox>(
        Make<FormationBox>({{"_unitWidthRatio", 2.0f}, {"_unitDepthRatio", 2.0f}}));
    auto radial = std::make_unique<FormationRadial>(Make<FormationRadial>({{"_amount", 4}}));
    for (const auto& [name, value] : shared) {
        // Each class needs its own field list, as member pointers are typed by class. This has to
        // happen before the moves below, which leave box and radial null.
        FieldList<FormationBox>{}.Set(*box, name, value);
        FieldList<FormationRadial>{}.Set(*radial, name, value);
    }
    formations.emplace_back(
        std::move(box),
        std::vector<Vec2>{{-1.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 0.0f}});
    formations.emplace_back(
        std::move(radial),
        std::vector<Vec2>{{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}});
    return formations;
}

struct NoiseCase {
    float scale;
    Vec3 position;
};

TEST(FormationNoise, SamplesTheScaledGroundPositionAndShiftsXAndZAlike) {
    // Scale 0 samples the origin wherever the position is. The third case repeats the second at
    // height 40 to show that y plays no part in the sample.
    const std::vector<NoiseCase> cases = {
        {0.0f, {3.7f, 0.0f, -8.2f}},
        {0.5f, {1.3f, 0.0f, 2.9f}},
        {0.5f, {1.3f, 40.0f, 2.9f}},
        {1.0f, {-4.6f, 0.0f, 0.35f}},
    };
    for (const NoiseCase& c : cases) {
        const auto box = Make<FormationBox>({{"_noise", c.scale}});
        const float expected = PerlinNoise(c.scale * c.position.x, c.scale * c.position.z);
        const Vec3 noise = box.GetNoise(c.position);
        EXPECT_EQ(noise, Vec3(expected, 0.0f, expected)) << "scale " << c.scale;
    }
}

// Noise is sampled at the laid-out position and added before the spread scales the point.
TEST(FormationNoise, NoiseThenSpreadFinishEveryPoint) {
    const float scale = 0.3f;
    const float spread = 2.5f;
    for (auto& [formation, layout] : KnownLayouts({{"_noise", scale}, {"_spread", spread}})) {
        const std::vector<Vec3> points = Walk(*formation);
        ASSERT_EQ(points.size(), layout.size());
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const Vec2 at = layout[i];
            const float noise = PerlinNoise(scale * at.x, scale * at.y);
            // For the box's first point, (-1, -1), with noise n, x is (-1 + n) x 2.5 = -2.5 +
            // 2.5n. Adding the noise after the spread would give -2.5 + n instead.
            EXPECT_NEAR(points[i].x, (at.x + noise) * spread, 1e-5f) << "point " << i;
            EXPECT_EQ(points[i].y, 0.0f) << "point " << i;
            EXPECT_NEAR(points[i].z, (at.y + noise) * spread, 1e-5f) << "point " << i;
        }
    }
}

TEST(FormationNoise, NoSpreadGathersEveryPointAtTheOrigin) {
    for (auto& [formation, layout] : KnownLayouts({{"_spread", 0.0f}})) {
        for (const Vec3& point : Walk(*formation)) {
            // Exact comparison works even for points on the negative side, since the -0 they scale
            // to equals 0.
            EXPECT_EQ(point, Vec3(0.0f));
        }
    }
}

TEST(FormationWalk, EachEnumerationStartsAfresh) {
    for (auto& [formation, layout] : KnownLayouts({})) {
        const FormationPoints points = formation->EvaluatePoints();
        const std::vector<Vec3> first = Collect(points);
        // Two steps stay within the four points of each known layout. The calls to begin() that
        // follow must not move this iterator, which still has to read the third point.
        auto partial = points.begin();
        ++partial;
        ++partial;
        EXPECT_EQ(*points.begin(), first[0]);
        EXPECT_EQ(*partial, first[2]);
        EXPECT_EQ(Collect(points), first);
        EXPECT_EQ(Walk(*formation), first);
    }
}

// The points are worked out as they are asked for, not gathered into a list first.
TEST(FormationWalk, WalkingAllocatesNothing) {
    FormationBox box;
    auto radial = Make<FormationRadial>({{"_amount", 50}, {"_rings", 5}});
    box.InitializeFormation(25);
    const std::array<FormationBase*, 2> formations = {&box, &radial};
    float sum = 0.0f;
    // Created after the formations are built and sized, so their allocations are not counted,
    // while the EvaluatePoints calls are. The loop adds to a float rather than using Collect,
    // whose vector would allocate.
    const Testing::AllocationCounter counter;
    for (FormationBase* formation : formations) {
        for (const Vec3& point : formation->EvaluatePoints()) {
            sum += point.x;
        }
    }
    EXPECT_EQ(counter.Count(), 0u);
    // Reading the sum gives the walk a result that is used, so the loop cannot simply be optimised
    // away.
    EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
