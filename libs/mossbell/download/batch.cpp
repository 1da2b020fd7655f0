// The batch loop: entries checked on disk, then fetched on one multi handle on the calling
// thread, at most `concurrency` at a time, with the handler asked to stop between transfers.

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "mossbell/download/body_sink.hpp"
#include "mossbell/download/cache_meta.hpp"
#include "mossbell/download/engine.hpp"
#include "mossbell/download/hash_writers.hpp"
#include "mossbell/download/transfer.hpp"
#include "platform/path_text.hpp"

namespace mossbell {

namespace {

// How long one wait for the sockets lasts at most, so that a cancel is seen soon.
constexpr int kPollMillis = 50;
// From this many entries a batch hashes and writes on kWriterThreads threads, with at most
// kWaitingBytes of bodies waiting for them.
constexpr std::size_t kWritersFrom = 16;
constexpr std::size_t kWriterThreads = 4;
constexpr std::size_t kWaitingBytes = std::size_t{32} << 20;

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// What an entry needs before any request: nothing (its file is good), or a fetch that may be
// conditional on the cache record.
struct Plan {
    bool keep = false;
    std::vector<platform::HttpHeader> conditional;
};

std::expected<Plan, EntryError> plan(const DownloadEntry& entry) {
    if (entry.in_memory || !entry.keep_present) return Plan{};
    // A cached entry without a digest cannot tell a stale file from a good one: it asks the
    // server instead.
    if (!entry.cached || entry.sha1) {
        auto matches = file_matches(entry.file, entry.size, entry.sha1, entry.digests);
        if (!matches)
            return std::unexpected(
                entry_error(entry, EntryErrorKind::Io,
                            fmt::format("cannot check {}: {}", platform::path_text(entry.file),
                                        matches.error().message())));
        if (*matches) return Plan{true, {}};
        if (!entry.cached || entry.sha1) return Plan{};
    }
    auto meta = load_cache_meta(entry.file);
    if (!meta)
        return std::unexpected(entry_error(entry, EntryErrorKind::Io, meta.error().message()));
    Plan out;
    if (*meta && (*meta)->url == entry.url && (!entry.size || *entry.size == (*meta)->size)) {
        for (auto& [name, value] : conditional_headers(**meta))
            out.conditional.push_back(platform::HttpHeader{std::move(name), std::move(value)});
    }
    return out;
}

// Where the batch's entries write: only part files of these are swept.
std::vector<std::filesystem::path> file_targets(const DownloadBatch& batch) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : batch.entries)
        if (!entry.in_memory) out.push_back(entry.file);
    return out;
}

EntryError cancelled(const DownloadEntry& entry) {
    return entry_error(entry, EntryErrorKind::Cancelled, "the download was cancelled");
}

class BatchRun {
public:
    BatchRun(const DownloadBatch& batch, const platform::HttpClient& client,
             std::size_t concurrency, DownloadHandler& handler, runtime::StopToken stop,
             CURLM* multi)
        : batch_(batch),
          client_(client),
          concurrency_(std::max<std::size_t>(concurrency, 1)),
          handler_(handler),
          stop_(std::move(stop)),
          multi_(multi),
          sweep_(file_targets(batch)),
          results_(batch.entries.size()) {
        progress_.total_count = static_cast<std::uint32_t>(batch.entries.size());
        for (const auto& entry : batch.entries) progress_.total_size += entry.size.value_or(0);
        // A batch of many files hashes and writes them on a few threads of its own, so the
        // loop only drives the transfers; a small one is not worth the threads.
        if (batch.entries.size() >= kWritersFrom && concurrency_ > 1) {
            const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
            writers_ = HashWriters::start(std::min(kWriterThreads, cores), kWaitingBytes);
            // A transfer whose last pieces are still being written waits beside the loop, which
            // a writer wakes from its socket wait once those pieces are done.
            if (writers_) writers_->on_drained([multi] { curl_multi_wakeup(multi); });
        }
    }

    BatchResult run() {
        if (stop_.stop_requested()) return cancel_rest();
        // The count starts at none done, so what a previous batch finished never stands for
        // this one while its first file is still on its way.
        if (!batch_.entries.empty()) handler_.on_progress(progress_);
        while (has_work()) {
            if (!fill()) return cancel_rest();
            if (!resume_waiting()) return cancel_rest();
            if (!running_.empty()) {
                int still = 0;
                curl_multi_perform(multi_, &still);
                if (!collect()) return cancel_rest();
            }
            if (!settle()) return cancel_rest();
            if (stop_.stop_requested() && has_work()) return cancel_rest();
            // A slot that a finished transfer freed is filled at once: a wait on the sockets
            // first would sit out the whole poll whenever the transfers in flight all ended in
            // one round, as a batch of small files does round after round.
            if (!has_work() || can_start()) continue;
            handler_.on_wait(in_flight(), batch_.entries.size() - next_);
            curl_multi_poll(multi_, nullptr, 0, poll_millis(), nullptr);
        }
        return result(saw_cancel_);
    }

private:
    using Clock = std::chrono::steady_clock;

