// Files for the save tests: the reference streams beside the repository, and a fresh temporary
// directory per test.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

inline std::string reference_path(const std::string& name) { return std::string(XIUXIAN_FIXTURES) + "/nrbf/" + name; }

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string and
// no error, so a wrong path shows only in what the caller checks.
inline std::string read_text_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::vector<uint8_t> read_byte_file(const std::string& path) {
  const std::string text = read_text_file(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

inline void write_byte_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    // mkdtemp writes the chosen name over the six X's in place, so it needs a mutable buffer. If
    // it fails, m_path stays empty and the destructor removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "xiuxian-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    // The error_code overload reports a failure without throwing, as a destructor must not throw.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};
