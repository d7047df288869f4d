// Inputs that once broke a reader of outside input, replayed through the same target functions the
// fuzzers run. A reader that breaks again stops this test the way it stopped the fuzzer: with a
// sanitizer's report in a sanitizer build, or with a crash or a broken promise in any build.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;

fs::path RegressionRoot() {
  return fs::path(__FILE__).parent_path() / "fuzz-regressions";
}

std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> inputs;
  fs::path folder = RegressionRoot() / target;
  if (fs::is_directory(folder)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        inputs.push_back(entry.path());
      }
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const tFuzzTarget& target : FuzzTargets()) {
    names.emplace_back(target.m_Name);
  }
  return names;
}

class FuzzRegressionTest : public testing::TestWithParam<std::string> {};

TEST_P(FuzzRegressionTest, StoredInputsPassTheReader) {
  const std::string& name = GetParam();
  auto target = std::find_if(FuzzTargets().begin(), FuzzTargets().end(),
                             [&](const tFuzzTarget& each) { return each.m_Name == name; });
  ASSERT_NE(target, FuzzTargets().end());
  for (const fs::path& input : InputsOf(name)) {
    SCOPED_TRACE(input.string());
    std::optional<std::string> bytes = ReadFile(input.string());
    ASSERT_TRUE(bytes.has_value());
    target->m_pRun(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  }
  // The empty input and a lone byte are where readers most often forget a bound.
  for (const std::string& tiny : {std::string(), std::string(1, '\0'), std::string(1, '\xFF')}) {
    target->m_pRun(reinterpret_cast<const uint8_t*>(tiny.data()), tiny.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressionTest, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A folder of inputs whose name is no target's would never be replayed.
TEST(FuzzRegressionFolders, EveryFolderNamesATarget) {
  std::vector<std::string> names = TargetNames();
  ASSERT_TRUE(fs::is_directory(RegressionRoot()));
  for (const fs::directory_entry& entry : fs::directory_iterator(RegressionRoot())) {
    if (!entry.is_directory()) {
      continue;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), entry.path().filename().string()), names.end())
        << entry.path();
  }
}

}  // namespace
