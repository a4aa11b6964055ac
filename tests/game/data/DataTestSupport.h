/*
 * Gives data tests a content folder on disk and small stage images in memory. ContentFixture
 * builds the folder and points engine::Resources at it before each test; the test then fills it
 * with Write and Png before loading. The PNG writer is compiled into each including source file
 * with static linkage, so several test files can include this header without clashing at link
 * time.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/math/Color32.h"
#include "game/stage/StageImage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace datatest {

// A content folder of the test's own: resources/ for the data assets, stages/ for PNG images.
class ContentFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir = std::filesystem::path(testing::TempDir()) /
          ("content-" + std::to_string(::getpid()) + "-" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The teardown leaves the folder on disk, so anything from an earlier run with the same name
    // has to go first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "resources");
    std::filesystem::create_directories(dir / "stages");
    engine::Resources::SetRoot(dir / "resources");
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Resources::SetRoot({});
  }

  void Write(const std::string& path, const std::string& json) const {
    // The path has no extension and may hold subfolders: "Enemies/Bee" becomes
    // resources/Enemies/Bee.json, and its folder is created on demand.
    const auto file = dir / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // test loads it.
    std::ofstream(file) << json;
  }

  // A w × h PNG whose top row is `top` and every other pixel `rest`.
  void Png(const std::string& name, int w, int h, engine::Color32 top, engine::Color32 rest) const {
    std::vector<unsigned char> rgb;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const engine::Color32 c = y == 0 ? top : rest;
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
      }
    const auto file = (dir / "stages" / (name + ".png")).string();
    // Three bytes per pixel, so alpha is dropped and a row takes w * 3 bytes: 12 for a width of 4.
    // The writer returns 0 on failure.
    ASSERT_NE(stbi_write_png(file.c_str(), w, h, 3, rgb.data(), w * 3), 0);
  }

  std::filesystem::path dir;
};

// A small named image for chapter tests.
inline std::shared_ptr<const StageImage> Image(const std::string& name) {
  auto image = std::make_shared<StageImage>();
  image->name = name;
  image->width = image->height = 1;
  image->pixels = {engine::Color32(255, 255, 255, 255)};
  return image;
}

// Each image is stored under its own name; a name given twice keeps its first image.
inline StageImageMap Images(const std::vector<std::string>& names) {
  StageImageMap map;
  for (const auto& name : names) map.emplace(name, Image(name));
  return map;
}

}  // namespace datatest
