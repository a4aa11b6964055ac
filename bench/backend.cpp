// Script calls per second over loopback against the local backend: 8 clients at once (the mixed
// load: 8, 16 and 32), each on its own kept-alive connection, as many calls as fast as they are
// answered. Reports calls per second, the 50th and 99th percentile and the slowest call.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/Protocol.h"
#include "backend/ReceiptSigning.h"
#include "backend/client/BackendError.h"
#include "backend/client/HttpTransport.h"
#include "backend/server/BackendServer.h"
#include "backend/server/RunHash.h"
#include "backend/server/RunScripts.h"
#include "engine/core/Debug.h"

namespace {

constexpr int kClients = 8;
constexpr int kCallsPerClient = 2500;
constexpr int kSeededItems = 260;  // a grown profile: about 26 KB

using Clock = std::chrono::steady_clock;
using Call = std::function<void(backend::HttpTransport&, const std::string& ticket, int client, int call)>;

// A run's end as the game reports it, without its hash.
nlohmann::ordered_json RunArgs(const std::string& ticket) {
  nlohmann::ordered_json args;
  for (const auto& [key, value] : {std::pair<const char*, int>{"SC", 120}, {"xp", 120}, {"HC", 1}, {"WB", 1}, {"AB", 0},
                                   {"TB", 2}, {"DB", 0}, {"stage", 9}, {"chapter", 0}}) {
    args[key] = value;
  }
  args["collectedItems"] = "";
  args["sessionTicket"] = ticket;
  args["version"] = "_1";
  return args;
}

// The game's content with its own run limits: the benchmark ends runs at once.
std::filesystem::path BenchContent(const std::filesystem::path& folder) {
  const auto content = folder / "content";
  std::filesystem::copy(backend::server::ServerOptions::DefaultContentDir(), content,
                        std::filesystem::copy_options::recursive);
  std::ofstream(content / "titledata" / "runLimits_1.json") << R"({"minStageTime": 0})";
  return content;
}

struct LocalBackend {
  LocalBackend() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-bench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    dataDir = folder / "data";
    backend::server::ServerOptions options;
    options.contentDir = BenchContent(folder);
    options.dataDir = dataDir;
    server = std::make_unique<backend::server::BackendServer>(options);
    server->scripts().Register("benchProfileWrite", [](backend::server::ScriptContext& ctx) {
      auto& profile = ctx.EditProfile();
      profile["SC"] = profile["SC"].get<int>() + 1;
      return backend::server::ScriptReply::Done({{"virtualCurrency", {{"SC", profile["SC"]}, {"HC", profile["HC"]}}}});
    });
    // Opens a run (energy refilled so runs never stop) and gives the hash of RunArgs for it.
    server->scripts().Register("benchOpenRun", [](backend::server::ScriptContext& ctx) {
      ctx.EditProfile()["energyData"]["energy"] = 20;
      const auto security = backend::server::RunScripts::EnterGame(ctx).result["security"];
      const std::string hash =
          backend::server::RunHash::Compute(RunArgs(ctx.ticket()), security["key"].get<std::string>(),
                                            security["time"].get<std::int64_t>(), security["iterations"].get<int>(),
                                            ctx.content().securitySalt);
      return backend::server::ScriptReply::Done({{"hash", hash}});
    });
    // A player who has played a while: many items, energy for every run of the load.
    server->scripts().Register("benchSeedProfile", [](backend::server::ScriptContext& ctx) {
      auto& profile = ctx.EditProfile();
      auto& items = profile["items"];
      const char* ids[] = {"weapon_pulse_rifle", "weapon_scatter_cannon", "weapon_rail_lance"};
      for (int i = 0; i < kSeededItems; ++i) {
        char instance[17];
        std::snprintf(instance, sizeof instance, "%016x", i * 2654435761u);
        items.push_back({{"type", "weapon"}, {"rarity", i % 5}, {"level", i % 30}, {"id", ids[i % 3]}, {"instanceId", instance}});
      }
      profile["energyData"]["energy"] = 1'000'000;
      return backend::server::ScriptReply::Done({{"size", profile.dump().size()}});
    });
    if (!server->Start()) throw std::runtime_error("the backend did not start");
  }
  ~LocalBackend() {
    server->Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::filesystem::path dataDir;
  std::unique_ptr<backend::server::BackendServer> server;
};

std::string Login(backend::HttpTransport& transport, int client) {
  const auto data = transport.Post(backend::protocol::kLoginAndroidDevice,
                                   {{"deviceId", "bench-device-" + std::to_string(client)}, {"createAccount", true}},
                                   backend::protocol::kDefaultTitleId, "");
  return data["sessionTicket"].get<std::string>();
}

void ScriptCall(backend::HttpTransport& transport, const std::string& ticket, const char* name) {
  transport.Post(backend::protocol::kScript, {{"function", name}, {"arguments", {{"sessionTicket", ticket}, {"version", "_1"}}}},
                 backend::protocol::kDefaultTitleId, ticket);
}

// Runs `clients` threads of kCallsPerClient calls each; the wall time, every call's duration.
// `prepare`, when set, runs before each call, untimed; `setUp` once per client before the clock runs.
double Load(LocalBackend& local, const Call& call, const Call& prepare, std::vector<double>& durations, int clients,
            const Call& setUp) {
  std::vector<std::vector<double>> perClient(static_cast<std::size_t>(clients));
  std::vector<std::string> tickets(static_cast<std::size_t>(clients));
  for (int c = 0; c < clients; ++c) {
    backend::HttpTransport transport({local.server->url()});
    tickets[c] = Login(transport, c);
    if (setUp) setUp(transport, tickets[c], c, 0);
  }
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      backend::HttpTransport transport({local.server->url()});
      const std::string& ticket = tickets[c];
      perClient[c].reserve(kCallsPerClient);
      for (int i = 0; i < kCallsPerClient; ++i) {
        if (prepare) prepare(transport, ticket, c, i);
        const auto before = Clock::now();
        call(transport, ticket, c, i);
        perClient[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& list : perClient) durations.insert(durations.end(), list.begin(), list.end());
  return seconds;
}

// `makeCall` builds the call once the backend runs (it may read the backend's data folder).
void RunLoad(benchmark::State& state, const std::function<Call(LocalBackend&)>& makeCall, const Call& prepare = {},
             int clients = kClients, const Call& setUp = {}) {
  engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
  LocalBackend local;
  const Call call = makeCall(local);
  std::vector<double> durations;
  double seconds = 0;
  for (auto _ : state) {
    durations.clear();
    seconds = Load(local, call, prepare, durations, clients, setUp);
    state.SetIterationTime(seconds);
  }
  std::sort(durations.begin(), durations.end());
  const auto percentile = [&durations](double p) {
    return durations[std::min(durations.size() - 1, static_cast<std::size_t>(p * static_cast<double>(durations.size())))];
  };
  // The wall time holds the untimed preparing calls too, so they count as calls made.
  const double calls = static_cast<double>(durations.size()) * (prepare ? 2.0 : 1.0);
  state.counters["calls_per_second"] = calls / seconds;
  state.counters["p50_ms"] = percentile(0.50);
  state.counters["p99_ms"] = percentile(0.99);
  state.counters["max_ms"] = durations.back();
}

Call Script(const char* name) {
  return [name](backend::HttpTransport& transport, const std::string& ticket, int, int) {
    ScriptCall(transport, ticket, name);
  };
}

void BM_PullInfo(benchmark::State& state) {
  RunLoad(state, [](LocalBackend&) { return Script("pullInfo"); });
}

void BM_GetAllUserData(benchmark::State& state) {
  RunLoad(state, [](LocalBackend&) { return Script("getAllUserData"); });
}

// A write per call: every receipt is new, so each one commits a credit and an order record.
void BM_ValidateReceipt(benchmark::State& state) {
  RunLoad(state, [](LocalBackend& local) -> Call {
    std::string error;
    auto key = backend::ReceiptSigning::OpenKey(local.dataDir, error);
    if (!key) throw std::runtime_error(error);
    return [key = *key](backend::HttpTransport& transport, const std::string& ticket, int client, int call) {
      const std::string order = std::to_string(client) + "-" + std::to_string(call);
      const std::string receipt = R"({"orderId":")" + order + R"(","productId":"com.ferrovane.vantorra.hc.80"})";
      transport.Post(backend::protocol::kValidateReceipt,
                     {{"receiptJson", receipt}, {"signature", backend::ReceiptSigning::Sign(key, receipt)}},
                     backend::protocol::kDefaultTitleId, ticket);
    };
  });
}

// A profile write per call, the shape of a run's end: read the profile, change it, store it.
void BM_ProfileWrite(benchmark::State& state) {
  RunLoad(state, [](LocalBackend&) { return Script("benchProfileWrite"); });
}

// "gameOver" (hash check, bounds, credit, commit) with the call that opens its run before it: the
// percentiles are those of "gameOver" alone, calls per second those of both.
thread_local nlohmann::ordered_json runArgs;

void BM_GameOver(benchmark::State& state) {
  const Call open = [](backend::HttpTransport& transport, const std::string& ticket, int, int) {
    const auto data = transport.Post(backend::protocol::kScript, {{"function", "benchOpenRun"}}, backend::protocol::kDefaultTitleId, ticket);
    runArgs = RunArgs(ticket);
    runArgs["hash"] = data["result"]["hash"];
  };
  RunLoad(
      state,
      [](LocalBackend&) -> Call {
        return [](backend::HttpTransport& transport, const std::string& ticket, int, int) {
          const auto data = transport.Post(backend::protocol::kScript, {{"function", "gameOver"}, {"arguments", runArgs}},
                                           backend::protocol::kDefaultTitleId, ticket);
          if (data["result"].contains("error")) throw std::runtime_error("gameOver refused the run");
        };
      },
      open);
}

// The mixed load of players with grown profiles: each client's cycle of ten calls is a run
// ("enterGame", then "gameOver" with its hash made as the game makes it; 3 runs in 10 bring an
// item) and the calls around it (five "pullInfo", "getAllUserData", "getEnergy", the combined
// information). Every call is timed.
struct MixedClient {
  nlohmann::json security;
  int runs = 0;
};
thread_local MixedClient mixed;

void MixedCall(backend::HttpTransport& transport, const std::string& ticket, int client, int call, const std::string& salt) {
  const auto script = [&](const char* name, nlohmann::ordered_json args = nlohmann::ordered_json::object()) {
    return transport.Post(backend::protocol::kScript, {{"function", name}, {"arguments", std::move(args)}},
                          backend::protocol::kDefaultTitleId, ticket)["result"];
  };
  switch (call % 10) {
    case 0:
      mixed.security = script("enterGame")["security"];
      break;
    case 1: {
      nlohmann::ordered_json args = RunArgs(ticket);
      if ((client * 7 + mixed.runs++) % 10 < 3) args["collectedItems"] = "weapon_rail_lance";
      args["hash"] = backend::server::RunHash::Compute(args, mixed.security["key"].get<std::string>(),
                                                       mixed.security["time"].get<std::int64_t>(),
                                                       mixed.security["iterations"].get<int>(), salt);
      if (script("gameOver", args).contains("error")) throw std::runtime_error("gameOver refused the run");
      break;
    }
    case 2: script("getAllUserData"); break;
    case 3: script("getEnergy"); break;
    case 4:
      transport.Post(backend::protocol::kCombinedInfo, {{"info", {{"virtualCurrency", true}, {"playerProfile", true}}}},
                     backend::protocol::kDefaultTitleId, ticket);
      break;
    default: script("pullInfo"); break;
  }
}

void BM_MixedLoad(benchmark::State& state) {
  const Call seed = [](backend::HttpTransport& transport, const std::string& ticket, int, int) {
    transport.Post(backend::protocol::kScript, {{"function", "benchSeedProfile"}}, backend::protocol::kDefaultTitleId, ticket);
  };
  RunLoad(
      state,
      [](LocalBackend& local) -> Call {
        std::ifstream in(local.folder / "content" / "security.json");
        const std::string salt = nlohmann::json::parse(in)["securitySalt"].get<std::string>();
        return [salt](backend::HttpTransport& transport, const std::string& ticket, int client, int call) {
          MixedCall(transport, ticket, client, call, salt);
        };
      },
      {}, static_cast<int>(state.range(0)), seed);
}

}  // namespace

BENCHMARK(BM_MixedLoad)->Arg(8)->Arg(16)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PullInfo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetAllUserData)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameOver)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateReceipt)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
