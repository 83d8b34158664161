// The commands and their options have one source, `scenario-tool --help`: the
// synopses in the docs are the help's own, and the README lists exactly the
// commands the help lists.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tool/tool_run.h"

namespace brevanto {
namespace {

const std::string kRoot = BREVANTO_FIXTURES "/../..";

// Each command's synopses in the help ("build [--dir DIR] ...", a line each,
// its continuation lines joined with one space).
std::map<std::string, std::set<std::string>> help_synopses() {
  const ToolRun help = tool({"--help"});
  EXPECT_EQ(help.status, 0);
  std::map<std::string, std::set<std::string>> synopses;
  std::istringstream in(help.out);
  const std::regex command("  ([a-z]+)( .*)?");
  const std::regex continuation("        [\\[-].*");
  std::string current, synopsis;
  const auto keep = [&] {
    if (!current.empty()) synopses[current].insert(synopsis);
    current.clear();
  };
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, command)) {
      keep();
      current = m[1];
      synopsis = line.substr(2);
    } else if (!current.empty() && std::regex_match(line, continuation)) {
      synopsis += " " + line.substr(line.find_first_not_of(' '));
    } else {
      keep();
    }
  }
  keep();
  return synopses;
}

// The lines of the docs' code blocks that give a command's synopsis
// ("scenario-tool build [--dir DIR] ..."; an example run starts with "$ ").
std::vector<std::string> doc_synopses(const std::string& doc) {
  std::vector<std::string> lines;
  std::istringstream in(doc);
  bool in_code = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) in_code = !in_code;
    if (in_code && line.rfind("scenario-tool ", 0) == 0) lines.push_back(line.substr(14));
  }
  return lines;
}

TEST(DocsTest, TheDocsGiveEveryCommandWithTheHelpsOwnOptions) {
  const std::map<std::string, std::set<std::string>> help = help_synopses();
  ASSERT_GE(help.size(), 10u);
  std::set<std::string> documented;
  for (const char* file : {"/docs/scenario-tool.md", "/docs/packages.md"}) {
    for (const std::string& line : doc_synopses(read_file(kRoot + file))) {
      const std::string command = line.substr(0, line.find(' '));
      if (command == "COMMAND") continue;
      ASSERT_EQ(help.count(command), 1u) << file << ": no command '" << command << "' in the help";
      EXPECT_EQ(help.at(command).count(line), 1u) << file << ": " << line;
      documented.insert(line);
    }
  }
  for (const auto& [command, synopses] : help) {
    for (const std::string& synopsis : synopses) {
      EXPECT_EQ(documented.count(synopsis), 1u) << synopsis << " is not in docs/scenario-tool.md";
    }
  }
}

TEST(DocsTest, TheReadmeListsExactlyTheHelpsCommands) {
  const std::map<std::string, std::set<std::string>> help = help_synopses();
  const std::string readme = read_file(kRoot + "/README.md");
  std::set<std::string> listed;
  const std::regex row("\n\\| `([a-z]+)` \\| ");
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row);
       it != std::sregex_iterator(); ++it) {
    listed.insert((*it)[1]);
  }
  std::set<std::string> commands;
  for (const auto& [command, synopses] : help) commands.insert(command);
  EXPECT_EQ(listed, commands);
}

}  // namespace
}  // namespace brevanto
