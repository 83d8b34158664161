#include "preview/server.h"

#include <httplib.h>

#include <atomic>
#include <charconv>
#include <condition_variable>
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
constexpr size_t kServerThreads = 32;
constexpr uint64_t kSourceLimit = kTextSourceLimit;  // as the build takes them
// With a charset the server library leaves a body uncompressed: on this
// machine's own connection compressing costs far more than it saves (a
// picture of a long line took two seconds to compress).
constexpr const char* kSvg = "image/svg+xml; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";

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
void serve_events(const Published& published, httplib::Response& res) {
  auto seen = std::make_shared<uint64_t>(0);
  auto quiet = std::make_shared<int>(0);  // seconds since the last line sent
  res.set_header("Cache-Control", "no-store");
  res.set_chunked_content_provider("text/event-stream", [&published, seen, quiet](
                                                            size_t, httplib::DataSink& sink) {
    // Short waits, so that a page that went away frees its thread soon.
    const std::optional<uint64_t> version = published.wait_beyond(*seen, std::chrono::seconds(1));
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
  });
}

void route(httplib::Server& server, const Published& published, int& port) {
  // Only pages that name this server as their host: another site's page in
  // the same browser must not read the scenario through a name that leads here.
  server.set_pre_routing_handler([&port](const httplib::Request& req, httplib::Response& res) {
    const std::string host = req.get_header_value("Host");
    const std::string suffix = ":" + std::to_string(port);
    if (host == std::string(kLoopback) + suffix || host == "localhost" + suffix) {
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
  server.Get("/events", [&](const httplib::Request&, httplib::Response& res) {
    serve_events(published, res);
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
  // Every open page holds one thread with its events, and each of its
  // requests may hold another while the connection is kept alive.
  server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  server.set_keep_alive_timeout(2);
  int port = options.port;
  route(server, published, port);
  const bool bound = port == 0 ? (port = server.bind_to_any_port(std::string(kLoopback))) > 0
                               : server.bind_to_port(std::string(kLoopback), port);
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
