/*
 * Checks that GetFlags walks the members listed by an enum's EnumValues in ascending order and
 * gives those whose bits are all held by the value. Two small enums cover plain single bits and
 * members that are zero or made of several bits.
 */
#include "game/foundation/EnumExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

enum class Alerts : unsigned {
  Mail = 1 << 3,
  Upgrade = 1 << 0,
  Shop = 1 << 1,
  Daily = 1 << 2,
};

// Listed out of order on purpose: GetFlags walks the values ascending.
constexpr std::array<Alerts, 4> EnumValues(Alerts) { return {Alerts::Mail, Alerts::Upgrade, Alerts::Shop, Alerts::Daily}; }

constexpr Alerts operator|(Alerts a, Alerts b) { return Alerts(unsigned(a) | unsigned(b)); }

// None has no bits, so every value holds it, and Both (3) is held only when Low and High are set
// together.
enum class Layered : int { None = 0, Low = 1, High = 2, Both = 3 };
constexpr std::array<Layered, 4> EnumValues(Layered) { return {Layered::Both, Layered::High, Layered::Low, Layered::None}; }

// T, the type the flags come out as, is given by the caller, while E follows from the argument.
template <class T, class E>
std::vector<T> Flags(E value) {
  std::vector<T> out;
  for (T flag : EnumExtensions::GetFlags<T>(value)) out.push_back(flag);
  return out;
}

TEST(EnumExtensions, GivesEveryHeldFlagInAscendingOrder) {
  EXPECT_EQ(Flags<Alerts>(Alerts::Mail | Alerts::Upgrade | Alerts::Daily),
            (std::vector<Alerts>{Alerts::Upgrade, Alerts::Daily, Alerts::Mail}));
  EXPECT_EQ(Flags<Alerts>(Alerts::Shop), (std::vector<Alerts>{Alerts::Shop}));
  EXPECT_TRUE(Flags<Alerts>(Alerts(0)).empty());
  // Bits that name no member are ignored.
  EXPECT_EQ(Flags<Alerts>(Alerts(0x30u) | Alerts::Shop), (std::vector<Alerts>{Alerts::Shop}));
}

TEST(EnumExtensions, IncludesZeroAndCompositeMembersThatAreHeld) {
  EXPECT_EQ(Flags<Layered>(Layered::Both),
            (std::vector<Layered>{Layered::None, Layered::Low, Layered::High, Layered::Both}));
  EXPECT_EQ(Flags<Layered>(Layered::High), (std::vector<Layered>{Layered::None, Layered::High}));
  // Low is 1, which holds None and Low but not High or Both; asking for int gives their numbers.
  EXPECT_EQ(Flags<int>(Layered::Low), (std::vector<int>{0, 1}));
}

}  // namespace
