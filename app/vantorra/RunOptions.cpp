/*
 * Turns the argument list into a RunOptions in two steps: the loop takes the arguments one by one
 * and checks the form and range of their values, then the checks after it compare options with one
 * another, so the order of the options doesn't matter. The first problem ends the parse with
 * `error` set and nothing returned. The number, size and URL helpers only answer yes or no; Parse
 * words the message.
 */
#include "app/vantorra/RunOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The whole text has to be the number: "12x" stops at the "x", short of `end`, and empty,
// overflowing or space-led text fails too. `out` may already be changed when this returns false,
// as by the 12 of "12x".
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first "x": "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
// isn't a number. The outputs are written only once both sides pass.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

// "http://HOST:PORT" (the port may be left out); a trailing "/" is dropped.
bool ParseBackendUrl(const std::string& text, std::string& url) {
  constexpr std::string_view kScheme = "http://";
  if (!text.starts_with(kScheme)) return false;
  std::string rest = text.substr(kScheme.size());
  if (rest.ends_with('/')) rest.pop_back();
  const std::size_t colon = rest.rfind(':');
  const std::string host = colon == std::string::npos ? rest : rest.substr(0, colon);
  if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos) return false;
  int port = 0;
  if (colon != std::string::npos && (!ParseNumber(rest.substr(colon + 1), port) || port < 1 || port > 65535)) {
    return false;
  }
  // Kept without a closing slash, since gamestart::UseBackend appends one.
  url = std::string(kScheme) + rest;
  return true;
}

}  // namespace

const char* RunOptions::Usage() {
  return "usage: vantorra [--headless] [--frames N] [--fixed-dt S] [--data-dir D] [--screenshot out.png]"
         " [--size WxH] [--backend http://HOST:PORT] [--scene start|menu|game] [--dev] [--autoplay [--seed S] [--god] [--online [--fall-at-stage N]]]";
}

std::optional<RunOptions> RunOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  RunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves `i` on to the value, so the loop doesn't read it again as an argument.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--dev") {
      options.dev = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const std::string* v = value("--frames");
      if (!v) return std::nullopt;
      // A negative count is refused, so -1 is left to mean that no limit was given.
      if (!ParseNumber(*v, options.frames) || options.frames < 0) {
        error = "--frames takes a whole number of at least 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (arg == "--fixed-dt") {
      const std::string* v = value("--fixed-dt");
      if (!v) return std::nullopt;
      // from_chars also reads "inf" and "nan", hence the isfinite test.
      if (!ParseNumber(*v, options.fixedDt) || !std::isfinite(options.fixedDt) || options.fixedDt <= 0.f) {
        error = "--fixed-dt takes a positive number of seconds, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (arg == "--data-dir") {
      const std::string* v = value("--data-dir");
      if (!v) return std::nullopt;
      options.dataDir = *v;
    } else if (arg == "--screenshot") {
      const std::string* v = value("--screenshot");
      if (!v) return std::nullopt;
      options.screenshot = *v;
    } else if (arg == "--size") {
      const std::string* v = value("--size");
      if (!v) return std::nullopt;
      if (!ParseSize(*v, options.width, options.height)) {
        error = "--size takes WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + *v + "'";
        return std::nullopt;
      }
    } else if (arg == "--backend") {
      const std::string* v = value("--backend");
      if (!v) return std::nullopt;
      if (!ParseBackendUrl(*v, options.backendUrl)) {
        error = "--backend takes http://HOST:PORT, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (arg == "--scene") {
      const std::string* v = value("--scene");
      if (!v) return std::nullopt;
      if (*v != "start" && *v != "menu" && *v != "game") {
        error = "--scene takes start, menu or game, not '" + *v + "'";
        return std::nullopt;
      }
      options.scene = *v;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--god") {
      options.god = true;
    } else if (arg == "--online") {
      options.online = true;
    } else if (arg == "--fall-at-stage") {
      const std::string* v = value("--fall-at-stage");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, options.fallAtStage) || options.fallAtStage < 0) {
        error = "--fall-at-stage takes a whole number of at least 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      const std::string* v = value("--seed");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, options.seed)) {
        error = "--seed takes a whole number from 0 to 4294967295, not '" + *v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown argument '" + arg + "'";
      return std::nullopt;
    }
  }
  // Still -1 unless the option was given. With the next two checks this makes a chain:
  // --fall-at-stage needs --online, which needs --autoplay, which needs --headless.
  if (options.fallAtStage >= 0 && !options.online) {
    error = "--fall-at-stage goes with --online";
    return std::nullopt;
  }
  if (options.autoplay && !options.headless) {
    error = "--autoplay needs --headless";
    return std::nullopt;
  }
  // The seed counts as given only when it differs from its default of 1.
  if ((options.god || options.seed != 1 || options.online) && !options.autoplay) {
    error = "--seed, --god and --online go with --autoplay";
    return std::nullopt;
  }
  // The default of -1 fails here too: a run until quit has no last frame known ahead of time.
  if (!options.screenshot.empty() && options.frames < 1) {
    error = "--screenshot needs --frames N with N at least 1";
    return std::nullopt;
  }
  return options;
}
