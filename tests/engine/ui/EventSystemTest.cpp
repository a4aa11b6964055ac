/*
 * Feeds injected pointer input to the UI event system and checks which objects get the resulting
 * clicks and drags. The fixture gives each test an event system and a canvas, and every button it
 * builds appends its name to one shared list when clicked, so a test reads both the number and the
 * order of clicks from it. Injected input takes effect in a step, so the press, release and tap
 * helpers each step after injecting. Tests that want several pointer changes in the same step call
 * the injector directly and step once afterwards.
 */
#include "engine/ui/EventSystem.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Debug.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

namespace {

using engine::Button;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Records the pointer events it gets, as "name.Event".
class Probe : public engine::Behaviour,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler {
 public:
  // The log is held by reference and shared with the test, so the vector has to outlive the events
  // the probe receives.
  explicit Probe(std::vector<std::string>& log) : log_(log) {}
  void OnPointerDown(engine::PointerEventData&) override { Note("Down"); }
  void OnPointerUp(engine::PointerEventData&) override { Note("Up"); }
  void OnPointerClick(engine::PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(engine::PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(engine::PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(engine::PointerEventData&) override { Note("EndDrag"); }

 private:
  // The object's name is read when the event arrives, so a probe on the object "Card" notes a
  // press as "Card.Down".
  void Note(const std::string& what) { log_.push_back(name() + "." + what); }
  std::vector<std::string>& log_;
};

class EventSystemTest : public uitest::UITest {
 protected:
  // The event system is made anew for each test, which lets one test destroy it without touching
  // the others.
  void SetUp() override {
    UITest::SetUp();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    canvas = MakeCanvas("Canvas");
  }

  // A button with an image covering `screen`; its clicks are counted in clicks[name].
  Button* MakeButton(const std::string& name, engine::Transform& parent, Rect screen) {
    // The image is the surface a raycast finds; the button on the same object handles what the
    // raycast brings.
    RectTransform* rt = Element(name, parent, screen);
    Add<Image>(rt);
    auto* button = Add<Button>(rt);
    // The name is captured by value because the parameter is gone by the time of the click. Each
    // click appends one entry, so two clicks on "Play" leave "Play" in the list twice. This
    // listener is registered first and so runs before those a test adds.
    button->onClick().AddListener([this, name] { clicks.push_back(name); });
    return button;
  }

  // A full-screen image without handlers, as a popup's backdrop.
  Image* MakeBackdrop(engine::Transform& parent) { return Add<Image>(Element("Backdrop", parent, Rect(0, 0, 1080, 1920))); }

  // Injects and then runs one step, so a press and a release made with these helpers fall into
  // separate steps. Pointer changes that should share a step have to go through the injector.
  void Press(Vector2 p, int finger = 0) {
    input.Press(p, finger);
    Step();
  }
  void Release(Vector2 p, int finger = 0) {
    input.Release(p, finger);
    Step();
  }
  // Uses the default finger and takes two steps in all. The click, if there is one, comes in the
  // second.
  void Tap(Vector2 p) {
    Press(p);
    Release(p);
  }

  engine::InputInjector input;
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, TapOnAButtonClicksItOnceAtTheRelease) {
  MakeButton("Play", canvas->transform(), Rect(100, 100, 200, 80));
  Press({150, 120});
  EXPECT_TRUE(clicks.empty());
  Release({150, 120});
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  // Steps without new input must not send the click again.
  Step(3);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, AThrowingClickListenerIsLoggedAndTheLaterOnesStillRun) {
  Button* button = MakeButton("Play", canvas->transform(), Rect(100, 100, 200, 80));
  // With the recorder from MakeButton this listener stands second of three, so the expected list
  // shows that one listener ran before the throw and one after it.
  button->onClick().AddListener([] { throw std::runtime_error("listener broke"); });
  button->onClick().AddListener([this] { clicks.push_back("after the throw"); });
  // The capture has to exist before the tap, since the error is logged while the click is being
  // delivered.
  engine::LogCapture log;
  Tap({150, 120});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "after the throw"}));
  EXPECT_TRUE(log.Contains("listener broke", engine::LogLevel::Error));
  // The log names the event that was being invoked as well as the exception's text, so a broken
  // listener can be traced to its source.
  EXPECT_TRUE(log.Contains("Button.onClick", engine::LogLevel::Error));
}

// The popup lies over the button as a later sibling in the same canvas, or in a canvas with a
// higher sort order that comes first in the hierarchy.
class PopupOverButtonTest : public EventSystemTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PopupOverButtonTest, BackdropSwallowsAClickMeantForAButtonBeneath) {
  const bool ownCanvas = GetParam();
  MakeButton("Shop", canvas->transform(), Rect(100, 100, 200, 80));
  engine::Transform* parent = &canvas->transform();
  if (ownCanvas) {
    engine::Canvas* popups = MakeCanvas("Popups", 10);
    // By hierarchy alone the first sibling would lie beneath the other canvas, so only the sort
    // order of 10 can bring the popup to the front.
    popups->transform().SetAsFirstSibling();
    parent = &popups->transform();
  }
  RectTransform* popup = Element("Popup", *parent, Rect(0, 0, 1080, 1920));
  MakeBackdrop(*popup);
  MakeButton("Close", *popup, Rect(800, 1700, 100, 100));
  // The point lies inside Shop, which spans x 100 to 300 and y 100 to 180, but the backdrop is in
  // front of it. Neither the backdrop nor its parents handle a click, and the event is dropped
  // instead of falling through to the button behind.
  Tap({150, 120});
  EXPECT_TRUE(clicks.empty());
  // Close is a later sibling of the backdrop and therefore lies over it, so the popup's own button
  // still works.
  Tap({850, 1750});
  EXPECT_EQ(clicks, std::vector<std::string>{"Close"});
}

