/*
 * Builds scenario-tool's help from fixed texts: a header, one block per command in kCommands, the
 * rules of NAME and CODE, and the exit statuses. full_help joins them all in that order.
 * command_help picks one command's block and turns its first line into a usage line. It then
 * appends the naming rules only where takes_names lists the command, and closes with the exit
 * statuses.
 */
#include "tool/help.h"

#include <algorithm>

namespace brevanto {
namespace {

// One command's entry in the help: the word command_help matches against, and its block of text,
// which full_help uses as it stands.
struct CommandHelp {
  std::string_view name;
  // The first line must start with exactly two spaces, which command_help cuts off before adding
  // its own prefix.
  std::string_view text;  // its usage lines and what it does, indented as in the full help
};

// Opens only the full help; command_help leaves it out and writes its own usage line instead.
constexpr const char* kHeader =
    "usage: scenario-tool COMMAND [OPTIONS]\n"
    "\n"
    "Compiles a scenario's two text sources (NAME_linea.txt and NAME_CODE-.txt) into\n"
    "the files the simulator loads (NAME_linea.dat, NAME_CODE.sim, NAME_CODE.dat).\n"
    "\n"
    "commands:\n";

// The full help shows the blocks in this order. The "help" entry also carries the --version lines,
// and command_help refuses to return that entry, so those lines appear only in the full help.
constexpr CommandHelp kCommands[] = {
    {"build",
     "  build [--dir DIR] --name NAME --code CODE [--no-geometry] [--werror]\n"
     "        [--delete-sources] [--diagnostics-format=text|json|sarif]\n"
     "      Compile the text sources in DIR (default: the working directory) and\n"
     "      write the compiled files there. The sources are read whole first and\n"
     "      stay as they are, whatever happens.\n"
     "      Prints 'ok' on standard output. Warnings (accepted data that is almost\n"
     "      surely a mistake, over the whole of both sources) and a rejection go to\n"
     "      standard error, each with its source line and a caret under the field:\n"
     "        FILE:LINE:COLUMN: warning: MESSAGE [RULE]\n"
     "        FILE:LINE:COLUMN: error: MESSAGE (code CODE, at POSITION m)\n"
     "        FILE:LINE:COLUMN: note: the entry concerned\n"
     "      A rejection by the cab-code pass names the track file's cell instead.\n"
     "      After 100 warnings of one kind, one line says how many more there were.\n"
     "      --no-geometry     do not build or write NAME_linea.dat\n"
     "      --werror          treat warnings as errors (exit status 2)\n"
     "      --delete-sources  delete the sources as the installer does\n"
     "      --diagnostics-format=json|sarif  the diagnostics as one JSON or SARIF\n"
     "                        2.1.0 document on standard output instead (no 'ok')\n"},
    {"check",
     "  check [--dir DIR] --name NAME --code CODE [--no-geometry] [--werror]\n"
     "        [--diagnostics-format=text|json|sarif]\n"
     "      The same build run in memory: reports as build does, but writes and\n"
     "      deletes nothing on the disk; the text sources stay where they are.\n"},
    {"new",
     "  new [--dir DIR] --name NAME --code CODE\n"
     "      Write the two text sources of a small, commented scenario that checks\n"
     "      with no warning, to start from, and three short documents for the\n"
     "      driver (NAME_CODE_scheda_treno.txt, NAME_CODE_rallentamenti.txt,\n"
     "      NAME_CODE_note.txt). An existing file is never replaced (exit status 3).\n"},
    {"generate",
     "  generate [--dir DIR] --name NAME --code CODE [--length M] [--seed S]\n"
     "      Write the two text sources of a made-up scenario into DIR: a line of M\n"
     "      metres (default 1000000, the longest allowed) with curves, gradients,\n"
     "      tunnels, boards, stations and thousands of speed limits, signals and\n"
     "      slowdowns that build accepts. The same M and seed S (default 1) give\n"
     "      the same files.\n"},
    {"dump",
     "  dump FILE [--json] [--all]\n"
     "      Show what a compiled file holds; the kind is recognised by name and size:\n"
     "      NAME_linea.dat is the geometry file, a .sim file the slot file, another\n"
     "      .dat file of a multiple of 15 bytes the track file. By default it lists,\n"
     "      in words with each field beside its value and every cell with its metres,\n"
     "      the track profile as runs of equal cells and every cell holding an object\n"
     "      or approach mark; the slots with any field set; the geometry's element\n"
     "      types, every 100th metre and the last one computed. Texts are shown in\n"
     "      UTF-8.\n"
     "      --all   every cell, slot or metre, each with all its raw fields\n"
     "      --json  the same selection as JSON\n"},
    {"plan",
     "  plan [--dir DIR] --name NAME --code CODE -o FILE.svg [--from KM] [--to KM]\n"
     "      Draw the compiled files in DIR as an SVG picture: the plan of the line\n"
     "      (turned so that it runs from left to right) with tunnels, stations,\n"
     "      signals, boards, slowdown boards and code points, and below it the speed\n"
     "      limit, gradient, adhesion and curvature along the line. A long stretch\n"
     "      is drawn as an overview that counts the objects per kilometre. '-o -'\n"
     "      writes it to standard output; the scenario's own files are never\n"
     "      replaced.\n"
     "      --from KM, --to KM  draw only that stretch (default: the whole line)\n"},
    {"serve",
     "  serve [--dir DIR] --name NAME --code CODE [--port P] [--poll]\n"
     "      A web page of the scenario at http://127.0.0.1:P/ (default port 8470;\n"
     "      0 takes any free one), for this machine only: the plan with pan and\n"
     "      zoom, the strips along the line, every object with the FILE:LINE that\n"
     "      put it there, and the diagnostics. Every save of either text source is\n"
     "      built in memory (nothing is written) and shown at once. Runs until\n"
     "      interrupted (Ctrl-C).\n"
     "      --poll  look for changes a few times a second instead of being told\n"
     "      --bind 127.0.0.1  the only address it listens on (any other is refused)\n"},
    {"package",
     "  package [--dir DIR] --name NAME --code CODE -o FILE [--installer STOCK] [--werror]\n"
     "  package SCENARIO_DIR -o FILE [--installer STOCK] [--werror]\n"
     "      Make FILE, a ready installer of the scenario in DIR, as new, check and\n"
     "      build know it (the two sources and the three documents\n"
     "      NAME_CODE_scheda_treno.txt, NAME_CODE_rallentamenti.txt,\n"
     "      NAME_CODE_note.txt; Windows-1252, LF or CR LF line ends), or in\n"
     "      SCENARIO_DIR (identity.txt, linea.txt, treno.txt, note.txt,\n"
     "      rallentamenti.txt, scheda.txt; UTF-8, LF or CR LF line ends): a copy of\n"
     "      the stock installer STOCK (default: the brevanto\n"
     "      beside scenario-tool; a Windows brevanto.exe makes a Windows package) with\n"
     "      the scenario appended. The scenario is first checked as check does; a\n"
     "      rejection (or with --werror a warning) refuses to package. A package given\n"
     "      as STOCK has its scenario replaced; STOCK must be an installer of this\n"
     "      project. Prints 'ok'.\n"},
    {"explain",
     "  explain [KEYWORD|CODE|RULE]\n"
     "      What an entry of the sources (segnale) takes, with its values, or what a\n"
     "      build error code (16, 25, code-25-end-of-file), an integrity message\n"
     "      (1250) or a warning's RULE means, with an example and the fix; without\n"
     "      an argument, the list of them all.\n"},
    {"lsp",
     "  lsp [--stdio]\n"
     "      Serve editors as a language server on standard input and output: the\n"
     "      diagnostics of a scenario's two sources as they are typed (built in\n"
     "      memory; nothing is written), hover help, outline, completion and quick\n"
     "      fixes. The exit status is 0 after the editor's 'shutdown', else 1.\n"},
    {"help",
     "  help [COMMAND]\n"
     "      Show this text, or only what COMMAND does and takes; --help and\n"
     "      COMMAND --help do the same.\n"
     "  --version\n"
     "      Show the version of scenario-tool.\n"}};

// Follows the command blocks in the full help and, for the commands takes_names lists, a single
// command's usage; it begins and ends with a newline so it stands apart from the text around it.
constexpr const char* kNames =
    "\n"
    "NAME and CODE are UTF-8; they must be writable in Windows-1252, not empty,\n"
    "not '.' or '..', hold no / \\ : * ? \" < > | or control character, give the\n"
    "scenario's files different names (letter case aside) and names the file\n"
    "system takes. Files are written only over regular files or new names.\n"
    "\n";

// Ends both the full help and each single command's help, so one command's help also shows the
// statuses that concern other commands.
constexpr const char* kExitStatus =
    "exit status:\n"
    "  0   the build accepted both sources\n"
    "  1   an integrity check failed (' Errore n. 1250' or 1251); nothing compiled was written\n"
    "  2   the build rejected the scenario data (build still writes the compiled\n"
    "      files), or --werror and a warning\n"
    "      (package: also an integrity check failed, a text cannot be written in\n"
    "      Windows-1252, the identity breaks a rule of file names, or STOCK is no\n"
    "      installer)\n"
    "      (dump, plan: a file is not a compiled file a build can write of the kind\n"
    "      its name says; the message says why)\n"
    "  3   the file system refused an operation, or an input or output is no regular\n"
    "      file, or a write to standard output failed; the message names the\n"
    "      operation, the path and the reason (serve: the port cannot be listened on)\n"
    "  64  the command line is wrong\n"
    "  70  the program itself failed (out of memory, a thread it could not start);\n"
    "      the message says what\n";

// The commands whose NAME and CODE the rules of the names apply to.
bool takes_names(std::string_view command) {
  // dump, explain and lsp are not in this list, so their single-command help ends with a blank
  // line instead of the naming rules.
  for (std::string_view c : {"build", "check", "new", "generate", "plan", "serve", "package"}) {
    if (c == command) return true;
  }
  return false;
}

}  // namespace

// No separators are added: each piece already ends with its own line breaks.
std::string full_help() {
  std::string text = kHeader;
  for (const CommandHelp& c : kCommands) text += c.text;
  return text + kNames + kExitStatus;
}

// Matching is exact and case-sensitive on the command word, so "Build" finds nothing.
std::optional<std::string> command_help(std::string_view command) {
  const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                   [&](const CommandHelp& c) { return c.name == command; });
  // The "help" entry is found but still refused, since its block also holds --version; an unknown
  // word gives nothing as well, leaving the caller to decide what to report.
  if (found == std::end(kCommands) || command == "help") return std::nullopt;
  // "  build [--dir DIR] ..." becomes "usage: scenario-tool build [--dir DIR] ...".
  std::string text = "usage: scenario-tool " + std::string(found->text.substr(2));
  // Only the first line of the block gets the prefix, and the following lines keep their
  // indentation. For dump, the block's final newline plus this "\n" leave one blank line before
  // the exit statuses.
  text += takes_names(command) ? kNames : "\n";
  return text + kExitStatus;
}

}  // namespace brevanto
