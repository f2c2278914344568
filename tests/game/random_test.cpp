#include "platform/game/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace trassa::game {
namespace {

TEST(RandomTest, UniformStaysInTheInclusiveRangeAndReachesBothEnds) {
  struct Case {
    int a, b;
  };
  for (const Case& c : {Case{0, 109}, Case{0, 81}, Case{-3, 3}, Case{7, 7}}) {
    TRandom random(12345);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
      const int v = random.Uniform(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LE(v, c.b);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.b - c.a + 1) << c.a << ".." << c.b;
  }
}

TEST(RandomTest, SeedFixesTheSequence) {
  TRandom first(99);
  TRandom second(7);
  second.Seed(99);
  std::vector<int> a, b;
  for (int i = 0; i < 20; ++i) {
    a.push_back(first.Uniform(0, 1000));
    b.push_back(second.Uniform(0, 1000));
  }
  EXPECT_EQ(a, b);
  TRandom other(100);
  std::vector<int> c;
  for (int i = 0; i < 20; ++i) c.push_back(other.Uniform(0, 1000));
  EXPECT_NE(a, c);
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int want;
  };
  const Case cases[] = {
      {2.5, 2},   {3.5, 4},   {0.5, 0},    {1.5, 2},    {-0.5, 0},   {-1.5, -2}, {-2.5, -2},
      {2.49999, 2}, {2.50001, 3}, {2.0, 2}, {2.9, 3},   {-2.6, -3},  {3.0000000001, 3}, {1e6 + 0.5, 1000000},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.want) << c.value;
}

}  // namespace
}  // namespace trassa::game
