/*
 * Implements the zendra-db command line: ParseArgs turns the raw argument vector into an Args
 * record of command, flags and positional words, and RunCommand dispatches on the command to one
 * of six handlers (build, list, show, check, play, verify). Each handler first checks its
 * positional count and falls back to Usage, exit code 2, when it is wrong. It then calls the
 * data-file, remark-file, solution-tree, play-session or verifier functions and prints either
 * readable text or one JSON document on standard output. Errors and warnings go to standard error,
 * and a failed operation exits with 1. The shared state is the Args record, read by every handler
 * and never changed after parsing.
 */
#include "tools/zendra-db/zendra_db.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/engine/lattix_engine.h"
#include "problem_import/play_session.h"
#include "problem_import/problem_data.h"
#include "problem_import/tree_verify.h"
#include "solving/tree/solution_tree.h"

namespace zendra::db {

// Parses a whole decimal int with std::from_chars: empty text, a non-digit start, a leading '+',
// trailing characters ("12x") and values that overflow int all give nullopt, while a leading '-'
// is accepted, so "-3" yields -3.
std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Prints every command form and the accepted step notations to standard error.
int Usage() {
  std::cerr << "usage:\n"
               "  zendra-db build SRC... -o FILE.dgo [--group G] [--level L] [--remarks FILE]"
               " [--strict] [--collections-only] [--shared-remarks] [--json]\n"
               "  zendra-db list FILE [--group G] [--json]\n"
               "  zendra-db show FILE NUMBER [--remarks FILE] [--json]\n"
               "  zendra-db check FILE [--json]\n"
               "  zendra-db play FILE NUMBER STEP... [--remarks FILE] [--board] [--json]\n"
               "  zendra-db verify FILE [--seconds S] [--json]\n"
               "steps: CC (point letters), C17 (board coordinates), again, back, next, result,"
               " hint\n";
  // Exit code 2 marks a usage mistake, distinct from 1, which the handlers return when the
  // operation itself fails.
  return 2;
}

// The first word is always the command; options may appear anywhere after it, and a repeated
// option overwrites the earlier value. On failure it returns false with the message in *error,
// leaving args partly filled.
bool ParseArgs(const std::vector<std::string>& argv, Args* args, std::string* error) {
  auto fail = [&](const std::string& message) {
    *error = message;
    return false;
  };
  // With no words at all there is no command to store, so parsing stops before touching args.
  if (argv.empty()) return fail("no command");
  args->command = argv[0];
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    // Consumes the next word as the option's value by advancing the loop index, so "--remarks
    // r.txt" uses both words and the loop resumes after "r.txt".
    auto value = [&](std::string* out) {
      // An option in last position has no value to take, e.g. "list f.dgo --group".
      if (i + 1 >= argv.size()) return fail(a + " needs a value");
      *out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--json") {
      args->json = true;
    } else if (a == "--strict") {
      args->strict = true;
    } else if (a == "--collections-only") {
      args->collectionsOnly = true;
    } else if (a == "--shared-remarks") {
      args->sharedRemarks = true;
    } else if (a == "--board") {
      args->board = true;
    } else if (a == "-o" || a == "--output") {
      if (!value(&args->output)) return false;
    } else if (a == "--remarks") {
      if (!value(&args->remarks)) return false;
    } else if (a == "--seconds") {
      if (!value(&v)) return false;
      const std::optional<int> number = ParseNumber(v);
      // The range check runs after parsing, so "0", "3601" and "abc" are all refused with the same
      // message.
      if (!number || *number < 1 || *number > 3600)
        return fail("--seconds takes a whole number from 1 to 3600, not '" + v + "'");
      // The optional stays empty unless the option was given, so Verify can tell "not given"
      // (default 1 second) apart from an explicit value.
      args->seconds = number;
    } else if (a == "--group" || a == "--level") {
      if (!value(&v)) return false;
      const std::optional<int> number = ParseNumber(v);
      // Any int is accepted here, negatives included; the range is left to the code that consumes
      // group and level.
      if (!number) return fail(a + " takes a whole number, not '" + v + "'");
      (a == "--group" ? args->group : args->level) = number;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return fail("unknown option " + a);
    } else {
      args->positional.push_back(a);
    }
  }
  return true;
}