    struct Running {
        std::size_t index;
        std::unique_ptr<Transfer> transfer;
    };
    // A transfer that failed and waits out its entry's pause before the next attempt.
    struct Waiting {
        Clock::time_point due;
        Running run;
    };
    // A transfer whose handle is done while the writers still hash and write its last pieces.
    struct Settling {
        CURLcode code;
        Running run;
    };

    bool has_work() const {
        return next_ < batch_.entries.size() || !running_.empty() || !waiting_.empty() ||
               !settling_.empty();
    }
    // A settling transfer keeps its slot: what waits for the writers stays bounded.
    std::size_t in_flight() const { return running_.size() + settling_.size(); }
    bool can_start() const { return in_flight() < concurrency_ && next_ < batch_.entries.size(); }

    // The socket wait ends in time for the first waiting transfer that falls due.
    int poll_millis() const {
        int out = kPollMillis;
        const auto now = Clock::now();
        for (const Waiting& w : waiting_) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(w.due - now).count();
            out = std::min<int>(out, static_cast<int>(std::max<decltype(left)>(left, 0)));
        }
        return out;
    }

    // Starts the waiting transfers that are due; false when the handler asked to stop.
    bool resume_waiting() {
        const auto now = Clock::now();
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            Running run = std::move(it->run);
            it = waiting_.erase(it);
            const DownloadEntry& entry = batch_.entries[run.index];
            if (auto again = start(*run.transfer, entry); !again) {
                const std::size_t index = run.index;
                run.transfer.reset();
                if (!done(index, std::unexpected(std::move(again).error()))) return false;
                continue;
            }
            running_.push_back(std::move(run));
        }
        return true;
    }

    // Starts entries until the limit is reached; false when the handler asked to stop.
    bool fill() {
        while (can_start()) {
            const std::size_t index = next_++;
            const DownloadEntry& entry = batch_.entries[index];
            auto planned = plan(entry);
            if (!planned) {
                if (!done(index, std::unexpected(std::move(planned).error()))) return false;
                continue;
            }
            if (planned->keep) {
                if (!done(index, keep_existing(entry))) return false;
                continue;
            }
            auto transfer =
                std::make_unique<Transfer>(entry, index, std::move(planned->conditional), sweep_,
                                           handler_, stop_, writers_.get());
            if (auto started = start(*transfer, entry); !started) {
                if (!done(index, std::unexpected(std::move(started).error()))) return false;
                continue;
            }
            running_.push_back(Running{index, std::move(transfer)});
        }
        return true;
    }

    std::expected<void, EntryError> start(Transfer& transfer, const DownloadEntry& entry) {
        auto easy = transfer.begin(client_);
        if (!easy) return std::unexpected(std::move(easy).error().error);
        if (CURLMcode rc = curl_multi_add_handle(multi_, *easy); rc != CURLM_OK) {
            transfer.abandon();
            return std::unexpected(
                entry_error(entry, EntryErrorKind::Transport, curl_multi_strerror(rc)));
        }
        return {};
    }

    // Takes the finished transfers off the multi: each is placed, failed, or tried again, or
    // set aside while the writers finish its body.
    bool collect() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = std::find_if(running_.begin(), running_.end(), [easy](const Running& r) {
                return r.transfer->handle() == easy;
            });
            if (it == running_.end()) continue;
            curl_multi_remove_handle(multi_, easy);
            Running run = std::move(*it);
            running_.erase(it);
            if (!run.transfer->settled()) {
                settling_.push_back(Settling{code, std::move(run)});
                continue;
            }
            if (!conclude(std::move(run), code)) return false;
        }
        return true;
    }

    // Concludes the set-aside transfers whose bodies the writers have finished.
    bool settle() {
        for (auto it = settling_.begin(); it != settling_.end();) {
            if (!it->run.transfer->settled()) {
                ++it;
                continue;
            }
            Settling settled = std::move(*it);
            it = settling_.erase(it);
            if (!conclude(std::move(settled.run), settled.code)) return false;
        }
        return true;
    }

    // A transfer whose handle ended with `code`: placed, failed, or started again.
    bool conclude(Running run, CURLcode code) {
        Transfer& transfer = *run.transfer;
        const std::size_t index = run.index;
        const DownloadEntry& entry = batch_.entries[index];
        auto finished = transfer.finish(code);
        if (!finished && finished.error().refetch && !refetched_.contains(index)) {
            // Once only: a second body that does not read is the answer.
            refetched_.insert(index);
            transfer.drop_conditional();
            if (auto again = start(transfer, entry); again) {
                running_.push_back(std::move(run));
                return true;
            }
        }
        if (!finished && finished.error().retryable && transfer.attempts() <= entry.retries) {
            const auto pause = handler_.pause_before_retry(index, transfer.attempts(),
                                                           entry.retry_pause * transfer.attempts());
            if (pause.count() > 0) {
                waiting_.push_back(Waiting{Clock::now() + pause, std::move(run)});
                return true;
            }
            // A cancel seen during the handler's own wait ends the batch before a request.
            if (stop_.stop_requested()) {
                waiting_.push_back(Waiting{Clock::now(), std::move(run)});
                return false;
            }
            if (auto again = start(transfer, entry); again) {
                running_.push_back(std::move(run));
                return true;
            }
        }
        if (!finished && finished.error().error.kind == EntryErrorKind::Cancelled)
            saw_cancel_ = true;
        EntryResult outcome = finished
                                  ? EntryResult(std::move(*finished))
                                  : EntryResult(std::unexpected(std::move(finished).error().error));
        run.transfer.reset();
        return done(index, std::move(outcome));
    }

    // Records an entry's outcome and reports it; false when the handler asks to stop.
    bool done(std::size_t index, EntryResult outcome) {
        handler_.on_entry_done(index, outcome);
        results_[index] = std::move(outcome);
        progress_.count += 1;
        progress_.size += batch_.entries[index].size.value_or(0);
        handler_.on_progress(progress_);
        return !(stop_.stop_requested() && has_work());
    }

    BatchResult cancel_rest() {
        for (auto& r : running_) {
            curl_multi_remove_handle(multi_, r.transfer->handle());
            r.transfer->abandon();
            results_[r.index] = std::unexpected(cancelled(batch_.entries[r.index]));
        }
        running_.clear();
        for (auto& settling : settling_) {
            settling.run.transfer->abandon();
            results_[settling.run.index] =
                std::unexpected(cancelled(batch_.entries[settling.run.index]));
        }
        settling_.clear();
        for (auto& w : waiting_) {
            w.run.transfer->abandon();
            results_[w.run.index] = std::unexpected(cancelled(batch_.entries[w.run.index]));
        }
        waiting_.clear();
        for (; next_ < batch_.entries.size(); ++next_)
            results_[next_] = std::unexpected(cancelled(batch_.entries[next_]));
        return result(true);
    }

    BatchResult result(bool was_cancelled) {
        BatchResult out;
        out.cancelled = was_cancelled;
        out.entries.reserve(results_.size());
        for (auto& r : results_) {
            if (!r->has_value()) ++out.errors;
            out.entries.push_back(std::move(*r));
        }
        return out;
    }

    const DownloadBatch& batch_;
    const platform::HttpClient& client_;
    std::size_t concurrency_;
    DownloadHandler& handler_;
    runtime::StopToken stop_;
    CURLM* multi_;
    // Declared before the transfers, so that it goes after them.
    std::unique_ptr<HashWriters> writers_;
    PartSweep sweep_;
    std::set<std::size_t> refetched_;
    bool saw_cancel_ = false;  // a transfer stopped itself for the handler's cancel
    std::list<Waiting> waiting_;
    std::list<Settling> settling_;
    DownloadProgress progress_;
    std::size_t next_ = 0;
    std::list<Running> running_;
    std::vector<std::optional<EntryResult>> results_;
};

}  // namespace

std::expected<BatchResult, std::string> sync_download_batch(const DownloadBatch& batch,
                                                            const platform::HttpClient& client,
                                                            std::size_t concurrency,
                                                            DownloadHandler& handler,
                                                            const runtime::StopToken& stop) {
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi) return std::unexpected(std::string("cannot set up the transfers: no multi handle"));
    // The run, and every easy handle with it, ends before the multi handle.
    return BatchRun(batch, client, concurrency, handler, stop, multi.get()).run();
}

EntryResult sync_download_single(const platform::HttpClient& client, const DownloadEntry& entry,
                                 DownloadHandler& handler, const runtime::StopToken& stop) {
    DownloadBatch batch;
    batch.entries.push_back(entry);
    auto result = sync_download_batch(batch, client, 1, handler, stop);
    if (!result)
        return std::unexpected(
            entry_error(entry, EntryErrorKind::Transport, std::move(result).error()));
    return std::move(result->entries.front());
}

}  // namespace mossbell
