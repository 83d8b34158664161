// `scenario-tool serve`: what its command line refuses before it listens,
// and the running server as a browser and a hostile client meet it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "tool/tool_run.h"

namespace brevanto {
namespace {

TEST(ServeCommand, RefusesABadCommandLineBeforeListening) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--name", "Prova", "--code", "P1", "--bind", "0.0.0.0"},
       "serve listens on 127.0.0.1 only, so that no other machine can reach the page; not on "
       "'0.0.0.0'"},
      {{"--name", "Prova", "--code", "P1", "--bind", "::"}, "not on '::'"},
      {{"--name", "Prova", "--code", "P1", "--port", "http"},
       "--port wants a port number from 0 to 65535, not 'http'"},
      {{"--name", "Prova", "--code", "P1", "--port", "65536"}, "not '65536'"},
      {{"--code", "P1"}, "--name"},
      {{"--name", "Prova", "--code", "P1", "extra"}, "unexpected 'extra'"},
  };
  for (const auto& [args, message] : cases) {
    std::vector<std::string> command = {"serve"};
    command.insert(command.end(), args.begin(), args.end());
    const ToolRun run = tool(command);
    EXPECT_EQ(run.status, 64) << message;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
}

// A running `serve`, its standard output read for the port it listens on.
class LiveServer {
 public:
  LiveServer(const std::string& dir, const std::vector<std::string>& extra = {}) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptor 1 becomes the pipe's write end; the read end is closed in the child,
    // so only the parent reads.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {std::string(BREVANTO_BIN_DIR) + "/scenario-tool",
                                     "serve",
                                     "--dir",
                                     dir,
                                     "--name",
                                     "P",
                                     "--code",
                                     "C1"};
    args.insert(args.end(), extra.begin(), extra.end());
    // --port 0 is added only when extra is empty, so a caller that passes extra options must give
    // its own --port.
    if (extra.empty()) args.insert(args.end(), {"--port", "0"});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = ::fdopen(out[0], "r");
    char line[512] = {};
    if (std::fgets(line, sizeof line, out_) == nullptr) return;
    const std::string text = line;
    const size_t colon = text.find("127.0.0.1:");
    if (colon != std::string::npos) port_ = std::atoi(text.c_str() + colon + 10);
  }
  // The child is reaped before the pipe is closed, so each server ends with its test's scope.
  ~LiveServer() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    std::fclose(out_);
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  int port_ = 0;
};