namespace {

// An explicit --remarks path wins; otherwise the remark file sits beside the data file, e.g.
// "out/set.dgo" gives "out/Remark.txt", and a bare "set.dgo" gives "Remark.txt" relative to the
// working directory.
std::string RemarkPath(const Args& args, const std::string& dataFile) {
  if (!args.remarks.empty()) return args.remarks;
  return (std::filesystem::path(dataFile).parent_path() / "Remark.txt").string();
}

// Maps the stored level to a rank: below 40 counts down in kyu, from 40 up in dan, e.g. 35 gives
// "5 kyu", 39 gives "1 kyu" and 40 gives "1 dan".
std::string LevelText(int level) {
  if (level < 40) return std::to_string(40 - level) + " kyu";
  return std::to_string(level - 39) + " dan";
}

// Prints an absent result as "null", valid JSON and also what the text output shows.
std::string ResultValue(const std::optional<int>& r) { return r ? std::to_string(*r) : "null"; }

// ---- build -----------------------------------------------------------------------------------

int Build(const Args& args) {
  // Build needs at least one source and an output path.
  if (args.positional.empty() || args.output.empty()) return Usage();
  BuildOptions options;
  if (args.group) options.group = *args.group;
  if (args.level) options.level = *args.level;
  options.collectionsOnly = args.collectionsOnly;
  options.sharedRemarks = args.sharedRemarks;
  const auto start = std::chrono::steady_clock::now();
  BuildReport report;
  // The report collects problems, remarks, counts, notes and errors; writing below depends on what
  // it holds.
  BuildFromSources(args.positional, options, &report);
  std::string error;
  // Short-circuit order matters: nothing is written when the import reported errors, and the
  // remark file is written only after the data file succeeded, so error holds the first write
  // failure only.
  const bool written = report.errors.empty() &&
                       WriteDataFile(report.problems, args.output, &error) &&
                       WriteRemarkFile(report.remarks, RemarkPath(args, args.output), &error);
  // Elapsed time covers both the import and the writes.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int refused = static_cast<int>(report.refusals.size());
  if (args.json) {
    // One JSON object on a single line; the remark count is reported as the list's line count
    // minus one.
    std::cout << "{\"output\":" << JsonString(args.output)
              << ",\"written\":" << (written ? "true" : "false") << ",\"files\":" << report.files
              << ",\"imported\":" << report.problems.size() << ",\"refused\":" << refused
              << ",\"seconds\":" << seconds << ",\"remarks\":" << report.remarks.Lines().size() - 1
              << ",\"perProblemRemarks\":" << (report.perProblemRemarks ? "true" : "false")
              << ",\"remarksDropped\":" << report.remarksLeftOut
              << ",\"droppedLines\":" << report.droppedLines << ",\"notes\":[";
    for (std::size_t i = 0; i < report.notes.size(); ++i) {
      std::cout << (i ? "," : "") << JsonString(report.notes[i]);
    }
    std::cout << "],\"encodings\":{";
    for (auto it = report.encodings.begin(); it != report.encodings.end(); ++it) {
      std::cout << (it == report.encodings.begin() ? "" : ",") << JsonString(it->first) << ":"
                << it->second;
    }
    std::cout << "},\"refusedByReason\":{";
    bool first = true;
    for (const auto& [reason, count] : report.refusedByReason) {
      std::cout << (first ? "" : ",") << JsonString(reason) << ":" << count;
      first = false;
    }
    std::cout << "},\"refusals\":[";
    for (std::size_t i = 0; i < report.refusals.size(); ++i) {
      std::cout << (i ? "," : "") << JsonString(report.refusals[i]);
    }
    std::cout << "],\"errors\":[";
    for (std::size_t i = 0; i < report.errors.size(); ++i) {
      std::cout << (i ? "," : "") << JsonString(report.errors[i]);
    }
    // A write failure is appended to the errors array, with a separating comma only when import
    // errors precede it.
    if (!error.empty()) std::cout << (report.errors.empty() ? "" : ",") << JsonString(error);
    std::cout << "]}\n";
  } else {
    // In text mode all diagnostics go to standard error and the summary to standard output, so the
    // summary can be captured alone.
    for (const std::string& w : report.warnings) std::cerr << w << "\n";
    for (const std::string& n : report.notes) std::cerr << n << "\n";
    for (const std::string& r : report.refusals) std::cerr << r << "\n";
    for (const std::string& e : report.errors) std::cerr << "error: " << e << "\n";
    if (!error.empty()) std::cerr << "error: " << error << "\n";
    std::cout << "imported " << report.problems.size() << ", refused " << refused << " ("
              << report.files << " files, " << seconds << " s)\n";
    for (const auto& [reason, count] : report.refusedByReason) {
      std::cout << "  refused " << count << ": " << reason << "\n";
    }
    for (const auto& [encoding, count] : report.encodings) {
      std::cout << "  " << count << " files read as " << encoding << "\n";
    }
    if (report.droppedLines > 0) {
      std::cout << "  " << report.droppedLines
                << " wrong lines dropped (illegal moves or set-up)\n";
    }
    std::cout << "  remarks: "
              << (report.perProblemRemarks ? "one list per problem" : "one shared list") << "\n";
    if (report.remarksLeftOut > 0) {
      std::cout << "  " << report.remarksLeftOut << " remarks left out: a problem's list is full\n";
    }
    if (written) std::cout << "wrote " << args.output << "\n";
  }
  // A failed write always fails the command, whether or not --strict is set.
  if (!written) return 1;
  // Strict: every problem imported and every comment kept in the remark list.
  return args.strict && (refused > 0 || report.remarksLeftOut > 0) ? 1 : 0;
}

// ---- list ----------------------------------------------------------------------------------

int List(const Args& args) {
  // List takes exactly the data file; --group defaults to 0 when absent.
  if (args.positional.size() != 1) return Usage();
  std::vector<std::string> entries;
  std::string error;
  // The listing itself comes from CollectionEntries; this handler only reports its error or prints
  // the entries, one per line or as a JSON array of strings.
  if (!CollectionEntries(args.positional[0], args.group.value_or(0), &entries, &error)) {
    std::cerr << "error: " << error << "\n";
    return 1;
  }
  if (args.json) {
    std::cout << "[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::cout << (i ? "," : "") << JsonString(entries[i]);
    }
    std::cout << "]\n";
  } else {
    for (const std::string& e : entries) std::cout << e << "\n";
  }
  return 0;
}