INSTANTIATE_TEST_SUITE_P(SameOrHigherCanvas, PopupOverButtonTest, ::testing::Bool());

// One way to make a button deaf to clicks. The action is a plain function pointer, so the lambdas
// given for it cannot capture anything and get the button as their argument.
struct DisableCase {
  const char* name;
  void (*disable)(Button&);
  // GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
  // the raw bytes of the struct.
  friend void PrintTo(const DisableCase& c, std::ostream* os) { *os << c.name; }
};

class DisabledButtonTest : public EventSystemTest, public ::testing::WithParamInterface<DisableCase> {};

TEST_P(DisabledButtonTest, GetsNoClick) {
  // The panel gives the button a parent other than the canvas, which the group case needs as a
  // place for its component.
  RectTransform* panel = Element("Panel", canvas->transform(), Rect(0, 0, 500, 500));
  Button* button = MakeButton("Buy", *panel, Rect(100, 100, 200, 80));
  GetParam().disable(*button);
  Tap({150, 120});
  EXPECT_TRUE(clicks.empty());
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and hold only characters GoogleTest accepts there, with no spaces.
INSTANTIATE_TEST_SUITE_P(
    Ways, DisabledButtonTest,
    ::testing::Values(
        DisableCase{"NotInteractable", [](Button& b) { b.set_interactable(false); }},
        DisableCase{"ComponentDisabled", [](Button& b) { b.set_enabled(false); }},
        DisableCase{"ObjectInactive", [](Button& b) { b.gameObject().SetActive(false); }},
        DisableCase{"GroupNotInteractable",
                    [](Button& b) {
                      // The group goes on the parent, not on the button, so this case shows that
                      // the setting reaches down to the objects below it.
                      b.transform().parent()->gameObject().AddComponent<engine::CanvasGroup>()->set_interactable(false);
                    }}),
    [](const ::testing::TestParamInfo<DisableCase>& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, PressOnOneButtonAndReleaseOnAnotherClicksNothing) {
  MakeButton("A", canvas->transform(), Rect(100, 100, 200, 80));
  MakeButton("B", canvas->transform(), Rect(400, 100, 200, 80));
  Press({150, 120});
  // The pointer slides from A to B while held. B gets the release but not the press, and A the
  // press but not the release, so neither is clicked.
  input.Move({450, 120});
  Step();
  Release({450, 120});
  EXPECT_TRUE(clicks.empty());
  Press({450, 120});  // going back before the release still clicks
  input.Move({150, 120});
  Step();
  // The point (460, 130) is back inside B, which spans x 400 to 600. The press and the release
  // then agree on B, and the detour over A does not matter.
  input.Move({460, 130});
  Step();
  Release({460, 130});
  EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(EventSystemTest, GroupThatDoesNotBlockRaycastsLetsClicksThrough) {
  MakeButton("Shop", canvas->transform(), Rect(100, 100, 200, 80));
  RectTransform* overlay = Element("Overlay", canvas->transform(), Rect(0, 0, 1080, 1920));
  MakeBackdrop(*overlay);
  auto* group = Add<engine::CanvasGroup>(overlay);
  // The group sits on the overlay and the image on its child, so the setting has to be looked up
  // through the parents of whatever the raycast meets.
  group->set_blocksRaycasts(false);
  Tap({150, 120});
  EXPECT_EQ(clicks, std::vector<std::string>{"Shop"});

  group->set_blocksRaycasts(true);
  // The backdrop takes this tap, and the count stays at the one click from before.
  Tap({150, 120});
  EXPECT_EQ(clicks.size(), 1u);
  group->set_enabled(false);  // a disabled group does nothing: the backdrop blocks
  Tap({150, 120});
  EXPECT_EQ(clicks.size(), 1u);
  // An inactive overlay takes its backdrop out of the raycast, so Shop gets its second click.
  overlay->gameObject().SetActive(false);
  Tap({150, 120});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, MaskedPartsOfAButtonAreNotHit) {
  RectTransform* view = Element("View", canvas->transform(), Rect(0, 0, 300, 300));
  Add<engine::RectMask2D>(view);
  MakeButton("Row", *view, Rect(0, 250, 300, 100));  // the top 50 lie outside the view
  // The row spans y 250 to 350 and the view ends at y 300. A tap at 320 is inside the button's own
  // rectangle but cut off by the mask, while one at 270 is inside both.
  Tap({150, 320});
  EXPECT_TRUE(clicks.empty());
  Tap({150, 270});
  EXPECT_EQ(clicks, std::vector<std::string>{"Row"});
}

TEST_F(EventSystemTest, ElementsThatCoverNoAreaAreHitNowhere) {
  // A popup's button over a menu button; the popup is scaled or sized so that it covers nothing
  // (a scale-in tween's first frame), or has only a z scale of 0 (still flat on the screen).
  struct Case {
    const char* name;
    engine::Vector3 popupScale;
    engine::Vector3 buttonScale;
    Vector2 buttonSize;
    bool popupHit;  // the popup's button takes a tap at its own centre
  };
  // A z scale of 0 makes the 3D matrix impossible to invert, although the button still covers 200
  // x 200 on the screen. The last case therefore fails if hits are refused for a singular matrix
  // instead of for a missing area in x and y.
  const Case cases[] = {
      {"popup at scale 0", engine::Vector3::zero(), engine::Vector3::one(), {200, 200}, false},
      {"popup flat in x", {0, 1, 1}, engine::Vector3::one(), {200, 200}, false},
      {"button flat in y", engine::Vector3::one(), {1, 0, 1}, {200, 200}, false},
      {"button without area", engine::Vector3::one(), engine::Vector3::one(), {0, 0}, false},
      {"z scale 0 only", {1, 1, 0}, {1, 1, 0}, {200, 200}, true},
  };
  MakeButton("Menu", canvas->transform(), Rect(600, 600, 200, 200));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The popup itself has no image, so nothing but its button can take a tap away from the menu.
    RectTransform* popup = Element("Popup", canvas->transform(), Rect(0, 0, 1080, 1920));
    Button* close = MakeButton("Close", *popup, Rect(100, 100, 200, 200));
    // Scales and size are changed after the elements are placed, so each case starts from the same
    // layout.
    popup->set_localScale(c.popupScale);
    close->rectTransform().set_localScale(c.buttonScale);
    close->rectTransform().set_sizeDelta(c.buttonSize);
    clicks.clear();
    // A collapsed button that counted as hit everywhere would swallow this tap. Menu has to
    // receive it in every case, which is why it comes first in both expected lists.
    Tap({700, 700});  // the menu button, far from the popup's button
    Tap({200, 200});
    const std::vector<std::string> expected =
        c.popupHit ? std::vector<std::string>{"Menu", "Close"} : std::vector<std::string>{"Menu"};
    EXPECT_EQ(clicks, expected);
    // Removes the popup at once, so that the next case does not find this one's button still lying
    // at the same place.
    engine::DestroyImmediate(popup->gameObject());
  }
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerAbove) {
  std::vector<std::string> log;
  RectTransform* card = Element("Card", canvas->transform(), Rect(0, 0, 400, 400));
  card->gameObject().AddComponent<Probe>(log);
  Add<Image>(Element("Icon", *card, Rect(10, 10, 100, 100)));  // no handler of its own
  // The raycast finds the icon, which has no handler, and the events climb to the card. The card
  // has no image and gets them only through its child.
  Tap({50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"Card.Down", "Card.Up", "Card.Click"}));

  log.clear();
  Press({50, 50});
  input.Move({50, 55});  // under the drag threshold
  Step();
  // Now 40 away from the press, the pointer passes the threshold, and BeginDrag and the first Drag
  // come in the same step. The smaller move before it left no entry at all.
  input.Move({50, 90});
  Step();
  Release({50, 90});
  // The release still lies over the card's icon, so the drag does not suppress the click. The
  // order is fixed too: Up, then Click, then EndDrag.
  EXPECT_EQ(log, (std::vector<std::string>{"Card.Down", "Card.BeginDrag", "Card.Drag", "Card.Up", "Card.Click",
                                           "Card.EndDrag"}));
}

TEST_F(EventSystemTest, CanceledTouchReleasesWithoutAClick) {
  MakeButton("Play", canvas->transform(), Rect(100, 100, 200, 80));
  Press({150, 120});
  // The cancel comes right over the button, where an ordinary release would have clicked it.
  input.Cancel({150, 120});
  Step();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, PointerOverUIIsTrackedPerFinger) {
  MakeButton("Pause", canvas->transform(), Rect(0, 1800, 120, 120));
  auto* events = engine::EventSystem::current();
  // Both presses are injected before a single step, so the event system has to keep two pointers
  // apart within one frame.
  input.Press({60, 1860}, 0);
  input.Press({500, 500}, 1);
  Step();
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  EXPECT_TRUE(events->IsPointerOverGameObject());
  EXPECT_FALSE(events->IsPointerOverGameObject(1));
  // A finger that was never pressed simply counts as not being over the UI.
  EXPECT_FALSE(events->IsPointerOverGameObject(7));
  // The answer follows the finger's present position and not the place where it was pressed.
  input.Move({500, 500}, 0);
  Step();
  EXPECT_FALSE(events->IsPointerOverGameObject(0));
  input.Release({500, 500}, 0);
  input.Release({500, 500}, 1);
  Step(2);
  EXPECT_FALSE(events->IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, ListenersThatThrowOrDestroyTheButtonLeaveTheFrameGoing) {
  Button* explode = MakeButton("Explode", canvas->transform(), Rect(0, 0, 100, 100));
  // The recorder was added before this listener, so "Explode" is in the list although the click
  // ends in an exception.
  explode->onClick().AddListener([] { throw std::runtime_error("boom"); });
  Button* vanish = MakeButton("Vanish", canvas->transform(), Rect(200, 0, 100, 100));
  // The button is destroyed while its own click event is calling listeners, so the caller must not
  // touch the button or its listener list afterwards without checking.
  vanish->onClick().AddListener([vanish] { engine::DestroyImmediate(&vanish->gameObject()); });
  engine::LogCapture log;
  Tap({50, 50});
  EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
  Tap({250, 50});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Explode", "Vanish"}));
  // Nothing is left at this place, so the list stays at two entries.
  Tap({250, 50});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, ListenerMayDestroyTheEventSystemItself) {
  MakeButton("Quit", canvas->transform(), Rect(0, 0, 100, 100))->onClick().AddListener([] {
    // The event system is looked up at the click and destroyed while it is still delivering that
    // very click. Its update has to finish without relying on its own object.
    engine::DestroyImmediate(&engine::EventSystem::current()->gameObject());
  });
  // No step follows here, so this press is delivered together with the first press of the tap
  // below.
  input.Press({50, 50}, 1);  // a second finger, still down when the event system goes
  Tap({50, 50});
  EXPECT_EQ(clicks, std::vector<std::string>{"Quit"});
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
  // With no event system left, the second finger's release reaches nobody, even though it was
  // pressed on the button.
  Release({50, 50}, 1);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, ListenersCanBeRemoved) {
  Button* button = MakeButton("Play", canvas->transform(), Rect(0, 0, 100, 100));
  int extra = 0;
  // The id returned here is what removes this one listener later. The recorder from MakeButton
  // stays, so the second tap still adds to the clicks while the counter stays at 1.
  const int id = button->onClick().AddListener([&] { ++extra; });
  Tap({50, 50});
  button->onClick().RemoveListener(id);
  Tap({50, 50});
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(clicks.size(), 2u);
  // This takes away the recorder as well, so the third tap leaves no trace in the list.
  button->onClick().RemoveAllListeners();
  Tap({50, 50});
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, RaycastOrderFollowsSortOrderThenHierarchy) {
  // An order of -1 puts this canvas behind the main one, although it was created later.
  engine::Canvas* low = MakeCanvas("Low", -1);
  MakeButton("LowButton", low->transform(), Rect(0, 0, 100, 100));
  MakeButton("First", canvas->transform(), Rect(0, 0, 100, 100));
  MakeButton("Second", canvas->transform(), Rect(0, 0, 100, 100));
  RectTransform* nested = Element("Nested", canvas->transform(), Rect(0, 0, 100, 100));
  // Without its own sorting the inner canvas takes its place from the hierarchy, like any other
  // child.
  auto* inner = Add<engine::Canvas>(nested);
  MakeButton("NestedButton", *nested, Rect(0, 0, 100, 100));
  nested->SetAsFirstSibling();  // drawn with its canvas: under First and Second

  // Returns all hits at the point from front to back, not just the one that would get the event.
  // All four buttons cover the same area, so only the order can differ.
  const auto hits = engine::EventSystem::RaycastAll({50, 50});
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.gameObject->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Second", "First", "NestedButton", "LowButton"}));

  // With its own order of 3 the inner canvas leaves its place in the hierarchy and comes to the
  // front, though it is still the first sibling.
  inner->set_overrideSorting(true);
  inner->set_sortingOrder(3);
  EXPECT_EQ(engine::EventSystem::RaycastAll({50, 50}).front().gameObject->name(), "NestedButton");
}

}  // namespace
