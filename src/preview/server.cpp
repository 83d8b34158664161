#include "preview/server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "plan/layout.h"
#include "platform/file_checks.h"
#include "platform/file_system.h"
#include "platform/file_watch.h"

namespace brevanto {
namespace {

using Clock = std::chrono::steady_clock;
// Each connection holds a thread while it is open: a page's event stream for
// as long as the page is shown, a client that sends its request slowly until
// it is done. Threads are made as connections need them, up to this many, so
// that neither keeps a page's own requests waiting.
constexpr size_t kMostThreads = 256;
// Open pages (each with one event stream); one more is refused at once.
constexpr int kMostEventStreams = 16;
// A client that sends nothing for this long, within a request or between
// two, is dropped.
constexpr std::chrono::seconds kReadTimeout{2};
constexpr uint64_t kSourceLimit = kTextSourceLimit;  // as the build takes them
// With a charset the server library leaves a body uncompressed: on this
// machine's own connection compressing costs far more than it saves (a
// picture of a long line took two seconds to compress).
constexpr const char* kSvg = "image/svg+xml; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";

// The server's threads: one for each connection being served, made when no
// thread is free, up to a fixed number; kept for the next connection.
class ConnectionThreads : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (idle_ < tasks_.size() && threads_.size() < kMostThreads) {
      threads_.emplace_back([this] { work(); });
    }
    ready_.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  void work() {
    for (;;) {
      std::unique_lock lock(mutex_);
      ++idle_;
      ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      --idle_;
      if (tasks_.empty()) return;  // stopping, with nothing left to serve
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
    }
  }
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

// The snapshot the pages are shown, replaced on every save.
class Published {
 public:
  std::shared_ptr<const Snapshot> current() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
  }
  void publish(std::shared_ptr<const Snapshot> s) {
    {
      std::lock_guard lock(mutex_);
      snapshot_ = std::move(s);
    }
    changed_.notify_all();
  }
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
  }
  // Waits until a version above `seen` is published; nothing when the server
  // stops, the current version when the wait times out.
  std::optional<uint64_t> wait_beyond(uint64_t seen, std::chrono::seconds timeout) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return stopping_ || snapshot_->version > seen; });
    if (stopping_) return std::nullopt;
    return snapshot_->version;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::shared_ptr<const Snapshot> snapshot_;
  bool stopping_ = false;
};

PreviewSources read_sources(const std::string& folder, const ScenarioPaths& paths) {
  PreviewSources texts;
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) {
    // Deleted (a stash, an archive unpacked anew): the watch takes up the
    // folder of that name as soon as there is one again.
    texts.unreadable =
        "the folder '" + folder + "' is gone; the page follows it once it is made again";
    return texts;
  }
  std::unique_ptr<FileSystem> fs = make_real_file_system();
  for (auto [path, text] : {std::pair{&paths.line_description, &texts.line_description},
                            std::pair{&paths.service_description, &texts.service_description}}) {
    try {
      if (fs->exists(*path)) *text = fs->read_at_most(*path, kSourceLimit);
    } catch (const FileError& e) {
      texts.unreadable = e.what();
    }
  }
  return texts;
}

// A number of a query, or nothing when it is absent; false when it is no number.
bool query_number(const httplib::Request& req, const char* name, std::optional<double>& value) {
  if (!req.has_param(name)) return true;
  const std::string text = req.get_param_value(name);
  double v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

void plain(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text + "\n", "text/plain; charset=utf-8");
}

void serve_plan(const Snapshot& snap, const httplib::Request& req, httplib::Response& res) {
  PlanView view;
  if (!query_number(req, "from", view.from) || !query_number(req, "to", view.to)) {
    return plain(res, 400, "from and to are metres from the start of the line");
  }
  if (!snap.drawable) return plain(res, 404, "nothing to draw: the build made no track");
  if (!plan_range(snap.plan, view)) return plain(res, 404, "nothing to draw in that stretch");
  const bool whole = !view.from && !view.to;
  res.set_content(whole ? snap.whole_svg : plan_svg(snap.plan, view), kSvg);
}

