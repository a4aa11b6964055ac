/*
 * Moves a few bodies around in one collision world and checks which enter, stay and exit events
 * each contact step reports for them. The fixture registers its bodies with world_. Step() runs
 * StepContacts() once and turns the events into strings such as "enter wall-probe". Each step is
 * compared with the one before, so the calls to Step() within a test build on each other and their
 * order matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/physics/CollisionBody.h"
#include "engine/physics/CollisionWorld.h"

namespace engine {
namespace {

btTransform At(btScalar x, btScalar y, btScalar z) {
  return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z));
}

// A unit wall box at the origin and a trigger sphere of radius 0.5 that the tests move.
class ContactSteps : public ::testing::Test {
 protected:
  ContactSteps() : wall_(world_), probe_(world_), other_(world_) {
    wall_.SetBox({0.5f, 0.5f, 0.5f});
    wall_.SetPose(At(0, 0, 0));
    probe_.SetSphere(0.5f);
    probe_.SetTrigger(true);
    probe_.SetPose(At(5, 0, 0));
    other_.SetSphere(0.5f);
    other_.SetPose(At(-5, 0, 0));
    names_ = {{&wall_, "wall"}, {&probe_, "probe"}, {&other_, "other"}};
  }

  std::vector<std::string> Step() {
    // Indexed by the numeric value of e.phase, so the order here must match the phase enum: 0
    // enter, 1 stay, 2 exit.
    static const char* phases[] = {"enter", "stay", "exit"};
    std::vector<std::string> out;
    for (const ContactEvent& e : world_.StepContacts()) {
      out.push_back(std::string(phases[static_cast<int>(e.phase)]) + " " + names_[e.a] + "-" +
                    names_[e.b]);
    }
    return out;
  }
  using Events = std::vector<std::string>;

  // Declared before the bodies so that it is built first and destroyed last; the bodies are
  // constructed on it.
  CollisionWorld world_;
  CollisionBody wall_;
  CollisionBody probe_;
  CollisionBody other_;
  std::map<const CollisionBody*, std::string> names_;
};

TEST_F(ContactSteps, EnterOnceStayWhileOverlappingExitOnSeparation) {
  EXPECT_EQ(Step(), Events{});
  probe_.SetPose(At(0.9f, 0, 0));
  // The sphere reaches back to x = 0.9 - 0.5 = 0.4, which is 0.1 inside the wall's face at 0.5.
  EXPECT_EQ(Step(), Events{"enter wall-probe"});
  EXPECT_EQ(Step(), Events{"stay wall-probe"});
  probe_.SetPose(At(0.5f, 0.2f, 0));
  EXPECT_EQ(Step(), Events{"stay wall-probe"});
  probe_.SetPose(At(1.0f, 0, 0));  // touching only
  EXPECT_EQ(Step(), Events{"exit wall-probe"});
  EXPECT_EQ(Step(), Events{});
}

TEST_F(ContactSteps, DisablingSendsNoExitAndReEnablingWhileOverlappingEntersAgain) {
  probe_.SetPose(At(0.9f, 0, 0));
  EXPECT_EQ(Step(), Events{"enter wall-probe"});
  wall_.SetEnabled(false);
  EXPECT_EQ(Step(), Events{});
  wall_.SetEnabled(true);
  EXPECT_EQ(Step(), Events{"enter wall-probe"});
  // The trigger side works the same way, and so does losing the shape.
  probe_.SetEnabled(false);
  EXPECT_EQ(Step(), Events{});
  probe_.SetEnabled(true);
  EXPECT_EQ(Step(), Events{"enter wall-probe"});
  wall_.ClearShape();
  EXPECT_EQ(Step(), Events{});
  wall_.SetBox({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(Step(), Events{"enter wall-probe"});
}

TEST_F(ContactSteps, OnlyPairsWithATriggerOnCollidingLayersOfDifferentGroupsCount) {
  probe_.SetPose(At(0.9f, 0, 0));
  other_.SetPose(At(0, 0.9f, 0));  // a solid sphere on the wall: never a contact
  EXPECT_EQ(Step(), Events{"enter wall-probe"});

  other_.SetTrigger(true);  // now it is a trigger on the wall, and far from the probe
  EXPECT_EQ(Step(), (Events{"stay wall-probe", "enter wall-other"}));

  // Two triggers overlapping each other make one pair, not two.
  other_.SetPose(At(1.2f, 0.5f, 0));
  // Events come out by pair, not by phase. The wall's nearest point to other_ is (0.5, 0.5, 0),
  // 0.7 away and beyond the radius of 0.5; the probe's centre is about 0.58 away, less than the
  // two radii together.
  EXPECT_EQ(Step(), (Events{"stay wall-probe", "exit wall-other", "enter probe-other"}));

  world_.layers().SetIgnored(0, 3, true);
  probe_.SetLayer(3);
  EXPECT_EQ(Step(), (Events{"exit wall-probe", "exit probe-other"}));
  world_.layers().SetIgnored(0, 3, false);
  EXPECT_EQ(Step(), (Events{"enter wall-probe", "enter probe-other"}));

  probe_.SetGroup(4);
  wall_.SetGroup(4);
  // Only the pair sharing group 4 ends; other_ is not in that group, so its contact with the probe
  // goes on.
  EXPECT_EQ(Step(), (Events{"exit wall-probe", "stay probe-other"}));
}

TEST_F(ContactSteps, DestroyedBodiesLeaveNoPairBehind) {
  {
    CollisionBody temporary(world_);
    temporary.SetBox({1, 1, 1});
    temporary.SetPose(At(5, 0, 0));
    names_[&temporary] = "temporary";
    EXPECT_EQ(Step(), Events{"enter probe-temporary"});
  }
  // The body died while overlapping, and no exit is reported for it, as such an event would carry
  // a dangling pointer.
  EXPECT_EQ(Step(), Events{});
  EXPECT_TRUE(world_.overlappingPairs().empty());
}

}  // namespace
}  // namespace engine