// ---- show / check / play -----------------------------------------------------------------------

// Reads every problem of the data file at `path`; false, with the reason on standard error, when
// it cannot be read.
bool ReadAll(const std::string& path, std::vector<DataProblem>* problems) {
  std::string error;
  // Every problem of the file is loaded into memory; Show and Play then pick one from it.
  if (ReadDataFile(path, problems, &error)) return true;
  std::cerr << "error: " << error << "\n";
  return false;
}

// Parses the number before reading the file, so a bad number is reported without any file access;
// each failure prints its own message and returns nullopt.
std::optional<DataProblem> LoadOne(const std::string& path, const std::string& numberText) {
  const auto number = ParseNumber(numberText);
  if (!number) {
    std::cerr << "error: '" << numberText << "' is not a problem number\n";
    return std::nullopt;
  }
  std::vector<DataProblem> problems;
  if (!ReadAll(path, &problems)) return std::nullopt;
  // Linear scan in file order: with duplicate numbers the first one wins, and it is moved out of
  // the vector about to be discarded.
  for (DataProblem& p : problems) {
    if (p.number == *number) return std::move(p);
  }
  std::cerr << "error: no problem " << *number << " in " << path << "\n";
  return std::nullopt;
}

int Show(const Args& args) {
  // Show takes exactly the data file and the problem number.
  if (args.positional.size() != 2) return Usage();
  const auto problem = LoadOne(args.positional[0], args.positional[1]);
  if (!problem) return 1;
  const Localizer language;
  // The problem's own remark list when the data file keeps one, else the shared list.
  const std::vector<std::string> remarks =
      problem->remarks ? *problem->remarks : ReadRemarkFile(RemarkPath(args, args.positional[0]));
  LattixEngine board;
  // An empty first-to-play field counts as Black, and any value not starting with 'W' also selects
  // Black.
  const char first = problem->firstToPlay.empty() ? 'B' : problem->firstToPlay[0];
  board.SetFirstToPlay(first == 'W' ? kWhite : kBlack);
  // The board is set up in a fixed order: first player, then a new game, then both arranged sides,
  // then the initial process.
  board.NewGame(false);
  board.SetArrangedSideP(problem->arrangedBlack);
  board.SetArrangedSideN(problem->arrangedWhite);
  board.SetProcess(problem->initial);
  SolutionTree tree;
  // A corrupted load still leaves a tree to print; the result is only reported, in both output
  // modes.
  const SolutionTree::LoadResult load = tree.LoadSolution(problem->solution);
  // The answer text is shown in text mode only, and only when result2 is present.
  const std::string answer = problem->result2 ? AnswerText(*problem->result2, language) : "";

  // Pre-order over the whole forest.
  std::vector<NodeId> order;
  // Each root's walk follows Successor and stops before a successor at level 0, which starts
  // another root's tree; the outer loop then moves on with NextRoot, so each node appears once.
  for (NodeId r = tree.FirstRoot(); r != kNoNode; r = tree.NextRoot(r)) {
    for (NodeId n = r; n != kNoNode; n = tree.Successor(n)) {
      order.push_back(n);
      if (tree.Successor(n) != kNoNode && tree.Level(tree.Successor(n)) == 0) break;
    }
  }
  if (args.json) {
    // One JSON object with the problem fields, the corruption flag, the board diagram as a string
    // and every node in walk order.
    std::cout << "{\"number\":" << problem->number << ",\"group\":" << problem->group
              << ",\"level\":" << problem->level << ",\"num\":" << problem->num
              << ",\"firstToPlay\":" << JsonString(problem->firstToPlay)
              << ",\"result2\":" << ResultValue(problem->result2)
              << ",\"arrangedBlack\":" << JsonString(problem->arrangedBlack)
              << ",\"arrangedWhite\":" << JsonString(problem->arrangedWhite)
              << ",\"initial\":" << JsonString(problem->initial) << ",\"corrupted\":"
              << (load == SolutionTree::LoadResult::kCorrupted ? "true" : "false")
              << ",\"diagram\":" << JsonString(BoardDiagram(board)) << ",\"nodes\":[";
    for (std::size_t i = 0; i < order.size(); ++i) {
      const NodeId n = order[i];
      const SolutionNode& node = tree.Node(n);
      std::cout << (i ? "," : "") << "{\"level\":" << tree.Level(n)
                << ",\"text\":" << JsonString(node.text)
                << ",\"stringData\":" << JsonString(node.stringData)
                << ",\"stringData2\":" << JsonString(node.stringData2)
                << ",\"code\":" << JsonString(tree.NodeCode(n))
                << ",\"resultText\":" << JsonString(ResultText(tree.NodeCode(n), language))
                << ",\"comment\":" << JsonString(tree.NodeComment(n, language, remarks)) << "}";
    }
    std::cout << "]}\n";
    // JSON mode returns here so the text rendering below is skipped.
    return 0;
  }
  std::cout << BoardDiagram(board);
  std::cout << "Problem " << problem->number << "  group " << problem->group << "  num "
            << problem->num << "\n";
  std::cout << "First player: "
            << (problem->firstToPlay.empty() ? "(empty: B)" : problem->firstToPlay) << "\n";
  std::cout << "Result2: " << ResultValue(problem->result2)
            << (answer.empty() ? "" : " (" + answer + ")") << "\n";
  std::cout << "Level: " << problem->level << " (" << LevelText(problem->level) << ")\n";
  if (load == SolutionTree::LoadResult::kCorrupted) std::cout << "Data corrupted\n";
  std::cout << "Tree:\n";
  for (NodeId n : order) {
    const SolutionNode& node = tree.Node(n);
    const std::string code = tree.NodeCode(n);
    // Indentation is two spaces per level plus two, e.g. level 0 gets 2 spaces and level 2 gets 6.
    std::cout << std::string(static_cast<std::size_t>(2 * tree.Level(n) + 2), ' ') << "'"
              << node.text << "'  StringData '" << node.stringData << "'  StringData2 '"
              << node.stringData2 << "'  NodeCode '" << code << "'  ResultText '"
              << ResultText(code, language) << "'";
    const std::string comment = tree.NodeComment(n, language, remarks);
    if (!comment.empty()) std::cout << "  comment \"" << comment << "\"";
    std::cout << "\n";
  }
  return 0;
}

