/*
 * Checks that a variable is found under its exact name first and then in any letter case, in a
 * fixed map and in the process environment alike.
 */
#include "console/platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace console {
namespace {

TEST(Environment, AnyCaseTakesTheExactNameFirst) {
  const Environment env = Environment::Fixed({{"Varn", "mixed"}, {"VARN", "exact"}, {"other", "x"}});
  EXPECT_EQ(env.GetAnyCase("VARN"), "exact");
  EXPECT_EQ(env.GetAnyCase("varn"), "exact");  // no exact "varn": the first in any case, in the map's order
  EXPECT_EQ(env.GetAnyCase("OTHER"), "x");
  // The whole name has to match; a leading part of it is not enough.
  EXPECT_EQ(env.GetAnyCase("VAR"), std::nullopt);
  // Get compares letter by letter, so neither Varn nor VARN answers here.
  EXPECT_EQ(env.Get("varn"), std::nullopt);
}

TEST(Environment, AnyCaseInTheProcessEnvironment) {
  ASSERT_EQ(setenv("TaRvEx_TeSt_VaR", "found", 1), 0);
  const Environment env = Environment::Process();
  EXPECT_EQ(env.GetAnyCase("TARVEX_TEST_VAR"), "found");
  EXPECT_EQ(env.GetAnyCase("TaRvEx_TeSt_VaR"), "found");
  EXPECT_EQ(env.GetAnyCase("TARVEX_TEST_VA"), std::nullopt);
  unsetenv("TaRvEx_TeSt_VaR");
}

}  // namespace
}  // namespace console
