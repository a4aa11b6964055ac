// stageimg: stage images between PNG pixel maps and the title data's text form.
//   stageimg encode in.png          prints the text of the image
//   stageimg decode text.txt out.png  writes the image of the text (surrounding whitespace ignored)
//   stageimg titledata dir out.json   writes the title data's "stages" entry: every dir/*.png,
//                                     encoded, by name (the build runs this)
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "game/stage/TextureExporter.h"
#include "tools/stageimg/StagePng.h"

namespace {

int Usage() {
  std::cerr << "usage: stageimg encode in.png\n       stageimg decode text.txt out.png\n"
               "       stageimg titledata stages-dir out.json\n";
  return 2;
}

std::optional<std::string> EncodeFile(const std::filesystem::path& png) {
  const auto image = StagePng::Read(png.string());
  return image ? TextureExporter::ToBase64String(*image) : std::nullopt;
}

int Encode(const std::string& png) {
  const auto text = EncodeFile(png);
  if (!text) return 1;
  std::cout << *text << "\n";
  return 0;
}

int Decode(const std::string& textFile, const std::string& png) {
  const auto bytes = StagePng::ReadBytes(textFile);
  if (!bytes) return 1;
  std::string text(bytes->begin(), bytes->end());
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  const auto image = TextureExporter::FromBase64String(text);
  if (!image) return 1;
  return StagePng::Write(*image, png) ? 0 : 1;
}

// Every PNG of the folder or nothing: a stage that can't be encoded fails the build.
int TitleData(const std::filesystem::path& folder, const std::filesystem::path& out) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  }
  if (error || files.empty()) {
    std::cerr << "stageimg: no stage images in '" << folder.string() << "'\n";
    return 1;
  }
  std::sort(files.begin(), files.end());
  nlohmann::ordered_json images = nlohmann::ordered_json::object();
  for (const auto& file : files) {
    const auto text = EncodeFile(file);
    if (!text) {
      std::cerr << "stageimg: can't encode '" << file.string() << "'\n";
      return 1;
    }
    images[file.stem().string()] = *text;
  }
  const std::string json = images.dump(1);
  // Written beside and renamed, so a failed build never leaves half a file behind.
  const auto partial = std::filesystem::path(out.string() + ".partial");
  if (!StagePng::WriteBytes(std::vector<std::uint8_t>(json.begin(), json.end()), partial.string())) return 1;
  std::filesystem::rename(partial, out, error);
  if (error) {
    std::cerr << "stageimg: can't write '" << out.string() << "': " << error.message() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "encode" && argc == 3) return Encode(argv[2]);
  if (command == "decode" && argc == 4) return Decode(argv[2], argv[3]);
  if (command == "titledata" && argc == 4) return TitleData(argv[2], argv[3]);
  return Usage();
}