// Lines `from` to `to` (counted from 1) of one text source, in UTF-8.
void serve_source(const Snapshot& snap, bool line_description, const httplib::Request& req,
                  httplib::Response& res) {
  std::optional<double> from, to;
  if (!query_number(req, "from", from) || !query_number(req, "to", to)) {
    return plain(res, 400, "from and to are line numbers");
  }
  const std::vector<std::string>& lines = line_description ? snap.line_lines : snap.service_lines;
  const auto count = static_cast<double>(lines.size());
  const auto first = static_cast<size_t>(std::clamp(from.value_or(1), 1.0, count + 1));
  const auto last = static_cast<size_t>(std::clamp(to.value_or(count), 0.0, count));
  nlohmann::json body = {{"first", first}, {"lines", nlohmann::json::array()}};
  for (size_t i = first; i <= last; ++i) body["lines"].push_back(lines[i - 1]);
  res.set_content(body.dump(), kJson);
}

// The events of one page: the version of every snapshot published after
// the one it has, and a comment now and then that keeps the connection open.
void serve_events(const Published& published, std::atomic<int>& streams, httplib::Response& res) {
  if (++streams > kMostEventStreams) {
    --streams;
    return plain(res, 503,
                 "too many pages of this scenario are open (" + std::to_string(kMostEventStreams) +
                     "); close one and reload");
  }
  auto seen = std::make_shared<uint64_t>(0);
  auto quiet = std::make_shared<int>(0);  // seconds since the last line sent
  res.set_header("Cache-Control", "no-store");
  res.set_chunked_content_provider(
      "text/event-stream",
      [&published, seen, quiet](size_t, httplib::DataSink& sink) {
        // Short waits, so that a page that went away frees its thread soon.
        const std::optional<uint64_t> version =
            published.wait_beyond(*seen, std::chrono::seconds(1));
        if (!version || !sink.is_writable()) return false;
        std::string event;
        if (*version > *seen) {
          event = "event: state\ndata: " + std::to_string(*version) + "\n\n";
          *seen = *version;
        } else if (++*quiet >= 15) {
          event = ": still here\n\n";
        }
        if (event.empty()) return true;
        *quiet = 0;
        return sink.write(event.data(), event.size());
      },
      [&streams](bool) { --streams; });
}

// Whether a request's Host names this server: 127.0.0.1 or localhost with
// its port, which a browser leaves out when it is 80.
bool names_this_server(const std::string& host, int port) {
  for (const std::string& name : {std::string(kLoopback), std::string("localhost")}) {
    if (host == name + ":" + std::to_string(port) || (port == 80 && host == name)) return true;
  }
  return false;
}

// The entry of the object in a cell, with its values by name.
void serve_object(const Snapshot& snap, const httplib::Request& req, httplib::Response& res) {
  std::optional<double> cell;
  if (!query_number(req, "cell", cell) || !cell) return plain(res, 400, "cell is a cell number");
  const std::optional<std::string> object = object_json(snap, static_cast<int64_t>(*cell));
  if (!object) return plain(res, 404, "no entry put an object in that cell");
  res.set_content(*object, kJson);
}

// What an entry and its values mean, as `scenario-tool explain` prints it.
void serve_explain(const PreviewOptions& options, const httplib::Request& req,
                   httplib::Response& res) {
  const std::string entry = req.get_param_value("entry");
  const std::optional<std::string> text =
      options.explain && !entry.empty() ? options.explain(entry) : std::nullopt;
  if (!text) return plain(res, 404, "no entry '" + entry + "'");
  res.set_content(*text, "text/plain; charset=utf-8");
}

