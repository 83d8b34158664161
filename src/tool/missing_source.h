#pragma once
// A text source that is not where the build looks for it: which file is
// expected, and the files beside it an author may have meant.
#include <string>
#include <vector>

namespace brevanto {

// The names in `names` (a folder's files) close enough to `expected` to be
// it saved under a slip of a name: letter case aside, at most three edits
// away, `expected` without its ".txt" with more after it, or ending as every
// such source does (`ending`: "_linea.txt", "-.txt"), another NAME or CODE.
// `others` (the scenario's other files) are never offered.
std::vector<std::string> similar_names(const std::string& expected, const std::string& ending,
                                       const std::vector<std::string>& names,
                                       const std::vector<std::string>& others);

// "the service description 'DIR/N_C-.txt' does not exist (NAME_CODE-.txt);
// did you mean 'N_C.txt'?" for `what` at `path`, named by `pattern`.
std::string missing_source_message(const std::string& what, const std::string& path,
                                   const std::string& pattern,
                                   const std::vector<std::string>& similar);

}  // namespace brevanto
