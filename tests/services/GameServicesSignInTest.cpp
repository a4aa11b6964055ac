#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend/IdentityToken.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "services/GameServicesSignIn.h"
#include "services/LocalAccounts.h"

namespace {

using services::GameServicesSignIn;
using services::LocalAccounts;

class GameServicesSignInTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-signin-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and dir_ then
    // keeps its own copy of the finished path.
    dir_ = ::mkdtemp(pattern.data());
    engine::Engine::Reset();
    engine::Application::SetPersistentDataPath(dir_);
    GameServicesSignIn::ResetForTests();
    // With time held at 1'000'000, a token's expiry can be compared exactly.
    GameServicesSignIn::SetClock([] { return std::int64_t{1'000'000}; });
  }
  void TearDown() override {
    GameServicesSignIn::ResetForTests();
    engine::Engine::Reset();
    // The directory goes last, once the sign-in and the engine that use it have been reset.
    std::filesystem::remove_all(dir_);
  }
  // Steps frames until the task has completed.
  template <class T>
  T Finish(engine::Task<T> task) {
    // The limit of five frames makes a task that does not complete fail the test and not hang it.
    for (int i = 0; i < 5 && !task.IsCompleted(); ++i) engine::Engine::Step(0.02f);
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  // Reads a token with the key kept under this test's own backend directory, so the sign-in has to
  // have used that same key. The result is empty if the token cannot be read.
  std::optional<backend::IdentityClaims> Claims(const std::string& token) {
    std::string error;
    const auto key = backend::IdentityToken::OpenKey(dir_ / "backend", error);
    return backend::IdentityToken::Read(*key, token);
  }
  std::filesystem::path dir_;
};

TEST_F(GameServicesSignInTest, TwoLocalAccountsAreMadeOnceAndKept) {
  const auto accounts = GameServicesSignIn::Accounts();
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_NE(accounts[0], accounts[1]);
  // The order has to stay the same as well, because a choice is passed as an index into this list.
  EXPECT_EQ(GameServicesSignIn::Accounts(), accounts);
  EXPECT_TRUE(std::filesystem::exists(GameServicesSignIn::File()));
}

TEST_F(GameServicesSignInTest, AnAccountsFileThatDoesNotParseIsMovedAside) {
  // The text is valid JSON but lists one account where two are needed, which counts as not
  // parsing. The unnamed stream closes at the end of the statement, so the text is on disk before
  // Accounts reads it.
  std::ofstream(GameServicesSignIn::File()) << "{\"accounts\": [\"a\"]}";
  engine::LogCapture log;
  const auto accounts = GameServicesSignIn::Accounts();
  EXPECT_EQ(accounts.size(), 2u);
  EXPECT_TRUE(log.Contains("holds no accounts", engine::LogLevel::Error));
  EXPECT_TRUE(std::filesystem::exists(GameServicesSignIn::File().string() + ".corrupt"));
}

TEST_F(GameServicesSignInTest, TheAccountsFileIsReadStrictly) {
  std::string error;
  // The 2 is an exact count: the list below refuses both one account and three. Hyphens and
  // underscores are allowed in an account name, while a slash, an empty name or a duplicate is
  // not.
  EXPECT_EQ(LocalAccounts::Parse(R"({"accounts": ["g1", "g-2_x"]})", 2, error), (std::vector<std::string>{"g1", "g-2_x"}));
  for (const char* text : {"", "[]", "{}", R"({"accounts": "g1"})", R"({"accounts": ["g1"]})",
                           R"({"accounts": ["g1", "g1"]})", R"({"accounts": ["g1", ""]})", R"({"accounts": ["g1", 7]})",
                           R"({"accounts": ["g1", "a/b"]})", R"({"accounts": ["g1", "g2", "g3"]})"}) {
    SCOPED_TRACE(text);
    // Clearing the message keeps one left by an earlier text from satisfying the check below.
    error.clear();
    EXPECT_FALSE(LocalAccounts::Parse(text, 2, error));
    EXPECT_FALSE(error.empty());
  }
  const std::vector<std::string> accounts{"ga", "gb"};
  EXPECT_EQ(LocalAccounts::Parse(LocalAccounts::Write(accounts), 2, error), accounts);
}

TEST_F(GameServicesSignInTest, TheDialogsAnswerSignsInOrCancels) {
  std::vector<std::string> offered;
  std::function<void(int)> answer;
  // The dialog only stores the callback, so the test decides when the answer comes. It refers to
  // local variables and is valid only while this test body runs.
  GameServicesSignIn::SetDialog([&](const std::vector<std::string>& accounts, std::function<void(int)> choose) {
    offered = accounts;
    answer = std::move(choose);
  });
  auto cancelled = GameServicesSignIn::Authenticate();
  // No frame has been stepped yet, so Authenticate must call the dialog before it returns.
  EXPECT_EQ(offered, GameServicesSignIn::Accounts());
  answer(GameServicesSignIn::kCancel);
  EXPECT_FALSE(Finish(cancelled));
  EXPECT_FALSE(GameServicesSignIn::IsAuthenticated());
  EXPECT_TRUE(GameServicesSignIn::IdToken().empty());
  // Without a session the request still completes, with an empty code.
  EXPECT_TRUE(Finish(GameServicesSignIn::RequestServerAuthCode()).empty());

  auto signedIn = GameServicesSignIn::Authenticate();
  // The second Authenticate has replaced the stored callback, so this answers the new attempt.
  // Index 1 picks the second account, which a fallback to the first would not match.
  answer(1);
  EXPECT_TRUE(Finish(signedIn));
  EXPECT_EQ(GameServicesSignIn::UserId(), offered[1]);
  GameServicesSignIn::SignOut();
  EXPECT_FALSE(GameServicesSignIn::IsAuthenticated());
}

TEST_F(GameServicesSignInTest, SignedInTheTokensNameTheAccountAndTheirUse) {
  // The script supplies the choice of account 0, so no dialog is needed.
  GameServicesSignIn::ScriptNextSignIn(0);
  ASSERT_TRUE(Finish(GameServicesSignIn::Authenticate()));
  const auto id = Claims(GameServicesSignIn::IdToken());
  ASSERT_TRUE(id);
  EXPECT_EQ(id->subject, GameServicesSignIn::Accounts()[0]);
  EXPECT_EQ(id->audience, GameServicesSignIn::kClientId);
  EXPECT_EQ(id->use, backend::IdentityToken::kIdToken);
  EXPECT_EQ(id->expiresAt, 1'000'000 + GameServicesSignIn::kTokenLifetimeSeconds);
  const auto code = Claims(Finish(GameServicesSignIn::RequestServerAuthCode()));
  ASSERT_TRUE(code);
  // Both tokens name the same account, and the use field is what tells them apart.
  EXPECT_EQ(code->use, backend::IdentityToken::kServerAuthCode);
  EXPECT_EQ(code->subject, id->subject);
  // The platform ending the session leaves no tokens.
  GameServicesSignIn::PlatformSignOut();
  EXPECT_TRUE(GameServicesSignIn::IdToken().empty());
}

TEST_F(GameServicesSignInTest, WithoutADialogOrAScriptTheSignInFails) {
  engine::LogCapture log;
  // The task has to complete with false, since with nobody to answer it would otherwise stay
  // pending.
  EXPECT_FALSE(Finish(GameServicesSignIn::Authenticate()));
  EXPECT_TRUE(log.Contains("there is no sign-in dialog", engine::LogLevel::Error));
}

}  // namespace
