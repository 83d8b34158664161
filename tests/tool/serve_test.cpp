// `scenario-tool serve`: what its command line refuses before it listens.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brevanto
