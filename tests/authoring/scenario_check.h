#pragma once
// Checks a small scenario with scenario-tool in a scratch folder and gives
// what it said, the folder left out of every path.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/explain.h"
#include "platform/paths.h"
#include "tool/tool_run.h"

namespace brevanto::testing {

// A sound little scenario to make one mistake in at a time.
inline const std::string kSoundLine =
    "[generale]\r\nlunghezza percorso, 3000\r\n[curve]\r\ncurvas5, 500, 300\r\n"
    "[indicazioni]\r\ncartello_indicatore, 425, (A)\r\n[fine]\r\n";
inline const std::string kSoundService =
    "[generale]\r\nvelocita, 0, 90\r\naderenza, 0, 100\r\n"
    "stazione, 0, 23, 500, 0,0,0, 0,0,0, 4,1,1, 1, 7,1,0, INIZIO\r\n"
    "segnale, 1400, 2,4,1,1,0, 2,2,1,1, 255\r\n[fine]\r\n";

struct Checked {
  int status;
  std::string out;
  std::string err;        // without the folder
  std::string headlines;  // the first line of each diagnostic and note
};

inline std::string without(std::string text, const std::string& part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

inline Checked check_scenario(const std::string& line, const std::string& service,
                              std::vector<std::string> extra = {}) {
  ScratchFolder folder;
  const std::string dir = folder.path();
  std::ofstream(join_path(dir, "P_linea.txt"), std::ios::binary) << line;
  std::ofstream(join_path(dir, "P_P1-.txt"), std::ios::binary) << service;
  std::vector<std::string> args{"check", "--dir", dir, "--name", "P", "--code", "P1"};
  args.insert(args.end(), extra.begin(), extra.end());
  const ToolRun run = tool(args);
  Checked c{run.status, run.out, without(run.err, join_path(dir, "")), ""};
  std::istringstream in(c.err);
  for (std::string l; std::getline(in, l);) {
    if (l.empty() || l[0] == ' ') continue;
    c.headlines += l + "\n";
    // Every kind of warning can be explained.
    const size_t rule = l.rfind(" [");
    if (l.find(": warning: ") != std::string::npos && rule != std::string::npos) {
      const std::string id = l.substr(rule + 2, l.size() - rule - 3);
      EXPECT_NE(find_explanation(id), nullptr) << id;
    }
  }
  return c;
}

// `text` with its first `from` replaced by `to`.
inline std::string edited(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace brevanto::testing
