// The parents' gate through real touches: the question, right and wrong answers, the close
// button, the dimmer, the parents' corner a right answer opens, and the web address setting.
#include <gtest/gtest.h>

#include "engine/display/display_object.h"
#include "game/globals.h"
#include "game/scene/data/parents_site.h"
#include "menu_fixture.h"
#include "scenario.h"

namespace {

// Zeros mean that no question was read. Real addends start at 1, so callers check that a is at
// least 1 before they use the answer.
struct Question {
  int a = 0, b = 0;
  std::string answer() const { return std::to_string(a + b); }
};

// Opens the gate from the home screen and reads its two addends.
Question open(Scenario& game) {
  Question q;
  if (!game.tap("caution")) return q;
  game.wait(50);
  eng::ObjectPtr panel = game.find("calc_panel");
  if (!panel) return q;
  std::vector<int> digits;
  for (const auto& c : panel->as<eng::Group>()->children()) {
    if (c->fields.contains("digit")) digits.push_back(c->fields["digit"].get<int>());
  }
  // The addends are taken in child order, the left one first. Any other number of digits leaves
  // the question at zero.
  if (digits.size() == 2) {
    q.a = digits[0];
    q.b = digits[1];
  }
  return q;
}

// Each digit has a key of its own, so 15 is a tap on calc_key1 and then on calc_key5, with 30 ms
// after each press.
void keyIn(Scenario& game, const std::string& digits) {
  for (char c : digits) {
    EXPECT_TRUE(game.tap("calc_key" + std::string(1, c)));
    game.wait(30);
  }
}

// The count of digits shown. 99 stands for a missing answer field and can't be mistaken for the 0,
// 1 or 2 the tests expect.
size_t entered(Scenario& game) {
  eng::ObjectPtr a = game.find("calc_answer");
  return a ? a->as<eng::Group>()->numChildren() : 99;
}

// Counts over the whole run so far, so later checks in a test include the addresses opened
// earlier.
int urlsOpened(const Scenario& game) {
  int n = 0;
  for (const auto& l : game.lines()) n += l.rfind("url: ", 0) == 0;
  return n;
}

}  // namespace

TEST(Gate, EveryQuestionCanBeKeyedInAndOneDigitAnswersOpenAtOnce) {
  Scenario::Options o = smallScreen();
  o.seed = 5;
  Scenario game(o);
  ASSERT_TRUE(game.waitForScene("scene.home"));
  bool sawOneDigit = false;
  // Questions are drawn at random, so the gate is reopened up to 40 times until one with a
  // one-digit answer turns up. The fixed seed makes the sequence the same on every run.
  for (int i = 0; i < 40 && !sawOneDigit; ++i) {
    const Question q = open(game);
    ASSERT_GE(q.a, 1);
    const int sum = q.a + q.b;
    // A sum of 10 must never be asked. The only one-digit answer is 9, and the check below expects
    // it as 1 + 8.
    EXPECT_TRUE(sum == 9 || (sum >= 11 && sum <= 18)) << q.a << "+" << q.b;
    if (q.a == 1) {
      EXPECT_EQ(q.b, 8);
      keyIn(game, "9");
      game.wait(200);
      EXPECT_EQ(game.find("calculater"), nullptr);
      EXPECT_NE(game.find("parentsCorner"), nullptr);
      EXPECT_FALSE(game.printed("url: ")) << "the site opens only from the corner's button";
      EXPECT_TRUE(game.tap("parents_web"));
      EXPECT_TRUE(game.printed("url: https://www.grumbcar.com/"));
      sawOneDigit = true;
    } else {
      // Closing the gate makes the next round start with a new question.
      ASSERT_TRUE(game.tap("calc_close"));
      game.wait(50);
      EXPECT_EQ(game.find("calculater"), nullptr);
    }
  }
  EXPECT_TRUE(sawOneDigit);
  EXPECT_EQ(urlsOpened(game), 1);
}

TEST(Gate, WrongAnswersClearTheDimmerSwallowsTouchesTheCloseButtonOpensNothing) {
  Scenario game(smallScreen());
  ASSERT_TRUE(game.waitForScene("scene.home"));
  Question q = open(game);
  ASSERT_GE(q.a, 1);
  if (q.a == 1) {  // a two-digit question makes the first digit's case
    ASSERT_TRUE(game.tap("calc_close"));
    q = open(game);
    ASSERT_NE(q.a, 1);
  }
  const std::string answer = q.answer();
  // The first digit alone neither opens nor clears.
  keyIn(game, answer.substr(0, 1));
  game.wait(300);
  EXPECT_EQ(entered(game), 1u);
  // A wrong second digit clears after 200 ms; a third press meanwhile shows nothing.
  keyIn(game, answer[1] == '9' ? "8" : std::string(1, char(answer[1] + 1)));
  // This press comes about 30 ms after the wrong digit, well inside the 200 ms before the field
  // clears, so the count must stay at two.
  keyIn(game, "5");
  EXPECT_EQ(entered(game), 2u);
  game.wait(250);
  EXPECT_EQ(entered(game), 0u);

  // Touches on the dimmer reach nothing beneath it.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(game.tap(R - 12, Bottom - 12));
  ASSERT_TRUE(game.tap(L + 30, Ceiling + 30));
  game.wait(100);
  // Ten taps near the bottom right corner and one near the top left must not have reached the home
  // screen, where they could have switched testMode on.
  EXPECT_FALSE(testMode);
  EXPECT_EQ(game.scene(), "scene.home");
  EXPECT_NE(game.find("calculater"), nullptr);

  // After the clearing the full answer must work from its first digit, with nothing left over from
  // the wrong attempt.
  keyIn(game, answer);
  game.wait(200);
  EXPECT_EQ(game.find("calculater"), nullptr);
  ASSERT_TRUE(game.tap("parents_web"));
  EXPECT_EQ(urlsOpened(game), 1);
  ASSERT_TRUE(game.tap("parents_close"));
  game.wait(50);
  EXPECT_EQ(game.find("parentsCorner"), nullptr);

  open(game);
  ASSERT_TRUE(game.tap("calc_close"));
  game.wait(300);
  EXPECT_EQ(game.find("calculater"), nullptr);
  // The count is still the one from the corner's button, so closing the gate opened no address.
  EXPECT_EQ(urlsOpened(game), 1);
}

TEST(Gate, SiteSettingTakesOnlyWebAddresses) {
  // The address is not tied to a Scenario, so it is remembered here and set again at the end for
  // the tests that follow.
  const std::string own = parentsSiteAddress();
  Scenario game(smallScreen());
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "ftp://x.org",
                          "https://a b.org", "http://x.org/\nrm -rf ~", "/usr/bin/xcalc"}) {
    EXPECT_FALSE(setParentsSiteAddress(bad)) << bad;
    // A refused address must leave the earlier one in force.
    EXPECT_EQ(parentsSiteAddress(), own);
  }
  int refused = 0;
  for (const auto& l : game.lines()) refused += l.rfind("Parents' site refused", 0) == 0;
  EXPECT_EQ(refused, 7) << "one line each";
  // The line break in the address is printed as a question mark, which keeps the report on one
  // line.
  EXPECT_TRUE(
      game.printed("Parents' site refused, not an http or https address: http://x.org/?rm -rf ~"));
  // The scheme is accepted in capitals, and the address is kept exactly as given.
  EXPECT_TRUE(setParentsSiteAddress("HTTP://example.org/parents"));
  EXPECT_EQ(parentsSiteAddress(), "HTTP://example.org/parents");
  EXPECT_TRUE(setParentsSiteAddress(own));
}