// Check takes exactly the data file and reports only the problems whose CheckProblem returns
// faults.
int Check(const Args& args) {
  if (args.positional.size() != 1) return Usage();
  std::vector<DataProblem> problems;
  if (!ReadAll(args.positional[0], &problems)) return 1;
  int failed = 0;
  // The JSON object is opened before the loop and closed after it, so failures are streamed as
  // they are found.
  if (args.json) std::cout << "{\"problems\":" << problems.size() << ",\"failures\":[";
  for (const DataProblem& p : problems) {
    const std::vector<CheckFault> faults = CheckProblem(p);
    if (faults.empty()) continue;
    std::string joined;
    // Text mode shows all faults of a problem on one line, separated by "; ".
    for (const CheckFault& f : faults) joined += (joined.empty() ? "" : "; ") + f.text;
    if (args.json) {
      std::cout << (failed ? "," : "") << "{\"number\":" << p.number << ",\"group\":" << p.group
                << ",\"num\":" << p.num << ",\"faults\":[";
      for (std::size_t i = 0; i < faults.size(); ++i) {
        std::cout << (i ? "," : "") << JsonString(faults[i].text);
      }
      std::cout << "]}";
    } else {
      std::cout << "problem " << p.number << " (group " << p.group << ", num " << p.num
                << "): " << joined << "\n";
    }
    // Counted after printing, because the counter also decides whether a JSON entry needs a
    // leading comma.
    ++failed;
  }
  if (args.json) {
    std::cout << "],\"failed\":" << failed << "}\n";
  } else {
    std::cout << "checked " << problems.size() << " problems, " << failed << " failed\n";
  }
  // Any faulty problem makes the exit code 1.
  return failed == 0 ? 0 : 1;
}

