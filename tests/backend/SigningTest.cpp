/*
 * Checks the text codecs and the signing code built around a key: the key file, identity tokens
 * and receipts. The codec tests pair round trips with fixed outputs, because an encoder and
 * decoder sharing the same mistake would still agree with each other. The signing tests follow one
 * pattern: sign something, accept it unchanged, then alter the content, the signature or the key
 * and expect a refusal.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "backend/Codec.h"
#include "backend/IdentityToken.h"
#include "backend/ReceiptSigning.h"
#include "backend/SigningKey.h"
#include "tests/backend/BackendTestSupport.h"

namespace backendtest {
namespace {

using backend::Codec;

TEST(CodecTest, EncodesAndDecodesRoundTrip) {
  // Lengths 0 to 3 cover each way a base64 text can end. The string with a zero byte needs its
  // explicit length, or it would stop at that byte.
  for (const std::string& bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                                  std::string("\x00\xff\xfe\x01", 4), std::string(100, '\xa5')}) {
    EXPECT_EQ(Codec::FromHex(Codec::Hex(bytes)), bytes);
    EXPECT_EQ(Codec::FromBase64(Codec::Base64(bytes)), bytes);
    EXPECT_EQ(Codec::FromBase64Url(Codec::Base64Url(bytes)), bytes);
  }
  EXPECT_EQ(Codec::Base64("foob"), "Zm9vYg==");
  // The bits 111110 111111 1111 give 62, 63 and, padded with zeros, 60. The first two are the
  // digits where the URL alphabet differs from the standard one, and no padding is written.
  EXPECT_EQ(Codec::Base64Url("\xfb\xff"), "-_8");
}

TEST(CodecTest, RefusesMalformedText) {
  // In turn: too little padding, a space, padding in the middle, a digit after padding, a trailing
  // newline, and the URL alphabet.
  for (const char* text : {"Zm9vYg=", "Zm9v Yg==", "Zm=vYg==", "Zm9vYg=A", "Zm9v\n", "-_8A"}) {
    EXPECT_FALSE(Codec::FromBase64(text)) << text;
  }
  for (const char* text : {"abc", "zz", "0g"}) EXPECT_FALSE(Codec::FromHex(text)) << text;
  // A single digit carries 6 bits, too few for a byte; the others use the standard alphabet or
  // padding.
  for (const char* text : {"a", "ab+c", "ab/c", "ab=="}) EXPECT_FALSE(Codec::FromBase64Url(text)) << text;
}

TEST(SigningKeyTest, IsMadeOncePrivatelyAndReadBackTheSame) {
  TempDir dir;
  // The keys directory is not made here, so LoadOrCreate has to create it as well.
  const auto path = dir.path() / "keys" / "test.key";
  std::string error;
  const auto made = backend::SigningKey::LoadOrCreate(path, error);
  ASSERT_TRUE(made) << error;
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits, leaving read and write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadBytes(path).size(), 65u);

  ::chmod(path.c_str(), 0644);
  // Loading must keep the key and also narrow the widened permissions back to 0600.
  const auto again = backend::SigningKey::LoadOrCreate(path, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->KeyId(), made->KeyId());
  EXPECT_TRUE(again->Verify("message", made->Sign("message")));
  EXPECT_FALSE(again->Verify("massage", made->Sign("message")));
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_NE(backend::SigningKey::Generate().KeyId(), made->KeyId());
}

TEST(SigningKeyTest, AFileThatHoldsNoKeyIsReportedAndLeftAlone) {
  TempDir dir;
  const auto path = dir.path() / "test.key";
  // The second text has 64 characters but no hex digits, the third has hex digits but is too
  // short.
  for (const std::string& content : {std::string("not a key\n"), std::string(64, 'g'), std::string(62, 'a')}) {
    {
      // The inner block closes the stream, so the content is on disk before the key is loaded.
      std::ofstream out(path, std::ios::trunc);
      out << content;
    }
    std::string error;
    EXPECT_FALSE(backend::SigningKey::LoadOrCreate(path, error));
    EXPECT_NE(error.find("does not hold a key"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), content);
  }
}

TEST(IdentityTokenTest, ReadsOnlyWhatItsKeySigned) {
  const auto key = backend::SigningKey::Generate();
  const backend::IdentityClaims claims{"issuer", "user-1", "client", 100, 200, "code"};
  const std::string token = backend::IdentityToken::Mint(key, claims);
  const auto read = backend::IdentityToken::Read(key, token);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->subject, "user-1");
  EXPECT_EQ(read->expiresAt, 200);
  EXPECT_EQ(read->use, "code");

  const auto dot = token.find('.');
  auto forged = backend::IdentityToken::Mint(key, {"issuer", "user-2", "client", 100, 200, "code"});
  // Joins the claims of user-2 to the rest of user-1's token; both parts come from the right key
  // but do not belong together.
  EXPECT_FALSE(backend::IdentityToken::Read(key, forged.substr(0, forged.find('.')) + token.substr(dot)));
  EXPECT_FALSE(backend::IdentityToken::Read(backend::SigningKey::Generate(), token));
  EXPECT_FALSE(backend::IdentityToken::Read(key, token.substr(0, dot)));
}

TEST(ReceiptSigningTest, ChecksTheExactBytes) {
  const auto key = backend::SigningKey::Generate();
  const std::string receipt = R"({"orderId":"1","productId":"p"})";
  const std::string signature = backend::ReceiptSigning::Sign(key, receipt);
  EXPECT_TRUE(backend::ReceiptSigning::Verify(key, receipt, signature));
  // The extra space leaves the JSON's meaning unchanged, yet the signature covers bytes, not
  // meaning.
  EXPECT_FALSE(backend::ReceiptSigning::Verify(key, receipt + " ", signature));
  EXPECT_FALSE(backend::ReceiptSigning::Verify(key, receipt, signature.substr(4)));
}

}  // namespace
}  // namespace backendtest
