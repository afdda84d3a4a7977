// The save-file tool as players run it: output bytes and exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <regex>

#include "data/存档格式.h"
#include "tests/data/TestFiles.h"

namespace {

struct Output {
  int exit_code = -1;
  std::string text;  // standard output
};

// Runs the tool through a shell, so the arguments are split at spaces, and standard error is
// dropped. An exit_code of -1 means that the pipe could not be opened or the command did not exit
// normally.
Output run_tool(const std::string& arguments) {
  Output result;
  const std::string command = std::string(XIUXIAN_BINARY_DIR) + "/xiuxian-save " + arguments + " 2>/dev/null";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.text.append(buffer, n);
  // pclose waits for the command and returns a wait status, not the exit code, hence the macros
  // below.
  const int status = ::pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(SaveTool, DumpPrintsEachReferenceStreamAsItsJson) {
  for (const char* name : {"empty", "one-life", "three-lives", "rich-life", "edge-values", "shared-records"}) {
    SCOPED_TRACE(name);
    const Output dump = run_tool("dump " + reference_path(std::string(name) + ".bin"));
    EXPECT_EQ(dump.exit_code, 0);
    EXPECT_EQ(dump.text, read_text_file(reference_path(std::string(name) + ".json")));
  }
}

TEST(SaveTool, CheckAndRoundtrip) {
  TemporaryDirectory directory;
  const Output good = run_tool("check " + reference_path("rich-life.bin"));
  EXPECT_EQ(good.exit_code, 0);
  EXPECT_EQ(good.text, "OK\n");

  std::vector<uint8_t> bytes = read_byte_file(reference_path("rich-life.bin"));
  // Keeping a third of the bytes ends the stream partway, which must be reported with a byte
  // position.
  bytes.resize(bytes.size() / 3);
  const std::string damaged = directory.file("damaged.bin");
  write_byte_file(damaged, bytes);
  const Output bad = run_tool("check " + damaged);
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_TRUE(std::regex_search(bad.text, std::regex(": at byte [0-9]+: .+\n$"))) << bad.text;

  EXPECT_EQ(run_tool("check " + directory.file("missing.bin")).exit_code, 1);

  // A save that decodes, but one the game would crash on: check names the fault, as the game
  // does before it uses a save.
  auto decoded = 解码存档(read_byte_file(reference_path("rich-life.bin")));
  ASSERT_TRUE(decoded) << decoded.error();
  auto [slot, life] = *(*decoded)->存档字典->begin();
  // An own copy of the key, since it is read after 释放存档 has run.
  const std::string key(slot);
  life->单位->修为.reset();
  const std::string unsound = directory.file("unsound.bin");
  write_byte_file(unsound, 编码存档(**decoded));
  // Released only after the encode above has read it.
  释放存档(*decoded);
  const Output faulty = run_tool("check " + unsound);
  EXPECT_EQ(faulty.exit_code, 1);
  EXPECT_NE(faulty.text.find("存档字典[" + key + "].单位.修为 is null"), std::string::npos) << faulty.text;

  // The rewritten file is judged by its dump, so this pins its content and not its exact bytes.
  const std::string out = directory.file("out.bin");
  EXPECT_EQ(run_tool("roundtrip " + reference_path("rich-life.bin") + " " + out).exit_code, 0);
  EXPECT_EQ(run_tool("dump " + out).text, read_text_file(reference_path("rich-life.json")));
  EXPECT_EQ(run_tool("roundtrip " + damaged + " " + directory.file("never.bin")).exit_code, 1);
  EXPECT_FALSE(std::filesystem::exists(directory.file("never.bin")));
}

TEST(SaveTool, BenchPrintsOneLineOfMedians) {
  // The byte count belongs to one-life.bin and changes with that file. The timings vary from run
  // to run, so only their form is checked; the match covers the whole output, so one extra line
  // fails.
  const Output bench = run_tool("bench " + reference_path("one-life.bin") + " 3");
  EXPECT_EQ(bench.exit_code, 0);
  EXPECT_TRUE(std::regex_match(bench.text,
                               std::regex("\\{\"bytes\":40907,\"decode_ms\":[0-9.]+,\"encode_ms\":[0-9.]+,"
                                          "\"durable_write_ms\":[0-9.]+,\"raw_write_ms\":[0-9.]+\\}\n")))
      << bench.text;
  // Without a file argument the tool exits with 2, distinct from the 1 for a file it cannot use.
  EXPECT_EQ(run_tool("bench").exit_code, 2);
}

}  // namespace
