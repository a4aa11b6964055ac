/*
 * Fetches the server's plain web pages over HTTP as an outside caller would, with no session or
 * title id: the maintenance status, the forced-update record and the check of game-services ID
 * tokens. The fixture starts the server, and Get opens a connection for every request.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

class PagesTest : public BackendTest {
 protected:
  // The result is false when no response came at all, so tests assert it before reading status or
  // body.
  httplib::Result Get(const std::string& path) {
    httplib::Client http(server_->url());
    return http.Get(path);
  }
};

TEST_F(PagesTest, TheStatusPageSaysOkOrUmInMaintenance) {
  // The r parameter has no effect on the answer; the page reads the same with a long value, a
  // short one or none.
  auto page = Get("/status.html?r=00000000420000000007");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "ok");
  ASSERT_TRUE(server_->SetMaintenance(true));
  EXPECT_EQ(Get("/status.html?r=1")->body, "um");
  ASSERT_TRUE(server_->SetMaintenance(false));
  EXPECT_EQ(Get("/status.html")->body, "ok");
}

TEST_F(PagesTest, TheVersionPageIsTheForcedUpdateRecord) {
  const auto page = Get("/version.html?r=12");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(nlohmann::json::parse(page->body), nlohmann::json({{"android", 1}, {"ios", 1}}));
}

TEST_F(PagesTest, TheTokenInfoPageChecksGameServicesIdTokens) {
  const auto good = Get("/oauth2/v3/tokeninfo?id_token=" + GameServicesToken("gs-42", backend::IdentityToken::kIdToken));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->status, 200);
  const auto info = nlohmann::json::parse(good->body);
  EXPECT_EQ(info["sub"], "gs-42");
  EXPECT_EQ(info["aud"], "vantorra-client");
  // Times are given in seconds and as strings, so kStartMs is divided by 1000 and converted before
  // comparing. The loop below requires strings for all the listed fields.
  EXPECT_EQ(info["iat"], std::to_string(kStartMs / 1000));
  EXPECT_EQ(info["error_description"], "");
  for (const char* field : {"iss", "iat", "exp", "at_hash", "aud", "sub", "azp", "alg", "kid", "error_description"}) {
    EXPECT_TRUE(info[field].is_string()) << field;
  }

  const struct {
    const char* what;
    std::string token;
  } refused[] = {
      {"a server auth code", GameServicesToken("gs-42", backend::IdentityToken::kServerAuthCode)},
      {"an expired token", GameServicesToken("gs-42", backend::IdentityToken::kIdToken, -5)},
      {"garbage", "abc.def"},
      {"nothing", ""},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const auto page = Get("/oauth2/v3/tokeninfo?id_token=" + c.token);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 400);
    // The empty default makes a missing description fail as well, since callers tell a refusal
    // from a good token by this text.
    EXPECT_NE(nlohmann::json::parse(page->body).value("error_description", ""), "");
  }
}

}  // namespace
}  // namespace backendtest