// firstStep only decides whether a JSON entry needs a leading comma inside the array that Play
// opens.
void PrintStep(const PlayStepReport& r, bool json, bool firstStep) {
  // Formats sound numbers as "#3 #7", with no separator before the first.
  auto list = [](const std::vector<int>& v) {
    std::string s;
    for (int x : v) {
      if (!s.empty()) s += ' ';
      s += '#';
      s += std::to_string(x);
    }
    return s;
  };
  if (json) {
    std::cout << (firstStep ? "" : ",") << "{\"step\":" << JsonString(r.step)
              << ",\"accepted\":" << (r.accepted ? "true" : "false")
              << ",\"error\":" << JsonString(r.error) << ",\"reply\":" << JsonString(r.reply)
              << ",\"moves\":" << JsonString(r.moves)
              << ",\"labelResult\":" << JsonString(r.labelResult)
              << ",\"labelStdResult\":" << JsonString(r.labelStdResult) << ",\"messages\":[";
    for (std::size_t i = 0; i < r.messages.size(); ++i) {
      std::cout << (i ? "," : "") << JsonString(r.messages[i]);
    }
    std::cout << "],\"statusRight\":" << JsonString(r.statusRight) << ",\"sounds\":[";
    for (std::size_t i = 0; i < r.sounds.size(); ++i) std::cout << (i ? "," : "") << r.sounds[i];
    std::cout << "],\"beeps\":" << r.beeps
              << ",\"retryPending\":" << (r.retryPending ? "true" : "false")
              << ",\"alternative\":" << JsonString(r.alternative)
              << ",\"solved\":" << (r.solved ? "true" : "false")
              << ",\"failure\":" << (r.failure ? "true" : "false")
              << ",\"greenDots\":" << JsonString(r.greenDots)
              << ",\"yellowDots\":" << JsonString(r.yellowDots) << "}";
    return;
  }
  std::cout << "> " << r.step << "\n";
  // For a refused step only the reason is printed; the other report fields are skipped in text
  // mode.
  if (!r.accepted) {
    std::cout << "  refused: " << r.error << "\n";
    return;
  }
  if (!r.reply.empty()) std::cout << "  computer replies " << r.reply << "\n";
  std::cout << "  moves: " << (r.moves.empty() ? "(none)" : r.moves) << "\n";
  std::cout << "  LabelResult: '" << r.labelResult << "'\n";
  std::cout << "  LabelStdResult: '" << r.labelStdResult << "'\n";
  if (!r.statusRight.empty()) std::cout << "  status: '" << r.statusRight << "'\n";
  std::cout << "  sounds: " << (r.sounds.empty() ? "(none)" : list(r.sounds))
            << (r.beeps ? "  beeps: " + std::to_string(r.beeps) : "") << "\n";
  // Three cases: no retry pending, a plain retry, or a retry with a named alternative reply.
  std::cout << "  pending: "
            << (!r.retryPending         ? "nothing"
                : r.alternative.empty() ? "retry"
                                        : "alternative reply " + r.alternative)
            << "\n";
  std::cout << "  solved: " << (r.solved ? "yes" : "no") << (r.failure ? "  failure counted" : "")
            << "\n";
  if (!r.greenDots.empty() || !r.yellowDots.empty()) {
    std::cout << "  hint: green " << r.greenDots << "  yellow " << r.yellowDots << "\n";
  }
}

