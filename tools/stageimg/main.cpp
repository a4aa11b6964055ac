// stageimg: stage images between PNG pixel maps and the title data's text form.
//   stageimg encode in.png          prints the text of the image
//   stageimg decode text.txt out.png  writes the image of the text (surrounding whitespace ignored)
#include <iostream>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "game/stage/TextureExporter.h"
#include "tools/stageimg/StagePng.h"

namespace {

int Usage() {
  std::cerr << "usage: stageimg encode in.png\n       stageimg decode text.txt out.png\n";
  return 2;
}

int Encode(const std::string& png) {
  const auto image = StagePng::Read(png);
  if (!image) return 1;
  const auto text = TextureExporter::ToBase64String(*image);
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

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "encode" && argc == 3) return Encode(argv[2]);
  if (command == "decode" && argc == 4) return Decode(argv[2], argv[3]);
  return Usage();
}