// A connection to the server, open until it goes out of scope.
class Connection {
 public:
  // The socket is close-on-exec, so it does not leak into processes spawned later; the result of
  // connect is kept for connected() rather than asserted.
  explicit Connection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { ::close(fd_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool connected() const { return connected_; }
  void send(const std::string& bytes) {
    // MSG_NOSIGNAL makes a send on a connection the server has closed return an error, instead of
    // raising SIGPIPE in the test process.
    EXPECT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // What arrives before the server closes, or until `limit` passes; with
  // `first`, only the first piece that arrives.
  std::string receive(std::chrono::milliseconds limit, bool first = false) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      // The time left is recomputed each round, so the total wait stays within limit; a poll
      // timeout or error returns whatever has been gathered.
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return got;
      char buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      // Zero means the server has closed the connection, which ends the answer.
      if (n <= 0) return got;
      got.append(buffer, static_cast<size_t>(n));
      if (first) return got;
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// One whole request and its answer, with the Host a browser sends.
std::string get(int port, const std::string& path, const std::string& host = "") {
  Connection c(port);
  c.send("GET " + path +
         " HTTP/1.1\r\nHost: " + (host.empty() ? "127.0.0.1:" + std::to_string(port) : host) +
         "\r\nConnection: close\r\n\r\n");
  return c.receive(std::chrono::seconds(10));
}

// A small scenario of folder `dir`, its sources only.
void generate_into(const std::string& dir) {
  ASSERT_EQ(
      tool({"generate", "--dir", dir, "--name", "P", "--code", "C1", "--length", "20000"}).status,
      0);
}

TEST(ServeLive, SaysWhenTheFolderIsGoneAndFollowsItsReturn) {
  const TempFolder root;
  const std::string dir = root.path() + "/scenario";
  std::filesystem::create_directory(dir);
  generate_into(dir);
  const LiveServer server(dir);
  ASSERT_GT(server.port(), 0);
  const auto state = [&] { return get(server.port(), "/state.json"); };
  // The predicate sees each fresh answer, at most 100 times and 50 ms apart, about five seconds;
  // the last answer is returned whether it matched or not.
  const auto until = [&](const std::function<bool(const std::string&)>& ok) {
    std::string now;
    for (int i = 0; i < 100 && !ok(now = state()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return now;
  };
  const std::string gone = "is gone; the page follows it once it is made again";
  EXPECT_EQ(state().find(gone), std::string::npos);
  // Renaming moves the folder away without deleting its files; the server must then report it as
  // gone.
  std::filesystem::rename(dir, dir + ".stashed");
  EXPECT_NE(until([&](const std::string& s) {
              return s.find(gone) != std::string::npos;
            }).find("the folder '" + dir + "' " + gone),
            std::string::npos);
  // The stashed folder goes to a third name, so the folder that reappears at dir is newly created
  // and regenerated rather than the old one moved back.
  std::filesystem::rename(dir + ".stashed", dir + ".old");
  std::filesystem::create_directory(dir);
  generate_into(dir);
  const std::string back =
      until([&](const std::string& s) { return s.find("\"drawable\":true") != std::string::npos; });
  EXPECT_EQ(back.find(gone), std::string::npos) << back.substr(0, 300);
  EXPECT_NE(back.find("\"drawable\":true"), std::string::npos) << back.substr(0, 300);
}

// Many open pages and many clients that send their requests a line at a
// time hold the server's connections; a page's own requests still come back
// within a second, and a page beyond the cap of event streams is told why.
TEST(ServeLive, APageLoadsWithinASecondWhileOthersHoldConnections) {
  const TempFolder root;
  generate_into(root.path());
  const LiveServer server(root.path());
  ASSERT_GT(server.port(), 0);
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  std::vector<std::unique_ptr<Connection>> streams, tricklers;
  int refused = 0;
  // Forty event streams are opened and each one's first piece of answer is read; all but 16 must
  // start with 503.
  for (int i = 0; i < 40; ++i) {
    streams.push_back(std::make_unique<Connection>(server.port()));
    streams.back()->send("GET /events HTTP/1.1\r\n" + host + "\r\n");
    if (streams.back()->receive(std::chrono::seconds(5), true).starts_with("HTTP/1.1 503")) {
      ++refused;
    }
  }
  EXPECT_EQ(refused, 40 - 16);
  // A hundred clients send only a request line and leave their requests unfinished.
  for (int i = 0; i < 100; ++i) {
    tricklers.push_back(std::make_unique<Connection>(server.port()));
    ASSERT_TRUE(tricklers.back()->connected());
    tricklers.back()->send("GET / HTTP/1.1\r\n");
  }
  // Each round every trickler adds one more header line, and a fresh full request for / must still
  // get 200 in under a second.
  for (int round = 0; round < 3; ++round) {
    for (auto& t : tricklers) t->send("X-Slow: " + std::to_string(round) + "\r\n");
    const auto started = std::chrono::steady_clock::now();
    const std::string page = get(server.port(), "/");
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(page.starts_with("HTTP/1.1 200")) << page.substr(0, 100);
    EXPECT_LT(took, std::chrono::seconds(1)) << "round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  // A client that goes quiet in the middle of its request is turned away
  // within a few seconds, its connection closed.
  Connection quiet(server.port());
  // quiet sends a request line and a Host header but never the blank line that ends a request; the
  // server must answer 400 within five seconds.
  quiet.send("GET / HTTP/1.1\r\n" + host);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(quiet.receive(std::chrono::seconds(10)).starts_with("HTTP/1.1 400"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// A browser leaves the port out of Host when it is 80.
TEST(ServeLive, OnPort80AHostWithoutThePortIsThisServer) {
  const TempFolder root;
  generate_into(root.path());
  // Passing extra options drops the default --port 0; where port 80 cannot be bound, the port read
  // is not 80 and the test is skipped.
  const LiveServer server(root.path(), {"--port", "80"});
  if (server.port() != 80) GTEST_SKIP() << "port 80 cannot be listened on here";
  for (const char* host : {"127.0.0.1", "localhost", "127.0.0.1:80", "localhost:80"}) {
    EXPECT_TRUE(get(80, "/state.json", host).starts_with("HTTP/1.1 200")) << host;
  }
  for (const char* host : {"127.0.0.1:8080", "example.com", "localhost.example.com"}) {
    EXPECT_TRUE(get(80, "/state.json", host).starts_with("HTTP/1.1 403")) << host;
  }
}

}  // namespace
}  // namespace brevanto
