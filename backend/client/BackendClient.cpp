/*
 * Turns the calls of the client into JSON bodies and worker jobs, each of which posts its body,
 * reads the reply into a result record and completes a task. The call methods differ in path, body
 * builder and reader; Send does the shared work, and SendLogin adds a reader that stores the new
 * session. Title id, ticket, player id and the count of running calls live in Shared behind one
 * mutex, because callers and workers both use them. A login has to complete before a call that
 * needs a session is sent, since the ticket is looked up when the job runs.
 */
#include "backend/client/BackendClient.h"

#include <condition_variable>
#include <mutex>

#include "backend/client/ClientWire.h"
#include "backend/client/HttpTransport.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TaskCompletionSource.h"

namespace backend {

// What the client's workers share with it; it outlives a client that goes away mid-call.
struct BackendClient::Shared {
  // Address and time-outs are fixed here for the client's life; of the options, only the title id
  // can change later.
  explicit Shared(const BackendClientOptions& options)
      : transport({options.baseUrl, options.connectTimeout, options.requestTimeout}), titleId(options.titleId) {}

  HttpTransport transport;
  // Guards titleId, ticket, playerId and running. The transport is used without it, so a slow
  // request does not hold up IsClientLoggedIn or playerId.
  mutable std::mutex mutex;
  mutable std::condition_variable idle;
  std::string titleId;
  std::string ticket;
  std::string playerId;
  int running = 0;

  // Counts a call as running until the returned token goes away.
  static std::shared_ptr<void> Enter(const std::shared_ptr<Shared>& shared) {
    {
      // This lock must end before the token is made: the token's deleter takes the same mutex, and
      // it runs at once if making the token throws.
      std::lock_guard lock(shared->mutex);
      ++shared->running;
    }
    // A shared_ptr calls its deleter even for a null pointer, so copies of the token count as one
    // call and the last to go lowers the count. With two calls running, the first to end takes it
    // from 2 to 1 silently, the second from 1 to 0 and wakes the waiters. The deleter's own
    // pointer keeps the mutex alive while it is locked.
    return std::shared_ptr<void>(nullptr, [shared](void*) {
      std::lock_guard lock(shared->mutex);
      if (--shared->running == 0) shared->idle.notify_all();
    });
  }
};

BackendClient::BackendClient(BackendClientOptions options) : shared_(std::make_shared<Shared>(options)) {}

// Does not wait for running calls; their jobs hold Shared themselves.
BackendClient::~BackendClient() = default;

// Also affects calls sent earlier whose job has not yet copied the title id.
void BackendClient::SetTitleId(std::string titleId) {
  std::lock_guard lock(shared_->mutex);
  shared_->titleId = std::move(titleId);
}

bool BackendClient::IsClientLoggedIn() const {
  std::lock_guard lock(shared_->mutex);
  return !shared_->ticket.empty();
}

std::string BackendClient::playerId() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->playerId;
}

// Keeps the title id. A job that has already copied the old ticket goes on with it.
void BackendClient::ForgetAllCredentials() {
  std::lock_guard lock(shared_->mutex);
  shared_->ticket.clear();
  shared_->playerId.clear();
}

void BackendClient::CloseIdleConnections() { shared_->transport.CloseIdle(); }

bool BackendClient::WaitForIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(shared_->mutex);
  // The condition is tested before the first wait and after each wake-up, so an idle client
  // returns true at once and a spurious wake-up does no harm.
  return shared_->idle.wait_for(lock, timeout, [this] { return shared_->running == 0; });
}

// `path` must outlive the job, as only the pointer is captured; the protocol constants do.
// `Result` must be default-constructible.
template <class Result>
engine::Task<Result> BackendClient::Send(const char* path, nlohmann::ordered_json body, bool needsSession,
                                         Reader<Result> read) {
  engine::TaskCompletionSource<Result> source;
  // The token is taken on the caller's thread, so WaitForIdle counts the call before a worker has
  // picked it up. The job captures no pointer to the client, which may be gone when it runs.
  auto work = [shared = shared_, token = Shared::Enter(shared_), source, path, body = std::move(body), needsSession,
               read = std::move(read)]() mutable {
    try {
      std::string titleId, ticket;
      {
        std::lock_guard lock(shared->mutex);
        titleId = shared->titleId;
        ticket = shared->ticket;
      }
      // Thrown inside the job, so the caller gets this failure through the task like the others,
      // and nothing is posted.
      if (needsSession && ticket.empty()) {
        throw BackendCallError(BackendError{static_cast<int>(ErrorCode::NotAuthenticated),
                                            std::string(ErrorName(ErrorCode::NotAuthenticated)),
                                            "not logged in", 0, {}, nullptr});
      }
      const auto data = shared->transport.Post(path, body, titleId, ticket);
      Result result;
      // Covers the reader alone: a missing key or a wrong type becomes InvalidReply, while
      // whatever Post throws reaches the outer catch unchanged.
      try {
        result = read(data);
      } catch (const nlohmann::json::exception&) {
        throw BackendCallError(BackendError{static_cast<int>(ErrorCode::InvalidReply),
                                            std::string(ErrorName(ErrorCode::InvalidReply)),
                                            "the backend's reply has the wrong shape", 200, "OK", nullptr});
      }
      source.TrySetResult(std::move(result));
    } catch (...) {
      // Has to catch everything: the job's own task is forgotten below, so an escaping exception
      // would leave the caller's task unfinished.
      source.TrySetException(std::current_exception());
    }
  };
  engine::MainThreadQueue::Run(work).Forget();
  return source.task();
}

