// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/game/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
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

// The published output of the PCG reference demo (pcg32-demo, round 1):
// pcg32_srandom_r(42, 54), six raw outputs, 65 coin tosses
// (pcg32_boundedrand_r(2), 1 for heads) and 33 dice rolls
// (pcg32_boundedrand_r(6) + 1).  Matching it pins both the generator and the
// bounded draw to the reference, whatever compiler or library built them.
TEST(RandomTest, MatchesThePublishedReferenceSequence) {
  TRandom random(42);
  std::string raw;
  for (int i = 0; i < 6; ++i) {
    char word[12];
    std::snprintf(word, sizeof word, " 0x%08x", static_cast<unsigned>(random.Next()));
    raw += word;
  }
  EXPECT_EQ(raw, " 0xa15c02b7 0x7b47f409 0xba1d3330 0x83d2f293 0xbfa4784b 0xcbed606e");
  std::string coins;
  for (int i = 0; i < 65; ++i) coins += random.Uniform(0, 1) == 1 ? 'H' : 'T';
  EXPECT_EQ(coins, "HHTTTHTHHHTHTTTHHHHHTTTHHHTHTHTHTTHTTTHHHHHHTTTTHHTTTTTHTTTTTTTHT");
  std::string rolls;
  for (int i = 0; i < 33; ++i) rolls += " " + std::to_string(random.Uniform(1, 6));
  EXPECT_EQ(rolls, " 3 4 1 1 2 2 3 2 4 3 2 4 3 3 5 2 3 1 3 1 5 1 4 1 5 6 4 6 6 2 6 3 3");
}

// The range INT_MIN..0 of 2^31 + 1 values leaves 2^31 - 1 values of a draw over: those draws are
// thrown away, the next ones taken modulo the range.  The full int range
// takes every draw as it is, as the offset from INT_MIN.
TEST(RandomTest, BoundedDrawRejectsTheDrawsBelowTheThreshold) {
  constexpr std::uint32_t kRange = (1u << 31) + 1u;
  constexpr std::uint32_t kThreshold = (1u << 31) - 1u;
  TRandom drawn(2024);
  TRandom raw(2024);
  int rejected = 0;
  for (int i = 0; i < 200; ++i) {
    std::uint32_t next = raw.Next();
    while (next < kThreshold) {
      next = raw.Next();
      ++rejected;
    }
    ASSERT_EQ(drawn.Uniform(INT_MIN, 0), INT_MIN + static_cast<int>(next % kRange)) << i;
  }
  EXPECT_GT(rejected, 50);  // about one draw in two is below the threshold

  TRandom full(5);
  TRandom fullRaw(5);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(full.Uniform(INT_MIN, INT_MAX), static_cast<int>(0x80000000u + fullRaw.Next()));
}

}  // namespace
}  // namespace trassa::game
