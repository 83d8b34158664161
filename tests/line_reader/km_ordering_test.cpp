// The order of the three kilometre reference points.
#include "line_reader/km_ordering.h"

#include <gtest/gtest.h>

#include <array>

namespace brevanto {
namespace {

using Triple = std::array<int32_t, 3>;

// One row: the triples written into the tre, due and uno slots, and the triples expected in those
// slots after progressive_ordina.
struct Case {
  const char* what;
  Triple tre, due, uno;  // as read
  Triple s81, s82, s83;  // after ordering
};

// With distinct first values the largest moves to tre and the smallest to uno; a tie ranks uno
// before due and due before tre. A shared largest first value, or the no-positive-second-value
// row, zeroes all three. In the adjusts-every-slot row and the rows on the second value of tre and
// of due, a triple whose third value is 1 gains 100 on its second value.
TEST(KmOrdering, Table) {
  const Triple zero{0, 0, 0};
  const Case cases[] = {
      {"all zero", zero, zero, zero, zero, zero, zero},
      {"largest first",
       {3000, 0, 0},
       {5000, 0, 0},
       {1000, 0, 0},
       {5000, 0, 0},
       {3000, 0, 0},
       {1000, 0, 0}},
      {"tre leads, tie below it",
       {5000, 1, 2},
       {0, 3, 4},
       {0, 5, 6},
       {5000, 1, 2},
       {0, 5, 6},
       {0, 3, 4}},
      {"tre, due, uno", {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      {"due leads, tre next", {2, 0, 0}, {3, 0, 0}, {1, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      {"due leads, uno next", {1, 0, 0}, {3, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      {"uno leads, tre next", {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      {"uno leads, due next", {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}},
      {"uno leads, tie below it", {7, 1, 0}, {7, 2, 0}, {9, 3, 0}, {9, 3, 0}, {7, 2, 0}, {7, 1, 0}},
      {"shared largest", {0, 0, 0}, {2000, 100, 0}, {2000, 50, 1}, zero, zero, zero},
      {"first values cancel out",
       {100, 0, 0},
       {-100, 0, 0},
       {0, 50, 0},
       {0, 50, 0},
       {-100, 0, 0},
       {100, 0, 0}},
      {"second value of due", {0, 200, 0}, {0, 150, 1}, zero, {0, 250, 1}, {0, 200, 0}, zero},
      {"second value of uno first",
       {0, 300, 0},
       {0, 200, 0},
       {0, 50, 0},
       {0, 50, 0},
       {0, 200, 0},
       {0, 300, 0}},
      {"second value of tre", {0, 5, 1}, {0, -5, 0}, {0, 0, 7}, {0, 105, 1}, {0, -5, 0}, {0, 0, 7}},
      {"no positive second value", {0, -1, 1}, {0, 0, 1}, {0, 0, 1}, zero, zero, zero},
      {"adjusts every slot",
       {3, 0, 1},
       {2, 10, 1},
       {1, 20, 1},
       {3, 100, 1},
       {2, 110, 1},
       {1, 120, 1}},
  };
  // A fresh Build for each row, so no slot carries over from the last.
  for (const Case& c : cases) {
    Build b;
    auto put = [&](int slot, const Triple& t) {
      b.slots[slot].valore1 = t[0];
      b.slots[slot].valore2 = t[1];
      b.slots[slot].valore3 = t[2];
    };
    auto get = [&](int slot) {
      return Triple{b.slots[slot].valore1, b.slots[slot].valore2, b.slots[slot].valore3};
    };
    put(kSlotKmTre, c.tre);
    put(kSlotKmDue, c.due);
    put(kSlotKmUno, c.uno);
    progressive_ordina(b);
    EXPECT_EQ(get(kSlotKmTre), c.s81) << c.what;
    EXPECT_EQ(get(kSlotKmDue), c.s82) << c.what;
    EXPECT_EQ(get(kSlotKmUno), c.s83) << c.what;
  }
}

// Uno's second value 2147483600 plus 100 passes the 32-bit top of 2147483647, so the call throws.
// The slots already hold the new order: uno's triple in tre and tre's in due.
TEST(KmOrdering, AdjustmentBeyond32BitsFailsAfterTheOrdering) {
  Build b;
  b.slots[kSlotKmTre].valore1 = 1;
  b.slots[kSlotKmUno].valore1 = 2;
  b.slots[kSlotKmUno].valore2 = 2147483600;
  b.slots[kSlotKmUno].valore3 = 1;
  EXPECT_THROW(progressive_ordina(b), ReadFailure);
  EXPECT_EQ(b.slots[kSlotKmTre].valore2, 2147483600);  // uno's triple already moved
  EXPECT_EQ(b.slots[kSlotKmDue].valore1, 1);
}

}  // namespace
}  // namespace brevanto
