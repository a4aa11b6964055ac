/*
 * Does the run-time work of Const: finding and reading the salt setting, composing store links and
 * looking up the damage shader. The salt and the shader are fetched on first use and kept in
 * function-local statics. LoadSecuritySalt can replace the stored salt at any time.
 */
#include "game/data/Const.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/Shader.h"

// Layers 0, 9, 11, 21 and 28: 1 + 512 + 2048 + 2097152 + 268435456 = 270535169. Renumbering one of
// them stops the build here.
static_assert(Const::MASK_ENEMIES == 270535169);
static_assert((Const::MASK_ENEMIES & Const::MASK_PLAYER) == 0);

namespace {

// No value means not read yet, while an empty text means the read failed; so a failed read is not
// repeated on every use.
std::optional<std::string>& salt() {
  static std::optional<std::string> value;
  return value;
}

bool PrintableAscii(const std::string& text) {
  // The space is excluded too. Bytes above 127 fail one of the two tests whether char is signed or
  // not.
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

// The salt of `file`, or an error message that never contains the salt itself.
std::string ReadSalt(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "can't read '" + file.string() + "'";
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, bad JSON gives a discarded value, which the check below turns into an
  // error message.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  const auto it = json.is_object() ? json.find("securitySalt") : json.end();
  if (json.is_discarded() || !json.is_object() || it == json.end() || !it->is_string()) {
    error = "'" + file.string() + "' holds no \"securitySalt\" text";
    return {};
  }
  std::string value = it->get<std::string>();
  if (value.size() != Const::kSecuritySaltLength || !PrintableAscii(value)) {
    error = "the \"securitySalt\" of '" + file.string() + "' must be " + std::to_string(Const::kSecuritySaltLength) +
            " printable characters";
    return {};
  }
  return value;
}

}  // namespace

std::filesystem::path Const::SecuritySettingsFile() {
  const char* content = std::getenv("VANTORRA_CONTENT");
  // An empty variable counts as unset.
  const std::filesystem::path dir = content && *content ? std::filesystem::path(content) : VANTORRA_CONTENT_DIR;
  return dir / "backend" / "security.json";
}

bool Const::LoadSecuritySalt(const std::filesystem::path& file) {
  std::string error;
  // Stored even on failure, so a failed load wipes an earlier good salt.
  salt() = ReadSalt(file, error);
  if (!error.empty()) engine::Debug::LogError("Const: " + error);
  return error.empty();
}

const std::string& Const::securitySalt() {
  if (!salt()) LoadSecuritySalt(SecuritySettingsFile());
  // Refers to the stored text itself, so a later LoadSecuritySalt changes what a kept reference
  // shows.
  return *salt();
}

std::string Const::Google_ID() { return engine::Application::identifier(); }

std::string Const::RateLinkAndroid() { return "market://details?id=" + Google_ID(); }

std::string Const::RateLinkiOS() { return RateLinkiOSPrefix + Apple_ID; }

engine::Shader* Const::damageShader() {
  static engine::Shader* shader = nullptr;
  // A null result is not remembered; the next call searches again.
  if (!shader) shader = engine::Shader::Find(damageShaderName);
  return shader;
}
