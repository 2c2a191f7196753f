// The parents' gate through real touches: the question, right and wrong answers, the close
// button, the dimmer, and the web address setting.
#include <gtest/gtest.h>

#include "menus_run.h"

namespace {

// The parents' button in the top left corner.
std::string openGate() { return std::string(kToHome) + "tap 40 40\nwait 100\n"; }

struct Question {
  int a = 0, b = 0;
  nlohmann::json tree;
};

// The two addends are the digit pictures placed straight on the panel.
Question readQuestion(const nlohmann::json& tree) {
  Question q;
  q.tree = tree;
  const nlohmann::json* panel = node(tree, "calc_panel");
  if (!panel) return q;
  std::vector<int> digits;
  for (const auto& c : (*panel)["children"]) {
    const std::string n = c.value("name", "");
    if (n.rfind("calc_num", 0) == 0 && n != "calc_numBase")
      digits.push_back(std::stoi(n.substr(8)));
  }
  if (digits.size() == 2) {
    q.a = digits[0];
    q.b = digits[1];
  }
  return q;
}

std::string key(const Question& q, int digit) {
  return "tap " + at(*node(q.tree, "calc_key" + std::to_string(digit))) + "\nwait 30\n";
}

std::string answerOf(const Question& q) { return std::to_string(q.a + q.b); }

}  // namespace

TEST(Gate, RightAnswerOpensTheSiteWrongAnswerClearsCloseOpensNothing) {
  const std::vector<std::string> seed = {"--seed", "11"};
  MenuRun probe = runMenus("gate_probe", openGate() + "dump q.json\n", {}, seed);
  ASSERT_EQ(probe.status, 0) << probe.out;
  const Question q = readQuestion(probe.dump("q.json"));
  ASSERT_GE(q.a, 1);
  const std::string answer = answerOf(q);
  // A wrong answer of the right length: every digit one key off (no answer holds a 9 twice).
  std::string wrongKeys;
  for (char c : answer) wrongKeys += key(q, c == '9' ? 8 : c - '0' + 1);

  std::string script = openGate();
  script += wrongKeys;
  script += "dump wrong.json\nwait 300\ndump cleared.json\n";
  // Touches on the dimmer reach nothing beneath: ten on the test button, one on the parents'.
  for (int i = 0; i < 10; ++i) script += "tap 468 308\nwait 30\n";
  script += "tap 40 40\nwait 500\ndump dimmed.json\n";
  for (char c : answer) script += key(q, c - '0');
  script += "wait 300\ndump opened.json\n";
  MenuRun run = runMenus("gate_answer", script, {}, seed);
  ASSERT_EQ(run.status, 0) << run.out;

  const nlohmann::json wrongTree = run.dump("wrong.json");
  const nlohmann::json* wrong = node(wrongTree, "calc_answer");
  ASSERT_NE(wrong, nullptr);
  EXPECT_EQ((*wrong)["children"].size(), answer.size());
  const nlohmann::json clearedTree = run.dump("cleared.json");
  const nlohmann::json* cleared = node(clearedTree, "calc_answer");
  ASSERT_NE(cleared, nullptr);
  EXPECT_TRUE((*cleared)["children"].empty());

  const nlohmann::json dimmed = run.dump("dimmed.json");
  EXPECT_EQ(dimmed.value("scene", ""), "scene.home");
  EXPECT_EQ(nodes(dimmed, "calculater").size(), 1u);
  EXPECT_EQ(run.out.find("test mode is on"), std::string::npos);

  EXPECT_EQ(node(run.dump("opened.json"), "calculater"), nullptr);
  EXPECT_NE(run.out.find("url: https://www.grumbcar.com/"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("url: ", run.out.find("url: ") + 1), std::string::npos) << "opened once";

  MenuRun closed = runMenus(
      "gate_close",
      openGate() + "tap " + at(*node(q.tree, "calc_close")) + "\nwait 300\ndump closed.json\n", {},
      seed);
  ASSERT_EQ(closed.status, 0) << closed.out;
  EXPECT_EQ(node(closed.dump("closed.json"), "calculater"), nullptr);
  EXPECT_EQ(closed.out.find("url: "), std::string::npos);
}

TEST(Gate, OneDigitAnswerAndTheSiteSetting) {
  // A site that is not a web address is refused with one line and the game's own site stays.
  const std::vector<std::string> args = {"--seed", "5", "--parents-site", "file:///etc/passwd"};
  MenuRun probe = runMenus("gate_one_probe", openGate() + "dump q.json\n", {}, args);
  ASSERT_EQ(probe.status, 0) << probe.out;
  EXPECT_NE(probe.out.find("Parents' site refused, not an http or https address: "
                           "file:///etc/passwd\n"),
            std::string::npos)
      << probe.out;
  const nlohmann::json probeTree = probe.dump("q.json");
  const std::string close = "tap " + at(*node(probeTree, "calc_close")) + "\n";

  // Every opening draws a new question: open and close until one asks 1 + 8.
  std::string script = kToHome;
  std::string again;
  for (int i = 0; i < 30; ++i) {
    again += "tap 40 40\nwait 100\ndump q" + std::to_string(i) + ".json\n" + close + "wait 200\n";
  }
  MenuRun many = runMenus("gate_one_many", script + again, {}, args);
  ASSERT_EQ(many.status, 0) << many.out;
  int found = -1;
  Question q;
  for (int i = 0; i < 30; ++i) {
    const Question asked = readQuestion(many.dump("q" + std::to_string(i) + ".json"));
    ASSERT_GE(asked.a, 1) << i;
    // Every answer can be typed on keys 1 to 9: 9 or 11 to 18, never 10.
    const int sum = asked.a + asked.b;
    EXPECT_TRUE(sum == 9 || (sum >= 11 && sum <= 18)) << asked.a << "+" << asked.b;
    if (asked.a == 1 && found < 0) {
      EXPECT_EQ(asked.b, 8);
      found = i;
      q = asked;
    }
  }
  ASSERT_GE(found, 0) << "no question 1 + 8 in 30 openings";
  EXPECT_EQ(many.out.find("url: "), std::string::npos);

  std::string until = kToHome;
  for (int i = 0; i < found; ++i) {
    until += "tap 40 40\nwait 100\ndump q" + std::to_string(i) + ".json\n" + close + "wait 200\n";
  }
  until += "tap 40 40\nwait 100\n" + key(q, 9) + "wait 300\ndump done.json\n";
  MenuRun run = runMenus("gate_one", until, {}, args);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(node(run.dump("done.json"), "calculater"), nullptr);
  EXPECT_NE(run.out.find("url: https://www.grumbcar.com/"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("url: file"), std::string::npos);
}