void route(httplib::Server& server, const Published& published, const PreviewOptions& options,
           std::atomic<int>& streams, int& port) {
  // Only pages that name this server as their host: another site's page in
  // the same browser must not read the scenario through a name that leads here.
  server.set_pre_routing_handler([&port](const httplib::Request& req, httplib::Response& res) {
    if (names_this_server(req.get_header_value("Host"), port)) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    plain(res, 403, "this page is served to 127.0.0.1 and localhost only");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Security-Policy",
                   "default-src 'self'; style-src 'self' 'unsafe-inline'");
    res.set_header("X-Content-Type-Options", "nosniff");
    if (!res.has_header("Cache-Control")) res.set_header("Cache-Control", "no-store");
  });
  server.Get("/state.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(published.current()->state_json, kJson);
  });
  server.Get("/plan.svg", [&](const httplib::Request& req, httplib::Response& res) {
    serve_plan(*published.current(), req, res);
  });
  server.Get("/source/line", [&](const httplib::Request& req, httplib::Response& res) {
    serve_source(*published.current(), true, req, res);
  });
  server.Get("/source/service", [&](const httplib::Request& req, httplib::Response& res) {
    serve_source(*published.current(), false, req, res);
  });
  server.Get("/object", [&](const httplib::Request& req, httplib::Response& res) {
    serve_object(*published.current(), req, res);
  });
  server.Get("/explain", [&](const httplib::Request& req, httplib::Response& res) {
    serve_explain(options, req, res);
  });
  server.Get("/events", [&](const httplib::Request&, httplib::Response& res) {
    serve_events(published, streams, res);
  });
  server.Get(".*", [](const httplib::Request& req, httplib::Response& res) {
    const std::optional<PageFile> file = page_file(req.path);
    if (!file) return plain(res, 404, "not found");
    res.set_content(std::string(file->content), std::string(file->media_type));
  });
}

}  // namespace

int run_preview(const PreviewOptions& options, const DiagnosticsOf& diagnostics_of,
                std::ostream& out, std::ostream& err) {
  const std::string line_name =
      options.paths.line_description.substr(options.paths.line_description.find_last_of('/') + 1);
  const std::string service_name = options.paths.service_description.substr(
      options.paths.service_description.find_last_of('/') + 1);
  // Before any thread starts, so that the stop signals reach the watch only.
  FileWatch watch(options.folder, {line_name, service_name}, options.polling);
  uint64_t version = 1;
  auto rebuild = [&] {
    return std::make_shared<const Snapshot>(
        make_snapshot(version, options.identity, options.paths,
                      read_sources(options.folder, options.paths), diagnostics_of));
  };
  Published published;
  published.publish(rebuild());

  httplib::Server server;
  server.new_task_queue = [] { return new ConnectionThreads(); };
  server.set_keep_alive_timeout(2);
  server.set_read_timeout(kReadTimeout);
  // The server library queues only 5 connections not yet accepted: the
  // listening socket is kept to queue as many as the system allows.
  int listening = -1;
  server.set_socket_options([&listening](int sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  std::atomic<int> streams{0};
  int port = options.port;
  route(server, published, options, streams, port);
  const bool bound = port == 0 ? (port = server.bind_to_any_port(std::string(kLoopback))) > 0
                               : server.bind_to_port(std::string(kLoopback), port);
  if (bound && listening >= 0) ::listen(listening, SOMAXCONN);
  if (!bound) {
    err << "scenario-tool: cannot listen on " << kLoopback << ":" << options.port
        << ": the port is taken or not allowed\n";
    return kExitCannotListen;
  }
  std::atomic<bool> listened{false};
  std::thread listener([&] {
    server.listen_after_bind();
    listened = true;
  });
  // Stopping a server that has not begun to listen does nothing, and it would
  // then listen for ever: the watch may be asked to stop at once.
  while (!server.is_running() && !listened)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  out << "serving the scenario at http://" << kLoopback << ":" << port << "/ (watching "
      << (watch.polling() ? "by polling" : "for changes") << "; Ctrl-C stops)" << std::endl;
  for (;;) {
    const FileWatch::Event event = watch.wait(std::chrono::seconds(1));
    if (event == FileWatch::Event::kStop) break;
    if (event != FileWatch::Event::kChanged) continue;
    ++version;
    const auto started = Clock::now();
    published.publish(rebuild());
    const auto took = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    out << "rebuilt version " << version << " in " << static_cast<int>(took) << " ms" << std::endl;
  }
  published.stop();
  server.stop();
  listener.join();
  return 0;
}

}  // namespace brevanto
