/*
 * Sends options the OnBtnPart message, or buys through a category, then checks what is left in the
 * scene and in the preference store. Cars are built switched off, so stored strings and component
 * fields are in place before SetActive(true) starts the components. The category tests take a car
 * from BuildCar and compare unlocked flags with the "LockedParts" strings. The tests of the kinds
 * use the smaller car of PartKinds, which WheelSet extends with four mount points. No tuning
 * controller runs here, so each of those tests sends the chosen and unchosen messages itself, in
 * the order it wants to check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/damage_parts.h"
#include "garage/length_setting.h"
#include "garage/material_part.h"
#include "garage/replaceable_part.h"
#include "garage/textured_part.h"
#include "garage/tuning_fixture.h"
#include "garage/wheel_part.h"
#include "platform/render/rendering.h"
#include "platform/core/world.h"

namespace {

using namespace tuning_testing;
using platform::Quat;
using platform::Vec3;
using Flags = std::vector<bool>;

// Reads the live flags of the CommonParts, not the stored string. The position is the place in the
// layout, which differs from the category value when a layout skips values.
Flags UnlockedFlags(const FixtureCar& car, size_t position) {
  Flags flags;
  for (size_t j = 0; j < car.categories.at(position).parts.size(); ++j) flags.push_back(car.Part(position, j).unlocked);
  return flags;
}

// ---- the category ---------------------------------------------------------------------

TEST_F(TuningWorld, WithNothingStoredOptionZeroIsUnlockedAndTheOthersLocked) {
  // One category of value 0 with nine parts on car 0, so its key is "LockedParts" followed by 0
  // and 0.
  FixtureCar car = BuildCar("Car", 0, Layout({9}));
  car.root->SetActive(true);
  EXPECT_EQ(UnlockedFlags(car, 0), (Flags{true, false, false, false, false, false, false, false, false}));
  EXPECT_EQ(Stored("LockedParts00"), std::nullopt) << "reading stores nothing";
}

TEST_F(TuningWorld, BuyingOptionThreeOfCategoryFiveOnCarTwoStoresItUnderLockedParts25) {
  // Category value 5 is the only one in this layout, so it sits at position 0 while its key still
  // ends in 5.
  FixtureCar car = BuildCar("Car", 2, {{5, 9}});
  car.root->SetActive(true);
  game::CarPartCategory& headlights = *car.categories[0].category;
  headlights.UnlockedPart(3);
  // The digit at index 3 comes from the purchase and the one at index 0 from the default: with
  // nothing stored, option 0 counts as unlocked, and buying writes that down too.
  EXPECT_EQ(Stored("LockedParts25"), "100100000");
  EXPECT_EQ(headlights.installedPartIndex, 3);
}

TEST(TuningUnlockedString, AShortStringLocksTheMissingOptionsAndBuyingBeyondItPadsWithZeros) {
  struct Case {
    const char* stored;
    Flags unlocked;
    int bought;
    const char* after;
  };
  // The car has three parts. Buying 4 on "1" fills indexes 1 to 3 with zeros and gives "10001",
  // although no part 4 exists. In "0110" the fourth digit has no part but is kept, and option 0
  // stays locked because a stored 0 beats the default. The x in "1x1" reads as locked until buying
  // option 1 replaces it.
  const Case cases[] = {
      {"1", {true, false, false}, 4, "10001"},
      {"11", {true, true, false}, 2, "111"},
      {"0110", {false, true, true}, 0, "1110"},
      {"1x1", {true, false, true}, 1, "111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    // Each row needs its own scene: the constructor installs an empty store, so no purchase
    // carries over to the next row.
    TuningScene scene;
    scene.Store().WriteString("LockedParts10", c.stored);
    FixtureCar car = scene.BuildCar("Car", 1, Layout({3}));
    car.root->SetActive(true);
    EXPECT_EQ(UnlockedFlags(car, 0), c.unlocked);
    car.categories[0].category->UnlockedPart(c.bought);
    EXPECT_EQ(scene.Stored("LockedParts10"), c.after);
  }
}

TEST_F(TuningWorld, ACategoryOnACarWithoutItsRecordKeepsTheDesignersFlags) {
  Store().WriteString("LockedParts00", "111");
  FixtureCar car = BuildCar("Car", 0, Layout({3}), WithoutRecord());
  // Set by hand before the car is switched on. It must survive, the stored "111" must be ignored,
  // and option 0 must not be opened by default.
  car.Part(0, 2).unlocked = true;
  car.root->SetActive(true);
  EXPECT_EQ(UnlockedFlags(car, 0), (Flags{false, false, true}));
  EXPECT_TRUE(car.categories[0].category->partsUnlockedArray.empty());
}

// ---- the kinds --------------------------------------------------------------------------

// A car root with DamageParts, its "Tuning" child, one category and one option
// carrying the kind under test, all switched on by Build().
class PartKinds : public TuningWorld {
 public:
  // Leaves the car inactive, so a test can add the kind to the option and fill its fields before
  // anything starts. DamageParts sits on the root, above the options, where a body part registers
  // the meshes of its copy.
  PartKinds() {
    car = engine.CreateObject("Car");
    car->SetActive(false);
    damage = car->AddComponent<game::DamageParts>();
    GameObject* tuningChild = engine.CreateObject("Tuning", car);
    tuningChild->SetTag("Tuning");
    category = engine.CreateObject("Category", tuningChild);
    category->AddComponent<game::CarPartCategory>();
    option = engine.CreateObject("Option", category);
    option->AddComponent<game::CommonPart>();
  }
  // Call it last, once the components under test have their fields.
  void Build() { car->SetActive(true); }
  // As the tuning controller tells an option.
  void Choose(GameObject* part, bool chosen) { engine.SendMessage(*part, "OnBtnPart", chosen); }
  void Choose(bool chosen) { Choose(option, chosen); }

  // Position and turn are local to the parent, so they equal world values only under a parent that
  // is itself unmoved.
  GameObject* Child(const std::string& name, GameObject* parent, Vec3 at = {}, Quat turn = Quat::Identity()) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(turn);
    return o;
  }
  // Counts direct children only. The tests look for copies by the name of their template, so a
  // duplicate copy shows up as a count above one.
  static int ChildrenNamed(const GameObject& parent, const std::string& name) {
    int n = 0;
    for (const GameObject* child : parent.children()) n += child->name() == name ? 1 : 0;
    return n;
  }

  GameObject* car = nullptr;
  game::DamageParts* damage = nullptr;
  GameObject* category = nullptr;
  GameObject* option = nullptr;
};

TEST_F(PartKinds, ABodyPartShownTwiceMakesOneCopyOnTheChassisThatHidingKeepsForTheNextShow) {
  GameObject* spoiler = engine.CreateTemplate("Spoiler");
  spoiler->AddComponent<platform::MeshFilter>();
  // Wing has a mesh and Bolt has none, so of the three objects in the copy exactly two belong in
  // the deform list.
  engine.CreateObject("Wing", spoiler)->AddComponent<platform::MeshFilter>();
  engine.CreateObject("Bolt", spoiler);
  GameObject* chassis = Child("Chassis", car);
  // The scale tells parenting apart from mere placing: under this chassis the copy must take on a
  // world scale of 2.
  chassis->transform().SetLocalScale({2, 2, 2});
  // The mount is a child of the car, not of the chassis, so the copy has to take its place from
  // one object and its parent from another. The half turn about y makes forward {0, 0, -1}.
  GameObject* mount = Child("Mount", car, {0, 1, -2}, Quat::Euler(0, 180, 0));
  auto* kind = option->AddComponent<game::ReplaceablePart>();
  kind->tuningPart = spoiler;
  kind->mountPoint = PlaceOf(mount);
  kind->chassis = PlaceOf(chassis);
  Build();

  Choose(true);
  GameObject* copy = kind->installedPart.get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), chassis);
  EXPECT_TRUE(platform::ApproxEqual(copy->transform().position(), {0, 1, -2}));
  EXPECT_TRUE(platform::ApproxEqual(copy->transform().forward(), {0, 0, -1}));
  EXPECT_TRUE(platform::ApproxEqual(copy->transform().lossyScale(), {2, 2, 2}));
  EXPECT_EQ(copy->layer(), 9);
  for (const GameObject* child : copy->children()) EXPECT_EQ(child->layer(), 9) << child->name();
  ASSERT_EQ(damage->deformMeshesList.size(), 2u) << "the copy's mesh and its child's";
  EXPECT_EQ(damage->deformMeshesList[0].get(), copy);
  EXPECT_EQ(damage->deformMeshesList[1]->name(), "Wing");

  Choose(false);
  EXPECT_FALSE(copy->activeSelf());
  // The first message brings back the hidden copy and the second finds it already shown. Neither
  // may create another copy or register the meshes again.
  Choose(true);
  Choose(true);
  EXPECT_EQ(kind->installedPart.get(), copy);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(ChildrenNamed(*chassis, "Spoiler"), 1);
  EXPECT_EQ(damage->deformMeshesList.size(), 2u) << "registered once";
}

TEST_F(PartKinds, ABodyPartWithoutATemplateAddsNothing) {
  GameObject* chassis = Child("Chassis", car);
  // The template is left null, with a valid chassis, so both messages have to pass without adding
  // a child or logging an error.
  option->AddComponent<game::ReplaceablePart>()->chassis = PlaceOf(chassis);
  Build();
  platform::LogCapture log;
  Choose(true);
  Choose(false);
  EXPECT_TRUE(chassis->children().empty());
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
}

// A wheel set on four mount points under a chassis of its own; the wheel
// template has a brake disc "Disc" and a "Rim". Each Build adds a new set.
class WheelSet : public PartKinds {
 public:
  // Hides PartKinds::Build and calls it at the end. On a second call the pointers move on to the
  // new set, while the earlier set stays in the scene with the car already active.
  void Build(float scale, bool withDisc = true) {
    wheel = engine.CreateTemplate("Wheel");
    // A size other than 1 shows whether the scale setting multiplies the size of the template or
    // replaces it.
    wheel->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    GameObject* disc = engine.CreateObject("Disc", wheel);
    disc->transform().SetLocalPosition({0.1f, 0, 0});
    engine.CreateObject("Rim", wheel);
    chassis = Child("Chassis", car);
    set = engine.CreateObject("Set", category);
    set->AddComponent<game::CommonPart>();
    kind = set->AddComponent<game::WheelPart>();
    kind->wheelPart = wheel;
    kind->scale = scale;
    if (withDisc) kind->brakeDisc = disc;
    const Vec3 corners[] = {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}};
    mounts.clear();
    for (size_t i = 0; i < 4; ++i) {
      GameObject* mount = Child("Mount " + std::to_string(i), chassis, corners[i], Quat::Euler(0, 90, 0));
      mounts.push_back(mount);
      kind->mountPoints.emplace_back(PlaceOf(mount));
      // The mount's quarter turn about y points forward along +x. Even wheels add nothing and face
      // {1, 0, 0}; odd ones add 180 degrees and face {-1, 0, 0}.
      kind->rotation.push_back({0, i % 2 == 0 ? 0.0f : 180.0f, 0});
    }
    PartKinds::Build();
  }

  GameObject* wheel = nullptr;
  GameObject* chassis = nullptr;
  GameObject* set = nullptr;
  game::WheelPart* kind = nullptr;
  std::vector<GameObject*> mounts;
};

TEST_F(WheelSet, EachWheelSitsOnItsMountPointTurnedByItsRotationAndScaledBySetting) {
  struct Case {
    float scale;
    float size;
  };
  // Scale 0 means no scaling, so the wheel keeps its 0.5; scale 1.2 gives 0.5 × 1.2 = 0.6.
  for (const Case& c : {Case{0, 0.5f}, Case{1.2f, 0.6f}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    Build(c.scale, false);
    Choose(set, true);
    ASSERT_EQ(kind->installedParts.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      GameObject* copy = kind->installedParts[i].get();
      ASSERT_NE(copy, nullptr);
      EXPECT_EQ(copy->parent(), mounts[i]);
      EXPECT_TRUE(platform::ApproxEqual(copy->transform().position(), mounts[i]->transform().position()));
      EXPECT_TRUE(platform::ApproxEqual(copy->transform().lossyScale(), Vec3{1, 1, 1} * c.size));
      const Vec3 facing = i % 2 == 0 ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
      EXPECT_TRUE(platform::ApproxEqual(copy->transform().forward(), facing)) << "wheel " << i;
      EXPECT_EQ(copy->layer(), 9);
    }
  }
}

TEST_F(WheelSet, TheBrakeDiscMovesToTheChassisAndStaysWhenTheSetIsHidden) {
  Build(0);
  Choose(set, true);
  // One disc from each of the four wheels, now a direct child of the chassis.
  EXPECT_EQ(ChildrenNamed(*chassis, "Disc"), 4);
  GameObject* copy = kind->installedParts[0].get();
  EXPECT_EQ(ChildrenNamed(*copy, "Disc"), 0);
  // The rim was the second child in the template and is first here because the disc has left the
  // wheel.
  EXPECT_EQ(copy->children().at(0)->layer(), 9) << "the rim";
  platform::Transform* found = chassis->transform().Find("Disc");
  ASSERT_NE(found, nullptr);
  GameObject* disc = &found->gameObject();
  // Taken while the wheels are shown, to compare after hiding them.
  const Vec3 where = disc->transform().position();

  Choose(set, false);
  for (const auto& w : kind->installedParts) EXPECT_FALSE(w->activeSelf());
  // The disc no longer hangs under the wheel, so switching the wheel off does not reach it.
  EXPECT_TRUE(disc->activeInHierarchy());
  EXPECT_TRUE(platform::ApproxEqual(disc->transform().position(), where));
  Choose(set, true);
  // New copies would bring four more discs and make eight.
  EXPECT_EQ(ChildrenNamed(*chassis, "Disc"), 4) << "the copies are reused";
  EXPECT_EQ(ChildrenNamed(*mounts[0], "Wheel"), 1);
}

// ---- lowering ------------------------------------------------------------------------------

TEST_F(PartKinds, TwoLoweringOptionsInTurnLeaveTheGarageCarAtTheHeightOfTheSecond) {
  car->transform().SetLocalPosition({3, 0.5f, 4});
  GameObject* wheelA = Child("WheelA", car, {-1, 0.3f, 1});
  GameObject* wheelB = Child("WheelB", car, {1, 0.3f, 1});
  GameObject* second = engine.CreateObject("Second", category);
  second->AddComponent<game::CommonPart>();
  auto lowering = [&](GameObject* part, float delta) {
    auto* kind = part->AddComponent<game::LengthSetting>();
    kind->isGarage = true;
    kind->wheelDeltaPosY = delta;
    kind->wheels = {PlaceOf(wheelA), PlaceOf(wheelB)};
  };
  lowering(option, 0.1f);
  lowering(second, 0.2f);
  Build();

  // The first option is unchosen last, so any undoing on its part would show in the final heights.
  // The wheels end at 0.3 + 0.2 = 0.5 and not at 0.6, so the 0.1 of the first option does not add
  // to the second.
  Choose(option, true);
  Choose(second, true);
  Choose(option, false);
  EXPECT_TRUE(platform::ApproxEqual(wheelA->transform().localPosition(), {-1, 0.5f, 1}));
  EXPECT_TRUE(platform::ApproxEqual(wheelB->transform().localPosition(), {1, 0.5f, 1}));
  EXPECT_TRUE(platform::ApproxEqual(car->transform().localPosition(), {3, 0.2f, 4}));
}

TEST_F(PartKinds, APlaySceneLoweringMovesTheCarPartsDownFromWhereTheyAre) {
  GameObject* body = Child("Body", car, {0, 1, 0});
  auto* kind = option->AddComponent<game::LengthSetting>();
  // isGarage keeps its default, and the listed car parts move instead of the wheels: 1 - 0.25 =
  // 0.75. The later unchoosing must neither lower the body again, to 0.5, nor lift it back to 1.
  kind->wheelDeltaPosY = 0.25f;
  kind->carParts = {PlaceOf(body)};
  Build();
  Choose(true);
  Choose(false);
  EXPECT_TRUE(platform::ApproxEqual(body->transform().localPosition(), {0, 0.75f, 0}));
}

// ---- looks --------------------------------------------------------------------------------

TEST_F(PartKinds, ATextureOptionSetsTheMainTextureAndTheGlowOnlyWhenItHasOne) {
  platform::Material& shared = engine.assets().DeclareMaterial("lights");
  // Gives the material a glow of its own, so an option without one can be seen to leave it alone.
  // It is written through the constant and read back as "_Illum", which pins the property name.
  shared.SetTexture(game::TexturedPart::kIllumTexture, "stock glow");
  GameObject* model = Child("Lights", car);
  auto* renderer = model->AddComponent<platform::Renderer>();
  renderer->SetSharedMaterial(&shared);
  GameObject* glowing = engine.CreateObject("Glowing", category);
  glowing->AddComponent<game::CommonPart>();
  auto texture = [&](GameObject* part, const char* mainTexture, const char* glow) {
    auto* kind = part->AddComponent<game::TexturedPart>();
    kind->tuningTexture = engine.assets().Texture(mainTexture);
    kind->tuningIlluminTexture = glow ? engine.assets().Texture(glow) : nullptr;
    kind->texturingModel = model;
  };
  texture(option, "plain", nullptr);
  texture(glowing, "neon", "neon glow");
  Build();

  Choose(option, true);
  EXPECT_EQ(renderer->material().mainTexture(), "plain");
  EXPECT_EQ(renderer->material().GetTexture("_Illum"), "stock glow");
  Choose(glowing, true);
  // Arrives after the other option was chosen, and must not take the neon textures away again.
  Choose(option, false);
  EXPECT_EQ(renderer->material().mainTexture(), "neon");
  EXPECT_EQ(renderer->material().GetTexture("_Illum"), "neon glow");
  EXPECT_EQ(shared.mainTexture(), "") << "the shared asset is untouched";
}

TEST_F(PartKinds, AMaterialOptionGivesItsMaterialWhenChosenAndLeavesItOtherwise) {
  platform::Material& stock = engine.assets().DeclareMaterial("stock");
  platform::Material& chrome = engine.assets().DeclareMaterial("chrome");
  GameObject* model = Child("Grille", car);
  auto* renderer = model->AddComponent<platform::Renderer>();
  renderer->SetSharedMaterial(&stock);
  auto* kind = option->AddComponent<game::MaterialPart>();
  kind->material.shared = &chrome;
  kind->materialModel = model;
  Build();
  // Sent while the stock material is still on, to show that the message alone does not apply the
  // chrome one. The checks compare pointers, so the renderer must hold the very material asset.
  Choose(false);
  EXPECT_EQ(renderer->sharedMaterial(), &stock);
  Choose(true);
  EXPECT_EQ(renderer->sharedMaterial(), &chrome);
}

}  // namespace
