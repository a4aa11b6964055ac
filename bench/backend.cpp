// Script calls per second over loopback against the local backend: 8 clients at once, each on its
// own kept-alive connection, as many calls as fast as they are answered. Reports calls per second
// and the 50th and 99th percentile of the call time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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
#include "engine/core/Debug.h"

namespace {

constexpr int kClients = 8;
constexpr int kCallsPerClient = 2500;

using Clock = std::chrono::steady_clock;
using Call = std::function<void(backend::HttpTransport&, const std::string& ticket, int client, int call)>;

struct LocalBackend {
  LocalBackend() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantorra-bench-XXXXXX").string();
    dataDir = ::mkdtemp(pattern.data());
    backend::server::ServerOptions options;
    options.dataDir = dataDir;
    options.threads = 2 * kClients;
    server = std::make_unique<backend::server::BackendServer>(options);
    server->scripts().Register("benchProfileWrite", [](backend::server::ScriptContext& ctx) {
      auto& profile = ctx.EditProfile();
      profile["SC"] = profile["SC"].get<int>() + 1;
      return backend::server::ScriptReply::Done({{"virtualCurrency", {{"SC", profile["SC"]}, {"HC", profile["HC"]}}}});
    });
    if (!server->Start()) throw std::runtime_error("the backend did not start");
  }
  ~LocalBackend() {
    server->Stop();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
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

// Runs kClients threads of kCallsPerClient calls each; the wall time, every call's duration.
double Load(LocalBackend& local, const Call& call, std::vector<double>& durations) {
  std::vector<std::vector<double>> perClient(kClients);
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] {
      backend::HttpTransport transport({local.server->url()});
      const std::string ticket = Login(transport, c);
      perClient[c].reserve(kCallsPerClient);
      for (int i = 0; i < kCallsPerClient; ++i) {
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
void RunLoad(benchmark::State& state, const std::function<Call(LocalBackend&)>& makeCall) {
  engine::Debug::SetStderrLevel(engine::LogLevel::Warning);
  LocalBackend local;
  const Call call = makeCall(local);
  std::vector<double> durations;
  double seconds = 0;
  for (auto _ : state) {
    durations.clear();
    seconds = Load(local, call, durations);
    state.SetIterationTime(seconds);
  }
  std::sort(durations.begin(), durations.end());
  const auto percentile = [&durations](double p) {
    return durations[std::min(durations.size() - 1, static_cast<std::size_t>(p * static_cast<double>(durations.size())))];
  };
  state.counters["calls_per_second"] = static_cast<double>(durations.size()) / seconds;
  state.counters["p50_ms"] = percentile(0.50);
  state.counters["p99_ms"] = percentile(0.99);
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

}  // namespace

BENCHMARK(BM_PullInfo)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetAllUserData)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateReceipt)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
