#include "driver/orvane.hpp"

#include "orvane/names/images.hpp"
#include "orvane/names/values.hpp"
#include "orvane/textio/output.hpp"

namespace orvane {

constinit Enumeration_IO<Fruit> Fruit_IO("a-tienio:59 instantiated at orvane:24",
                                         "a-tienio:86 instantiated at orvane:24");
constinit Enumeration_IO<Cars> Car_IO("a-tienio:59 instantiated at orvane:25",
                                      "a-tienio:86 instantiated at orvane:25");
constinit Enumeration_IO<bool> Boolean_IO(5, Image_Boolean, Find_Boolean, "a-tienio:59 instantiated at orvane:26",
                                          "a-tienio:86 instantiated at orvane:26");

void Orvane() {
  FruitSet::Set_Type SetA, SetB;
  // Reading a set that was never given a value would be undefined, so a set declared without one
  // is the empty set, and the second report says FALSE.
  CarSet::Set_Type SetD;
  bool IsInSet;

  SetA = FruitSet::Universal_Set;
  SetB = FruitSet::Empty_Set;

  IsInSet = FruitSet::Is_Member(SetA, Fruit::Apple);
  Put(" apple is in setA is: ");
  Boolean_IO.Put(IsInSet);
  New_Line();

  IsInSet = CarSet::Is_Member(SetD, Cars::LTD);
  Put(" ford is in setD is: ");
  Boolean_IO.Put(IsInSet);

  IsInSet = FruitSet::Is_Member(SetB, Fruit::Apple);
  Put(" apple is in setB is: ");
  Boolean_IO.Put(IsInSet);
  New_Line();

  for (int Pass = 1; Pass <= 2; ++Pass) {
    for (int F = static_cast<int>(Fruit::Apple); F <= static_cast<int>(Fruit::Mango); ++F)
      Fruit_IO.Put(static_cast<Fruit>(F), 10);
    New_Line();
  }
}

}  // namespace orvane
