// The finished run kept in the stored setting "pendingGameOver" through KeptRun::Parse, then the
// "gameOver" hash made from it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/online/KeptRun.h"
#include "game/online/MyProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const int errors = fuzz::ErrorsLogged();
  const std::optional<KeptRun> kept = KeptRun::Parse(fuzz::Text(data, size));
  if (!kept) {
    fuzz::Require(fuzz::ErrorsLogged() > errors, "a refused kept run is not logged");
    return 0;
  }
  const GameSecurity& security = kept->security;
  fuzz::Require(security.iterations >= 0 && security.iterations <= 1000, "a kept run with a bad iteration count was taken");
  // What is taken reads back as itself once written.
  const std::optional<KeptRun> again = KeptRun::Parse(KeptRun::Text(kept->args, security));
  fuzz::Require(again && again->args == kept->args && again->security.key == security.key &&
                    again->security.time == security.time && again->security.iterations == security.iterations,
                "a written kept run reads back otherwise");
  BackendUtils::Arguments args = kept->args;
  MyProfile::AddHash(args, security);
  fuzz::Require(args.contains("hash") && args["hash"].is_string(), "the kept run's request has no hash");
  return 0;
}