engine::Task<LoginResult> BackendClient::SendLogin(const char* path, nlohmann::ordered_json body) {
  std::weak_ptr<Shared> weak = shared_;
  // Runs inside the job before the task completes, so code awaiting the login already finds the
  // session stored. If the reply cannot be read, ReadLogin throws first and the former session
  // stays.
  Reader<LoginResult> read = [weak](const nlohmann::ordered_json& data) {
    LoginResult result = ClientWire::ReadLogin(data);
    if (const auto shared = weak.lock()) {
      std::lock_guard lock(shared->mutex);
      shared->ticket = result.sessionTicket;
      shared->playerId = result.playerId;
    }
    return result;
  };
  // No session is needed, but a ticket still held from before is passed to the transport as well.
  return Send<LoginResult>(path, std::move(body), false, std::move(read));
}

engine::Task<LoginResult> BackendClient::LoginWithAndroidDeviceId(LoginWithAndroidDeviceIdRequest request) {
  return SendLogin(protocol::kLoginAndroidDevice, ClientWire::Body(request));
}

engine::Task<LoginResult> BackendClient::LoginWithGameServices(LoginWithGameServicesRequest request) {
  return SendLogin(protocol::kLoginGameServices, ClientWire::Body(request));
}

engine::Task<LoginResult> BackendClient::LoginWithCustomId(LoginWithCustomIdRequest request) {
  return SendLogin(protocol::kLoginCustom, ClientWire::Body(request));
}

engine::Task<LinkResult> BackendClient::LinkAndroidDeviceId(LinkAndroidDeviceIdRequest request) {
  // The result type is spelled out because it cannot be deduced from a function pointer that
  // converts to a Reader.
  return Send<LinkResult>(protocol::kLinkAndroidDevice, ClientWire::Body(request), true, &ClientWire::ReadLink);
}

engine::Task<LinkResult> BackendClient::LinkGameServices(LinkGameServicesRequest request) {
  return Send<LinkResult>(protocol::kLinkGameServices, ClientWire::Body(request), true, &ClientWire::ReadLink);
}

engine::Task<LinkResult> BackendClient::LinkCustomId(LinkCustomIdRequest request) {
  return Send<LinkResult>(protocol::kLinkCustom, ClientWire::Body(request), true, &ClientWire::ReadLink);
}

engine::Task<LinkResult> BackendClient::UnlinkCustomId(UnlinkCustomIdRequest request) {
  return Send<LinkResult>(protocol::kUnlinkCustom, ClientWire::Body(request), true, &ClientWire::ReadLink);
}

engine::Task<GetPlayerIdsFromGameServicesIdsResult> BackendClient::GetPlayerIdsFromGameServicesIds(
    GetPlayerIdsFromGameServicesIdsRequest request) {
  return Send<GetPlayerIdsFromGameServicesIdsResult>(protocol::kLookupGameServices, ClientWire::Body(request), true,
                                                      &ClientWire::ReadPlayerIds);
}

engine::Task<ExecuteScriptResult> BackendClient::ExecuteScript(ExecuteScriptRequest request) {
  return Send<ExecuteScriptResult>(protocol::kScript, ClientWire::Body(request), true, &ClientWire::ReadScript);
}

engine::Task<GetCatalogItemsResult> BackendClient::GetCatalogItems(GetCatalogItemsRequest request) {
  return Send<GetCatalogItemsResult>(protocol::kCatalog, ClientWire::Body(request), true, &ClientWire::ReadCatalog);
}

engine::Task<GetTitleDataResult> BackendClient::GetTitleData(GetTitleDataRequest request) {
  return Send<GetTitleDataResult>(protocol::kTitleData, ClientWire::Body(request), true, &ClientWire::ReadTitleData);
}

engine::Task<GetPlayerCombinedInfoResult> BackendClient::GetPlayerCombinedInfo(GetPlayerCombinedInfoRequest request) {
  return Send<GetPlayerCombinedInfoResult>(protocol::kCombinedInfo, ClientWire::Body(request), true,
                                           &ClientWire::ReadCombinedInfo);
}

engine::Task<ValidatePurchaseReceiptResult> BackendClient::ValidatePurchaseReceipt(
    ValidatePurchaseReceiptRequest request) {
  return Send<ValidatePurchaseReceiptResult>(protocol::kValidateReceipt, ClientWire::Body(request), true,
                                             &ClientWire::ReadReceipt);
}

engine::Task<WritePlayerEventResult> BackendClient::WritePlayerEvent(WritePlayerEventRequest request) {
  return Send<WritePlayerEventResult>(protocol::kPlayerEvent, ClientWire::Body(request), true,
                                      &ClientWire::ReadPlayerEvent);
}

}  // namespace backend
