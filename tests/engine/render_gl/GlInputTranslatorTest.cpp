/*
 * Feeds hand-made SDL events to the input translator and checks the engine events that come out,
 * without opening a window. The helpers fill in only the fields a case needs, and the fixture
 * passes a list of events through one translator in order. That order matters, because the
 * translator remembers whether the left button is down and reports the same motion differently
 * depending on it.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/SdlInputTranslator.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;
using Type = InputEvent::Type;

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  // SDL_Event is a union, so it is zeroed first and then only the member that belongs to the type
  // is filled in.
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Focus(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class GlInputTranslator : public ::testing::Test {
 protected:
  // The first pair is the window size and the second the drawable size. Equal pairs give a scale
  // of 1, so expected positions differ from the input only by the half pixel and the flipped y.
  void SetUp() override { translator.SetSizes(100, 200, 100, 200); }

  // Each call starts a new output list, but the translator keeps its state, so a finger pressed in
  // one call would still be down in the next.
  std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) translator.Translate(e, out);
    return out;
  }

  engine::SdlInputTranslator translator;
};

TEST_F(GlInputTranslator, LeftMouseIsFingerZeroFromPressThroughDragToRelease) {
  const auto events = Feed({Motion(5, 5), Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), Motion(30, 40),
                            Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40), Motion(31, 41)});
  // Positions are pixel centres measured from the bottom. The press at (10, 20) in a window 200
  // high becomes x = 10 + 0.5 = 10.5 and y = 200 - 20.5 = 179.5. Motion is a finger move only
  // between the press and the release.
  const std::vector<std::pair<Type, engine::Vector2>> expected = {
      {Type::MouseMove, {5.5f, 194.5f}}, {Type::FingerDown, {10.5f, 179.5f}}, {Type::FingerMove, {30.5f, 159.5f}},
      {Type::FingerUp, {30.5f, 159.5f}}, {Type::MouseMove, {31.5f, 158.5f}},
  };
  // Stops here on a different count, since the loop indexes both lists together.
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].type, expected[i].first) << i;
    EXPECT_EQ(events[i].id, 0) << i;
    EXPECT_FLOAT_EQ(events[i].position.x, expected[i].second.x) << i;
    EXPECT_FLOAT_EQ(events[i].position.y, expected[i].second.y) << i << ": from the bottom";
  }
}

TEST_F(GlInputTranslator, ScalesWindowPointsToDrawablePixels) {
  // The drawable is twice the window in both directions, so x is (10 + 0.5) * 2 = 21 and y is (200
  // - 20.5) * 2 = 359. The half pixel is added before scaling.
  translator.SetSizes(100, 200, 200, 400);
  const auto events = Feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FLOAT_EQ(events[0].position.x, 21.f);
  EXPECT_FLOAT_EQ(events[0].position.y, 359.f);
}

TEST_F(GlInputTranslator, OtherButtonsAreMouseButtonsAndFocusLossCancelsTheFinger) {
  const auto events =
      Feed({Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 1),
            Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), Focus(SDL_WINDOWEVENT_FOCUS_LOST),
            Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1), Focus(SDL_WINDOWEVENT_FOCUS_LOST)});
  // Right is button 1 and middle is button 2, which is not SDL's own numbering. Six events go in
  // and four come out.
  const std::vector<std::pair<Type, int>> expected = {
      {Type::MouseDown, 1}, {Type::MouseUp, 2}, {Type::FingerDown, 0}, {Type::FingerCancel, 0}};
  ASSERT_EQ(events.size(), expected.size()) << "the release after the cancel and the second focus loss say nothing";
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].type, expected[i].first) << i;
    EXPECT_EQ(events[i].id, expected[i].second) << i;
  }
  EXPECT_FALSE(translator.fingerDown());
}

TEST_F(GlInputTranslator, KeysMapToKeyCodesWithoutRepeats) {
  const auto events = Feed({Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_ESCAPE, true),
                            Key(SDL_KEYUP, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_F13)});
  ASSERT_EQ(events.size(), 2u) << "a repeat and an unknown key give nothing";
  EXPECT_EQ(events[0].type, Type::KeyDown);
  EXPECT_EQ(events[0].key, KeyCode::Escape);
  // The release sits directly after the press, which shows that the repeat between them was
  // dropped.
  EXPECT_EQ(events[1].type, Type::KeyUp);

  // The letter, digit and function key ranges are sampled at their ends, where an offset mistake
  // would show. The back key shares Escape with the real Escape key.
  const std::pair<SDL_Keycode, KeyCode> keys[] = {
      {SDLK_AC_BACK, KeyCode::Escape},
      {SDLK_a, KeyCode::A},
      {SDLK_z, KeyCode::Z},
      {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},
      {SDLK_F12, KeyCode::F12},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_RETURN, KeyCode::Return},
      {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_LCTRL, KeyCode::LeftControl},
      {SDLK_KP_ENTER, KeyCode::KeypadEnter},
  };
  for (const auto& [sdl, key] : keys) EXPECT_EQ(engine::SdlInputTranslator::KeyOf(sdl), key) << sdl;
}

}  // namespace