int Play(const Args& args) {
  // Play needs the file and the number; every further word is a step, and with none it prints
  // nothing (or "[]") and exits 0.
  if (args.positional.size() < 2) return Usage();
  const auto problem = LoadOne(args.positional[0], args.positional[1]);
  if (!problem) return 1;
  // The session always gets the remark file, with no check for a per-problem list as Show does.
  PlaySession session(*problem, ReadRemarkFile(RemarkPath(args, args.positional[0])));
  if (args.json) std::cout << "[";
  bool allAccepted = true;
  for (std::size_t i = 2; i < args.positional.size(); ++i) {
    // Steps run in order on one session; a refused step does not stop the later ones, it only
    // marks the run as failed.
    const PlayStepReport r = session.Step(args.positional[i]);
    allAccepted &= r.accepted;
    PrintStep(r, args.json, i == 2);
    // The board diagram after each step is printed only in text mode, since it would break the
    // JSON array.
    if (args.board && !args.json) std::cout << session.Diagram();
  }
  if (args.json) std::cout << "]\n";
  return allAccepted ? 0 : 1;
}

// ---- verify ----------------------------------------------------------------------------------

int Verify(const Args& args) {
  // Verify takes exactly the data file and runs the tree verifier on every problem in file order.
  if (args.positional.size() != 1) return Usage();
  std::vector<DataProblem> problems;
  if (!ReadAll(args.positional[0], &problems)) return 1;
  // Each problem gets one second (or --seconds) and two million positions a second for all the
  // positions of its tree.
  const int seconds = args.seconds.value_or(1);
  // E.g. --seconds 3 gives a budget of 6,000,000 positions and 3.0 seconds per problem.
  const solver::Budget budget{2'000'000ull * static_cast<uint64_t>(seconds),
                              static_cast<double>(seconds)};
  int decided = 0, disagreements = 0, goalInferred = 0, sekiGoal = 0, betterKo = 0,
      positionsJudged = 0,
      positionsUnjudged = 0, alternatives = 0;
  int byKind[kDisagreementKinds] = {};
  std::map<std::string, int> undecided;
  std::vector<double> decidedMs;
  std::string list, undecidedList;
  for (const DataProblem& p : problems) {
    const TreeVerdict v = VerifyTree(p, budget);
    const std::string name = "problem " + std::to_string(p.number) + " (group " +
                             std::to_string(p.group) + ", num " + std::to_string(p.num) + ")";
    if (!v.decided) {
      // Counted by kind ("not enclosed"), listed with the particulars.
      ++undecided[v.undecidedReason.substr(0, v.undecidedReason.find(':'))];
      if (args.json) {
        undecidedList += std::string(undecidedList.empty() ? "" : ",") +
                         "{\"number\":" + std::to_string(p.number) +
                         ",\"reason\":" + JsonString(v.undecidedReason) + "}";
      } else {
        undecidedList += name + ": not decided: " + v.undecidedReason + "\n";
      }
      // Undecided problems add nothing to the decided totals, the timing or the disagreement
      // counts.
      continue;
    }
    ++decided;
    goalInferred += v.goalInferred ? 1 : 0;
    // A kill whose best result is a seki: a tree read as "make seki".
    sekiGoal += v.userKills && v.status == solver::Status::Seki ? 1 : 0;
    // A tree read as asking for the better of several kos.
    betterKo += v.koGrade ? 1 : 0;
    positionsJudged += v.positionsJudged;
    positionsUnjudged += v.positionsUnjudged;
    alternatives += v.alternatives;
    // The verdict's time is in seconds; it is stored in milliseconds for the median and slowest
    // figures.
    decidedMs.push_back(v.seconds * 1000);
    for (const Disagreement& d : v.disagreements) {
      ++disagreements;
      // The kind's integer value indexes byKind, whose size is kDisagreementKinds.
      ++byKind[static_cast<int>(d.kind)];
      if (args.json) {
        list += std::string(list.empty() ? "" : ",") + "{\"number\":" +
                std::to_string(p.number) + ",\"group\":" + std::to_string(p.group) +
                ",\"num\":" + std::to_string(p.num) +
                ",\"kind\":" + JsonString(DisagreementKey(d.kind)) +
                ",\"move\":" + JsonString(d.move) + ",\"path\":" + JsonString(d.path) +
                ",\"depth\":" + std::to_string(d.depth) + ",\"solver\":" + JsonString(d.detail) +
                ",\"answer\":" + JsonString(v.principalLine) + "}";
      } else {
        // The move number is shown only past the first move, i.e. when depth is above 1.
        list += name + ": " + DisagreementName(d.kind) + (d.path.empty() ? "" : " " + d.path) +
                (d.depth > 1 ? " (move " + std::to_string(d.depth) + ")" : "") +
                " (solver: " + d.detail + "; best line " + v.principalLine + ")\n";
      }
    }
  }
  std::sort(decidedMs.begin(), decidedMs.end());
  // With an even count this takes the upper middle, e.g. four times give index 2; with none both
  // figures are 0.
  const double median = decidedMs.empty() ? 0 : decidedMs[decidedMs.size() / 2];
  const double slowest = decidedMs.empty() ? 0 : decidedMs.back();
  if (args.json) {
    std::cout << "{\"problems\":" << problems.size() << ",\"decided\":" << decided
              << ",\"disagreements\":" << disagreements << ",\"goalInferred\":" << goalInferred
              << ",\"sekiGoal\":" << sekiGoal << ",\"betterKo\":" << betterKo
              << ",\"positionsJudged\":" << positionsJudged
              << ",\"positionsUnjudged\":" << positionsUnjudged
              << ",\"alternatives\":" << alternatives
              << ",\"byKind\":{";
    // Every kind is listed in JSON, zeros included, while text mode below prints only the kinds
    // that occurred.
    for (int k = 0; k < kDisagreementKinds; ++k) {
      std::cout << (k ? "," : "") << JsonString(DisagreementKey(static_cast<DisagreementKind>(k)))
                << ":" << byKind[k];
    }
    std::cout << "},\"undecidedByReason\":{";
    bool firstReason = true;
    for (const auto& [reason, count] : undecided) {
      std::cout << (firstReason ? "" : ",") << JsonString(reason) << ":" << count;
      firstReason = false;
    }
    std::cout << "},\"medianMs\":" << median << ",\"slowestMs\":" << slowest
              << ",\"list\":[" << list << "],\"undecided\":[" << undecidedList << "]}\n";
  } else {
    // Per-problem lines come first, then the totals.
    std::cout << list << undecidedList;
    std::cout << "verified " << problems.size() << " problems: " << decided << " decided, "
              << disagreements << " disagreements\n";
    std::cout << "  positions with the user to move: " << positionsJudged << " compared, "
              << positionsUnjudged << " not judged (beyond the budget)\n";
    std::cout << "  moves below the first that the tree lacks beside a working one: "
              << alternatives << "\n";
    if (goalInferred > 0) {
      std::cout << "  decided without an answer, the goal read from the correct moves: "
                << goalInferred << "\n";
    }
    if (sekiGoal > 0)
      std::cout << "  of them kills whose best result is a seki: " << sekiGoal << "\n";
    if (betterKo > 0)
      std::cout << "  of them asking for the better of several kos: " << betterKo << "\n";
    for (int k = 0; k < kDisagreementKinds; ++k) {
      if (byKind[k] > 0) {
        std::cout << "  " << DisagreementName(static_cast<DisagreementKind>(k)) << ": "
                  << byKind[k] << "\n";
      }
    }
    for (const auto& [reason, count] : undecided) {
      std::cout << "  not decided, " << reason << ": " << count << "\n";
    }
    std::cout << "  time per decided problem: median " << median << " ms, slowest " << slowest
              << " ms\n";
  }
  // Only disagreements fail the run; undecided problems still exit 0.
  return disagreements == 0 ? 0 : 1;
}

}  // namespace

// Dispatches on the exact command word; an unknown command prints its name and the usage and
// returns 2.
int RunCommand(const Args& args) {
  if (args.command == "build") return Build(args);
  if (args.command == "list") return List(args);
  if (args.command == "show") return Show(args);
  if (args.command == "check") return Check(args);
  if (args.command == "play") return Play(args);
  if (args.command == "verify") return Verify(args);
  std::cerr << "unknown command '" << args.command << "'\n";
  return Usage();
}

}  // namespace zendra::db
